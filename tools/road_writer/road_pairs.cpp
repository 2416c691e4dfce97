// The road pairs: two consoles beside the session broker.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/scripted_roads.h"
#include "tools/fixtures/launch_record_writer.h"
#include "tools/road_writer/roads.h"

namespace road_writer {

namespace {

// What each console's log shows of an online match it hosts or joins, from
// the lobby on: both records committed, the online set-up, the fight to its
// bell and the judges' cards, the end screens, the session left and
// deleted, and the entry search again.
std::vector<std::string> OnlineMatchReaches() {
  return {LOGLINE_LOBBY_RECORD_STATES(19, 19), LOGLINE_MATCH_FLOW_STEP(2, 4),
          LOGLINE_ONLINE_MATCH_STATE(5, 6),    LOGLINE_MATCH_FLOW_STEP(8, 9),
          LOGLINE_EVERY_PARTICIPANT_ENDED,     LOGLINE_ONLINE_MATCH_STATE(12, 13),
          LOGLINE_JUDGING_ROUNDS(1),           LOGLINE_MATCH_FLOW_STEP(9, 18),
          LOGLINE_MATCH_FLOW_STEP(19, 20),     LOGLINE_MATCH_FLOW_STEP(17, 0),
          LOGLINE_ONLINE_SCREEN_OPENED(11),    LOGLINE_SESSION_LEFT,
          LOGLINE_SESSION_DELETED(0x0),        LOGLINE_ONLINE_SCREEN_OPENED(3)};
}

// The refusals of the refused-request roads: COUNT,CODE,KIND[,AT[,NTH]] of
// the broker's script (its request kinds: 2 create, 4 join, 8 change, 9
// search, 18 statistics write, 19 statistics read) with the session service's
// codes: a create not possible now, the search service's own failure, a
// session that cannot be found, the statistics service's write and read
// failures.
constexpr char kCreateRefusal[] = "1,0x80155100,2";
constexpr char kSearchRefusal[] = "1,0x80156204,9";
constexpr char kJoinRefusal[] = "1,0x80155201,2";
constexpr char kStandingsRefusal[] = "2,0x80150007,18,2";
constexpr char kLeaderboardRefusal[] = "1,0x80151003,19";
// A change not possible now, at this console's third change of its
// session, and of its own requests only: both lobbies send their update
// together, and the other console's must not take the refusal.
constexpr char kMemberUpdateRefusal[] = "1,0x80155100,8,8,3,own";
// The same refusal at its second change: the add of the other console's
// player once that player is ready (that console's join changes the session
// at the same time and must not take it).
constexpr char kReadyAddRefusal[] = "1,0x80155100,8,8,2,own";

// The session service's look-up of a session by its id (its request kind
// 14), failed as a request not possible now: the session is gone.
constexpr char kLookUpRefusal[] = "1,0x80155100,14";

// A session delete refused as not possible now (its request kind 3), at
// this console's first delete: the match's session once it has ended.
constexpr char kDeleteRefusal[] = "1,0x80155100,3";

// The two online identities: Alice on the first console, Bob on the other.
constexpr char kAliceFlags[] = "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice";
constexpr char kBobFlags[] = "--log_level=debug --online_xuid=0x0009000000000202 --online_name=Bob";

// Bob's console started into an accepted invitation: launch data of the
// online kind for its user 0, whose accepted record names `session`.
std::string InvitedStartFlag(const uint8_t (&session)[8]) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string flag = " --launch_data=";
  for (const uint8_t byte : fixtures::WriteOnlineLaunchRecord(0, 0x0009000000000202, session)) {
    flag += kDigits[byte >> 4];
    flag += kDigits[byte & 15];
  }
  return flag;
}

// The pair `name`: the host on Alice's console, the guest on Bob's.
RoadPair Pair(const std::string& name, Road host, Road guest) {
  host.name = name + ".host";
  host.flags = kAliceFlags;
  guest.name = name + ".guest";
  guest.flags = kBobFlags;
  return RoadPair{std::move(host), std::move(guest)};
}

// The online matches: swapping roles, ranked, departures and lost links.
void AddMatchPairs(std::vector<RoadPair>* out) {
  std::vector<RoadPair>& pairs = *out;
  {
    const std::vector<std::string> match = OnlineMatchReaches();
    const std::vector<std::string> hosting = {LOGLINE_RECORD_SELECTION_PHASE(5),
                                              LOGLINE_PROBE_BYTES(128, published),
                                              LOGLINE_ONLINE_SCREEN_OPENED(5)};
    const std::vector<std::string> joining = {LOGLINE_ENTRY_SEARCH_LISTED(1),
                                              LOGLINE_LISTED_HOST(answered, 128),
                                              LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_OPENED(5)};
    std::vector<std::string> reaches[2];
    for (int console = 0; console < 2; ++console) {
      reaches[console] = {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
                          LOGLINE_ONLINE_SCREEN_OPENED(3)};
      for (int m = 0; m < scripted_roads::kPairMatches; ++m) {
        const std::vector<std::string>& own = (console + m) % 2 == 0 ? hosting : joining;
        reaches[console].insert(reaches[console].end(), own.begin(), own.end());
        reaches[console].insert(reaches[console].end(), match.begin(), match.end());
      }
    }
    pairs.push_back(
        Pair("online_matches",
             {"", "",
              "Three online matches in a row against the other console, the roles swapping: this "
              "console hosts the first and the third (a session of its own from the entry search) "
              "and joins the other's second (the best session), each to its judging, results, the "
              "session's leave and the entry search again.",
              scripted_roads::SwappingRolesScript(0), reaches[0]},
             {"", "",
              "Three online matches in a row against the other console, the roles swapping: this "
              "console joins the first and the third (the best session) and hosts the second, each "
              "to its judging, results, the session's leave and the entry search again.",
              scripted_roads::SwappingRolesScript(1), reaches[1]}));
  }
  // The records' lock is logged on the frame of the session's state 15 or
  // the next, as the other console's message arrives: the test looks for it
  // apart from these lines.
  {
    // A ranked match writes both statistics views and then the standings.
    const std::vector<std::string> ranked = {
        LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_SESSION_STATS_VIEW(0), LOGLINE_SESSION_STATS_VIEW(1),
        LOGLINE_SESSION_STATS_MODE_STANDINGS(1), LOGLINE_SESSION_DELETED(0x0)};
    std::vector<std::string> host = {LOGLINE_ONLINE_LIBRARY_RUNNING}, guest = host;
    for (std::vector<std::string>* console : {&host, &guest})
      for (int m = 0; m < scripted_roads::kRankedMatches; ++m)
        console->insert(console->end(), ranked.begin(), ranked.end());
    // In the second and the third match's fight: the pause menu's
    // leaderboard row, both players' rows as the matches before wrote them
    // (ranked in the order each player's own console first wrote its row),
    // and back to the fight.
    const std::vector<std::string> visit = {LOGLINE_PAUSE_MENU_ROW_TAKEN(3, 0),
                                            LOGLINE_LEADERBOARD_ROW_SHOWS(0, 0),
                                            LOGLINE_LEADERBOARD_ROW_SHOWS(0, 1), LOGLINE_PAUSE_RESUMED};
    for (int m = scripted_roads::kRankedMatches - 1; m > 0; --m)
      host.insert(host.begin() + 1 + long(m * ranked.size()) + 1, visit.begin(), visit.end());
    pairs.push_back(Pair(
        "online_ranked",
        {"", "",
         "Three ranked matches (the online menu's first choice) hosted from the entry search, each writing "
         "both statistics views and the standings; in the second and the third match's fight the pause "
         "menu's leaderboard shows both players' rows with the wins of the matches before, and the fight "
         "goes on.",
         scripted_roads::RankedConsoleScript(0), host},
        {"", "",
         "Three ranked matches (the online menu's first choice) joined from the entry search, each writing "
         "both statistics views and the standings.",
         scripted_roads::RankedConsoleScript(1), guest}));
    // The same three matches, the joining console leaving the lobby of the
    // second match's session before its record is chosen and joining the
    // same session again: the host's lobby shows the player leave and join
    // again, and the matches go on as on the ranked road.
    const long secondMatch = 1 + long(ranked.size());
    std::vector<std::string> rejoinHost = host, rejoinGuest = guest;
    const std::vector<std::string> hostSees = {LOGLINE_BANNER_SHOWS(Bob HAS LEFT.),
                                               LOGLINE_BANNER_SHOWS(Bob HAS JOINED.)};
    const std::vector<std::string> guestLeaves = {
        LOGLINE_REQUEST_HUB_SAYS_START(2, 30214) "LEAVE THE LOBBY?\"", LOGLINE_SESSION_DELETED(0x0),
        LOGLINE_ACTOR_SET_UP_AGAIN, LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ONLINE_SCREEN_OPENED(5)};
    rejoinHost.insert(rejoinHost.begin() + secondMatch, hostSees.begin(), hostSees.end());
    rejoinGuest.insert(rejoinGuest.begin() + secondMatch, guestLeaves.begin(), guestLeaves.end());
    pairs.push_back(Pair(
        "online_ranked_rejoin",
        {"", "",
         "Three ranked matches hosted from the entry search as on the ranked road; before the second the "
         "other console joins, leaves the lobby and joins the same session again, and the matches go on.",
         scripted_roads::RankedConsoleScript(0), rejoinHost},
        {"", "",
         "Three ranked matches joined from the entry search; the second match's session is joined, its "
         "lobby left before a record is chosen (B backs out of the record screen, LEFT, A answer yes to "
         "the question whether to leave), and the same session, still listed, joined again and played.",
         scripted_roads::RankedRejoinGuestScript(), rejoinGuest}));
  }
  {
    // Each level match writes both statistics views and the standings; in
    // the second match's fight the leaderboard shows the first one's win
    // for Bob, the joining console's player, and its loss for Alice.
    const std::vector<std::string> level = {
        LOGLINE_MATCH_FLOW_STEP(8, 9),           LOGLINE_DECISION_START,
        LOGLINE_SESSION_STATS_VIEW(0),           LOGLINE_SESSION_STATS_VIEW(1),
        LOGLINE_SESSION_STATS_MODE_STANDINGS(1), LOGLINE_SESSION_DELETED(0x0)};
    std::vector<std::string> host = {LOGLINE_ONLINE_LIBRARY_RUNNING}, guest = host;
    for (std::vector<std::string>* console : {&host, &guest})
      for (int m = 0; m < scripted_roads::kRankedLevelMatches; ++m)
        console->insert(console->end(), level.begin(), level.end());
    const std::vector<std::string> visit = {LOGLINE_PAUSE_MENU_ROW_TAKEN(3, 0),
                                            LOGLINE_LEADERBOARD_ROW_SHOWS(0, 0),
                                            LOGLINE_LEADERBOARD_ROW_SHOWS(0, 1), LOGLINE_PAUSE_RESUMED};
    host.insert(host.begin() + 1 + long(level.size()) + 1, visit.begin(), visit.end());
    pairs.push_back(Pair(
        "online_ranked_level",
        {"", "",
         "Two ranked matches hosted from the entry search in which neither player presses anything in the "
         "fight: the cards stay level and the judges give each to the other console's fighter, as the card, "
         "the winner screen, the results, the records and the standings say; in the second match's fight "
         "the pause menu's leaderboard shows the first one's win and loss.",
         scripted_roads::RankedLevelConsoleScript(0), host},
        {"", "",
         "Two ranked matches joined from the entry search in which neither player presses anything in the "
         "fight: the cards stay level and the judges give each to this console's fighter.",
         scripted_roads::RankedLevelConsoleScript(1), guest}));
  }
  pairs.push_back(Pair(
      "online_list_pick",
      {"",
       "",
       "A session of its own from the online menu's entry search, its record locked in; the other console "
       "joins it from the list, the lobby's countdown runs out, and the other's departure takes this console "
       "out of the session and back to the entry search.",
       scripted_roads::HostUntilBackOnEntrySearch(scripted_roads::OwnSessionLobbyRoad()),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(5),
        LOGLINE_BANNER_SHOWS(Bob HAS JOINED.), LOGLINE_SESSION_SCREEN_STATE(15),
        LOGLINE_SESSION_SCREEN_STATE(16), LOGLINE_PARTICIPANT_LEFT_NOTICE(1, Bob HAS LEFT THE MATCH.),
        LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3)}},
      {"",
       "",
       "The online menu's entry search by the list: the other console's session listed, its row picked, the "
       "summary card accepted, the lobby's countdown run out.",
       scripted_roads::ListPickGuestScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ENTRY_SEARCH_LISTED(1),
        LOGLINE_ENTRY_SEARCH_STEP(5), LOGLINE_ENTRY_SEARCH_STEP(6), LOGLINE_ENTRY_SEARCH_STEP(8),
        LOGLINE_ENTRY_SEARCH_STEP(9), LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_OPENED(5),
        LOGLINE_SESSION_SCREEN_STATE(15), LOGLINE_SESSION_SCREEN_STATE(16)}}));
  pairs.push_back(Pair(
      "online_card_back",
      {"",
       "",
       "A session of its own from the online menu's entry search, its record locked in, listed to the other "
       "console, which backs out of its card and its search.",
       scripted_roads::CardBackHostScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(5)}},
      {"",
       "",
       "The online menu's entry search by the list: the other console's session listed, its row picked, B "
       "backs out of the summary card to the search's menu and B on the menu leaves the search for the "
       "online menu.",
       scripted_roads::CardBackGuestScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ENTRY_SEARCH_LISTED(1),
        LOGLINE_ENTRY_SEARCH_STEP(6), LOGLINE_CARD_NAMES(Alice), LOGLINE_ENTRY_SEARCH_STEP(9),
        LOGLINE_ENTRY_SEARCH_STEP(1), LOGLINE_ENTRY_SEARCH_STEP(2), LOGLINE_ONLINE_SCREEN_IN_STATE(3, 4),
        LOGLINE_ONLINE_SCREEN_OPENED(2)}}));
  pairs.push_back(Pair(
      "online_departure",
      {"",
       "",
       "An online match hosted from the entry search whose other player's window closes mid-fight: the win "
       "by "
       "departure, the session left and deleted, the entry search again.",
       scripted_roads::DepartureHostScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_PARTICIPANT_LEFT_NOTICE(1, Bob HAS LEFT THE MATCH.),
        LOGLINE_WIN_BY_DEPARTURE(0), LOGLINE_ONLINE_MATCH_STATE(6, 13), LOGLINE_MATCH_FLOW_STEP(9, 15),
        LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_ONLINE_SCREEN_OPENED(11), LOGLINE_SESSION_DELETED(0x0),
        LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ENTRY_SEARCH_STEP(4)}},
      {"",
       "",
       "The other console's online session joined from the entry search, its window closed mid-fight: the "
       "online library stops before the exit.",
       scripted_roads::DepartureGuestScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_WINDOW_CLOSING, LOGLINE_ONLINE_LIBRARY_STOPPED,
        LOGLINE_TITLE_TERMINATED}}));
}

