// The session create task over the session service: a host publishes its
// contexts and properties, creates with its flags, records the session and
// hands back the identity the service wrote with its name, and starts
// answering probes under the session id; a client sends the identity of the
// parameters and gets nothing back; a missing context sends nothing; a
// stuck create is withdrawn at the time-out, a cancel ends it; a listener
// that cannot start gives the session up; every handle the game does not
// keep is closed.
#include "online/tasks/session_create_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/byte_block.h"
#include "online/online_data.h"
#include "online/requests/search_task_records.h"
#include "online/services/member_registry.h"
#include "online/services/qos_manager.h"
#include "online/services/task_table.h"
#include "online/services/voice_chat_manager.h"
#include "online/session_services.h"
#include "online/tasks/live_result_map.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnet.h"

namespace {

// The type goes in twice, in the value and as an argument, and the two must agree. The assertion
// needs a function that returns void, which is why the fixture's constructor can use it only
// through this helper; a failure leaves Put, not its caller.
void Put(SessionCreateMessage* record, uint32_t id, uint8_t type, uint64_t bits) {
  VariantValue v;
  v.type = type;
  v.bits = bits;
  ASSERT_EQ(KeyedValueSetSet(record, id, type, &v), 1u);
}

class SessionCreateTaskTest : public ::testing::Test {
 protected:
  SessionCreateTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetQosListeners();
    CreateSessionServices();
    // Both pointers belong to the services just created, so they can be fetched only after
    // CreateSessionServices and are of no use once the destructor has run DestroySessionServices.
    registry_ = GetMemberRegistry();
    table_ = GetTaskTable();
    zorn::xapi::SetSessionServiceScripted(true);
    record_.byte = 0;
    record_.words[0] = 4;  // public slots
    record_.words[1] = 2;  // private slots
    record_.words[4] = 1;  // hosting
    record_.flagWord = 0;
    // Game type 0 makes the session a ranked one: the host test expects the ranked flag and
    // registry value from it, while the client test puts 1 and gets a standard session.
    Put(&record_, kContextGameType, kContextValueType, 0);
    Put(&record_, kContextGameMode, kContextValueType, 3);
    Put(&record_, 0x10000001, 1, 5);
    // Of the four properties from here on, two are published: this one and the last. 0x10008002 &
    // 0x8000 is not zero, so the next is held back by its id, and the one after it by its type 2.
    Put(&record_, 0x10008002, 1, 6);  // bit 15: not published
    Put(&record_, 0x10000003, 2, 7);  // a type that is not published
    Put(&record_, 0x20000004, 8, 0x0102030405060708ull);
  }
  ~SessionCreateTaskTest() override {
    DestroySessionServices();
    // Handles are counted after the services are gone, so a test that ends with a live session has
    // to close its handle itself.
    EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 0u);
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetQosListeners();
  }
  TaskHandle Start(float timeout = 30.0f) {
    return table_->StartTask(kSessionCreateTaskKind, &record_, timeout);
  }
  // Takes the table's first entry, so it may be called only while a task is listed, and it gives
  // the task just started only when no other stands before it.
  SessionCreateTask* Task() { return static_cast<SessionCreateTask*>(table_->entries.head->value.task); }
  // Updates (a service poll each, a pause for a cancel worker) until done.
  void RunToEnd(const TaskHandle& t, int limit = 40) {
    online_test::RunTaskToEnd(
        table_, t,
        {.frames = limit, .messages = true, .pause = std::chrono::microseconds(200), .pauseFrom = 9});
  }
  static std::vector<zorn::xapi::RecordedMessage> Sent(DWORD message) {
    return online_test::SentMessages(message);
  }

  online_test::OnlineHeapFixture fixture_{1u << 20};
  MemberRegistry* registry_ = nullptr;
  TaskTable* table_ = nullptr;
  SessionCreateMessage record_;
};

