#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereShape.h"
#include "PhysicsTest.h"

using namespace Engine;
using Corvane::Testing::PhysicsTest;
using Corvane::Testing::TriggerLog;
using Lines = std::vector<std::string>;

namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A trigger sphere of radius 0.5 with a log.
  SphereShape* Ball(const std::string& name, const Vec3& at, SceneNode* parent = nullptr) {
    SceneNode* node = Node(name, at, parent);
    auto* sphere = node->AddComponent<SphereShape>(0.5f);
    sphere->SetIsTrigger(true);
    node->AddComponent<TriggerLog>(log);
    return sphere;
  }
  // A solid unit box with a log.
  BoxShape* Block(const std::string& name, const Vec3& at, SceneNode* parent = nullptr) {
    SceneNode* node = Node(name, at, parent);
    auto* box = node->AddComponent<BoxShape>(Vec3::One());
    node->AddComponent<TriggerLog>(log);
    return box;
  }
  Lines Take() {
    Lines out = std::move(log);
    log.clear();
    return out;
  }
  Lines log;
};

// Stays go only to components with an OnOverlapStay of their own, inherited ones included; the
// others still hear enter and exit.
class EnterOnlyLog : public Engine::Component {
 public:
  explicit EnterOnlyLog(Lines& lines) : lines_(lines) {}
  void OnOverlapBegin(Engine::Collider* other) override { lines_.push_back(Node()->Name() + ".enterOnly(" + other->Node()->Name() + ")"); }

 private:
  Lines& lines_;
};
class InheritedLog : public Corvane::Testing::TriggerLog {
 public:
  using TriggerLog::TriggerLog;
};

TEST_F(TriggerTest, StaysReachOnlyComponentsWithTheirOwnStayHook) {
  SceneNode* a = Node("A", {0, 0, 0});
  a->AddComponent<SphereShape>(0.5f)->SetIsTrigger(true);
  auto* enterOnly = a->AddComponent<EnterOnlyLog>(log);
  SceneNode* b = Node("B", {0.5f, 0, 0});
  b->AddComponent<BoxShape>(Vec3::One());
  auto* inherited = b->AddComponent<InheritedLog>(log);
  auto* attached = static_cast<Engine::Component*>(b->AttachComponent(std::make_unique<EnterOnlyLog>(log)));
  EXPECT_FALSE(enterOnly->HearsTriggerStay());
  EXPECT_TRUE(inherited->HearsTriggerStay());
  EXPECT_TRUE(attached->HearsTriggerStay()) << "made without Make: its kind is unknown, so it hears them";

  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.enterOnly(B)", "B.enter(A)", "B.enterOnly(A)"}));
  Steps(2);
  EXPECT_EQ(Take(), (Lines{"B.stay(A)", "B.stay(A)"}));
}

// Exits are not stays: a component without a stay hook of its own still hears the pair end,
// on either side and whichever side moved away.
class LeaveOnlyLog : public Engine::Component {
 public:
  explicit LeaveOnlyLog(Lines& lines) : lines_(lines) {}
  void OnOverlapEnd(Engine::Collider* other) override { lines_.push_back(Node()->Name() + ".leave(" + other->Node()->Name() + ")"); }

 private:
  Lines& lines_;
};

TEST_F(TriggerTest, ExitsReachComponentsWithoutAStayHook) {
  SceneNode* a = Node("A", {0, 0, 0});
  a->AddComponent<SphereShape>(0.5f)->SetIsTrigger(true);
  auto* leaveOnly = a->AddComponent<LeaveOnlyLog>(log);
  SceneNode* b = Node("B", {5, 0, 0});
  b->AddComponent<BoxShape>(Vec3::One());
  b->AddComponent<LeaveOnlyLog>(log);
  ASSERT_FALSE(leaveOnly->HearsTriggerStay());
  for (SceneNode* leaving : {a, b}) {
    SCOPED_TRACE(leaving->Name() + " moves away");
    a->SetPosition({4.1f, 0, 0});
    b->SetPosition({5, 0, 0});
    Steps(3);
    EXPECT_TRUE(Take().empty()) << "enters and stays are not heard";
    leaving->SetPosition(leaving == a ? Vec3(3.9f, 0, 0) : Vec3(5.2f, 0, 0));
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"A.leave(B)", "B.leave(A)"}));
  }
}

