// The scripted player's two-console roads of the online lobby: the
// relaunch join, the lobby's joins, leaves and back-outs, and the roads
// whose session service refuses a request; each console's presses count
// from the screens it waits for.
#pragma once

#include <string>

#include "shell/tests/scripted_roads_online.h"

namespace scripted_roads {

// The other console of a pair road whose console meets a refused request
// on its own: it goes to the online menu's second choice and waits there,
// asking the session service for nothing of the refused kinds, and closes
// `closeAfter` frames after its entry search opens (about when the refused
// console closes).
inline std::string OnlineMenuWaitScript(int closeAfter) {
  return ClosedAfterWait(OnlineSearchRoad(), closeAfter);
}

// The relaunch join: the host takes a session of its own and waits in its
// lobby, its record locked in (from its entry search's and its lobby's
// openings); the other console is started only once the host's session
// exists and the host has run kRelaunchGuestFromHostFrame frames, with
// launch data of the online kind naming that session (a relaunch into an
// accepted invitation). Its mode menu's online choice
// (counted from the mode menu's wait, which such a start ends a frame
// later: kInvitedChoiceSooner) then opens the online menu at its join screen,
// which looks the session up and joins it; A chooses and locks its record
// in the lobby. That A waits for what the later console sees: it comes
// kRelaunchGuestFirstA frames after the mode menu's wait and again every
// kRelaunchGuestAEvery frames until its fight begins, however late a
// loaded machine's look-up (the session service's answer and the probe of
// the host) opens the lobby; unloaded, the fight begins before a fifth A,
// so the four A's fall where a player's would. From then on each
// console counts from its own fight's start ("wait fight"; the host's
// comes as much later than the other's as that console started later):
// the later console's Y, and from a little before the bell (thousands of
// frames late on a loaded machine) A every 40 frames on both through the
// end screens until the entry search opens; each closes on its menu.
inline constexpr int kRelaunchGuestFromHostFrame = 4900;
inline constexpr int kRelaunchGuestFirstA = 974;
inline constexpr int kRelaunchGuestAEvery = 300;
// Frames from the fight's start, and the close's from the entry search's
// opening.
inline constexpr int kRelaunchFightYAfter = 1565;
inline constexpr int kRelaunchAfterFightFirstA = 3865;
inline constexpr int kRelaunchCloseAfterEntrySearch = 2000;
// The wait for the console's fight, then its presses from there (`y`: the
// fight's Y among them).
inline void AppendRelaunchFight(std::string* script, bool y) {
  AppendWait(script, kFightWait);
  if (y)
    *script += "+" + std::to_string(kRelaunchFightYAfter) + " 0 Y\n+" +
               std::to_string(kRelaunchFightYAfter + kPressHoldFrames) + " 0\n";
  *script += "+" + std::to_string(kRelaunchAfterFightFirstA) + " 0 A every " +
             std::to_string(kPairAfterMatchEvery) + "\n" + kEntrySearchOpenedWait + "\n+" +
             std::to_string(kRelaunchCloseAfterEntrySearch) + " close\n";
}
inline std::string RelaunchJoinHostScript() {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionLobby(&script);
  AppendRelaunchFight(&script, false);
  return script;
}
inline std::string RelaunchJoinGuestScript() {
  std::string script = OnlineChoiceRoad(kInvitedChoiceSooner);
  script += "+" + std::to_string(kRelaunchGuestFirstA) + " 0 A every " +
            std::to_string(kRelaunchGuestAEvery) + "\n";
  AppendRelaunchFight(&script, true);
  return script;
}

// The relaunch join whose session look-up fails: started, as the relaunch
// join's later console is, into a session its launch data names, its online
// choice opens the join screen, whose look-up the session service refuses;
// the join screen's notice shows for its five seconds and the screen leaves
// to the online menu, which the console waits for and closes on
// kLookUpFailedCloseAfter frames after it takes presses, however late a
// loaded service's answer brings it back; its online choice counts from
// its mode menu's wait. The other console closes kLookUpFailedOtherCloseAfter
// frames after its own entry search opens.
inline constexpr int kLookUpFailedOtherCloseAfter = 346;
inline constexpr int kLookUpFailedCloseAfter = 355;
// `script` waiting for the screen a refused request takes its console
// back to (`wait`), closed `closeAfter` frames after.
inline std::string ClosedBackOn(std::string script, const char* wait, int closeAfter) {
  AppendWait(&script, wait);
  return ClosedAfterWait(script, closeAfter);
}
inline std::string RelaunchLookUpFailedScript() {
  return ClosedBackOn(OnlineChoiceRoad(kInvitedChoiceSooner), kOnlineMenuWait, kLookUpFailedCloseAfter);
}

// The joining console that leaves the lobby without a record: it starts its
// search once the host's session surely exists (kLateSearch), so the
// first search lists it and the next A joins; in the lobby (its presses
// counted from its opening), while its record is still to choose,
// RT opens the card of the host's player, which closes again; then B backs
// out of the record screen, the lobby asks whether to leave the session and
// LEFT, A answers yes (the question starts on no): the lobby puts the session's fighter back in actor slot 0
// and goes back to the entry search. The host, its record locked in,
// closes a while after its lobby shows this console's record gone
// (LobbyHostScript).
inline constexpr ScriptPress kPairLobbyLeaveGuestPresses[] = {
    {331, "RT=255"}, {631, "RIGHT"}, {931, "B"}, {1131, "LEFT"}, {1231, "A"}};
inline constexpr int kPairLobbyLeaveCloseAfter = 792;
// A joining console's road from its late search out of the lobby
// (`presses`, from the lobby's opening): it closes `closeAfter` frames
// after its entry search opens again, however late a loaded broker lets it
// leave the session.
template <size_t N>
std::string LeavingLobbyGuestRoad(const ScriptPress (&presses)[N], int closeAfter) {
  std::string script = OnlineSearchRoad();
  AppendSearchAndJoin(&script, kLateSearch);
  AppendWait(&script, kLobbyOpenedWait);
  AppendPressesAfterWait(&script, presses);
  AppendWait(&script, kEntrySearchOpenedWait);
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}
inline std::string LobbyLeaveGuestScript() {
  return LeavingLobbyGuestRoad(kPairLobbyLeaveGuestPresses, kPairLobbyLeaveCloseAfter);
}
// The host of a lobby road closes once its lobby shows the other console's
// record gone (it idles in its lobby and runs ahead of a loaded joining
// console, so a close by its own frames can come before the other has
// left), kPairHostAfterLobbyLeft frames later.
inline constexpr int kPairHostAfterLobbyLeft = 4400;
inline std::string LobbyHostScript() {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionLobby(&script);
  AppendWait(&script, kLobbyRecordLeftWait);
  AppendCloseAfterWait(&script, kPairHostAfterLobbyLeft);
  return script;
}
inline std::string LobbyLeaveHostScript() { return LobbyHostScript(); }

// The list-pick pair's joining console, which looks at the listed host's
// card before it picks the row: its search waits for the host's session to
// be listed (whichever search lists it), and X on the list, halfway to the
// next A, opens the host's player card, a system screen that closes again
// before the pick's A: the list pick's presses from the listing, the X
// before them.
inline constexpr ScriptPress kPairCardListedPresses[] = {{119, "X"}, {269, "A"}, {569, "A"}};
// Its host: its own session's lobby, until the other console's departure
// has taken it back to its entry search.
inline std::string PlayerCardHostScript() {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionLobby(&script);
  return HostUntilBackOnEntrySearch(script);
}
inline std::string PlayerCardGuestScript() { return ListPickGuestScript(kPairCardListedPresses); }

// The joining console that stays in the lobby after a back-out: as on the
// leave road it joins and B backs out of the record screen while its record
// is still to choose, but A answers the lobby's question with no (where it
// starts); the lobby is back on the record's choice, and the next B backs
// out again and LEFT, A answers yes: the session is left as on the leave
// road, and each console closes as on it.
inline constexpr ScriptPress kPairLobbyStayGuestPresses[] = {
    {931, "B"}, {1131, "A"}, {1531, "B"}, {1731, "LEFT"}, {1831, "A"}};
inline constexpr int kPairLobbyStayCloseAfter = 793;
inline std::string LobbyStayGuestScript() {
  return LeavingLobbyGuestRoad(kPairLobbyStayGuestPresses, kPairLobbyStayCloseAfter);
}
inline std::string LobbyStayHostScript() { return LobbyHostScript(); }

// The host's way out of its lobby: the host's own session, its record
// locked in; once the banner says the other console has joined (its best
// session, without choosing a record), B gives the host's record back and
// the next B backs out of the record screen: the lobby asks whether to
// leave and close the session, and LEFT, A answer yes; the host's presses
// from the B on count from the banner. The yes comes some 2,000 frames
// after the first B: the host cannot see when the other console has taken
// that B, and a console the machine holds back for a moment would hear the
// host leave before it shows the record given back. The joining console (its late
// search) hears the host leave, and closes kPairHostLeavesGuestCloseAfter
// frames after its lobby has gone back to the entry search; the host closes
// kPairHostAfterGuest frames after that close by its own count (which on
// the fixed clock comes kPairHostLeavesGuestCloseAfterJoined frames after
// the banner).
inline constexpr ScriptPress kPairHostLeavesHostPresses[] = {
    {300, "B"}, {600, "B"}, {2300, "LEFT"}, {2400, "A"}};
inline constexpr int kPairHostLeavesGuestCloseAfter = 300;
inline constexpr int kPairHostLeavesGuestCloseAfterJoined = 3900;
inline std::string HostLeavesHostScript() {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionLobby(&script);
  AppendWait(&script, kMemberJoinedWait);
  AppendPressesAfterWait(&script, kPairHostLeavesHostPresses);
  AppendCloseAfterWait(&script, kPairHostLeavesGuestCloseAfterJoined + kPairHostAfterGuest);
  return script;
}
inline std::string HostLeavesGuestScript() {
  std::string script = OnlineSearchRoad();
  AppendSearchAndJoin(&script, kLateSearch);
  AppendWait(&script, kEntrySearchOpenedWait);
  AppendCloseAfterWait(&script, kPairHostLeavesGuestCloseAfter);
  return script;
}

// The host whose session create the session service refuses: the entry
// search's third item opens the record selection, whose A locks the
// player's record in and creates the session; the create's notice shows and
// the record selection goes back to the entry search, where the console
// stays: it closes kCreateRefusedCloseAfter frames after that entry
// search's opening, however late a loaded broker refuses (its presses count
// from the first one's, AppendOwnSessionCreate). The other console closes
// kCreateRefusedOtherCloseAfter frames after its own entry search opens: it
// answers nothing on the way.
inline constexpr int kCreateRefusedOtherCloseAfter = 1546;
inline constexpr int kCreateRefusedCloseAfter = 445;
inline std::string CreateRefusedScript() {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionCreate(&script);
  return ClosedBackOn(script, kEntrySearchOpenedWait, kCreateRefusedCloseAfter);
}

// The console whose session search the session service refuses: the entry
// search's first item (the best session) starts the search; its notice
// shows and the entry search goes back to the online menu; the console
// closes kSearchRefusedCloseAfter frames after that menu takes presses
// again (its A counts from the entry search's opening). The other console
// closes kSearchRefusedOtherCloseAfter frames after its own entry search
// opens: it answers nothing on the way.
inline constexpr ScriptPress kSearchRefusedPresses[] = {{kGuestSearch.searchAfter, "A"}};
inline constexpr int kSearchRefusedOtherCloseAfter = 1146;
inline constexpr int kSearchRefusedCloseAfter = 388;
inline std::string SearchRefusedScript() {
  std::string script = OnlineSearchRoad();
  AppendPressesAfterWait(&script, kSearchRefusedPresses);
  return ClosedBackOn(script, kOnlineMenuWait, kSearchRefusedCloseAfter);
}

// Two consoles to one lobby: the host takes a session of its own and locks
// its record in; the joining console takes the best session, its A
// answering the search's question until the host's session is listed, then
// joining it and locking its record in, each counted from the screen it
// answers. The host closes where the joining console would close, in the
// fight when the match starts (kPairLobbyGuestCloseAfter frames after that
// console's lobby opens, kPairLobbiesApart frames after the host's on the
// fixed clock), and kPairHostAfterGuest frames later by its own count, once
// that departure has been dealt with. The roads of a refused join (whose
// later presses search again and join) and of a refused member update run
// on them, and the refused add on the host's.
inline constexpr int kPairLobbyGuestCloseAfter = 4232;
inline constexpr int kPairLobbiesApart = 679;
// The host for a joining console that closes `guestCloseAfter` frames
// after its lobby opens, `lobbiesApart` frames after the host's.
inline std::string PairLobbyHostScript(int guestCloseAfter = kPairLobbyGuestCloseAfter,
                                       int lobbiesApart = kPairLobbiesApart) {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionLobby(&script);
  AppendCloseAfterWait(&script, lobbiesApart + guestCloseAfter + kPairHostAfterGuest);
  return script;
}
// The joining console's road through the best session's lobby (`as` of
// its A's there).
inline std::string GuestLobbyRoad(int as = kGuestLobbyAs) {
  std::string script = OnlineSearchRoad();
  AppendJoinedLobby(&script, 0, as);
  return script;
}
inline std::string PairLobbyGuestScript() {
  return ClosedAfterWait(GuestLobbyRoad(), kPairLobbyGuestCloseAfter);
}
// The joining console of the refused add: its search and join as in the
// lobby road, then its lobby's presses counted from the listing, A every
// kPairSearchEvery frames: whether its lobby opens at all is the two
// consoles' timing (the host's refusal can meet its join still waiting on
// the entry search, whose notice those A's then meet), so it waits for no
// lobby; it closes kReadyAddGuestCloseAfterListed frames after the listing.
inline constexpr int kReadyAddGuestAs = 7;
inline constexpr int kReadyAddGuestCloseAfterListed = 4669;
inline std::string ReadyAddGuestScript() {
  std::string script = OnlineSearchRoad();
  AppendSearchAndJoin(&script, kGuestSearch);
  for (int k = 1; k < kReadyAddGuestAs; ++k) {
    const ScriptPress a[] = {{kGuestSearch.joinAfter + k * kPairSearchEvery, "A"}};
    AppendPressesAfterWait(&script, a);
  }
  AppendCloseAfterWait(&script, kReadyAddGuestCloseAfterListed);
  return script;
}
// The joining console of the refused join: from its search's listing A
// every kPairSearchEvery frames joins, and answers whatever the refusal
// brings back (the online menu, or the entry search's menu taking an item
// again) with the next search and join, until its lobby takes presses
// (whichever join got through, however late a loaded broker answers); there
// A locks its record in kJoinRefusedLockAfter frames later (and once more
// a search's step after, as the road by frame had it), and the console
// closes kJoinRefusedCloseAfterFight frames into its fight.
inline constexpr int kJoinRefusedLockAfter = 117;
inline constexpr int kJoinRefusedCloseAfterFight = 1167;
inline std::string JoinRefusedGuestScript() {
  std::string script = OnlineSearchRoad();
  AppendSearchUntilListed(&script, kGuestSearch.searchAfter);
  AppendAEveryFrom(&script, kGuestSearch.joinAfter, kPairSearchEvery);
  AppendWait(&script, kLobbyOpenedWait);
  for (const int after : {kJoinRefusedLockAfter, kJoinRefusedLockAfter + kPairSearchEvery})
    script += "+" + std::to_string(after) + " 0 A\n+" + std::to_string(after + kPressHoldFrames) + " 0\n";
  AppendWait(&script, kFightWait);
  AppendCloseAfterWait(&script, kJoinRefusedCloseAfterFight);
  return script;
}
// The joining console of the refused member update: its presses in the
// lobby count from the lobby's opening; the lobby shows the notice and
// leaves the session, and it closes kPairLobbyGuestBackCloseAfter frames
// after its entry search has opened again.
inline constexpr int kPairLobbyGuestBackCloseAfter = 300;
inline std::string PairLobbyGuestUntilBackScript() {
  std::string script = GuestLobbyRoad();
  AppendWait(&script, kEntrySearchOpenedWait);
  AppendCloseAfterWait(&script, kPairLobbyGuestBackCloseAfter);
  return script;
}

// The joining console of the ranked matches that leaves the lobby of the
// session it joined and joins the same session again: after the first
// match it searches and joins as ever; before its record is chosen B backs
// out of the record screen, the lobby asks whether to leave the session and
// LEFT, A answer yes (its presses counted from the lobby's opening); back on
// the entry search it searches again, joins the same session and plays the
// rest of the `matches` ranked matches. The host plays its ranked matches as
// ever (RankedConsoleScript), its record locked in, each match beginning once
// the returning console has locked in its own.
inline constexpr ScriptPress kRankedLeaveLobbyPresses[] = {{631, "B"}, {831, "LEFT"}, {931, "A"}};
inline std::string RankedRejoinGuestScript(int matches = kRankedMatches) {
  const auto joins = [](int) { return false; };
  std::string s = RankedSearchRoad();
  AppendPairMatches(&s, 0, 1, 0, joins, kPressHoldFrames);
  AppendSearchAndJoin(&s, kGuestSearch, kPairSearchAgainLater);
  AppendWait(&s, kLobbyOpenedWait);
  AppendPressesAfterWait(&s, kRankedLeaveLobbyPresses);
  AppendWait(&s, kEntrySearchOpenedWait);
  AppendPairMatches(&s, 1, matches, 0, joins, kPressHoldFrames);
  AppendCloseAfterWait(&s, kPairMatchesCloseAfter);
  return s;
}

// The invite: the host takes a session of its own and, in its lobby (from
// its opening), gives its record back with B (the lobby offers the
// console's friends page only while its record is to choose) and opens the
// friends page with LT, where A invites its first friend, the other
// console's player; it closes kInviteHostCloseAfterJoined frames after that
// player's record comes in. The other console waits on its mode menu until
// the invite's question opens, takes it with A, and its online choice then
// opens the online menu at its join screen, which joins the session; it
// closes kInviteGuestCloseAfterLobby frames after its lobby opens. The
// host's LT comes long after its lobby opens (some 40 s of the console's
// time): the other console, held back by a loaded machine, is on its mode
// menu by then, and its wait for the question counts from there.
inline constexpr ScriptPress kInviteHostPresses[] = {{200, "B"}, {2400, "LT=255"}};
inline constexpr int kInviteHostCloseAfterJoined = 600;
inline constexpr int kInviteGuestCloseAfterLobby = 300;
inline std::string InviteHostScript() {
  std::string script = OnlineSearchRoad();
  AppendOwnSessionCreate(&script);
  AppendWait(&script, kLobbyOpenedWait);
  AppendPressesAfterWait(&script, kInviteHostPresses);
  AppendBoxAnswer(&script);
  AppendWait(&script, kMemberJoinedWait);
  AppendCloseAfterWait(&script, kInviteHostCloseAfterJoined);
  return script;
}
inline std::string InviteGuestScript() {
  std::string script = OnlineNamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendBoxAnswer(&script);
  AppendPressesAfterWait(&script, kOnlineChoicePresses);
  AppendWait(&script, kLobbyOpenedWait);
  AppendCloseAfterWait(&script, kInviteGuestCloseAfterLobby);
  return script;
}

}  // namespace scripted_roads
