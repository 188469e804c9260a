// Renderer costs on a stress scene: 1,000 bullets with trails, 100 enemies with world-space
// health bars, a full interface screen. Reported per frame: draw calls (aim: under 60) and the
// CPU time to build and submit a frame (aim: under 2 ms), plus the time from opening the window
// to the first drawn frame (aim: under 1 s). Needs a display (run under xvfb-run); without one
// every benchmark reports why it skipped.
//
//   xvfb-run -a build/bench/bench_gl
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/GameWindow.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Trail.h"
#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/SceneCollector.h"
#include "engine/render/gl/UiBatcher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;

namespace {

constexpr float FRAME = 1.0f / 120.0f;

// Flies forward and starts again at the back of the field, as the pooled bullets of a level do.
class FlyingBullet final : public Component {
 public:
  float speed = 18.0f;
  void OnUpdate() override {
    Vec3 p = Node()->Position();
    p.z += speed * FRAME;
    if (p.z > 40.0f) p.z -= 40.0f;
    Node()->SetPosition(p);
  }
};

std::shared_ptr<Material> MakeMaterial(const Rgba& color, BlendMode blend = BlendMode::Opaque) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->blendMode = blend;
  return m;
}

MeshView* AddMesh(World& world, SceneNode* parent, const PrimitiveDescription& shape, const Vec3& local,
                      const std::shared_ptr<Material>& material) {
  auto* r = world.CreateNode("Mesh", parent)->AddComponent<MeshView>();
  r->Node()->SetLocalPosition(local);
  r->mesh = Mesh::Primitive(shape);
  r->material = material;
  return r;
}

template <class G>
G* AddWidget(World& world, SceneNode* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* g = world.CreateNode("Widget", parent)->AddComponent<G>();
  auto* rt = g->template GetComponent<UiRect>();
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeOffset(size);
  rt->SetAnchorOffset(position);
  return g;
}

// The interface of a level in play: top bar, weapon slots, progress bar, buttons and labels.
void BuildInterface(World& world) {
  auto* canvas = world.CreateNode("Interface")->AddComponent<Canvas>();
  auto* scaler = canvas->Node()->AddComponent<CanvasFit>();
  scaler->SetScaleMode(CanvasScaleMode::ScaleWithScreen);
  SceneNode* root = canvas->Node();
  AddWidget<Image>(world, root, {0.5f, 1}, {0, -80}, {1080, 160})->SetColor({0, 0, 0, 0.5f});
  for (int i = 0; i < 3; ++i) {
    AddWidget<Image>(world, root, {0, 1}, {120.0f + 320.0f * i, -80}, {90, 90})->SetColor({1, 0.8f, 0.2f, 1});
    auto* t = AddWidget<Text>(world, root, {0, 1}, {250.0f + 320.0f * i, -80}, {160, 80});
    t->SetFontSize(48);
    t->SetText(i == 0 ? "1250" : (i == 1 ? "<color=#1B8BB5>Lv 7</color>" : "03:25"));
  }
  for (int i = 0; i < 20; ++i)
    AddWidget<Image>(world, root, {0, 0}, {80.0f + 100.0f * static_cast<float>(i % 10), 300.0f + 100.0f * static_cast<float>(i / 10)},
                     {84, 84})
        ->SetColor({0.3f, 0.3f + 0.03f * i, 0.9f, 1});
  auto* bar = AddWidget<Image>(world, root, {0.5f, 0}, {0, 120}, {800, 40});
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(ImageFillMethod::Horizontal);
  bar->SetFillAmount(0.65f);
  for (int i = 0; i < 4; ++i) {
    AddWidget<Image>(world, root, {0.5f, 0.5f}, {-360.0f + 240.0f * i, -500}, {200, 90})->SetColor({0.1f, 0.6f, 0.2f, 1});
    auto* label = AddWidget<Text>(world, root, {0.5f, 0.5f}, {-360.0f + 240.0f * i, -500}, {200, 90});
    label->SetFontSize(36);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetText("Skill " + std::to_string(i + 1));
  }
  auto* banner = AddWidget<Text>(world, root, {0.5f, 0.5f}, {0, 300}, {900, 200});
  banner->SetFontSize(64);
  banner->SetAlignment(TextAnchor::MiddleCenter);
  banner->SetText("Chapter <color=#FFCC00>3</color> of 5: clear the towers!");
}

