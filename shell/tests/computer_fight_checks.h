// Checks of how the computer's fighter fights, made on the debug log of a
// run through the real program: the moves it issues (each named with how far
// its opponent stood when it decided) and the blows that land (each named
// with its attacker and the struck fighter's condition), round by round.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_moves.h"

namespace computer_fight {

// The lines the checks rely on.
inline std::string IssuesMove(int fighter) { return fmt::format(LOGLINE_CMIF_ISSUES_MOVE({}), fighter); }
inline std::string LandsBlow(int fighter) { return fmt::format(LOGLINE_HIT_LANDS({}), fighter); }
// What a landed blow costs its attacker: "hit: fighter A pays for its
// blow: part 3 C of M, part 4 C of M at frame F", just before the blow's
// own line.
inline std::string PaysForBlow(int fighter) { return fmt::format(LOGLINE_HIT_PAYS({}), fighter); }
inline constexpr char kFightBegins[] = LOGLINE_MATCH_FLOW_STEP(8, 9);
inline constexpr char kFightEnds[] = LOGLINE_MATCH_FLOW_STEP(9, );
inline constexpr char kOpponentAway[] = LOGLINE_CMIF_OPPONENT_AWAY;

// An attacker's parts 3 and 4 after a blow, read from its PaysForBlow line.
struct ArmCondition {
  float part3 = -1.0f, max3 = -1.0f, part4 = -1.0f, max4 = -1.0f;
};
inline bool ReadArmCondition(const std::string& line, int fighter, ArmCondition* arms) {
  const std::string pays = PaysForBlow(fighter);
  const size_t at = line.find(pays);
  return at != std::string::npos &&
         std::sscanf(line.c_str() + at + pays.size(), "part 3 %f of %f, part 4 %f of %f", &arms->part3,
                     &arms->max3, &arms->part4, &arms->max4) == 4;
}

// Each round's fight in the log: where it begins, and its text from there
// to its end (or the log's).
struct FightRound {
  size_t at;
  std::string text;
};
inline std::vector<FightRound> FightRounds(const std::string& log) {
  std::vector<FightRound> rounds;
  for (size_t at = log.find(kFightBegins); at != std::string::npos; at = log.find(kFightBegins, at + 1)) {
    const size_t end = log.find(kFightEnds, at + 1);
    rounds.push_back({at, log.substr(at, end == std::string::npos ? std::string::npos : end - at)});
  }
  return rounds;
}

struct IssuedMove {
  int move = -1;
  float distance = -1.0f;
  size_t at = 0;  // where its line begins in the text read
};

// The moves `fighter` issued in `text`, in order.
inline std::vector<IssuedMove> IssuedMoves(const std::string& text, int fighter) {
  const std::string issues = IssuesMove(fighter);
  std::vector<IssuedMove> moves;
  for (size_t at = text.find(issues); at != std::string::npos; at = text.find(issues, at + 1)) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    IssuedMove m;
    m.at = at;
    EXPECT_EQ(std::sscanf(line.c_str() + issues.size(), "%d", &m.move), 1) << line;
    const size_t away = line.find(kOpponentAway);
    EXPECT_NE(away, std::string::npos) << line;
    if (away != std::string::npos) {
      EXPECT_EQ(std::sscanf(line.c_str() + away + sizeof kOpponentAway - 1, "%f", &m.distance), 1) << line;
    }
    moves.push_back(m);
  }
  return moves;
}

// Where the round placed fighter `fighter` ("fight start: fighter N at (x,
// y, z) ..."), as x and z; false when the round names no place for it.
inline bool RoundStartPlace(const std::string& fight, int fighter, float* x, float* z) {
  const std::string at = fmt::format(LOGLINE_FIGHT_START_AT({}), fighter);
  // The round's place is logged just before its fight begins.
  const size_t from = fight.find(at);
  if (from == std::string::npos) return false;
  float y = 0.0f;
  return std::sscanf(fight.c_str() + from + at.size(), "%f, %f, %f", x, &y, z) == 3;
}

// A step around or aside on the way in moves the fighter across the line
// between the two, and the player's fighter shifts from where the round
// placed it in the frames before the first decision: the distance may grow
// by this much from move to move.
inline constexpr float kSidestepDrift = 20.0f;

// How far the reactions `fighter` played in `text` jolted it, together: a
// blow landed on it after its decision moves it off by up to this much
// before the move it decided on goes out.
inline float ReactionJolts(const std::string& text, int fighter) {
  const std::string plays = fmt::format(LOGLINE_HIT_REACTION_START "{} plays ", fighter);
  float jolts = 0.0f;
  for (size_t at = text.find(plays); at != std::string::npos; at = text.find(plays, at + 1)) {
    unsigned reaction = 0;
    EXPECT_EQ(std::sscanf(text.c_str() + at + plays.size(), "%u", &reaction), 1) << text.substr(at, 80);
    jolts += sample_data::SampleReactionGradeOf(uint16_t(reaction)).jolt;
  }
  return jolts;
}

// In each round the match played (at least one, at most the sample's
// rounds: a knock-out ends it sooner) the computer's fighter `fighter` walks
// in from where the round placed the two, beyond its close range, the
// distance to its opponent falling from move to move until it decides to
// punch within reach (the punch goes out there, or as far off as the blows
// it takes meanwhile jolt it), and lands at least one blow.
inline void ExpectTheComputerClosesInAndLandsBlowsInEveryRound(const std::string& log, int fighter) {
  const std::vector<FightRound> fights = FightRounds(log);
  ASSERT_GE(fights.size(), 1u) << log;
  ASSERT_LE(fights.size(), size_t(sample_data::kSampleRoundCount)) << log;
  for (size_t r = 0; r < fights.size(); ++r) {
    SCOPED_TRACE(fmt::format("fighter {}, round {}", fighter, r + 1));
    const std::string& fight = fights[r].text;
    // The places come with the fight's start, just before it begins.
    const size_t placed = log.rfind(LOGLINE_FIGHT_START_AT(0), fights[r].at);
    ASSERT_NE(placed, std::string::npos) << log.substr(0, fights[r].at);
    const std::string places = log.substr(placed, fights[r].at - placed);
    float x[2] = {}, z[2] = {};
    ASSERT_TRUE(RoundStartPlace(places, 0, &x[0], &z[0]) && RoundStartPlace(places, 1, &x[1], &z[1]))
        << places;
    const float start = std::hypot(x[1] - x[0], z[1] - z[0]);
    EXPECT_GT(start, float(sample_data::kSampleCmifCloseRange)) << places;
    EXPECT_NE(fight.find(LandsBlow(fighter)), std::string::npos) << fight;
    const std::vector<IssuedMove> moves = IssuedMoves(fight, fighter);
    size_t punch = 0;
    while (punch < moves.size() && moves[punch].move != int(sample_data::kSampleCmifPunchMove)) ++punch;
    ASSERT_LT(punch, moves.size()) << fight;
    float previous = start;
    for (size_t k = 0; k <= punch; ++k) {
      EXPECT_LE(moves[k].distance, previous + kSidestepDrift) << "move " << k << "\n" << fight;
      previous = moves[k].distance;
    }
    // The decision the punch came from is the last before it.
    const size_t decided = fight.rfind(LOGLINE_CMIF_DECISION, moves[punch].at);
    ASSERT_NE(decided, std::string::npos) << fight;
    const float jolted = ReactionJolts(fight.substr(decided, moves[punch].at - decided), fighter);
    EXPECT_LT(moves[punch].distance, float(sample_data::kSampleCmifPunchReach) + jolted) << fight;
  }
}

}  // namespace computer_fight
