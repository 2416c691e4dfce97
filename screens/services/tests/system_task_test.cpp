/*
 * Drives the system task functions, the task manager's title storage download and its block
 * conversion, with a fake task, a fake sign-in handler and a temporary game root in place of the
 * real service. Each fixture test starts with an event dispatcher and a profile manager but no hub
 * and no task manager, so a test creates just the singletons it needs. Download tests write a
 * block to the title storage file, create a manager, and alternate between polling the manager and
 * advancing the pending operations. The results are read from the manager's fields and from
 * GetSystemTaskWordA. The last two tests run without the fixture.
 */
#include "screens/services/tasks/system_task.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xstorage.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/service_data.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/title_storage.h"
#include "tools/fixtures/system_service_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;

namespace {

// A task that counts its calls and finishes after `steps` updates with `code`.
class CountingTask final : public SystemTask {
 public:
  // Done is judged by the update count alone, so a task reports 0 until Update has run `steps`
  // times, whatever its status holds.
  int32_t Poll() override { return updates >= steps ? 1 : 0; }
  int32_t Begin() override {
    ++begins;
    // Zeroing the count makes Poll report unfinished again, which lets one task object be run a
    // second time.
    updates = 0;
    return acceptBegin;
  }
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override {
    ++updates;
    seenHub = hub;
    seenManager = manager;
    // The status is written on the finishing update, so earlier updates leave whatever value it
    // had.
    if (updates >= steps) status = code;
  }
  int32_t steps = 1;
  uint32_t code = 0;
  int32_t acceptBegin = 1;
  int32_t begins = 0;
  int32_t updates = 0;
  SystemServiceHub* seenHub = nullptr;
  SystemTaskManager* seenManager = nullptr;
};

// Reports exactly one controller as signed in, so a test gets a refusal by acting for another
// index, such as user 1 while readyController is 0.
class SignedInHandler final : public ProfileHandler {
 public:
  uint32_t IsUserSignedInToLive(int32_t controller) override { return controller == readyController ? 1 : 0; }
  int32_t readyController = 0;
};

class SystemTaskTest : public ::testing::Test {
 protected:
  // The arena is a member and is built before this body runs, so the heaps exist when the
  // dispatcher is created. The destructor body likewise destroys the dispatcher before the arena
  // goes away.
  SystemTaskTest() : heaps_(8 << 20) { engine_test::CreateBootEventDispatcher(); }
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("system_task", fixtures::GameRootLayout::kSplit);
    fs::create_directories(root_ / "user" / "title_storage");
    // Pending operations and title storage state are global to the process, so they are reset here
    // to keep one test's leftovers out of the next.
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::ResetTitleStorageForTests();
    CreateProfileManager(0, 0, 0, 0);
    ASSERT_NE(gProfileManager, nullptr);
    // The manager borrows a pointer to a fixture member. TearDown has to clear it before the
    // manager is destroyed.
    gProfileManager->handler = &profile_;
  }
  void TearDown() override {
    DestroySystemServiceHubSingleton();
    DestroySystemTaskManager();
    if (gProfileManager != nullptr) gProfileManager->handler = nullptr;  // the fake is not a heap object
    DestroyProfileManager();
    zorn::xapi::ClearInjectedErrors();
    zorn::xapi::ResetPendingOperations();
    fs::remove_all(root_);
  }
  ~SystemTaskTest() override { DestroyEventDispatcher(); }

