// The scripted player's roads back to the title, of three matches, of the
// online menu and its two-console matches, of the menu hub and the
// exhibition's session.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>

#include "shell/tests/scripted_roads_start.h"

namespace scripted_roads {

// Back to the title twice, then a fight. On the named player's mode menu
// B asks whether to go back and DOWN and A say yes (from the menu's taking
// presses): the title comes back. Left alone it runs the automatic match,
// whose fight START ends (kAutomaticMatchEndAfter frames into it); START
// once the title waits again (kFirstReturnStartAfter frames after) leads
// past it to the box that tells the saved game was loaded, which A answers
// as it opens. The same return again from the mode menu that comes back
// (the title's START kSecondReturnStartAfter frames after it waits, without
// the automatic match); then the whole match's presses from the mode menu
// start the match, and A every kMatchPressEvery frames from
// kTitleReturnsIntroAFirst cuts its introduction short until the fight
// begins; in the fight A goes on from kTitleReturnsFightAFirst until START
// opens the pause menu (kTitleReturnsPauseAfter frames into it) and B
// resumes the fight kTitleReturnsResumeAfter frames into it. Each press
// that answers a screen counts from the wait for it (the title, the
// automatic match's fight, the box, the mode menu, the fight), so a load
// that takes longer on a slow host moves none of them.
inline constexpr ScriptPress kBackToTitlePresses[] = {{75, "B"}, {145, "DOWN"}, {195, "A"}};
inline constexpr int kAutomaticMatchEndAfter = 354;
inline constexpr int kFirstReturnStartAfter = 293;
inline constexpr int kSecondReturnStartAfter = 22;
inline constexpr int kTitleReturnsIntroAFirst = 955;
inline constexpr int kTitleReturnsFightAFirst = 32;
inline constexpr int kTitleReturnsPauseAfter = 312;
inline constexpr int kTitleReturnsResumeAfter = 612;
inline constexpr int kTitleReturnsCloseAfter = 812;
inline std::string TitleReturnsScript() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kBackToTitlePresses);
  AppendWait(&script, kTitleWait);
  AppendWait(&script, kFightWait);
  const ScriptPress endAutomatic[] = {{kAutomaticMatchEndAfter, "START"}};
  AppendPressesAfterWait(&script, endAutomatic);
  AppendTitlePressAfterWait(&script, kFirstReturnStartAfter);
  AppendBoxAnswer(&script);
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kBackToTitlePresses);
  AppendTitlePressAfterWait(&script, kSecondReturnStartAfter);
  AppendBoxAnswer(&script);
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kMatchPresses);
  AppendAEveryAfterWait(&script, kTitleReturnsIntroAFirst);
  AppendWait(&script, kFightWait);
  AppendAEveryAfterWait(&script, kTitleReturnsFightAFirst);
  const ScriptPress pause[] = {{kTitleReturnsPauseAfter, "START"}, {kTitleReturnsResumeAfter, "B"}};
  AppendPressesAfterWait(&script, pause);
  AppendCloseAfterWait(&script, kTitleReturnsCloseAfter);
  return script;
}

// Three whole matches in a row, the record screen backed out of between
// the first two. In each match's fight the player walks back (the stick to
// the left) from kWalkAfter (from the fight's start) for kWalkFrames, the
// whole match's presses going on around the walk, to the mode menu the
// front end comes back to. After the first match the mode menu's FIGHT,
// the category, the opponent and the box before the record screen take A
// (kBackOutPresses, from the menu's taking presses again), B on the record
// screen goes back to the ladder and B there to the mode menu; each match's
// presses count from the mode menu before it (each match lasts as long as
// its fight: a test takes the fights' frames from a run's log).
inline constexpr int kWalkAfter = 202;
inline constexpr int kWalkFrames = 90;
inline constexpr ScriptPress kBackOutPresses[] = {{393, "A"}, {493, "A"},  {693, "A"},
                                                  {893, "A"}, {1203, "B"}, {1603, "B"}};
// The ladder shown again after the record screen's B, and the mode menu
// after the second B, counted from the mode menu the first match comes
// back to.
inline constexpr int kBackOutLadderAfter = 1503;
inline constexpr int kBackOutModeMenuAfter = 1803;
// Each match's first press after the mode menu before it takes presses,
// and the close after the last match's mode menu.
inline constexpr int kThreeMatchesFirstPressAfter[3] = {kMatchPresses[0].frame, 433, 393};
inline constexpr int kThreeMatchesCloseAfter = 293;
inline std::string ThreeMatchesScript() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  for (int m = 0; m < 3; ++m) {
    // The second match's menu comes after the back-out's.
    if (m == 1) {
      AppendPressesAfterWait(&script, kBackOutPresses);
      AppendWait(&script, kModeMenuWait);
    }
    AppendPressedMatchToFight(&script, kThreeMatchesFirstPressAfter[m]);
    AppendAEveryAfterWait(&script, kFightPressesAfter);
    const int back = kWalkAfter + kWalkFrames;
    script += "+" + std::to_string(kWalkAfter) + " 0 LX=-24000\n+" + std::to_string(back) + " 0\n";
    // The next press of the match's steps after the walk.
    AppendMatchPressesToModeMenu(
        &script, kFightPressesAfter + (back - kFightPressesAfter + kMatchPressEvery - 1) / kMatchPressEvery *
                                          kMatchPressEvery);
  }
  return ClosedAfterWait(script, kThreeMatchesCloseAfter);
}

