// The clone step the task record classes share. Internal to online/requests.
#pragma once

#include <new>

#include "online/requests/keyed_values.h"
#include "online/requests/task_message.h"
#include "online/root/online_alloc.h"

namespace task_record_detail {

// A copy of `source` allocated under the task records' tag and built in its
// cleared state, which `fill` then gives the source's payload; null when the
// storage or the fill fails (a half-filled copy is deleted).
template <typename T, typename Fill>
TaskMessage* CloneFilledRecord(const T* source, Fill fill) {
  SetOnlineAllocTag(kTaskRecordAllocTag);
  void* place = OnlineAlloc(sizeof(T));
  SetOnlineAllocTag(0);
  if (place == nullptr) return nullptr;
  T* copy = new (place) T;
  if (!fill(copy)) {
    TaskMessageDelete(copy, 1);
    return nullptr;
  }
  copy->typeCode = source->typeCode;
  return copy;
}

}  // namespace task_record_detail