TEST_F(TriggerTest, EnterStayExitReachBothNodes) {
  SphereShape* ball = Ball("A", {0, 0, 0});
  Block("B", {5, 0, 0});
  Steps(1);
  EXPECT_TRUE(Take().empty());

  ball->Node()->SetPosition({4.1f, 0, 0});  // 0.1 into the box
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)"}));
  Steps(2);
  EXPECT_EQ(Take(), (Lines{"A.stay(B)", "B.stay(A)", "A.stay(B)", "B.stay(A)"}));

  ball->Node()->SetPosition({3.9f, 0, 0});  // 0.1 short of the box
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.exit(B)", "B.exit(A)"}));
  Steps(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, APairFiresWhenAtLeastOneSideIsATrigger) {
  struct Case {
    bool firstTrigger, secondTrigger;
    int secondLayer;
    bool fires;
  };
  const Case cases[] = {{true, true, 0, true},  {true, true, 4, true},   {true, false, 0, true},
                        {false, true, 4, true}, {false, false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.firstTrigger << " " << c.secondTrigger << " " << c.secondLayer);
    SceneNode* root = Node("root");
    Block("A", {0, 0, 0}, root)->SetIsTrigger(c.firstTrigger);
    BoxShape* b = Block("B", {0.9f, 0, 0}, root);
    b->SetIsTrigger(c.secondTrigger);
    b->Node()->SetLayer(c.secondLayer);
    Steps(1);
    EXPECT_EQ(Take(), c.fires ? (Lines{"A.enter(B)", "B.enter(A)"}) : Lines{});
    world.DestroyNow(root);
  }
}

TEST_F(TriggerTest, TheTriggerFlagCanChangeWhileOverlapping) {
  BoxShape* a = Block("A", {0, 0, 0});
  Block("B", {0.9f, 0, 0});
  Steps(1);
  EXPECT_TRUE(Take().empty());
  a->SetIsTrigger(true);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)"}));
  a->SetIsTrigger(false);  // both solid again: the pair ends like a separation
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.exit(B)", "B.exit(A)"}));
}

TEST_F(TriggerTest, CallbacksComeInCreationOrderOfThePairs) {
  // Created P, Q, R (R the trigger both others touch) but switched on R, Q, P: the pair (P, R)
  // still comes before (Q, R), and within each pair the older collider's node hears first.
  SceneNode* p = Block("P", {1.2f, 0, 0})->Node();
  SceneNode* q = Block("Q", {-1.2f, 0, 0})->Node();
  SphereShape* r = Ball("R", {0, 0, 0});
  r->SetRadius(1.0f);
  for (SceneNode* n : {p, q, r->Node()}) n->SetActive(false);
  for (SceneNode* n : {r->Node(), q, p}) n->SetActive(true);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"P.enter(R)", "R.enter(P)", "Q.enter(R)", "R.enter(Q)"}));
}

TEST_F(TriggerTest, TriggersSeeNodesMovedDuringTheFixedUpdate) {
  // The physics step follows the components' fixed updates: a bullet moved there hits in the
  // same step.
  struct Mover : Component {
    void OnPhysicsStep() override { Node()->Translate({1, 0, 0}); }
  };
  SphereShape* ball = Ball("A", {2, 0, 0});
  ball->Node()->AddComponent<Mover>();
  Block("B", {3.9f, 0, 0});
  world.Step(world.GetTime().fixedDeltaTime);
  EXPECT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)"}));
}

enum class SwitchOff { DisableCollider, DeactivateNode, DeactivateParent, DestroyNode, DestroyCollider };

struct NoLeaveCase {
  SwitchOff how;
  bool onTriggerSide;
};

class NoLeaveTest : public TriggerTest, public ::testing::WithParamInterface<NoLeaveCase> {};

TEST_P(NoLeaveTest, SwitchingOffWhileOverlappingGivesNoLeaveOnEitherSide) {
  NoLeaveCase c = GetParam();
  SphereShape* ball = Ball("A", {0, 0, 0}, Node("PA"));
  BoxShape* box = Block("B", {0.5f, 0, 0}, Node("PB"));
  Steps(1);
  ASSERT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)"}));

  Collider* target = c.onTriggerSide ? static_cast<Collider*>(ball) : box;
  SceneNode* node = target->Node();
  switch (c.how) {
    case SwitchOff::DisableCollider: target->SetEnabled(false); break;
    case SwitchOff::DeactivateNode: node->SetActive(false); break;
    case SwitchOff::DeactivateParent: node->Parent()->SetActive(false); break;
    case SwitchOff::DestroyNode: world.Destroy(node); break;
    case SwitchOff::DestroyCollider: world.Destroy(target); break;
  }
  Steps(3);
  Lines heard = Take();
  if (c.how == SwitchOff::DestroyCollider) {
    // A component's destruction waits for the frame's end; until then its pair still stays.
    EXPECT_EQ(heard, (Lines{"A.stay(B)", "B.stay(A)"}));
  } else {
    EXPECT_TRUE(heard.empty());  // a node queued for destruction hears nothing more
  }
  EXPECT_EQ(Physics().TriggerPairCount(), 0);

  // Switched on again where it still overlaps, it enters afresh.
  switch (c.how) {
    case SwitchOff::DisableCollider: target->SetEnabled(true); break;
    case SwitchOff::DeactivateNode: node->SetActive(true); break;
    case SwitchOff::DeactivateParent: node->Parent()->SetActive(true); break;
    default: return;
  }
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)"}));
}

