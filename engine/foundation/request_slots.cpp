/*
 * Keeps fixed-size requests in slots whose used byte alone tells whether they are held;
 * withdrawing one leaves its bytes in place.
 */
#include "engine/foundation/request_slots.h"

#include <cstring>

RequestSlotList* gRequestSlotList = nullptr;

int32_t AddRequestEntry(RequestSlotList* list, const uint8_t request[kRequestBytes]) {
  if (list == nullptr) return 0;
  // Withdrawing comes before the search for room: in a full list, a request equal to the one in
  // slot 5 frees that slot and is stored there again.
  for (uint32_t i = 0; i < kRequestSlots; ++i)
    if (list->used[i] != 0 && std::memcmp(list->requests[i], request, kRequestBytes) == 0) list->used[i] = 0;
  for (uint32_t i = 0; i < kRequestSlots; ++i) {
    if (list->used[i] != 0) continue;
    std::memcpy(list->requests[i], request, kRequestBytes);
    list->used[i] = 1;
    return 1;
  }
  return 0;
}

uint32_t RequestSlotCount(const RequestSlotList* list) {
  uint32_t n = 0;
  if (list != nullptr)
    for (uint8_t u : list->used) n += u;
  return n;
}
