// Instantiating templates: hook order, references into the new instance, nested instances,
// transforms, and what a failure leaves behind.
#include <gtest/gtest.h>

#include "AssetsTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/core/Object.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

using namespace Engine;
using namespace AssetsTest;

namespace {

// The tolerance absorbs float rounding from composed transforms, so this counts points less than
// 0.0001 units apart as equal.
bool Near(const Vec3& a, const Vec3& b) { return Vec3::Distance(a, b) < 1e-4f; }

class TemplateTest : public AssetsTestBase {
 protected:
  // Clearing after the load leaves only the hooks of later Instantiate calls in the log, which the
  // exact log comparisons rely on. Everything logged earlier is dropped too, so call it before the
  // step under test.
  std::shared_ptr<const Template> Load(const char* path) {
    auto t = Assets::Load<Template>(path);
    HookLog().clear();  // loading ran the OnCheckContent hooks of its check-build
    return t;
  }
};

TEST_F(TemplateTest, TheWholeTreeIsValidatedThenCreatedThenEnabledWithFieldsSetFirst) {
  auto turret = Load("Templates/Turret");
  SceneNode* root = turret->Instantiate();
  // The order proves three separate passes over the tree rather than three hooks per node. Within
  // a pass a parent comes before its children, and Head, a child of Body, comes before Body's
  // sibling Hidden.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"validate:Turret", "validate:Body", "validate:Head", "validate:Hidden",
                                                 "create:Turret", "create:Body", "create:Head", "create:Hidden",
                                                 "enable:Turret", "enable:Body"}))
      << "the disabled Head and the inactive Hidden are created but not enabled";
  auto* top = root->GetComponent<Probe>();
  auto* body = root->Find("Body")->GetComponent<Probe>();
  auto* hidden = root->Find("Hidden")->GetComponent<Probe>();
  // OnCreate copies speed into speedAtCreate, which starts at -1, so 4.5 here shows the field was
  // already set when the hook ran. Reading speed itself now would not prove that.
  EXPECT_EQ(top->speedAtCreate, 4.5f);
  EXPECT_TRUE(top->targetSetAtCreate);
  EXPECT_EQ(body->speedAtCreate, 6.0f);
  EXPECT_EQ(hidden->speedAtCreate, 1.0f) << "a field the file leaves out keeps the class default";
  // Attack has the value 5 rather than its position 2, so a mode read by position would fail here.
  EXPECT_EQ(top->mode, Mode::Attack);
  EXPECT_FALSE(root->Find("Body/Head")->GetComponent<Probe>()->Enabled());
  EXPECT_FALSE(root->Find("Hidden")->ActiveSelf());
}

TEST_F(TemplateTest, ReferencesResolveInsideEachNewInstance) {
  auto turret = Load("Templates/Turret");
  SceneNode* first = turret->Instantiate();
  SceneNode* second = turret->Instantiate();
  // Both instances are checked only after both exist, so creating the second must not have
  // redirected the references of the first.
  for (SceneNode* root : {first, second}) {
    SceneNode* body = root->Find("Body");
    SceneNode* head = root->Find("Body/Head");
    EXPECT_EQ(root->GetComponent<Probe>()->target.Get(), head);
    EXPECT_EQ(root->GetComponent<Probe>()->buddy.Get(), body->GetComponent<Probe>());
    EXPECT_EQ(body->GetComponent<Probe>()->target.Get(), body) << "\".\" is the component's own node";
    EXPECT_EQ(head->GetComponent<Probe>()->target.Get(), body) << "\"../\" climbs from the own node";
    EXPECT_FALSE(root->GetComponent<Probe>()->tagged) << "a reference the file leaves out stays empty";
  }
  EXPECT_NE(first->GetComponent<Probe>()->target.Get(), second->GetComponent<Probe>()->target.Get());
}