TEST_F(SessionCreateTaskTest, AHostCreatesRecordsTheSessionAndListensForProbes) {
  const uint8_t qos[] = {0xAB, 0xCD};
  ASSERT_EQ(SessionCreateMessageSetBlob(&record_, qos, sizeof qos), 1u);
  // This word alone adds the option flag to the create flags; the client test leaves it at 0 and
  // does not get the flag.
  record_.flagWord = 1;  // the option word
  TaskHandle t = Start();
  RunToEnd(t);
  ASSERT_TRUE(table_->IsTaskComplete(t));

  const auto creates = Sent(kXmsgSessionCreate);
  ASSERT_EQ(creates.size(), 1u);
  // The block is big-endian: the session handle at 0, the flags at 4, the public slots at 12, the
  // private slots at 16 and, for a client, the identity from 28 on.
  const uint8_t* block = creates[0].buffer.data();
  // The low bit marks the host. It is sent with the create but is not kept in the registry's
  // sessionFlags, which are checked without it further down.
  EXPECT_EQ(LoadBE32(block + 4), kSessionCreateBase | kSessionCreateRanked | kSessionCreateOption | 1u);
  EXPECT_EQ(LoadBE32(block + 8), 0u);
  EXPECT_EQ(LoadBE32(block + 12), 4u);
  EXPECT_EQ(LoadBE32(block + 16), 2u);
  // Both contexts and the two publishable properties went out first.
  const auto contexts = Sent(kXmsgUserContext);
  ASSERT_EQ(contexts.size(), 2u);
  EXPECT_EQ(LoadBE32(contexts[0].buffer.data() + 16), kContextGameType);
  EXPECT_EQ(LoadBE32(contexts[1].buffer.data() + 20), 3u);
  const auto properties = Sent(kXmsgUserProperty);
  ASSERT_EQ(properties.size(), 2u);
  // A property message has the id at 4, the value's size at 8 and the value at 12. Type 1 is sent
  // as 4 bytes and type 8 as 8 bytes; the second message is already 0x20000004, as the two entries
  // between them were skipped.
  EXPECT_EQ(LoadBE32(properties[0].buffer.data() + 4), 0x10000001u);
  EXPECT_EQ(LoadBE32(properties[0].buffer.data() + 8), 4u);
  EXPECT_EQ(LoadBE32(properties[0].buffer.data() + 12), 5u);
  EXPECT_EQ(LoadBE32(properties[1].buffer.data() + 8), 8u);
  EXPECT_EQ(LoadBE64(properties[1].buffer.data() + 12), 0x0102030405060708ull);

  const int32_t handle = int32_t(LoadBE32(block));
  EXPECT_EQ(registry_->sessionHandle, handle);
  EXPECT_EQ(registry_->sessionFlags, kSessionCreateBase | kSessionCreateRanked | kSessionCreateOption);
  EXPECT_EQ(registry_->gameType, 0u);
  EXPECT_EQ(registry_->gameMode, 3u);
  EXPECT_EQ(registry_->ranked, 1u);

  SessionCreateReply reply;
  ASSERT_EQ(table_->TakeResults(&t, &reply), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  uint8_t identity[kSessionIdentityBytes];
  // The scripted identity follows from the handle, so the expected bytes can be worked out here.
  // It is laid out as 8 bytes of session id, 36 of address and 16 of key, hence the offsets 8 and
  // 8 + 36 = 44.
  zorn::xapi::ScriptedSessionIdentity(handle, identity);
  EXPECT_EQ(std::memcmp(reply.sessionId.bytes, identity, 8), 0);
  EXPECT_EQ(std::memcmp(reply.address.address.block, identity + 8, 36), 0);
  EXPECT_EQ(std::memcmp(reply.key.bytes, identity + 44, 16), 0);
  EXPECT_EQ(reply.value, zorn::xapi::ScriptedSessionNonce(handle));
  ASSERT_EQ(reply.values.count, 1u);
  EXPECT_EQ(reply.values.data[0].key, kPropertyHostName);
  char name[16] = {};
  XUserGetName(0, name, sizeof name);
  ASSERT_NE(reply.values.data[0].value.value.pointer, nullptr);
  EXPECT_STREQ(static_cast<const char*>(reply.values.data[0].value.value.pointer), name);

  // Probes of the session id receive {game type, game mode, the bytes}.
  XNKID key;
  std::memcpy(key.ab, identity, 8);
  std::vector<BYTE> data;
  ASSERT_TRUE(zorn::xapi::QosListenData(key, &data, nullptr));
  TaggedBuffer buffer(2);
  ByteBlock bytes(2);
  // Both start at 9, a value the listener does not send, so a read that stored nothing would not
  // pass for the expected 0 and 3. The reads must keep the order in which the data was written:
  // two numbers, then the bytes.
  uint32_t a = 9, b = 9;
  ASSERT_TRUE(TaggedBufferAssign(&buffer, data.data(), uint32_t(data.size())));
  ASSERT_TRUE(TaggedBufferReadUInt(&buffer, &a) && TaggedBufferReadUInt(&buffer, &b));
  ASSERT_TRUE(TaggedReadTriple(&bytes, &buffer));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 3u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.data, bytes.data + bytes.size), std::vector<uint8_t>(qos, qos + 2));
  XSessionCloseHandle(handle);  // the delete task's part
}

TEST_F(SessionCreateTaskTest, AClientSendsTheKnownIdentityAndGetsNothingBack) {
  record_.words[4] = 0;
  std::memset(record_.sessionId.bytes, 0x11, 8);
  std::memset(record_.key.bytes, 0x22, 16);
  record_.address.address.block[7] = 0x33;
  // Replaces the game type 0 from the constructor, as the set holds one value for an id.
  Put(&record_, kContextGameType, kContextValueType, 1);
  TaskHandle t = Start();
  RunToEnd(t);
  const auto creates = Sent(kXmsgSessionCreate);
  ASSERT_EQ(creates.size(), 1u);
  const uint8_t* block = creates[0].buffer.data();
  EXPECT_EQ(LoadBE32(block + 4), kSessionCreateBase | kSessionCreateStandard);
  // The identity starts at 28 in the block and has the same layout as a host's: the address
  // follows after 8 bytes, so its byte 7 is at 28 + 8 + 7, and the key is at 28 + 44.
  EXPECT_EQ(block[28], 0x11);
  EXPECT_EQ(block[28 + 8 + 7], 0x33);
  EXPECT_EQ(block[28 + 44], 0x22);
  EXPECT_EQ(registry_->ranked, 0u);
  EXPECT_EQ(registry_->sessionFlags, kSessionCreateBase | kSessionCreateStandard);
  SessionCreateReply reply;
  table_->TakeResults(&t, &reply);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  EXPECT_EQ(reply.values.count, 0u);
  EXPECT_EQ(GetQosManager()->listenEnabled, 0u);
  XSessionCloseHandle(registry_->sessionHandle);
}

