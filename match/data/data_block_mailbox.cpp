/*
 * Copies loaded data into a mailbox that holds one block at a time.
 */
#include "match/data/data_block_mailbox.h"

#include <cstring>

DataBlockMailbox* gDataBlockMailbox = nullptr;

void PostDataBlock(DataBlockMailbox* mailbox, const uint8_t* source, uint32_t sourceBytes) {
  if (mailbox == nullptr || mailbox->pending != 0) return;
  mailbox->pending = 1;
  // Only the bytes the data has are read.
  const uint32_t n = source == nullptr ? 0 : (sourceBytes < kDataBlockBytes ? sourceBytes : kDataBlockBytes);
  if (n > 0) std::memcpy(mailbox->buffer, source, n);
  // A 100-byte source leaves 3,996 bytes to clear, so nothing of the previous block remains; a
  // null source posts all zeros.
  std::memset(mailbox->buffer + n, 0, kDataBlockBytes - n);
}

void PostLoadedBlock(const uint8_t* data, uint32_t size) { PostDataBlock(gDataBlockMailbox, data, size); }
