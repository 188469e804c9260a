/*
 * Loads templates from the physics test data and compares the colliders and the body they produce
 * with the values expected of each field. A ray then checks that the loaded size also reached the
 * physics world, not just the component. A second template must fail to load, with an error that
 * locates the bad field. The fixture switches the asset root before each test and puts the default
 * back after it, since the root is set through a static call and not through the test's world.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/Body.h"
#include "engine/physics/SphereShape.h"
#include "PhysicsTest.h"

using namespace Engine;
using Corvane::Testing::PhysicsTest;

namespace {

// Nothing here refers to the physics descriptions: they reach the test only the way they reach
// the game, through the physics module itself.
class PhysicsContentTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/physics");
  }
  void TearDown() override {
    Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    PhysicsTest::TearDown();
  }
};

TEST_F(PhysicsContentTest, ATemplateBuildsCollidersAndBodiesFromTheirFields) {
  SceneNode* crate = Assets::Load<Template>("Crate")->Instantiate();

  auto* box = crate->GetComponent<BoxShape>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Center(), Vec3(0, 1, 0));
  EXPECT_EQ(box->Size(), Vec3(4, 2, 2));
  EXPECT_FALSE(box->IsTrigger());
  // The simulated shape has the loaded size: a ray 1.9 to the side still hits the front face.
  auto hit = Physics().Raycast({1.9f, 1, 0}, Vec3::Forward(), 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, box);
  // The near face is half the depth of 2 short of the box's centre, so a centre 10 ahead gives 9.
  EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);

  auto* body = crate->GetComponent<Body>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->Mass(), 3.5f);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FLOAT_EQ(body->Drag(), 0.25f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 0.5f);

  auto* sensor = crate->Find("Sensor")->GetComponent<SphereShape>();
  EXPECT_FLOAT_EQ(sensor->Radius(), 1.5f);
  EXPECT_TRUE(sensor->IsTrigger());

  auto* pole = crate->Find("Pole")->GetComponent<CapsuleShape>();
  EXPECT_EQ(pole->Direction(), CapsuleDirection::X);
  EXPECT_FLOAT_EQ(pole->Height(), 3.0f);
  // Half the height along x, 3 / 2 = 1.5, with the end caps included; across it only the radius
  // counts.
  EXPECT_NEAR(pole->Bounds().extents.x, 1.5f, 1e-4f);
  EXPECT_NEAR(pole->Bounds().extents.y, 0.25f, 1e-4f);
}

TEST_F(PhysicsContentTest, AnUnknownCapsuleDirectionNamesFileAndField) {
  try {
    Assets::Load<Template>("BadCapsule");
    // Reached only when nothing was thrown; without it a load that accepts the bad direction would
    // pass unnoticed.
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "BadCapsule.json");
    EXPECT_EQ(e.JsonPath(), "/components/0/fields/direction");
    EXPECT_NE(e.Detail().find("'W'"), std::string::npos) << e.Detail();
  }
}

}  // namespace
