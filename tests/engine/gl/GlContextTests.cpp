// Off-screen captures, the GLSL that must also be valid on phones, the errors start-up gives
// instead of a black window, and the game window's wiring into a world.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "GlTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/IWebLinkOpener.h"
#include "engine/platform/sdl/GameWindow.h"
#include "engine/platform/sdl/SdlWebLinkOpener.h"
#include "engine/render/gl/GlShaderProgram.h"
#include "engine/render/gl/RenderCapture.h"

using namespace Engine;
using Corvane::Testing::ExpectColorNear;
using Corvane::Testing::GlDisplay;
using Corvane::Testing::GlTest;

namespace {

// Adds nothing to the fixture but a suite name, which also becomes the first part of a saved
// screenshot's file name.
class GlContextTest : public GlTest {};

TEST_F(GlContextTest, RenderToPictureCapturesOneCameraAtScreenSize) {
  Camera* camera = MakeCamera({0, 0, -10}, {0.2f, 0.4f, 0.6f, 1});
  MakeMesh(PrimitiveDescription::Box({2, 2, 2}), {0, 0, 0}, MakeMaterial({1, 1, 0, 1}, BlendMode::Opaque, true));
  world.Step(FRAME);

  Picture picture = RenderCapture::RenderToPicture(*camera);
  // The capture takes its size from the screen, which the fixture's SetUp set to 180 by 320.
  ASSERT_EQ(picture.Width(), GlDisplay::WIDTH);
  ASSERT_EQ(picture.Height(), GlDisplay::HEIGHT);
  ExpectColorNear(picture.GetPixel(GlDisplay::WIDTH / 2, GlDisplay::HEIGHT / 2), {1, 1, 0, 1});
  ExpectColorNear(picture.GetPixel(5, 5), {0.2f, 0.4f, 0.6f, 1});
  EXPECT_EQ(camera->targetTexture, nullptr);  // the camera draws to the screen again
}

TEST_F(GlContextTest, AShaderThatDoesNotCompileNamesItsStageAndTheDriversLog) {
  const ShaderSource& valid = ShaderLibrary::Ui();
  try {
    // The vertex stage comes from a working program, so only the fragment stage can be the one
    // that fails.
    GlShaderProgram broken("broken", valid.vertex, "void main() { notDeclared = 1.0; }", GlslDialect::Desktop330);
    FAIL() << "compiled";
  } catch (const InvalidOperationError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("fragment shader of 'broken' failed to compile"), std::string::npos) << message;
    EXPECT_NE(message.find("notDeclared"), std::string::npos) << "the driver's log names the culprit: " << message;
  }
}

// The same bodies with the ES header must compile too: that is what keeps them inside GLES 3.0.
TEST_F(GlContextTest, EveryProgramIsAlsoValidGlslEs300) {
  // Asking for an extension needs a current context, which SetUp has provided by now.
  if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
    GTEST_SKIP() << "this driver cannot compile GLSL ES 3.00 in a desktop context";
  for (const ShaderSource* source : ShaderLibrary::All()) {
    SCOPED_TRACE(source->name);
    // The temporary program is destroyed at once; compiling without an exception is all that is
    // asked of it.
    EXPECT_NO_THROW(GlShaderProgram(*source, GlslDialect::Es300));
  }
}

TEST_F(GlContextTest, AContextTheDriverCannotGiveIsAClearError) {
  WindowSettings settings;
  settings.width = 64;
  settings.height = 64;
  settings.visible = false;
  settings.samples = 0;
  settings.glMajor = 9;
  settings.glMinor = 0;
  std::string reason;
  try {
    // A refused context arrives as an exception, unlike a missing display, where Open returns null
    // and fills in the reason.
    auto window = SdlWindow::Open(settings, reason);
    FAIL() << "opened a window with an OpenGL 9.0 context";
  } catch (const NotSupportedError& e) {
    EXPECT_NE(std::string(e.what()).find("OpenGL 9.0"), std::string::npos) << e.what();
  }
}

TEST_F(GlContextTest, TheGameWindowDrivesAWorldAndHandsItBackOnClose) {
  // This world is separate from the fixture's, so the window can attach its own renderer without
  // disturbing the shared one.
  World game;
  WindowSettings settings;
  settings.width = 120;
  settings.height = 200;
  settings.vsync = false;
  settings.samples = 0;
  std::string reason;
  // Remembered before the window opens, because opening it puts its own link opener in place.
  IWebLinkOpener* before = &IWebLinkOpener::Current();
  {
    // The inner scope closes the window while the game world is still alive, so the checks after
    // it can see what was handed back.
    auto window = GameWindow::Open(game, settings, reason);
    ASSERT_NE(window, nullptr) << reason;
    EXPECT_EQ(RenderSystem::For(game).Backend(), &window->Renderer());
    EXPECT_NE(dynamic_cast<SdlWebLinkOpener*>(&IWebLinkOpener::Current()), nullptr);
    ASSERT_NE(InputSystem::Of(&game), nullptr);
    EXPECT_EQ(Screen::Width(), window->Window().DrawableWidth());

    // SDL's events reach the world's input and the window's own keys.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    // The press carries the window's SDL id, as a real one would.
    press.button.windowID = SDL_GetWindowID(window->Window().Handle());
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 10;
    press.button.y = 20;
    SDL_PushEvent(&press);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKQUOTE;
    SDL_PushEvent(&key);
    // Pushed events wait in SDL's queue until this call. The mouse press then shows up as a touch
    // under the mouse's pointer id, and the backquote key has opened the panel.
    window->PumpEvents();
    game.Step(FRAME);
    const Touch* finger = InputSystem::Of(&game)->State().FindTouch(Input::MOUSE_POINTER_ID);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->phase, TouchPhase::Began);
    EXPECT_TRUE(window->Panel().Visible());
    window->Present();  // the open panel draws over the frame

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->PumpEvents();
    // A quit event only raises this flag; the window stays open until its owner lets it go.
    EXPECT_TRUE(window->CloseRequested());
  }
  // Closing must detach the renderer, or the world would keep a pointer to one that is gone.
  EXPECT_EQ(RenderSystem::For(game).Backend(), nullptr);
  // Addresses are compared, so the very same opener has to be back, not merely one of the same
  // kind.
  EXPECT_EQ(&IWebLinkOpener::Current(), before);
}

}  // namespace
