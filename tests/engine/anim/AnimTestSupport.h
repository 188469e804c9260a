#pragma once
// Small pieces shared by the animator tests: a renderer stand-in with material properties, a
// component recording the events it receives, and clip helpers.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/IMaterialProperties.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

class FakeMaterial : public Engine::Component, public Engine::IMaterialProperties {
 public:
  void SetFloat(std::string_view property, float value) override { floats[std::string(property)] = value; }
  float GetFloat(std::string_view property) const override {
    auto it = floats.find(std::string(property));
    return it == floats.end() ? 0.0f : it->second;
  }
  void SetColor(std::string_view property, const Engine::Rgba& value) override {
    colors[std::string(property)] = value;
  }
  Engine::Rgba GetColor(std::string_view property) const override {
    auto it = colors.find(std::string(property));
    return it == colors.end() ? Engine::Rgba::White() : it->second;
  }
  bool HasProperty(std::string_view property) const override {
    return floats.count(std::string(property)) > 0 || colors.count(std::string(property)) > 0;
  }

  std::map<std::string, float> floats;
  std::map<std::string, Engine::Rgba> colors;
};

// Records handler calls ("<tag>") and receiver calls ("recv:<event>") in one shared list.
class EventRecorder : public Engine::Component, public Engine::IAnimationEventReceiver {
 public:
  explicit EventRecorder(std::vector<std::string>* log, bool receiveAll = false) : log_(log), receiveAll_(receiveAll) {}
  void OnA() { log_->push_back("A"); }
  void OnB() { log_->push_back("B"); }
  void OnAnimationEvent(std::string_view name) override {
    if (receiveAll_) log_->push_back("recv:" + std::string(name));
  }

 private:
  std::vector<std::string>* log_;
  bool receiveAll_;
};

inline std::shared_ptr<Engine::AnimationClip> MakeClip(std::string name, float length) {
  auto clip = std::make_shared<Engine::AnimationClip>(std::move(name));
  clip->SetLength(length);
  return clip;
}

// A clip holding one value of one transform component for its whole length.
inline std::shared_ptr<Engine::AnimationClip> HoldClip(std::string name, std::string path, Engine::AnimatedProperty p,
                                                       int component, float value, float length = 1.0f) {
  auto clip = MakeClip(std::move(name), length);
  clip->AddCurve(std::move(path), p, component, Engine::Curve::Constant(0.0f, length, value));
  return clip;
}

// A fresh world with one animated node "Actor" and a child "Actor/Body".
class AnimatorTest : public WorldTest {
 protected:
  void SetUp() override {
    actor = world.CreateNode("Actor");
    body = world.CreateNode("Body", actor);
  }
  Engine::Animator* AddAnimator(std::shared_ptr<const Engine::AnimationGraph> controller) {
    return actor->AddComponent<Engine::Animator>(std::move(controller));
  }

  Engine::SceneNode* actor = nullptr;
  Engine::SceneNode* body = nullptr;
};

}  // namespace Corvane::Testing
