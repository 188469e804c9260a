/*
 * Keeps one process-wide pointer to the opener in use and decides which links count as web links.
 * SetCurrent swaps the pointer; Current reads it at each call and falls back to a static headless
 * opener when it is null. Nothing here deletes an installed opener, so its owner must take it out
 * with SetCurrent before destroying it.
 */
#include "engine/platform/IWebLinkOpener.h"

#include <cctype>

#include "engine/platform/HeadlessWebLinkOpener.h"

namespace Engine {

namespace {
IWebLinkOpener*& Installed() {
  static IWebLinkOpener* installed = nullptr;
  return installed;
}

// `prefix` must be lower case: only the characters of `s` are folded before the comparison.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

IWebLinkOpener& IWebLinkOpener::Current() {
  static HeadlessWebLinkOpener headless;
  IWebLinkOpener* installed = Installed();
  return installed != nullptr ? *installed : headless;
}

IWebLinkOpener* IWebLinkOpener::SetCurrent(IWebLinkOpener* opener) {
  IWebLinkOpener* previous = Installed();
  Installed() = opener;
  return previous;
}

bool IWebLinkOpener::IsWebUrl(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  // Without the unsigned cast, UTF-8 bytes above 0x7F would be negative where char is signed and
  // would be refused as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  // A host must follow the scheme: "https://" or "https:///path" lead nowhere.
  return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

}  // namespace Engine
