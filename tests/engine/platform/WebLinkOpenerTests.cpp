/*
 * Checks which links the headless opener accepts and how it logs them, then that
 * IWebLinkOpener::Current() forwards to the opener given to SetCurrent. The second test changes
 * static state and puts the default back, because its recorder is a local object.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessWebLinkOpener.h"
#include "engine/platform/IWebLinkOpener.h"

using namespace Engine;

namespace {

TEST(HeadlessWebLinkOpenerTest, OpensOnlyHttpAndHttpsLinks) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://corvane.example/terms", true},
      {"http://corvane.example", true},
      {"HTTPS://corvane.example/privacy?lang=en#top", true},
      {"ftp://corvane.example/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:team@corvane.example", false},
      {"corvane.example/terms", false},
      {"https://", false},
      {"https:///path", false},
      {"https://corvane.example/a b", false},
      {"https://corvane.example/\n", false},
      {"", false},
  };
  HeadlessWebLinkOpener opener;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A new sink per link keeps the count of one entry about this link alone.
    CapturingLogSink log;
    EXPECT_EQ(opener.Open(c.url), c.opens);
    // Fatal, because Entries()[0] is read next.
    ASSERT_EQ(log.Entries().size(), 1u) << "one log line either way";
    EXPECT_EQ(log.Entries()[0].level, c.opens ? LogLevel::Info : LogLevel::Warning);
    EXPECT_TRUE(log.Contains(c.url));
  }
}

TEST(HeadlessWebLinkOpenerTest, GameCodeReachesTheInstalledOpener) {
  struct Recorder : IWebLinkOpener {
    std::string last;
    bool Open(const std::string& url) override {
      last = url;
      return true;
    }
  } recorder;
  EXPECT_NE(dynamic_cast<HeadlessWebLinkOpener*>(&IWebLinkOpener::Current()), nullptr);
  // SetCurrent returns the opener installed before; null means the default was in use.
  EXPECT_EQ(IWebLinkOpener::SetCurrent(&recorder), nullptr);
  EXPECT_TRUE(IWebLinkOpener::Current().Open("https://corvane.example"));
  EXPECT_EQ(recorder.last, "https://corvane.example");
  // Installing null brings the headless default back.
  EXPECT_EQ(IWebLinkOpener::SetCurrent(nullptr), &recorder);
  EXPECT_NE(dynamic_cast<HeadlessWebLinkOpener*>(&IWebLinkOpener::Current()), nullptr);
}

}  // namespace