// The mode menu's online choice: the cursor down twice, then A, counted
// from the mode menu's taking presses.
inline constexpr ScriptPress kOnlineChoicePresses[] = {{75, "DOWN"}, {125, "DOWN"}, {175, "A"}};
// The online menu's second choice, and its first (the ranked matches),
// which open the entry search alike: counted from the same wait, the
// online menu coming up in the same frames after the choice's A.
inline constexpr ScriptPress kOnlineSecondChoicePresses[] = {{525, "DOWN"}, {575, "A"}};
inline constexpr ScriptPress kRankedChoicePresses[] = {{575, "A"}};
// A console started into an invitation reads its launch data at start-up,
// so its mode menu takes presses a frame later; its online choice comes
// this much sooner after that, on the same frames as the others'.
inline constexpr int kInvitedChoiceSooner = 1;

// The named player's road to the mode menu's online choice (no close):
// its presses `sooner` frames sooner after the mode menu's wait.
inline std::string OnlineChoiceRoad(int sooner = 0) {
  std::string script = OnlineNamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kOnlineChoicePresses, sooner);
  return script;
}
// The same closed `closeAfter` frames after the mode menu's wait.
inline std::string OnlineChoiceScript(int closeAfter) {
  std::string script = OnlineChoiceRoad();
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}

// The named player's road into the online menu's second choice (no close).
inline std::string OnlineMenuRoad() {
  std::string script = OnlineChoiceRoad();
  AppendPressesAfterWait(&script, kOnlineSecondChoicePresses);
  return script;
}

// The screens of the online roads that a console waits for.
inline constexpr char kOnlineMenuWait[] = "wait event online_menu_opened";
inline constexpr char kEntrySearchOpenedWait[] = "wait event entry_search_opened";
inline constexpr char kSessionListedWait[] = "wait event session_listed";
inline constexpr char kLobbyOpenedWait[] = "wait event lobby_opened";
inline constexpr char kMemberJoinedWait[] = "wait event member_joined";
inline constexpr char kLobbyRecordLeftWait[] = "wait event lobby_record_left";

// The entry search's third item (a session of one's own), which opens the
// record selection with its record screen; its picture, once the screen has
// faded in, and the road's close: each counted from the entry search's
// opening.
inline constexpr ScriptPress kRecordSelectionPresses[] = {{276, "DOWN"}, {326, "DOWN"}, {376, "A"}};
inline constexpr int kRecordSelectionShotAfter = 626;
inline constexpr int kRecordSelectionCloseAfter = 876;

// The road into the online menu's second choice, waiting for the entry
// search it opens.
inline std::string OnlineSearchRoad() {
  std::string script = OnlineMenuRoad();
  AppendWait(&script, kEntrySearchOpenedWait);
  return script;
}

// The road to the record selection with an online identity (closed), its
// presses counted from the screens they answer.
inline std::string RecordSelectionRoad() {
  std::string script = OnlineSearchRoad();
  AppendPressesAfterWait(&script, kRecordSelectionPresses);
  AppendCloseAfterWait(&script, kRecordSelectionCloseAfter);
  return script;
}

// Two consoles on the online menu's second choice beside the session broker
// (the host on its own address, the joining console on the other's). Two
// consoles' frames part from each other (the lockstep makes the one that
// waits run frames the other does not), so each console's presses count
// from the last of its own waits: the entry search's opening, the joining
// console's listing, the lobby's opening, the fight's start.

// The joining console's search waits for what its player sees: the host's
// session listed. Each search that finds none asks whether to search again,
// which an A kPairSearchEvery frames after the one before answers; the host
// publishes its session at about the joining console's second search, so on
// an unloaded machine the third lists it (on a loaded one any later
// search).
inline constexpr int kPairSearchEvery = 300;

// A on pad 0 every `every` frames from `after` frames after the script's
// last wait until the next wait ends.
inline void AppendAEveryFrom(std::string* script, int after, int every) {
  *script += "+" + std::to_string(after) + " 0 A every " + std::to_string(every) + "\n";
}

// The host's own session, from its entry search's opening (`later` frames
// later than on the first search): the record selection
// (kRecordSelectionPresses), whose A kOwnSessionCreateAfter frames after
// the entry search opens locks the record in and creates the session.
inline constexpr int kOwnSessionCreateAfter = 676;
inline void AppendOwnSessionCreate(std::string* script, int later = 0) {
  AppendPressesAfterWait(script, kRecordSelectionPresses, -later);
  const ScriptPress create[] = {{kOwnSessionCreateAfter, "A"}};
  AppendPressesAfterWait(script, create, -later);
}
// Then in the lobby, once it takes presses, A kOwnSessionLockAfter frames
// later locks the record in there.
inline constexpr int kOwnSessionLockAfter = 111;
inline void AppendOwnSessionLobby(std::string* script, int later = 0) {
  AppendOwnSessionCreate(script, later);
  AppendWait(script, kLobbyOpenedWait);
  const ScriptPress lock[] = {{kOwnSessionLockAfter, "A"}};
  AppendPressesAfterWait(script, lock);
}

