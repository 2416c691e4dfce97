// The storage tasks through the task table and the platform's title storage:
// an enumeration delivers the total and one record per file (name from the
// last separator, owner, size, type), the empty pattern lists every file; the
// path request reports whether the file is there and ignores a cancel
// message; a download fills the caller's block and answers progress; the
// name limit, the sign-in check, storage kinds, and enumeration entries of
// another type or with paths past the buffer.
#include "online/tasks/storage_tasks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_records.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xstorage.h"
#include "tools/fixtures/temp_game_root.h"

namespace {

namespace fs = std::filesystem;
// Signed in as user 0 and expected as the owner of the records listed.
constexpr uint64_t kStorageOwner = 0x0009000000000042ull;

class StorageTasksTest : public ::testing::Test {
 protected:
  // The directory has to exist before Write is called, because a file stream does not create one.
  // The three files have 10, 3 and 1 bytes, and two of them match "ghost_*".
  StorageTasksTest() {
    root_ = fixtures::MakeTempGameRoot("storage_tasks", fixtures::GameRootLayout::kSplit);
    fs::create_directories(root_ / "user" / "title_storage");
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSigninStateSilently(0, eXUserSigninState_SignedInToLive);
    zorn::xapi::SetUserXuid(0, kStorageOwner);
    Write("ghost_a.bin", "0123456789");
    Write("ghost_b.bin", "abc");
    Write("replay.dat", "r");
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  // The services are destroyed before the files are removed, so no task is left working on a
  // directory that is gone.
  ~StorageTasksTest() override {
    DestroySessionServices();
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::ResetMiscForTests();
    fs::remove_all(root_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and an enumeration right after it sees all the bytes.
    std::ofstream(root_ / "user" / "title_storage" / name, std::ios::binary) << bytes;
  }
  // Lists storage kind 0 from the index first, with at most count records. A null pattern leaves
  // the text empty.
  TaskHandle Enumerate(const char* pattern, uint32_t first = 0, uint32_t count = 10) {
    StorageEnumerateMessage params;
    params.word = 0;
    params.flag = 0;
    params.extraA = first;
    params.extraB = count;
    if (pattern != nullptr) OnlineStringAssign(&params.text, pattern);
    return table_->StartTask(kStorageEnumerateTaskKind, &params, 30.0f);
  }
  void RunToEnd(const TaskHandle& t, uint32_t advanceMs = 0) {
    online_test::RunClockedToEnd(
        table_, t, {.frames = 200, .operations = true, .clock = &fixture_, .advanceMs = advanceMs});
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  fs::path root_;
  TaskTable* table_ = nullptr;
};

TEST_F(StorageTasksTest, AnEnumerationDeliversTheTotalAndOneRecordPerFile) {
  TaskHandle t = Enumerate("ghost_*");
  RunToEnd(t);
  StorageEnumerateReply out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  EXPECT_EQ(out.total, 2u);
  ASSERT_EQ(out.records.count, 2u);
  // The name starts at the last separator and includes it, hence the leading slash.
  EXPECT_EQ(std::string(OnlineStringText(&out.records.data[0].firstText)), "/ghost_a.bin");
  EXPECT_EQ(out.records.data[0].id.value, kStorageOwner);
  EXPECT_EQ(out.records.data[0].wordA, 10u);  // the file's size
  EXPECT_EQ(out.records.data[0].wordB, 1u);   // a file
  EXPECT_EQ(std::string(OnlineStringText(&out.records.data[1].firstText)), "/ghost_b.bin");
  // No name: every file; a first index skips.
  TaskHandle all = Enumerate(nullptr, 1, 10);
  RunToEnd(all);
  StorageEnumerateReply every;
  ASSERT_EQ(table_->TakeResults(&all, &every), 1u);
  // The total counts the files that match, not the records delivered: starting at index 1 leaves
  // two of the three.
  EXPECT_EQ(every.total, 3u);
  ASSERT_EQ(every.records.count, 2u);
  EXPECT_EQ(std::string(OnlineStringText(&every.records.data[1].firstText)), "/replay.dat");
}

TEST_F(StorageTasksTest, NameLimitSignInAndStorageKinds) {
  // 254 characters are the longest name accepted; one more is refused as a bad parameter.
  const std::string longest(254, 'n');
  TaskHandle fits = Enumerate(longest.c_str());
  RunToEnd(fits);
  StorageEnumerateReply out;
  EXPECT_NE(fits.words[kTicketValue], kTaskResultBadParams);
  table_->TakeResults(&fits, &out);
  const std::string tooLong(255, 'n');
  TaskHandle refused = Enumerate(tooLong.c_str());
  RunToEnd(refused);
  EXPECT_EQ(table_->TakeResults(&refused, &out), 0u);
  EXPECT_EQ(refused.words[kTicketValue], kTaskResultBadParams);
  // Asking for zero records is a bad parameter too, not an empty success.
  TaskHandle none = Enumerate("x", 0, 0);
  RunToEnd(none);
  EXPECT_EQ(table_->TakeResults(&none, &out), 0u);
  EXPECT_EQ(none.words[kTicketValue], kTaskResultBadParams);
  // A local sign-in is not enough for title storage, and the task reports this with a code of its
  // own.
  zorn::xapi::SetSigninStateSilently(0, eXUserSigninState_SignedInLocally);
  TaskHandle offline = Enumerate("x");
  RunToEnd(offline);
  EXPECT_EQ(table_->TakeResults(&offline, &out), 0u);
  EXPECT_EQ(offline.words[kTicketValue], 0x80003u);
  // The sign-in is put back so that the next refusal can come only from the storage kind.
  zorn::xapi::SetSigninStateSilently(0, eXUserSigninState_SignedInToLive);
  StorageEnumerateMessage kind;
  kind.word = 2;
  kind.extraB = 1;
  TaskHandle wrongKind = table_->StartTask(kStorageEnumerateTaskKind, &kind, 30.0f);
  RunToEnd(wrongKind);
  EXPECT_EQ(table_->TakeResults(&wrongKind, &out), 0u);
  // Kind 2 is turned away when the task is created, so the code differs from that of bad
  // parameters.
  EXPECT_EQ(wrongKind.words[kTicketValue], kTaskResultNotCreated);
}

TEST_F(StorageTasksTest, EntriesOfAnotherTypeOrPathsPastTheBufferAreRefused) {
  StorageEnumerateMessage params;
  params.word = 0;
  params.extraB = 3;
  OnlineStringAssign(&params.text, "ghost_*");
  // Built outside the table so that the entries can be altered between the end of the enumeration
  // and GetResults.
  StorageEnumerateTask task(params.Clone());
  for (int i = 0; i < 20 && !task.IsComplete(); ++i) task.Update();
  ASSERT_EQ(task.GetResultCode(), 0u);
  EXPECT_EQ(task.resultsSize, 1737u);
  // Offsets below count from the first entry. Several are odd, so the words are stored byte by
  // byte through the big-endian helpers.
  uint8_t* e = task.results + kStorageEnumHeaderBytes;
  struct Case {
    uint32_t at;
    uint32_t value;
    bool word16;
  };
  // The cases are a type other than a file's, a path two bytes before the end of the buffer, a
  // zero in the 16-bit word before the path offset, and a huge offset in the second entry. The
  // last would wrap if added in 32 bits: 0xFFFFFFF0 plus 0x20 is 0x10.
  for (const Case c : {Case{25, 4, false}, Case{57, task.resultsSize - 2, false}, Case{55, 0, true},
                       Case{kStorageEnumEntryBytes + 57, 0xFFFFFFF0u, false}}) {
    std::vector<uint8_t> saved(task.results, task.results + task.resultsSize);
    if (c.word16) {
      StoreBE16(e + c.at, uint16_t(c.value));
    } else {
      StoreBE32(e + c.at, c.value);
    }
    StorageEnumerateReply out;
    EXPECT_EQ(task.GetResults(&out), 0u) << c.at;
    EXPECT_EQ(task.GetResultCode(), kStorageResultEntryRefused);
    EXPECT_EQ(out.total, 2u);  // written before the entries are read
    // Clears the refusal and then restores the bytes, so each case meets a finished task with a
    // single damaged word.
    task.SetResult(0, 0);
    std::memcpy(task.results, saved.data(), saved.size());
  }
  StoreBE32(task.results + 4, 0x10000000);  // more entries than the buffer holds
  StorageEnumerateReply out;
  EXPECT_EQ(task.GetResults(&out), 0u);
}

TEST_F(StorageTasksTest, ThePathRequestReportsTheFileAndIgnoresACancelMessage) {
  UserQueryTextMessage params;
  params.word = 2;
  params.flag = 0;
  OnlineStringAssign(&params.text, "replay.dat");
  TaskHandle t = table_->StartTask(kStoragePathRequestTaskKind, &params, 30.0f);
  RunToEnd(t);
  PlainTaskMessage reply(kStoragePathRequestTaskKind);
  EXPECT_EQ(table_->TakeResults(&t, &reply), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  OnlineStringAssign(&params.text, "missing.dat");
  TaskHandle missing = table_->StartTask(kStoragePathRequestTaskKind, &params, 30.0f);
  RunToEnd(missing);
  EXPECT_EQ(table_->TakeResults(&missing, &reply), 0u);
  // The platform's error stands in the ticket's extra word, which tells a missing file from other
  // failures.
  EXPECT_EQ(missing.words[kTicketExtra], uint32_t(ERROR_FILE_NOT_FOUND));
  UserQueryTextMessage unnamed;
  unnamed.word = 2;
  TaskHandle noName = table_->StartTask(kStoragePathRequestTaskKind, &unnamed, 30.0f);
  RunToEnd(noName);
  EXPECT_EQ(table_->TakeResults(&noName, &reply), 0u);
  // A request without a name is refused as a bad parameter and not looked up as a missing file.
  EXPECT_EQ(noName.words[kTicketValue], kTaskResultBadParams);

  // Eight polls are needed and the loop below makes none, so the task is sure to be waiting in
  // step 4.
  zorn::xapi::SetPendingPolls("StoragePathRequest", 8);
  OnlineStringAssign(&params.text, "replay.dat");
  StoragePathRequestTask task(params.Clone());
  for (int i = 0; i < 6; ++i) task.Update();
  ASSERT_EQ(task.GetStep(), 4u);
  // The flag is set directly on the waiting task. Four more updates must neither end it nor turn
  // it into a failure.
  task.cancelled = 1;
  for (int i = 0; i < 4; ++i) task.Update();
  EXPECT_EQ(task.IsComplete(), 0u);  // still waiting
  // Eight polls use up the pending count, after which the task finishes with result 0 in spite of
  // the flag.
  for (int i = 0; i < 8; ++i) zorn::xapi::PollPendingOperations();
  for (int i = 0; i < 6 && !task.IsComplete(); ++i) task.Update();
  EXPECT_EQ(task.GetResultCode(), 0u);
}

TEST_F(StorageTasksTest, ADownloadFillsTheCallersBlockAndAnswersProgress) {
  // Filled with a byte that is not in the file, so bytes the download did not write cannot pass
  // for its data.
  std::vector<uint8_t> buffer(64, 0xEE);
  // The message carries 32-bit words, so the buffer is named by a registered handle instead of a
  // pointer. The buffer stays the test's own and must outlive the registration.
  const uint32_t handle = zorn::xapi::RegisterMessageBlock(buffer.data(), buffer.size());
  StorageDownloadMessage params;
  params.word = 2;
  params.flag = 0;
  params.userId.value = kStorageOwner;
  params.parameterA = handle;
  params.parameterB = uint32_t(buffer.size());
  OnlineStringAssign(&params.text, "ghost_a.bin");
  zorn::xapi::SetPendingPolls("XStorageDownloadToMemory", 3);
  StorageDownloadTask task(params.Clone());
  // Progress can be asked for at any time: the query is answered before the start, while waiting
  // and after the end. It gives 0 until the download is complete and then 100.
  TaskProgressQuery before;
  EXPECT_EQ(task.HandleMessage(&before), 1u);
  EXPECT_EQ(before.result, 0u);
  for (int i = 0; i < 6; ++i) task.Update();
  ASSERT_EQ(task.GetStep(), 4u);
  TaskProgressQuery pending;
  EXPECT_EQ(task.HandleMessage(&pending), 1u);
  EXPECT_EQ(pending.result, 0u);
  // Matches the three pending polls set above; with fewer the download would still be waiting.
  for (int i = 0; i < 3; ++i) zorn::xapi::PollPendingOperations();
  for (int i = 0; i < 6 && !task.IsComplete(); ++i) task.Update();
  ASSERT_EQ(task.GetResultCode(), 0u);
  TaskProgressQuery after;
  EXPECT_EQ(task.HandleMessage(&after), 1u);
  EXPECT_EQ(after.result, 100u);
  StorageDownloadReply out;
  ASSERT_EQ(task.GetResults(&out), 1u);
  // The reply holds the bytes received, 10, not the 64 the block can take.
  EXPECT_EQ(out.word, 10u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 10), "0123456789");
  zorn::xapi::ReleaseMessageBlock(handle);

  // Storage kinds 0 and 2 need a name; a block that does not cover the size is refused.
  StorageDownloadMessage unnamed;
  unnamed.word = 0;
  unnamed.flag = 0;
  TaskHandle t = table_->StartTask(kStorageDownloadTaskKind, &unnamed, 30.0f);
  RunToEnd(t);
  StorageDownloadReply reply;
  EXPECT_EQ(table_->TakeResults(&t, &reply), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
  StorageDownloadMessage unregistered;
  unregistered.word = 0;
  unregistered.flag = 0;
  // No block was registered under this number. The name and the size are given, so the handle
  // alone causes the refusal.
  unregistered.parameterA = 0x7777;
  unregistered.parameterB = 64;
  OnlineStringAssign(&unregistered.text, "ghost_a.bin");
  TaskHandle u = table_->StartTask(kStorageDownloadTaskKind, &unregistered, 30.0f);
  RunToEnd(u);
  EXPECT_EQ(table_->TakeResults(&u, &reply), 0u);
  EXPECT_EQ(u.words[kTicketValue], kTaskResultBadParams);
}

}  // namespace
