/*
 * Keeps a view's event subscriptions in a list, attaching them when the view is enabled and
 * detaching them when it is disabled. The token in each entry records whether it is attached,
 * which makes repeated Attach or Detach calls harmless. The event lives inside its owner, so the
 * owner reference is checked before the event pointer is followed.
 */
#include "game/ui/BaseView.h"

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"

namespace Corvane::UI::Common {

ENGINE_REFLECT(BaseView) {}

void BaseView::AddOnEnableSubscription(Engine::Button* button, Callback callback) {
  if (button == nullptr) throw Engine::NullReferenceError("A view subscribed to the click of a button that is not set.");
  AddOnEnableSubscription(button, button->OnClick, std::move(callback));
}

void BaseView::AddOnEnableSubscription(Engine::Component* owner, Engine::Event<>& event, Callback callback) {
  if (owner == nullptr) throw Engine::NullReferenceError("A view subscribed to an event of a component that is not set.");
  if (!callback) throw Engine::ArgumentError("A view subscription needs a callback.");
  // Entries whose owner is gone are not duplicates: a new component's event may have landed at the
  // same address.
  for (const Subscription& s : subscriptions_)
    if (s.event == &event && s.owner.Get() != nullptr)
      throw Engine::ArgumentError("An item with the same key has already been added.");
  subscriptions_.push_back(Subscription{owner, &event, std::move(callback)});
  // Registered while already enabled (after creation): live at once, as if it had been there.
  if (IsActiveAndEnabled()) Attach(subscriptions_.back());
}

// A token stays non-zero after its owner dies, until the next Detach, so the owner is checked as
// well.
int BaseView::AttachedSubscriptionCount() const {
  int count = 0;
  for (const Subscription& s : subscriptions_)
    if (s.token != 0 && s.owner.Get() != nullptr) ++count;
  return count;
}

void BaseView::Attach(Subscription& s) {
  if (s.token != 0 || s.owner.Get() == nullptr) return;
  s.token = s.event->Subscribe(s.callback);
}

void BaseView::Detach(Subscription& s) {
  if (s.token == 0) return;
  // When the owner is gone its event went with it, so only the token is cleared.
  if (s.owner.Get() != nullptr) s.event->Unsubscribe(s.token);
  s.token = 0;
}

void BaseView::OnEnable() {
  for (Subscription& s : subscriptions_) Attach(s);
}

void BaseView::OnDisable() {
  for (Subscription& s : subscriptions_) Detach(s);
}

}  // namespace Corvane::UI::Common
