#include "engine/render/gl/GlStreamBuffer.h"

#include "engine/render/gl/GlApi.h"

namespace Engine {

GlStreamBuffer::GlStreamBuffer(unsigned target) : target_(target) { glGenBuffers(1, &buffer_); }

GlStreamBuffer::~GlStreamBuffer() {
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

void GlStreamBuffer::Bind() const { glBindBuffer(target_, buffer_); }

void GlStreamBuffer::Upload(const void* data, size_t bytes) {
  glBindBuffer(target_, buffer_);
  if (bytes == 0) return;
  // Grow geometrically so a scene that fills up over a few frames settles on one size.
  if (bytes > capacity_) capacity_ = bytes + bytes / 2;
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace Engine
