/*
 * Implements two growable arrays whose elements are built with placement new in raw storage: the
 * first count slots hold live objects, the rest are unconstructed. A push grows the array when
 * needed; growing fills a new block and hands it to AdoptGrownStorage. Texts pass their buffers on
 * while growing, whereas payload elements are copied and can therefore fail halfway.
 */
#include "online/text_vector.h"

#include <new>

#include "online/element_lists.h"
#include "online/root/online_alloc.h"

namespace {
constexpr uint32_t kTextVectorStep = 16;
}  // namespace

void TextVectorClear(TextVector* vector) {
  for (uint32_t i = 0; i < vector->count; ++i) vector->data[i].~OnlineString();
  vector->count = 0;
}

void TextVectorFree(TextVector* vector) {
  TextVectorClear(vector);
  if (vector->data != nullptr) OnlineFreeAlt(vector->data);
  vector->data = nullptr;
  vector->capacity = 0;
}

uint32_t TextVectorGrow(TextVector* vector, uint32_t n) {
  uint32_t capacity = 0;
  OnlineString* texts = AllocateGrownStorage(vector, n, &capacity);
  if (texts == nullptr) return 0;
  for (uint32_t i = 0; i < vector->count && vector->data != nullptr; ++i) {
    OnlineString& old = vector->data[i];
    OnlineString* moved = new (&texts[i]) OnlineString(old.allocationTag);
    moved->data = old.data;
    moved->capacity = old.capacity;
    // The old text lets go of its buffer before its destructor runs, so the buffer now held by the
    // new text keeps a single owner.
    old.data = nullptr;
    old.capacity = 0;
    old.~OnlineString();
  }
  AdoptGrownStorage(vector, texts, capacity);
  return 1;
}

uint32_t TextVectorPushBack(TextVector* vector, const OnlineString* text) {
  // Growth comes one slot early: with capacity 16, the push at count 15 already grows, so the last
  // slot stays free.
  if (vector->capacity <= vector->count + 1 && !TextVectorGrow(vector, 0)) return 0;
  if (vector->data == nullptr) return 0;
  OnlineString* slot = new (&vector->data[vector->count]) OnlineString(text->allocationTag);
  if (!OnlineStringCopy(slot, text)) {
    slot->~OnlineString();
    return 0;
  }
  ++vector->count;
  return 1;
}

uint32_t TextVectorReserve(TextVector* vector, uint32_t n) {
  if (vector->capacity - vector->count >= n) return 1;
  const uint32_t step = vector->growthStep != 0 ? vector->growthStep : kTextVectorStep;
  uint64_t amount = step;
  // Rounds n up to whole steps: step 16 and n 20 give (20 + 15) / 16 * 16 = 32. The sum is made in
  // 64 bits so that it cannot wrap for a large n.
  if (step < n) amount = (uint64_t(n) + step - 1) / step * step;
  if (amount > 0xFFFFFFFFu) return 0;
  return TextVectorGrow(vector, uint32_t(amount));
}

uint32_t TextVectorAssign(TextVector* vector, const TextVector* other) {
  // Must come before the free, which would otherwise destroy the source.
  if (vector == other) return 1;
  TextVectorFree(vector);
  vector->count = 0;
  vector->allocationTag = other->allocationTag;
  vector->growthStep = other->growthStep != 0 ? other->growthStep : kTextVectorStep;
  if (other->capacity == 0) return 1;
  if (!TextVectorReserve(vector, other->capacity)) return 0;
  for (uint32_t i = 0; i < other->count; ++i) {
    OnlineString* slot = new (&vector->data[i]) OnlineString(other->data[i].allocationTag);
    if (!OnlineStringCopy(slot, &other->data[i])) {
      slot->~OnlineString();
      // The failed slot was destroyed by hand just above, so count covers only the i finished
      // texts that the free has to destroy.
      vector->count = i;
      TextVectorFree(vector);
      return 0;
    }
    vector->count = i + 1;
  }
  return 1;
}

void PayloadElementVectorClear(PayloadElementVector* vector) {
  for (uint32_t i = 0; i < vector->count; ++i) vector->data[i].~PayloadElement();
  vector->count = 0;
}

uint32_t PayloadElementVectorGrow(PayloadElementVector* vector, uint32_t n) {
  uint32_t capacity = 0;
  PayloadElement* elements = AllocateGrownStorage(vector, n, &capacity);
  if (elements == nullptr) return 0;
  // Every element is copied before any old one goes: a copy that fails
  // leaves the vector as it was.
  for (uint32_t i = 0; i < vector->count; ++i) {
    PayloadElement* copy = new (&elements[i]) PayloadElement();
    if (!NamedPropertyRecordAssign(copy, &vector->data[i])) {
      // Runs up to and including i, because the element whose copy failed was constructed too: a
      // failure at i = 2 destroys 0, 1 and 2.
      for (uint32_t j = 0; j <= i; ++j) elements[j].~PayloadElement();
      OnlineFreeAlt(elements);
      return 0;
    }
  }
  if (vector->data != nullptr)
    for (uint32_t i = 0; i < vector->count; ++i) vector->data[i].~PayloadElement();
  AdoptGrownStorage(vector, elements, capacity);
  return 1;
}

uint32_t PayloadElementVectorPushBack(PayloadElementVector* vector, const PayloadElement* element) {
  if (vector->capacity <= vector->count + 1 && !PayloadElementVectorGrow(vector, 0)) return 0;
  if (vector->data == nullptr) return 0;
  PayloadElement* slot = new (&vector->data[vector->count]) PayloadElement();
  if (!NamedPropertyRecordAssign(slot, element)) {
    slot->~PayloadElement();
    return 0;
  }
  // Counted only after the copy succeeded, so a later clear never meets the slot destroyed above.
  ++vector->count;
  return 1;
}

void PayloadElementVectorFree(PayloadElementVector* vector) {
  PayloadElementVectorClear(vector);
  if (vector->data != nullptr) OnlineFreeAlt(vector->data);
  vector->data = nullptr;
  // With count and capacity at 0 the vector can be used again: the next push finds 0 <= 1 and
  // grows.
  vector->capacity = 0;
}
