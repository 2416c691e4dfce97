// The profile manager answering through a test's own handler, and the
// system task manager with a data version above the entries' level, so the
// entries' counter passes: for the menus and panels that ask who is signed
// in.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"

namespace menu_test {

inline void CreateSignedInManagers(ProfileHandler* handler) {
  CreateProfileManager(0, 0, 0, GetThreadHeap());
  ASSERT_NE(gProfileManager, nullptr);
  DeleteHeapObject(gProfileManager->handler, 1);
  gProfileManager->handler = handler;
  CreateSystemTaskManager();
  ASSERT_NE(gSystemTaskManager, nullptr);
  gSystemTaskManager->dataVersion = 2;
}

// The handler is the test's, not a heap object: let go of it first.
inline void DestroySignedInManagers() {
  DestroySystemTaskManager();
  if (gProfileManager != nullptr) gProfileManager->handler = nullptr;
  DestroyProfileManager();
}

}  // namespace menu_test