INSTANTIATE_TEST_SUITE_P(Triggers, NoLeaveTest,
                         ::testing::Values(NoLeaveCase{SwitchOff::DisableCollider, true},
                                           NoLeaveCase{SwitchOff::DisableCollider, false},
                                           NoLeaveCase{SwitchOff::DeactivateNode, true},
                                           NoLeaveCase{SwitchOff::DeactivateNode, false},
                                           NoLeaveCase{SwitchOff::DeactivateParent, true},
                                           NoLeaveCase{SwitchOff::DeactivateParent, false},
                                           NoLeaveCase{SwitchOff::DestroyNode, true},
                                           NoLeaveCase{SwitchOff::DestroyNode, false},
                                           NoLeaveCase{SwitchOff::DestroyCollider, true},
                                           NoLeaveCase{SwitchOff::DestroyCollider, false}));

TEST_F(TriggerTest, ABulletSwitchedOffOnItsFirstHitIsDoneForTheStep) {
  // A pooled bullet touching two enemies at once hits the first, switches itself off and is
  // returned to its pool once; the rest of the step's callbacks about it are dropped.
  struct Bullet : Component {
    int deactivations = 0;
    void OnOverlapBegin(Collider*) override {
      Node()->SetActive(false);
      ++deactivations;
    }
  };
  SphereShape* ball = Ball("bullet", {0, 0, 0});
  auto* bullet = ball->Node()->AddComponent<Bullet>();
  Block("E1", {0.7f, 0, 0});
  Block("E2", {-0.7f, 0, 0});
  Steps(3);
  EXPECT_EQ(Take(), (Lines{"bullet.enter(E1)"}));
  EXPECT_EQ(bullet->deactivations, 1);
}

TEST_F(TriggerTest, ACallbackThatDestroysTheOtherNodeStopsTheRestOfThatCallback) {
  struct Shredder : Component {
    void OnOverlapBegin(Collider* other) override { GetWorld()->DestroyNow(other->Node()); }
  };
  SceneNode* volume = Node("V");
  volume->AddComponent<Shredder>();
  volume->AddComponent<BoxShape>(Vec3(2, 2, 2))->SetIsTrigger(true);
  volume->AddComponent<TriggerLog>(log);  // after the shredder: must not hear a destroyed collider
  Block("E", {0.5f, 0, 0});
  Steps(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Physics().ColliderCount(), 1);
}

TEST_F(TriggerTest, StaysFollowTheHearersOnTheNodeAsComponentsComeAndGo) {
  SceneNode* a = Node("A", {0, 0, 0});
  a->AddComponent<SphereShape>(0.5f)->SetIsTrigger(true);
  a->AddComponent<EnterOnlyLog>(log);
  Node("B", {0.5f, 0, 0})->AddComponent<BoxShape>(Vec3::One());
  Steps(2);
  EXPECT_EQ(Take(), (Lines{"A.enterOnly(B)"}));

  auto* hearer = a->AddComponent<TriggerLog>(log);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.stay(B)"}));
  world.DestroyNow(hearer);
  Steps(1);
  EXPECT_TRUE(Take().empty());
}

// One change at a time to a trigger ball A overlapping a solid box B (both under P): the pair
// ends (both hear the exit), and undoing the change begins it again (both hear the enter).
struct PairChange {
  const char* name;
  std::function<void(SphereShape& a, BoxShape& b)> change;
  std::function<void(SphereShape& a, BoxShape& b)> undo;
};

class PairChangeTest : public TriggerTest, public ::testing::WithParamInterface<PairChange> {};

