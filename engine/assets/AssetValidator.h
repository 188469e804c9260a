#pragma once
// AssetValidator: the content check behind `corvane --validate` and the test over all shipped
// content. It loads every asset under the assets directory — templates are built in a scratch
// world with every component's OnCheckContent run, config records are read with theirs — and
// reports each content error, and each warning or error logged meanwhile, with its file and
// JSON path.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

struct ValidationProblem {
  LogLevel severity = LogLevel::Error;  // Error or Warning
  std::string file;
  std::string jsonPath;
  std::string message;
  // "error: Chunks/A.json: /children/0: unknown key 'nmae' of a node (did you mean 'name'?)"
  std::string ToString() const;
};

struct ValidationReport {
  std::vector<ValidationProblem> problems;
  int checkedFiles = 0;
  int ErrorCount() const;
  bool HasErrors() const { return ErrorCount() > 0; }
  // One line per problem, then a summary line.
  std::string ToString() const;
};

class AssetValidator {
 public:
  // Checks every asset file of the assets directory (Assets::RootDirectory). Each file loads
  // from an empty cache, so each is checked on its own; the cache is empty afterwards.
  static ValidationReport Run();
};

}  // namespace Engine
