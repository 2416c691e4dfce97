// The session host change task: a new host sends its user and an empty
// identity, takes the identity the service wrote, modifies the session with
// the host bit and listens under the session id with the record's game
// bytes (none for a count without bytes); a client sends user 254
// with the parameters' identity, gets it back and stops listening; flags
// the modify refuses, a stuck change withdrawn at the time-out, a cancel
// before the request, a record of another kind.
#include "online/tasks/session_host_change_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/byte_block.h"
#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/member_registry.h"
#include "online/services/qos_manager.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/live_result_map.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnet.h"

namespace {

// The game bytes of a listener's reply record, after its two words (which
// must be `wordA`, `wordB`).
std::vector<uint8_t> ListenedGameBytes(const std::vector<BYTE>& data, uint32_t wordA, uint32_t wordB) {
  TaggedBuffer buffer(2);
  ByteBlock bytes(2);
  uint32_t a = 0, b = 0;
  EXPECT_TRUE(TaggedBufferAssign(&buffer, data.data(), uint32_t(data.size())));
  EXPECT_TRUE(TaggedBufferReadUInt(&buffer, &a) && TaggedBufferReadUInt(&buffer, &b));
  EXPECT_EQ(a, wordA);
  EXPECT_EQ(b, wordB);
  EXPECT_TRUE(TaggedReadTriple(&bytes, &buffer));
  return std::vector<uint8_t>(bytes.data, bytes.data + bytes.size);
}

class SessionHostChangeTaskTest : public ::testing::Test {
 protected:
  SessionHostChangeTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetQosListeners();
    CreateSessionServices();
    registry_ = GetMemberRegistry();
    table_ = GetTaskTable();
    registry_->sessionHandle = 0x77;
    registry_->sessionFlags = 0x42E;
    registry_->gameType = 2;
    registry_->gameMode = 5;
    zorn::xapi::SetSessionServiceScripted(true);
    record_.byte = 1;
    record_.words[0] = 6;  // public slots
    record_.words[1] = 1;  // private slots
    VariantValue v;
    v.type = 1;
    v.bits = 9;
    KeyedValueSetSet(&record_, 0x10000001, 1, &v);
    KeyedValueSetSet(&record_, 0x800A, 6, &v);  // a context: not published again
  }
  ~SessionHostChangeTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetQosListeners();
  }
  uint32_t Run(SessionHostChangeReply* reply, float timeout = 30.0f) {
    TaskHandle t = table_->StartTask(kSessionHostChangeTaskKind, &record_, timeout);
    for (int i = 0; i < 5000 && !table_->IsTaskComplete(t); ++i) {
      table_->UpdateAll();
      zorn::xapi::PollMessageRequests();
      if (i == 3) fixture_.Advance(advance_);
      if (i > 8) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(table_->IsTaskComplete(t));
    table_->TakeResults(&t, reply);
    return t.words[kTicketValue];
  }
  static std::vector<zorn::xapi::RecordedMessage> Sent(DWORD message) {
    return online_test::SentMessages(message);
  }

  online_test::OnlineHeapFixture fixture_{1u << 20};
  MemberRegistry* registry_ = nullptr;
  TaskTable* table_ = nullptr;
  SessionHostChangeMessage record_;
  uint32_t advance_ = 0;
};

