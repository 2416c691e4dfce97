// The online library's growable arrays: one head (allocation tag, storage,
// count, capacity, growth step) and one growth rule for every array of the
// library. Storage comes from OnlineAllocFlags (alignment 16) under the
// head's tag and is freed with OnlineFreeAlt. An append grows first when
// count + 1 reaches the capacity, so one slot always stays free.
//
// Word arrays (peer indexes, plain words, pointers, field descriptors, queue
// entries: anything copied as plain bytes) use the PtrVector operations;
// arrays of Id64 value objects the RefVector ones, which construct and
// destroy their elements in place.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "online/root/online_alloc.h"

class Id64;

template <typename T>
struct OnlineArrayHead {
  uint32_t allocationTag = 1;
  T* data = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  uint32_t growthStep = 16;
};

// A growable array of pointers (listeners, sinks) and one of 32-bit words.
using PtrVector = OnlineArrayHead<void*>;
using WordArray = OnlineArrayHead<uint32_t>;

// The storage an array grows into: room for its capacity plus `step`
// elements (0: the growth step), zeroed, from OnlineAllocFlags under the
// head's tag. Null when the new capacity is 0, its byte size does not fit
// in 32 bits or the allocation fails; *capacity is the new capacity.
template <typename T>
T* AllocateGrownStorage(const OnlineArrayHead<T>* head, uint32_t step, uint32_t* capacity) {
  const uint64_t grown = uint64_t(head->capacity) + (step != 0 ? step : head->growthStep);
  if (grown == 0) return nullptr;
  const uint64_t bytes = grown * sizeof(T);
  if (bytes > 0xFFFFFFFFu) return nullptr;
  SetOnlineAllocTag(head->allocationTag);
  void* block = OnlineAllocFlags(uint32_t(bytes), 16);
  SetOnlineAllocTag(0);
  if (block == nullptr) return nullptr;
  OnlineMemZero(block, uint32_t(bytes));
  *capacity = uint32_t(grown);
  return static_cast<T*>(block);
}

// The grown storage in place of the old, which is freed (its elements
// already moved out).
template <typename T>
void AdoptGrownStorage(OnlineArrayHead<T>* head, T* storage, uint32_t capacity) {
  if (head->data != nullptr) OnlineFreeAlt(head->data);
  head->data = storage;
  head->capacity = capacity;
}

// Grows by `step` elements (0: the growth step). 0 when the new capacity is
// 0, its byte size does not fit in 32 bits, or the allocation fails (the
// array is unchanged then).
template <typename T>
uint32_t PtrVectorGrow(OnlineArrayHead<T>* head, uint32_t step) {
  static_assert(std::is_trivially_copyable_v<T>, "word arrays move their elements bytewise");
  uint32_t capacity = 0;
  T* fresh = AllocateGrownStorage(head, step, &capacity);
  if (fresh == nullptr) return 0;
  if (head->data != nullptr) OnlineMemCopy(fresh, head->data, uint32_t(head->count * sizeof(T)));
  AdoptGrownStorage(head, fresh, capacity);
  return 1;
}

// As PtrVectorGrow, for elements that copy without failing: each element
// copy-constructed in the new storage, then destroyed in the old.
template <typename T>
uint32_t CopyVectorGrow(OnlineArrayHead<T>* head, uint32_t step) {
  uint32_t capacity = 0;
  T* fresh = AllocateGrownStorage(head, step, &capacity);
  if (fresh == nullptr) return 0;
  for (uint32_t i = 0; i < head->count && head->data != nullptr; ++i) {
    new (&fresh[i]) T(head->data[i]);
    head->data[i].~T();
  }
  AdoptGrownStorage(head, fresh, capacity);
  return 1;
}

// Appends a copy of *value; 1, or 0 when no storage is available.
template <typename T>
uint32_t PtrVectorPushBack(OnlineArrayHead<T>* head, const T* value) {
  if (head->capacity <= head->count + 1) {
    if (!PtrVectorGrow(head, 0)) return 0;
  }
  if (head->data == nullptr) return 0;
  std::memcpy(static_cast<void*>(&head->data[head->count]), value, sizeof(T));
  ++head->count;
  return 1;
}

// Removes element `index`, moving the later ones down; nothing for an index
// not below the count or an array without storage.
template <typename T>
void PtrVectorRemoveAt(OnlineArrayHead<T>* head, uint32_t index) {
  if (index >= head->count || head->data == nullptr) return;
  if (index < head->count - 1)
    OnlineMemMove(&head->data[index], &head->data[index + 1],
                  uint32_t((head->count - 1 - index) * sizeof(T)));
  --head->count;
}

// Count 0, storage freed, data null, capacity 0 (tag and step kept).
template <typename T>
void PtrVectorFree(OnlineArrayHead<T>* head) {
  head->count = 0;
  if (head->data != nullptr) OnlineFreeAlt(head->data);
  head->data = nullptr;
  head->capacity = 0;
}
template <typename T>
void PtrVectorRelease(OnlineArrayHead<T>* head) {
  PtrVectorFree(head);
}

// Ensures room for n more elements: grows by the growth step when that is at
// least n, else by n rounded up to a whole multiple of the step.
template <typename T>
uint32_t WordArrayReserve(OnlineArrayHead<T>* head, uint32_t n) {
  if (head->capacity - head->count >= n) return 1;
  const uint32_t step = head->growthStep != 0 ? head->growthStep : 16;
  const uint64_t increment = step >= n ? step : (uint64_t(n) + step - 1) / step * step;
  if (increment > 0xFFFFFFFFu) return 0;
  return PtrVectorGrow(head, uint32_t(increment));
}

// Makes the destination an element-by-element copy of the source.
template <typename T>
uint32_t WordArrayAssign(OnlineArrayHead<T>* destination, const OnlineArrayHead<T>* source) {
  if (destination == source) return 1;
  PtrVectorFree(destination);
  destination->allocationTag = source->allocationTag;
  destination->growthStep = source->growthStep != 0 ? source->growthStep : 16;
  if (source->capacity != 0) {
    if (!WordArrayReserve(destination, source->capacity)) return 0;
    OnlineMemCopy(destination->data, source->data, uint32_t(source->count * sizeof(T)));
    destination->count = source->count;
  }
  return 1;
}

// The first index holding `value`, or -1.
template <typename T>
int32_t PtrVectorFind(const OnlineArrayHead<T>* head, const T& value) {
  for (uint32_t i = 0; i < head->count; ++i) {
    if (std::memcmp(&head->data[i], &value, sizeof(T)) == 0) return int32_t(i);
  }
  return -1;
}

// Arrays of Id64 value objects.
using Id64Array = OnlineArrayHead<Id64>;
// Grows, moving every element (construct at the same index, copy the value,
// destroy the old one in place).
uint32_t RefVectorGrow(Id64Array* head, uint32_t step);
uint32_t RefVectorPushBack(Id64Array* head, const Id64* value);
// Destroys every element in place (flags 0), count 0; storage kept.
void DestroyElements16(Id64Array* head);
// DestroyElements16, then the storage freed.
void RefVectorRelease(Id64Array* head);
