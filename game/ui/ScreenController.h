#pragma once
// ScreenController: the one place that shows screens and popups. Screens are created from their
// templates the first time their class is asked for, kept for the rest of the run under the
// canvas, and switched by activating and deactivating their nodes, so at most one is current.
// Popups are made fresh for every request under the controller's own node and destroy
// themselves after closing (BasePopup).
//
// Classes are matched exactly: ShowScreen<MenuScreen>() never answers with a subclass of
// MenuScreen, and each shown class needs exactly one template of its own.
//
// A new view is created and enabled before ShowScreen/ShowPopup returns, so callers set it up
// (its Setup) once it is already showing and, for a popup, already opening.
//
// While the U key of a hardware keyboard is held the current screen is hidden (a clean view of
// the level for captures); it stays hidden until the next ShowScreen.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Ref.h"
#include "game/ui/BasePopup.h"
#include "game/ui/BaseScreen.h"
#include "game/utils/Singleton.h"

namespace Engine {
class Canvas;
}

namespace Corvane::UI::Common {

class ScreenController : public Utils::Singleton<ScreenController> {
 public:
  ENGINE_REFLECTED(ScreenController);

  ScreenController() = default;

  // The canvas under whose node screens are created.
  Engine::Canvas* Canvas() const { return canvas_.Get(); }

  // Hides the current screen, then shows the screen of class T, creating it on first use.
  // Showing the current class again hides and re-shows the same instance. A class without a
  // template throws ArgumentError, with the previous screen already hidden.
  template <class T>
  T* ShowScreen() {
    static_assert(std::is_base_of_v<BaseScreen, T>, "ShowScreen<T> shows a BaseScreen class");
    return static_cast<T*>(ShowScreenOfClass(typeid(T)));
  }

  // A new popup of class T, open from the start; every call makes another one. A class without
  // a template throws ArgumentError.
  template <class T>
  T* ShowPopup() {
    static_assert(std::is_base_of_v<BasePopup, T>, "ShowPopup<T> shows a BasePopup class");
    return static_cast<T*>(ShowPopupOfClass(typeid(T)));
  }

  // Deactivates the current screen and leaves none current.
  void HideCurrentScreen();

  // The screen now shown, or nullptr.
  BaseScreen* CurrentScreen() const { return currentScreen_.Get(); }
  // Every screen created so far, in order of creation.
  const std::vector<Engine::Ref<BaseScreen>>& CachedScreens() const { return cachedScreens_; }
  // The popups made by the latest ShowPopup and those still open before it.
  const std::vector<Engine::Ref<BasePopup>>& CurrentPopups() const { return currentPopups_; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  BaseScreen* ShowScreenOfClass(std::type_index type);
  BasePopup* ShowPopupOfClass(std::type_index type);
  void RemoveClosedPopups();
  BaseScreen* GetScreen(std::type_index type);

  static void ShowScreen(BaseScreen* screen);
  static void HideScreen(BaseScreen* screen);

  // The first template whose root carries a component of exactly this class, or nullptr.
  template <class V>
  static const Engine::TemplateRef<V>* FindTemplate(const std::vector<Engine::TemplateRef<V>>& templates,
                                                    std::type_index type);
  // The root's component of exactly this class (the instance of a found template).
  static Engine::Component* ExactComponent(Engine::SceneNode* node, std::type_index type);
  static std::string ClassName(std::type_index type);

  std::vector<Engine::TemplateRef<BaseScreen>> screenPrefabs_;
  std::vector<Engine::TemplateRef<BasePopup>> popupPrefabs_;
  Engine::Ref<Engine::Canvas> canvas_;

  std::vector<Engine::Ref<BaseScreen>> cachedScreens_;
  Engine::Ref<BaseScreen> currentScreen_;
  std::vector<Engine::Ref<BasePopup>> currentPopups_;
};

}  // namespace Corvane::UI::Common
