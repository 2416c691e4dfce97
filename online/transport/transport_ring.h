// The delivery ring's operations (the ring itself is TransportRing in
// online/peer/peer_transport_types.h): a block of at most kTransportRingLimit
// bytes under the transport's allocation tag, written whole or not at all;
// the ring never fills completely, since a full ring would read as empty.
#pragma once

#include <cstdint>

#include "online/peer/peer_transport_types.h"

inline constexpr uint32_t kTransportRingLimit = 8192;

// All four words 0.
void TransportRingInit(TransportRing* ring);
// The capacity (at most kTransportRingLimit), both offsets 0, the block zeroed
// (a new one only when the capacity changes). 1; 0 with capacity 0 when no
// block could be had.
uint32_t TransportRingResize(TransportRing* ring, uint32_t size);
// A copy of `other` with its own block; returns ring.
TransportRing* TransportRingAssign(TransportRing* ring, const TransportRing& other);
// Offsets 0, block zeroed.
void TransportRingClear(TransportRing* ring);
// Frees the block; all four words 0.
void TransportRingRelease(TransportRing* ring);
uint32_t TransportRingUsed(const TransportRing& ring);
uint32_t TransportRingFree(const TransportRing& ring);
// Room for `count` more bytes (the ring never fills completely).
bool TransportRingHasRoom(const TransportRing& ring, uint32_t count);
// Appends with wrap-around; false (nothing written) without room.
bool TransportRingAppend(TransportRing* ring, const uint8_t* bytes, uint32_t count);
// Copies n bytes from `offset` past the read position (n within the used bytes).
void TransportRingPeek(const TransportRing& ring, uint32_t offset, uint8_t* out, uint32_t n);
void TransportRingConsume(TransportRing* ring, uint32_t n);
