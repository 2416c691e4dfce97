// Sample game data of the title's achievements: twelve, as the profile
// manager is made with, each the achievement a game's award code (0-11)
// names once it is one more. The match's end awards the ladder's (the win,
// its two named opponents, a win untouched, the broken stance, the first
// round's finish, the online underdog); the online session's statistics
// award the counts of wins.
#include <string>
#include <vector>

#include "engine/core/game_value_maps.h"
#include "match/steps/match_awards.h"
#include "screens/frontend/frontend_data.h"
#include "tools/fixtures/achievement_table_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

using zorn::xapi::TitleAchievement;

uint32_t IdOfCode(int32_t code) { return MapAchievementIndex(uint32_t(code)); }

std::vector<TitleAchievement> SampleAchievements() {
  namespace fd = frontend_data;
  return {
      {IdOfCode(kAwardSpecialPartnerA), 20, "Giant Killer", "Win a ladder bout against the champion."},
      {IdOfCode(kAwardSpecialPartnerB), 20, "Contender Down", "Win a ladder bout against the contender."},
      {IdOfCode(2), 30, "Belt Holder", "Hold the belt at the top of the ladder."},
      {IdOfCode(kAwardLadderWin), 10, "First Bell", "Win a bout on the ladder."},
      {IdOfCode(fd::kCountAchievementIds[0]), 10, "Online Debut", "Win a match online."},
      {IdOfCode(fd::kCountAchievementIds[1]), 15, "Ring Regular", "Win 10 matches online."},
      {IdOfCode(fd::kCountAchievementIds[2]), 25, "Crowd Favourite", "Win 50 matches online."},
      {IdOfCode(fd::kCountAchievementIds[3]), 40, "Hundred Nights", "Win 100 matches online."},
      {IdOfCode(kAwardNetworkUnderdog), 20, "Underdog", "Win online against a rival with twice your record."},
      {IdOfCode(kAwardUntouched), 20, "Untouchable", "Win a bout without taking a clean blow."},
      {IdOfCode(kAwardStanceBreak), 15, "Guard Breaker", "Win with your opponent's stance broken."},
      {IdOfCode(kAwardFirstRoundFinish), 25, "Early Night", "Win a bout in the first round."},
  };
}

}  // namespace

static_assert(kSampleAchievementCount == size_t(kMaxAwardCodes));

bool WriteAchievementsSample(const std::filesystem::path& folder, std::string& error) {
  const std::string text = fixtures::WriteAchievementTable(SampleAchievements());
  return WriteSampleFile(folder / zorn::xapi::kTitleAchievementsFileName,
                         std::vector<uint8_t>(text.begin(), text.end()), error);
}

}  // namespace sample_data
