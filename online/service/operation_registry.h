// OperationRegistry: the registry of pending asynchronous operations. Every
// operation is registered under an OperationKind before any work is done;
// the caller gets an OperationRecord, a by-value handle it keeps and polls.
// Once per frame the registry steps every attached operation object; a poll
// copies the object's state, result code and value into the record, and as
// soon as the state is "finished" the object is destroyed and the entry
// dropped.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "online/online_array.h"
#include "online/online_operation.h"

class OnlineOperation;

// The by-value handle of every asynchronous operation (= OperationResult =
// RequestHandle): states 0 registered, 1 running, 3 finished.
struct OperationRecord {
  uint32_t id = 0;
  uint32_t state = kOperationIdle;
  uint32_t kind = 0;
  uint32_t resultCode = 0;
  uint32_t resultValue = 0;
};

struct OperationEntry {
  OperationRecord record;
  OnlineOperation* object = nullptr;  // owned once attached
};

inline constexpr uint32_t kOperationFinished = 3;
inline constexpr uint32_t kOperationLimit = 128;
// Result codes.
inline constexpr uint32_t kOpNoStorage = 0x10000001;
inline constexpr uint32_t kOpTooMany = 0x10000002;
inline constexpr uint32_t kOpNotNow = 0x10000003;
inline constexpr uint32_t kOpBadArguments = 0x10000005;
// A later step of a running operation could not issue its request.
inline constexpr uint32_t kOpStepFailed = 0x10000008;
inline constexpr uint32_t kOpEndedByGame = 0x10000009;

class OperationRegistry {
 public:
  OperationRegistry() = default;
  OperationRegistry(const OperationRegistry&) = delete;
  OperationRegistry& operator=(const OperationRegistry&) = delete;
  virtual ~OperationRegistry();  // OperationRegistryDtor: the entry storage freed

  uint32_t idCounter = 0;
  OnlineArrayHead<OperationEntry> entries;
};

OperationRegistry* CreateOperationRegistry();
OperationRegistry* GetOperationRegistry();
// Clears the user manager's session-service slot first.
void DestroyOperationRegistry();

OperationRecord OperationRegistryRegister(OperationRegistry* registry, uint32_t kind);
void OperationRegistryAttach(OperationRegistry* registry, const OperationRecord* record,
                             OnlineOperation* object);
void OperationRegistryFinish(OperationRegistry* registry, OperationRecord* record, uint32_t code,
                             uint32_t value);
void OperationRegistryRefresh(OperationRegistry* registry, OperationRecord* record);
uint32_t OperationRegistryIsPending(OperationRegistry* registry, OperationRecord* record);
uint32_t OperationRegistryDispatch(OperationRegistry* registry, const OperationRecord* record, uint32_t code);
uint32_t OperationRegistryHasEntry(OperationRegistry* registry, uint32_t kind);
// Whether the registry (when it exists) holds an operation of any of these kinds.
bool AnyOperationPending(std::initializer_list<uint32_t> kinds);
uint32_t OperationRegistryHasOtherKind(OperationRegistry* registry, uint32_t kind);
void OperationRegistryUpdate(OperationRegistry* registry);
uint32_t OperationRegistryAppend(OperationRegistry* registry, const OperationEntry* entry);
void OperationRegistryRemoveAt(OperationRegistry* registry, uint32_t index);
// Grows the entry array (0: the growth step); 1 or 0.
uint32_t GrowEntryArray(OnlineArrayHead<OperationEntry>* head, uint32_t increment);

// Record accessors.
void ClearOperationRecord(OperationRecord* record);
uint32_t OperationSucceeded(const OperationRecord* record);
uint32_t OperationResultCode(const OperationRecord* record);
uint32_t OperationResultValue(const OperationRecord* record);
// 1 while a record names an operation that was started (a non-zero id, or
// the finished state not yet cleared).
inline bool OperationStarted(const OperationRecord* record) { return record->id != 0 || record->state == 3; }