TEST_F(SessionHostChangeTaskTest, ANewHostTakesTheServicesIdentityAndListens) {
  record_.word = 1;  // hosting
  const uint8_t game[] = {'G', 'V', 'N', '2'};
  record_.extraBytes = game;
  record_.words[4] = sizeof game;
  SessionHostChangeReply reply;
  EXPECT_EQ(Run(&reply), 0u);
  const auto changes = Sent(kXmsgSessionHostChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(LoadBE32(changes[0].buffer.data()), 0x77u);
  EXPECT_EQ(LoadBE32(changes[0].buffer.data() + 4), 1u);
  EXPECT_EQ(std::vector<uint8_t>(changes[0].buffer.begin() + 12, changes[0].buffer.end()),
            std::vector<uint8_t>(kSessionIdentityBytes, 0));
  const auto modifies = Sent(kXmsgSessionModify);
  ASSERT_EQ(modifies.size(), 1u);
  EXPECT_EQ(LoadBE32(modifies[0].buffer.data() + 4), 0x42Fu);
  EXPECT_EQ(LoadBE32(modifies[0].buffer.data() + 8), 6u);
  EXPECT_EQ(LoadBE32(modifies[0].buffer.data() + 12), 1u);
  EXPECT_EQ(registry_->sessionFlags, 0x42Eu);  // the registry's word is kept
  const auto properties = Sent(kXmsgUserProperty);
  ASSERT_EQ(properties.size(), 1u);
  EXPECT_EQ(LoadBE32(properties[0].buffer.data()), 1u);
  uint8_t identity[kSessionIdentityBytes];
  zorn::xapi::ScriptedSessionIdentity(0x77, identity);
  EXPECT_EQ(std::memcmp(reply.sessionId.bytes, identity, 8), 0);
  EXPECT_EQ(std::memcmp(reply.address.address.block, identity + 8, 36), 0);
  EXPECT_EQ(std::memcmp(reply.key.bytes, identity + 44, 16), 0);
  XNKID key;
  std::memcpy(key.ab, identity, 8);
  // Probes of the session are answered with the game's type and mode and
  // the record's game bytes.
  std::vector<BYTE> data;
  ASSERT_TRUE(zorn::xapi::QosListenData(key, &data, nullptr));
  EXPECT_EQ(ListenedGameBytes(data, 2, 5), std::vector<uint8_t>(game, game + sizeof game));
  EXPECT_EQ(GetQosManager()->listenWordA, 2u);
  EXPECT_EQ(GetQosManager()->listenWordB, 5u);
}

TEST_F(SessionHostChangeTaskTest, ANewHostWithoutGameBytesListensWithAnEmptyBlock) {
  record_.word = 1;
  record_.words[4] = 12;  // a count without bytes is no bytes
  SessionHostChangeReply reply;
  EXPECT_EQ(Run(&reply), 0u);
  uint8_t identity[kSessionIdentityBytes];
  zorn::xapi::ScriptedSessionIdentity(0x77, identity);
  XNKID key;
  std::memcpy(key.ab, identity, 8);
  std::vector<BYTE> data;
  ASSERT_TRUE(zorn::xapi::QosListenData(key, &data, nullptr));
  EXPECT_TRUE(ListenedGameBytes(data, 2, 5).empty());
}

TEST_F(SessionHostChangeTaskTest, AClientNamesTheNewHostAndStopsListening) {
  // This console listened for the session while it was the host.
  const uint8_t old[8] = {0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44};
  ASSERT_EQ(QosListenStart(GetQosManager(), old, 0, 0, nullptr, 0, 0), 1u);
  record_.word = 0;
  std::memset(record_.sessionId.bytes, 0x44, 8);
  std::memset(record_.key.bytes, 0x55, 16);
  record_.address.address.block[7] = 0x66;
  SessionHostChangeReply reply;
  EXPECT_EQ(Run(&reply), 0u);
  const auto changes = Sent(kXmsgSessionHostChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(LoadBE32(changes[0].buffer.data() + 4), kHostChangeNoLocalUser);
  EXPECT_EQ(changes[0].buffer[12], 0x44);
  EXPECT_EQ(changes[0].buffer[12 + 8 + 7], 0x66);
  EXPECT_EQ(LoadBE32(Sent(kXmsgSessionModify)[0].buffer.data() + 4), 0x42Eu);
  EXPECT_EQ(reply.sessionId.bytes[0], 0x44);
  EXPECT_EQ(reply.key.bytes[15], 0x55);
  EXPECT_EQ(reply.address.address.block[7], 0x66);
  EXPECT_EQ(GetQosManager()->listenEnabled, 0u);
  XNKID key;
  std::memcpy(key.ab, old, 8);
  EXPECT_FALSE(zorn::xapi::QosListenData(key, nullptr, nullptr));
}

TEST_F(SessionHostChangeTaskTest, FlagsTheModifyRefusesEndTheTask) {
  registry_->sessionFlags = 0x200 | 0x800;
  EXPECT_EQ(Run(nullptr), LiveResultMap(0x80070057));
  EXPECT_TRUE(Sent(kXmsgSessionModify).empty());
}

TEST_F(SessionHostChangeTaskTest, AStuckChangeIsWithdrawnAtTheTimeOut) {
  zorn::xapi::QueueMessageCompletion({100000, 0});
  advance_ = 5001;
  EXPECT_EQ(Run(nullptr, 5.0f), kTaskResultTimedOut);
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);
  EXPECT_TRUE(Sent(kXmsgSessionModify).empty());
}

TEST_F(SessionHostChangeTaskTest, ServiceErrorsCancelsAndForeignRecords) {
  zorn::xapi::QueueMessageCompletion({1, 0x80155206});
  EXPECT_EQ(Run(nullptr), LiveResultMap(0x80155206));
  TaskHandle t = table_->StartTask(kSessionHostChangeTaskKind, &record_, 30.0f);
  table_->UpdateAll();
  static_cast<SessionHostChangeTask*>(table_->entries.head->value.task)->cancelled = 1;
  for (int i = 0; i < 5; ++i) table_->UpdateAll();
  table_->TakeResults(&t, nullptr);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultCancelled);
  EXPECT_EQ(Sent(kXmsgSessionHostChange).size(), 1u);
  task_test::KindRecord wrong(3);
  t = table_->StartTask(kSessionHostChangeTaskKind, &wrong, 30.0f);
  table_->UpdateAll();
  table_->TakeResults(&t, nullptr);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
}

}  // namespace
