// The record locator's file side: a resource handle that loads the selected
// set's pack in the background and hands its bytes to the locator's parse.
// The boot makes one for the game's locator.
#pragma once

#include <atomic>

#include "engine/files/resource_handle.h"
#include "engine/text/record_locator.h"

class RecordPackHandle final : public ResourceHandle, public RecordPackLoader {
 public:
  RecordPackHandle() = default;
  ~RecordPackHandle() override;

  void Load(RecordLocator* locator, const char* fileName) override;
  uint32_t Loaded() override;
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

 private:
  std::atomic<RecordLocator*> locator_{nullptr};
};
