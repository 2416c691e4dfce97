// What the content suites of the system services run on: fresh host
// folders, a profile handler whose users are signed in online, the content
// items of a task manager closed again, and a hub over a manager of the
// suite's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "runtime/host_roots.h"
#include "runtime/xapi/xdevice.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/hub_content.h"
#include "tools/fixtures/temp_game_root.h"

namespace services_test {

// Game data and user data below a fresh folder "gorvane_<name>_<pid>" of
// the temporary folder, the storage devices emptied; answers the folder.
inline std::filesystem::path UseFreshHostRoots(const std::string& name) {
  const std::filesystem::path dir = fixtures::MakeTempGameRoot(name, fixtures::GameRootLayout::kSplit);
  std::filesystem::create_directories(dir / "game");
  zorn::xapi::ResetStorageDevices();
  return dir;
}

class SignedInProfile final : public ProfileHandler {
 public:
  uint32_t IsUserSignedInToLive(int32_t) override { return 1; }
};

// The profile manager made with the handler, and taken down again (the
// handler is not a heap object: it is taken back first).
inline void CreateProfileManagerWith(ProfileHandler* handler) {
  CreateProfileManager(0, 0, 0, 0);
  gProfileManager->handler = handler;
}
inline void DestroyProfileManagerOfTest() {
  if (gProfileManager != nullptr) gProfileManager->handler = nullptr;
  DestroyProfileManager();
}

// The manager's content enumeration run to its end.
inline void EnumerateContent(SystemTaskManager* manager) {
  ASSERT_EQ(manager->BeginContentEnumeration(), 1);
  while (manager->PollContentEnumeration() != 0) {
  }
}
// Content item i opened, its open polled to its end.
inline void OpenContent(SystemTaskManager* manager, int32_t i) {
  manager->BeginOpenContent(i);
  while (manager->PollOpenContent() != 0) {
  }
}

// Each of the manager's content items closed through the manager's own
// close (not a recording override's).
inline void CloseEveryContent(SystemTaskManager* manager) {
  for (int32_t i = 0; i < int32_t(manager->itemCount); ++i) {
    manager->SystemTaskManager::BeginCloseContent(i);
    manager->PollCloseContent();
  }
}

// A task manager that records the items it was asked to open and close.
class RecordingManager final : public SystemTaskManager {
 public:
  int32_t BeginOpenContent(int32_t index) override {
    opened.push_back(index);
    return SystemTaskManager::BeginOpenContent(index);
  }
  int32_t BeginCloseContent(int32_t index) override {
    closed.push_back(index);
    return SystemTaskManager::BeginCloseContent(index);
  }
  std::vector<int32_t> opened;
  std::vector<int32_t> closed;
};

// A suite's fixture: heaps of `arenaBytes`, the boot dispatcher and fresh
// host folders named for the suite from its construction on; the signed-in
// profile and the hub over a recording manager for each test. A suite with
// more to set up calls OpenHub, CloseHub and ClearHost around its own work.
class ContentHubTest : public ::testing::Test {
 protected:
  ContentHubTest(size_t arenaBytes, const char* name) : heaps_(arenaBytes, 1, 2048) {
    engine_test::CreateBootEventDispatcher();
    dir_ = UseFreshHostRoots(name);
  }
  ~ContentHubTest() override { DestroyEventDispatcher(); }
  void SetUp() override { OpenHub(); }
  void TearDown() override {
    CloseHub();
    ClearHost();
  }

  void OpenHub() {
    CreateProfileManagerWith(&profile_);
    manager_ = new RecordingManager();
    gSystemTaskManager = manager_;
    CreateSystemServiceHub();
    ASSERT_NE(gSystemServiceHub, nullptr);
    hub_ = gSystemServiceHub;
  }
  // With `releaseEntries` the entries' packs are released before the hub
  // goes: a pack left loaded would keep its files registered into the next
  // test.
  void CloseHub(bool releaseEntries = false) {
    CloseEveryContent(manager_);
    if (releaseEntries && gSystemServiceHub != nullptr) HubReleaseEntries(gSystemServiceHub);
    DestroySystemServiceHubSingleton();
    gSystemTaskManager = nullptr;
    delete manager_;
    manager_ = nullptr;
    DestroyProfileManagerOfTest();
  }
  // The errors injected and the storage devices cleared, the folders gone.
  void ClearHost() {
    zorn::xapi::ClearInjectedErrors();
    zorn::xapi::ResetStorageDevices();
    std::filesystem::remove_all(dir_);
  }

  engine_test::ArenaHeaps heaps_;
  std::filesystem::path dir_;
  SignedInProfile profile_;
  RecordingManager* manager_ = nullptr;
  SystemServiceHub* hub_ = nullptr;
};

}  // namespace services_test