// A joining console's search, from its entry search's opening: A
// `searchAfter` frames after it and again every kPairSearchEvery frames
// until the host's session is listed, then A `joinAfter` frames after the
// listing, which joins.
struct PairSearch {
  int searchAfter;
  int joinAfter;
};
// The joining console searches as soon as its entry search opens (the
// host publishes its session at about its second search); the late search
// only once the host's session surely stands, so its first search lists
// it. Each joins a search's step after its last A.
inline constexpr PairSearch kGuestSearch = {376, 269};
inline constexpr PairSearch kLateSearch = {1576, 286};
// The search's A `searchAfter` frames after the entry search's opening
// (`later` frames later than on the first search) and again every
// kPairSearchEvery frames, until the host's session is listed.
inline void AppendSearchUntilListed(std::string* script, int searchAfter, int later = 0) {
  AppendAEveryFrom(script, searchAfter + later, kPairSearchEvery);
  AppendWait(script, kSessionListedWait);
}
// The same by the list: DOWN to the entry search's second item
// kListItemDownBefore frames before the search's first A.
inline constexpr int kListItemDownBefore = 50;
inline void AppendListSearchUntilListed(std::string* script, int searchAfter, int later = 0) {
  const ScriptPress down[] = {{searchAfter - kListItemDownBefore, "DOWN"}};
  AppendPressesAfterWait(script, down, -later);
  AppendSearchUntilListed(script, searchAfter, later);
}
// `search` up to the listing, and its join after it.
inline void AppendSearchAndJoin(std::string* script, const PairSearch& search, int later = 0) {
  AppendSearchUntilListed(script, search.searchAfter, later);
  const ScriptPress join[] = {{search.joinAfter, "A"}};
  AppendPressesAfterWait(script, join);
}
// The joining console's presses in its lobby: A every kPairSearchEvery
// frames from kGuestLobbyFirstA after it takes presses, the last of
// kGuestLobbyAs locking the record in (`as` of them).
inline constexpr int kGuestLobbyFirstA = 132;
inline constexpr int kGuestLobbyAs = 6;
inline void AppendGuestLobbyPresses(std::string* script, int as = kGuestLobbyAs) {
  AppendWait(script, kLobbyOpenedWait);
  for (int k = 0; k < as; ++k) {
    const ScriptPress a[] = {{kGuestLobbyFirstA + k * kPairSearchEvery, "A"}};
    AppendPressesAfterWait(script, a);
  }
}
// The joining console's search until the host's session is listed, the
// best session taken, and its lobby's presses (`as` of them).
inline void AppendJoinedLobby(std::string* script, int later = 0, int as = kGuestLobbyAs) {
  AppendSearchAndJoin(script, kGuestSearch, later);
  AppendGuestLobbyPresses(script, as);
}

// The joining console closes once the list pick's countdown has run out
// and the match it starts has begun its fight: kPairListPickCloseAfterFight
// frames after the fight's start (a loaded machine's lobby starts the
// match later). The host closes once it is back on its entry search
// (HostUntilBackOnEntrySearch).
inline constexpr int kPairListPickCloseAfterFight = 554;

// Online matches in a row, the two consoles swapping roles: console 0
// hosts the first match and joins the second, console 1 the other way
// round. The online match's one round ends at its bell, some 3,900 frames
// after the fight began (thousands later on a loaded machine, where the
// lockstep waits many frames for the other console); from a little before
// it A every 40 frames confirms the judging and the result screens until
// the entry search opens again after the results, before its menu takes
// an item: each console is on the entry search's menu, its cursor on the
// first item, when the next match's road begins.
inline constexpr int kPairMatches = 3;
// On the entry search a match ends on, the next match's presses come this
// much later after its opening than on the first search: the other console
// may still be on its end screens.
inline constexpr int kPairSearchAgainLater = 3494;
// From each fight's start: one Y on each console (the joining console's
// fight begins later, once its last press in the lobby is through), then A
// from a little before the bell until the entry search opens again.
inline constexpr int kPairHostFightYAfter = 2230;
inline constexpr int kPairGuestFightYAfter = 2196;
inline constexpr int kPairHostBellAfter = 3930;
inline constexpr int kPairGuestBellAfter = 3296;
// The fight's Y is held this long: a frame on which the lockstep waits for
// the other console's words reads no pad, and on a loaded machine such
// waits run dozens of frames in a row, which a short press can fall into.
inline constexpr int kPairFightPressHoldFrames = 300;
inline constexpr int kPairAfterMatchEvery = 40;
// The close after the last match's entry search opens.
inline constexpr int kPairMatchesCloseAfter = 4770;
// The leaderboard visit's frames (below), here for the matches' roads.
inline constexpr int kPausePageStep = 50;
inline constexpr int kPauseLeaderboardRow = 3;
inline constexpr int kLeaderboardLoadFrames = 600;

// A press on pad 0 `after` frames after the script's last wait, held
// `hold` frames.
inline void AppendPressAfterWait(std::string* script, int after, const char* button,
                                 int hold = kPressHoldFrames) {
  *script += "+" + std::to_string(after) + " 0 " + button + "\n+" + std::to_string(after + hold) + " 0\n";
}
// The pause menu opened in a fight `pauseAfter` frames after its start,
// `downs` rows down to the leaderboard row, which is taken; once its rows
// are in, B back to the menu and B again to the fight. The fight goes on
// under the pause menu, and the lockstep holds the frames on which it
// waits for the other console: none of them reads or counts a press, so
// the visit's script stands still on them (from a little before its first
// press, which must not begin on a held frame).
inline void AppendHeldLeaderboardVisit(std::string* script, int pauseAfter, int downs) {
  const int open = pauseAfter + (kPauseLeaderboardRow + 1) * kPausePageStep;
  const int back = open + kLeaderboardLoadFrames + 2 * kPausePageStep;
  *script += "+" + std::to_string(pauseAfter - kPressHoldFrames) + " hold on\n";
  AppendPressAfterWait(script, pauseAfter, "START");
  for (int row = 1; row <= downs; ++row)
    AppendPressAfterWait(script, pauseAfter + row * kPausePageStep, "DOWN");
  AppendPressAfterWait(script, open, "A");
  AppendPressAfterWait(script, open + kLeaderboardLoadFrames, "B");
  AppendPressAfterWait(script, back, "B");
  *script += "+" + std::to_string(back + kPressHoldFrames) + " hold off\n";
}

