#pragma once
// ContentError: a fault in the content under assets/ (a JSON file, a template, a config record).
// It names the file, the JSON pointer of the value at fault and what was expected, so a content
// author can go straight to the line:
//   Chunks/Level1.json: /children/0/components/2/fields/speed: expected a number, found a string
#include <string>

#include "engine/core/Errors.h"

namespace Engine {

class ContentError : public Error {
 public:
  ContentError(std::string file, std::string jsonPath, std::string detail);

  // The asset file relative to the assets directory ("Chunks/Level1.json"), or the path asked for.
  const std::string& File() const { return file_; }
  // A JSON pointer into that file ("/components/0/fields/speed"); empty for the whole file.
  const std::string& JsonPath() const { return jsonPath_; }
  // What went wrong, without the location.
  const std::string& Detail() const { return detail_; }

 private:
  std::string file_;
  std::string jsonPath_;
  std::string detail_;
};

// No file answers an asset path (kept apart so a reference can report it where it is written).
class MissingAssetError : public ContentError {
 public:
  MissingAssetError(std::string file, std::string detail) : ContentError(std::move(file), {}, std::move(detail)) {}
};

// A fault an OnCheckContent finds in the record or component it checks, at a JSON pointer inside
// that record (for a component: inside its "fields"), "/chunks/0/id". The loader turns it into
// a ContentError naming the file and the whole path, as if the field's reader had found it.
class ContentCheckError : public Error {
 public:
  ContentCheckError(std::string jsonPath, std::string detail)
      : Error(jsonPath + ": " + detail), jsonPath_(std::move(jsonPath)), detail_(std::move(detail)) {}

  const std::string& JsonPath() const { return jsonPath_; }
  const std::string& Detail() const { return detail_; }

 private:
  std::string jsonPath_;
  std::string detail_;
};

}  // namespace Engine
