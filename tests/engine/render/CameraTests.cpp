/*
 * Checks a camera's conversions between world, viewport and screen against values worked out by
 * hand, then its aspect, its choice as main camera, draw order, back end and validation. Cameras
 * sit on nodes of the fixture's world. An unturned camera looks along +z, screen points start at
 * the bottom left, and the z of a converted point is its depth along the view direction in world
 * units. Changes to the screen, the target or the camera's fields show in the next call, so tests
 * alter them between checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderBackend.h"

using namespace Engine;
using Corvane::Testing::ExpectVecNear;
using Corvane::Testing::RenderWorldTest;

namespace {

// Default screen 1080 x 1920, so a camera's aspect is 0.5625; fov 60 gives tan(30 deg).
const float TAN30 = std::tan(30.0f * Scalar::DEG2RAD);
// Width over height. The field of view is vertical, so the half-height at depth d is d * TAN30 and
// the half-width is that times ASPECT.
constexpr float ASPECT = 1080.0f / 1920.0f;

class CameraTest : public RenderWorldTest {
 protected:
  Camera* MakeCamera(const Vec3& position = Vec3::Zero(), const Vec3& euler = Vec3::Zero()) {
    SceneNode* node = world.CreateNode("Camera");
    node->SetPosition(position);
    node->SetEulerAngles(euler);
    return node->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, ScreenCentreRayLooksAlongForwardFromTheNearPlane) {
  Camera* camera = MakeCamera();
  Ray ray = camera->RayThroughScreen(Vec2(540, 960));
  ExpectVecNear(ray.origin, {0, 0, 0.3f});
  ExpectVecNear(ray.direction, {0, 0, 1});

  // The top-right corner looks along the frustum's corner edge.
  Ray corner = camera->RayThroughScreen(Vec2(1080, 1920));
  // At depth 1 the corner lies about 0.325 to the right and 0.577 up. Normalising that point gives
  // the expected direction.
  ExpectVecNear(corner.direction, Vec3(TAN30 * ASPECT, TAN30, 1).Normalized());
  EXPECT_NEAR(corner.direction.Length(), 1.0f, 1e-5f);
}

TEST_F(CameraTest, FrustumEdgesMapToScreenEdges) {
  Camera* camera = MakeCamera();
  // At this depth the half-height is about 5.77 and the half-width about 3.25, which are the edge
  // positions in the table.
  const float depth = 10.0f;
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  const Case cases[] = {
      {{depth * TAN30 * ASPECT, 0, depth}, {1080, 960, depth}},   // right edge
      {{-depth * TAN30 * ASPECT, 0, depth}, {0, 960, depth}},     // left edge
      {{0, depth * TAN30, depth}, {540, 1920, depth}},            // top edge
      {{0, -depth * TAN30, depth}, {540, 0, depth}},              // bottom edge
      {{0, 0, 3}, {540, 960, 3}},                                 // straight ahead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "world " << c.world.x << ", " << c.world.y << ", " << c.world.z);
    // Screen results are in pixels, up to 1920, so they get a wider tolerance than the world units
    // on the next line.
    ExpectVecNear(camera->WorldToScreen(c.world), c.screen, 1e-2f);
    ExpectVecNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-4f);
  }
  // Viewport coordinates run from 0 to 1, so x = 1 is the right edge and y = 0.5 the middle row.
  ExpectVecNear(camera->ViewportToWorldPoint({1, 0.5f, depth}), {depth * TAN30 * ASPECT, 0, depth});
  EXPECT_LT(camera->WorldToScreen({0, 0, -5}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, DownwardCameraRaysHitTheGroundWhereExpected) {
  // Ten units up looking straight down: the top of the screen is world forward.
  Camera* camera = MakeCamera({0, 10, 0}, {90, 0, 0});
  ExpectVecNear(camera->Node()->Forward(), {0, -1, 0});
  // Solves origin.y + t * direction.y = 0 for t. For the centre ray, which starts on the near
  // plane at height 9.7 and points straight down, t is 9.7. A level ray would divide by zero.
  auto groundHit = [](const Ray& ray) { return ray.GetPoint(-ray.origin.y / ray.direction.y); };

  ExpectVecNear(groundHit(camera->RayThroughScreen(Vec2(540, 960))), {0, 0, 0});
  ExpectVecNear(groundHit(camera->RayThroughScreen(Vec2(540, 1920))), {0, 0, 10 * TAN30});
  ExpectVecNear(groundHit(camera->RayThroughScreen(Vec2(1080, 960))), {10 * TAN30 * ASPECT, 0, 0});
}

TEST_F(CameraTest, ConversionsRoundTripForAMovedAndTurnedCamera) {
  Camera* camera = MakeCamera({3, 12, -8}, {50, -30, 10});
  const Vec3 points[] = {{0, 0, 0}, {2, 1, 5}, {-4, 0.5f, 20}, {10, -3, 2}};
  for (const Vec3& p : points) {
    Vec3 screen = camera->WorldToScreen(p);
    ExpectVecNear(camera->ScreenToWorldPoint(screen), p, 1e-3f);
    // The ray through that screen point passes through the point.
    Ray ray = camera->RayThroughScreen(screen);
    Vec3 toPoint = p - ray.origin;
    // The cross product's length is the distance times the sine of the angle between the two
    // vectors. Dividing by the distance leaves the sine, so one tolerance suits near and far
    // points.
    ExpectVecNear(Vec3::Cross(ray.direction, toPoint) / toPoint.Length(), Vec3::Zero(), 1e-4f);
  }
}

TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
  Camera* camera = MakeCamera({1, 5, -10}, {20, 15, 0});
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 200.0f;
  Mat4 viewProjection = camera->ViewProjectionMatrix();
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(3, -2, 15), Vec3(-6, 4, 40)}) {
    Vec3 ndc = viewProjection.TransformPointProjective(p);
    Vec3 viewport = camera->WorldToViewportPoint(p);
    // Maps the viewport's 0 to 1 onto -1 to 1: 0 gives -1, 0.5 gives 0 and 1 gives 1.
    EXPECT_NEAR(ndc.x, viewport.x * 2 - 1, 1e-4f);
    EXPECT_NEAR(ndc.y, viewport.y * 2 - 1, 1e-4f);
  }
  // Clip depth runs from -1 on the near plane to +1 on the far plane.
  Vec3 forward = camera->Node()->Forward();
  Vec3 eye = camera->Node()->Position();
  // Moving from the eye along forward by the near distance lands exactly on the near plane, as
  // depth is measured along that axis.
  EXPECT_NEAR(viewProjection.TransformPointProjective(eye + forward * 0.5f).z, -1.0f, 1e-4f);
  EXPECT_NEAR(viewProjection.TransformPointProjective(eye + forward * 200.0f).z, 1.0f, 1e-3f);
  // Camera space keeps +z as forward, so a point seven units ahead has z = +7 and not -7.
  ExpectVecNear(camera->WorldToCameraMatrix().TransformPoint(eye + forward * 7.0f), {0, 0, 7});
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  Camera* camera = MakeCamera({0, 0, -10});
  camera->orthographic = true;
  // This is half the visible height: the view spans 10 units vertically and, with the aspect of
  // 0.5625, 5.625 horizontally.
  camera->orthographicSize = 5.0f;
  Ray corner = camera->RayThroughScreen(Vec2(0, 0));
  // Without perspective the pixel moves the ray's origin and not its direction. The origin lies on
  // the near plane, 0.3 in front of the camera at z = -10.
  ExpectVecNear(corner.origin, {-5 * ASPECT, -5, -10 + 0.3f});
  ExpectVecNear(corner.direction, {0, 0, 1});
  // Depth is 50 - (-10) = 60, and it does not pull x and y towards the centre as it would in
  // perspective.
  ExpectVecNear(camera->WorldToScreen({5 * ASPECT, 5, 50}), {1080, 1920, 60}, 1e-2f);
  Vec3 ndc = camera->ViewProjectionMatrix().TransformPointProjective({5 * ASPECT, -5, 0});
  EXPECT_NEAR(ndc.x, 1.0f, 1e-5f);
  EXPECT_NEAR(ndc.y, -1.0f, 1e-5f);
}

TEST_F(CameraTest, AspectFollowsTheScreenTargetOrOverride) {
  Camera* camera = MakeCamera();
  EXPECT_FLOAT_EQ(camera->Aspect(), ASPECT);
  Screen::Set(1920, 1080, 160);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);

  camera->targetTexture = std::make_shared<RenderTarget>(200, 100);
  EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
  // Pixel coordinates now refer to the 200 x 100 target: the point on the right edge gives x =
  // 200, and the middle row is y = 50.
  ExpectVecNear(camera->WorldToScreen({10 * TAN30 * 2.0f, 0, 10}), {200, 50, 10}, 1e-3f);

  camera->SetAspect(1.0f);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
  camera->ResetAspect();
  // Resetting the override returns to the target's 2.0 and not to the screen's aspect, since the
  // target is still set.
  EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
  EXPECT_THROW(camera->SetAspect(0.0f), ArgumentOutOfRangeError);
}

TEST_F(CameraTest, ViewportRectPlacesTheCameraOnPartOfTheScreen) {
  Camera* camera = MakeCamera();
  camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half: 540 x 1920
  EXPECT_EQ(camera->PixelWidth(), 540);
  EXPECT_FLOAT_EQ(camera->Aspect(), 540.0f / 1920.0f);
  // The right half covers x from 540 to 1080, so its centre is 540 + 270 = 810. Screen points stay
  // in pixels of the whole screen, not of the camera's part.
  ExpectVecNear(camera->RayThroughScreen(Vec2(810, 960)).direction, {0, 0, 1});
  EXPECT_NEAR(camera->WorldToScreen({0, 0, 4}).x, 810.0f, 1e-3f);
}

TEST_F(CameraTest, MainCameraPrefersTheFlaggedOneAmongEnabledCameras) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = MakeCamera();
  Camera* second = MakeCamera();
  // With no camera flagged, the one enabled first is taken.
  EXPECT_EQ(Camera::Main(), first);

  second->isMain = true;
  EXPECT_EQ(Camera::Main(), second);
  // The flag counts only while the camera is enabled, so the choice falls back to the first one.
  second->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);

  second->SetEnabled(true);
  world.Destroy(second->Node());
  // Runs a frame so that the destruction has taken effect before Main() is asked again.
  Frames(1);
  EXPECT_EQ(Camera::Main(), first);
  first->Node()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, DrawOrderIsByDepthThenEnablingOrder) {
  Camera* a = MakeCamera();
  Camera* b = MakeCamera();
  Camera* c = MakeCamera();
  a->depth = 1;
  b->depth = -1;
  c->depth = 1;
  auto order = RenderSystem::For(world).CamerasInDrawOrder();
  // Lower depth is drawn first. The cameras a and c share depth 1, so a, enabled earlier, comes
  // before c.
  EXPECT_EQ(order, (std::vector<Camera*>{b, a, c}));
}

// Draws nothing; it counts the whole-frame calls and remembers the camera of the latest single
// render, so a test can tell the two paths apart.
class RecordingBackend : public IRenderBackend {
 public:
  int frames = 0;
  const Camera* lastCamera = nullptr;
  void RenderFrame(const RenderSystem&) override { ++frames; }
  void RenderCamera(const RenderSystem&, const Camera& camera) override { lastCamera = &camera; }
};

TEST_F(CameraTest, RenderGoesThroughTheBackEndWhenThereIsOne) {
  Camera* camera = MakeCamera();
  EXPECT_FALSE(camera->Render()) << "headless: nothing draws";
  RecordingBackend backend;
  RenderSystem::For(world).SetBackend(&backend);
  EXPECT_TRUE(camera->Render());
  EXPECT_EQ(backend.lastCamera, camera);
  Frames(3);
  // Exactly 3: each frame makes one call, and the explicit Render above went to RenderCamera
  // without being counted.
  EXPECT_EQ(backend.frames, 3);
  // The back end is a local variable and is destroyed before the fixture's world, so it has to be
  // detached first.
  RenderSystem::For(world).SetBackend(nullptr);
}

TEST_F(CameraTest, ValidationNamesTheBadField) {
  struct Case {
    const char* param;
    void (*spoil)(Camera&);
  };
  // Both ends of the field of view, 0 and 180, are invalid. A far plane of 0.1 is positive but
  // lies in front of the near plane at 0.3, and the orthographic size is spoiled together with the
  // switch that makes it matter.
  const Case cases[] = {
      {"fieldOfView", [](Camera& c) { c.fieldOfView = 0; }},
      {"fieldOfView", [](Camera& c) { c.fieldOfView = 180; }},
      {"nearClipPlane", [](Camera& c) { c.nearClipPlane = 0; }},
      {"farClipPlane", [](Camera& c) { c.farClipPlane = 0.1f; }},
      {"orthographicSize", [](Camera& c) { c.orthographic = true; c.orthographicSize = 0; }},
      {"rect", [](Camera& c) { c.rect.width = 0; }},
  };
  for (const Case& c : cases) {
    // Each case gets a new camera, so the fields spoiled before do not carry over, and the check
    // before spoiling shows that the defaults pass.
    Camera* camera = MakeCamera();
    EXPECT_NO_THROW(camera->OnCheckContent());
    c.spoil(*camera);
    try {
      camera->OnCheckContent();
      ADD_FAILURE() << "no error for " << c.param;
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
}

}  // namespace