// The online matches' road from `script` on (a road that waits for the
// entry search's opening): in match m the console hosts when `hosting(m)`;
// a host's fight visits the pause menu's leaderboard `downs` rows down
// `pauseAfter` frames after its start (none when below 0) in every match
// after the first; each fight's Y is held `fightYHold` frames (no Y when
// 0). Each match ends on the entry search, and the next one's
// presses count from its opening.
// AppendPairMatches gives matches `from` to `to` (not included), the first
// of them searched `firstLater` frames later than a first match.
template <typename Hosting>
void AppendPairMatches(std::string* script, int from, int to, int firstLater, Hosting hosting, int fightYHold,
                       int pauseAfter = -1, int downs = 0) {
  for (int m = from; m < to; ++m) {
    const int later = m == from ? firstLater : kPairSearchAgainLater;
    const bool host = hosting(m);
    if (host)
      AppendOwnSessionLobby(script, later);
    else
      AppendJoinedLobby(script, later);
    AppendWait(script, kFightWait);
    if (fightYHold > 0)
      AppendPressAfterWait(script, host ? kPairHostFightYAfter : kPairGuestFightYAfter, "Y", fightYHold);
    if (host && m > 0 && pauseAfter >= 0) AppendHeldLeaderboardVisit(script, pauseAfter, downs);
    // From a little before the bell on, A confirms the judging, the winner
    // and the results until the entry search opens (its menu still fading
    // in, so no A starts a search there).
    AppendAEveryFrom(script, host ? kPairHostBellAfter : kPairGuestBellAfter, kPairAfterMatchEvery);
    AppendWait(script, kEntrySearchOpenedWait);
  }
}
template <typename Hosting>
std::string PairMatchesRoad(std::string script, int matches, Hosting hosting, int fightYHold,
                            int pauseAfter = -1, int downs = 0) {
  AppendPairMatches(&script, 0, matches, 0, hosting, fightYHold, pauseAfter, downs);
  AppendCloseAfterWait(&script, kPairMatchesCloseAfter);
  return script;
}

inline std::string SwappingRolesScript(int console, int matches = kPairMatches) {
  return PairMatchesRoad(
      OnlineSearchRoad(), matches, [console](int m) { return (console + m) % 2 == 0; },
      kPairFightPressHoldFrames);
}

// The joining console by the list, from the entry search's opening: DOWN
// to the second item, then the search as the best session's
// (kGuestSearch.searchAfter); once the host's session is listed, A picks
// its row and A accepts the card (`listed`, from the listing); in its lobby
// A every 300 frames until its record is locked in.
inline constexpr ScriptPress kPairListPickListedPresses[] = {{269, "A"}, {569, "A"}};
inline constexpr ScriptPress kPairListPickLobbyPresses[] = {{128, "A"}, {428, "A"}, {728, "A"}, {1028, "A"}};
// The list pick's road to its presses in the lobby (no close), its search
// `later` frames later than on the road.
template <size_t N>
std::string ListPickLobbyRoad(const ScriptPress (&listed)[N], int later = 0) {
  std::string script = OnlineSearchRoad();
  AppendListSearchUntilListed(&script, kGuestSearch.searchAfter, later);
  AppendPressesAfterWait(&script, listed);
  AppendWait(&script, kLobbyOpenedWait);
  AppendPressesAfterWait(&script, kPairListPickLobbyPresses);
  return script;
}
inline std::string ListPickLobbyRoad() { return ListPickLobbyRoad(kPairListPickListedPresses); }
// The list pick's road into its fight, closed there.
template <size_t N>
std::string ListPickGuestScript(const ScriptPress (&listed)[N], int later = 0) {
  std::string script = ListPickLobbyRoad(listed, later);
  AppendWait(&script, kFightWait);
  AppendCloseAfterWait(&script, kPairListPickCloseAfterFight);
  return script;
}
inline std::string ListPickGuestScript() { return ListPickGuestScript(kPairListPickListedPresses); }
// The host's road into its own session's lobby (no close).
inline std::string OwnSessionLobbyRoad() {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionLobby(&script);
  return script;
}

// The joining console leaves in the middle of the fight, kPairGuestLeavesAfter
// frames after its start (its window closes, its cable is pulled or its
// link goes down). The host, after its fight's Y, presses A every 40 frames
// from kDepartureHostFirstAfter to kDepartureHostLastAfter frames into its
// fight, on the entry search it comes back to, and closes
// kDepartureHostCloseAfter frames into it.
inline constexpr int kPairGuestLeavesAfter = 1896;
inline constexpr int kDepartureHostFirstAfter = 2930;
inline constexpr int kDepartureHostLastAfter = 5130;
inline constexpr int kDepartureHostCloseAfter = 6230;
// A on pad 0 every `every` frames from `from` to `to` frames after the
// script's last wait, each held for a few frames.
inline void AppendRepeatedAAfterWait(std::string* script, int from, int to, int every) {
  for (int f = from; f <= to; f += every) AppendPressAfterWait(script, f, "A");
}
// The host's road into the fight of its own session's lobby, its fight's
// Y, then A every 40 frames from kDepartureHostFirstAfter to `lastAfter`
// into the fight, closed `closeAfter` into it.
inline std::string FightingHostScript(int lastAfter, int closeAfter) {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionLobby(&script);
  AppendWait(&script, kFightWait);
  AppendPressAfterWait(&script, kPairHostFightYAfter, "Y");
  AppendRepeatedAAfterWait(&script, kDepartureHostFirstAfter, lastAfter, kPairAfterMatchEvery);
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}
// The joining console's road into its fight, then `leave` (an entry's
// words: "close", "cable out"; none when empty) kPairGuestLeavesAfter
// frames into it, and its close `closeAfter` frames into it when that is
// above 0.
inline std::string DepartingGuestScript(const std::string& leave, int closeAfter = 0) {
  std::string script = OnlineSearchRoad();
  AppendJoinedLobby(&script);
  AppendWait(&script, kFightWait);
  if (!leave.empty()) script += "+" + std::to_string(kPairGuestLeavesAfter) + " " + leave + "\n";
  if (closeAfter > 0) AppendCloseAfterWait(&script, closeAfter);
  return script;
}
inline std::string DepartureHostScript() {
  return FightingHostScript(kDepartureHostLastAfter, kDepartureHostCloseAfter);
}
inline std::string DepartureGuestScript() { return DepartingGuestScript("close"); }

