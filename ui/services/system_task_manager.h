// The system task manager, made once at boot.
#pragma once

#include <cstdint>

class SystemTaskManager {
 public:
  SystemTaskManager() = default;
  virtual ~SystemTaskManager();
  SystemTaskManager(const SystemTaskManager&) = delete;
  SystemTaskManager& operator=(const SystemTaskManager&) = delete;

  uint32_t taskCount = 0;
};

// Null while absent.
extern SystemTaskManager* gSystemTaskManager;

// Allocates, constructs and stores the manager (null when the allocation fails).
void CreateSystemTaskManager();
// Deletes it through its deleting destructor and clears the pointer.
void DestroySystemTaskManager();
