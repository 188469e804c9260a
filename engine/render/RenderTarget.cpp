/*
 * Validates a render target's size and depth bits and numbers it from a process-wide counter.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Errors.h"

namespace Engine {

namespace {
uint32_t g_lastRenderTargetId = 0;
}  // namespace

// The id is taken before the checks, so a rejected size still uses one up; the first is 1.
RenderTarget::RenderTarget(int width, int height, int depthBits)
    : width_(width), height_(height), depthBits_(depthBits), id_(++g_lastRenderTargetId) {
  if (width < 1) throw ArgumentOutOfRangeError("width", "A render target needs a width of at least 1 pixel.");
  if (height < 1) throw ArgumentOutOfRangeError("height", "A render target needs a height of at least 1 pixel.");
  if (depthBits != 0 && depthBits != 16 && depthBits != 24)
    throw ArgumentOutOfRangeError("depthBits", "The depth buffer has 0, 16 or 24 bits.");
}

}  // namespace Engine