// The joining console's network cable is pulled in the middle of the fight
// (where the departure road's window closes): it keeps running but neither
// console hears the other again. Each finds the other silent, the session
// times out, and both come back to their entry search; the host presses A
// every 40 frames there, as on the departure road, until long after. Each
// closes long after, counted from its own fight's start.
inline constexpr int kCablePulledHostLastAfter = 9700;
inline constexpr int kCablePulledHostCloseAfter = 10700;
inline constexpr int kCablePulledGuestCloseAfter = 10066;
inline std::string CablePulledHostScript() {
  return FightingHostScript(kCablePulledHostLastAfter, kCablePulledHostCloseAfter);
}
inline std::string CablePulledGuestScript() {
  return DepartingGuestScript("cable out", kCablePulledGuestCloseAfter);
}

// The joining console's own network link goes down in the middle of the
// fight (where the departure road's window closes): it keeps running, its
// link status reports no link and its sockets can neither send nor
// receive. The host presses A every 40 frames after it, as on the cable
// road, until long after.
inline std::string LinkDownHostScript() { return CablePulledHostScript(); }
inline std::string LinkDownGuestScript() {
  return DepartingGuestScript("link down", kCablePulledGuestCloseAfter);
}

// The pause menu's leaderboard row: its pages answer a press within
// kPausePageStep frames, and the leaderboard loads its rows through the
// broker within kLeaderboardLoadFrames.
inline constexpr int LeaderboardOpenFrame(int pauseFrame) {
  return pauseFrame + (kPauseLeaderboardRow + 1) * kPausePageStep;
}
// The pause menu opened in a fight at `pauseFrame`, `downs` rows down to
// the leaderboard row, which is taken; once its rows are in, B back to the
// menu and B again to the fight.
inline void AppendLeaderboardVisit(std::string* script, int pauseFrame, int downs) {
  const int open = LeaderboardOpenFrame(pauseFrame);
  const auto press = [&](int frame, const char* button) {
    *script +=
        std::to_string(frame) + " 0 " + button + "\n" + std::to_string(frame + kPressHoldFrames) + " 0\n";
  };
  press(pauseFrame, "START");
  for (int row = 1; row <= downs; ++row) press(pauseFrame + row * kPausePageStep, "DOWN");
  press(open, "A");
  press(open + kLeaderboardLoadFrames, "B");
  press(open + kLeaderboardLoadFrames + 2 * kPausePageStep, "B");
}

// Three ranked matches against the other console (the online menu's first
// choice), console 0 hosting each with its own session and console 1
// joining the best one. After each bell A every 40 frames confirms the
// judging, the winner and the results; then A and B leave the entry
// search's question, each console on the entry search's menu. In the
// second and the third match's fight the host opens the pause menu and
// takes its leaderboard row (online the row before it is disabled, so two
// rows down), waits for its rows and goes back to the fight: the rows of
// the matches before. The frames are the matches in a row's: each console
// waits for its fight and the joining console's search for the listing,
// and the bell may come late on a loaded machine (the confirmations go on
// long enough); the last match ends on the results' confirmations.
inline constexpr int kRankedMatches = 3;
// The leaderboard visit in the second and the third match's fight, from
// its start: its Y held only briefly, the visit's START following it.
inline constexpr int kRankedPauseAfter = kPairHostFightYAfter + 300;

// The ranked choice's road to its entry search.
inline std::string RankedSearchRoad() {
  std::string s = OnlineChoiceRoad();
  AppendPressesAfterWait(&s, kRankedChoicePresses);
  AppendWait(&s, kEntrySearchOpenedWait);
  return s;
}
inline std::string RankedConsoleScript(int console, int matches = kRankedMatches) {
  return PairMatchesRoad(
      RankedSearchRoad(), matches, [console](int) { return console == 0; }, kPressHoldFrames,
      kRankedPauseAfter, 2);
}

// Two ranked matches in which neither player presses anything in the
// fight: the cards stay level, and the judges give each match to table
// slot 1, the joining console's fighter. In the second match's fight the
// host visits the pause menu's leaderboard as on the ranked road: it shows
// the first match's win and loss.
inline constexpr int kRankedLevelMatches = 2;
inline std::string RankedLevelConsoleScript(int console) {
  std::string s = OnlineChoiceRoad();
  AppendPressesAfterWait(&s, kRankedChoicePresses);
  AppendWait(&s, kEntrySearchOpenedWait);
  return PairMatchesRoad(
      s, kRankedLevelMatches, [console](int) { return console == 0; }, 0, kRankedPauseAfter, 2);
}

// Where both consoles of a pair can be in one session at their close, the
// joining console closes first and the host kPairHostAfterGuest frames
// later, as on the departure road: by then the other's departure has been
// dealt with (in the fight it ends the host's match and takes it back to
// the entry search). Closed on one frame, the consoles, which run at their
// own pace on the fixed clock, can part by a second or more (under load by
// far more), and the later one's close can come while its library leaves
// the session.
inline constexpr int kPairHostAfterGuest = 3700;
// A host whose lobby the other player joins and whose session that
// player's departure ends: after its own presses it waits for the other
// player's record to come into its lobby, then for its entry search to
// open again once the departure has been dealt with, and closes
// kPairHostBackOnEntrySearchClose frames after that, however far a loaded
// machine parts the two consoles.
inline constexpr int kPairHostBackOnEntrySearchClose = 600;
inline std::string HostUntilBackOnEntrySearch(const std::string& script) {
  return script + kMemberJoinedWait + "\n" + kEntrySearchOpenedWait + "\n+" +
         std::to_string(kPairHostBackOnEntrySearchClose) + " close\n";
}

