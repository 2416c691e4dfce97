// What the content suites of the system services run on: fresh host
// folders, a profile handler whose users are signed in online, and the
// content items of a task manager closed again.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/host_roots.h"
#include "runtime/xapi/xdevice.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"

namespace services_test {

// Game data and user data below a fresh folder "gorvane_<name>_<pid>" of
// the temporary folder, the storage devices emptied; answers the folder.
inline std::filesystem::path UseFreshHostRoots(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("gorvane_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  zorn::HostRoots roots;
  roots.gameData = dir / "game";
  roots.userData = dir / "user";
  fs::create_directories(roots.gameData);
  zorn::xapi::SetRoots(roots);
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

}  // namespace services_test
