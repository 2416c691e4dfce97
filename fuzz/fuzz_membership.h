// The session the membership fuzz targets run on: four member keys read
// from the input's selector byte.
#pragma once

#include <cstdint>

#include "online/session/membership_manager.h"
#include "online/transport_bridge.h"

inline constexpr uint32_t kFuzzMembers = 4;

// A listener that reads every byte it is handed into `sum` (so that each is
// read) and refuses the joins whose payloads are of odd length.
struct FuzzSummingSink : PeerSlotSink {
  uint32_t OnJoinRequest(uint32_t, uint32_t* refuse, uint32_t* reason, const uint8_t* payload,
                         uint32_t* count) override {
    for (uint32_t i = 0; i < *count; ++i) sum += payload[i];
    *refuse = *count & 1;
    *reason = *count;
    return 1;
  }
  uint32_t StoreHostUserBlock(const uint8_t* data, uint32_t* count) override {
    for (uint32_t i = 0; i < *count; ++i) sum += data[i];
    return 1;
  }
  uint32_t sum = 0;
};

// The member keys from the selector (bits 0..1 the local key, bits 2..3
// the host's, bits 4..7 which keys are confirmed), each with a connected
// link of its own id that `shape(key, link)` may change before it is added.
template <typename ShapeLink>
void AddFuzzMembers(PeerKeyTable* peerKeys, MembershipManager* membership, uint8_t selector,
                    ShapeLink shape) {
  peerKeys->keyLimit = kFuzzMembers;
  peerKeys->localKey = selector & 3;
  peerKeys->announcedKey = (selector >> 2) & 3;
  for (uint32_t key = 0; key < kFuzzMembers; ++key) {
    PeerKeyRecord record;
    record.key = key;
    record.associatedWord = (selector >> (4 + key)) & 1;
    PeerKeysAddRecord(peerKeys, &record);
    PeerLink link;
    link.id = int32_t(key);
    link.linkState = kLinkConnected;
    shape(key, link);
    LinkVectorAppend(&membership->links, &link);
  }
}
