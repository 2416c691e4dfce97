/*
 * Keeps a single table of entries, each joining an operation's record to the object that does its
 * work. Register adds an entry and hands out a copy of its record; Attach then gives the entry its
 * object, which the registry owns from there on. Update steps the objects but leaves the records
 * alone: an object's results reach the caller through Refresh, which also drops finished entries,
 * so an operation that nobody polls stays in the table. Callers' copies are matched to entries by
 * id, since an index does not stay valid across removals.
 */
#include "online/service/operation_registry.h"

#include "online/managers/user_manager.h"
#include "online/online_operation.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<OperationRegistry> gOperationRegistry;

int32_t FindEntry(const OperationRegistry* registry, uint32_t id) {
  for (uint32_t i = 0; i < registry->entries.count; ++i) {
    if (registry->entries.data[i].record.id == id) return int32_t(i);
  }
  return -1;
}

}  // namespace

OperationRegistry::~OperationRegistry() {
  // Objects still attached go with their entries.
  for (uint32_t i = 0; i < entries.count; ++i) {
    if (entries.data[i].object != nullptr) OnlineDelete(entries.data[i].object, 1);
    entries.data[i].object = nullptr;
  }
  PtrVectorFree(&entries);
}

OperationRegistry* CreateOperationRegistry() {
  if (gOperationRegistry.value == nullptr) gOperationRegistry.value = OnlineNew<OperationRegistry>(1);
  return gOperationRegistry.value;
}

OperationRegistry* GetOperationRegistry() { return gOperationRegistry.value; }

void DestroyOperationRegistry() {
  if (UserManager* users = GetUserManager()) users->sessionServices = nullptr;
  OnlineDestroySingleton(gOperationRegistry.value);
}

uint32_t GrowEntryArray(OnlineArrayHead<OperationEntry>* head, uint32_t increment) {
  return PtrVectorGrow(head, increment);
}

uint32_t OperationRegistryAppend(OperationRegistry* registry, const OperationEntry* entry) {
  return PtrVectorPushBack(&registry->entries, entry);
}

void OperationRegistryRemoveAt(OperationRegistry* registry, uint32_t index) {
  PtrVectorRemoveAt(&registry->entries, index);
}

OperationRecord OperationRegistryRegister(OperationRegistry* registry, uint32_t kind) {
  ++registry->idCounter;
  // Zero is skipped when the counter wraps, because id 0 marks a record without an operation:
  // after 0xFFFFFFFF comes 0, then 1.
  if (registry->idCounter == 0) ++registry->idCounter;
  OperationEntry entry;
  entry.record.id = registry->idCounter;
  entry.record.kind = kind;
  // An entry over the limit is still added: with 128 present, the next one carries kOpTooMany. If
  // no object is attached, its first poll reports it finished and drops it.
  if (registry->entries.count >= kOperationLimit) entry.record.resultCode = kOpTooMany;
  if (!OperationRegistryAppend(registry, &entry)) {
    entry.record.state = kOperationFinished;
    entry.record.resultCode = kOpNoStorage;
  }
  return entry.record;
}

void OperationRegistryAttach(OperationRegistry* registry, const OperationRecord* record,
                             OnlineOperation* object) {
  const int32_t at = FindEntry(registry, record->id);
  // On this early return a non-null object stays with the caller.
  if (at < 0 || object == nullptr) return;
  object->state = kOperationStartRequested;
  object->operationKind = record->kind;
  registry->entries.data[at].object = object;
}

// Stores the outcome of an entry that has no object. The state is left as it is; the next Refresh
// makes it finished. With an object attached, that Refresh would overwrite the code and value with
// the object's.
void OperationRegistryFinish(OperationRegistry* registry, OperationRecord* record, uint32_t code,
                             uint32_t value) {
  const int32_t at = FindEntry(registry, record->id);
  if (at < 0) return;
  OperationEntry& entry = registry->entries.data[at];
  entry.record.resultCode = code;
  entry.record.resultValue = value;
  *record = entry.record;
}

void OperationRegistryRefresh(OperationRegistry* registry, OperationRecord* record) {
  if (record->state == kOperationFinished) return;
  const int32_t at = FindEntry(registry, record->id);
  if (at < 0) return;
  OperationEntry& entry = registry->entries.data[at];
  if (entry.object != nullptr) {
    entry.record.state = entry.object->state;
    entry.record.resultCode = entry.object->status;
    entry.record.resultValue = entry.object->value;
  } else {
    entry.record.state = kOperationFinished;
  }
  *record = entry.record;
  if (record->state == kOperationFinished) {
    // The pointer is taken out before the removal, after which the reference no longer names this
    // entry.
    OnlineOperation* object = entry.object;
    entry.object = nullptr;
    OperationRegistryRemoveAt(registry, uint32_t(at));
    // The finished state stays in the caller's copy, so later polls return at the first test and
    // keep the result.
    record->id = 0;
    if (object != nullptr) OnlineDelete(object, 1);
  }
}

uint32_t OperationRegistryIsPending(OperationRegistry* registry, OperationRecord* record) {
  OperationRegistryRefresh(registry, record);
  return record->state != kOperationFinished ? 1 : 0;
}

uint32_t OperationRegistryDispatch(OperationRegistry* registry, const OperationRecord* record,
                                   uint32_t code) {
  if (record->state == kOperationFinished) return 0;
  const int32_t at = FindEntry(registry, record->id);
  if (at < 0 || registry->entries.data[at].object == nullptr) return 0;
  return registry->entries.data[at].object->Dispatch(code);
}

uint32_t OperationRegistryHasEntry(OperationRegistry* registry, uint32_t kind) {
  for (uint32_t i = 0; i < registry->entries.count; ++i) {
    const OperationEntry& entry = registry->entries.data[i];
    // A delayed object ends the scan with 0, even if a later entry has the kind; a match found
    // before it still counts.
    if (entry.object != nullptr && OnlineOperationIsDelayed(entry.object) != 0) return 0;
    if (entry.record.kind == kind) return 1;
  }
  return 0;
}

uint32_t OperationRegistryHasOtherKind(OperationRegistry* registry, uint32_t kind) {
  for (uint32_t i = 0; i < registry->entries.count; ++i) {
    if (registry->entries.data[i].record.kind != kind) return 1;
  }
  return 0;
}

void OperationRegistryUpdate(OperationRegistry* registry) {
  const uint32_t count = registry->entries.count;
  // Entries added during a step wait for the next update, as the count was taken before; the
  // second test keeps the index valid when a step removes entries.
  for (uint32_t i = 0; i < count && i < registry->entries.count; ++i) {
    if (OnlineOperation* object = registry->entries.data[i].object) object->Step();
  }
}

void ClearOperationRecord(OperationRecord* record) {
  record->id = 0;
  record->state = kOperationIdle;
  record->kind = 0;
  record->resultCode = 0;
}

uint32_t OperationSucceeded(const OperationRecord* record) {
  return record->state == kOperationFinished && record->resultCode == 0 ? 1 : 0;
}

uint32_t OperationResultCode(const OperationRecord* record) { return record->resultCode; }

uint32_t OperationResultValue(const OperationRecord* record) { return record->resultValue; }

bool AnyOperationPending(std::initializer_list<uint32_t> kinds) {
  OperationRegistry* registry = GetOperationRegistry();
  if (registry == nullptr) return false;
  for (uint32_t kind : kinds) {
    if (OperationRegistryHasEntry(registry, kind)) return true;
  }
  return false;
}