// The lost link, the list pick, the lobby and the player card.
void AddLobbyPairs(std::vector<RoadPair>* out) {
  std::vector<RoadPair>& pairs = *out;
  pairs.push_back(Pair(
      "online_cable_pulled",
      {"",
       "",
       "An online match hosted from the entry search whose other console's network cable is pulled "
       "mid-fight: the other falls silent, the session times out, the win by departure, the session left "
       "and deleted, the entry search again.",
       scripted_roads::CablePulledHostScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_LOCKSTEP_TIMED_OUT_IN(-10003, 7, 5),
        "[warning] lockstep: peer 1 went silent: nothing from it for ",
        LOGLINE_PARTICIPANT_LEFT_NOTICE(1, Bob HAS LEFT THE MATCH.), LOGLINE_WIN_BY_DEPARTURE(0),
        LOGLINE_MATCH_FLOW_STEP(9, 15), LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3),
        LOGLINE_ENTRY_SEARCH_STEP(4)}},
      {"",
       "",
       "The other console's online session joined from the entry search, its network cable pulled "
       "mid-fight: it finds the host silent, the session times out, and it is back on its entry search.",
       scripted_roads::CablePulledGuestScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_PAD_SCRIPT_CABLE_AT(pulled),
        "[warning] lockstep: peer 0 went silent: nothing from it for ",
        LOGLINE_PARTICIPANT_LEFT_NOTICE(0, Alice HAS LEFT THE MATCH.), LOGLINE_MATCH_FLOW_STEP(9, 15),
        LOGLINE_ONLINE_SCREEN_OPENED(3)}}));
  pairs.push_back(Pair(
      "online_link_down",
      {"",
       "",
       "An online match hosted from the entry search whose other console loses its own network link "
       "mid-fight: the other falls silent, the session times out and stops in order, the win by "
       "departure, the session left and deleted, the entry search again.",
       scripted_roads::LinkDownHostScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_LOCKSTEP_TIMED_OUT_IN(-10003, 7, 5),
        "[warning] lockstep: peer 1 went silent: nothing from it for ", LOGLINE_NETWORK_SESSION_TIMED_OUT,
        LOGLINE_LOCKSTEP_STOPPING_AT, LOGLINE_LOCKSTEP_STOP_SETTLED_AT,
        LOGLINE_PARTICIPANT_LEFT_NOTICE(1, Bob HAS LEFT THE MATCH.), LOGLINE_WIN_BY_DEPARTURE(0),
        LOGLINE_MATCH_FLOW_STEP(9, 15), LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3),
        LOGLINE_ENTRY_SEARCH_STEP(4)}},
      {"",
       "",
       "The other console's online session joined from the entry search, its own network link lost "
       "mid-fight: it counts itself gone, leaves and deletes the session, tells its player it is no "
       "longer online and, with no link, goes back to the front end.",
       scripted_roads::LinkDownGuestScript(),
       {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_PAD_SCRIPT_LINK_AT(down), LOGLINE_PEER_EVENT_ENDS_GAME(11),
        LOGLINE_OWN_PARTICIPANT_GONE(1), LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(11),
        LOGLINE_REQUEST_HUB_SAYS_START(1, 30235) "YOU ARE NO LONGER ONLINE.\"", LOGLINE_ONLINE_MENU_NO_LINK,
        LOGLINE_TITLE_SCREEN}}));
  {
    // The relaunch join: the host's session joined by the other console's
    // start-up, and the match played to its end on both.
    const std::vector<std::string> match = OnlineMatchReaches();
    std::vector<std::string> host = {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_RECORD_SELECTION_PHASE(5),
                                     LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_BANNER_SHOWS(Bob HAS JOINED.)};
    std::vector<std::string> guest = {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
                                      LOGLINE_ONLINE_SCREEN_OPENED(6), LOGLINE_LISTED_HOST(answered, 128),
                                      LOGLINE_ONLINE_SCREEN_OPENED(5)};
    host.insert(host.end(), match.begin(), match.end());
    guest.insert(guest.end(), match.begin(), match.end());
    pairs.push_back(Pair(
        "online_relaunch_join",
        {"", "",
         "A session of its own from the online menu's entry search, its record locked in, waiting in its "
         "lobby "
         "for the other console, which is started later and joins it at its start-up; the match to its "
         "judging, the session's leave and the entry search again.",
         scripted_roads::RelaunchJoinHostScript(), host},
        {"", "",
         "Started as a relaunch into the other console's session (launch data of the online kind naming it, "
         "written once the session exists): the online choice opens the online menu at its join screen, "
         "which "
         "looks the session up through the session service and joins it; the match to its judging, the "
         "session's leave and the entry search.",
         scripted_roads::RelaunchJoinGuestScript(), guest}));
  }
  // The host of the lobby roads: its record locked in, it sees the other
  // console join and leave again.
  const std::vector<std::string> lobbyHost = {
      LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_BANNER_SHOWS(Bob HAS JOINED.),
      LOGLINE_LOBBY_RECORD_STATES(9, 4), LOGLINE_LOBBY_RECORD_STATES(9, 0)};
  pairs.push_back(Pair(
      "online_lobby_leave",
      {"", "",
       "A session of its own from the online menu's entry search, its record locked in; the other "
       "console joins and leaves the lobby again without a record.",
       scripted_roads::LobbyLeaveHostScript(), lobbyHost},
      {"",
       "",
       "The online menu's best session joined once the other console hosts it; in the lobby, before a "
       "record is chosen, RT opens the host's player card, which closes again; B backs out of the record "
       "screen, the lobby asks whether to leave and LEFT, A answer yes: the session is left, actor slot 0 "
       "is set up again from parameter record 1 and the lobby goes back to the entry search.",
       scripted_roads::LobbyLeaveGuestScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ENTRY_SEARCH_LISTED(1), LOGLINE_ENTRY_SEARCH_STEP(10),
        LOGLINE_ONLINE_SCREEN_OPENED(5), "XamShowGamerCardUIForXUID for user 0 (player 0x0009000000000101)",
        LOGLINE_REQUEST_HUB_SAYS_START(2, 30214) "LEAVE THE LOBBY?\"", LOGLINE_SESSION_SCREEN_STATE(28),
        LOGLINE_SESSION_DELETED(0x0), LOGLINE_SESSION_SCREEN_STATE(31), LOGLINE_ACTOR_SET_UP_AGAIN,
        LOGLINE_SESSION_SCREEN_STATE(34), LOGLINE_ONLINE_SCREEN_OPENED(3)}}));
  pairs.push_back(Pair(
      "online_player_card",
      {"",
       "",
       "A session of its own from the online menu's entry search, its record locked in; the other console "
       "looks at this player's card on its list before it joins, the lobby's countdown runs out, and the "
       "other's departure takes this console out of the session and back to the entry search.",
       scripted_roads::PlayerCardHostScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(5),
        LOGLINE_BANNER_SHOWS(Bob HAS JOINED.), LOGLINE_SESSION_SCREEN_STATE(15), LOGLINE_SESSION_DELETED(0x0),
        LOGLINE_ONLINE_SCREEN_OPENED(3)}},
      {"",
       "",
       "The online menu's entry search by the list, X after each of its searches: the other console's "
       "session listed, X on its row opens that player's card, which closes again; the row picked, the "
       "summary card accepted, the lobby's countdown run out.",
       scripted_roads::PlayerCardGuestScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ENTRY_SEARCH_LISTED(1), LOGLINE_ENTRY_SEARCH_STEP(6),
        LOGLINE_SYSTEM_SCREEN_OPENED, "XamShowGamerCardUIForXUID for user 0 (player 0x0009000000000101)",
        LOGLINE_ENTRY_SEARCH_STEP(8), LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_OPENED(5),
        LOGLINE_SESSION_SCREEN_STATE(15), LOGLINE_SESSION_SCREEN_STATE(16)}}));
  {
    // The invite: the host's friends page asks the other console's player
    // in, and that console takes the invite from its mode menu and joins.
    RoadPair invite = Pair(
        "online_invite",
        {"",
         "",
         "A session of its own from the online menu's entry search; in its lobby B gives the record back and "
         "LT opens the console's friends page, where A invites the other console's player, who joins.",
         scripted_roads::InviteHostScript(),
         {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_SYSTEM_SCREEN_OPENED,
          "XamShowFriendsUI for user 0", LOGLINE_MESSAGE_BOX_SAYS(FRIENDS, INVITE A FRIEND TO YOUR GAME.),
          LOGLINE_INVITE_SENT(Bob), LOGLINE_BANNER_SHOWS(Bob HAS JOINED.),
          LOGLINE_LOBBY_RECORD_STATES(4, 4)}},
        {"",
         "",
         "On the mode menu the other console's invite comes as the console's own question; A takes it, and "
         "the online choice opens the online menu at its join screen, which joins the inviting host's "
         "session and opens its lobby.",
         scripted_roads::InviteGuestScript(),
         {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_INVITE_CAME(Alice),
          LOGLINE_MESSAGE_BOX_SAYS(GAME INVITE, Alice INVITES YOU TO A GAME.), LOGLINE_INVITE_ACCEPTED,
          LOGLINE_ACCEPTED_RECORD_HANDED(handed to the front end), LOGLINE_ONLINE_SCREEN_OPENED(6),
          LOGLINE_ONLINE_SCREEN_OPENED(5)}});
    invite.host.flags += " --online_friends=0x0009000000000202:Bob";
    pairs.push_back(std::move(invite));
  }
  pairs.push_back(Pair(
      "online_lobby_stay",
      {"", "",
       "A session of its own from the online menu's entry search, its record locked in; the other "
       "console joins, stays after a back-out and then leaves the lobby without a record.",
       scripted_roads::LobbyStayHostScript(), lobbyHost},
      {"",
       "",
       "The online menu's best session joined once the other console hosts it; in the lobby, before a "
       "record is chosen, B backs out of the record screen and A answers the lobby's question with no: "
       "the lobby is back on the record's choice; B backs out again and LEFT, A answer yes: the session "
       "is left and the lobby goes back to the entry search.",
       scripted_roads::LobbyStayGuestScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_OPENED(5),
        LOGLINE_REQUEST_HUB_SAYS_START(2, 30214) "LEAVE THE LOBBY?\"", LOGLINE_ONLINE_SCREEN_STATE(5, 2, 34),
        LOGLINE_ONLINE_SCREEN_STATE(5, 2, 10), LOGLINE_REQUEST_HUB_SAYS_START(2, 30214) "LEAVE THE LOBBY?\"",
        LOGLINE_ONLINE_SCREEN_STATE(5, 4, 10), LOGLINE_SESSION_DELETED(0x0),
        LOGLINE_ONLINE_SCREEN_OPENED(3)}}));
  pairs.push_back(Pair(
      "online_host_leaves",
      {"",
       "",
       "A session of its own from the online menu's entry search, its record locked in; once the other "
       "console has joined, B gives the record back, B backs out of the record screen and LEFT, A answer "
       "the lobby's question yes: the session is left and deleted and the lobby goes back to the entry "
       "search.",
       scripted_roads::HostLeavesHostScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(5),
        LOGLINE_BANNER_SHOWS(Bob HAS JOINED.),
        LOGLINE_REQUEST_HUB_SAYS_START(2, 30215) "LEAVE THE LOBBY AND CLOSE YOUR SESSION?\"",
        LOGLINE_ONLINE_SCREEN_STATE(5, 4, 10), LOGLINE_SESSION_DELETED(0x0),
        LOGLINE_ONLINE_SCREEN_OPENED(3)}},
      {"",
       "",
       "The online menu's best session joined once the other console hosts it; in the lobby, without a "
       "record chosen, the console hears the host leave the session.",
       scripted_roads::HostLeavesGuestScript(),
       {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_LOBBY_RECORD_STATES(4, 4),
        "left the session (code 0x2000000b)"}}));
}

