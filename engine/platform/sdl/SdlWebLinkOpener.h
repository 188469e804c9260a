#pragma once
// Opens web links (the terms and privacy pages) in the desktop's browser through SDL. Only
// absolute http and https links go out; anything else (file:, javascript:, a bare path) is
// refused with a log line, so content can never make the game open a local file or run a
// command. The window installs it with IWebLinkOpener::SetCurrent.
#include "engine/platform/IWebLinkOpener.h"

namespace Engine {

class SdlWebLinkOpener final : public IWebLinkOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace Engine
