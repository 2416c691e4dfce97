// ServiceManagerAA0: the registry of pending asynchronous operations. Every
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

class OnlineOperation;

// The by-value handle of every asynchronous operation (= OperationResult =
// RequestHandle): states 0 registered, 1 running, 3 finished.
struct OperationRecord {
  uint32_t id = 0;
  uint32_t state = 0;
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

class ServiceManagerAA0 {
 public:
  ServiceManagerAA0() = default;
  ServiceManagerAA0(const ServiceManagerAA0&) = delete;
  ServiceManagerAA0& operator=(const ServiceManagerAA0&) = delete;
  virtual ~ServiceManagerAA0();  // ServiceManagerAA0Dtor: the entry storage freed

  uint32_t idCounter = 0;
  OnlineArrayHead<OperationEntry> entries;
};

ServiceManagerAA0* CreateServiceManagerAA0();
ServiceManagerAA0* GetServiceManagerAA0();
// Clears the user manager's session-service slot first.
void DestroyServiceManagerAA0();

OperationRecord ServiceAA0Register(ServiceManagerAA0* registry, uint32_t kind);
void ServiceAA0Attach(ServiceManagerAA0* registry, const OperationRecord* record, OnlineOperation* object);
void ServiceAA0Finish(ServiceManagerAA0* registry, OperationRecord* record, uint32_t code, uint32_t value);
void ServiceAA0Refresh(ServiceManagerAA0* registry, OperationRecord* record);
uint32_t ServiceAA0IsPending(ServiceManagerAA0* registry, OperationRecord* record);
uint32_t ServiceAA0Dispatch(ServiceManagerAA0* registry, const OperationRecord* record, uint32_t code);
uint32_t ServiceAA0HasEntry(ServiceManagerAA0* registry, uint32_t kind);
// Whether the registry (when it exists) holds an operation of any of these kinds.
bool AnyOperationPending(std::initializer_list<uint32_t> kinds);
uint32_t ServiceAA0HasOtherKind(ServiceManagerAA0* registry, uint32_t kind);
void ServiceAA0Update(ServiceManagerAA0* registry);
uint32_t ServiceAA0Append(ServiceManagerAA0* registry, const OperationEntry* entry);
void ServiceAA0RemoveAt(ServiceManagerAA0* registry, uint32_t index);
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
