// Cost of animating a crowd: a frame of many enemy-like animators, each fed parameters every
// frame, walking on a looping clip over a few child nodes and a material value, and cross-fading
// into an attack now and then.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/IMaterialProperties.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Builds one walk-and-attack graph, shares it among all the animators of a world, and times the
// loop that feeds them parameters and steps that world. The clips address nodes by path, so the
// graph and the node tree made for each enemy must agree on names. A minimal material component
// gives the attack's material curve something to write to. Node creation and one first step happen
// before timing starts.
class BenchMaterial : public Component, public IMaterialProperties {
 public:
  // The property name is ignored: one float and one colour stand for every property, so a write
  // costs only the virtual call and a store.
  void SetFloat(std::string_view, float value) override { value_ = value; }
  float GetFloat(std::string_view) const override { return value_; }
  void SetColor(std::string_view, const Rgba& value) override { color_ = value; }
  Rgba GetColor(std::string_view) const override { return color_; }
  bool HasProperty(std::string_view) const override { return true; }

 private:
  float value_ = 0.0f;
  Rgba color_;
};

std::shared_ptr<const AnimationGraph> EnemyController() {
  auto walk = std::make_shared<AnimationClip>("Walk");
  // The body rises to 0.1 and falls back twice per cycle, once for each leg swing. First and last
  // keys are equal, so the loop closes without a jump.
  walk->AddCurve("Body", AnimatedProperty::Position, 1,
                 Curve({{0, 0, 0, 0}, {0.25f, 0.1f, 0, 0}, {0.5f, 0, 0, 0}, {0.75f, 0.1f, 0, 0}, {1, 0, 0, 0}}));
  walk->AddCurve("Body/LegL", AnimatedProperty::Rotation, 0, Curve({{0, -30, 0, 0}, {0.5f, 30, 0, 0}, {1, -30, 0, 0}}));
  // Mirror image of LegL: at time 0 one leg is at -30 and the other at 30, and they swap by 0.5.
  walk->AddCurve("Body/LegR", AnimatedProperty::Rotation, 0, Curve({{0, 30, 0, 0}, {0.5f, -30, 0, 0}, {1, 30, 0, 0}}));
  walk->AddEvent(0.5f, "Step");
  auto attack = std::make_shared<AnimationClip>("Attack");
  attack->AddCurve("Body", AnimatedProperty::Scale, 0, Curve::EaseInOut(0, 1, 0.3f, 1.2f));
  attack->AddMaterialCurve("Body", AnimatedProperty::MaterialFloat, "_RimRange", 0, Curve::Linear(0, 1, 0.3f, 0));
  attack->AddEvent(0.15f, "Shoot");

  auto c = std::make_shared<AnimationGraph>();
  c->AddParameter("SpeedX", AnimatorParameterType::Float);
  c->AddParameter("SpeedY", AnimatorParameterType::Float);
  c->AddParameter("Attack", AnimatorParameterType::Trigger);
  int walkState = c->AddState("Walk", walk, 1.0f, true);
  int attackState = c->AddState("Attack", attack);
  AnimatorTransition toAttack;
  toAttack.destination = attackState;
  toAttack.conditions = {c->MakeCondition("Attack", AnimatorConditionMode::If)};
  toAttack.duration = 0.1f;
  c->AddTransition(AnimationGraph::ANY_STATE, toAttack);
  AnimatorTransition back;
  back.destination = walkState;
  // No condition is set on this transition, so exit time alone brings the animator back to Walk.
  back.leavesAtExitTime = true;
  back.exitTime = 1.0f;
  back.duration = 0.1f;
  c->AddTransition(attackState, back);
  return c;
}

void BM_FrameOfAnimatedEnemies(benchmark::State& state) {
  World world;
  auto controller = EnemyController();
  const int count = static_cast<int>(state.range(0));
  std::vector<Animator*> animators;
  int shots = 0;
  for (int i = 0; i < count; ++i) {
    SceneNode* enemy = world.CreateNode("Enemy");
    // Body, LegL and LegR must keep the names and nesting used in the clip paths, such as
    // "Body/LegL" below the animator's node.
    SceneNode* body = world.CreateNode("Body", enemy);
    body->AddComponent<BenchMaterial>();
    world.CreateNode("LegL", body);
    world.CreateNode("LegR", body);
    auto* animator = enemy->AddComponent<Animator>(controller);
    animator->AddEventHandler(
        "Shoot", [&shots] { ++shots; }, enemy);
    animator->AddEventHandler(
        "Step", [] {}, enemy);
    animators.push_back(animator);
  }
  // Hashed once here, so the timed loop passes ints and does no string hashing.
  const int speedX = Animator::StringToHash("SpeedX");
  const int speedY = Animator::StringToHash("SpeedY");
  const int attack = Animator::StringToHash("Attack");
  world.Step(1.0f / 120.0f);
  uint64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      animators[i]->SetFloat(speedX, 0.5f);
      animators[i]->SetFloat(speedY, 0.25f);
      // Adding i staggers the attacks: with 1000 animators, frame 1 triggers i = 119, 239 and so
      // on up to 959, eight in all, instead of all of them in one frame.
      if ((frame + i) % 120 == 0) animators[i]->SetTrigger(attack);  // each attacks once a second
    }
    world.Step(1.0f / 120.0f);
  }
  state.counters["animators"] = count;
  benchmark::DoNotOptimize(shots);
}
BENCHMARK(BM_FrameOfAnimatedEnemies)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
