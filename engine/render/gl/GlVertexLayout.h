#pragma once
// Small helpers for describing vertex buffers to GL.
#include "engine/render/gl/GlApi.h"

#include <cstddef>

namespace Engine {

// A byte offset into the bound buffer, in the pointer form GL's older entry points take.
inline const void* BufferOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Enables one vertex attribute read from the bound array buffer; a divisor of 1 makes it advance
// per instance instead of per vertex.
inline void EnableAttribute(GLuint location, GLint count, GLenum type, GLboolean normalized, GLsizei stride,
                            size_t offset, GLuint divisor = 0) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, count, type, normalized, stride, BufferOffset(offset));
  if (divisor != 0) glVertexAttribDivisor(location, divisor);
}

}  // namespace Engine
