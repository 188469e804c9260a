/*
 * Passes a link that IsWebUrl accepts to SDL_OpenURL; true means only that SDL took the request,
 * not that the page was shown.
 */
#include "engine/platform/sdl/SdlWebLinkOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace Engine {

bool SdlWebLinkOpener::Open(const std::string& url) {
  if (!IsWebUrl(url)) {
    Log::Warning("Refused to open the link \"" + url + "\": only http and https links are opened");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Could not open the link " + url + " in the browser: " + SDL_GetError());
    return false;
  }
  Log::Info("Opened the link " + url + " in the browser");
  return true;
}

}  // namespace Engine
