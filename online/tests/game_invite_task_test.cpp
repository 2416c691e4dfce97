// The game invite task: a send carries the users and the converted text to
// the system service and completes once it is answered; the invite screen
// opens with the users chosen; no users send nothing; a failing answer or screen is translated; a stuck send
// is withdrawn at the time-out and a cancel does not stop it. (A record's text is UTF-8 by construction: its
// string refuses anything else.)
#include "online/tasks/game_invite_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_array.h"
#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/live_result_map.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "online/tests/task_test_support.h"
#include "online/values/online_string.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xstring_verify.h"
#include "runtime/xapi/xui.h"

namespace {

class GameInviteTaskTest : public ::testing::Test {
 protected:
  GameInviteTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetSystemUiForTests();
    CreateSessionServices();
    table_ = GetTaskTable();
    record_.flag = 1;  // the inviting user
  }
  ~GameInviteTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetSystemUiForTests();
  }
  void Invite(std::initializer_list<uint64_t> ids, const char* text) {
    for (uint64_t id : ids) {
      const Id64 value(id);
      ASSERT_EQ(RefVectorPushBack(&record_.ids, &value), 1u);
    }
    ASSERT_EQ(OnlineStringAssign(&record_.firstText, text), 1u);
  }
  TaskHandle Start(float timeout = 30.0f) {
    return table_->StartTask(kGameInviteTaskKind, &record_, timeout);
  }
  GameInviteTask* Task() { return static_cast<GameInviteTask*>(table_->entries.head->value.task); }
  // Updates (one service poll each) until complete; the updates it took.
  int RunToEnd(const TaskHandle& t, int limit = 40) {
    int n = 0;
    while (n < limit && !table_->IsTaskComplete(t)) {
      table_->UpdateAll();
      zorn::xapi::PollMessageRequests();
      ++n;
    }
    return n;
  }
  uint32_t Code(TaskHandle* t) { return task_test::TakenResultCode(table_, t); }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  TaskTable* table_ = nullptr;
  GameInviteMessage record_;
};

TEST_F(GameInviteTaskTest, TheSendCarriesTheUsersAndTheText) {
  Invite({0x0009000000000011ull, 0x0009000000000022ull}, "Hi \xC3\xA9");
  TaskHandle t = Start();
  // Validate, Start, send, wait (answered after the first poll), sent, done,
  // then Finish.
  EXPECT_EQ(RunToEnd(t), 7);
  const auto sent = zorn::xapi::RecordedMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].component, kXmsgStringApp);
  EXPECT_EQ(sent[0].message, kXmsgInviteSend);
  ASSERT_EQ(sent[0].buffer.size(), 32u);
  EXPECT_EQ(LoadBE32(sent[0].buffer.data()), 1u);
  EXPECT_EQ(LoadBE32(sent[0].buffer.data() + 4), 2u);
  EXPECT_NE(LoadBE32(sent[0].buffer.data() + 8), 0u);
  EXPECT_EQ(LoadBE32(sent[0].buffer.data() + 12), 4u);  // UTF-16 units
  EXPECT_EQ(LoadBE64(sent[0].buffer.data() + 16), 0x0009000000000011ull);
  EXPECT_EQ(LoadBE64(sent[0].buffer.data() + 24), 0x0009000000000022ull);
  const uint8_t* text = Task()->wideText;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ((std::vector<uint16_t>{LoadBE16(text), LoadBE16(text + 2), LoadBE16(text + 4), LoadBE16(text + 6),
                                   LoadBE16(text + 8)}),
            (std::vector<uint16_t>{'H', 'i', ' ', 0xE9, 0}));
  EXPECT_EQ(Code(&t), 0u);
}

TEST_F(GameInviteTaskTest, TheScreenOpensWithTheUsersChosen) {
  Invite({0x0009000000000033ull}, "");
  record_.wordA = 1;
  TaskHandle t = Start();
  EXPECT_EQ(RunToEnd(t), 7);  // Validate, Start, open, two steps, done, Finish
  EXPECT_TRUE(zorn::xapi::RecordedMessages().empty());
  const auto screens = zorn::xapi::RecordedSystemScreens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].call, "XShowGameInviteUI");
  EXPECT_EQ(screens[0].userIndex, 1u);
  EXPECT_EQ(screens[0].xuids, (std::vector<uint64_t>{0x0009000000000033ull}));
  EXPECT_EQ(Code(&t), 0u);
}

TEST_F(GameInviteTaskTest, RefusalsAndFailuresTable) {
  const struct {
    std::vector<uint64_t> ids;
    const char* text;
    uint32_t screen;
    DWORD answer;  // the send's completion, or the screen's armed error
    uint32_t code;
    size_t sends;
  } cases[] = {
      {{}, "hello", 0, 0, kTaskResultBadParams, 0},
      {{7}, "", 0, 0, 0, 1},  // an empty text is sent (no units)
      {{7}, "ok", 0, 0x80155203, LiveResultMap(0x80155203), 1},
      {{7}, "ok", 1, 0x80070005, LiveResultMap(0x80070005), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.text << " " << c.ids.size());
    zorn::xapi::ResetMiscForTests();
    GameInviteMessage record;
    for (uint64_t id : c.ids) {
      const Id64 value(id);
      ASSERT_EQ(RefVectorPushBack(&record.ids, &value), 1u);
    }
    OnlineStringAssign(&record.firstText, c.text);
    record.wordA = c.screen;
    if (c.screen != 0 && c.answer != 0) zorn::xapi::InjectError("XShowGameInviteUI", c.answer);
    if (c.screen == 0 && c.answer != 0) zorn::xapi::QueueMessageCompletion({1, c.answer});
    TaskHandle t = table_->StartTask(kGameInviteTaskKind, &record, 30.0f);
    RunToEnd(t);
    EXPECT_EQ(Code(&t), c.code);
    EXPECT_EQ(zorn::xapi::RecordedMessages().size(), c.sends);
  }
  // A record of another kind.
  task_test::KindRecord foreign(kGameInviteTaskKind);
  TaskHandle t = table_->StartTask(kGameInviteTaskKind, &foreign, 5.0f);
  RunToEnd(t);
  EXPECT_EQ(Code(&t), kTaskResultBadParams);
}

TEST_F(GameInviteTaskTest, AStuckSendIsWithdrawnAtTheTimeOutAndACancelDoesNotStopIt) {
  Invite({7}, "come");
  zorn::xapi::QueueMessageCompletion({100000, 0});
  TaskHandle t = Start(2.0f);
  online_test::CancelAndRunPastTimeOut(table_, t, Task(), 4, &fixture_, 2000);
  EXPECT_EQ(Code(&t), kTaskResultTimedOut);
}

}  // namespace