  void WriteTitleStorage(const std::vector<uint8_t>& bytes) {
    std::ofstream out(zorn::xapi::TitleStorageFile(kTitleStorageFileName), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A block as the service keeps it, counting `count` records, cut or
  // padded to `size` bytes.
  static std::vector<uint8_t> Block(uint32_t count, uint16_t version, size_t size) {
    // The count is passed apart from the empty record list, so the header can claim records the
    // bytes don't hold. Block(1, 9, 39) claims one record but has 31 bytes after the 8-byte
    // header, one short of the 32 a record takes.
    std::vector<uint8_t> b = fixtures::WriteTitleStorageBlock(0, version, {}, count);
    b.resize(size, 0);
    return b;
  }
  // Issues and polls the download to its end; the polls it took.
  int DownloadToEnd() {
    // An EXPECT is used because gtest's fatal ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_EQ(gSystemTaskManager->BeginTitleStorageDownload(), 1);
    int polls = 0;
    // The manager is polled before the operations advance, so a download that is complete at once
    // gives 0. The bound of 100 ends the loop if a download never completes.
    while (gSystemTaskManager->PollTitleStorageDownload() != 0 && polls < 100) {
      ++polls;
      zorn::xapi::PollPendingOperations();
    }
    return polls;
  }

  engine_test::ArenaHeaps heaps_;
  fs::path root_;
  SignedInHandler profile_;
};

TEST_F(SystemTaskTest, StartNeedsBothSingletonsAndThenUpdatesAndPolls) {
  CountingTask task;
  EXPECT_EQ(task.status, 0u);
  EXPECT_EQ(SystemTaskStart(&task), 0);
  CreateSystemTaskManager();
  EXPECT_EQ(SystemTaskStart(&task), 0);  // no hub
  EXPECT_EQ(task.updates, 0);
  // Leaves the hub as the only singleton for the next call, so each one is shown to be
  // insufficient by itself.
  DestroySystemTaskManager();
  CreateSystemServiceHub();
  EXPECT_EQ(SystemTaskStart(&task), 0);  // no manager
  EXPECT_EQ(task.updates, 0);
  CreateSystemTaskManager();
  ASSERT_NE(GetSystemTaskManager(), nullptr);
  // The refused starts left updates at 0, so the first accepted start makes it 1 of 2 and returns
  // 0, and the second makes it 2 and returns 1.
  task.steps = 2;
  EXPECT_EQ(SystemTaskStart(&task), 0);
  EXPECT_EQ(SystemTaskStart(&task), 1);
  EXPECT_EQ(task.seenHub, gSystemServiceHub);
  EXPECT_EQ(task.seenManager, gSystemTaskManager);
}

TEST_F(SystemTaskTest, ResetClearsTheStatusAndBeginsEvenWhenTheBeginRefuses) {
  CountingTask task;
  task.status = 4;
  EXPECT_EQ(SystemTaskIsBusy(&task), 1);
  // The refusal must come back as the result of the reset, while the status is still cleared and
  // Begin still counted.
  task.acceptBegin = 0;
  EXPECT_EQ(SystemTaskReset(&task), 0);
  EXPECT_EQ(task.status, 0u);
  EXPECT_EQ(task.begins, 1);
  EXPECT_EQ(SystemTaskIsBusy(&task), 0);
}

TEST_F(SystemTaskTest, AFinishedTaskRunsAgainAfterAReset) {
  CreateSystemServiceHub();
  CreateSystemTaskManager();
  CountingTask task;
  // A nonzero final status keeps the task busy by SystemTaskIsBusy even though the start returned
  // 1 for finished.
  task.code = 4;
  EXPECT_EQ(SystemTaskStart(&task), 1);
  EXPECT_EQ(SystemTaskIsBusy(&task), 1);
  task.code = 0;
  // Without the reset, updates would stay at 1. Begin sets it back to 0, and the next single
  // update then stores the new code 0.
  EXPECT_EQ(SystemTaskReset(&task), 1);
  EXPECT_EQ(SystemTaskStart(&task), 1);
  EXPECT_EQ(SystemTaskIsBusy(&task), 0);
}

TEST_F(SystemTaskTest, TheDownloadIsIssuedOncePerManager) {
  WriteTitleStorage(Block(0, 5, 8));
  CreateSystemTaskManager();
  ASSERT_NE(gSystemTaskManager, nullptr);
  // The profile of the acting user is not ready: refused, and a later call may try.
  gSystemTaskManager->userIndex = 1;
  EXPECT_EQ(gSystemTaskManager->BeginTitleStorageDownload(), 0);
  EXPECT_EQ(gSystemTaskManager->downloadRequested, 0u);
  EXPECT_EQ(zorn::xapi::TitleStorageDownloadCount(), 0);
  // The server path cannot be built: refused as well.
  SetSystemTaskController(0);
  // The test relies on the injected error being used up by one call: the download below succeeds
  // without clearing it.
  zorn::xapi::InjectError("XStorageBuildServerPath", ERROR_INVALID_PARAMETER);
  EXPECT_EQ(gSystemTaskManager->BeginTitleStorageDownload(), 0);
  EXPECT_EQ(gSystemTaskManager->downloadRequested, 0u);
  // No pending polls were set, so the first poll already finds the download complete.
  EXPECT_EQ(DownloadToEnd(), 0);
  EXPECT_EQ(gSystemTaskManager->downloadRequested, 1u);
  // The request flag stays set after completion, so a second begin is refused and the download
  // count remains 1.
  EXPECT_EQ(gSystemTaskManager->BeginTitleStorageDownload(), 0);
  EXPECT_EQ(zorn::xapi::TitleStorageDownloadCount(), 1);
  EXPECT_EQ(gSystemTaskManager->dataVersion, 5u);
}

TEST_F(SystemTaskTest, APendingDownloadIsPolledUntilTheRecordCompletes) {
  WriteTitleStorage(Block(0, 7, 8));
  // Each round of DownloadToEnd advances the operation once, so the manager answers nonzero three
  // times and 0 on the fourth poll.
  zorn::xapi::SetPendingPolls("XStorageDownloadToMemory", 3);
  CreateSystemTaskManager();
  EXPECT_EQ(DownloadToEnd(), 3);
  EXPECT_EQ(gSystemTaskManager->dataVersion, 7u);
  EXPECT_EQ(GetSystemTaskWordA(), 0);
}

TEST_F(SystemTaskTest, TheReplyIsConvertedFromLittleEndian) {
  fixtures::TitleStorageRecordFields record;
  record.word = 513;          // bytes 01 02 00 00
  record.halfWords[0] = 258;  // bytes 02 01
  record.halfWords[13] = 0x1234;
  std::vector<uint8_t> reply = fixtures::WriteTitleStorageBlock(0, 3, {record});
  // One record is a 4-byte word and 14 halfwords, 32 bytes, which with the 8-byte header gives 40.
  ASSERT_EQ(reply.size(), 40u);
  EXPECT_EQ(reply[8], 0x01);
  EXPECT_EQ(reply[9], 0x02);
  EXPECT_EQ(reply[12], 0x02);
  EXPECT_EQ(reply[13], 0x01);
  WriteTitleStorage(reply);
  CreateSystemTaskManager();
  DownloadToEnd();
  // The image is read with memcpy in the host's own byte order, at the offsets of the reply: the
  // record's word at 8, halfword 0 at 12 and halfword 13 at 12 + 13 * 2 = 38.
  const uint8_t* image = gSystemTaskManager->titleStorageImage;
  uint32_t count, word;
  uint16_t version, first, last;
  std::memcpy(&count, image, 4);
  std::memcpy(&version, image + 6, 2);
  std::memcpy(&word, image + 8, 4);
  std::memcpy(&first, image + 12, 2);
  std::memcpy(&last, image + 38, 2);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(version, 3u);
  EXPECT_EQ(word, 513u);
  EXPECT_EQ(first, 258u);
  EXPECT_EQ(last, 0x1234u);
  EXPECT_EQ(gSystemTaskManager->dataVersion, 3u);
}

TEST_F(SystemTaskTest, RepliesThatAreNotTheBlockSetTheFailedWord) {
  struct Case {
    const char* what;
    std::vector<uint8_t> reply;
    DWORD injected;
    uint32_t failed;
    uint32_t version;
  };
  // The division rounds down, so this is the highest count whose records fit in a block one byte
  // shorter than the image. Block pads whatever remains with zeros.
  const uint32_t fullCount =
      (kTitleStorageImageBytes - 1 - kTitleStorageHeaderBytes) / kTitleStorageRecordBytes;
  // An injected value of 0 means no error. Failing rows expect version 0 although their blocks
  // carry 9, so a rejected reply must not leave its version in the manager.
  const Case cases[] = {
      {"largest block the image takes", Block(fullCount, 9, kTitleStorageImageBytes - 1), 0, 0, 9},
      {"as large as the image", Block(0, 9, kTitleStorageImageBytes), 0, 1, 0},
      {"counts a record it lacks", Block(1, 9, 39), 0, 1, 0},
      {"counts more records than the image holds", Block(0xFFFFFFFFu, 9, 8), 0, 1, 0},
      {"shorter than its header", Block(0, 9, 6), 0, 1, 0},
      {"download error", Block(0, 9, 8), ERROR_ACCESS_DENIED, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTitleStorage(c.reply);
    if (c.injected != 0) zorn::xapi::InjectError("XStorageDownloadToMemory", c.injected);
    // A manager issues its download once, so every case needs a new one, deleted again at the end
    // of the loop body.
    CreateSystemTaskManager();
    DownloadToEnd();
    EXPECT_EQ(static_cast<uint32_t>(GetSystemTaskWordA()), c.failed);
    EXPECT_EQ(gSystemTaskManager->dataVersion, c.version);
    DestroySystemTaskManager();
  }
  // A missing file fails the same way.
  fs::remove(zorn::xapi::TitleStorageFile(kTitleStorageFileName));
  CreateSystemTaskManager();
  DownloadToEnd();
  EXPECT_EQ(GetSystemTaskWordA(), 1);
}

TEST_F(SystemTaskTest, AManagerDeletedMidDownloadLeavesNothingPending) {
  WriteTitleStorage(Block(0, 7, 8));
  zorn::xapi::SetPendingPolls("XStorageDownloadToMemory", 5);
  CreateSystemTaskManager();
  EXPECT_EQ(gSystemTaskManager->BeginTitleStorageDownload(), 1);
  // One operation is in flight here. Destroying the manager has to withdraw it, or it could
  // complete for a manager that no longer exists.
  EXPECT_EQ(zorn::xapi::PendingOperationCount(), 1u);
  DestroySystemTaskManager();
  EXPECT_EQ(zorn::xapi::PendingOperationCount(), 0u);
}

TEST_F(SystemTaskTest, TheCounterComparesTheEntriesLevelWithTheDataVersion) {
  EXPECT_EQ(GetSystemTaskWordA(), 0);
  EXPECT_EQ(CompareSystemTaskCounter(), 0u);  // no manager: 1 against level 1
  CreateSystemTaskManager();
  // The result turns to 1 once the version is above 1. 0xFFFF is the largest version the block's
  // 16-bit field can carry.
  const struct {
    uint32_t version;
    uint32_t expected;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {0xFFFF, 1}};
  for (const auto& c : cases) {
    gSystemTaskManager->dataVersion = c.version;
    EXPECT_EQ(CompareSystemTaskCounter(), c.expected) << c.version;
  }
}

TEST(TitleStorageBlock, ConversionStaysInsideTheDeliveredBytes) {
  // The header counts two records, which need 8 + 2 * 32 = 72 bytes, but the block is resized to
  // 40 and holds just one.
  std::vector<uint8_t> block = {2, 0, 0, 0, 0, 0, 1, 0};
  block.resize(8 + 32, 0xAB);
  EXPECT_FALSE(ConvertTitleStorageBlock(block.data(), block.size()));
  EXPECT_EQ(block[0], 2);  // nothing converted
  EXPECT_FALSE(ConvertTitleStorageBlock(nullptr, 0));
}

}  // namespace

namespace {

// The manager's own heap is larger than the boot-singleton tables' heap 0.
TEST(SystemTaskManagerSingleton, CreateSetsAndDestroyClearsAndAFullHeapLeavesNull) {
  engine_test::ArenaHeaps heaps(4 << 20, 1, 1024);
  CreateSystemTaskManager();
  ASSERT_NE(gSystemTaskManager, nullptr);
  EXPECT_EQ(gSystemTaskManager->itemCount, 0u);
  EXPECT_EQ(gSystemTaskManager->downloadRequested, 0u);
  DestroySystemTaskManager();
  EXPECT_EQ(gSystemTaskManager, nullptr);
  // A second destroy must be harmless when the singleton is already null.
  DestroySystemTaskManager();
  EXPECT_EQ(gSystemTaskManager, nullptr);
  std::vector<void*> held;
  // Going from large to small sizes lets the later passes fill the gaps the earlier ones left,
  // until not even 16 bytes can be had.
  for (uint32_t size : {65536u, 4096u, 256u, 16u})
    while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  CreateSystemTaskManager();
  EXPECT_EQ(gSystemTaskManager, nullptr);
  // The blocks go back while the local arena still exists, since it is destroyed at the end of the
  // test.
  for (void* block : held) HeapFree(block, kAllocPlain);
}

}  // namespace
