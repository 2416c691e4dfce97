// The online start and stop tasks: the start activates the hub, starts voice
// chat with the message's words and, when its results are collected, names
// the user and raises the online word; a result record of another kind or a
// parameter record of another kind fails; the stop undoes all of it.
#include "online/tasks/online_start_task.h"

#include <gtest/gtest.h>

#include "online/requests/search_task_records.h"
#include "online/root/online_object.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/voice_chat_manager.h"
#include "online/services/voice_engine_host.h"
#include "online/tasks/task_driver.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xvoice.h"

namespace {

// Creates each task with OnlineTaskDriver, steps it with Update and then checks the hub, the voice
// chat objects and the member registry it acted on. The work happens in the updates; GetResults is
// a separate last step, and the start's online word depends on it. The tests delete the tasks they
// are given. Because the hub, registry and voice manager are reached through global functions, the
// fixture sets them up and takes them down around each test.
class OnlineStartTaskTest : public ::testing::Test {
 protected:
  OnlineStartTaskTest() {
    hub_ = CreateNotificationHub();
    sessions_ = CreateMemberRegistry();
    // Voice is stopped up front so that a test begins without an engine, whatever ran before it in
    // the process.
    GetVoiceChatManager()->StopVoice();
  }
  // This body runs before the members are destroyed, so the fixture's heap still exists while the
  // singletons are taken down.
  ~OnlineStartTaskTest() override {
    GetVoiceChatManager()->StopVoice();
    DestroyMemberRegistry();
    DestroyNotificationHub();
  }

  // Steps the task until it completes (bounded).
  static void RunToEnd(OnlineTaskCore* task) {
    // The bound turns a task that never completes into a failed check in the test instead of a
    // hang; the helper itself reports nothing.
    for (int i = 0; i < 16 && task->IsComplete() == 0; ++i) task->Update();
  }

  // Sets only the words the tests follow: words[0] comes back as startArgB, and words[2] as both
  // engineWordA and voiceArgCopy. words[1] stays as the message's constructor leaves it.
  static void FillStart(OnlineStartMessage* m) {
    OnlineStartMessage& message = *m;
    message.userByte = 0;
    message.words[0] = 4;     // remote talkers
    message.words[2] = 2;     // the engine's hardware thread
    message.words[3] = 0x33;  // its last word
  }

  online_test::OnlineHeapFixture fixture_{1u << 20};
  NotificationHub* hub_ = nullptr;
  MemberRegistry* sessions_ = nullptr;
};

TEST_F(OnlineStartTaskTest, StartActivatesTheHubStartsVoiceAndNamesTheUser) {
  ASSERT_NE(hub_, nullptr);
  ASSERT_NE(sessions_, nullptr);
  // The hub is switched off first, so that the active word seen later can only come from the start
  // task.
  hub_->Deactivate();
  OnlineStartMessage message;
  FillStart(&message);
  OnlineTaskCore* task = OnlineTaskDriver(kOnlineStartTaskKind, &message, 5.0f);
  ASSERT_NE(task, nullptr);
  RunToEnd(task);
  ASSERT_EQ(task->IsComplete(), 1u);
  EXPECT_EQ(task->GetResultCode(), 0u);
  EXPECT_EQ(hub_->active, 1u);
  const VoiceChatManager* voice = GetVoiceChatManager();
  EXPECT_EQ(voice->startArgA, 1u);  // one local talker
  EXPECT_EQ(voice->startArgB, 4u);
  const VoiceEngineHost* host = GetVoiceEngineHost();
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host->engine, nullptr);
  EXPECT_EQ(host->engineWordA, 2u);
  EXPECT_EQ(host->engineWordB, kOnlineStartVoiceLast);
  EXPECT_EQ(zorn::xapi::LiveVoiceEngines(), 1);
  EXPECT_EQ(sessions_->voiceArgCopy, 2u);
  // The online word rises only when the results are collected.
  EXPECT_EQ(sessions_->onlineActive, 0u);

  OnlineStartReply reply;
  EXPECT_EQ(task->GetResults(&reply), 1u);
  uint64_t id = 0;
  // The expected id and name are read from the platform for user 0, the index given in userByte,
  // so the test depends on no fixed profile.
  XUserGetXUID(0, &id);
  char name[kOnlineStartNameBytes] = {};
  XUserGetName(0, name, kOnlineStartNameBytes);
  EXPECT_EQ(reply.id.value, id);
  // The reply's name may be a null pointer, which counts as an empty name here.
  EXPECT_STREQ(reply.name.data != nullptr ? reply.name.data : "", name);
  EXPECT_EQ(sessions_->onlineActive, 1u);
  OnlineDelete(task, 1);
}

