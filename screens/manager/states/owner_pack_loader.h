// The loader of a preview scene's owner pack: when the named file arrives
// (a pack, or a bare blob read as a pack of one entry) its tagged entries
// "MMPS" (key 0) and "MMMN" (key 10) are unpacked into temporary blocks
// from the top of the last heap, and each payload goes to its routine of
// the owner, which copies what it keeps; the blocks are freed at once.
//
// Tagged entry: tag (four ASCII bytes), value (u32 little-endian), payload.
//
// The data handler runs on the thread that delivers the file.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

// A routine of the owner: (owner, value, payload, payload bytes).
using OwnerPackRoutine = void (*)(void* owner, uint32_t value, const uint8_t* payload, uint32_t size);

inline constexpr uint16_t kOwnerPackMmpsKey = 0;
inline constexpr uint16_t kOwnerPackMmmnKey = 10;
inline constexpr char kOwnerPackMmpsTag[4] = {'M', 'M', 'P', 'S'};
inline constexpr char kOwnerPackMmmnTag[4] = {'M', 'M', 'M', 'N'};
inline constexpr uint32_t kTaggedEntryHeaderBytes = 8;

class OwnerPackLoader final : public ResourceHandle {
 public:
  // ConstructOwnerPackLoader: loads the owner pack by name at once. A null
  // owner receives nothing.
  OwnerPackLoader(void* owner, OwnerPackRoutine takeMmps, OwnerPackRoutine takeMmmn);
  ~OwnerPackLoader() override;
  // OnOwnerPackLoaded: the "MMPS" entry, then the "MMMN" entry. Answers 0.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  void* owner;
  OwnerPackRoutine takeMmps;
  OwnerPackRoutine takeMmmn;
};

// ConstructOwnerPackLoader (this, owner) in the memory given; the deleting
// destructor (flag bit 0 frees the memory).
OwnerPackLoader* ConstructOwnerPackLoader(void* memory, void* owner, OwnerPackRoutine takeMmps,
                                          OwnerPackRoutine takeMmmn);
OwnerPackLoader* DestroyOwnerPackLoader(OwnerPackLoader* loader, uint32_t flags);

// Unpacks entry `key` of the pack (data, size) into a block of the last
// heap's top; when it is a whole tagged entry whose tag is `tag` and the
// owner is there, routine (owner, value, block + 8, bytes - 8). The block is
// freed in every case. Nothing is handed on for a missing entry, an entry
// shorter than its header, one that does not unpack, or no room.
void UnpackTaggedEntry(void* owner, const uint8_t* data, uint32_t size, uint16_t key, const char (&tag)[4],
                       OwnerPackRoutine routine);
