// The data-block mailbox: a 4,096-byte buffer and a pending flag, held in
// its global (null while absent). A post copies a block in only while
// nothing is pending; its reader clears the flag once it has taken the
// block. PostLoadedBlock is the data-load callback that posts the first
// 4,096 bytes of its data.
#pragma once

#include <cstdint>

inline constexpr uint32_t kDataBlockBytes = 4096;

struct DataBlockMailbox {
  uint8_t buffer[kDataBlockBytes] = {};
  int32_t pending = 0;
};

extern DataBlockMailbox* gDataBlockMailbox;

// With nothing pending: the flag is set and 4,096 bytes copied from source
// (a shorter source is copied as far as it goes, the rest zeroed).
void PostDataBlock(DataBlockMailbox* mailbox, const uint8_t* source, uint32_t sourceBytes);
// The callback: posts the data to the global mailbox (nothing without one).
void PostLoadedBlock(const uint8_t* data, uint32_t size);
