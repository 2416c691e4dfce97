#include "online/online_array.h"

#include "online/values/id_values.h"

uint32_t RefVectorGrow(Id64Array* head, uint32_t step) {
  const uint64_t capacity = uint64_t(head->capacity) + (step != 0 ? step : head->growthStep);
  if (capacity == 0) return 0;
  const uint64_t bytes = capacity * sizeof(Id64);
  if (bytes > 0xFFFFFFFFu) return 0;
  SetOnlineAllocTag(head->allocationTag);
  void* block = OnlineAllocFlags(uint32_t(bytes), 16);
  SetOnlineAllocTag(0);
  if (block == nullptr) return 0;
  OnlineMemZero(block, uint32_t(bytes));
  auto* fresh = static_cast<Id64*>(block);
  if (head->data != nullptr) {
    for (uint32_t k = 0; k < head->count; ++k) {
      Id64Ctor(&fresh[k]);
      OnlineCopyQword8(&fresh[k], &head->data[k]);
      Id64Dtor(&head->data[k]);
    }
    OnlineFreeAlt(head->data);
  }
  head->data = fresh;
  head->capacity = uint32_t(capacity);
  return 1;
}

uint32_t RefVectorPushBack(Id64Array* head, const Id64* value) {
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
  DestroyElements16(head);
  if (head->data != nullptr) OnlineFreeAlt(head->data);
  head->data = nullptr;
  head->count = 0;
  head->capacity = 0;
}
