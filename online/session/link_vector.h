// The membership manager's array of links: the library's growable array head
// over PeerLink elements. Links are not plain bytes (each holds a connection
// and a queue of received messages), so a growth constructs every element in
// the new storage, assigns the old one to it and destroys the old one in
// place; the array's storage follows the library's one growth rule.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/transport/peer_link.h"

using LinkVector = OnlineArrayHead<PeerLink>;

// Grows by `step` links (0: the growth step): 1, or 0 when the new capacity
// is 0, its size does not fit in 32 bits or no storage is available (the
// array is unchanged then).
uint32_t LinkVectorGrow(LinkVector* links, uint32_t step);
// Room for n more links: 1, or 0 when the array could not grow.
uint32_t LinkVectorReserve(LinkVector* links, uint32_t n);
// Appends a copy of `link`: 1, or 0 when there was no room and the array
// could not grow.
uint32_t LinkVectorAppend(LinkVector* links, const PeerLink* link);
// Destroys every link in index order; count 0, storage and capacity kept.
void DestroyLinksInPlace(LinkVector* links);
// Destroys every link and frees the storage: storage, count, capacity 0.
void LinkVectorFree(LinkVector* links);