// The joining console backs out: it searches by the list only once the
// host's session surely stands (DOWN to the second item and its A some
// 2,000 frames after the entry search opens, later than the host's own
// session), A picks the listed row, B backs out of its summary card to the
// entry search's menu, and B on the menu leaves the entry search for the
// online menu: the console closes kPairCardBackCloseAfter frames after
// that menu takes presses. The host closes kPairCardBackHostCloseAfter
// frames after its lobby opens (kPairHostAfterGuest after the other's
// close on the fixed clock).
inline constexpr int kPairCardBackSearchAfter = 2276;
inline constexpr ScriptPress kPairCardBackListedPresses[] = {{286, "A"}, {586, "B"}, {886, "B"}};
inline constexpr int kPairCardBackCloseAfter = 361;
inline constexpr int kPairCardBackHostCloseAfter = 6511;
inline std::string CardBackGuestScript() {
  std::string script = OnlineSearchRoad();
  AppendListSearchUntilListed(&script, kPairCardBackSearchAfter);
  AppendPressesAfterWait(&script, kPairCardBackListedPresses);
  AppendWait(&script, kOnlineMenuWait);
  AppendCloseAfterWait(&script, kPairCardBackCloseAfter);
  return script;
}
inline std::string CardBackHostScript() {
  return ClosedAfterWait(OwnSessionLobbyRoad(), kPairCardBackHostCloseAfter);
}

// The road to the match scene, then the stick held on pad 0 from where the
// match's A presses through the introduction would begin (an "LX=..." or
// "LY=..." entry), back at rest `restAfter` frames after the fight's start
// when that is above 0; closed `closeAfter` frames after the fight's start.
inline std::string StickHeldScript(const char* stick, int restAfter, int closeAfter) {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  script += "+" + std::to_string(kIntroPressesAfter) + " 0 " + stick + "\n";
  AppendWait(&script, kFightWait);
  if (restAfter > 0) script += "+" + std::to_string(restAfter) + " 0\n";
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}

// The new player's screens' menu hub, with an online identity (its
// start-up question later than without one): the player backs out of the
// starting set's shop and its menu to the entry menu, takes its second row
// (the hub, which lists the title's catalogue), opens the hub's first item
// (the registry list), backs out, goes down to the eighth (the motion
// preview, where Y plays the entry's motion on the preview figure), backs
// out, takes the ninth (the gallery) and backs out again. The presses, the
// panels' openings (kSetBHubPanels), the starting set's shop's picture
// before the first press and the close count from the new player's
// screens' taking presses.
inline constexpr int kSetBHubPreviewPlayAfter = 1504;
inline constexpr ScriptPress kSetBHubPresses[] = {
    {104, "B"},     {204, "B"},  // to the entry menu
    {304, "DOWN"},  {354, "A"},  // the hub
    {504, "A"},     {904, "B"},  // the registry list
    {1104, "DOWN"}, {1124, "DOWN"}, {1144, "DOWN"},
    {1164, "DOWN"}, {1184, "DOWN"}, {1204, "DOWN"},
    {1224, "DOWN"}, {1304, "A"},    {kSetBHubPreviewPlayAfter, "Y"},
    {1704, "B"},                                   // the motion preview
    {2004, "DOWN"}, {2104, "A"},    {2504, "B"}};  // the gallery
struct SetBHubPanel {
  int kind;
  int after;
};
inline constexpr SetBHubPanel kSetBHubPanels[] = {{27, 372},  {28, 522},  {27, 922}, {39, 1322},
                                                  {27, 1722}, {40, 2122}, {27, 2522}};
inline constexpr int kSetBHubCloseAfter = 2804;
// The starting set's shop, before the road's first press: its first set
// highlighted, faded in.
inline constexpr int kSetBHubShopAfter = 64;
inline std::string SetBHubScript() {
  std::string script;
  AppendTitlePresses(&script, kOnlineTitlePressAfter);
  AppendFirstStartBoxPresses(&script);
  AppendWait(&script, kSetBWait);
  AppendPressesAfterWait(&script, kSetBHubPresses);
  AppendCloseAfterWait(&script, kSetBHubCloseAfter);
  return script;
}

// The mode menu's exhibition entry (UP, A) restarts the game, which plays
// the script from its start: its box that tells of the restart is answered
// by the road's first box press, and START as its title screen takes it
// takes the title on to the match session. The game started again closes
// kSessionPressesAfter frames after the session's fight begins; the first
// game, which the entry has started again well before, at the frame the
// fixed clock gives that close.
inline constexpr ScriptPress kExhibitionPresses[] = {{MatchPressFrame(0), "UP"},
                                                     {MatchPressFrame(0) + 60, "A"}};
// Where the fixed clock ends the session's wait for its fight in the game
// started again (the frames its presses count from), and where the
// session's roads press first after it.
inline constexpr int kSessionFightFixedFrame = kStartedAgainSessionWaits[1].end;
inline constexpr int kSessionPressesAfter = 1795;
// The road by frame, without its close.
inline std::string ExhibitionSessionByFrame() {
  std::string presses = NamedPlayerRoadByFrame();
  AppendPresses(&presses, kExhibitionPresses);
  return presses;
}
inline std::string ExhibitionSessionRoad() {
  return StartedAgainRoad(ExhibitionSessionByFrame(), kSessionFightFixedFrame + kSessionPressesAfter, true);
}

