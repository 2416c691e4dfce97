// The session creation request (kind 3) on the scripted task service: the
// type-3 message by control word (a new session sends its address, id and
// key; a created one gets the reply's values back), the data block, the
// user manager's last word, a failed creation that runs the counterpart
// task, a failed counterpart, refused arguments, the cancel hook by state,
// the time limit the slots scale and the factory.
#include "online/requests/session_create_request.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/managers/user_manager.h"
#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/requests/search_task_records.h"
#include "online/requests/session_task_records.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/session_request_suite.h"

namespace {

constexpr uint32_t kCreatedScoreField = 0x10000071;

// The 7 is the value type of this number; the score property is set, and later read back, with the
// same 7, so the three have to change together.
VariantValue CreateInt(uint64_t bits) { return online_test::NumberValue(7, bits); }

class SessionCreateRequestTest : public online_test::SessionRequestSuite {
 protected:
  // The session's port 1500 and its id and key bytes 0x31 and 0x32 differ from the scripted
  // reply's 2600, 0x41 and 0x42, so a test can tell from the number alone whether a value was
  // kept, sent or brought back.
  SessionCreateRequestTest() : SessionRequestSuite("Curlew", 0x0009000000000C77ull, 7) {
    record_.userIndex = 3;
    // The control word is 1 by default, which asks for a new session; the test of the other path
    // sets it to 0 before it builds its request.
    record_.word = 1;
    SessionInfo& s = record_.session;
    s.poolASlots = 4;
    s.poolBSlots = 2;
    s.poolAFilled = 1;
    s.poolBFilled = 0;
    s.preferPoolB = 1;
    s.descriptionFlag = 1;
    s.sessionValueFlag = 9;
    s.address.address.port = 1500;
    s.sessionId.bytes[0] = 0x31;
    s.sessionKey.bytes[15] = 0x32;
    // Only the first schema field gets a value; the others stay unset, so the message can be
    // checked for both kinds of entry.
    const VariantValue level = CreateInt(5);
    EXPECT_EQ(PropertyRecordSet(&s, kSessionInfoSchema[0].id, &level), 1u);
    const uint8_t data[3] = {7, 8, 9};
    EXPECT_EQ(ByteCopyAssign(&record_, data, 3), 1u);
  }
  // Steps until finished; the class's states are traced, and each task's
  // message is noted while it is listed.
  uint32_t Run(NewSessionRequest* request) {
    // The service has to be in place before the first step, as a request without one ends as
    // unusable.
    request->taskService = &service_;
    return online_test::RunNoting(
        request, &sent_, 30,
        [&] {
          // The step is read after the update, so an expected list begins with the step that the
          // first update leaves behind, not with the one the request was built in.
          const uint32_t state = online_test::StepWithTasks(request);
          online_test::TraceStep(&steps_, request->step);
          return state;
        },
        [] {});
  }
  // The message comes from the notes taken during the run and is null when no creation was listed,
  // so tests assert on it before reading its fields.
  SessionCreateMessage* Created() const { return sent_.Of<SessionCreateMessage>(kSessionCreateTaskKind); }
  SessionDeleteMessage* Counterpart() const { return sent_.Of<SessionDeleteMessage>(kSessionDeleteTaskKind); }
  // The creation answers a session: port 2600, id and key bytes 0x41/0x42,
  // value 77 and a score property.
  void ScriptCreated() {
    // The filler returns what KeyedValueSetSet returned, so storing the score decides the outcome
    // it reports.
    SetScriptedReply<SessionCreateReply>(kSessionCreateTaskKind, 1, [](SessionCreateReply* r) {
      r->address.address.port = 2600;
      r->sessionId.bytes[0] = 0x41;
      r->key.bytes[15] = 0x42;
      r->value = 77;
      const VariantValue score = CreateInt(123);
      return KeyedValueSetSet(r, kCreatedScoreField, 7, &score);
    });
  }
  void ScriptCounterpart() { SetScriptedBareReply(kSessionDeleteTaskKind, kSessionDeleteTaskKind); }
};

TEST_F(SessionCreateRequestTest, ACreatedSessionsValuesComeBack) {
  ScriptCreated();
  // Counted before the run, because the reply writes the score property into this same session
  // afterwards.
  const uint32_t fields = PropertyRecordFieldCount(&record_.session);
  NewSessionRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  // A creation that succeeds goes from its wait straight to the created step; the undo steps
  // appear only after a failure.
  EXPECT_EQ(steps_, (std::vector<int32_t>{kNewSessionCreate, kNewSessionCreateWait, kNewSessionCreated,
                                          kNewSessionFinished}));
  ASSERT_NE(Created(), nullptr);
  EXPECT_EQ(Created()->byte, 3u);
  // The first four words are the pool A and pool B slots followed by the filled counts of each: 4,
  // 2, 1, 0.
  EXPECT_EQ(Created()->words[0], 4u);
  EXPECT_EQ(Created()->words[1], 2u);
  EXPECT_EQ(Created()->words[2], 1u);
  EXPECT_EQ(Created()->words[3], 0u);
  EXPECT_EQ(Created()->words[4], 1u);  // the control word
  EXPECT_EQ(Created()->words[6], 1u);
  EXPECT_EQ(Created()->flagWord, 1u);
  EXPECT_EQ(Created()->lastWord, 9u);
  ASSERT_EQ(Created()->blobLength, 3u);
  EXPECT_EQ(Created()->blob[2], 9u);
  // A session to be created sends no address, id or key.
  EXPECT_EQ(Created()->address.address.port, SessionCreateMessage().address.address.port);
  // The record does hold 0x31 and 0x32 here; with control word 1 they are left out, since the id
  // and key are to come from the reply.
  EXPECT_EQ(Created()->sessionId.bytes[0], 0u);
  EXPECT_EQ(Created()->key.bytes[15], 0u);
  // One value per schema field; the set one carries its value.
  ASSERT_EQ(Created()->values.count, fields);
  // Entries follow the schema's order, so index 0 is the field the constructor set to 5. An unset
  // field still takes its place in the list, with type 0, and that keeps the count equal to the
  // number of fields.
  EXPECT_EQ(Created()->values.data[0].key, kSessionInfoSchema[0].id);
  EXPECT_EQ(Created()->values.data[0].value.value.bits, 5u);
  EXPECT_EQ(Created()->values.data[1].value.value.type, 0u);
  EXPECT_EQ(users_->sessionInfo.sessionValueFlag, 9u);
  // The reply's values are the session's now.
  const SessionInfo& s = record_.session;
  EXPECT_EQ(s.address.address.port, 2600u);
  EXPECT_EQ(s.sessionId.bytes[0], 0x41u);
  EXPECT_EQ(s.sessionKey.bytes[15], 0x42u);
  // The reply's 77 ends up in the qword that OnlineGetQwordA reads; with control word 0 the same
  // reply leaves that qword at 0.
  EXPECT_EQ(OnlineGetQwordA(&s), 77u);
  VariantValue score;
  ASSERT_EQ(PropertyRecordGet(&record_.session, kCreatedScoreField, &score, 7), 1u);
  EXPECT_EQ(score.bits, 123u);
}

TEST_F(SessionCreateRequestTest, ControlWordZeroSendsTheSessionsAddressAndKeepsTheSession) {
  // The full reply is scripted although nothing of it may be taken over: the port must still be
  // 1500 afterwards, not 2600.
  ScriptCreated();
  record_.word = 0;
  ByteCopyAssign(&record_, nullptr, 0);  // no block: none is sent
  NewSessionRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  ASSERT_NE(Created(), nullptr);
  EXPECT_EQ(Created()->address.address.port, 1500u);
  EXPECT_EQ(Created()->sessionId.bytes[0], 0x31u);
  EXPECT_EQ(Created()->key.bytes[15], 0x32u);
  EXPECT_EQ(Created()->blob, nullptr);
  EXPECT_EQ(Created()->blobLength, 0u);
  EXPECT_EQ(record_.session.address.address.port, 1500u);
  EXPECT_EQ(OnlineGetQwordA(&record_.session), 0u);
}

TEST_F(SessionCreateRequestTest, AFailedCreationRunsTheCounterpartTask) {
  // The result code turns into the request's status and the 6 is handed on as its value. Both
  // outlast the counterpart task: even when that succeeds, the request ends as failed with the
  // creation's status and value.
  SetScriptedResult(kSessionCreateTaskKind, 0x00010001, 6);
  ScriptCounterpart();
  NewSessionRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, kRequestStatusNoStorage);
  EXPECT_EQ(request.value, 6u);
  // The undone step is reached only when the counterpart succeeds; a failing one goes from the
  // undo wait directly to the finished step, as the second half shows.
  EXPECT_EQ(steps_, (std::vector<int32_t>{kNewSessionCreate, kNewSessionCreateWait, kNewSessionUndo,
                                          kNewSessionUndoWait, kNewSessionUndone, kNewSessionFinished}));
  ASSERT_NE(Counterpart(), nullptr);
  EXPECT_EQ(Counterpart()->userByte, 3u);
  EXPECT_EQ(Counterpart()->value, 1u);
  // The counterpart carries zero id and key bytes, not the record's 0x31 and 0x32, just as the
  // creation with control word 1 did.
  EXPECT_EQ(Counterpart()->sessionId.bytes[0], 0u);
  EXPECT_EQ(Counterpart()->key.bytes[0], 0u);
  // The second run's list starts at the create step again, so the first run's trace has to be
  // dropped here.
  Forget();
  // A failing counterpart ends with its own status.
  SetScriptedResult(kSessionDeleteTaskKind, 0x00080005, 8);
  NewSessionRequest second(&record_);
  EXPECT_EQ(Run(&second), kRequestStateEnded);
  EXPECT_EQ(second.status, kRequestStatusServiceDown);
  EXPECT_EQ(second.value, 8u);
  EXPECT_EQ(steps_, (std::vector<int32_t>{kNewSessionCreate, kNewSessionCreateWait, kNewSessionUndo,
                                          kNewSessionUndoWait, kNewSessionFinished}));
}

