/*
 * Tests the link with the inherited IsWebUrl and logs the outcome either way, so the answer
 * depends on the link alone.
 */
#include "engine/platform/HeadlessWebLinkOpener.h"

#include "engine/core/Log.h"

namespace Engine {

bool HeadlessWebLinkOpener::Open(const std::string& url) {
  if (!IsWebUrl(url)) {
    Log::Warning("Refused to open the link \"" + url + "\": only http and https links are opened");
    return false;
  }
  Log::Info("Would open the link " + url + " in the browser (no window in this run)");
  return true;
}

}  // namespace Engine
