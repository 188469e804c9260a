/*
 * Gathers the settings in layers, where a later one replaces an earlier one: the shipped file, the
 * data folder's file, environment variables and last the command-line endpoint. Each value is kept
 * together with the name of its source. Definitions ties a JSON member and a variable to a field,
 * and both ReadFile and Load work from that table. A file problem is logged and skipped, so
 * loading goes on with the other layers. Current caches the result and builds it again when the
 * data folder changes or the cache was reset.
 */
#include "engine/platform/Settings.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/JsonDepth.h"

#ifndef CORVANE_DEFAULT_ASSETS_DIR
// Used when the build names no assets folder; being relative, it depends on the working directory.
#define CORVANE_DEFAULT_ASSETS_DIR "assets"
#endif

namespace Engine {

namespace {

std::string Trim(std::string_view s) {
  const char* space = " \t\r\n";
  size_t first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  // For "  ab " first is 2 and the last match is 3, so the length is 3 - 2 + 1 = 2.
  return std::string(s.substr(first, s.find_last_not_of(space) - first + 1));
}

// An empty loadedFor beside filled settings means they were loaded while no data folder was known.
struct CurrentSlot {
  std::optional<Settings> settings;
  std::optional<std::filesystem::path> loadedFor;
  std::optional<std::string> commandLineEndpoint;
};
CurrentSlot& Slot() {
  static CurrentSlot slot;
  return slot;
}

}  // namespace

const std::vector<Settings::Definition>& Settings::Definitions() {
  // The third column is a pointer to a member, so one loop can write whichever field a row names.
  static const std::vector<Definition> definitions = {
      {ANALYTICS_ENDPOINT, ANALYTICS_ENDPOINT_VARIABLE, &Settings::endpoint_},
      {ANALYTICS_API_KEY, ANALYTICS_API_KEY_VARIABLE, &Settings::apiKey_},
  };
  return definitions;
}

std::optional<std::string> Settings::ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Unset and set-but-empty stay distinct here; Load treats them alike.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

Settings Settings::Load(const std::vector<std::filesystem::path>& files, const Environment& environment) {
  Settings settings;
  // Order matters: a member in a later file replaces the same member from an earlier one.
  for (const auto& file : files) settings.ReadFile(file);
  if (environment) {
    for (const Definition& d : Definitions()) {
      std::optional<std::string> value = environment(d.variable);
      // An empty variable is how shells and CI templates say "not set"; it overrides nothing.
      if (!value || Trim(*value).empty()) continue;
      settings.*d.field = {Trim(*value), d.variable};
    }
  }
  return settings;
}

Settings Settings::LoadFor(const std::filesystem::path& dataDir, const Environment& environment) {
  return Load({ShippedDefaultsPath(), dataDir / FILE_NAME}, environment);
}

std::filesystem::path Settings::ShippedDefaultsPath() {
  return std::filesystem::path(CORVANE_DEFAULT_ASSETS_DIR) / SHIPPED_FILE;
}

void Settings::ReadFile(const std::filesystem::path& file) {
  std::optional<std::string> text;
  try {
    text = AtomicFile::Read(file);
  } catch (const Error& e) {
    Log::Warning(Format("The settings file cannot be read ({0}); it is ignored.", e.what()));
    return;
  }
  // A missing file is normal and gets no warning.
  if (!text) return;
  if (JsonNestsDeeperThan(*text)) {
    Log::Warning(Format("The settings file '{0}' nests deeper than {1} levels; it is ignored.", file.string(),
                        MAX_STORED_JSON_DEPTH));
    return;
  }

  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    // Only the position: the parser's own message quotes the text around it, and that text may
    // be the API key.
    Log::Warning(
        Format("The settings file '{0}' is not valid JSON (at byte {1}); it is ignored.", file.string(), e.byte));
    return;
  }
  if (!doc.is_object()) {
    Log::Warning(Format("The settings file '{0}' is not a JSON object; it is ignored.", file.string()));
    return;
  }
  for (const auto& [member, value] : doc.items()) {
    const Definition* definition = nullptr;
    for (const Definition& d : Definitions())
      if (member == d.member) definition = &d;
    // One unknown or mistyped member is skipped alone; the rest of the file still counts.
    if (definition == nullptr) {
      Log::Warning(Format("The settings file '{0}' has an unknown member \"{1}\"; it is ignored.", file.string(), member));
      continue;
    }
    if (!value.is_string()) {
      Log::Warning(Format("The setting \"{0}\" in '{1}' is not a string; it is ignored.", member, file.string()));
      continue;
    }
    // Unlike an empty environment variable, an empty string in a file does replace the value from
    // an earlier layer.
    this->*definition->field = {Trim(value.get_ref<const std::string&>()), file.string()};
  }
}

const Settings& Settings::Current() {
  CurrentSlot& slot = Slot();
  std::optional<std::filesystem::path> dataDir;
  if (DataDirectory::IsInitialised()) dataDir = DataDirectory::Path();
  // A first call before the data folder is known loads the shipped file only; once the folder is
  // set, loadedFor no longer matches and everything is loaded again.
  if (!slot.settings || slot.loadedFor != dataDir) {
    slot.settings = dataDir ? LoadFor(*dataDir) : Load({ShippedDefaultsPath()});
    slot.loadedFor = dataDir;
    // Applied after every load, so it outranks files and environment and survives a reload.
    if (slot.commandLineEndpoint) slot.settings->SetAnalyticsEndpoint(*slot.commandLineEndpoint, COMMAND_LINE_SOURCE);
  }
  // The reference points into the slot, so it must not be kept across ResetCurrent or
  // SetCommandLineEndpoint.
  return *slot.settings;
}

void Settings::ResetCurrent() {
  // The command-line endpoint is left in place, and the next Current applies it again.
  Slot().settings.reset();
  Slot().loadedFor.reset();
}

void Settings::SetCommandLineEndpoint(std::optional<std::string> endpoint) {
  Slot().commandLineEndpoint = std::move(endpoint);
  // Dropping the cached settings is enough to force a reload, whatever loadedFor holds; passing no
  // endpoint thus brings back the value from the other layers.
  Slot().settings.reset();
}

void Settings::SetAnalyticsEndpoint(std::string value, std::string source) {
  // The value is stored as given, without the trimming that Load and ReadFile do.
  endpoint_ = {std::move(value), std::move(source)};
}

void Settings::SetAnalyticsApiKey(std::string value, std::string source) {
  apiKey_ = {std::move(value), std::move(source)};
}

}  // namespace Engine
