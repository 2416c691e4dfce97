// The weight of the blows and the guard through the real program, on the
// sample data (tools/roads/guard_exchange.txt): a round of exchanges in
// which the player guards and answers with each of its blows. Each blow is
// graded by the damage it would take, the jab lightest and the kick
// heaviest, and the struck fighter flinches at a blow below the first grade
// and plays the reaction of the grade at the others; each fighter's guard
// meets some of the other's blows, which land softened, while the blows of
// the other side beat it. Read from the debug log's grades, guards,
// landings, reactions and flinches.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "shell/tests/blow_checks.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/road_file_checks.h"
#include "tools/sample_data/sample_data.h"

namespace {

using blow_checks::Blow;
using blow_checks::Describe;

constexpr int kRunTimeoutSeconds = 900;

class BlowsAndGuardsTest : public process_support::GameRunFixture {
 protected:
  BlowsAndGuardsTest() : GameRunFixture("blows_and_guards") {}

  // The road's run, once for the suite; its blows from the fight's start.
  const std::vector<Blow>& FightBlows() {
    if (!ran_) {
      ran_ = true;
      const std::filesystem::path road = std::filesystem::path(GORVANE_ROADS_DIR) / "guard_exchange.txt";
      process_support::GameRun run = DebugRunOf(road, dir_ / "guard.log", UserData(), kRunTimeoutSeconds);
      result_ = process_support::RunGame(run);
      EXPECT_EQ(result_.exitCode, 0) << result_.stderrText;
      EXPECT_EQ(result_.log.find(LOGLINE_LOG_ERROR), std::string::npos) << result_.log;
      const size_t fight = result_.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
      EXPECT_NE(fight, std::string::npos) << result_.log;
      if (fight != std::string::npos) blows_ = blow_checks::Blows(result_.log.substr(fight));
      process_support::ExpectTheRoadReachesWhatItSays(result_.log, "guard_exchange");
    }
    return blows_;
  }

  static bool ran_;
  static process_support::RunResult result_;
  static std::vector<Blow> blows_;
};
bool BlowsAndGuardsTest::ran_ = false;
process_support::RunResult BlowsAndGuardsTest::result_;
std::vector<Blow> BlowsAndGuardsTest::blows_;

// The player's four blows, lightest first.
const int kPlayerBlows[] = {sample_data::kSamplePunchAction, sample_data::kSampleCrossAction,
                            sample_data::kSampleHookAction, sample_data::kSampleKickAction};

// Each of the player's blows that lands on an open fighter is graded the
// same every time, and the heavier the blow the higher its grade and its
// damage: the jab flinches, the follow-up, the hook and the kick each a
// grade up. At least three grades are seen in the round, and each blow
// plays what its grade says: a flinch and no reaction below the first, else
// the reaction of its grade's block (the back's 2160, or a finishing one
// once the struck fighter is spent); a blow light enough to be taken in the
// struck fighter's own attack plays neither.
TEST_F(BlowsAndGuardsTest, EachBlowIsGradedByItsWeightAndPlaysWhatItsGradeSays) {
  const std::vector<Blow>& blows = FightBlows();
  std::map<int, std::set<int>> gradesOf;
  std::map<int, std::set<int>> damageOf;
  std::set<int> grades;
  for (const Blow& b : blows) {
    if (b.guarded) continue;
    SCOPED_TRACE(Describe(b));
    grades.insert(b.grade);
    if (b.attacker == 0) {
      gradesOf[b.action].insert(b.grade);
      if (b.damage >= 0) damageOf[b.action].insert(b.damage);
    }
    // A blow taken in the struck fighter's own attack plays nothing.
    if (b.absorbed) {
      EXPECT_FALSE(b.flinch);
      EXPECT_EQ(b.reaction, -1);
    } else if (b.grade < 0) {
      EXPECT_TRUE(b.flinch);
      EXPECT_EQ(b.reaction, -1);
    } else if (b.reaction != -1) {
      const bool ofItsGrade = b.reaction >= 2100 + b.grade && b.reaction <= 2109 + b.grade;
      const bool finishing = b.reaction >= 2130 && b.reaction <= 2139;
      EXPECT_TRUE(ofItsGrade || finishing || b.reaction == 2160);
    }
  }
  EXPECT_GE(grades.size(), 3u);
  int previousGrade = -100, previousDamage = -1;
  for (int action : kPlayerBlows) {
    SCOPED_TRACE(action);
    ASSERT_EQ(gradesOf[action].size(), 1u);
    ASSERT_FALSE(damageOf[action].empty());
    EXPECT_GT(*gradesOf[action].begin(), previousGrade);
    EXPECT_GT(*damageOf[action].rbegin(), previousDamage);
    previousGrade = *gradesOf[action].begin();
    previousDamage = *damageOf[action].rbegin();
  }
  EXPECT_LT(*gradesOf[sample_data::kSamplePunchAction].begin(), 0);
}

// A blow's power, from the sample's action records; -1 for another action.
int PowerOf(int action) {
  for (const sample_data::SampleBlowWords& w : sample_data::kSampleBlowWords)
    if (w.action == action) return w.power;
  return -1;
}

// Each fighter guards some of the other's blows: the player the computer's,
// the computer the player's. A guarded blow still lands, softened below the
// damage that blow takes off an open fighter in the same round (and below
// its power), and the guarding fighter plays its guarded motion: 2000 or
// 2002 in the plain guard, against a blow from stance 0 or 1 (the jab, the
// follow-up), 2001 or 2003 in the close one, against 2 or 3 (the hook, the
// kick).
TEST_F(BlowsAndGuardsTest, EachFightersGuardSoftensTheOthersBlowsItMeets) {
  const std::vector<Blow>& blows = FightBlows();
  std::map<int, int> openDamage;
  for (const Blow& b : blows)
    if (!b.guarded && b.damage > openDamage[b.action]) openDamage[b.action] = b.damage;
  std::set<int> guards;
  const std::set<int> plain = {sample_data::kSamplePunchAction, sample_data::kSampleCrossAction};
  for (const Blow& b : blows) {
    if (!b.guarded) continue;
    SCOPED_TRACE(Describe(b));
    guards.insert(b.struck);
    ASSERT_GE(b.damage, 0);
    EXPECT_LT(b.damage, PowerOf(b.action));
    if (openDamage.count(b.action) != 0) EXPECT_LT(b.damage, openDamage[b.action]);
    const bool plainGuard = b.guardedMotion == 2000 || b.guardedMotion == 2002;
    EXPECT_EQ(plainGuard, plain.count(b.action) != 0);
  }
  EXPECT_EQ(guards, (std::set<int>{0, 1}));
}

}  // namespace
