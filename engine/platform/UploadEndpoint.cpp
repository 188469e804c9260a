/*
 * Decides from the text of an address alone whether it may be posted to, opening no connection.
 * Classify splits the address with Authority, checks the port, reduces the authority to a
 * lower-case host and only then looks at the scheme. Host takes the same path without the port and
 * scheme checks. A helper that can't read its part answers false or an empty string, which
 * Classify turns into Refused.
 */
#include "engine/platform/UploadEndpoint.h"

#include <cctype>

namespace Engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, so each char goes through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The prefix must already be lower case, since only `s` is lowered.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

// The authority of "scheme://authority/..." without its user part; none for other forms.
bool Authority(std::string_view url, std::string_view& scheme, std::string_view& authority) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '\\') return false;  // never guess at what a library would make of these
  size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  scheme = url.substr(0, colon);
  std::string_view rest = url.substr(colon + 3);
  authority = rest.substr(0, rest.find_first_of("/?#"));
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  return !authority.empty();
}

// Needs a non-empty authority, which Authority guarantees when it answers true.
std::string HostOf(std::string_view authority) {
  if (authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return {};
    // Only a port may follow the bracket: "[::1]:8080" gives "[::1]", while "[::1]x" gives no
    // host.
    std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return {};
    return Lower(authority.substr(0, close + 1));
  }
  std::string_view host = authority.substr(0, authority.find(':'));
  return Lower(host);
}

bool PortIsValid(std::string_view authority) {
  // The search for the port's colon starts at the closing bracket, so the colons inside an IPv6
  // literal aren't taken for it.
  size_t close = authority.front() == '[' ? authority.find(']') : 0;
  size_t colon = authority.find(':', close == std::string_view::npos ? 0 : close);
  if (colon == std::string_view::npos) return true;
  std::string_view port = authority.substr(colon + 1);
  // An empty port, as in "example.com:", passes; more than five characters fail.
  if (port.empty() || port.size() > 5) return port.empty();
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string UploadEndpoint::Host(std::string_view url) {
  std::string_view scheme, authority;
  if (!Authority(url, scheme, authority)) return {};
  return HostOf(authority);
}

bool UploadEndpoint::IsLoopbackHost(std::string_view host) {
  std::string h = Lower(host);
  return h == "127.0.0.1" || h == "[::1]" || h == "::1" || h == "localhost";
}

UploadEndpoint::Kind UploadEndpoint::Classify(std::string_view url) {
  std::string_view scheme, authority;
  if (!Authority(url, scheme, authority) || !PortIsValid(authority)) return Kind::Refused;
  const std::string host = HostOf(authority);
  if (host.empty() || host == "[]") return Kind::Refused;
  // Prefix and length together make this a whole match: "HTTPS" passes, "httpsx" does not.
  if (StartsWithNoCase(scheme, "https") && scheme.size() == 5) return Kind::Https;
  if (StartsWithNoCase(scheme, "http") && scheme.size() == 4 && IsLoopbackHost(host)) return Kind::LoopbackHttp;
  return Kind::Refused;
}

}  // namespace Engine
