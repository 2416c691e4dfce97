// 'ZLIB' pack entries: tag, version word 0x1230, stream length, unpacked
// size, then an RFC 1950 zlib stream. zlib's state block comes from two
// static slots while they are free, so two inflations run without the heaps.
#pragma once

#include <cstdint>

#include "engine/core/mutex_record.h"

// 1 when the stream inflated to its end or filled the destination; 0 for a
// wrong tag or version, a stream length beyond the stored bytes, or a
// corrupt stream.
// produced (optional) receives the bytes written.
int32_t InflateZlibEntry(uint8_t* destination, uint32_t unpackedSize, const uint8_t* entry,
                         uint32_t storedSize, uint32_t* produced = nullptr);

void* InflateAlloc(void* opaque, unsigned itemCount, unsigned itemSize);
void InflateFree(void* opaque, void* address);
void SetInflateHeap(uint32_t heapIndex);
uint32_t GetInflateHeap();
void* InflateHeapAlloc(void* opaque, unsigned itemCount, unsigned itemSize);
void InflateHeapFree(void* opaque, void* address);

// How many of the two static state slots are in use (for tests).
int InflateSlotsInUse();

// The lock of the slot flags: set up by this module's start-up initialiser,
// which registers DestroyInflateSlotsLock to tear it down at exit.
MutexRecord* InflateSlotsLock();
void InitInflateSlotsLock();
void DestroyInflateSlotsLock();
