// Least form of the boot-created light host: it keeps the data block a
// preview loader hands it and its switch, and answers its busy word. The
// display object and 'LIGX' task it builds from the block are the light
// set registry's and are not built here.
#pragma once

#include <cstdint>

class LigxHost {
 public:
  LigxHost() = default;
  virtual ~LigxHost();
  LigxHost(const LigxHost&) = delete;
  LigxHost& operator=(const LigxHost&) = delete;

  // Operation 1: wakes the host (counted here).
  virtual void Kick();

  // set-active: stores the flag; with a display object it shows the light
  // word 10010 (flag 1) or 0.
  void SetActive(uint32_t flag);
  // release: frees the kept block (allocation kind 2) and drops the display.
  void Release();
  // take-data: keeps the block (its owner from now on) and the display built
  // from it.
  void TakeData(uint8_t* block, uint32_t size);

  uint32_t active = 0;
  uint32_t busy = 0;
  uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  uint32_t hasDisplay = 0;
  int32_t displayWord = 0;
  uint32_t kicks = 0;
};

// Null while absent.
extern LigxHost* gLigxHost;
