/*
 * Turns a content fault into an exception whose message joins file, JSON pointer and detail.
 */
#include "engine/assets/ContentError.h"

namespace Engine {

namespace {
std::string Compose(const std::string& file, const std::string& jsonPath, const std::string& detail) {
  std::string text = file.empty() ? std::string("<content>") : file;
  if (!jsonPath.empty()) text += ": " + jsonPath;
  return text + ": " + detail;
}
}  // namespace

// The base is initialised first, so Compose copies the strings before they are moved.
ContentError::ContentError(std::string file, std::string jsonPath, std::string detail)
    : Error(Compose(file, jsonPath, detail)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      detail_(std::move(detail)) {}

}  // namespace Engine