TEST_F(SessionCreateTaskTest, AMissingOrMistypedContextSendsNothing) {
  // Type 0 stands for no game mode at all, type 1 for one stored with a property's type. The game
  // type is valid in both rounds, yet not even that is published: both contexts are checked before
  // the first message goes out.
  for (uint8_t type : {uint8_t(0), uint8_t(1)}) {
    SCOPED_TRACE(int(type));
    SessionCreateMessage record;
    record.words[4] = 1;
    Put(&record, kContextGameType, kContextValueType, 0);
    if (type != 0) Put(&record, kContextGameMode, type, 3);
    TaskHandle t = table_->StartTask(kSessionCreateTaskKind, &record, 30.0f);
    RunToEnd(t);
    table_->TakeResults(&t, nullptr);
    EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
  }
  EXPECT_TRUE(Sent(kXmsgSessionCreate).empty());
  EXPECT_TRUE(Sent(kXmsgUserContext).empty());
  EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
}

TEST_F(SessionCreateTaskTest, AStuckCreateIsWithdrawnAtTheTimeOutOrOnACancel) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    // The completion is set far enough off that the create is still pending after three updates,
    // so only the time-out or the cancel can end it.
    zorn::xapi::QueueMessageCompletion({1000, 0});
    TaskHandle t = Start(5.0f);
    for (int i = 0; i < 3; ++i) table_->UpdateAll();
    ASSERT_EQ(zorn::xapi::PendingMessageRequestCount(), 1u);
    if (cancel)
      Task()->cancelled = 1;  // a cancel the class honours
    else
      fixture_.Advance(5001);
    // The withdrawal needs real time on the cancel worker's side, so the frame limit is raised:
    // 5000 frames with pauses of 200 microseconds allow it about a second.
    RunToEnd(t, 5000);
    ASSERT_TRUE(table_->IsTaskComplete(t));
    EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);
    table_->TakeResults(&t, nullptr);
    EXPECT_EQ(t.words[kTicketValue], cancel ? kTaskResultCancelled : kTaskResultTimedOut);
    EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
    EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 0u);
    // A failed create lets voice be allowed again.
    EXPECT_EQ(GetVoiceChatManager()->voiceAllowed, 1u);
  }
}

TEST_F(SessionCreateTaskTest, ServiceErrorsAreTranslatedAndTheHandleClosed) {
  zorn::xapi::QueueMessageCompletion({1, 0x80155101});
  TaskHandle t = Start();
  RunToEnd(t);
  table_->TakeResults(&t, nullptr);
  // The ticket holds the translated code and words[3] the service's own, so a caller can still see
  // which error the service gave.
  EXPECT_EQ(t.words[kTicketValue], LiveResultMap(0x80155101));
  EXPECT_EQ(t.words[3], 0x80155101u);
  EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);

  zorn::xapi::SetSessionServiceScripted(false);  // no broker
  t = Start();
  RunToEnd(t);
  table_->TakeResults(&t, nullptr);
  EXPECT_EQ(t.words[3], kXmsgNoSessionService);
  EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 0u);
}

TEST_F(SessionCreateTaskTest, AListenerThatCannotStartGivesTheSessionUp) {
  const uint8_t other[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // The manager is already listening under another id, so the task's own listener cannot start.
  ASSERT_EQ(QosListenStart(GetQosManager(), other, 0, 0, nullptr, 0, 0), 1u);
  TaskHandle t = Start();
  RunToEnd(t);
  // The run itself went well and recorded the session. The listener's failure comes out in
  // TakeResults, which then closes the handle and clears the registry, so results have to be taken
  // before the outcome is known.
  ASSERT_NE(registry_->sessionHandle, kNoSessionHandle);
  SessionCreateReply reply;
  table_->TakeResults(&t, &reply);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultFailed);
  EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
  EXPECT_EQ(registry_->sessionFlags, 0u);
  EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 0u);

  // A result record of another kind gives it up the same way.
  QosListenStop(GetQosManager());
  // With the other listener stopped, the second task can fail only through the record handed to
  // TakeResults, and the ticket says bad parameters where it said failed before.
  t = Start();
  RunToEnd(t);
  EmptyTaskReply wrong(5);
  table_->TakeResults(&t, &wrong);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
  EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
}

}  // namespace
