// The request slot list: 64 slots of 12-byte requests that gameplay code
// posts (the timed requests of the actors' 'CHPA' tasks) and the effect
// and cue code takes. Posting a request first withdraws an equal one, then
// stores it in the first free slot; a full list refuses it. One list, in a
// global (null while absent).
#pragma once

#include <cstdint>

inline constexpr uint32_t kRequestSlots = 64;
inline constexpr uint32_t kRequestBytes = 12;

struct RequestSlotList {
  uint8_t requests[kRequestSlots][kRequestBytes] = {};
  uint8_t used[kRequestSlots] = {};
};
extern RequestSlotList* gRequestSlotList;

// 1 when stored, 0 without a list or a free slot.
int32_t AddRequestEntry(RequestSlotList* list, const uint8_t request[kRequestBytes]);
// The number of requests held.
uint32_t RequestSlotCount(const RequestSlotList* list);
