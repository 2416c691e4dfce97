/*
 * Holds a byte queue in a fixed block, with `write` and `read` as offsets that wrap at `size`.
 * Append advances `write`, peek copies without moving anything, and consume advances `read`, so a
 * reader can inspect bytes before giving them up. Equal offsets mean empty, which is why append
 * always leaves at least one byte free.
 */
#include "online/transport/transport_ring.h"

#include <cstring>

#include "online/online_data.h"
#include "online/root/online_alloc.h"

namespace {

uint8_t* TransportRingBlock(uint32_t size) {
  SetOnlineAllocTag(kTransportAllocTag);
  auto* block = static_cast<uint8_t*>(OnlineAllocFlags(size, 16));
  SetOnlineAllocTag(0);
  return block;
}

}  // namespace

void TransportRingInit(TransportRing* ring) { *ring = TransportRing{}; }

uint32_t TransportRingResize(TransportRing* ring, uint32_t size) {
  // An oversized request is clamped and can still return 1, so the caller must read `size` to
  // learn the real capacity.
  if (size > kTransportRingLimit) size = kTransportRingLimit;
  if (ring->data == nullptr || ring->size != size) {
    if (ring->data != nullptr) OnlineFreeAlt(ring->data);
    ring->data = size != 0 ? TransportRingBlock(size) : nullptr;
  }
  ring->size = ring->data != nullptr ? size : 0;
  ring->write = 0;
  ring->read = 0;
  if (ring->data != nullptr) std::memset(ring->data, 0, ring->size);
  return ring->data != nullptr || size == 0 ? 1u : 0u;
}

TransportRing* TransportRingAssign(TransportRing* ring, const TransportRing& other) {
  if (ring == &other) return ring;
  if (ring->data == nullptr || ring->size != other.size) {
    if (ring->data != nullptr) OnlineFreeAlt(ring->data);
    ring->data = other.size != 0 ? TransportRingBlock(other.size) : nullptr;
    ring->size = ring->data != nullptr ? other.size : 0;
  }
  if (ring->data != nullptr && other.data != nullptr) {
    // The block is copied unrotated, so the other ring's offsets remain valid here.
    std::memcpy(ring->data, other.data, ring->size);
    ring->write = other.write;
    ring->read = other.read;
  } else {
    ring->write = 0;
    ring->read = 0;
  }
  return ring;
}

void TransportRingClear(TransportRing* ring) {
  if (ring->data != nullptr) std::memset(ring->data, 0, ring->size);
  ring->write = 0;
  ring->read = 0;
}

void TransportRingRelease(TransportRing* ring) {
  if (ring->data != nullptr) OnlineFreeAlt(ring->data);
  *ring = TransportRing{};
}

uint32_t TransportRingUsed(const TransportRing& r) {
  if (r.size == 0) return 0;
  // Once `write` has wrapped, the bytes lie in two runs: size 8, read 6, write 2 gives 8 - 6 + 2 =
  // 4.
  return r.write >= r.read ? r.write - r.read : r.size - r.read + r.write;
}

uint32_t TransportRingFree(const TransportRing& r) {
  if (r.size == 0) return 0;
  if (r.write < r.read) return r.read - r.write;
  return r.size - r.write + r.read;
}

bool TransportRingHasRoom(const TransportRing& ring, uint32_t count) {
  // The comparison is strict: an empty ring of size 8 reports 8 free but accepts at most 7, since
  // an eighth would bring `write` back onto `read`.
  return ring.data != nullptr && uint64_t(count) < TransportRingFree(ring);
}

bool TransportRingAppend(TransportRing* r, const uint8_t* bytes, uint32_t n) {
  if (!TransportRingHasRoom(*r, n)) return false;
  for (uint32_t i = 0; i < n; ++i) r->data[(r->write + i) % r->size] = bytes[i];
  r->write = (r->write + n) % r->size;
  return true;
}

void TransportRingPeek(const TransportRing& r, uint32_t offset, uint8_t* out, uint32_t n) {
  // The modulo needs a nonzero size whenever n is above 0.
  for (uint32_t i = 0; i < n; ++i) out[i] = r.data[(r.read + offset + i) % r.size];
}

void TransportRingConsume(TransportRing* r, uint32_t n) {
  // There is no check against the used count: n must not exceed it, or `read` passes `write` and
  // stale bytes count as used.
  if (r->size != 0) r->read = (r->read + n) % r->size;
}
