#include <gtest/gtest.h>

#include "engine/render/gl/GlApi.h"

namespace {

struct VersionCase {
  const char* text;
  int version;
  bool es;
};

// What drivers and browsers answer for GL_VERSION; the renderer and the window refuse a context
// below 3.3 (desktop) or ES 3.0 by these two readings.
TEST(GlApiTest, ReadsTheVersionAndKindFromTheVersionText) {
  const VersionCase cases[] = {
      {"4.6 (Core Profile) Mesa 22.3.6", 46, false},
      {"3.3.0 NVIDIA 535.54", 33, false},
      {"OpenGL ES 3.2 Mesa 22.3.6", 32, true},
      {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", 30, true},
      {"OpenGL ES 2.0 (WebGL 1.0 (OpenGL ES 2.0 Chromium))", 20, true},
      {"OpenGL ES-CM 1.1 Mesa", 11, true},
      {"", 0, false},
      {"OpenGL ES", 0, true},
      {"unknown renderer", 0, false},
  };
  for (const VersionCase& c : cases) {
    EXPECT_EQ(Engine::GlApi::ParseVersion(c.text), c.version) << c.text;
    EXPECT_EQ(Engine::GlApi::IsEsVersion(c.text), c.es) << c.text;
  }
}

}  // namespace
