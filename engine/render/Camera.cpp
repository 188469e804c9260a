/*
 * Registers the camera with its world's render system while it is enabled, and converts between
 * world, view, viewport and screen space. PixelRect and Aspect feed the projection and the
 * conversions, so a change of target size reaches them all at the next call. Screen conversions go
 * through viewport space, and ViewportToView is the shared step from there towards the world for
 * both points and rays.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/render/IRenderBackend.h"

namespace Engine {

Camera::~Camera() {
  // A camera destroyed while still registered takes itself out, so the render system is not left
  // with a pointer to it.
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

// Null when there is no current world, no render system in it or no main camera, so callers check
// the result.
Camera* Camera::Main() {
  World* world = World::Current();
  if (world == nullptr) return nullptr;
  RenderSystem* system = world->GetSystem<RenderSystem>();
  return system != nullptr ? system->MainCamera() : nullptr;
}

void Camera::OnEnable() { RenderSystem::For(*GetWorld()).Add(this); }

void Camera::OnDisable() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

void Camera::OnCheckContent() {
  // The checks are written as !(a > b) so that NaN fails them too. An orthographic camera skips
  // the first two: its field of view is unused and its near plane may be zero or negative.
  if (!orthographic && !(fieldOfView > 0.0f && fieldOfView < 180.0f))
    throw ArgumentOutOfRangeError("fieldOfView", "A camera's field of view must be between 0 and 180 degrees.");
  if (!orthographic && !(nearClipPlane > 0.0f))
    throw ArgumentOutOfRangeError("nearClipPlane", "A perspective camera's near plane must be in front of it.");
  if (!(farClipPlane > nearClipPlane))
    throw ArgumentOutOfRangeError("farClipPlane", "A camera's far plane must lie beyond its near plane.");
  if (orthographic && !(orthographicSize > 0.0f))
    throw ArgumentOutOfRangeError("orthographicSize", "An orthographic camera's size must be greater than 0.");
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f))
    throw ArgumentOutOfRangeError("rect", "A camera's rectangle must have a width and a height.");
}

// --- size ------------------------------------------------------------------------------------

ViewportRect Camera::PixelRect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
  float h = targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
  // The edges are clamped, not the width, so only the part on the target counts: x -0.25 with
  // width 0.75 on 800 pixels runs from 0 to 0.5, which is 400 pixels wide.
  float x0 = Scalar::ClampUnit(rect.x), x1 = Scalar::ClampUnit(rect.x + rect.width);
  float y0 = Scalar::ClampUnit(rect.y), y1 = Scalar::ClampUnit(rect.y + rect.height);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
  if (aspectOverride_) return *aspectOverride_;
  ViewportRect r = PixelRect();
  // A rectangle clamped to no height answers 1 instead of dividing by zero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
  if (!(aspect > 0.0f)) throw ArgumentOutOfRangeError("aspect", "A camera's aspect ratio must be greater than 0.");
  // The override stands through later size changes until ResetAspect.
  aspectOverride_ = aspect;
}

// --- matrices --------------------------------------------------------------------------------

Mat4 Camera::WorldToCameraMatrix() const {
  // The translation applies first, then the inverse rotation, the same order WorldToViewportPoint
  // uses.
  return Mat4::Rotation(Node()->Rotation().Inverse()) * Mat4::Translation(-Node()->Position());
}

Mat4 Camera::ProjectionMatrix() const {
  float aspect = Aspect();
  if (orthographic) {
    // Size 5 at aspect 1.6 gives a half width of 8, a view of 16 by 10 units.
    float halfW = orthographicSize * aspect;
    return Mat4::Orthographic(-halfW, halfW, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
  }
  return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

// --- conversions -----------------------------------------------------------------------------
// Done directly from the camera's angles rather than through inverted matrices: exact at the
// centre and edges, and free of the far plane's precision loss.

float Camera::HalfHeightAtUnitDepth() const { return std::tan(fieldOfView * Scalar::DEG2RAD * 0.5f); }

// Maps 0..1 to -1..1, then scales by the half extents at depth z. With a 90 degree field of view
// and z 10 the half height is 10, so vy 0.75 gives y 5. An orthographic view has the same extents
// at every depth.
Vec3 Camera::ViewportToView(float vx, float vy, float z) const {
  float nx = vx * 2.0f - 1.0f, ny = vy * 2.0f - 1.0f;
  float aspect = Aspect();
  if (orthographic) return {nx * orthographicSize * aspect, ny * orthographicSize, z};
  float halfH = HalfHeightAtUnitDepth() * z;
  return {nx * halfH * aspect, ny * halfH, z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& p) const {
  ViewportRect r = PixelRect();
  // A rectangle with no width or height gives 0 on that axis; z passes through unchanged.
  return {r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& p) const {
  ViewportRect r = PixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Ray Camera::ViewportPointToRay(const Vec2& v) const {
  Quat rotation = Node()->Rotation();
  Vec3 position = Node()->Position();
  Vec3 origin = position + rotation * ViewportToView(v.x, v.y, nearClipPlane);
  // Orthographic rays are all parallel to the forward axis. Perspective ones point from the camera
  // through the view point at depth 1, a depth that affects only the length, which Normalized
  // removes.
  Vec3 direction = orthographic ? rotation * Vec3::Forward() : rotation * ViewportToView(v.x, v.y, 1.0f);
  return {origin, direction.Normalized()};
}

Ray Camera::RayThroughScreen(const Vec2& screenPoint) const {
  Vec3 v = ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0.0f});
  return ViewportPointToRay({v.x, v.y});
}

Vec3 Camera::WorldToViewportPoint(const Vec3& worldPoint) const {
  Vec3 v = Node()->Rotation().Inverse() * (worldPoint - Node()->Position());
  float aspect = Aspect();
  float nx, ny;
  if (orthographic) {
    nx = v.x / (orthographicSize * aspect);
    ny = v.y / orthographicSize;
  } else {
    // On the camera's own plane the projection is undefined; keep the sign and stay finite.
    float z = std::fabs(v.z) < 1e-7f ? (v.z < 0.0f ? -1e-7f : 1e-7f) : v.z;
    // halfH takes the sign of z, which is what mirrors x and y for a point behind the camera.
    float halfH = HalfHeightAtUnitDepth() * z;
    nx = v.x / (halfH * aspect);
    ny = v.y / halfH;
  }
  // Returns the real v.z, not the adjusted z, so the distance stays exact.
  return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, v.z};
}

Vec3 Camera::WorldToScreen(const Vec3& worldPoint) const {
  return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  return Node()->Position() + Node()->Rotation() * ViewportToView(v.x, v.y, v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

// Draws whether or not the camera is enabled, as only the world and the back end are checked.
bool Camera::Render() {
  World* world = GetWorld();
  if (world == nullptr) return false;
  RenderSystem& system = RenderSystem::For(*world);
  if (system.Backend() == nullptr) return false;
  system.Backend()->RenderCamera(system, *this);
  return true;
}

}  // namespace Engine
