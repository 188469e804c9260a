#pragma once
// A GL buffer refilled from the CPU every time it is used (instances, ribbons, UI vertices).
// Each upload orphans the old storage, so the driver never waits for draws still reading it.
#include <cstddef>

namespace Engine {

class GlStreamBuffer {
 public:
  // target: GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER or GL_UNIFORM_BUFFER.
  explicit GlStreamBuffer(unsigned target);
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  unsigned Id() const { return buffer_; }
  // Binds the buffer to its target and replaces its contents.
  void Upload(const void* data, size_t bytes);
  void Bind() const;

 private:
  unsigned target_;
  unsigned buffer_ = 0;
  size_t capacity_ = 0;
};

}  // namespace Engine