void BuildStressScene(World& world) {
  world.AddSystem<UiSystem>(world);
  RenderSystem& scene = RenderSystem::For(world);
  scene.SetAmbientColor({0.35f, 0.35f, 0.4f, 1});
  scene.SetFog({true, {0.55f, 0.65f, 0.8f, 1}, 30.0f, 60.0f});

  auto* camera = world.CreateNode("Camera")->AddComponent<Camera>();
  camera->isMain = true;
  camera->backgroundColor = {0.55f, 0.65f, 0.8f, 1};
  camera->Node()->SetPosition({0, 14, -12});
  camera->Node()->LookAt({0, 0, 12});
  auto* sun = world.CreateNode("Sun")->AddComponent<DirectionalLight>();
  sun->Node()->SetRotation(Quat::Euler(50, 30, 0));

  AddMesh(world, nullptr, PrimitiveDescription::Plane({30, 80}), {0, 0, 20}, MakeMaterial({0.45f, 0.6f, 0.35f, 1}));

  auto body = MakeMaterial({0.8f, 0.2f, 0.2f, 1});
  body->rimColor = Rgba::White();
  auto head = MakeMaterial({0.9f, 0.75f, 0.6f, 1});
  for (int i = 0; i < 100; ++i) {
    SceneNode* enemy = world.CreateNode("Enemy");
    enemy->SetPosition({-12.0f + 2.4f * static_cast<float>(i % 10), 0, 4.0f + 3.0f * static_cast<float>(i / 10)});
    AddMesh(world, enemy, PrimitiveDescription::Capsule(0.4f, 1.6f), {0, 0.8f, 0}, body);
    AddMesh(world, enemy, PrimitiveDescription::Sphere(0.3f), {0, 1.9f, 0}, head);

    auto* canvas = world.CreateNode("HealthBar", enemy)->AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas->Node()->SetLocalPosition({0, 2.6f, 0});
    canvas->Node()->SetLocalScale({0.01f, 0.01f, 0.01f});
    canvas->Node()->SetRotation(camera->Node()->Rotation());
    canvas->GetUiRect()->SetSizeOffset({120, 24});
    canvas->Node()->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.8f});
    auto* fill = AddWidget<Image>(world, canvas->Node(), {0.5f, 0.5f}, {0, 0}, {116, 20});
    fill->SetColor({0.9f, 0.15f, 0.1f, 1});
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(ImageFillMethod::Horizontal);
    fill->SetFillAmount(0.3f + 0.007f * static_cast<float>(i));
    auto* label = AddWidget<Text>(world, canvas->Node(), {0.5f, 0.5f}, {0, 0}, {116, 20});
    label->SetFontSize(18);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetText(std::to_string(40 + i));
  }

  auto bullet = MakeMaterial({1.0f, 0.85f, 0.3f, 1});
  bullet->emission = {0.6f, 0.4f, 0.1f, 1};
  auto streak = MakeMaterial({1.0f, 0.7f, 0.2f, 0.8f}, BlendMode::Additive);
  for (int i = 0; i < 1000; ++i) {
    SceneNode* node = world.CreateNode("Bullet");
    node->SetPosition({-10.0f + 0.02f * static_cast<float>(i), 1.0f, 0.04f * static_cast<float>(i)});
    node->AddComponent<FlyingBullet>();
    auto* r = node->AddComponent<MeshView>();
    r->mesh = Mesh::Primitive(PrimitiveDescription::Sphere(0.12f, 12, 8));
    r->material = bullet;
    auto* trail = node->AddComponent<Trail>();
    trail->material = streak;
    trail->time = 0.15f;
    trail->minVertexDistance = 0.25f;
    trail->widthMultiplier = 0.12f;
    trail->colorGradient = Gradient({1, 1, 1, 1}, {1, 1, 1, 0});
  }
  BuildInterface(world);
}

struct BenchDisplay {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string reason;

  void MakeCurrent() const { SDL_GL_MakeCurrent(window->Handle(), window->GlContext()); }

  static BenchDisplay& Get() {
    static BenchDisplay display = [] {
      BenchDisplay d;
      WindowSettings settings;
      settings.title = "Corvane renderer benchmark";
      settings.vsync = false;
      settings.samples = 0;
      d.window = SdlWindow::Open(settings, d.reason);
      if (d.window != nullptr) d.renderer = std::make_unique<GlRenderer>();
      return d;
    }();
    return display;
  }
};

void ReportStats(benchmark::State& state, const RenderStats& stats) {
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["mesh_instances"] = stats.meshInstances;
  state.counters["trail_vertices"] = stats.ribbonVertices;
  state.counters["ui_vertices"] = stats.uiVertices;
}

