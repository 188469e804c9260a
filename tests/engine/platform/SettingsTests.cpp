/*
 * Checks how the analytics endpoint and key are put together from layers: JSON files in the order
 * given, then environment variables, then an endpoint from the command line. Each value carries
 * its source, a file path, a variable name or the command-line marker, and the tests check both.
 * Variables come from a function built by EnvironmentOf, so those tests do not depend on the
 * machine they run on. The test of Settings::Current uses state of the whole process and resets it
 * at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/IWebLinkOpener.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Settings.h"

using namespace Engine;
using Corvane::Testing::TempDir;
using Corvane::Testing::WriteFile;

namespace {

using Variables = std::map<std::string, std::string>;

// The returned function owns the map, so it stays valid after the argument is gone. An unset
// variable gives nullopt, while one set to "" gives an empty string; the two must stay distinct
// for the blank-variable case.
Settings::Environment EnvironmentOf(Variables variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

std::string Members(const std::string& endpoint, const std::string& key) {
  return nlohmann::json{{Settings::ANALYTICS_ENDPOINT, endpoint}, {Settings::ANALYTICS_API_KEY, key}}.dump();
}

// Covers the rule for blanks, which differs by layer. An empty string in a file is a real value
// and replaces the one below it, while an empty or all-space variable is ignored.
TEST(SettingsTest, EachLayerOverridesTheOnesBeforeAndTheEnvironmentWinsOverAll) {
  struct Case {
    const char* name;
    // nullopt means the file is not written at all, so Load is given a path that does not exist.
    std::optional<std::string> shipped, local;
    Variables env;
    std::string endpoint, endpointSource, key, keySource;
  };
  const std::string E = Settings::ANALYTICS_ENDPOINT_VARIABLE, K = Settings::ANALYTICS_API_KEY_VARIABLE;
  // Values are trimmed on the way in: "  k2\n" from the local file becomes "k2", and " k3 " from
  // the environment becomes "k3".
  const Case cases[] = {
      {"nothing anywhere", std::nullopt, std::nullopt, {}, "", "", "", ""},
      {"shipped defaults", Members("https://a", "k1"), std::nullopt, {}, "https://a", "shipped", "k1", "shipped"},
      {"the local file overrides one member",
       Members("https://a", "k1"), R"({"analyticsApiKey":"  k2\n"})", {}, "https://a", "shipped", "k2", "local"},
      {"an empty local value switches the key off", Members("https://a", "k1"), R"({"analyticsApiKey":""})", {},
       "https://a", "shipped", "", "local"},
      {"the environment wins", Members("https://a", "k1"), Members("https://b", "k2"),
       {{E, "https://c"}, {K, " k3 "}}, "https://c", E, "k3", K},
      {"an empty variable overrides nothing", Members("https://a", "k1"), std::nullopt, {{K, ""}, {E, "  "}},
       "https://a", "shipped", "k1", "shipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::path shipped = dir / "shipped.json", local = dir / "local.json";
    if (c.shipped) WriteFile(shipped, *c.shipped);
    if (c.local) WriteFile(local, *c.local);
    // Turns the table's short labels into this run's real paths. Variable names and the empty
    // source pass through unchanged.
    auto source = [&](const std::string& s) {
      return s == "shipped" ? shipped.string() : s == "local" ? local.string() : s;
    };
    CapturingLogSink log;
    // The order of the paths is the order of precedence: a member found in local replaces the same
    // member from shipped, and members it lacks are kept.
    Settings settings = Settings::Load({shipped, local}, EnvironmentOf(c.env));
    EXPECT_EQ(settings.AnalyticsEndpoint(), c.endpoint);
    EXPECT_EQ(settings.AnalyticsEndpointSource(), source(c.endpointSource));
    EXPECT_EQ(settings.AnalyticsApiKey(), c.key);
    EXPECT_EQ(settings.AnalyticsApiKeySource(), source(c.keySource));
    EXPECT_TRUE(log.Entries().empty()) << "good files and missing files are no news";
  }
}

TEST(SettingsTest, TheGameReadsTheDataFoldersFileOverItsShippedDefaults) {
  TempDir dataDir;
  WriteFile(dataDir / Settings::FILE_NAME, Members("https://staging.example.test/api", "k-local"));
  Settings settings = Settings::LoadFor(dataDir.Path(), EnvironmentOf({}));
  EXPECT_EQ(settings.AnalyticsEndpoint(), "https://staging.example.test/api");
  EXPECT_EQ(settings.AnalyticsApiKey(), "k-local");
  EXPECT_EQ(settings.AnalyticsApiKeySource(), (dataDir / Settings::FILE_NAME).string());
}

TEST(SettingsTest, TheCommandLinesEndpointWinsOverEveryLayerForItsRun) {
  TempDir dataDir;
  WriteFile(dataDir / Settings::FILE_NAME, Members("https://staging.example.test/api", "k-local"));
  // Has to come before the first Current(), which looks for the settings file in this folder.
  DataDirectory::Init(dataDir.Path());
  Settings::SetCommandLineEndpoint("http://127.0.0.1:4711/2/httpapi");
  EXPECT_EQ(Settings::Current().AnalyticsEndpoint(), "http://127.0.0.1:4711/2/httpapi");
  EXPECT_EQ(Settings::Current().AnalyticsEndpointSource(), Settings::COMMAND_LINE_SOURCE);
  // Taking the override away must bring back the file's endpoint, so the command-line value may
  // not overwrite the layer below it.
  Settings::SetCommandLineEndpoint(std::nullopt);
  EXPECT_EQ(Settings::Current().AnalyticsEndpoint(), "https://staging.example.test/api");
  // Both resets are needed: the temporary folder disappears when the test returns, and later tests
  // must not see its path or the settings loaded from it.
  DataDirectory::Reset();
  Settings::ResetCurrent();
}

TEST(SettingsTest, TheShippedDefaultsNameAnHttpsAddressAndAKeyOfTheServicesForm) {
  CapturingLogSink log;
  Settings shipped = Settings::Load({Settings::ShippedDefaultsPath()}, EnvironmentOf({}));
  // The message after << is evaluated only on failure, when the log has at least one entry, so
  // front() is valid there.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  EXPECT_EQ(shipped.AnalyticsEndpoint().rfind("https://", 0), 0u);
  EXPECT_TRUE(IWebLinkOpener::IsWebUrl(shipped.AnalyticsEndpoint()));
  const std::string& key = shipped.AnalyticsApiKey();
  EXPECT_EQ(key.size(), 32u);
  // npos means that no character lies outside the set; together with the size check this requires
  // exactly 32 lower-case hex digits.
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(SettingsTest, DamagedFilesAndMembersAreSkippedWithoutShowingAnyValue) {
  const std::string secret = "5ec2e75ec2e75ec2e75ec2e75ec2e7aa";
  TempDir dir;
  struct File {
    const char* name;
    std::string text;
    const char* warning;
  };
  // The secret is placed where a careless warning would quote it: in text cut off before its
  // closing quote, inside an array, and under a misspelled member name with a small k.
  const File files[] = {
      {"cut.json", R"({"analyticsApiKey":")" + secret, "not valid JSON"},
      {"array.json", "[\"" + secret + "\"]", "not a JSON object"},
      {"number.json", R"({"analyticsApiKey":12345,"analyticsEndpoint":"https://kept"})", "is not a string"},
      {"typo.json", R"({"analyticsApikey":")" + secret + "\"}", "unknown member \"analyticsApikey\""},
  };
  std::vector<std::filesystem::path> paths;
  for (const File& f : files) {
    WriteFile(dir / f.name, f.text);
    paths.push_back(dir / f.name);
  }
  CapturingLogSink log;
  // All four files go through one call, so a bad file must not stop the ones after it: the
  // endpoint comes from the third.
  Settings settings = Settings::Load(paths, EnvironmentOf({}));
  EXPECT_EQ(settings.AnalyticsEndpoint(), "https://kept") << "the good member of a file still counts";
  EXPECT_EQ(settings.AnalyticsApiKey(), "");
  // One warning for each file. The key stays empty because no file offers it as a string under the
  // right name.
  ASSERT_EQ(log.Count(LogLevel::Warning), 4);
  for (const File& f : files) EXPECT_EQ(log.Count(LogLevel::Warning, f.warning), 1) << f.name;
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
}

}  // namespace
