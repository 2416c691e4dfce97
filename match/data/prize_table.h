// The prize table, in its least form: per row (key A, the player's prize
// key) a list of tier records {tier + 1, key B} and, per tier, a pool of
// weighted {kind, id} prizes with the number of prizes one draw gives. The
// tier look-up and the draw are the two operations the results screen
// calls; the draw takes its numbers from the engine's main random
// generator, so a seeded generator gives the same prizes every time.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int32_t kPrizeTierCount = 5;
// The tier of a key B that no record of the row names.
inline constexpr int32_t kPrizeDefaultTier = 4;
inline constexpr int32_t kPrizeDrawMax = 3;

// A drawn prize: kind above 0 an item, kind 0 or below a counted prize.
struct PrizePair {
  int16_t kind;
  int16_t id;
};

struct PrizeTierRecord {
  int32_t tierWord;  // the tier plus 1
  uint32_t keyB;
};

struct PrizeCandidate {
  PrizePair prize;
  uint16_t weight;  // 0: never drawn
};

struct PrizePool {
  int32_t drawCount = 0;  // prizes one draw gives, at most 3
  std::vector<PrizeCandidate> candidates;
};

struct PrizeTableRow {
  std::vector<PrizeTierRecord> tierRecords;
  PrizePool pools[kPrizeTierCount];
};

struct PrizeTable {
  std::vector<PrizeTableRow> rows;  // row n answers key A n
};

// The first record of row key A whose key B matches: its tier word minus
// 1; 4 when none matches, the row is missing or there is no table.
int32_t FindPrizeTier(const PrizeTable* table, uint32_t keyA, uint32_t keyB);
// Draws up to the pool's draw count (at most 3) different prizes of row key
// A's pool for the tier, each by weight among those not yet drawn; fills
// out[0..n-1] and answers n. A missing table or row, a tier outside 0..4 or
// a pool without weight: 0, no number drawn.
int32_t PickPrizes(const PrizeTable* table, uint32_t keyA, int32_t tier, PrizePair out[kPrizeDrawMax]);
