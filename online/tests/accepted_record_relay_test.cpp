// An invite the player accepted on the console comes to the online library
// as the platform's accepted record: the hub reads it and the facade hands
// it to its event sink as a session id-block event (the front end's
// hand-off), with the record's user id and its 84 bytes; a notification
// without a record, or another event of its code, hands nothing on.
#include <gtest/gtest.h>

#include <vector>

#include "online/online_data.h"
#include "online/services/hub_events.h"
#include "online/services/notification_hub.h"
#include "online/services/session_events.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xvoice.h"

namespace {

class IdBlockSink : public SessionEventSink {
 public:
  uint32_t DispatchSessionEvent(SessionEventRecord* record) override {
    if (record->kind != 1) return 0;
    const auto* e = static_cast<const SessionIdBlockEvent*>(record);
    ids.push_back(e->id.value);
    blocks.emplace_back(e->data, e->data + sizeof e->data);
    return 1;
  }
  std::vector<uint64_t> ids;
  std::vector<std::vector<uint8_t>> blocks;
};

TEST(AcceptedRecordRelayTest, AnAcceptedRecordReachesTheEventSinkAsTheHandOff) {
  online_test::OnlineHeapFixture fixture{1u << 20};
  ASSERT_NE(CreateSessionServices(), nullptr);
  IdBlockSink sink;
  ASSERT_EQ(GetSessionServices()->SessionServicesListenerAdd(&sink), 1u);
  std::vector<uint8_t> record(kAcceptedRecordBytes, 0);
  record[7] = 0x42;   // the user's id
  record[20] = 0x5A;  // the session's id begins
  record[83] = 0x77;
  zorn::xapi::SetAcceptedRecord(0, record);
  zorn::xapi::PostNotification(XN_LIVE_INVITE_ACCEPTED, 0);
  GetNotificationHub()->Update();
  ASSERT_EQ(sink.ids.size(), 1u);
  EXPECT_EQ(sink.ids[0], 0x42u);
  EXPECT_EQ(sink.blocks[0], record);
  // Another event of the same code (a peer's message of kind 1) is no
  // accepted record.
  VoiceMessage message(kHubEventAcceptedRecord, Id64(0x42));
  GetNotificationHub()->DeliverEvent(&message);
  EXPECT_EQ(sink.ids.size(), 1u);
  // The record was taken: a second notification hands nothing on.
  zorn::xapi::PostNotification(XN_LIVE_INVITE_ACCEPTED, 0);
  GetNotificationHub()->Update();
  EXPECT_EQ(sink.ids.size(), 1u);
  GetSessionServices()->SessionServicesListenerRemove(&sink);
  DestroySessionServices();
}

}  // namespace
