/*
 * Turns a requested class into a live screen or popup by finding the template whose root carries a
 * component of exactly that runtime type. A screen request first deactivates the current screen,
 * then takes a cached instance or creates one under the canvas, and makes it current before
 * activating it. Popups bypass the cache: each is instantiated under this node and tracked in a
 * list that is pruned just before it grows. Both lists hold Engine::Ref, so readers must allow for
 * objects destroyed since.
 */
#include "game/ui/ScreenController.h"

#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace Corvane::UI::Common {

ENGINE_REFLECT(ScreenController) {
  type.Field("screenPrefabs", &ScreenController::screenPrefabs_);
  type.Field("popupPrefabs", &ScreenController::popupPrefabs_);
  type.Field("canvas", &ScreenController::canvas_);
}

void ScreenController::OnCreate() {
  Utils::Singleton<ScreenController>::OnCreate();
  cachedScreens_.clear();
  cachedScreens_.reserve(screenPrefabs_.size());
}

void ScreenController::OnUpdate() {
  // GetKey stays true while the key is down, so this runs every frame of the hold; after the
  // first, currentScreen_ is empty and the call does nothing.
  if (Engine::Input::GetKey(Engine::KeyboardKey::U)) HideCurrentScreen();
}

BaseScreen* ScreenController::ShowScreenOfClass(std::type_index type) {
  HideCurrentScreen();
  BaseScreen* screen = GetScreen(type);
  // Set before the activation, so a hook that the activation runs already finds this screen in
  // CurrentScreen().
  currentScreen_ = screen;
  ShowScreen(screen);
  return screen;
}

void ScreenController::HideCurrentScreen() {
  if (BaseScreen* screen = currentScreen_.Get()) HideScreen(screen);
  currentScreen_.Reset();
}

BaseScreen* ScreenController::GetScreen(std::type_index type) {
  for (const auto& cached : cachedScreens_) {
    // A screen destroyed from outside (a scene teardown) is made again rather than shown dead.
    BaseScreen* screen = cached.Get();
    // typeid of the dereferenced pointer gives the dynamic class, so a cached subclass does not
    // match. A dead entry is passed over but stays in the list; its replacement is appended after
    // it.
    if (screen != nullptr && !screen->Node()->IsDestroyQueued() && std::type_index(typeid(*screen)) == type) return screen;
  }
  const auto* prefab = FindTemplate(screenPrefabs_, type);
  if (prefab == nullptr)
    throw Engine::ArgumentError("There is no screen template of class " + ClassName(type) +
                                ": the object to instantiate is null.");
  Engine::Canvas* canvas = canvas_.Get();
  if (canvas == nullptr) throw Engine::NullReferenceError("The screen controller has no canvas to create screens under.");
  Engine::SceneNode* root = (*prefab)->Instantiate(canvas->Node());
  auto* screen = static_cast<BaseScreen*>(ExactComponent(root, type));
  cachedScreens_.emplace_back(screen);
  return screen;
}

BasePopup* ScreenController::ShowPopupOfClass(std::type_index type) {
  RemoveClosedPopups();
  const auto* prefab = FindTemplate(popupPrefabs_, type);
  if (prefab == nullptr)
    throw Engine::ArgumentError("There is no popup template of class " + ClassName(type) +
                                ": the object to instantiate is null.");
  Engine::SceneNode* root = (*prefab)->Instantiate(Node());
  auto* popup = static_cast<BasePopup*>(ExactComponent(root, type));
  currentPopups_.emplace_back(popup);
  return popup;
}

void ScreenController::RemoveClosedPopups() {
  std::vector<Engine::Ref<BasePopup>> open;
  open.reserve(currentPopups_.size() + 1);
  // With A closed and B open, a request for C turns [A, B] into [B, C]. A popup still playing its
  // closing animation is dropped from the list too, but its node is left to destroy itself.
  for (const auto& popup : currentPopups_)
    if (BasePopup* p = popup.Get(); p != nullptr && p->IsShowed()) open.push_back(popup);
  currentPopups_ = std::move(open);
}

void ScreenController::ShowScreen(BaseScreen* screen) { screen->Node()->SetActive(true); }

void ScreenController::HideScreen(BaseScreen* screen) { screen->Node()->SetActive(false); }

template <class V>
const Engine::TemplateRef<V>* ScreenController::FindTemplate(const std::vector<Engine::TemplateRef<V>>& templates,
                                                             std::type_index type) {
  // List order decides: the first template with a matching root component wins, and components on
  // child nodes are not considered. The result points into the list itself, so it is valid only
  // while that list is unchanged.
  for (const auto& prefab : templates) {
    if (!prefab) continue;
    for (const Engine::TypeDescription* description : prefab->RootComponentTypes())
      if (description != nullptr && description->CppType() == type) return &prefab;
  }
  return nullptr;
}

Engine::Component* ScreenController::ExactComponent(Engine::SceneNode* node, std::type_index type) {
  for (int i = 0; i < node->ComponentCount(); ++i) {
    Engine::Component* c = node->GetComponentAt(i);
    // This exact match is what makes the callers' static_cast from Component to the view class
    // valid.
    if (std::type_index(typeid(*c)) == type) return c;
  }
  // The template was picked because its root has one; only a hook destroying it could get here.
  throw Engine::InvalidOperationError("The instance of '" + node->Name() + "' has no component of class " +
                                      ClassName(type) + ".");
}

std::string ScreenController::ClassName(std::type_index type) { return Engine::TypeRegistry::NameOf(type); }

}  // namespace Corvane::UI::Common
