/*
 * Keeps the run's options and their panel page in one function-local static, created and torn down
 * as a pair. SetupLevel points the options at a play area's node, and Z and SetZ work on that node
 * until it is destroyed or replaced.
 */
#include "game/debug/DeveloperOptions.h"

#include "engine/core/SceneNode.h"
#include "game/debug/DeveloperOptionsPage.h"
#include "game/gameplay/zone/ActiveGameZone.h"

namespace Corvane::Debug {

namespace {

// Tenths of a unit: a panel drag moves the play area in small steps.
constexpr float Z_WRITE_SCALE = 10.0f;

// Members are destroyed in reverse order, so at program exit the page also goes before the options
// it refers to.
struct Installed {
  std::unique_ptr<DeveloperOptions> options;
  std::unique_ptr<DeveloperOptionsPage> page;
};

Installed& State() {
  static Installed installed;
  return installed;
}

}  // namespace

DeveloperOptions* DeveloperOptions::Current() { return State().options.get(); }

DeveloperOptions& DeveloperOptions::Install() {
  Installed& s = State();
  if (!s.options) {
    s.options = std::make_unique<DeveloperOptions>();
    s.page = std::make_unique<DeveloperOptionsPage>(*s.options);
  }
  return *s.options;
}

void DeveloperOptions::Uninstall() {
  Installed& s = State();
  s.page.reset();  // the page draws the options: it goes first
  s.options.reset();
}

void DeveloperOptions::SetupLevel(Gameplay::ActiveGameZone* zone) {
  // A null zone clears the link, after which Z answers 0 and SetZ does nothing.
  activeGameZoneTransform_ = zone != nullptr ? zone->Node() : nullptr;
}

float DeveloperOptions::Z() const {
  const Engine::SceneNode* node = activeGameZoneTransform_.Get();
  return node != nullptr ? node->Position().z : 0.0f;
}

void DeveloperOptions::SetZ(float value) {
  // A value of 25 puts the node at z 2.5, and Z() then answers 2.5, so a caller that edits must
  // multiply by ten first.
  if (Engine::SceneNode* node = activeGameZoneTransform_.Get()) node->SetPosition({0.0f, 0.0f, value / Z_WRITE_SCALE});
}

}  // namespace Corvane::Debug
