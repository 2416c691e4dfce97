// The online library started over a heap of its own, its user manager in a
// given session state, and the front end's user request slots (on the
// engine's online heap, which the test's heaps must hold): for the front
// end's tests whose screens and steps ask the library whether its user is in
// a session and begin its requests. Without a session peer manager the
// library refuses the session's requests at their first poll.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "online/frontend/user_record_table.h"
#include "online/managers/user_manager.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_root.h"

namespace online_test {

class LibraryInSession {
 public:
  explicit LibraryInSession(uint32_t sessionState, uint32_t bytes = 4u << 20) : region_(bytes) {
    EXPECT_EQ(HeapCreate(&heap_, region_.data(), bytes), 1u);
    EXPECT_EQ(RegisterOnlineHeap(0, &heap_), 1u);
    root_ = FrameworkStartup();
    EXPECT_NE(root_, nullptr);
    if (root_ != nullptr) SetUserSessionState(GetUserManager(), sessionState);
    ownsSlots_ = CreateUserRecordTable() != 0;
  }
  ~LibraryInSession() {
    if (ownsSlots_) DeleteUserRecordTable();
    FrameworkShutdown();
    UnregisterOnlineHeap(0);
    FrameworkHeapDestroy(&heap_);
  }
  LibraryInSession(const LibraryInSession&) = delete;
  LibraryInSession& operator=(const LibraryInSession&) = delete;

  void SetState(uint32_t sessionState) {
    if (root_ != nullptr) SetUserSessionState(GetUserManager(), sessionState);
  }

 private:
  std::vector<uint8_t> region_;
  FrameworkHeap heap_{};
  OnlineRoot* root_ = nullptr;
  bool ownsSlots_ = false;
};

}  // namespace online_test