TEST_P(PairChangeTest, APairEndsWithWhatChangedAndBeginsAgainWhenUndone) {
  PhysicsLayers::SetCollide(8, 9, false);
  SceneNode* parent = Node("P");
  SphereShape* a = Ball("A", {0, 0, 0}, parent);
  BoxShape* b = Block("B", {0.9f, 0, 0}, parent);  // 0.1 into the ball
  Steps(2);
  ASSERT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)", "A.stay(B)", "B.stay(A)"}));

  GetParam().change(*a, *b);
  Steps(2);
  EXPECT_EQ(Take(), (Lines{"A.exit(B)", "B.exit(A)"}));
  EXPECT_EQ(Physics().TriggerPairCount(), 0);
  GetParam().undo(*a, *b);
  Steps(2);
  EXPECT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)", "A.stay(B)", "B.stay(A)"}));
  EXPECT_EQ(Physics().TriggerPairCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, PairChangeTest,
    ::testing::Values(
        PairChange{"TriggerMovesOut", [](SphereShape& a, BoxShape&) { a.Node()->SetPosition({-0.2f, 0, 0}); },
                   [](SphereShape& a, BoxShape&) { a.Node()->SetPosition({0, 0, 0}); }},
        PairChange{"SolidMovesOut", [](SphereShape&, BoxShape& b) { b.Node()->SetPosition({3, 0, 0}); },
                   [](SphereShape&, BoxShape& b) { b.Node()->SetPosition({0.9f, 0, 0}); }},
        PairChange{"TriggerShrinks", [](SphereShape& a, BoxShape&) { a.SetRadius(0.3f); },
                   [](SphereShape& a, BoxShape&) { a.SetRadius(0.5f); }},
        PairChange{"SolidLayerStopsColliding",
                   [](SphereShape& a, BoxShape& b) {
                     a.Node()->SetLayer(8);
                     b.Node()->SetLayer(9);
                   },
                   [](SphereShape&, BoxShape& b) { b.Node()->SetLayer(0); }},
        PairChange{"MatrixStopsTheirLayersColliding",  // neither collider changes
                   [](SphereShape&, BoxShape&) { PhysicsLayers::SetCollide(0, 0, false); },
                   [](SphereShape&, BoxShape&) { PhysicsLayers::SetCollide(0, 0, true); }},
        PairChange{"BothJoinOneBody",
                   [](SphereShape& a, BoxShape&) { a.Node()->Parent()->AddComponent<Body>()->SetKinematic(true); },
                   [](SphereShape& a, BoxShape&) { a.Node()->Parent()->GetComponent<Body>()->SetEnabled(false); }}),
    [](const ::testing::TestParamInfo<PairChange>& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, OneStepsEndsStaysAndEntersComeInTheOrderOfThePairs) {
  // Created P, Q, R (a trigger), S: the pairs (P, R), (Q, R), (R, S) are heard in that order
  // whichever of them ends, stays or begins, and whatever moved.
  SceneNode* p = Block("P", {1.2f, 0, 0})->Node();
  Block("Q", {-1.2f, 0, 0});
  Ball("R", {0, 0, 0})->SetRadius(1.0f);
  SceneNode* s = Block("S", {0, 0, 5})->Node();
  Steps(1);
  ASSERT_EQ(Take(), (Lines{"P.enter(R)", "R.enter(P)", "Q.enter(R)", "R.enter(Q)"}));
  s->SetPosition({0, 0, 1.2f});
  p->SetPosition({5, 0, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"P.exit(R)", "R.exit(P)", "Q.stay(R)", "R.stay(Q)", "R.enter(S)", "S.enter(R)"}));
}

// A callback that takes a collider out of play, in every way there is, drops what the same step
// still had for it; one switched on again enters afresh.
enum class TakeOut { DisableCollider, DeactivateNode, DestroyNodeNow, DestroyNode, DestroyColliderNow };

class TakeOutTest : public TriggerTest, public ::testing::WithParamInterface<TakeOut> {};

