// The results screen's rewards and counting on a record store and game
// statics from a saved image: the bytes give the balance, the five level
// rows, the rewards, the winner, the sequence code and both sides' gains.
// Whatever they hold, the balance stays in its range, no sum overflows and
// the counting stays inside its rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/blob.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_init.h"
#include "engine/records/settled_result.h"
#include "fuzz/fuzz_heaps.h"
#include "match/actors/actor.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/results_screen.h"

namespace {

// The input, in order: balance (4), level rows (5 x 8), win and loss reward
// (4 each), winner byte, sequence code (4), the actor's side byte, then
// both sides' five gains (2 x 20).
constexpr size_t kInputBytes = 4 + 40 + 8 + 1 + 4 + 1 + 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  uint8_t in[kInputBytes] = {};
  std::memcpy(in, data, std::min(size, sizeof(in)));
  CreatePlayerRecordStore();
  uint8_t* store = GetRecordStoreBase();
  std::memcpy(store + RecordStoreInitLayout::kBalance, in, 4);
  std::memcpy(store + RecordStoreInitLayout::kLevelRows, in + 4, 40);
  GameStatics* g = GetGameStatics();
  std::memcpy(g->data() + FlowStaticsLayout::kWinReward, in + 44, 4);
  std::memcpy(g->data() + FlowStaticsLayout::kLossReward, in + 48, 4);
  SettledResult::SetWinner(uint8_t(in[52]));
  std::memcpy(g->data() + FlowStaticsLayout::kNextSequenceCode, in + 53, 4);
  std::memcpy(g->data() + kSideGainsOffset, in + 58, 40);

  static std::unique_ptr<Actor> actor = std::make_unique<Actor>();
  actor->side = in[57] & 3;  // sides 2 and 3 have no gains
  ResultsCreditedWord = 0;
  auto screen = std::make_unique<ResultsScreen>(0u, 9u);
  ApplyPointsReward(screen.get(), actor.get());
  ApplyLevelGains(screen.get(), actor.get());
  const int32_t balance = int32_t(LoadBE32(store + RecordStoreInitLayout::kBalance));
  if (balance < 0 || balance > kPointsBalanceMax) __builtin_trap();

  // A bounded number of counting frames, then the skip to the end.
  screen->step = 1;
  for (int frame = 0; frame < 300 && screen->step != kResultsStepChoice; ++frame)
    StepResultsSubState(screen.get());
  FinishResultsCounting(screen.get());
  const ResultsBlock& r = screen->results;
  if (r.pointsItem.shownValue != r.pointsItem.targetValue) __builtin_trap();
  for (const ResultItem& row : r.levelItems) {
    if (std::memchr(row.text, 0, sizeof(row.text)) == nullptr) __builtin_trap();
  }
  return 0;
}