TEST_F(SessionCreateRequestTest, UnusableArgumentsStartNothing) {
  IdListPayload wrongType;
  struct Row {
    const char* name;
    void* argument;
    bool service, cancelled;
    uint32_t status;
  };
  // Each row spoils one thing and leaves the rest usable, so the status can only come from that
  // one. The cancelled row has a good record and a service, and therefore must not report the
  // unusable status.
  const Row rows[] = {
      {"no record", nullptr, true, false, kRequestStatusUnusable},
      {"wrong type", &wrongType, true, false, kRequestStatusUnusable},
      {"no service", &record_, false, false, kRequestStatusUnusable},
      {"cancelled", &record_, true, true, kRequestStatusCancelled},
  };
  for (const Row& row : rows) {
    NewSessionRequest request(row.argument);
    if (row.service) request.taskService = &service_;
    request.cancelRequested = row.cancelled ? 1 : 0;
    uint32_t state = 0;
    // The state of the last of four updates is checked, so a refused request must have ended by
    // then and must still report it.
    for (int i = 0; i < 4; ++i) state = online_test::StepWithTasks(&request);
    EXPECT_EQ(state, kRequestStateEnded) << row.name;
    EXPECT_EQ(request.status, row.status) << row.name;
    EXPECT_EQ(service_.ListedTaskCount(), 0u) << row.name;
  }
}