TEST_F(OnlineStartTaskTest, AResultRecordOfAnotherKindFailsAndLeavesTheOnlineWord) {
  OnlineStartMessage message;
  FillStart(&message);
  OnlineTaskCore* task = OnlineTaskDriver(kOnlineStartTaskKind, &message, 5.0f);
  ASSERT_NE(task, nullptr);
  RunToEnd(task);
  EXPECT_EQ(task->GetResultCode(), 0u);
  EXPECT_NE(GetVoiceEngineHost(), nullptr);  // the work is done
  EmptyTaskReply other(kOnlineStopTaskKind);
  EXPECT_EQ(task->GetResults(&other), 0u);
  // Refusing the record replaces the earlier success code 0, although the task's work was
  // complete.
  EXPECT_EQ(task->GetResultCode(), kTaskResultFailed);
  EXPECT_EQ(task->GetResults(nullptr), 0u);
  EXPECT_EQ(sessions_->onlineActive, 0u);
  OnlineDelete(task, 1);
}

TEST_F(OnlineStartTaskTest, AParameterRecordOfAnotherKindIsRefused) {
  hub_->Deactivate();
  task_test::KindRecord wrong(kOnlineStopTaskKind);
  OnlineTaskCore* task = OnlineTaskDriver(kOnlineStartTaskKind, &wrong, 5.0f);
  // The driver creates the task even for a wrong record; the refusal shows only once the task
  // runs, and before the hub or voice is touched.
  ASSERT_NE(task, nullptr);
  RunToEnd(task);
  EXPECT_EQ(task->GetResultCode(), kTaskResultBadParams);
  EXPECT_EQ(hub_->active, 0u);
  EXPECT_EQ(GetVoiceEngineHost(), nullptr);
  OnlineDelete(task, 1);
}

TEST_F(OnlineStartTaskTest, StopDeactivatesTheHubStopsVoiceAndLowersTheOnlineWord) {
  OnlineStartMessage message;
  FillStart(&message);
  OnlineTaskCore* start = OnlineTaskDriver(kOnlineStartTaskKind, &message, 5.0f);
  ASSERT_NE(start, nullptr);
  RunToEnd(start);
  OnlineStartReply reply;
  // Collecting the start's results raises the online word; without this call the later check for 0
  // would prove nothing.
  ASSERT_EQ(start->GetResults(&reply), 1u);
  OnlineDelete(start, 1);
  ASSERT_EQ(sessions_->onlineActive, 1u);

  OnlineStopMessage none;
  OnlineTaskCore* stop = OnlineTaskDriver(kOnlineStopTaskKind, &none, 5.0f);
  ASSERT_NE(stop, nullptr);
  RunToEnd(stop);
  EXPECT_EQ(stop->GetResultCode(), 0u);
  EXPECT_EQ(hub_->active, 0u);
  EXPECT_EQ(GetVoiceEngineHost(), nullptr);
  // The stop has nothing to hand back and accepts null, where the start refuses it.
  EXPECT_EQ(stop->GetResults(nullptr), 1u);
  EXPECT_EQ(sessions_->onlineActive, 0u);
  OnlineDelete(stop, 1);
}

TEST_F(OnlineStartTaskTest, AFailingVoiceStartEndsTheStartAndLeavesTheHubActive) {
  hub_->Deactivate();
  // The injected error makes the creation of the voice engine fail, after the hub step has already
  // been done.
  zorn::xapi::InjectError("XVoiceCreateEngine", 0x8007000E);
  OnlineStartMessage message;
  FillStart(&message);
  OnlineTaskCore* task = OnlineTaskDriver(kOnlineStartTaskKind, &message, 5.0f);
  ASSERT_NE(task, nullptr);
  RunToEnd(task);
  EXPECT_EQ(task->GetResultCode(), kTaskResultNoVoice);
  // The failed start does not undo the hub's activation, so the hub stays active without voice.
  EXPECT_EQ(hub_->active, 1u);
  EXPECT_EQ(GetVoiceEngineHost(), nullptr);
  OnlineDelete(task, 1);
}

TEST_F(OnlineStartTaskTest, TheWaitsForTheHubEndWithoutAHubOrAtTheTimeOut) {
  OnlineStopMessage none;
  {
    DestroyNotificationHub();
    OnlineTaskCore* stop = OnlineTaskDriver(kOnlineStopTaskKind, &none, 5.0f);
    ASSERT_NE(stop, nullptr);
    RunToEnd(stop);
    EXPECT_EQ(stop->GetResultCode(), kTaskResultFailed);
    OnlineDelete(stop, 1);
    // hub_ would otherwise still hold the destroyed hub, and the second half of the test uses it.
    hub_ = CreateNotificationHub();
  }
  hub_->Activate();
  OnlineTaskCore* stop = OnlineTaskDriver(kOnlineStopTaskKind, &none, 5.0f);
  ASSERT_NE(stop, nullptr);
  stop->Update();    // Validate
  stop->Update();    // Start: the hub is asked to deactivate
  hub_->active = 1;  // a hub whose word does not follow
  // The clock stands still during these updates, so the task can only go on waiting.
  for (int i = 0; i < 4; ++i) stop->Update();
  EXPECT_EQ(stop->IsComplete(), 0u);
  // The time-out is 5.0 seconds, so 5001 ms puts the clock just past it.
  fixture_.Advance(5001);
  RunToEnd(stop);
  EXPECT_EQ(stop->GetResultCode(), kTaskResultTimedOut);
  OnlineDelete(stop, 1);
}

}  // namespace
