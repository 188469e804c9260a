#pragma once
// Screenshot tests: one small window and GL renderer shared by the whole suite (opening a GL
// context and compiling the programs is the slow part), a fresh world per test whose render
// system draws through it, and helpers to read colours back from the screen.
//
// Without a display every test here skips, naming the reason, so the headless suite passes;
// CI runs them under xvfb-run. Set CORVANE_SCREENSHOT_DIR to keep each test's last picture as
// a PNG for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/SceneNode.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Picture.h"

namespace Corvane::Testing {

class GlDisplay {
 public:
  static constexpr int WIDTH = 180;
  static constexpr int HEIGHT = 320;

  // The suite's window, opened on first use; nullptr (and the reason) without a display.
  static GlDisplay* Get(std::string& reason) {
    static GlDisplay* display = nullptr;
    static std::string why;
    static bool tried = false;
    if (!tried) {
      tried = true;
      Engine::WindowSettings settings;
      settings.title = "Corvane screenshot tests";
      settings.width = WIDTH;
      settings.height = HEIGHT;
      settings.resizable = false;
      settings.vsync = false;
      settings.samples = 0;  // exact colours at the sample points
      auto window = Engine::SdlWindow::Open(settings, why);
      // Kept until the process ends: closing the display unloads the GL driver, whose few
      // allocations would then read as leaks in sanitizer builds.
      if (window != nullptr) {
        display = new GlDisplay();
        display->window = std::move(window);
        display->renderer = std::make_unique<Engine::GlRenderer>();
      }
    }
    reason = why;
    return display;
  }

  void MakeCurrent() const { SDL_GL_MakeCurrent(window->Handle(), window->GlContext()); }

  // Declared in this order so the renderer's GL objects go before the context.
  std::unique_ptr<Engine::SdlWindow> window;
  std::unique_ptr<Engine::GlRenderer> renderer;
};

class GlTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 120.0f;

  void SetUp() override {
    std::string reason;
    display_ = GlDisplay::Get(reason);
    if (display_ == nullptr) GTEST_SKIP() << "No display for the screenshot tests: " << reason;
    display_->MakeCurrent();
    display_->renderer->Shadows() = Engine::BlobShadowSettings{};
    Engine::Screen::Set(GlDisplay::WIDTH, GlDisplay::HEIGHT, 96.0f);
    scene_ = &Engine::RenderSystem::For(world);
    scene_->SetBackend(display_->renderer.get());
  }

  void TearDown() override {
    if (scene_ != nullptr) scene_->SetBackend(nullptr);
    if (const char* dir = std::getenv("CORVANE_SCREENSHOT_DIR"); dir != nullptr && !last_.Empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      last_.WritePng(std::filesystem::path(dir) / (std::string(info->test_suite_name()) + "." + info->name() + ".png"));
    }
  }

  Engine::GlRenderer& Renderer() { return *display_->renderer; }

  // Steps one frame (which draws it) and reads the screen back.
  const Engine::Picture& Shoot(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(FRAME);
    last_ = Renderer().ReadScreen();
    return last_;
  }

  // The colour where a world point lands on the screen.
  Engine::Rgba At(const Engine::Camera& camera, const Engine::Vec3& world) const {
    Engine::Vec3 p = camera.WorldToScreen(world);
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  Engine::Rgba At(int x, int y) const { return last_.GetPixel(x, y); }

  Engine::Camera* MakeCamera(const Engine::Vec3& position, const Engine::Rgba& background) {
    auto* camera = world.CreateNode("Camera")->AddComponent<Engine::Camera>();
    camera->Node()->SetPosition(position);
    camera->backgroundColor = background;
    camera->isMain = true;
    return camera;
  }

  Engine::DirectionalLight* MakeLight(const Engine::Quat& rotation, float intensity) {
    auto* light = world.CreateNode("Sun")->AddComponent<Engine::DirectionalLight>();
    light->Node()->SetRotation(rotation);
    light->intensity = intensity;
    return light;
  }

  static std::shared_ptr<Engine::Material> MakeMaterial(const Engine::Rgba& color,
                                                        Engine::BlendMode blend = Engine::BlendMode::Opaque,
                                                        bool unlit = false) {
    auto material = std::make_shared<Engine::Material>("test");
    material->color = color;
    material->blendMode = blend;
    material->unlit = unlit;
    return material;
  }

  Engine::MeshView* MakeMesh(const Engine::PrimitiveDescription& shape, const Engine::Vec3& position,
                                 std::shared_ptr<Engine::Material> material) {
    auto* renderer = world.CreateNode("Mesh")->AddComponent<Engine::MeshView>();
    renderer->mesh = Engine::Mesh::Primitive(shape);
    renderer->material = std::move(material);
    renderer->Node()->SetPosition(position);
    return renderer;
  }

  Engine::World world;

 private:
  GlDisplay* display_ = nullptr;
  Engine::RenderSystem* scene_ = nullptr;
  Engine::Picture last_;
};

inline void ExpectColorNear(const Engine::Rgba& actual, const Engine::Rgba& expected, float tolerance = 0.03f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << "red";
  EXPECT_NEAR(actual.g, expected.g, tolerance) << "green";
  EXPECT_NEAR(actual.b, expected.b, tolerance) << "blue";
}

inline float Brightness(const Engine::Rgba& c) { return (c.r + c.g + c.b) / 3.0f; }

}  // namespace Corvane::Testing
