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
  // Word A (0 while no system task holds the services) and the counter the
  // front end compares with the value it expects.
  uint32_t wordA = 0;
  uint32_t counter = 0;
  uint32_t expectedCounter = 0;
};

// Null while absent.
extern SystemTaskManager* gSystemTaskManager;

// Allocates, constructs and stores the manager (null when the allocation fails).
void CreateSystemTaskManager();
// Deletes it through its deleting destructor and clears the pointer.
void DestroySystemTaskManager();

// Word A of the manager, 0 without one.
uint32_t GetSystemTaskWordA(const SystemTaskManager* manager);
// 1 when the manager's counter is the expected value; 0 without a manager.
uint32_t CompareSystemTaskCounter(const SystemTaskManager* manager);