TEST_F(SessionCreateRequestTest, TheCancelHookByState) {
  TaskScript busy;
  // Fifty busy polls outlast the four updates below at most, so the creation is still running when
  // the hook is called.
  busy.busyPolls = 50;
  SetScriptedTaskOutcome(kSessionCreateTaskKind, busy);
  NewSessionRequest request(&record_);
  request.taskService = &service_;
  for (int i = 0; i < 4 && request.step != kNewSessionCreateWait; ++i) online_test::StepWithTasks(&request);
  ASSERT_EQ(request.step, kNewSessionCreateWait);
  // A running creation is asked to stop.
  EXPECT_EQ(request.RequestCancelHook(1), 1u);
  EXPECT_EQ(online_test::ScriptedTaskOf(request.task)->signals, 1u);
  // The steps are set by hand to ask the hook alone, without updates in between. It agrees with 1
  // at each of them; the 0 below comes from the create step when no service is set.
  for (int32_t step : {0, int32_t(kNewSessionUndo), int32_t(kNewSessionUndoWait), int32_t(kNewSessionUndone),
                       int32_t(kNewSessionFinished)}) {
    request.step = step;
    EXPECT_EQ(request.RequestCancelHook(1), 1u) << step;
  }
  request.step = kNewSessionCreate;
  request.taskService = nullptr;
  EXPECT_EQ(request.RequestCancelHook(1), 0u);
  // The service is put back before the request is destroyed at the end of the test.
  request.taskService = &service_;
}

TEST_F(SessionCreateRequestTest, TheSessionsSlotsScaleTheTimeLimit) {
  NewSessionRequest request(&record_);  // 6 slots: 4 beyond two
  // The record has 4 + 2 = 6 slots, and the first two are covered by the default limit, so four
  // steps are added. The limit is already set by the constructor, before any update.
  EXPECT_FLOAT_EQ(request.timeLimit, kDefaultRequestTimeLimit + 4 * kRequestTimeLimitStep);
  OnlineOperation op;
  OnlineRequest* built = CreateOnlineRequest(&op, 3, &record_);
  ASSERT_NE(dynamic_cast<NewSessionRequest*>(built), nullptr);
  // A request from the factory gets its service from the user manager, whereas the tests above set
  // the field themselves.
  EXPECT_EQ(dynamic_cast<NewSessionRequest*>(built)->taskService, users_->sessionServices);
}

}  // namespace
