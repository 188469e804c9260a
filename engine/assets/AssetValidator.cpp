/*
 * Finds the files under the assets directory, works out which C++ type a file would load as, and
 * loads it through Assets, turning what is thrown or logged into a list of problems. Run drives
 * this: AssetFiles supplies the sorted names, TypeOfFile picks the type or reports why there is
 * none, and Assets::LoadErased does the checking itself. The cache and the validating flag in
 * Assets are shared by the whole process, so Run sets the flag for its own duration and leaves the
 * cache empty.
 */
#include "engine/assets/AssetValidator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Json.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/JsonNesting.h"

namespace Engine {

namespace fs = std::filesystem;

std::string ValidationProblem::ToString() const {
  std::string text = severity == LogLevel::Warning ? "warning: " : "error: ";
  text += file.empty() ? std::string("<content>") : file;
  if (!jsonPath.empty()) text += ": " + jsonPath;
  return text + ": " + message;
}

int ValidationReport::ErrorCount() const {
  return static_cast<int>(std::count_if(problems.begin(), problems.end(),
                                        [](const ValidationProblem& p) { return p.severity == LogLevel::Error; }));
}

std::string ValidationReport::ToString() const {
  std::string text;
  for (const auto& p : problems) text += p.ToString() + "\n";
  int errors = ErrorCount();
  // Whatever is not an Error counts as a warning: 5 problems with 2 errors print "2 errors, 3
  // warnings".
  text += std::to_string(checkedFiles) + " asset files checked, " + std::to_string(errors) + " errors, " +
          std::to_string(static_cast<int>(problems.size()) - errors) + " warnings\n";
  return text;
}

namespace {

constexpr std::string_view SETTINGS_FOLDER = "Settings/";

std::vector<std::string> AssetFiles(const fs::path& root) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().starts_with(".")) {
      // Skipping the entry alone would not stop the walk from going into it: ".git/config" has the
      // file name "config" and would pass the dot test.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
  }
  // Directory iteration has no fixed order; sorting keeps two reports over the same content
  // comparable.
  std::sort(files.begin(), files.end());
  return files;
}

// The C++ type a file loads as, or false for a file the loader has no use for.
bool TypeOfFile(const std::string& file, std::type_index* type, std::vector<ValidationProblem>& problems) {
  std::string extension = AssetPath::Extension(file);
  if (extension != ".json") return Assets::HasLoaderFor(extension, type);
  std::ifstream in(Assets::RootDirectory() / file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json json;
  std::string tooDeep;
  try {
    // With these flags a syntax error gives a discarded value instead of an exception, and
    // comments are accepted. The nesting guard still throws, so its message is kept for the
    // settings branch.
    json = Json::parse(text.str(), JsonNesting::Guard<Json>(), false, true);
  } catch (const JsonNestingError& e) {
    json = Json(Json::value_t::discarded);
    tooDeep = e.what();
  }
  if (file.starts_with(SETTINGS_FOLDER)) {
    // Engine settings (layers, analytics) are read by their own modules, not as assets.
    if (json.is_discarded())
      problems.push_back({LogLevel::Error, file, {}, tooDeep.empty() ? "the settings file is not valid JSON" : "invalid JSON: " + tooDeep});
    return false;
  }
  const Json* typeName = json.is_object() && json.contains("$type") ? &json["$type"] : nullptr;
  // A file that did not parse ends up here too, because a discarded value is not an object.
  // Loading it as a template parses it again, this time with exceptions.
  if (typeName == nullptr || !typeName->is_string()) {
    *type = typeid(Template);  // let the loader word the complaint
    return true;
  }
  if (*typeName == "Template") {
    *type = typeid(Template);
    return true;
  }
  const TypeDescription* record = TypeRegistry::Find(typeName->get<std::string>());
  // Abstract record types pass this test; the loader refuses them at "$type".
  if (record == nullptr || record->IsComponent()) {
    problems.push_back({LogLevel::Error, file, "/$type",
                        record == nullptr ? "unknown type '" + typeName->get<std::string>() + "'"
                                          : "'" + record->Name() + "' is a component; components live in templates"});
    return false;
  }
  *type = record->CppType();
  return true;
}

}  // namespace

ValidationReport AssetValidator::Run() {
  ValidationReport report;
  fs::path root = Assets::RootDirectory();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    report.problems.push_back({LogLevel::Error, root.string(), {}, "the assets directory does not exist"});
    return report;
  }
  // Tied to scope so that the flag goes off and the cache is emptied even when an exception leaves
  // the loop.
  struct Validating {
    Validating() { Assets::SetValidating(true); }
    ~Validating() {
      Assets::SetValidating(false);
      Assets::Clear();
    }
  } validating;

  for (const std::string& file : AssetFiles(root)) {
    std::type_index type = typeid(void);
    if (!TypeOfFile(file, &type, report.problems)) {
      // Settings files and files with an unusable "$type" count as checked although nothing is
      // loaded; a file whose extension no loader knows does not.
      if (AssetPath::Extension(file) == ".json") ++report.checkedFiles;
      continue;
    }
    ++report.checkedFiles;
    // Without this, a file already pulled in by an earlier one would come from the cache, and its
    // warnings would appear under the earlier file alone.
    Assets::Clear();
    CapturingLogSink log;
    try {
      Assets::LoadErased(type, file);
    } catch (const ContentError& e) {
      // The error names the file at fault, which may be one that this file links.
      report.problems.push_back({LogLevel::Error, e.File(), e.JsonPath(), e.Detail()});
    } catch (const std::exception& e) {
      report.problems.push_back({LogLevel::Error, file, {}, e.what()});
    }
    for (const auto& entry : log.Entries())
      if (entry.level == LogLevel::Warning || entry.level == LogLevel::Error)
        report.problems.push_back({entry.level, file, {}, entry.message});
  }
  // A file that others link may report the same fault several times over.
  auto same = [](const ValidationProblem& a, const ValidationProblem& b) {
    return a.severity == b.severity && a.file == b.file && a.jsonPath == b.jsonPath && a.message == b.message;
  };
  // Keeps the first of equal problems, so the order of the files survives.
  std::vector<ValidationProblem> unique;
  for (auto& p : report.problems)
    if (std::none_of(unique.begin(), unique.end(), [&](const ValidationProblem& u) { return same(u, p); }))
      unique.push_back(std::move(p));
  report.problems = std::move(unique);
  return report;
}

}  // namespace Engine
