#pragma once
// UploadEndpoint: which addresses the analytics uploader may post to. Events leave the device
// only over https; plain http is allowed to this machine's own loopback address alone
// (127.0.0.1, [::1] or localhost), which is where tests run their servers. Anything else (other
// schemes, http to any other host, addresses with spaces or control characters, no host) is
// refused, and no request is made.
//
// The check is the uploader's and every transport's (libcurl here, the browser's fetch in the
// web build): each refuses what Classify refuses, before any connection is opened.
#include <string>
#include <string_view>

namespace Engine {

class UploadEndpoint {
 public:
  enum class Kind {
    Refused,       // never posted to
    Https,         // any host, the peer's certificate checked
    LoopbackHttp,  // http to this machine only
  };

  static Kind Classify(std::string_view url);
  static bool IsAllowed(std::string_view url) { return Classify(url) != Kind::Refused; }

  // The host part of an http or https address, lower case, IPv6 literals with their brackets
  // ("[::1]"); empty when there is none or the address cannot be read.
  static std::string Host(std::string_view url);
  // 127.0.0.1, [::1] (or ::1) and localhost.
  static bool IsLoopbackHost(std::string_view host);

  // What the command line and the log say about a refused address, without quoting it.
  static constexpr const char* RULE =
      "an https:// address, or http:// to this machine (127.0.0.1, [::1] or localhost)";
};

}  // namespace Engine