// A pair whose named console meets the session service's refusal: its
// flag scripts the broker to refuse as `script` says.
void AddRefusing(std::vector<RoadPair>* pairs, RoadPair p, bool hostRefused, const char* script) {
  (hostRefused ? p.host : p.guest).flags += std::string(" --broker_script_fail=") + script;
  pairs->push_back(std::move(p));
}

// What the console that only waits on the online menu shows.
const char* const kOnlineMenuWaits =
    "The online menu's second choice, where the console waits for its close.";
const std::vector<std::string>& OnlineMenuWaitReaches() {
  static const std::vector<std::string> reaches = {LOGLINE_ONLINE_LIBRARY_RUNNING,
                                                   LOGLINE_ONLINE_SCREEN_OPENED(3)};
  return reaches;
}

// The roads whose session service refuses a request.
void AddRefusedPairs(std::vector<RoadPair>* out) {
  // The roads whose session service refuses a request: the flag of the
  // console that meets the refusal scripts the broker just before that
  // console's first request of the kind (a create, a search, a statistics
  // write or read; a join rides on a create of the known session), as the
  // process tests beside a broker script it.
  {
    AddRefusing(
        out,
        Pair("online_create_refused",
             {"",
              "",
              "The entry search's third item, whose record selection locks the record in and creates "
              "a session of its own: the session service refuses the create as not possible now, the "
              "create's notice shows and the record selection goes back to the entry search.",
              scripted_roads::CreateRefusedScript(),
              {LOGLINE_ONLINE_SCREEN_OPENED(4), LOGLINE_BROKER_SCRIPTED_FAILURE(1, 2, 0x80155100),
               LOGLINE_ONLINE_LAYER_REQUEST_FAILED(13, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000008),
               "text 30204 \"", LOGLINE_ONLINE_SCREEN_IN_STATE(4, 4), LOGLINE_ONLINE_SCREEN_OPENED(3)}},
             {"", "", kOnlineMenuWaits,
              scripted_roads::OnlineMenuWaitScript(scripted_roads::kCreateRefusedOtherCloseAfter),
              OnlineMenuWaitReaches()}),
        true, kCreateRefusal);
  }
  {
    AddRefusing(
        out,
        Pair("online_search_refused",
             {"", "", kOnlineMenuWaits,
              scripted_roads::OnlineMenuWaitScript(scripted_roads::kSearchRefusedOtherCloseAfter),
              OnlineMenuWaitReaches()},
             {"",
              "",
              "The entry search's first item (the best session): the session service refuses the "
              "search with its own failure, the search's notice shows and the entry search goes back "
              "to the online menu.",
              scripted_roads::SearchRefusedScript(),
              {LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_BROKER_SCRIPTED_FAILURE(1, 9, 0x80156204),
               LOGLINE_ONLINE_LAYER_REQUEST_FAILED(16, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000006),
               "text 30205 \"", LOGLINE_ONLINE_SCREEN_IN_STATE(3, 4), LOGLINE_ONLINE_SCREEN_OPENED(2)}}),
        false, kSearchRefusal);
  }
  {
    AddRefusing(
        out,
        Pair(
            "online_join_refused",
            {"",
             "",
             "A session of its own from the online menu's entry search, its record locked in; the other "
             "console's "
             "first join of it is refused, its next one joins, and the match starts.",
             scripted_roads::PairLobbyHostScript(),
             {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(5),
              LOGLINE_LOBBY_RECORD_STATES(9, 4)}},
            {"",
             "",
             "The online menu's best session, A answering the search's question until the other console's "
             "session is listed: the session service refuses the join as a session that cannot be found, the "
             "join's notice shows and the entry search goes back to the online menu; the next presses search "
             "again, join the session and start the match.",
             scripted_roads::JoinRefusedGuestScript(),
             {LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_STATE(3, 2, 29),
              LOGLINE_BROKER_SCRIPTED_FAILURE(1, 2, 0x80155201),
              LOGLINE_ONLINE_LAYER_REQUEST_FAILED(18, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000003),
              "text 30203 \"", LOGLINE_ONLINE_SCREEN_OPENED(2), LOGLINE_ENTRY_SEARCH_STEP(10),
              LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_MATCH_FLOW_STEP(2, 4)}}),
        false, kJoinRefusal);
  }
  {
    // Both consoles' writes of the standings fail; the host's flag scripts
    // both at its create, long before either is written.
    const std::vector<std::string> refused = {LOGLINE_MATCH_FLOW_STEP(8, 9),
                                              LOGLINE_SESSION_STATS_MODE(),
                                              LOGLINE_ONLINE_LAYER_REQUEST_FAILED(36, 0)
                                                  LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000001),
                                              LOGLINE_SESSION_STATS_REST_NOT_WRITTEN,
                                              LOGLINE_SESSION_IS_DELETED,
                                              LOGLINE_ONLINE_SCREEN_OPENED(3)};
    std::vector<std::string> host = {LOGLINE_BROKER_SCRIPTED_FAILURE(2, 18, 0x80150007)};
    host.insert(host.end(), refused.begin(), refused.end());
    AddRefusing(out,
                Pair("online_standings_refused",
                     {"", "",
                      "An online match hosted from the entry search whose standings the statistics service "
                      "refuses at its end: no notice, the judging and results, the session's leave and the "
                      "entry search again.",
                      scripted_roads::SwappingRolesScript(0, 1), host},
                     {"", "",
                      "The other console's online session joined from the entry search, its standings "
                      "refused at the match's end: no notice, the judging and results, the session's leave "
                      "and the entry search again.",
                      scripted_roads::SwappingRolesScript(1, 1), refused}),
                true, kStandingsRefusal);
  }
  {
    // The host's delete of the match's session refused: a delete the
    // service cannot do now is as good as done, so the session's handle is
    // closed and the entry search comes back as after any match.
    const std::vector<std::string> ended = {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_JUDGING_ROUNDS(1),
                                            LOGLINE_SESSION_LEFT};
    std::vector<std::string> host = ended, guest = ended;
    host.insert(host.end(), {LOGLINE_BROKER_SCRIPTED_FAILURE(1, 3, 0x80155100), LOGLINE_SESSION_DELETED(0x0),
                             LOGLINE_ONLINE_SCREEN_OPENED(3)});
    guest.insert(guest.end(), {LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3)});
    AddRefusing(out,
                Pair("online_delete_refused",
                     {"", "",
                      "An online match hosted from the entry search whose session's delete the session "
                      "service refuses as not possible now once the match has ended: the session counts as "
                      "deleted, and the entry search comes back.",
                      scripted_roads::SwappingRolesScript(0, 1), host},
                     {"", "",
                      "The other console's online session joined from the entry search and played to its "
                      "end, its host's delete of the session refused: the judging and results, the "
                      "session's leave and the entry search again.",
                      scripted_roads::SwappingRolesScript(1, 1), guest}),
                true, kDeleteRefusal);
  }
  {
    AddRefusing(
        out,
        Pair(
            "online_leaderboard_refused",
            {"",
             "",
             "A match against the computer with an online identity, in whose fight the pause menu's "
             "leaderboard "
             "row is taken: the statistics service refuses the read of the player's own row, the "
             "leaderboard's "
             "notice shows and the pause menu takes the player back to the fight.",
             scripted_roads::LeaderboardVisitScript(),
             {"in-game flow: pause menu opened for controller 0", LOGLINE_PAUSE_MENU_ROW_TAKEN(3, 0),
              LOGLINE_BROKER_SCRIPTED_FAILURE(1, 19, 0x80151003),
              LOGLINE_ONLINE_LAYER_REQUEST_FAILED(38, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000007),
              LOGLINE_LEADERBOARD_LOAD_FAILED(0, 4), LOGLINE_PAUSE_MENU_CANCELLED(0), LOGLINE_PAUSE_RESUMED}},
            {"", "", kOnlineMenuWaits,
             scripted_roads::OnlineMenuWaitScript(scripted_roads::kLeaderboardOtherCloseAfter),
             OnlineMenuWaitReaches()}),
        true, kLeaderboardRefusal);
  }
}

