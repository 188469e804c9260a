#pragma once
// Settings: the run's service settings that are not content, today the analytics service's
// server address and API key. They never live in the code:
//   - the game ships its defaults in assets/Settings/analytics.json;
//   - a "settings.json" in the data folder overrides them for one install (a tester, a build
//     pointed at a staging service); an empty string there switches a setting off;
//   - an environment variable, when set and not empty, wins over both (CI, a developer's shell);
//   - the command line's --analytics-endpoint wins over everything for the endpoint (Current()).
// Each file is a JSON object of string members; a value is trimmed of surrounding white space.
// A damaged file or member is skipped with a warning and the rest still counts.
//
// The API key is a secret: nothing here logs a value, only file names, member names and, on
// request, where a value came from.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Settings {
 public:
  static constexpr const char* FILE_NAME = "settings.json";
  // The shipped defaults, relative to the assets folder.
  static constexpr const char* SHIPPED_FILE = "Settings/analytics.json";

  // Member names in the files and the environment variables that override them.
  static constexpr const char* ANALYTICS_ENDPOINT = "analyticsEndpoint";
  static constexpr const char* ANALYTICS_API_KEY = "analyticsApiKey";
  static constexpr const char* ANALYTICS_ENDPOINT_VARIABLE = "CORVANE_ANALYTICS_ENDPOINT";
  static constexpr const char* ANALYTICS_API_KEY_VARIABLE = "CORVANE_ANALYTICS_KEY";
  static constexpr const char* COMMAND_LINE_SOURCE = "--analytics-endpoint";

  // Looks up an environment variable; none when it is not set.
  using Environment = std::function<std::optional<std::string>(const char* name)>;
  static std::optional<std::string> ProcessEnvironment(const char* name);

  // Nothing set.
  Settings() = default;

  // Reads `files` in order, each overriding the ones before (a missing file counts as empty),
  // then the environment, which overrides every file.
  static Settings Load(const std::vector<std::filesystem::path>& files,
                       const Environment& environment = ProcessEnvironment);
  // The game's layers: the shipped defaults, then `dataDir`/settings.json, then the environment.
  static Settings LoadFor(const std::filesystem::path& dataDir, const Environment& environment = ProcessEnvironment);
  // <assets folder>/Settings/analytics.json.
  static std::filesystem::path ShippedDefaultsPath();

  // The settings of this run, loaded on first use from the data folder's layers (the shipped
  // defaults and the environment alone while no data folder is chosen), and loaded again when
  // the data folder changes.
  static const Settings& Current();
  // Forgets the loaded settings, so the next Current() reads the files again.
  static void ResetCurrent();
  // The endpoint the command line gives this run (none: the layers decide); Current() applies
  // it over every layer.
  static void SetCommandLineEndpoint(std::optional<std::string> endpoint);

  // The HTTPS address the analytics uploader posts to; empty when not set.
  const std::string& AnalyticsEndpoint() const { return endpoint_.value; }
  // The project's analytics API key; empty when not set. A secret: never log it.
  const std::string& AnalyticsApiKey() const { return apiKey_.value; }
  // Where each value came from: the path of the file or the name of the environment variable
  // that set it last; empty when no layer sets it. Safe to log.
  const std::string& AnalyticsEndpointSource() const { return endpoint_.source; }
  const std::string& AnalyticsApiKeySource() const { return apiKey_.source; }

  void SetAnalyticsEndpoint(std::string value, std::string source = "code");
  void SetAnalyticsApiKey(std::string value, std::string source = "code");

 private:
  struct Value {
    std::string value;
    std::string source;
  };
  struct Definition {
    const char* member;
    const char* variable;
    Value Settings::*field;
  };
  static const std::vector<Definition>& Definitions();
  void ReadFile(const std::filesystem::path& file);

  Value endpoint_;
  Value apiKey_;
};

}  // namespace Engine
