#pragma once
// BaseView: the base of every screen, tab, popup and widget view of the interface. A view
// registers its button handlers once, from its creation hook, and they are attached only while
// the view is enabled: hiding a screen or a tab silences every button it registered, and showing
// it again attaches each handler exactly once.
//
//   void MainMenuTab::OnCreate() {
//     AddOnEnableSubscription(startButton_.Get(), this, &MainMenuTab::OnStartButtonClicked);
//   }
//
// Views that override OnEnable or OnDisable call the BaseView version first.
#include <functional>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace Corvane::UI::Common {

class BaseView : public Engine::Component {
 public:
  ENGINE_REFLECTED(BaseView);

  using Callback = std::function<void()>;

  // Registers `callback` for the click of `button`. ArgumentError when this view already has a
  // callback for that button; NullReferenceError when the button is missing.
  void AddOnEnableSubscription(Engine::Button* button, Callback callback);
  // The same for any parameterless event; `owner` is the component the event belongs to, so a
  // subscription whose owner is gone is skipped instead of touching freed memory.
  void AddOnEnableSubscription(Engine::Component* owner, Engine::Event<>& event, Callback callback);

  // A member of this view as the callback, called through the view's own class, so an
  // override of a virtual handler is what runs.
  template <class V>
  void AddOnEnableSubscription(Engine::Button* button, V* view, void (V::*method)()) {
    AddOnEnableSubscription(button, [view, method] { (view->*method)(); });
  }

  // How many handlers this view has registered, and how many are attached now.
  int SubscriptionCount() const { return static_cast<int>(subscriptions_.size()); }
  int AttachedSubscriptionCount() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  BaseView() = default;

 private:
  struct Subscription {
    Engine::Ref<Engine::Component> owner;
    Engine::Event<>* event;  // a member of owner: only touched while owner is alive
    Callback callback;
    Engine::EventToken token = 0;  // non-zero while attached
  };

  void Attach(Subscription& s);
  static void Detach(Subscription& s);

  // In registration order, so handlers attach in the order the view registered them.
  std::vector<Subscription> subscriptions_;
};

}  // namespace Corvane::UI::Common
