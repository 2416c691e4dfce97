#include "engine/foundation/record_pack_handle.h"

// A completion still running must finish before the locator pointer goes.
RecordPackHandle::~RecordPackHandle() { ResourceHandleDestroy(this); }

void RecordPackHandle::Load(RecordLocator* locator, const char* fileName) {
  locator_.store(locator);
  ResourceHandleLoad(this, fileName, nullptr);
}

uint32_t RecordPackHandle::Loaded() { return ready.load() != 0 ? 1 : 0; }

uint32_t RecordPackHandle::OnData(uint8_t* buffer, uint32_t size) {
  // A file that could not be read leaves every slot empty: the lookups
  // answer their fallbacks.
  RecordLocator* locator = locator_.load();
  if (buffer != nullptr && locator != nullptr) locator->ParseRecordPack(buffer, size);
  return 0;
}
