#include "match/arena/bout/entry_readers.h"

#include "engine/game_root.h"

namespace {

int32_t CurrentEntryByte(size_t offset) {
  if (gFindKeyedEntry == nullptr) return 0;
  uint8_t id = uint8_t(GetGameStatics()->S32(GameStaticsLayout::kCurrentEntryId));
  return gFindKeyedEntry(id).U8(offset).value_or(0);
}

}  // namespace

int32_t CurrentEntryByte24() { return CurrentEntryByte(24); }
int32_t CurrentEntryByte27() { return CurrentEntryByte(27); }
int32_t CurrentEntryByte28() { return CurrentEntryByte(28); }
