/*
 * Grows, appends to and empties arrays of Id64 objects, constructing and destroying elements by
 * hand because the shared storage helpers handle only raw memory.
 */
#include "online/online_array.h"

#include "online/values/id_values.h"

uint32_t RefVectorGrow(Id64Array* head, uint32_t step) {
  uint32_t capacity = 0;
  Id64* fresh = AllocateGrownStorage(head, step, &capacity);
  // No element has moved yet, so failure leaves the array intact.
  if (fresh == nullptr) return 0;
  for (uint32_t k = 0; k < head->count && head->data != nullptr; ++k) {
    Id64Ctor(&fresh[k]);
    OnlineCopyQword8(&fresh[k], &head->data[k]);
    Id64Dtor(&head->data[k]);
  }
  AdoptGrownStorage(head, fresh, capacity);
  return 1;
}

uint32_t RefVectorPushBack(Id64Array* head, const Id64* value) {
  // With capacity 16, the append at count 15 already grows, to 32 with step 16.
  if (head->capacity <= head->count + 1) {
    if (!RefVectorGrow(head, 0)) return 0;
  }
  if (head->data == nullptr) return 0;
  QwordValueCopyCtor(&head->data[head->count], value);
  ++head->count;
  return 1;
}

void DestroyElements16(Id64Array* head) {
  for (uint32_t k = 0; k < head->count; ++k) Id64Dtor(&head->data[k]);
  head->count = 0;
}

void RefVectorRelease(Id64Array* head) {
  // Must precede the free, since destructors run inside the storage.
  DestroyElements16(head);
  if (head->data != nullptr) OnlineFreeAlt(head->data);
  head->data = nullptr;
  head->count = 0;
  head->capacity = 0;
}
