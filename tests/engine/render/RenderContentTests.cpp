/*
 * Loads templates from the render test data and checks that the values written there arrive in the
 * live components. The fixture points the asset root at that data for the length of one test. Each
 * test then loads a template by path, and the first two instantiate it, find child nodes by name
 * and read or rewrite component fields. The expected numbers mirror the content files, so the two
 * must change together. The last test stays at the loading step, where faulty content has to be
 * reported.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeDescription.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshView.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Trail.h"
#include "RenderTestSupport.h"

using namespace Engine;
using Corvane::Testing::RenderWorldTest;

namespace {

// Nothing here refers to the render descriptions: they reach the test only the way they reach
// the game, through the render module itself.
class RenderContentTest : public RenderWorldTest {
 protected:
  void SetUp() override {
    RenderWorldTest::SetUp();
    // Adjacent string literals are joined by the compiler, so the macro has to expand to a literal
    // and not to a variable.
    Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/render");
  }
  void TearDown() override {
    // The root is static state that outlives the fixture; left alone, it would send later tests in
    // the same process to the render data.
    Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    RenderWorldTest::TearDown();
  }
};

TEST_F(RenderContentTest, ASceneTemplateSetsEveryRenderComponent) {
  SceneNode* scene = Assets::Load<Template>("Scene")->Instantiate();

  auto* camera = scene->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 200.0f);
  EXPECT_EQ(camera->clearFlags, CameraClearFlags::DepthOnly);
  EXPECT_EQ(camera->backgroundColor, Rgba::FromBytes(0x10, 0x20, 0x30));
  EXPECT_FLOAT_EQ(camera->depth, 2.0f);
  // The mask holds exactly layers 0 and 5.
  EXPECT_EQ(camera->cullingMask, LayerSet::Of(0).With(5));
  EXPECT_TRUE(camera->isMain);
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // commas would otherwise split the macro's arguments.
  EXPECT_EQ(camera->rect, (ViewportRect{0.5f, 0.0f, 0.5f, 1.0f}));
  // The main flag has to take effect during instantiation, as no frame has been run by this point.
  EXPECT_EQ(Camera::Main(), camera);

  auto* sun = scene->Find("Sun")->GetComponent<DirectionalLight>();
  EXPECT_EQ(sun->color, Rgba(1, 0.9f, 0.8f, 1));
  EXPECT_FLOAT_EQ(sun->intensity, 0.75f);
  EXPECT_FALSE(sun->castShadows);

  // A material named by path is the loaded record, shared by both renderers.
  auto glow = Assets::Load<Material>("Materials/Glow");
  auto* floor = scene->Find("Floor")->GetComponent<MeshView>();
  auto* ball = scene->Find("Ball")->GetComponent<MeshView>();
  // Raw pointers are compared, not contents, so two equal copies of the material would fail here.
  EXPECT_EQ(floor->material.get(), glow.get());
  EXPECT_EQ(ball->material.get(), glow.get());
  EXPECT_EQ(glow->name, "Glow");
  EXPECT_EQ(glow->color, Rgba::FromBytes(255, 128, 0, 128));
  EXPECT_EQ(glow->emission, Rgba(0.5f, 0.25f, 0, 1));
  EXPECT_EQ(glow->rimColor, Rgba(0, 1, 1, 1));
  EXPECT_FLOAT_EQ(glow->rimRange, 2.5f);
  EXPECT_EQ(glow->blendMode, BlendMode::Additive);
  EXPECT_TRUE(glow->unlit);
  EXPECT_EQ(glow->mainTexture, "Sprites/Spark");
  EXPECT_FALSE(floor->receiveShadows);
  EXPECT_FALSE(ball->visible);

  // A kind alone takes that kind's defaults; sizes left out of a description too.
  EXPECT_EQ(floor->mesh, Mesh::Primitive(PrimitiveDescription::Plane()));
  // Only this sphere states its sizes; the plane above has to equal one built with no arguments.
  EXPECT_EQ(ball->mesh, Mesh::Primitive(PrimitiveDescription::Sphere(0.25f, 8)));

  auto* tail = scene->Find("Tail")->GetComponent<Trail>();
  EXPECT_FLOAT_EQ(tail->time, 0.5f);
  EXPECT_FLOAT_EQ(tail->minVertexDistance, 0.05f);
  EXPECT_FLOAT_EQ(tail->WidthAt(0.0f), 0.4f);
  EXPECT_FLOAT_EQ(tail->WidthAt(1.0f), 0.0f);
  EXPECT_EQ(tail->ColorAt(0.0f), Rgba::Red());  // keys come sorted by time
  EXPECT_EQ(tail->ColorAt(1.0f), Rgba::Blue());
  EXPECT_TRUE(tail->autodestruct);
  // A fatal check, because the lines below dereference the pointer.
  ASSERT_NE(tail->material, nullptr);  // written inline: its own material
  EXPECT_EQ(tail->material->color, Rgba::Green());
  EXPECT_EQ(tail->material->blendMode, BlendMode::Transparent);

  auto* sparks = scene->Find("Sparks")->GetComponent<ParticleEmitter>();
  EXPECT_FLOAT_EQ(sparks->main.duration, 2.0f);
  EXPECT_FALSE(sparks->main.looping);
  EXPECT_EQ(sparks->main.lifespan, ParticleRange(0.5f, 1.0f));
  EXPECT_EQ(sparks->main.launchSpeed, ParticleRange(3.0f));
  EXPECT_EQ(sparks->main.launchSize, ParticleRange(0.1f, 0.2f));
  EXPECT_EQ(sparks->main.launchColor, Rgba(1, 1, 0, 1));
  EXPECT_FLOAT_EQ(sparks->main.gravityScale, 0.5f);
  EXPECT_EQ(sparks->main.maxParticles, 50);
  EXPECT_EQ(sparks->main.simulateIn, ParticleSpace::World);
  EXPECT_FALSE(sparks->main.playOnCreate);
  EXPECT_EQ(sparks->main.stopAction, ParticleStopAction::Destroy);
  EXPECT_FLOAT_EQ(sparks->emission.rateOverDistance, 4.0f);
  // Fatal as well: bursts[0] must not be read from an empty list.
  ASSERT_EQ(sparks->emission.bursts.size(), 1u);
  EXPECT_EQ(sparks->emission.bursts[0], (ParticleBurst{0.5f, 12}));
  EXPECT_EQ(sparks->shape.shapeType, ParticleShapeType::Box);
  EXPECT_EQ(sparks->shape.boxSize, Vec3(1, 2, 3));
  EXPECT_TRUE(sparks->colorByAge.enabled);
  // The gradient's alpha has reached zero at the end of a particle's age, just as the size curve
  // below does.
  EXPECT_FLOAT_EQ(sparks->colorByAge.color.Evaluate(1.0f).a, 0.0f);
  EXPECT_TRUE(sparks->sizeByAge.enabled);
  EXPECT_FLOAT_EQ(sparks->sizeByAge.size.Evaluate(1.0f), 0.0f);
  EXPECT_EQ(sparks->renderer.renderMode, ParticleRenderMode::Mesh);
  EXPECT_EQ(sparks->renderer.mesh, Mesh::Primitive(PrimitiveDescription::Box()));
  EXPECT_EQ(sparks->renderer.material.get(), glow.get());
  // Follows from playOnCreate being false: instantiating the scene must not start the emitter.
  EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(RenderContentTest, MeshesAndMaterialsWriteBackAsTheyWereNamed) {
  SceneNode* scene = Assets::Load<Template>("Scene")->Instantiate();
  auto* ball = scene->Find("Ball")->GetComponent<MeshView>();
  const TypeDescription* type = TypeRegistry::FindFor(*ball);
  ASSERT_NE(type, nullptr);
  // A material that was loaded by path is written as that path, not as its fields.
  EXPECT_EQ(type->GetField(*ball, "material"), "Materials/Glow");

  // The written mesh reads back as the same shared primitive.
  Json mesh = type->GetField(*ball, "mesh");
  EXPECT_EQ(mesh["type"], "Sphere");
  auto* floor = scene->Find("Floor")->GetComponent<MeshView>();
  // The floor held a plane until now, so the equality below can only come from the JSON taken from
  // the ball. One type description serves both objects because both are MeshViews.
  type->SetField(*floor, "mesh", mesh);
  EXPECT_EQ(floor->mesh, ball->mesh);

  auto* tail = scene->Find("Tail")->GetComponent<Trail>();
  Json inlineMaterial = TypeRegistry::FindFor(*tail)->GetField(*tail, "material");
  // This material was written inline and has no path to stand for it, so its fields are written
  // out.
  EXPECT_EQ(inlineMaterial["blendMode"], "Transparent");
}

TEST_F(RenderContentTest, BadValuesNameTheirFileAndField) {
  const struct {
    const char* templatePath;
    // The file the error must blame, which need not be the template being loaded: BadMaterialUser
    // is loaded, but the fault is reported in Materials/Bad.json, which it uses.
    const char* file;
    // A slash-separated path from the root of that file; the 0 is the zero-based index of the
    // first component.
    const char* jsonPath;
  } cases[] = {
      {"BadMesh", "BadMesh.json", "/components/0/fields/mesh/size"},
      {"BadRange", "BadRange.json", "/components/0/fields/main/launchSize"},
      {"BadMaterialUser", "Materials/Bad.json", "/blendMode"},
      {"BadCamera", "BadCamera.json", "/components/0/fields/fieldOfView"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templatePath);
    try {
      // Loading alone has to throw; nothing is instantiated.
      Assets::Load<Template>(c.templatePath);
      // Reached only if the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), c.file) << e.what();
      EXPECT_EQ(e.JsonPath(), c.jsonPath) << e.what();
    }
  }
}

}  // namespace