// The match session's menu, on the exhibition road's session: BACK in the
// fight asks whether to leave (B answers no and the menu starts again),
// START opens the menu's page, B backs out of it, START opens it again and
// A on its entry ends the session (exit code 2); the presses and the close
// count from the session's fight's start.
inline constexpr int kSessionMenuGap = 200;  // frames the session's menu takes to answer a press
inline constexpr ScriptPress kSessionMenuPresses[] = {{kSessionPressesAfter, "BACK"},
                                                      {kSessionPressesAfter + kSessionMenuGap, "B"},
                                                      {kSessionPressesAfter + 2 * kSessionMenuGap, "START"},
                                                      {kSessionPressesAfter + 3 * kSessionMenuGap, "B"},
                                                      {kSessionPressesAfter + 4 * kSessionMenuGap, "START"},
                                                      {kSessionPressesAfter + 5 * kSessionMenuGap, "A"}};
inline constexpr int kSessionMenuCloseAfter = kSessionPressesAfter + 7 * kSessionMenuGap;
// The exhibition road's session, the presses given in it, closed
// `closeAfter` frames after its fight begins (the presses count from there
// too).
template <size_t N>
std::string SessionPressesRoad(const ScriptPress (&presses)[N], int closeAfter) {
  std::string script = ExhibitionSessionByFrame();
  AppendPresses(&script, presses, kSessionFightFixedFrame);
  return StartedAgainRoad(script, kSessionFightFixedFrame + closeAfter, true);
}
inline std::string SessionMenuRoad() {
  return SessionPressesRoad(kSessionMenuPresses, kSessionMenuCloseAfter);
}

// The match session's menu page's further entries, on the exhibition
// road's session: START opens the page, DOWN and A take its second entry
// (the fight's operation closed and the fighters placed again); the page
// comes back on that entry once they are placed, and DOWN and A take its
// third (the record values stored and the fighters placed again); once the
// page is back again, DOWN (round to the first entry) and A end the session.
// Counted from the session's fight's start.
inline constexpr int kSessionEntriesGap = kSessionMenuGap;
inline constexpr int kSessionEntriesPlaced = 2 * kSessionMenuGap;  // the page is back by then
inline constexpr int kSessionEntriesFirst = kSessionPressesAfter;
inline constexpr int kSessionEntriesSecond =
    kSessionEntriesFirst + 2 * kSessionEntriesGap + kSessionEntriesPlaced;
inline constexpr int kSessionEntriesLast = kSessionEntriesSecond + kSessionEntriesGap + kSessionEntriesPlaced;
inline constexpr ScriptPress kSessionEntriesPresses[] = {
    {kSessionEntriesFirst, "START"},
    {kSessionEntriesFirst + kSessionEntriesGap, "DOWN"},
    {kSessionEntriesFirst + 2 * kSessionEntriesGap, "A"},  // the second entry
    {kSessionEntriesSecond, "DOWN"},
    {kSessionEntriesSecond + kSessionEntriesGap, "A"},  // the third entry
    {kSessionEntriesLast, "DOWN"},
    {kSessionEntriesLast + kSessionEntriesGap, "A"}};  // the first entry
inline constexpr int kSessionEntriesCloseAfter = kSessionEntriesLast + 3 * kSessionEntriesGap;
inline std::string SessionMenuEntriesRoad() {
  return SessionPressesRoad(kSessionEntriesPresses, kSessionEntriesCloseAfter);
}

// The mode menu's settings row opens the four-item menu, whose last item
// is the system page: the cursor down over its three items and round to
// the first, the option of its last item turned off and on again, then B
// back to the four-item menu; A opens the page again, the cursor goes down
// to its last item, whose option is turned off, and A there closes the page
// with it; B then leaves the four-item menu for the mode menu.
inline constexpr int kSystemPageStep = 50;   // the menus answer a press within this
inline constexpr int kSystemPageOpen = 300;  // a menu or page has faded in by then
// From the mode menu's taking presses: the cursor down to the settings row
// and A, then down to the four-item menu's system page and A.
inline constexpr ScriptPress kSystemFlowsMenuPresses[] = {
    {75, "DOWN"}, {125, "DOWN"}, {175, "DOWN"}, {225, "DOWN"}, {275, "DOWN"},  // the settings row
    {375, "A"},   {675, "DOWN"}, {725, "DOWN"}, {775, "DOWN"},                 // the system page
    {825, "A"}};
// From the page's taking presses, each time it opens: its first press
// (where the road was first timed), then B back to the four-item menu and
// A there, which opens it again; on the page opened again A with the
// option chosen, B on the four-item menu, and the close.
inline constexpr int kSystemPageFirstAfter = 282;
inline constexpr int kSystemPageBackAfter = kSystemPageFirstAfter + 6 * kSystemPageStep;
inline constexpr int kSystemPageAgainAfter = kSystemPageBackAfter + kSystemPageOpen;
inline constexpr int kSystemPageChooseAfter = kSystemPageFirstAfter + 4 * kSystemPageStep;
inline constexpr int kSystemPageLeaveAfter = kSystemPageChooseAfter + kSystemPageOpen;
inline constexpr int kSystemPageCloseAfter = kSystemPageLeaveAfter + 2 * kSystemPageOpen;
inline std::string SystemPageRoad() {
  std::string script = NamedPlayerRoad();
  const auto press = [&](int at, const char* button) {
    const ScriptPress one[] = {{at, button}};
    AppendPressesAfterWait(&script, one);
  };
  const auto presses = [&](int from, std::initializer_list<const char*> buttons) {
    for (const char* button : buttons) {
      press(from, button);
      from += kSystemPageStep;
    }
  };
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kSystemFlowsMenuPresses);
  AppendWait(&script, kSystemPageWait);
  presses(kSystemPageFirstAfter, {"DOWN", "DOWN", "RIGHT", "LEFT", "DOWN"});
  press(kSystemPageBackAfter, "B");
  press(kSystemPageAgainAfter, "A");
  AppendWait(&script, kSystemPageWait);
  presses(kSystemPageFirstAfter, {"DOWN", "DOWN", "RIGHT"});
  press(kSystemPageChooseAfter, "A");
  press(kSystemPageLeaveAfter, "B");
  AppendCloseAfterWait(&script, kSystemPageCloseAfter);
  return script;
}

