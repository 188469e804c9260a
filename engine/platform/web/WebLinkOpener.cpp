#include "engine/platform/web/WebLinkOpener.h"

#include <emscripten.h>

#include "engine/core/Log.h"

// clang-format off
// With noopener the browser answers null even when the tab did open, so there is nothing to check.
EM_JS(void, corvane_open_tab, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on

namespace Engine {

bool WebLinkOpener::Open(const std::string& url) {
  if (!IsWebUrl(url)) {
    Log::Warning("Refused to open the link \"" + url + "\": only http and https links are opened");
    return false;
  }
  corvane_open_tab(url.c_str());
  Log::Info("Opened the link " + url + " in a new tab");
  return true;
}

}  // namespace Engine
