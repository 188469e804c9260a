#pragma once
// CurlUploadTransport: analytics uploads over libcurl. Peers are checked as libcurl checks them
// by default (certificate and host name), only the scheme UploadEndpoint allowed for the address
// is spoken, redirects are not followed, and a loopback address never goes through a proxy. A
// request runs on libcurl's multi interface so that the uploader can abandon it within a few
// milliseconds (the app closing).
#include "engine/platform/IUploadTransport.h"

namespace Engine {

class CurlUploadTransport : public IUploadTransport {
 public:
  CurlUploadTransport();
  ~CurlUploadTransport() override;
  CurlUploadTransport(const CurlUploadTransport&) = delete;
  CurlUploadTransport& operator=(const CurlUploadTransport&) = delete;

  UploadAnswer Post(const UploadRequest& request, const std::function<bool()>& cancelled) override;
};

}  // namespace Engine
