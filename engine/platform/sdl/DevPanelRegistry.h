#pragma once
// DevPanelRegistry: the pages of the developer panel. A page is a title and a function that
// draws its controls with Dear ImGui while the panel is open; the game registers its options
// page at start. Works without a window: pages registered in a headless run are simply never
// drawn.
//
//   int page = Engine::DevPanelRegistry::Register("Game", [this] { ImGui::SliderFloat(...); });
//   ...
//   Engine::DevPanelRegistry::Unregister(page);
#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct DevPanelPage {
  int token = 0;
  std::string title;
  std::function<void()> draw;
};

class DevPanelRegistry {
 public:
  // Adds a page after the others; answers the token that removes it. ArgumentError for an
  // empty title or no draw function.
  static int Register(std::string title, std::function<void()> draw);
  // False when no page has that token (already removed).
  static bool Unregister(int token);
  // In registration order.
  static const std::vector<DevPanelPage>& Pages();
  static void Clear();
};

}  // namespace Engine
