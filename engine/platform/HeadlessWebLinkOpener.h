#pragma once
// The web-link opener of runs without a window: it checks the link as a real opener would and
// logs what it would have opened.
#include "engine/platform/IWebLinkOpener.h"

namespace Engine {

class HeadlessWebLinkOpener : public IWebLinkOpener {
 public:
  // Refuses (false, with a warning) anything but an http or https link; otherwise logs the link
  // it would open and answers true.
  bool Open(const std::string& url) override;
};

}  // namespace Engine
