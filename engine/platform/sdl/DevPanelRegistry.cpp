#include "engine/platform/sdl/DevPanelRegistry.h"

#include <algorithm>

#include "engine/core/Errors.h"

namespace Engine {

namespace {
struct Registry {
  std::vector<DevPanelPage> pages;
  int lastToken = 0;
};
// Never destroyed: pages held by other statics unregister at exit, possibly after this file's
// statics would have gone.
Registry& State() {
  static Registry* registry = new Registry;
  return *registry;
}
}  // namespace

int DevPanelRegistry::Register(std::string title, std::function<void()> draw) {
  if (title.empty()) throw ArgumentError("A developer panel page needs a title");
  if (!draw) throw ArgumentError("The developer panel page '" + title + "' needs a draw function");
  Registry& r = State();
  r.pages.push_back({++r.lastToken, std::move(title), std::move(draw)});
  return r.lastToken;
}

bool DevPanelRegistry::Unregister(int token) {
  return std::erase_if(State().pages, [token](const DevPanelPage& p) { return p.token == token; }) > 0;
}

const std::vector<DevPanelPage>& DevPanelRegistry::Pages() { return State().pages; }

void DevPanelRegistry::Clear() { State().pages.clear(); }

}  // namespace Engine
