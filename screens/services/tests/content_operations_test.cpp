/*
 * Runs the task manager's content operations, each a begin followed by polls, against package
 * folders written for the test on the default storage device. The fixture builds folders, profile
 * and manager in that order and takes them down in reverse. PollToEnd drives an operation and
 * counts its busy answers, so a scripted number of pending polls can be compared exactly. Opens
 * are confirmed by reading a file through the mounted path. Injected errors and a missing device
 * supply the failures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xoverlapped.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/service_data.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tests/content_host.h"
#include "tools/fixtures/system_service_writer.h"

namespace fs = std::filesystem;

namespace {

// Unlike the signed-in profile of the shared header, its answer can be changed by a test while the
// profile manager already points at it.
class ReadyProfile final : public ProfileHandler {
 public:
  uint32_t IsUserSignedInToLive(int32_t) override { return ready; }
  uint32_t ready = 1;
};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class ContentOperationsTest : public ::testing::Test {
 protected:
  ContentOperationsTest() : heaps_(4 << 20) {}
  void SetUp() override {
    root_ = services_test::UseFreshHostRoots("content_ops");
    zorn::xapi::ResetPendingOperations();
    const fs::path device = zorn::xapi::StorageDeviceFolder(zorn::xapi::kDefaultStorageDeviceId);
    // PKG_B is written first on purpose: the tests expect PKG_A at index 0, so the list order
    // cannot come from the order of writing.
    fixtures::WritePackageFolder(device, kContentTypePackage, "PKG_B", {{"data.txt", Bytes("second")}});
    fixtures::WritePackageFolder(device, kContentTypePackage, "PKG_A", {{"data.txt", Bytes("first")}});
    services_test::CreateProfileManagerWith(&profile_);
    CreateSystemTaskManager();
    ASSERT_NE(gSystemTaskManager, nullptr);
    m_ = gSystemTaskManager;
  }
  void TearDown() override {
    DestroySystemTaskManager();
    services_test::DestroyProfileManagerOfTest();
    zorn::xapi::ClearInjectedErrors();
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::ResetStorageDevices();
    fs::remove_all(root_);
  }
  // Polls with the system clock ticking between polls; the polls that answered 1.
  template <typename Poll>
  int PollToEnd(Poll poll) {
    // Counts only the non-zero answers: two pending polls give the answers 1, 1, 0 and the result
    // 2. The limit of 100 ends the loop when an operation never completes.
    int busy = 0;
    while (poll() != 0 && busy < 100) {
      ++busy;
      zorn::xapi::PollPendingOperations();
    }
    return busy;
  }
  int Enumerate() {
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function returning
    // void.
    EXPECT_EQ(m_->BeginContentEnumeration(), 1);
    return PollToEnd([this] { return m_->PollContentEnumeration(); });
  }
  std::string ReadFileText(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A marker text keeps a file that cannot be opened apart from an empty one; the tests use it
    // to see that a package is unmounted.
    if (file == INVALID_HANDLE_VALUE) return "<none>";
    char buffer[64] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer) - 1, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
  }

  engine_test::ArenaHeaps heaps_;
  fs::path root_;
  ReadyProfile profile_;
  SystemTaskManager* m_ = nullptr;
};

TEST_F(ContentOperationsTest, EnumerationListsThePackagesOfEveryDevice) {
  zorn::xapi::SetPendingPolls("XamEnumerate", 2);
  EXPECT_EQ(Enumerate(), 2);
  EXPECT_EQ(m_->GetContentCount(), 2u);
  EXPECT_STREQ(m_->contentList[0].szFileName, "PKG_A");
  EXPECT_STREQ(m_->contentList[1].szFileName, "PKG_B");
  EXPECT_EQ(m_->GetContentDeviceId(1), zorn::xapi::kDefaultStorageDeviceId);
  // Two items are listed, so 1 is the last valid index; the index just past the items and a
  // negative one both answer device 0.
  EXPECT_EQ(m_->GetContentDeviceId(2), 0u);
  EXPECT_EQ(m_->GetContentDeviceId(-1), 0u);
  // Completed: idle, the platform is not asked again.
  EXPECT_EQ(m_->contentIdle, 1u);
  EXPECT_EQ(m_->PollContentEnumeration(), 0);
  EXPECT_EQ(m_->enumerationHandle, nullptr);
}

TEST_F(ContentOperationsTest, RefusedAndFailedEnumerations) {
  // One failure with what it should leave: `begin` is the expected answer of the begin,
  // `idleAfterBegin` the expected idle flag right after it.
  struct Case {
    const char* what;
    uint32_t profileReady;
    const char* injectedApi;
    int32_t begin;
    uint32_t idleAfterBegin;
  };
  // The flag is preset to 1 before each begin. A profile that is not ready leaves it at 1, while a
  // refused enumerator leaves 0, so the profile is checked before the flag is cleared.
  const Case cases[] = {
      {"profile not ready", 0, nullptr, 0, 1},
      {"enumerator refused", 1, "XamContentCreateEnumerator", 0, 0},
      {"enumeration failed", 1, "XamEnumerate", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new manager for each case keeps state of the previous one out; m_ must be fetched again,
    // as the old pointer is dangling after the destroy.
    DestroySystemTaskManager();
    CreateSystemTaskManager();
    m_ = gSystemTaskManager;
    // A begin that answers 0 must keep this count; an enumeration that starts and then fails must
    // bring it to 0.
    m_->itemCount = 7;  // left from an earlier enumeration
    m_->contentIdle = 1;
    profile_.ready = c.profileReady;
    if (c.injectedApi != nullptr) zorn::xapi::InjectError(c.injectedApi, ERROR_FUNCTION_FAILED);
    EXPECT_EQ(m_->BeginContentEnumeration(), c.begin);
    EXPECT_EQ(m_->contentIdle, c.idleAfterBegin);
    if (c.begin == 0) {
      EXPECT_EQ(m_->itemCount, 7u);
    } else {
      EXPECT_EQ(PollToEnd([this] { return m_->PollContentEnumeration(); }), 0);
      EXPECT_EQ(m_->GetContentCount(), 0u);
      EXPECT_EQ(m_->contentIdle, 1u);
    }
    zorn::xapi::ClearInjectedErrors();
  }
}

TEST_F(ContentOperationsTest, EmptyDeviceEnumeratesNoItems) {
  // Only the folder goes, the device is not marked absent, so the enumeration still begins with 1
  // and just finds nothing.
  fs::remove_all(zorn::xapi::StorageDeviceFolder(zorn::xapi::kDefaultStorageDeviceId));
  Enumerate();
  EXPECT_EQ(m_->GetContentCount(), 0u);
}

TEST_F(ContentOperationsTest, OpenMountsThePackageAndCloseUnmountsIt) {
  Enumerate();
  zorn::xapi::SetPendingPolls("XamContentCreateEx", 1);
  // Index 1 is PKG_B, so reading "second" below proves that the index picked the package.
  EXPECT_EQ(m_->BeginOpenContent(1), 1);
  EXPECT_EQ(m_->currentItem, 1u);
  EXPECT_EQ(PollToEnd([this] { return m_->PollOpenContent(); }), 1);
  EXPECT_EQ(m_->IsContentOpen(), 1u);
  char path[64];
  m_->FormatContentFilePath(1, path, sizeof(path), "data.txt");
  EXPECT_EQ(ReadFileText(path), "second");
  EXPECT_EQ(m_->BeginCloseContent(1), 1);
  EXPECT_EQ(PollToEnd([this] { return m_->PollCloseContent(); }), 0);
  EXPECT_EQ(m_->IsContentOpen(), 1u);  // a close leaves the flag
  // Since the flag stays set after a close, the failing read is what shows the unmount.
  EXPECT_EQ(ReadFileText(path), "<none>");
}

TEST_F(ContentOperationsTest, RefusedOpensCompleteAsFailed) {
  Enumerate();
  // The device is gone: the platform refuses at once; the poll ends at once.
  zorn::xapi::SetStorageDevicePresent(zorn::xapi::kDefaultStorageDeviceId, false);
  // The open has to overwrite this value; otherwise the poll would keep seeing a pending
  // operation.
  m_->contentOverlapped.Internal = kOperationPending;  // stale from an earlier operation
  EXPECT_EQ(m_->BeginOpenContent(0), 1);  // the stand-in answers pending and completes with the error
  EXPECT_EQ(m_->PollOpenContent(), 0);
  EXPECT_EQ(m_->IsContentOpen(), 0u);
  // An index outside the list never reaches the platform.
  EXPECT_EQ(m_->BeginOpenContent(static_cast<int32_t>(kContentListRecords)), 0);
  EXPECT_EQ(m_->PollOpenContent(), 0);
  EXPECT_EQ(m_->IsContentOpen(), 0u);
  EXPECT_EQ(m_->BeginOpenContent(-1), 0);
  EXPECT_EQ(m_->PollOpenContent(), 0);
}

TEST_F(ContentOperationsTest, AClosePlatformRejectsStillAnswersOne) {
  Enumerate();
  zorn::xapi::InjectError("XamContentClose", ERROR_FUNCTION_FAILED);
  // The begin does not pass the platform's error on, and the poll still ends at once.
  EXPECT_EQ(m_->BeginCloseContent(0), 1);
  EXPECT_EQ(m_->PollCloseContent(), 0);
}

TEST_F(ContentOperationsTest, FilePathsAreBoundedAndUseBackslashes) {
  // Nothing is enumerated here: the path is formed from the index alone, whether or not an item is
  // listed there.
  char buffer[64];
  std::memset(buffer, 'x', sizeof(buffer));
  // With size 0 not even a terminator may be written, so the fill byte must survive.
  m_->FormatContentFilePath(3, buffer, 0, "a/b.bin");
  EXPECT_EQ(buffer[0], 'x');
  m_->FormatContentFilePath(3, buffer, 1, "a/b.bin");
  EXPECT_STREQ(buffer, "");
  m_->FormatContentFilePath(3, buffer, sizeof(buffer), "a/b.bin");
  EXPECT_STREQ(buffer, "dlc3:\\a\\b.bin");
  std::memset(buffer, 'x', sizeof(buffer));
  // Seven characters and the terminator fit, so the path is cut inside the name. The fill with 'x'
  // would expose a missing terminator.
  m_->FormatContentFilePath(3, buffer, 8, "long/name.bin");
  EXPECT_EQ(buffer[7], 0);
  EXPECT_LT(std::strlen(buffer), 8u);
  char root[kContentRootNameBytes];
  m_->FormatContentRootName(12, root);
  EXPECT_STREQ(root, "dlc12");
}

}  // namespace
