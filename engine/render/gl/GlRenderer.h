#pragma once
// GlRenderer: the OpenGL 3.3 core (and, by construction, GLES 3.0) back end of the render
// system. Forward shading with one directional light and ambient light, base colour, texture,
// emission, the `_RimRange` rim light, transparency, blob shadows, distance fog, instancing by
// mesh + material, billboard particles, trail ribbons, debug lines and the UI.
//
// A frame (RenderFrame) clears the screen, draws every enabled camera by depth, each into its
// target texture or its rectangle of the screen, then the overlay canvases on top. Each camera
// pass draws, in order: opaque meshes; blob shadows; transparent and additive meshes back to
// front; trails; particles; the world-space canvases it sees, farthest first; and, for the main
// camera on the screen, the debug lines (over everything, so they are never hidden).
// Particles and trails always blend: additively when their material is additive, else by alpha.
// GPU copies of meshes and render targets nobody holds any more are freed every few seconds.
//
// It needs a current GL context for its whole life (made by the window); building it compiles
// every program and loads the default font, throwing a clear error when either fails.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/IRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlShaderProgram.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/Picture.h"
#include "engine/render/gl/SceneCollector.h"
#include "engine/render/gl/UiBatcher.h"
#include "engine/ui/UiDrawItem.h"

namespace Engine {

class Camera;
class RenderTarget;

struct GlRendererSettings {
  GlslDialect dialect = GlslDialect::Desktop330;
  std::filesystem::path fontFile;  // empty: the system's DejaVu Sans or closest match
};

// What the last frame cost, for the developer panel and the benchmarks.
struct RenderStats {
  int drawCalls = 0;
  int cameras = 0;
  int meshInstances = 0;
  int blobShadows = 0;
  int particles = 0;
  int ribbonVertices = 0;
  int uiVertices = 0;
  int debugLines = 0;
  int culled = 0;
};

class GlRenderer final : public IRenderBackend {
 public:
  explicit GlRenderer(const GlRendererSettings& settings = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void RenderFrame(const RenderSystem& scene) override;
  void RenderCamera(const RenderSystem& scene, const Camera& camera) override;

  // The screen as drawn so far this frame (the back buffer), at the screen's size.
  Picture ReadScreen() const;
  // What the last camera drawing into `texture` left there; black when none has yet.
  Picture ReadTexture(const RenderTarget& texture) const;
  // Frees the GPU side of a render target now rather than at the next sweep (captures make
  // one full-screen texture each).
  void ReleaseTexture(const RenderTarget& texture);

  const RenderStats& LastFrameStats() const { return lastStats_; }
  BlobShadowSettings& Shadows() { return collector_.shadows; }
  FontLibrary& Fonts() { return fonts_; }

 private:
  struct Target {
    std::weak_ptr<RenderTarget> owner;
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
  };

  void CreateGeometry();
  void DrawCamera(const RenderSystem& scene, const Camera& camera, bool withDebugLines);
  void SetFrameUniforms(const RenderSystem& scene, const Camera& camera);
  void DrawMeshBatches(const std::vector<MeshBatch>& batches, bool blended);
  void DrawBlobShadows();
  void DrawRibbons();
  void DrawParticles();
  void DrawWorldCanvases(const Camera& camera);
  void DrawDebugLines(const RenderSystem& scene);
  void DrawOverlay();
  void DrawUi(const Mat4& projection);
  void UploadFontAtlases();
  void SetBlend(BlendMode mode);
  Target& TargetFor(const std::shared_ptr<RenderTarget>& texture);
  void FreeTarget(Target& target);
  void PurgeUnused();
  void Draw(unsigned mode, int count, bool indexed, int instances = 1, size_t indexOffset = 0);

  GlslDialect dialect_;
  FontLibrary fonts_;
  GlShaderProgram meshProgram_;
  GlShaderProgram blobProgram_;
  GlShaderProgram particleProgram_;
  GlShaderProgram ribbonProgram_;
  GlShaderProgram uiProgram_;
  struct {
    int meshUnlit, meshAdditive;
    int blobColor;
    int particleTint, particleSoftDisc, particleAdditive;
    int ribbonUseFog, ribbonAdditive;
    int uiProjection;
  } uniforms_{};

  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlStreamBuffer frameUniforms_;
  GlStreamBuffer instanceBuffer_;
  GlStreamBuffer blobBuffer_;
  GlStreamBuffer particleBuffer_;
  GlStreamBuffer ribbonVertices_;
  GlStreamBuffer ribbonIndices_;
  GlStreamBuffer lineVertices_;
  GlStreamBuffer uiVertices_;
  GlStreamBuffer uiIndices_;
  unsigned quadBuffer_ = 0;
  unsigned blobArray_ = 0;
  unsigned particleArray_ = 0;
  unsigned ribbonArray_ = 0;
  unsigned lineArray_ = 0;
  unsigned uiArray_ = 0;
  std::unordered_map<const FontAtlas*, unsigned> atlasTextures_;
  std::unordered_map<uint32_t, Target> targets_;

  SceneCollector collector_;
  CollectedScene collected_;
  UiBatcher uiBatcher_;
  std::vector<UiDrawItem> uiItems_;
  // One world canvas's run of items in uiItems_, for the camera's pass over them.
  struct WorldCanvasDraw {
    size_t first, count;
    int sortOrder;
    float depth;
  };
  std::vector<WorldCanvasDraw> worldCanvasDraws_;  // scratch, kept between frames
  std::vector<UiDrawItem> worldUiItems_;
  std::vector<ColorVertex> lineScratch_;
  bool inFrame_ = false;
  uint64_t frameCount_ = 0;
  RenderStats stats_;
  RenderStats lastStats_;
};

}  // namespace Engine
