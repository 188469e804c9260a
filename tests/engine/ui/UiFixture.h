#pragma once
// A world with scripted input, the UI system and a full-screen overlay canvas on the reference
// 1080 x 1920 screen, plus helpers to place rectangles by their lower-left corner.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

class UiTest : public WorldTest {
 protected:
  UiTest() { Engine::Screen::Reset(); }
  ~UiTest() override { Engine::Screen::Reset(); }

  Engine::ScriptedInput& script = Engine::ScriptedInput::Install(world);
  Engine::UiSystem& ui = *world.AddSystem<Engine::UiSystem>(world);
  Engine::Canvas* canvas = MakeCanvas("Canvas");

  Engine::Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
    Engine::SceneNode* node = world.CreateNode(name);
    auto* c = node->AddComponent<Engine::Canvas>();
    c->SetSortOrder(sortOrder);
    return c;
  }

  // A rectangle anchored at its parent's lower-left corner, pivot there too.
  static Engine::UiRect* Place(Engine::SceneNode* node, Engine::Rect r) {
    auto* rt = node->GetComponent<Engine::UiRect>();
    if (rt == nullptr) rt = node->AddComponent<Engine::UiRect>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeOffset(r.Size());
    rt->SetAnchorOffset(r.Min());
    return rt;
  }

  Engine::Image* MakeImage(Engine::SceneNode* parent, const std::string& name, Engine::Rect r) {
    Engine::SceneNode* node = world.CreateNode(name, parent);
    auto* image = node->AddComponent<Engine::Image>();
    Place(node, r);
    return image;
  }

  // Press and release at a point: the press lands in one frame, the release in the next.
  void Tap(Engine::Vec2 p) {
    script.Tap(p);
    Frames(2);
  }
};

}  // namespace Corvane::Testing