// The roads whose session service refuses a lobby's or a join's change
// of the session once the other console's player is in.
void AddRefusedLobbyPairs(std::vector<RoadPair>* out) {
  {
    // Once both records are committed, each lobby's request before the
    // match (the member update) tells the session service who is in and
    // ends with a change of the session's slots: the host's is its third
    // change (its first comes with its own join at its create, its second
    // with the join of the other console's player, once that player is
    // ready, so the lobby's update has nobody left to join).
    AddRefusing(
        out,
        Pair("online_member_update_refused",
             {"",
              "",
              "A session of its own from the entry search, both records committed: the session service "
              "refuses "
              "the change of the session that the lobby's member update asks for; the lobby's notice "
              "shows, "
              "and once it has gone the session is left and deleted and the entry search comes back.",
              scripted_roads::PairLobbyHostScript(),
              {LOGLINE_SESSION_SCREEN_STATE(20),
               LOGLINE_BROKER_SCRIPTED_FAILURE(1, 8, 0x80155100) LOGLINE_BROKER_SCRIPTED_OWN,
               LOGLINE_ONLINE_LAYER_REQUEST_FAILED(42, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000008),
               "text 30203 \"", LOGLINE_ONLINE_SCREEN_STATE(5, 2, 9), LOGLINE_ONLINE_SCREEN_IN_STATE(5, 4),
               LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3)}},
             {"",
              "",
              "The best session joined from the entry search, both records committed: the other console's "
              "member "
              "update is refused, so this console's ends failed too; its notice shows and the session is "
              "left and "
              "deleted, and the entry search comes back.",
              scripted_roads::PairLobbyGuestUntilBackScript(),
              {LOGLINE_SESSION_SCREEN_STATE(20),
               LOGLINE_ONLINE_LAYER_REQUEST_FAILED(42, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x10000006),
               "text 30222 \"", LOGLINE_ONLINE_SCREEN_IN_STATE(5, 4), LOGLINE_SESSION_DELETED(0x0),
               LOGLINE_ONLINE_SCREEN_OPENED(3)}}),
        true, kMemberUpdateRefusal);
    // Started into an invitation to a session that is gone: the join
    // screen's look-up of it fails, its notice shows and it leaves.
    static constexpr uint8_t kGoneSession[8] = {0x11, 0, 0, 0, 0, 0, 0, 0x42};
    RoadPair gone =
        Pair("online_join_gone",
             {"", "", kOnlineMenuWaits,
              scripted_roads::OnlineMenuWaitScript(scripted_roads::kLookUpFailedOtherCloseAfter),
              OnlineMenuWaitReaches()},
             {"",
              "",
              "Started into an accepted invitation (launch data of the online kind naming a session): the "
              "online choice opens the online menu at its join screen, whose look-up of the session the "
              "session service refuses, the session being gone; the join's notice shows for its time and the "
              "join screen leaves to the online menu.",
              scripted_roads::RelaunchLookUpFailedScript(),
              {LOGLINE_ONLINE_SCREEN_OPENED(6), LOGLINE_BROKER_SCRIPTED_FAILURE(1, 14, 0x80155100),
               LOGLINE_ONLINE_LAYER_REQUEST_FAILED(17, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000008),
               "text 30203 \"", LOGLINE_ONLINE_SCREEN_IN_STATE(6, 4), LOGLINE_ONLINE_SCREEN_OPENED(2)}});
    gone.guest.flags += InvitedStartFlag(kGoneSession);
    AddRefusing(out, std::move(gone), false, kLookUpRefusal);
    // The host's add of the joining player at that player's ready refused:
    // its library leaves the session on its own while the lobby waits, and
    // the other console's join meets a session whose host is gone.
    AddRefusing(
        out,
        Pair("online_ready_add_refused",
             {"",
              "",
              "A session of its own from the entry search, its record committed: the session service "
              "refuses the add of the other console's player once that player is ready, and the library "
              "leaves the session; the lobby shows the notice of a session that could not be joined, and "
              "once it has gone the session is left and deleted and the entry search comes back.",
              scripted_roads::PairLobbyHostScript(),
              {LOGLINE_SESSION_SCREEN_STATE(10),
               LOGLINE_BROKER_SCRIPTED_FAILURE(1, 8, 0x80155100) LOGLINE_BROKER_SCRIPTED_OWN,
               LOGLINE_ONLINE_PEER_LEFT(0, 0x2000000b), LOGLINE_LOBBY_HOST_LEFT(10), "text 30203 \"",
               LOGLINE_ONLINE_SCREEN_STATE(5, 2, 9), LOGLINE_ONLINE_SCREEN_IN_STATE(5, 4),
               LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3)}},
             {"",
              "",
              "The best session joined from the entry search while its host's add of this console's player "
              "is refused: the host leaves the session, and the notice that the host left shows (or that the "
              "session could not be joined, when the join ended before the host's leave came), on the entry "
              "search or on the lobby when the join was through before the host left; once it has gone the "
              "session is left and deleted.",
              scripted_roads::ReadyAddGuestScript(),
              {LOGLINE_ONLINE_SCREEN_STATE(3, 2, 29), LOGLINE_REQUEST_HUB_KIND(1) " text 30",
               LOGLINE_SESSION_DELETED(0x0)}}),
        true, kReadyAddRefusal);
  }
}

}  // namespace

std::vector<RoadPair> AllRoadPairs() {
  std::vector<RoadPair> pairs;
  for (void (*add)(std::vector<RoadPair>*) :
       {AddMatchPairs, AddLobbyPairs, AddRefusedPairs, AddRefusedLobbyPairs})
    add(&pairs);
  // Each console waits for what its own screen shows: at start-up the
  // title's wait for START and the start-up's boxes.
  for (RoadPair& pair : pairs)
    for (Road* road : {&pair.host, &pair.guest}) road->script = AnchoredToWaits(road->script, road->flags);
  return pairs;
}

}  // namespace road_writer
