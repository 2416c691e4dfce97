/*
 * Keeps a growable array of links whose elements are constructed, assigned and destroyed one by
 * one. Appending and reserving both go through LinkVectorGrow, which moves the links to new
 * storage, so a pointer or reference to a link does not survive a growth.
 */
#include "online/session/link_vector.h"

#include <new>

static_assert(alignof(PeerLink) <= 16, "link storage is allocated with alignment 16");

#include "online/root/online_alloc.h"

uint32_t LinkVectorGrow(LinkVector* links, uint32_t step) {
  const uint64_t capacity = uint64_t(links->capacity) + (step != 0 ? step : links->growthStep);
  if (capacity == 0) return 0;
  const uint64_t bytes = capacity * sizeof(PeerLink);
  if (bytes > 0xFFFFFFFFu) return 0;
  SetOnlineAllocTag(links->allocationTag);
  void* block = OnlineAllocFlags(uint32_t(bytes), 16);
  SetOnlineAllocTag(0);
  // The tag is already back at 0 and the array is still untouched here, so a failed allocation has
  // nothing to undo.
  if (block == nullptr) return 0;
  OnlineMemZero(block, uint32_t(bytes));
  PeerLink* storage = static_cast<PeerLink*>(block);
  if (links->data != nullptr) {
    for (uint32_t i = 0; i < links->count; ++i) {
      PeerLink* moved = new (&storage[i]) PeerLink();
      *moved = links->data[i];
      PeerLinkDelete(&links->data[i], 0);
    }
    OnlineFreeAlt(links->data);
    links->data = nullptr;
  }
  links->data = storage;
  links->capacity = uint32_t(capacity);
  return 1;
}

uint32_t LinkVectorReserve(LinkVector* links, uint32_t n) {
  if (links->capacity - links->count >= n) return 1;
  const uint32_t step = links->growthStep;
  if (step == 0) return LinkVectorGrow(links, n);
  // Rounds n up to whole steps in 64 bits, so the sum cannot wrap: step 4 and n 6 give 9 / 4 * 4 =
  // 8, while n 3 takes a single step of 4.
  const uint64_t increment = step >= n ? step : (uint64_t(n) + step - 1) / step * step;
  if (increment > 0xFFFFFFFFu) return 0;
  return LinkVectorGrow(links, uint32_t(increment));
}

uint32_t LinkVectorAppend(LinkVector* links, const PeerLink* link) {
  // Grows one element early: at capacity 4 the append at count 3 already grows.
  if (links->capacity <= links->count + 1) {
    if (!LinkVectorGrow(links, 0)) return 0;
  }
  if (links->data == nullptr) return 0;
  PeerLink* added = new (&links->data[links->count]) PeerLink();
  *added = *link;
  ++links->count;
  return 1;
}

void DestroyLinksInPlace(LinkVector* links) {
  if (links->data != nullptr) {
    for (uint32_t i = 0; i < links->count; ++i) PeerLinkDelete(&links->data[i], 0);
  }
  links->count = 0;
}

void LinkVectorFree(LinkVector* links) {
  DestroyLinksInPlace(links);
  if (links->data != nullptr) OnlineFreeAlt(links->data);
  links->data = nullptr;
  links->count = 0;
  links->capacity = 0;
}
