#pragma once
// Camera: a view into the scene from its node, looking along the node's forward (+z) axis with
// up as the node's up. Screen points are in pixels from the bottom-left corner of the screen (or
// of the target texture when the camera draws into one); viewport points are 0..1 over the
// camera's own rectangle; the z of both is the distance in front of the camera, in world units.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/LayerSet.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"

namespace Engine {

enum class CameraClearFlags {
  SolidColor,  // colour and depth cleared to backgroundColor
  DepthOnly,   // draws over what earlier cameras drew
  Nothing,
};

// A rectangle from its bottom-left corner: normalised for Camera::rect, pixels for PixelRect().
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
  constexpr bool operator==(const ViewportRect&) const = default;
};

class Camera : public Component {
 public:
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees, in (0, 180)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Rgba backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;  // draw order: lower depth first
  LayerSet cullingMask = LayerSet::All();
  bool isMain = false;  // the scene's main camera
  ViewportRect rect;    // part of the screen or target it draws on
  std::shared_ptr<RenderTarget> targetTexture;  // none: the screen

  // The first enabled camera flagged main, else the first enabled one, in the current world.
  static Camera* Main();

  // Width over height: of the camera's pixel rectangle unless set explicitly.
  float Aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { aspectOverride_.reset(); }

  // The camera's rectangle in pixels of its target (the screen or targetTexture).
  ViewportRect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  // World to view space (camera at the origin looking along +z; the node's scale is ignored).
  Mat4 WorldToCameraMatrix() const;
  // View to clip space in OpenGL's convention (depth -1 at the near plane, +1 at the far).
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

  // The ray from the near plane through a point of the screen or viewport; unit direction.
  Ray RayThroughScreen(const Vec2& screenPoint) const;
  Ray RayThroughScreen(const Vec3& screenPoint) const { return RayThroughScreen(Vec2(screenPoint.x, screenPoint.y)); }
  Ray ViewportPointToRay(const Vec2& viewportPoint) const;

  // (pixels x, pixels y, distance in front of the camera); a point behind the camera has a
  // negative z (and mirrored x, y).
  Vec3 WorldToScreen(const Vec3& worldPoint) const;
  Vec3 WorldToViewportPoint(const Vec3& worldPoint) const;
  // The world point at a screen or viewport position, z world units in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
  Vec3 ScreenToViewportPoint(const Vec3& screenPoint) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewportPoint) const;

  // Draws this camera once now through the render back end (into targetTexture when set).
  // False when there is no back end, as in headless runs.
  bool Render();

  // Subclasses that override these call the base: they keep the registry current.
  void OnEnable() override;
  void OnDisable() override;
  void OnCheckContent() override;

 private:
  friend class RenderSystem;

  // View-space point for a viewport position at view depth z.
  Vec3 ViewportToView(float vx, float vy, float z) const;
  float HalfHeightAtUnitDepth() const;

  std::optional<float> aspectOverride_;
  RenderRegistration registration_;
};

}  // namespace Engine
