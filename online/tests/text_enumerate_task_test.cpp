// The text enumerate task through the task table and the platform's text
// enumerator: entries delivered unchanged in order, a text never assigned
// (the empty text), no entries, a missing target, a cancel while the
// enumeration is pending (enumerator closed), and a count from the platform
// past the buffer.
#include "online/tasks/text_enumerate_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "online/online_data.h"
#include "online/requests/title_task_records.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xoverlapped.h"

namespace {

// Entries are registered with the test platform under a text, a task asks for that text, and the
// delivered entries are compared byte by byte. Plain runs go through the task table; tests that
// must stop at a given step build the task directly and update it themselves. Entry bytes count up
// from the tag and wrap at 256, so tag 50 gives 50, 51, 52 and a shifted or swapped entry shows.
// Handle counts taken before a run are compared afterwards to find an enumerator left open.
std::vector<uint8_t> TextEntry(uint8_t tag) {
  std::vector<uint8_t> e(kTextEnumEntryBytes);
  for (size_t i = 0; i < e.size(); ++i) e[i] = uint8_t(tag + i);
  return e;
}

class TextEnumerateTaskTest : public ::testing::Test {
 protected:
  // Platform state is shared by the whole process, so it is cleared before the services start. The
  // table is fetched only after CreateSessionServices, which brings it up.
  TextEnumerateTaskTest() {
    zorn::xapi::ResetPresenceForTests();
    zorn::xapi::ResetPendingOperations();
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  // The services end before the pending operations are reset, so no task is left waiting on an
  // operation that was cleared under it.
  ~TextEnumerateTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::ResetPresenceForTests();
  }
  // A null text skips the assignment altogether, which is a different state from assigning "". A
  // target of 0 stands for the missing one.
  static void Params(TextEnumerateParams* params, const char* text, uint32_t target = 0x1234) {
    params->value.value = target;
    if (text != nullptr) OnlineStringAssign(&params->text, text);
  }
  TaskHandle Start(const char* text, uint32_t target = 0x1234) {
    TextEnumerateParams params;
    Params(&params, text, target);
    return table_->StartTask(kTextEnumerateTaskKind, &params, 30.0f);
  }
  // Operations are polled after each update because the task waits on an overlapped enumeration,
  // and polling is what moves that on.
  void RunToEnd(const TaskHandle& t) { online_test::RunTaskToEnd(table_, t, {.operations = true}); }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  TaskTable* table_ = nullptr;
};

TEST_F(TextEnumerateTaskTest, EntriesArriveUnchangedInOrder) {
  zorn::xapi::SetTextEnumerationEntries("rules", {TextEntry(1), TextEntry(50), TextEntry(99)});
  const size_t handles = zorn::xapi::OpenHandleCount();
  TaskHandle t = Start("rules");
  RunToEnd(t);
  TextEnumerateResult out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  ASSERT_EQ(out.entries.count, 3u);
  EXPECT_EQ(std::vector<uint8_t>(out.entries.data[1].entry, out.entries.data[1].entry + kEnumEntryBytes),
            TextEntry(50));
  EXPECT_EQ(out.entries.data[2].entry[0], 99);
  EXPECT_EQ(zorn::xapi::OpenHandleCount(), handles);  // the enumerator is closed
}

TEST_F(TextEnumerateTaskTest, ATextNeverAssignedAsksForTheEmptyTextAndNoEntriesIsSuccess) {
  zorn::xapi::SetTextEnumerationEntries("", {TextEntry(7)});
  TaskHandle t = Start(nullptr);
  RunToEnd(t);
  TextEnumerateResult out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  ASSERT_EQ(out.entries.count, 1u);
  EXPECT_EQ(out.entries.data[0].entry[0], 7);
  // Nothing is registered under this text. The take still answers 1 with a value word of 0, so a
  // caller has to look at the count to learn that nothing was found.
  TaskHandle none = Start("nothing here");
  RunToEnd(none);
  TextEnumerateResult empty;
  ASSERT_EQ(table_->TakeResults(&none, &empty), 1u);
  EXPECT_EQ(none.words[kTicketValue], 0u);
  EXPECT_EQ(empty.entries.count, 0u);
}

TEST_F(TextEnumerateTaskTest, RefusalsAndACancelWhilePending) {
  TaskHandle noTarget = Start("rules", 0);
  RunToEnd(noTarget);
  TextEnumerateResult out;
  EXPECT_EQ(table_->TakeResults(&noTarget, &out), 0u);
  EXPECT_EQ(noTarget.words[kTicketValue], kTaskResultBadParams);
  // As many characters as the limit has bytes leaves no place for the terminating zero, so this is
  // the shortest text that is refused. The reason arrives in the ticket's extra word.
  const std::string tooLong(kTextEnumMaxTextBytes, 'x');
  TaskHandle longText = Start(tooLong.c_str());
  RunToEnd(longText);
  EXPECT_EQ(table_->TakeResults(&longText, &out), 0u);
  EXPECT_EQ(longText.words[kTicketExtra], uint32_t(ERROR_INVALID_PARAMETER));

  zorn::xapi::SetTextEnumerationEntries("rules", {TextEntry(1)});
  // 1000 polls are asked for and the loops below make none, so the enumeration cannot complete by
  // itself and only the cancel can end the task.
  zorn::xapi::SetPendingPolls("XEnumerate", 1000);
  const size_t handles = zorn::xapi::OpenHandleCount();
  TextEnumerateParams params;
  Params(&params, "rules");
  // Built without the table, so that the step and the cancel flag can be reached. The task gets
  // its own clone of the parameters.
  TextEnumerateTask task(params.Clone());
  for (int i = 0; i < 4; ++i) task.Update();
  ASSERT_EQ(task.GetStep(), 2u);
  task.cancelled = 1;
  for (int i = 0; i < 200 && !task.IsComplete(); ++i) {
    task.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the cancel worker
  }
  EXPECT_EQ(task.GetResultCode(), kTaskResultCancelled);
  EXPECT_EQ(zorn::xapi::PendingOperationCount(), 0u);
  EXPECT_EQ(zorn::xapi::OpenHandleCount(), handles);
}

TEST_F(TextEnumerateTaskTest, APlatformCountPastTheBufferIsBoundedByIt) {
  zorn::xapi::SetTextEnumerationEntries("rules", {TextEntry(1)});
  zorn::xapi::SetPendingPolls("XEnumerate", 2);
  TextEnumerateParams params;
  Params(&params, "rules");
  TextEnumerateTask task(params.Clone());
  for (int i = 0; i < 4; ++i) task.Update();
  ASSERT_EQ(task.GetStep(), 2u);
  // Exactly the two polls set above, which complete the enumeration without the task having seen
  // it yet.
  zorn::xapi::PollPendingOperations();
  zorn::xapi::PollPendingOperations();
  task.request.InternalHigh = 0x7FFFFFFF;  // what a faulty platform might claim
  // The forged count has to be written between the completion and this first update: earlier the
  // completion would overwrite it, later the task would have read the real one.
  for (int i = 0; i < 10 && !task.IsComplete(); ++i) task.Update();
  ASSERT_EQ(task.GetResultCode(), 0u);
  EXPECT_EQ(task.entryCount, kTextEnumerateEntries);
  TextEnumerateResult out;
  ASSERT_EQ(task.GetResults(&out), 1u);
  // The bounded count is also what is delivered: a full buffer of entries, although the platform
  // supplied just one, which is checked in first place.
  EXPECT_EQ(out.entries.count, kTextEnumerateEntries);
  EXPECT_EQ(out.entries.data[0].entry[0], 1);
}

}  // namespace