TEST_F(TemplateTest, NestedInstancesTakeOverridesAndResolveTheirOwnReferences) {
  auto tower = Load("Templates/Tower");
  SceneNode* root = tower->Instantiate();
  EXPECT_EQ(root->Name(), "Tower") << "a root without a name is named after its file";
  SceneNode* left = root->Find("Left");
  SceneNode* right = root->Find("Right");
  // The lines below dereference both nodes, so a missing one has to end the test here.
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(Near(left->LocalPosition(), {-1, 2, 0}));
  EXPECT_TRUE(Near(right->LocalPosition(), {1, 2, 0}));
  EXPECT_EQ(left->Layer(), 8) << "what the instance does not override comes from the instanced template";
  EXPECT_TRUE(left->ActiveSelf());
  EXPECT_FALSE(right->ActiveSelf());
  // The component is off because its node is inactive, which is why this asks for the combined
  // state and not just Enabled().
  EXPECT_FALSE(right->GetComponent<Probe>()->IsActiveAndEnabled());

  // Both barrels hold a child of the same name, so this fails if the references of one barrel land
  // in the other.
  for (SceneNode* barrel : {left, right}) {
    SceneNode* muzzle = barrel->Find("Muzzle");
    EXPECT_EQ(barrel->GetComponent<Probe>()->target.Get(), muzzle);
    EXPECT_EQ(barrel->GetComponent<Probe>()->speed, 3.0f);
    EXPECT_EQ(muzzle->GetComponent<Probe>()->target.Get(), barrel) << "\"/\" inside an instance is the instance's root";
  }
  auto* probe = root->GetComponent<Probe>();
  // A reference of the outer template can reach inside a nested instance, here to the Muzzle below
  // Left.
  EXPECT_EQ(probe->target.Get(), root->Find("Left/Muzzle"));
  EXPECT_EQ(probe->buddy.Get(), right->GetComponent<Probe>());
  // The field is a Ref<ITagged>, and Marker implements Tag() by returning its id, so the 7 below
  // is the id of the Marker found.
  ASSERT_TRUE(probe->tagged);
  EXPECT_EQ(probe->tagged->Tag(), 7) << "a reference to an interface finds the component that implements it";
}

TEST_F(TemplateTest, InstancesGoWhereTheyAreAskedAndKeepTheTemplatesOwnTransformOtherwise) {
  auto turret = Load("Templates/Turret");
  SceneNode* parent = world.CreateNode("Parent");
  parent->SetPosition({10, 0, 0});

  // The parent stands at x = 10, which tells world from local placement: taken as local, x = 5
  // would end up at world x = 15.
  SceneNode* placed = turret->Instantiate({5, 6, 7}, Quat::Euler(0, 45, 0), parent);
  EXPECT_EQ(placed->Parent(), parent);
  EXPECT_TRUE(Near(placed->Position(), {5, 6, 7}));
  EXPECT_LT(Quat::Angle(placed->Rotation(), Quat::Euler(0, 45, 0)), 1e-3f);
  // Only position and rotation are replaced by the arguments; scale and layers still come from the
  // template.
  EXPECT_TRUE(Near(placed->LocalScale(), {2, 2, 2}));
  EXPECT_EQ(placed->Layer(), 8);
  EXPECT_EQ(placed->Find("Body/Head")->Layer(), 9);

  // Without a given position, the template's own (1, 2, 3) is local to the parent, so the world x
  // is 10 + 1 = 11.
  SceneNode* local = Instantiate(*turret, parent);
  EXPECT_TRUE(Near(local->LocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(local->Position(), {11, 2, 3}));
  EXPECT_LT(Quat::Angle(local->LocalRotation(), Quat::Euler(0, 90, 0)), 1e-3f);

  SceneNode* top = Instantiate(*turret);
  EXPECT_EQ(top->Parent(), nullptr);
  EXPECT_TRUE(Near(top->Position(), {1, 2, 3}));
  // The two roots are Parent and top, since placed and local both hang under Parent.
  EXPECT_EQ(world.Roots().size(), 2u);
}

TEST_F(TemplateTest, OnCheckContentFillsWhatTheFileLeavesOutAndKeepsWhatItSets) {
  auto filled = Load("Templates/Filled");
  SceneNode* root = filled->Instantiate();
  auto* computed = root->GetComponent<Filler>();
  auto* explicitly = root->Find("Explicit")->GetComponent<Filler>();
  // The marker was found by Filler's search through its node and children, and it must exist
  // before its id is read.
  ASSERT_TRUE(computed->marker);
  EXPECT_EQ(computed->marker->id, 3);
  // Filler takes a reach of 0 as left out and uses the z size of its bounds, 10 here. The 2 below
  // is not 0, so it stays.
  EXPECT_EQ(computed->reach, 10.0f);
  EXPECT_EQ(explicitly->reach, 2.0f);
  EXPECT_EQ(explicitly->marker.Get(), root->Find("Mark")->GetComponent<Marker>());
}

TEST_F(TemplateTest, EachInstanceGetsItsOwnValuesWhetherCopiedOrReadAgain) {
  auto kit = Load("Templates/Kit");
  SceneNode* firstRoot = kit->Instantiate();
  Kit* first = firstRoot->GetComponent<Kit>();
  // Changing the first instance's values must not reach the template or the next instance.
  first->ranges[0].max = 99;
  first->label = "changed";
  // The value 7 differs from the template's 2, so a curve shared between instances would show up
  // in the Evaluate check below.
  first->curve = Curve::Constant(0.0f, 1.0f, 7.0f);
  // The cast is unchecked and relies on the template naming a BurstSetting; the dynamic_cast below
  // confirms that type on the second instance.
  static_cast<BurstSetting&>(*first->setting).count = 42;
  Kit* second = kit->Instantiate()->GetComponent<Kit>();

  // The elements are indexed next, so a wrong size must stop the test first.
  ASSERT_EQ(second->ranges.size(), 2u);
  EXPECT_EQ(second->ranges[0].min, 1u);
  EXPECT_EQ(second->ranges[0].max, 4u);
  EXPECT_EQ(second->ranges[1].max, 8u);
  EXPECT_EQ(second->label, "a label long enough to live on the heap");
  EXPECT_FLOAT_EQ(second->curve.Evaluate(0.5f), 2.0f);
  auto* burst = dynamic_cast<BurstSetting*>(second->setting.get());
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->count, 3);
  EXPECT_EQ(burst->bulletSpeed, 12.0f);
  EXPECT_NE(second->setting.get(), first->setting.get()) << "a polymorphic record is made afresh for each instance";
  // Each target is compared with the Sight of its own tree, so a reference copied along with the
  // plain values would fail for one of the two.
  EXPECT_EQ(first->target.Get(), firstRoot->Find("Sight"));
  EXPECT_EQ(second->target.Get(), second->Node()->Find("Sight"));
}