// The system page's two flows. The road opens the page as SystemPageRoad
// does, from the mode menu's wait, and answers each of the flows' screens as
// it takes presses: A on the page's first item stores the options and
// saves; the save's question comes through the request hub (LEFT lights
// YES, A), the device selector asks for the device (A takes the one
// offered), and the question whether to save over the saved game comes
// through the hub (LEFT, A); the save's notices and its "saved" message
// close by themselves and give the page back. DOWN and A on its second
// item then load: the selector again (A) and the load's question through
// the hub (LEFT, A); the loaded options are applied, the fighters reset
// and the page closes by itself, and the front end builds its menus anew
// up to the mode menu. Each answer comes well inside the hub's time for a
// question.
// A on the first item: the page takes presses from its wait on, the A comes
// where the road was first timed.
inline constexpr ScriptPress kSystemFlowsSave[] = {{kSystemPageFirstAfter, "A"}};
inline constexpr ScriptPress kSystemFlowsSaveAsked[] = {{44, "LEFT"}, {84, "A"}};       // YES: the selector
inline constexpr ScriptPress kSystemFlowsDevice[] = {{56, "A"}};                        // the device taken
inline constexpr ScriptPress kSystemFlowsOverwriteAsked[] = {{31, "LEFT"}, {71, "A"}};  // saved over
inline constexpr ScriptPress kSystemFlowsLoad[] = {{63, "DOWN"}, {113, "A"}};           // the second item
inline constexpr ScriptPress kSystemFlowsLoadDevice[] = {{76, "A"}};                    // the device taken
inline constexpr ScriptPress kSystemFlowsLoadAsked[] = {{33, "LEFT"}, {73, "A"}};       // loaded
inline std::string SystemPageFlowsRoad() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kSystemFlowsMenuPresses);
  AppendWait(&script, kSystemPageWait);
  AppendPressesAfterWait(&script, kSystemFlowsSave);
  AppendWait(&script, kRequestWait);
  AppendPressesAfterWait(&script, kSystemFlowsSaveAsked);
  AppendWait(&script, kDeviceSelectorWait);
  AppendPressesAfterWait(&script, kSystemFlowsDevice);
  AppendWait(&script, kRequestWait);
  AppendPressesAfterWait(&script, kSystemFlowsOverwriteAsked);
  AppendWait(&script, kSystemPageWait);  // the saved message closed
  AppendPressesAfterWait(&script, kSystemFlowsLoad);
  AppendWait(&script, kDeviceSelectorWait);
  AppendPressesAfterWait(&script, kSystemFlowsLoadDevice);
  AppendWait(&script, kRequestWait);
  AppendPressesAfterWait(&script, kSystemFlowsLoadAsked);
  AppendWait(&script, kModeMenuWait);
  AppendCloseAfterWait(&script, kCloseAfterSavedModeMenu);
  return script;
}

// The mode menu's first row, the category menu's records list (its seventh
// row), from the menu's taking presses: the two-player record screen, where
// the player takes a fighter and the player's guest the other; A every
// kMatchPressEvery frames from kRecordsListFirstA confirms the screen and
// goes through the fight's introduction, and from each round's fight on
// (the first A kRecordsListFightsFirstA frames after it begins) through the
// end screens, taking the results' first choice, which on the records list
// gives no reward and starts the match's scene again; in the new fight the
// A's end kRecordsListRematchRelease frames after it begins, and the road
// closes kRecordsListCloseAfter frames after it began.
inline constexpr ScriptPress kRecordsListPresses[] = {
    {75, "A"}, {175, "DOWN"}, {225, "DOWN"}, {275, "DOWN"}, {325, "DOWN"}, {375, "DOWN"}, {425, "A"}};
inline constexpr int kRecordsListFirstA = 675;
inline constexpr int kRecordsListFightsFirstA[] = {32, 11, 38};  // the two rounds', the rematch's
inline constexpr int kRecordsListRematchRelease = 82;
inline constexpr int kRecordsListCloseAfter = 488;
// The records list's match from the mode menu's taking presses, its
// presses `later` frames later and `choice` among them (from the menu's
// taking presses too, when given), to the close. The script's last wait is
// the mode menu's.
inline void AppendRecordsListMatch(std::string* script, int later, const ScriptPress* choice = nullptr) {
  AppendPressesAfterWait(script, kRecordsListPresses, -later);
  if (choice != nullptr) {
    const ScriptPress press[] = {*choice};
    AppendPressesAfterWait(script, press);
  }
  AppendAEveryAfterWait(script, kRecordsListFirstA + later);
  for (const int first : kRecordsListFightsFirstA) {
    AppendWait(script, kFightWait);
    AppendAEveryAfterWait(script, first);
  }
  *script += "+" + std::to_string(kRecordsListRematchRelease) + " 0\n";
  AppendCloseAfterWait(script, kRecordsListCloseAfter);
}
inline std::string RecordsListRematchRoad() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendRecordsListMatch(&script, 0);
  return script;
}

// Two matches on two stages: the whole match against the computer (its
// record screen, of one player, takes the first stage it offers), then from
// the mode menu the front end comes back to the records list's two-player record screen, where the
// player's X (kStageChoicePress, from the menu's taking presses) moves
// the option from the first row to the next stage that may be chosen
// before the fighters are taken; its match and the rematch are played as
// on the records-list road, kStageChoiceLater frames later after the menu.
inline constexpr int kStageChoiceLater = 318;
inline constexpr ScriptPress kStageChoicePress = {913, "X"};
inline std::string StageChoiceScript() {
  std::string script = WholeMatchToModeMenuRoad();
  AppendRecordsListMatch(&script, kStageChoiceLater, &kStageChoicePress);
  return script;
}

}  // namespace scripted_roads
