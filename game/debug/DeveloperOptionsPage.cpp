/*
 * Draws the developer options with ImGui each time the panel calls back. A control works on a
 * local copy read in the same call, and the setter runs only when ImGui reports an edit, so the
 * page holds no values of its own.
 */
#include "game/debug/DeveloperOptionsPage.h"

#include <imgui.h>

#include "engine/core/World.h"
#include "engine/debug/DebugLineCollector.h"
#include "engine/platform/sdl/DevPanelRegistry.h"
#include "game/debug/DeveloperOptions.h"

namespace Corvane::Debug {

DeveloperOptionsPage::DeveloperOptionsPage(DeveloperOptions& options) : options_(options) {
  // The callback captures this, so the registration must not outlive the page; the destructor
  // removes it by token.
  token_ = Engine::DevPanelRegistry::Register(TITLE, [this] { Draw(); });
}

DeveloperOptionsPage::~DeveloperOptionsPage() { Engine::DevPanelRegistry::Unregister(token_); }

void DeveloperOptionsPage::Draw() {
  // The editor-view outlines of play areas and chapters, hidden in play.
  Engine::World* world = Engine::World::Current();
  // Without a world or a line collector the checkbox is left out and the rest is still drawn.
  if (auto* lines = world != nullptr ? world->GetSystem<Engine::DebugLineCollector>() : nullptr) {
    bool show = lines->ShowEditorLines();
    if (ImGui::Checkbox("Show bounds", &show)) lines->SetShowEditorLines(show);
  }
  if (ImGui::CollapsingHeader(DeveloperOptions::CATEGORY_JOYSTICK, ImGuiTreeNodeFlags_DefaultOpen)) {
    float multiplexer = options_.JoystickMultiplexer();
    if (ImGui::DragFloat("JoystickMultiplexer (%)", &multiplexer, 1.0f, 0.0f, 1000.0f, "%.0f"))
      options_.SetJoystickMultiplexer(multiplexer);
  }
  if (ImGui::CollapsingHeader(DeveloperOptions::CATEGORY_ACTIVE_GAME_ZONE, ImGuiTreeNodeFlags_DefaultOpen)) {
    if (!options_.HasActiveGameZone()) {
      ImGui::TextDisabled("No level is running");
      // Leaves the whole function, so a section added below this one would vanish while no level
      // runs.
      return;
    }
    ImGui::Text("Z: %.2f", options_.Z());
    // Edited in the setter's own units (tenths), so a drag does not make the value jump.
    float tenths = options_.Z() * 10.0f;
    // Equal minimum and maximum mean no limit in ImGui. A play area at z 2.5 shows 25.0, and an
    // edit to 26 moves it to 2.6.
    if (ImGui::DragFloat("Z (tenths)", &tenths, 1.0f, 0.0f, 0.0f, "%.1f")) options_.SetZ(tenths);
  }
}

}  // namespace Corvane::Debug