TEST_P(TakeOutTest, ACallbackThatTakesAnotherColliderOutDropsItsPairsThatStep) {
  struct Saboteur : Component {
    TakeOut how;
    Ref<BoxShape> victim;
    void OnOverlapBegin(Collider*) override {
      BoxShape* v = victim.Get();
      if (v == nullptr) return;
      switch (how) {
        case TakeOut::DisableCollider: v->SetEnabled(false); break;
        case TakeOut::DeactivateNode: v->Node()->SetActive(false); break;
        case TakeOut::DestroyNodeNow: GetWorld()->DestroyNow(v->Node()); break;
        case TakeOut::DestroyNode: GetWorld()->Destroy(v->Node()); break;
        case TakeOut::DestroyColliderNow: GetWorld()->DestroyNow(v); break;
      }
      victim = nullptr;
    }
  };
  // T is the oldest, so its pair with A comes before its pair with B.
  SceneNode* t = Node("T", {0, 0, 0});
  auto* saboteur = t->AddComponent<Saboteur>();
  t->AddComponent<SphereShape>(1.0f)->SetIsTrigger(true);
  t->AddComponent<TriggerLog>(log);
  Block("A", {1.2f, 0, 0});
  BoxShape* b = Block("B", {-1.2f, 0, 0});
  saboteur->how = GetParam();
  saboteur->victim = b;
  Steps(2);
  EXPECT_EQ(Take(), (Lines{"T.enter(A)", "A.enter(T)", "T.stay(A)", "A.stay(T)"}));
  EXPECT_EQ(Physics().TriggerPairCount(), 1);

  if (GetParam() == TakeOut::DisableCollider) b->SetEnabled(true);
  else if (GetParam() == TakeOut::DeactivateNode) b->Node()->SetActive(true);
  else return;
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"T.stay(A)", "A.stay(T)", "T.enter(B)", "B.enter(T)"}));
}

INSTANTIATE_TEST_SUITE_P(Triggers, TakeOutTest,
                         ::testing::Values(TakeOut::DisableCollider, TakeOut::DeactivateNode, TakeOut::DestroyNodeNow,
                                           TakeOut::DestroyNode, TakeOut::DestroyColliderNow));

TEST_F(TriggerTest, AColliderSwitchedOffKeepsItsPlaceButIsInNoPairOrQuery) {
  SphereShape* ball = Ball("A", {0, 0, 0});
  Block("B", {0.5f, 0, 0});
  Block("C", {10.5f, 0, 0});
  Steps(1);
  ASSERT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)"}));
  std::vector<Collider*> found{ball, ball};  // a kept list is emptied first
  Physics().SphereOverlap({-0.4f, 0, 0}, 0.05f, found);
  ASSERT_EQ(found, (std::vector<Collider*>{ball}));

  SceneNode* node = ball->Node();
  node->SetActive(false);
  EXPECT_EQ(Physics().ColliderCount(), 2);
  Physics().SphereOverlap({-0.4f, 0, 0}, 0.05f, found);
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(Physics().Raycast({-0.3f, 5, 0}, {0, -1, 0}).has_value());
  // Moved, turned to another layer and grown while off: it comes back as it is now.
  node->SetPosition({10, 0, 0});
  node->SetLayer(4);
  ball->SetRadius(0.8f);
  Steps(2);
  EXPECT_TRUE(Take().empty());

  node->SetActive(true);
  EXPECT_EQ(Physics().ColliderCount(), 3);
  Physics().SphereOverlap({10, 0, 0}, 0.1f, found, LayerSet::Of(4));
  EXPECT_EQ(found, (std::vector<Collider*>{ball}));
  auto hit = Physics().Raycast({10, 5, 0}, {0, -1, 0}, 10.0f, LayerSet::Of(4));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 5.0f - 0.8f, 1e-4f);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.enter(C)", "C.enter(A)"}));
}

TEST_F(TriggerTest, TheCollisionMatrixKeepsLayersApart) {
  SphereShape* ball = Ball("A", {0, 0, 0});
  BoxShape* box = Block("B", {0.5f, 0, 0});
  ball->Node()->SetLayer(8);
  box->Node()->SetLayer(9);
  PhysicsLayers::SetCollide(8, 9, false);
  Steps(2);
  EXPECT_TRUE(Take().empty());

  PhysicsLayers::SetCollide(8, 9, true);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)"}));

  // Moving a node onto a layer the matrix keeps away ends the overlap like moving apart does.
  PhysicsLayers::SetCollide(10, 9, false);
  ball->Node()->SetLayer(10);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.exit(B)", "B.exit(A)"}));
  PhysicsLayers::SetCollide(10, 9, true);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A.enter(B)", "B.enter(A)"}));
}

TEST_F(TriggerTest, CollidersOfOneNodeNeverPair) {
  SceneNode* node = Node("A");
  node->AddComponent<SphereShape>(1.0f)->SetIsTrigger(true);
  node->AddComponent<BoxShape>(Vec3::One());
  node->AddComponent<TriggerLog>(log);
  Steps(2);
  EXPECT_TRUE(Take().empty());
}


