// The window build's pieces that work without a display: pictures and PNG files, captures in a
// headless run, the developer panel's pages and the web-link opener's refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/DevPanelRegistry.h"
#include "engine/platform/sdl/SdlWebLinkOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Picture.h"
#include "engine/render/gl/RenderCapture.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

TEST(Picture, PngFilesKeepThePixelsTheRightWayUp) {
  Picture picture(3, 2);
  picture.SetPixel(0, 0, Rgba::Red());   // lower left
  picture.SetPixel(2, 1, Rgba::Blue());  // upper right
  picture.SetPixel(1, 1, {0.5f, 0.25f, 1.0f, 1.0f});
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "corvane-picture-test";
  std::filesystem::create_directories(dir);
  picture.WritePng(dir / "p.png");

  Picture back = Picture::ReadPng(dir / "p.png");
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  // Compared with the first picture's stored pixels rather than the floats passed in: 0.5 and 0.25
  // are 127.5 and 63.75 of 255, which eight bits cannot hold exactly.
  EXPECT_EQ(back.Pixels(), picture.Pixels());
  EXPECT_EQ(back.GetPixel(0, 0), Rgba::Red());
  // Columns run from 0 to 2, so 3 is the first one outside.
  EXPECT_THROW(back.GetPixel(3, 0), IndexOutOfRangeError);
  EXPECT_THROW(Picture::ReadPng(dir / "missing.png"), InvalidOperationError);
  EXPECT_THROW(Picture().WritePng(dir / "empty.png"), InvalidOperationError);
  std::filesystem::remove_all(dir);
}

class HeadlessCaptureTest : public Corvane::Testing::WorldTest {};

TEST_F(HeadlessCaptureTest, WithoutARendererACaptureIsABlackPictureOfTheScreen) {
  // The screen size is shared state, so the test sets its own and resets it at the end.
  Screen::Set(90, 160, 96);
  auto* camera = world.CreateNode("Camera")->AddComponent<Camera>();
  Picture picture = RenderCapture::RenderToPicture(*camera);
  EXPECT_EQ(picture.Width(), 90);
  EXPECT_EQ(picture.Height(), 160);
  EXPECT_EQ(picture.GetPixel(45, 80), Rgba::Black());
  EXPECT_EQ(camera->targetTexture, nullptr);
  Screen::Reset();
}

TEST(DevPanelRegistry, PagesComeInOrderAndGoByToken) {
  DevPanelRegistry::Clear();
  int drawn = 0;
  int game = DevPanelRegistry::Register("Game", [&] { ++drawn; });
  int cheats = DevPanelRegistry::Register("Cheats", [] {});
  ASSERT_EQ(DevPanelRegistry::Pages().size(), 2u);
  EXPECT_EQ(DevPanelRegistry::Pages()[0].title, "Game");
  // Registering a page does not draw it; the count moves only with this call.
  DevPanelRegistry::Pages()[0].draw();
  EXPECT_EQ(drawn, 1);

  EXPECT_TRUE(DevPanelRegistry::Unregister(game));
  // A token works once, and a second try reports false instead of throwing.
  EXPECT_FALSE(DevPanelRegistry::Unregister(game));
  ASSERT_EQ(DevPanelRegistry::Pages().size(), 1u);
  // Cheats has moved from index 1 to 0, so a page is known by its token and not by its position.
  EXPECT_EQ(DevPanelRegistry::Pages()[0].token, cheats);
  EXPECT_THROW(DevPanelRegistry::Register("", [] {}), ArgumentError);
  EXPECT_THROW(DevPanelRegistry::Register("Nothing", nullptr), ArgumentError);
  // The registry outlives the test, while the Game page's callback refers to a local counter; no
  // page may stay behind.
  DevPanelRegistry::Clear();
}

TEST(SdlWebLinkOpener, RefusesAnythingButWebLinksWithALogLine) {
  SdlWebLinkOpener opener;
  // The fourth has an accepted scheme but no host; the others have another scheme or none.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "https://", "ftp://example.com"}) {
    SCOPED_TRACE(url);
    // A new sink for each link, so the single warning belongs to that link alone.
    CapturingLogSink log;
    EXPECT_FALSE(opener.Open(url));
    EXPECT_EQ(log.Count(LogLevel::Warning, "only http and https links"), 1);
  }
}

}  // namespace
