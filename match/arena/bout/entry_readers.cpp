/*
 * Looks up one entry byte by the id's low byte, so id 258 asks for 2.
 */
#include "match/arena/bout/entry_readers.h"

#include "engine/game_root.h"

int32_t CurrentEntryByte(size_t offset) {
  if (gFindKeyedEntry == nullptr) return 0;
  uint8_t id = uint8_t(GetGameStatics()->S32(GameStaticsLayout::kCurrentEntryId));
  return gFindKeyedEntry(id).U8(offset).value_or(0);
}
