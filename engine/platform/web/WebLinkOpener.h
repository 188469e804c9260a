#pragma once
// Opens the game's web links (terms, privacy) in a new browser tab. The new page gets neither a
// handle back to the game's page nor its address (noopener, noreferrer).
#include "engine/platform/IWebLinkOpener.h"

namespace Engine {

class WebLinkOpener final : public IWebLinkOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace Engine
