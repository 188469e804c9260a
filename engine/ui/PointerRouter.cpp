#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiVisual.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {
// Calls `method` on every active, enabled component of `node` implementing I. The list is taken
// first and each entry checked again before its call: a handler may deactivate or destroy the
// others.
template <class I>
void Dispatch(World& world, SceneNode* node, void (I::*method)(const PointerPress&), const char* hook,
              const PointerPress& data) {
  if (node == nullptr) return;
  // A node has a few components: their handles fit on the stack (the rest, if ever, on the heap).
  constexpr int ON_STACK = 8;
  Ref<Component> nearby[ON_STACK];
  std::vector<Ref<Component>> more;
  int count = 0;
  for (int i = 0; i < node->ComponentCount(); ++i) {
    Component* c = node->GetComponentAt(i);
    if (!c->IsActiveAndEnabled() || dynamic_cast<I*>(c) == nullptr) continue;
    if (count < ON_STACK)
      nearby[count] = c;
    else
      more.emplace_back(c);
    ++count;
  }
  for (int k = 0; k < count; ++k) {
    const Ref<Component>& ref = k < ON_STACK ? nearby[k] : more[static_cast<size_t>(k - ON_STACK)];
    Component* c = ref.Get();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    I* handler = dynamic_cast<I*>(c);
    world.SafeCall(c, hook, [&] { (handler->*method)(data); });
  }
}
}  // namespace

void PointerRouter::Process(const InputState& input) {
  for (const Touch& t : input.Touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        BeginPress(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        EndPress(t.fingerId, t.position, true);
        break;
      case TouchPhase::Canceled:
        EndPress(t.fingerId, t.position, false);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        break;
    }
  }
  if (!input.MouseAsTouch()) {
    if (input.GetMouseButtonDown(0)) BeginPress(InputState::MOUSE_POINTER_ID, input.MousePosition());
    if (input.GetMouseButtonUp(0)) EndPress(InputState::MOUSE_POINTER_ID, input.MousePosition(), true);
  }
}

bool PointerRouter::IsPressing(int pointerId) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
}

SceneNode* PointerRouter::PressTarget(int pointerId) const {
  for (const Press& p : presses_)
    if (p.pointerId == pointerId) return p.pressTarget.Get();
  return nullptr;
}

SceneNode* PointerRouter::HitNode(Vec2 position) const {
  auto hit = ui_.Raycast(position);
  return hit ? hit->graphic->Node() : nullptr;
}

void PointerRouter::BeginPress(int pointerId, Vec2 position) {
  // A press still open for this pointer lost its end somewhere: close it without a click.
  if (IsPressing(pointerId)) EndPress(pointerId, position, false);

  SceneNode* hit = HitNode(position);
  SceneNode* down = FindHandlerNode<IPressReceiver>(hit);
  SceneNode* click = FindHandlerNode<ITapReceiver>(hit);
  Press press{pointerId, position, down != nullptr ? down : click, click};
  presses_.push_back(press);

  PointerPress data{pointerId, position, position, press.pressTarget, hit};
  Dispatch<IPressReceiver>(world_, down, &IPressReceiver::OnPress, "OnPress", data);
}

void PointerRouter::EndPress(int pointerId, Vec2 position, bool canClick) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return;
  Press press = *it;
  presses_.erase(it);

  // Decide the click before the up handlers run: they may hide what is under the pointer.
  SceneNode* hit = HitNode(position);
  SceneNode* clickTarget = press.clickTarget.Get();
  bool click = canClick && clickTarget != nullptr && FindHandlerNode<ITapReceiver>(hit) == clickTarget;

  PointerPress data{pointerId, position, press.pressPosition, press.pressTarget, hit};
  Dispatch<IReleaseReceiver>(world_, press.pressTarget.Get(), &IReleaseReceiver::OnRelease, "OnRelease", data);
  if (click) Dispatch<ITapReceiver>(world_, press.clickTarget.Get(), &ITapReceiver::OnTap, "OnTap", data);
}

}  // namespace Engine
