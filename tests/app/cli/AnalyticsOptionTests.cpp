/*
 * Passes argument lists straight to ParseCommandLine and checks the consent answer and upload
 * address it returns. A refused list comes back with a non-empty error, an accepted one with an
 * empty error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

using Corvane::App::ParseCommandLine;
using Corvane::App::UsageText;

namespace {

TEST(AnalyticsOptions, AnswerTheQuestionForTheRunAndPointUploadsElsewhere) {
  auto r = ParseCommandLine({"--analytics-consent", "yes", "--analytics-endpoint", "http://127.0.0.1:4711/2/httpapi"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.analyticsConsent, true);
  EXPECT_EQ(r.options.analyticsEndpoint, "http://127.0.0.1:4711/2/httpapi");
  EXPECT_EQ(ParseCommandLine({"--analytics-consent", "no"}).options.analyticsConsent, false);
  // Another host is accepted over https; the same host over plain http is in the refused list
  // below. Plain http passes for the loopback addresses, here the IPv6 one in brackets.
  EXPECT_EQ(ParseCommandLine({"--analytics-endpoint", "https://analytics.example.test/2/httpapi"}).error, "");
  EXPECT_EQ(ParseCommandLine({"--analytics-endpoint", "http://[::1]:80/"}).error, "");
  const auto none = ParseCommandLine({"--headless"}).options;
  // Both options stay unset when not given, so a caller can tell no answer from an explicit "no".
  EXPECT_FALSE(none.analyticsConsent.has_value());
  EXPECT_FALSE(none.analyticsEndpoint.has_value());
}

TEST(AnalyticsOptions, RefuseOtherAnswersAndAddressesThatAreNotHttpsNorThisMachine) {
  const std::vector<std::vector<std::string>> bad = {
      {"--analytics-consent"},
      {"--analytics-consent", "maybe"},
      {"--analytics-consent", "YES"},
      {"--analytics-endpoint"},
      {"--analytics-endpoint", "http://analytics.example.test/2/httpapi"},
      {"--analytics-endpoint", "ftp://127.0.0.1/"},
      {"--analytics-endpoint", "127.0.0.1:4711"},
  };
  for (const auto& args : bad) {
    const std::string error = ParseCommandLine(args).error;
    EXPECT_NE(error, "") << args.back();
    // The size check keeps args[1] in range for an option given without its value. Three of the
    // seven cases carry an address and get the stricter checks on the message.
    if (args.size() == 2 && args[0] == "--analytics-endpoint") {
      EXPECT_EQ(error.find(args[1]), std::string::npos) << "the address is not repeated: " << error;
      EXPECT_NE(error.find("https://"), std::string::npos) << error;
    }
  }
}

TEST(AnalyticsOptions, HelpNamesThemAndTheKeyVariable) {
  const std::string usage = UsageText();
  for (const char* word : {"--analytics-consent yes|no", "--analytics-endpoint URL", "CORVANE_ANALYTICS_KEY"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
