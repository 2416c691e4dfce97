/*
 * Reads and writes the settled result directly in the game statics, with no copy kept here, so a
 * reader sees whatever was stored last. The raw slot bytes and their checked form share the same
 * storage.
 */
#include "engine/records/settled_result.h"

#include "engine/game_root.h"

namespace {

using G = GameStaticsLayout;

// A stored 1 gives slot 1, while 2 or 0xFF gives -1, so a caller must test for kNoSlot before
// indexing.
int32_t SlotOf(uint8_t byte) { return byte == 0 || byte == 1 ? int32_t(byte) : SettledResult::kNoSlot; }

}  // namespace

RoundEnd SettledResult::How() { return RoundEndOf(GetGameStatics()->S32(G::kRoundEndCode)); }
int32_t SettledResult::Winner() { return SlotOf(WinnerByte()); }
int32_t SettledResult::Loser() { return SlotOf(LoserByte()); }
uint8_t SettledResult::WinnerByte() { return GetGameStatics()->U8(G::kWinnerSlot); }
uint8_t SettledResult::LoserByte() { return GetGameStatics()->U8(G::kLoserSlot); }
uint8_t SettledResult::Round() { return GetGameStatics()->U8(G::kRoundByte); }

void SettledResult::SetHow(RoundEnd how) { GetGameStatics()->SetS32(G::kRoundEndCode, RoundEndCode(how)); }

void SettledResult::SetWinner(uint8_t slot) { GetGameStatics()->SetU8(G::kWinnerSlot, slot); }
void SettledResult::SetLoser(uint8_t slot) { GetGameStatics()->SetU8(G::kLoserSlot, slot); }

void SettledResult::SetRound(int32_t index) {
  // Clamped before the cast, which would otherwise turn 256 into 0.
  GetGameStatics()->SetU8(G::kRoundByte, uint8_t(index < 0 ? 0 : index > 255 ? 255 : index));
}
