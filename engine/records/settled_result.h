// The match's settled result: how the bout ended, the winner's and the
// loser's table slots and the round it ended in. Its storage is the game
// statics' match record (the round-end code word, the two slot bytes) and
// the round byte, the image the screens copy whole and the match result
// record keeps, so the layout stays; only these writers touch those bytes.
// Game thread.
#pragma once

#include <cstdint>

// How a bout ended: the round-end code word of the match record.
enum class RoundEnd : int32_t {
  kNone = 0,          // the fight runs
  kCounted = 1,       // a fighter stayed down to the count limit
  kEarlyFinish = 2,   // a finishing condition or the tally limit
  kDecision = 4,      // time-up in the final round: the judges decide
  kRoundTimeUp = 5,   // time-up in another round: a break follows
  kEndedLocally = 7,  // the pause menu's quit, the local fight clock, the online session's end
  kDeparture = 8,     // the opponent left the online match
};

// The code as a word (the stored form) and back; a word no end names is kept
// as it is, so a reader compares it and never loses it.
constexpr int32_t RoundEndCode(RoundEnd how) { return static_cast<int32_t>(how); }
constexpr RoundEnd RoundEndOf(int32_t code) { return static_cast<RoundEnd>(code); }
// The codes from a count up to the judges' decision: the ends after which
// the bout outcome task's cue plays (a time-up in another round has none).
constexpr bool IsFinishingEnd(RoundEnd how) {
  return RoundEndCode(how) >= RoundEndCode(RoundEnd::kCounted) &&
         RoundEndCode(how) <= RoundEndCode(RoundEnd::kDecision);
}

class SettledResult {
 public:
  static constexpr int32_t kNoSlot = -1;
  // The byte a slot without a fighter holds.
  static constexpr uint8_t kNoSlotByte = 0xFF;

  static RoundEnd How();
  static bool Ended() { return How() != RoundEnd::kNone; }
  // 0 or 1; kNoSlot for any other byte.
  static int32_t Winner();
  static int32_t Loser();
  // The slot bytes as stored (an early finish stores its fighter's opponent
  // byte, which need not be 0 or 1).
  static uint8_t WinnerByte();
  static uint8_t LoserByte();
  // The round index byte (0..255) the judges' points total reads.
  static uint8_t Round();

  // The one writer of each value: the round-end code, the slot bytes, the
  // round byte (the index clamped to 0..255).
  static void SetHow(RoundEnd how);
  static void SetWinner(uint8_t slot);
  static void SetLoser(uint8_t slot);
  static void SetRound(int32_t index);
  // A settled pair, and the winner cleared alone (the bout's start and the
  // arena's reset, where the loser byte is left as it is).
  static void SetSlots(uint8_t winner, uint8_t loser) {
    SetWinner(winner);
    SetLoser(loser);
  }
  static void ClearWinner() { SetWinner(kNoSlotByte); }
};