TEST_F(TemplateTest, AFailedInstantiationLeavesNothingAndRunsNoHook) {
  auto filled = Load("Templates/Filled");
  SceneNode* parent = world.CreateNode("Parent");
  // The first instance leaves the template its field models (kept with it, not in the world).
  world.DestroyNow(filled->Instantiate(parent));
  HookLog().clear();
  // The baseline is taken after the first instance is made and destroyed, because the field models
  // the template then keeps would otherwise count as leftovers.
  const int objectsBefore = Object::LiveCount();
  // The flag may be set only after Load, whose check-build runs the same OnCheckContent and would
  // already fail there.
  Filler::failValidate = true;

  ContentError e = CatchContentError([&] { filled->Instantiate(parent); });
  EXPECT_EQ(e.File(), "Templates/Filled.json");
  EXPECT_EQ(e.JsonPath(), "/components/0");
  EXPECT_NE(e.Detail().find("OnCheckContent of Filler on 'Parent/Filled' failed: refusing to validate"), std::string::npos)
      << e.Detail();
  // The first instance was destroyed above, so any child found here would come from the failed
  // attempt.
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(Object::LiveCount(), objectsBefore);
  // Not even "validate:Mark" appears, because the Filler on the root throws before the check
  // reaches the child Mark.
  EXPECT_TRUE(HookLog().empty());

  // The flag is static and stays set until cleared, so the retry below would throw as well without
  // this.
  Filler::failValidate = false;
  Frames(2);  // nothing left over surfaces in the next frames either
  EXPECT_TRUE(HookLog().empty());
  SceneNode* root = filled->Instantiate(parent);
  EXPECT_EQ(root->Parent(), parent);
  // Filler logs nothing itself, so the three entries come from the Probe on Mark. They also show
  // that the template is still usable after a failure.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"validate:Mark", "create:Mark", "enable:Mark"}));
}

}  // namespace
