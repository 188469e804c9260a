#pragma once
// Opens a web link (the terms and privacy pages) in the device's browser. The window build
// installs an SDL opener; headless runs and tests keep the HeadlessWebLinkOpener, which only
// logs.
#include <string>
#include <string_view>

namespace Engine {

class IWebLinkOpener {
 public:
  virtual ~IWebLinkOpener() = default;
  // True when the link was handed to the browser (or, headless, accepted and logged).
  virtual bool Open(const std::string& url) = 0;

  // The opener game code uses: the installed one, else a shared headless opener.
  static IWebLinkOpener& Current();
  // Installs `opener` (not owned; nullptr for the headless default); returns the previous one.
  static IWebLinkOpener* SetCurrent(IWebLinkOpener* opener);

  // Whether `url` is an absolute http or https link with a host and no spaces or control
  // characters: the only links the game hands to a browser.
  static bool IsWebUrl(std::string_view url);
};

}  // namespace Engine
