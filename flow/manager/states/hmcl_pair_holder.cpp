/*
 * Starts a named file load through the holder's embedded loader and records its arrival as a
 * non-zero data word for callers to poll. The bytes themselves are not kept.
 */
#include "flow/manager/states/hmcl_pair_holder.h"

#include "engine/core/engine_heap.h"

HmclPairHolder::HmclPairHolder(int32_t heapIndex) : heapIndex(heapIndex) {}

HmclPairHolder::~HmclPairHolder() = default;

uint32_t HmclPairHolder::Loader::OnData(uint8_t* buffer, uint32_t size) {
  // An empty or unreadable file leaves the data word 0: the holder stays not ready.
  if (buffer != nullptr) owner->dataWord = size;
  // Only the size is kept, so the buffer can go now, but only when the loader owns it.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void LoadHmclPairA(HmclPairHolder* holder, const char* fileName) {
  if (holder != nullptr) ResourceHandleLoad(&holder->loader, fileName, nullptr);
}

void LoadHmclPairB(HmclPairHolder* holder, const char* fileName) {
  if (holder != nullptr) ResourceHandleLoad(&holder->loader, fileName, nullptr);
}

uint32_t GetLoaderDataWord(const HmclPairHolder* holder) { return holder != nullptr ? holder->dataWord : 0; }
