/*
 * Each task checks its parameters in Validate and hands one operation to the quality-of-service
 * manager in Start. Start returns 1 when the manager took the operation, or stores
 * kTaskResultFailed and returns 2.
 */
#include "online/tasks/qos_manager_tasks.h"

#include <cstring>

#include "online/online_data.h"
#include "online/requests/qos_voice_records.h"
#include "online/services/qos_manager.h"

namespace {
// The static casts in the Start methods rely on this kind check, so Validate has to pass before
// Start runs.
uint32_t QosTaskValidate(OnlineTaskCore* task, uint32_t kind) {
  if (task->GetParams() == nullptr || task->ParamsKind() != kind) {
    task->SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}
}  // namespace

QosLookupStartTask::QosLookupStartTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t QosLookupStartTask::Validate() {
  if (!QosTaskValidate(this, kQosLookupStartTaskKind)) return 0;
  const auto* record = static_cast<const QosLookupStartMessage*>(GetParams());
  // A null entry pointer is accepted only with a count of 0, when the loop in Start never reads
  // it.
  if (record->entryCount != 0 && record->entries == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

// Copies address, session id and key of each entry into a temporary target list. A failed append
// starts no lookup at all, not even for the entries already copied.
uint32_t QosLookupStartTask::Start() {
  QosManager* manager = GetQosManager();
  const auto* record = static_cast<const QosLookupStartMessage*>(GetParams());
  QosTargetList targets;
  targets.allocTag = kQosAllocTag;
  for (uint32_t i = 0; i < record->entryCount; ++i) {
    const PeerIdRecord& entry = record->entries[i];
    QosTarget target;
    std::memcpy(target.address, entry.address.address.block, sizeof(target.address));
    std::memcpy(target.sessionId, entry.value8.bytes, sizeof(target.sessionId));
    std::memcpy(target.key, entry.value16.bytes, sizeof(target.key));
    if (!QosTargetListAppend(&targets, target)) {
      ListClear(&targets);
      SetResult(kTaskResultFailed, 0);
      return 2;
    }
  }
  const uint32_t ok = QosStartLookups(manager, &targets);
  // The list is cleared before the outcome is tested, so success and failure both free it.
  ListClear(&targets);
  if (ok) return 1;
  SetResult(kTaskResultFailed, 0);
  return 2;
}

QosLookupReleaseTask::QosLookupReleaseTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t QosLookupReleaseTask::Validate() { return QosTaskValidate(this, kQosLookupReleaseTaskKind); }

uint32_t QosLookupReleaseTask::Start() {
  QosManager* manager = GetQosManager();
  if (manager == nullptr) {
    SetResult(kTaskResultFailed, 0);
    return 2;
  }
  QosReleaseLookups(manager);
  return 1;
}

QosListenDataTask::QosListenDataTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t QosListenDataTask::Validate() { return QosTaskValidate(this, kQosListenDataTaskKind); }

uint32_t QosListenDataTask::Start() {
  const auto* record = static_cast<const QosListenDataMessage*>(GetParams());
  if (QosSetListenData(GetQosManager(), record->data, record->length)) return 1;
  SetResult(kTaskResultFailed, 0);
  return 2;
}
