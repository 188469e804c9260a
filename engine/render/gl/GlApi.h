#pragma once
// The OpenGL API the renderer and the window call: libepoxy's loader on the desktop, the
// browser's WebGL 2 (OpenGL ES 3.0) through emscripten's GLES3 header on the web. Include this,
// never a GL header of its own, so both builds compile the same renderer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string_view>

namespace Engine::GlApi {

// The current context's version as major * 10 + minor (33 for OpenGL 3.3, 30 for ES 3.0), read
// from GL_VERSION; 0 when there is no current context.
int Version();
// Whether the current context is OpenGL ES (WebGL included) rather than desktop OpenGL.
bool IsEs();

// The same, from a GL_VERSION text: "4.6 (Core Profile) Mesa 22.3", "OpenGL ES 3.2 Mesa",
// "OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))". 0 for text that names no version.
int ParseVersion(std::string_view versionText);
bool IsEsVersion(std::string_view versionText);

}  // namespace Engine::GlApi
