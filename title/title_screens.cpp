#include "title/title_screens.h"

#include "engine/core/heap_object.h"
#include "title/title_data.h"

uint32_t BootScreen::IsDone() {
  if (framesLeft == 0) return 1;
  --framesLeft;
  return 0;
}

Screen* CreateBootScreen() { return NewHeapObject<BootScreen>(kBootScreenFrames); }

const ScreenTableEntry kTitleScreenTable[] = {
    {&CreateBootScreen, 1, 1, nullptr},  // 0: boot screen
    {nullptr, 1, 1, &EndScreenTable},    // 1: the end of the chain
};
const uint32_t kTitleScreenTableLength = sizeof(kTitleScreenTable) / sizeof(kTitleScreenTable[0]);
