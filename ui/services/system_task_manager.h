// The system task manager, made once at boot.
#pragma once

#include <cstdint>

#include "base/blob.h"

class SystemServiceHub;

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

// The hub's system task (one at a time). StartSystemTask sets up and
// starts its operation for the subject when none runs (1), else refuses
// (0); the operation writes its result word when it ends, unless the word
// was released first (ReleaseSystemTaskResult: its owner goes away while
// the operation runs). On the desktop an operation ends at its next poll
// with result 0; tests script the polls it stays pending, its result and
// its failure word (SystemTaskScript).
uint32_t StartSystemTask(SystemServiceHub* hub, void* subject, int32_t* result, uint32_t heapIndex,
                         int32_t flag);
void ReleaseSystemTaskResult(const int32_t* result);
// 1 when the system task runs no operation or its operation has ended (the
// end reported now), else 0.
uint32_t CallSystemTaskManager(SystemServiceHub* hub);
// Non-zero when the last operation failed.
uint32_t GetWordAFlag(SystemServiceHub* hub);
struct SystemTaskScript {
  int32_t pendingPolls = 0;      // polls an operation stays running
  int32_t completionResult = 0;  // the result word it writes
  uint32_t fails = 0;            // its end sets the failure word
};
extern SystemTaskScript gSystemTaskScript;
// The operation's subject while one runs (null otherwise).
void* RunningSystemTaskSubject();

// A title storage record (the set-B item record): a 32-bit key, then
// fourteen 16-bit words (head, twelve values, last), 32 bytes, little-
// endian. False, and out untouched, when fewer than 32 bytes are there.
inline constexpr uint32_t kTitleStorageRecordBytes = 32;
struct TitleStorageRecord {
  uint32_t key = 0;
  uint16_t head = 0;
  uint16_t values[12] = {};
  uint16_t last = 0;
};
bool ConvertTitleStorageRecord(ByteView bytes, TitleStorageRecord* out);

// Null while absent.
extern SystemTaskManager* gSystemTaskManager;

// Allocates, constructs and stores the manager (null when the allocation fails).
void CreateSystemTaskManager();
// Deletes it through its deleting destructor and clears the pointer.
void DestroySystemTaskManager();
