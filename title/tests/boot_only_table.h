// A title screen table that ends by itself: the renderer start step, the boot
// screen, the end. The game's own table waits at the title screen for a
// press; runs that test something else take this one while the scope lives.
#pragma once

#include <cstdint>

#include "title/screen_table_sequence.h"
#include "title/title_screens.h"

class BootOnlyTitleTable {
 public:
  BootOnlyTitleTable() : savedTable_(ScreenTable), savedLength_(ScreenTableLength) {
    ScreenTable = kTable;
    ScreenTableLength = uint32_t(sizeof(kTable) / sizeof(kTable[0]));
  }
  ~BootOnlyTitleTable() {
    ScreenTable = savedTable_;
    ScreenTableLength = savedLength_;
  }
  BootOnlyTitleTable(const BootOnlyTitleTable&) = delete;
  BootOnlyTitleTable& operator=(const BootOnlyTitleTable&) = delete;

 private:
  static constexpr ScreenTableEntry kTable[] = {
      {&CreateRendererStartScreen, 1, 1, nullptr},
      {&CreateBootScreen, 2, 2, nullptr},
      {nullptr, 2, 2, &EndScreenTable},
  };
  const ScreenTableEntry* savedTable_;
  uint32_t savedLength_;
};
