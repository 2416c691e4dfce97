/*
 * Checks the writer that carries an unlock notice into a ServiceRequest. The fixture installs it
 * and initialises a request before each test, then removes it afterwards. One test calls the
 * writer directly, the other starts from an id flag in the record store and lets
 * NextIdUnlockNotice reach the request.
 */
#include "screens/unlock_notice_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/records/player_record_store.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/unlock_notices.h"
#include "engine/records/unlock_store.h"
#include "screens/service_request.h"
#include "tools/fixtures/records_writer.h"

namespace {

class UnlockNoticeWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallUnlockNoticeWriter();
    InitServiceRequest(&request_);
  }
  void TearDown() override { RemoveUnlockNoticeWriter(); }

  ServiceRequest request_{};
};

TEST_F(UnlockNoticeWriterTest, WritesTheNoticesFieldsAndLeavesTheRest) {
  UnlockNoticeWriter writer = GetUnlockNoticeWriter();
  ASSERT_NE(writer, nullptr);
  static const char* const kTexts[] = {"a", "b"};
  // The values land in kind, textId, waitMode, userIndex and argTexts, in that order.
  writer(&request_, {kUnlockNoticeKind, 30500, 1, 2, kTexts});
  EXPECT_EQ(request_.kind, kUnlockNoticeKind);
  EXPECT_EQ(request_.textId, 30500);
  EXPECT_EQ(request_.waitMode, 1);
  EXPECT_EQ(request_.userIndex, 2);
  EXPECT_EQ(request_.argTexts, kTexts);
  EXPECT_EQ(request_.displayTime, kServiceDefaultDisplayTime);
  EXPECT_EQ(request_.choice, 0);
  EXPECT_EQ(request_.optionCount, 0);
  // No argument texts: the field keeps what it holds.
  writer(&request_, {kUnlockNoticeKind, 77, 1, kUnlockNoticeAnyUser, nullptr});
  EXPECT_EQ(request_.textId, 77);
  // The notice and the request each have their own constant for any user, and the written value
  // must match the request's.
  EXPECT_EQ(request_.userIndex, kServiceAnyUser);
  EXPECT_EQ(request_.argTexts, kTexts);
}

// The record store's id notice reaches the request through the installed
// writer; nothing to announce leaves the request as initialised.
TEST_F(UnlockNoticeWriterTest, IdNoticeFillsTheRequest) {
  CreatePlayerRecordStore();
  std::vector<fixtures::UnlockIdSpec> ids(4);
  // Only entry 1 gets a message, and 77 is the text id expected in the request below.
  ids[1].messageId = 77;
  ASSERT_TRUE(LoadUnlockIdTable(ByteView(fixtures::WriteUnlockIdTable(ids))));
  ASSERT_TRUE(LoadUnlockLinkTable(ByteView(fixtures::WriteUnlockLinkTable({}))));
  SetIdFlagBits(1, 1);
  ASSERT_EQ(NextIdUnlockNotice(&request_), 1);
  EXPECT_EQ(request_.kind, kUnlockNoticeKind);
  EXPECT_EQ(request_.textId, 77);
  EXPECT_EQ(request_.waitMode, 1);
  EXPECT_EQ(request_.userIndex, kServiceAnyUser);
  EXPECT_EQ(request_.argTexts, nullptr);
  EXPECT_EQ(request_.displayTime, kServiceDefaultDisplayTime);
  ServiceRequest untouched;
  InitServiceRequest(&untouched);
  // The single flag was announced by the first call, so the second finds nothing and returns 0.
  EXPECT_EQ(NextIdUnlockNotice(&untouched), 0);
  EXPECT_EQ(untouched.kind, 0);
  EXPECT_EQ(untouched.textId, kServiceNoText);
  // The fixture removes only the writer, so the stores have to be destroyed here.
  DestroyUnlockStore();
  DestroyPlayerRecordStore();
}

}  // namespace