// What the pairs' records and boxes save must never show: bolts flying at assorted speeds (some
// jumping, some switched off and on again) through solid boxes that stand, slide and turn, inside
// a large trigger volume that now and then moves, shrinks or turns, must overlap after every step
// exactly as their shapes do then, by enter and exit alone.
class OverlapSet : public Engine::Component {
 public:
  explicit OverlapSet(std::set<std::pair<const Collider*, const Collider*>>& pairs) : pairs_(pairs) {}
  void OnOverlapBegin(Engine::Collider* other) override { EXPECT_TRUE(pairs_.insert(Key(other)).second); }
  void OnOverlapEnd(Engine::Collider* other) override { EXPECT_EQ(pairs_.erase(Key(other)), 1u); }

 private:
  std::pair<const Collider*, const Collider*> Key(const Collider* other) const {
    return {GetComponent<Collider>(), other};
  }
  std::set<std::pair<const Collider*, const Collider*>>& pairs_;
};

TEST_F(TriggerTest, PairsFollowTheShapesExactlyWhateverMovesOrChanges) {
  std::set<std::pair<const Collider*, const Collider*>> heard;
  std::mt19937 random(11);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<Collider*> all;
  auto add = [&](Collider* c) {
    c->Node()->AddComponent<OverlapSet>(heard);
    all.push_back(c);
  };
  SceneNode* volumeNode = Node("Volume", {0, 0, 10});
  auto* volume = volumeNode->AddComponent<BoxShape>(Vec3(12, 6, 24));
  volume->SetIsTrigger(true);
  add(volume);
  std::vector<BoxShape*> blocks;
  for (int i = 0; i < 6; ++i) {
    auto* block = Node("Block", {uniform(-4, 4), 0, uniform(4, 18)})->AddComponent<BoxShape>(Vec3(1.2f, 2, 1.2f));
    blocks.push_back(block);
    add(block);
  }
  struct Bolt {
    SphereShape* sphere;
    Vec3 velocity;
  };
  std::vector<Bolt> bolts;
  auto launch = [&](Bolt& b) {
    b.sphere->Node()->SetPosition({uniform(-5, 5), uniform(-1, 1), uniform(-3, 2)});
    b.velocity = Vec3(uniform(-0.05f, 0.05f), 0, uniform(0.05f, 0.9f));
  };
  for (int i = 0; i < 40; ++i) {
    auto* sphere = Node("Bolt")->AddComponent<SphereShape>(uniform(0.1f, 0.5f));
    sphere->SetIsTrigger(true);
    bolts.push_back({sphere, {}});
    launch(bolts.back());
    add(sphere);
  }
  for (int step = 0; step < 600; ++step) {
    for (Bolt& b : bolts) {
      SceneNode* n = b.sphere->Node();
      if (n->Position().z > 30.0f || random() % 97 == 0) {
        launch(b);  // a jump, as a pooled bolt fired again
      } else if (random() % 131 == 0) {
        // Switched off, it leaves its pairs silently.
        if (b.sphere->Enabled())
          std::erase_if(heard, [&b](const auto& p) { return p.first == b.sphere || p.second == b.sphere; });
        b.sphere->SetEnabled(!b.sphere->Enabled());
      } else {
        n->SetPosition(n->Position() + b.velocity);
      }
    }
    blocks[0]->Node()->SetPosition({std::sin(step * 0.05f) * 4, 0, 8});
    blocks[1]->Node()->SetRotation(Quat::Euler({0, step * 3.0f, step * 1.0f}));
    if (step % 50 == 25) volumeNode->SetPosition({uniform(-2, 2), 0, uniform(8, 12)});
    if (step % 70 == 35) volume->SetSize(Vec3(uniform(6, 12), 6, uniform(12, 24)));
    if (step % 90 == 45) volumeNode->SetRotation(Quat::Euler({0, uniform(-30, 30), 0}));
    Steps(1);
    std::set<std::pair<const Collider*, const Collider*>> expected;
    for (Collider* x : all)
      for (Collider* y : all) {
        if (x == y || !x->Enabled() || !y->Enabled() || (!x->IsTrigger() && !y->IsTrigger())) continue;
        if (ColliderShape::Overlap(x->WorldShape(), y->WorldShape())) expected.insert({x, y});
      }
    ASSERT_EQ(heard.size(), expected.size()) << "after step " << step;
    ASSERT_TRUE(heard == expected) << "after step " << step;
  }
}

}  // namespace