// The renderer's own CPU work for a frame of the stress scene, without GL: gathering what the
// camera sees, instancing, sorting, blob shadows, trail ribbons, UI vertices and glyph layout.
// Runs headless. What BM_StressFrameBuildAndSubmit adds on top is the driver's share; under
// Mesa's software rasteriser that includes running every vertex shader on this thread.
void BM_StressFrameBuild(benchmark::State& state) {
  World world;
  BuildStressScene(world);
  RenderSystem& scene = RenderSystem::For(world);
  for (int i = 0; i < 30; ++i) world.Step(FRAME);
  const Camera& camera = *scene.MainCamera();
  SceneCollector collector;
  CollectedScene collected;
  FontLibrary fonts;
  UiBatcher batcher(fonts);
  std::vector<UiDrawItem> items;
  const UiSystem& ui = *UiSystem::Of(&world);
  for (auto _ : state) {
    state.PauseTiming();
    world.Step(FRAME);
    state.ResumeTiming();
    collector.Collect(scene, camera, collected);
    items.clear();
    ui.CollectDrawItems(items);
    batcher.Clear();
    for (const UiDrawItem& item : items) batcher.Add(item);
    benchmark::DoNotOptimize(collected.instances.data());
    benchmark::DoNotOptimize(batcher.Vertices().data());
  }
  state.counters["mesh_instances"] = static_cast<double>(collected.instances.size());
  state.counters["trail_vertices"] = static_cast<double>(collected.ribbonVertices.size());
  state.counters["ui_vertices"] = static_cast<double>(batcher.Vertices().size());
}
BENCHMARK(BM_StressFrameBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Building and submitting one frame of the stress scene: gathering, batching, streaming and the
// GL calls. The simulation (bullets moving, trails recording) runs outside the timing, and the
// GPU is let finish between frames so its work does not pile up into the next measurement.
void BM_StressFrameBuildAndSubmit(benchmark::State& state) {
  BenchDisplay& display = BenchDisplay::Get();
  if (display.window == nullptr) {
    state.SkipWithError(("no display: " + display.reason).c_str());
    return;
  }
  display.MakeCurrent();
  World world;
  BuildStressScene(world);
  RenderSystem& scene = RenderSystem::For(world);
  for (int i = 0; i < 30; ++i) world.Step(FRAME);  // trails fill, glyphs get rendered
  scene.SetBackend(display.renderer.get());
  world.Step(FRAME);
  glFinish();

  for (auto _ : state) {
    state.PauseTiming();
    scene.SetBackend(nullptr);
    world.Step(FRAME);
    scene.SetBackend(display.renderer.get());
    glFinish();
    state.ResumeTiming();
    display.renderer->RenderFrame(scene);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  ReportStats(state, display.renderer->LastFrameStats());
  scene.SetBackend(nullptr);
}
BENCHMARK(BM_StressFrameBuildAndSubmit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole frame of the stress scene as the game runs it: simulation, UI and drawing, with the
// GPU work finished.
void BM_StressFrameWhole(benchmark::State& state) {
  BenchDisplay& display = BenchDisplay::Get();
  if (display.window == nullptr) {
    state.SkipWithError(("no display: " + display.reason).c_str());
    return;
  }
  display.MakeCurrent();
  World world;
  BuildStressScene(world);
  RenderSystem& scene = RenderSystem::For(world);
  scene.SetBackend(display.renderer.get());
  for (int i = 0; i < 30; ++i) world.Step(FRAME);
  glFinish();
  for (auto _ : state) {
    world.Step(FRAME);
    glFinish();
  }
  ReportStats(state, display.renderer->LastFrameStats());
  scene.SetBackend(nullptr);
}
BENCHMARK(BM_StressFrameWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From nothing to the first frame on screen: SDL video, the window and its context, the
// renderer's programs and font, the developer panel, a scene with an interface drawn once and
// shown.
void BM_WindowStartUpToFirstFrame(benchmark::State& state) {
  if (BenchDisplay::Get().window == nullptr) {
    state.SkipWithError(("no display: " + BenchDisplay::Get().reason).c_str());
    return;
  }
  for (auto _ : state) {
    World world;
    world.AddSystem<UiSystem>(world);
    auto* camera = world.CreateNode("Camera")->AddComponent<Camera>();
    camera->Node()->SetPosition({0, 5, -10});
    AddMesh(world, nullptr, PrimitiveDescription::Box(), {0, 0, 0}, MakeMaterial(Rgba::Red()));
    BuildInterface(world);

    WindowSettings settings;
    settings.vsync = false;
    std::string reason;
    auto window = GameWindow::Open(world, settings, reason);
    window->PumpEvents();
    world.Step(FRAME);
    window->Present();
    glFinish();
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  BenchDisplay::Get().MakeCurrent();
}
BENCHMARK(BM_WindowStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
