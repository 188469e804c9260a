/*
 * Checks that reported events and profiles are queued in a folder on the disk and stay there, past
 * the life of the client that queued them, until they are acknowledged or consent to uploads is
 * refused. A second client opened over the same folder plays the next launch, so what it shows
 * came from the disk and not from the first client's memory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Errors.h"
#include "engine/platform/AppMetricsClient.h"
#include "engine/platform/DeviceId.h"

using namespace Engine;
using Corvane::Testing::TempDir;
using json = nlohmann::ordered_json;

namespace {

TEST(AppMetricsClientTest, EventsAndProfilesWaitOnTheDiskUntilDelivered) {
  TempDir dir;
  {
    AppMetricsClient client(dir.Path());
    client.ReportEvent("level_failed", json{{"level_id", 4}, {"stage_id", 7}});
    client.ReportUserProfile(json::object());
    EXPECT_FALSE(client.IsSendRequested());
    client.SendEventsBuffer();
    EXPECT_TRUE(client.IsSendRequested());
    EXPECT_THROW(client.ReportEvent(""), ArgumentError);
    EXPECT_THROW(client.ReportUserProfile(json::array()), ArgumentError);
  }
  // Two records and not four: the empty name and the array profile threw above and left nothing in
  // the queue.
  AppMetricsClient next(dir.Path());
  const auto& records = next.PendingRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].at("kind"), AppMetricsClient::EVENT_KIND);
  EXPECT_EQ(records[0].at("name"), "level_failed");
  EXPECT_EQ(records[0].at("parameters").dump(), R"({"level_id":4,"stage_id":7})");
  EXPECT_EQ(records[1].at("kind"), AppMetricsClient::PROFILE_KIND);
  EXPECT_EQ(records[1].at("profile"), json::object());
  for (const auto& r : records) EXPECT_EQ(r.at("device_id"), DeviceId::LoadOrCreate(dir.Path()));
  EXPECT_NE(records[0].at("insert_id"), records[1].at("insert_id"));

  next.SendEventsBuffer();
  // The count covers both records, so the queue is empty and the send request made just above is
  // withdrawn with it.
  next.Acknowledge(2);
  EXPECT_FALSE(next.IsSendRequested()) << "nothing is left to send";
  EXPECT_TRUE(AppMetricsClient(dir.Path()).PendingRecords().empty());
}

TEST(AppMetricsClientTest, ARefusalDeletesTheQueueAndKeepsNothingMore) {
  TempDir dir;
  AppMetricsClient client(dir.Path());
  client.ReportEvent("level_started", json{{"level_id", 1}});
  client.SendEventsBuffer();
  client.SetUploadConsent(UploadConsent::Refused);
  EXPECT_TRUE(client.PendingRecords().empty());
  EXPECT_FALSE(client.IsSendRequested());
  // Reports made after the refusal do not throw; they are just not kept.
  client.ReportEvent("level_completed", json{{"level_id", 1}});
  client.ReportUserProfile(json::object());
  EXPECT_TRUE(client.PendingRecords().empty());
  EXPECT_TRUE(AppMetricsClient(dir.Path()).PendingRecords().empty()) << "gone from the disk too";
}

}  // namespace
