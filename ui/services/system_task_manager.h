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
  // Word A (non-zero while a system task keeps the front end from leaving)
  // and the count the system-service side's counter must reach.
  int32_t wordA = 0;
  uint32_t counterTarget = 1;
};

// The count the system-service side keeps of its finished tasks.
inline uint32_t gSystemServiceCounter = 0;
// Word A; 0 without a manager.
int32_t GetSystemTaskWordA();
// 1 when the system-service counter has reached the manager's target (1
// without a manager).
uint32_t CompareSystemTaskCounter();

// Null while absent.
extern SystemTaskManager* gSystemTaskManager;

// Allocates, constructs and stores the manager (null when the allocation fails).
void CreateSystemTaskManager();
// Deletes it through its deleting destructor and clears the pointer.
void DestroySystemTaskManager();
