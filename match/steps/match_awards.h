// The match award report: once a match is decided, a win of the local
// player becomes a list of award codes for the profile manager. The
// reporter keeps which slot is the local player's; its owner runs
// `FindLocalSlot` before the result is checked and `CheckMatchAwards` once
// per decided match (every run while the local player is the winner
// reports again). Game thread.
#pragma once

#include <cstdint>

class Actor;

// The award codes; what each unlocks is the profile manager's data.
inline constexpr int32_t kAwardSpecialPartnerA = 0;  // ladder partner of character 112
inline constexpr int32_t kAwardSpecialPartnerB = 1;  // ladder partner of character 111
inline constexpr int32_t kAwardLadderWin = 3;
inline constexpr int32_t kAwardNetworkUnderdog = 8;
inline constexpr int32_t kAwardUntouched = 9;
inline constexpr int32_t kAwardStanceBreak = 10;
inline constexpr int32_t kAwardFirstRoundFinish = 11;
inline constexpr int32_t kMaxAwardCodes = 12;

// The hand-over of a non-empty award list (user, codes, count). The real
// one gives it to the profile manager (`SubmitProfileAchievements`); tests
// may swap in their own.
using AwardHandOver = void (*)(int32_t user, const int32_t* codes, int32_t count);
void HandAwardsToProfileManager(int32_t user, const int32_t* codes, int32_t count);
extern AwardHandOver gAwardHandOver;

class MatchAwardReporter {
 public:
  virtual ~MatchAwardReporter() = default;
  // The local player's slot (-1 none), and the network flag in a network match.
  virtual void FindLocalSlot();
  // Reports the awards when the decided winner is the local player.
  virtual void CheckMatchAwards();

  int32_t localSlot = -1;
  int32_t networkMatch = 0;
};

// Builds the award list of the winning local actor and hands it over when
// it holds a code. Answers the number of codes.
int32_t ReportMatchAwards(MatchAwardReporter* reporter, Actor* actor);
