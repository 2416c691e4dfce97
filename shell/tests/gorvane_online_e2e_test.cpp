// Two consoles of the game as two `gorvane` processes on the online front
// end, beside a session broker: each runs headless on the sample data under
// its own pad script, fixed clock and online identity (the identity flags
// sign user 0 in to the online service), on its own address (127.0.0.2 and
// .3, one port base) with the broker standing in for the console's session
// service; where a test looks at what a console shows, that console draws
// on a private X server through the GPU plug-in instead. The test ends only
// its own children.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/online_consoles_test.h"

namespace {

// Whether a console asked its player to leave the lobby, in either of the
// question's forms (with its session closed or not).
bool AskedToLeaveTheLobby(const std::string& log) {
  for (int32_t text : {frontend_data::kQuestionConfirm, frontend_data::kQuestionConfirmSession})
    if (log.find(sample_data::SampleTextOf(uint32_t(text))) != std::string::npos) return true;
  return false;
}

// The states one lobby record (0: the host's, 1: the joining console's)
// went through as a console logged them, each change once. A console logs
// the two records' states as a pair on the frame either changes: two
// changes that arrive on one frame make one line, so a pair need not show.
std::vector<int> RecordStates(const std::string& log, int record) {
  static const std::string kLine = LOGLINE_LOBBY_RECORDS_IN_STATES;
  std::vector<int> states;
  for (size_t at = log.find(kLine); at != std::string::npos; at = log.find(kLine, at + 1)) {
    int first = -1, second = -1;
    if (std::sscanf(log.c_str() + at + kLine.size(), "%d and %d", &first, &second) != 2) continue;
    const int state = record == 0 ? first : second;
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  return states;
}

// That the record's states pass through `wanted` in this order.
void ExpectRecordPasses(const ConsoleRun& run, int record, const std::vector<int>& wanted,
                        const std::string& who) {
  const std::vector<int> states = RecordStates(run.log, record);
  size_t next = 0;
  for (int state : states)
    if (next < wanted.size() && state == wanted[next]) ++next;
  EXPECT_EQ(next, wanted.size()) << who << ": record " << record << " went through "
                                 << testing::PrintToString(states) << "\n"
                                 << run.log;
}

// The host console goes from the title through the online menu to a
// session of its own: the entry search's third item, the record
// selection's record screen (A chooses the player's record and locks it
// in), the session is created through the broker, and the record selection
// leaves with its choice to the online session screen, which takes the
// host's own lobby record through Join (state 4), Choice (7) and
// PlayerData (9) and waits for the other's records. The other console
// takes the entry search's first item (the best session): its search goes
// through the broker, and while it lists none the player's A answers its
// question to search again, until it lists the host's session, whose host
// answers the probe with its settings.
// Both close at the end of their scripts and exit with 0: the other console
// first, as its presses may have taken it into the host's session, the host
// once that departure has been dealt with.
TEST_F(OnlineConsolesTest, TheHostsSessionFromTheScreensIsListedByTheOtherConsolesSearch) {
  // The best session; then A answers the search's question to search
  // again until the host's session is listed, however late a loaded host
  // publishes it; the join, and in the lobby three of its A's (its record
  // not yet locked in), counted from the screens they answer, and the close
  // kGuestCloseAfterLobby frames after the lobby opens.
  constexpr int kGuestCloseAfterLobby = 2232;
  ConsoleRun host, guest;
  if (!RunPair(scripted_roads::PairLobbyHostScript(kGuestCloseAfterLobby),
               scripted_roads::ClosedAfterWait(scripted_roads::GuestLobbyRoad(3), kGuestCloseAfterLobby),
               &host, &guest))
    return;
  ExpectCleanLogs(host, guest);
  ExpectInOrder(
      host.log,
      {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ONLINE_SCREEN_OPENED(4),
       LOGLINE_RECORD_SELECTION_PHASE(4), LOGLINE_RECORD_SELECTION_PHASE(5),
       LOGLINE_ONLINE_SCREEN_STATE(4, 2, 27), LOGLINE_ONLINE_SCREEN_STATE(4, 2, 28),
       LOGLINE_ONLINE_SCREEN_IN_STATE(4, 3), LOGLINE_ONLINE_SCREEN_OPENED(5),
       LOGLINE_LOBBY_RECORD_STATES(4, 0), LOGLINE_LOBBY_RECORD_STATES(7, 0),
       LOGLINE_LOBBY_RECORD_STATES(9, 0), LOGLINE_SESSION_SCREEN_STATE(10)},
      "host");
  ExpectInOrder(guest.log,
                {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_ONLINE_SCREEN_OPENED(3),
                 LOGLINE_ENTRY_SEARCH_STEP(4), LOGLINE_ENTRY_SEARCH_LISTED(1),
                 // The probe of the listed session's host brings its
                 // settings back, and the detail screen shows the session.
                 LOGLINE_LISTED_HOST(answered, 128), LOGLINE_ENTRY_SEARCH_STEP(9)},
                "guest");
  EXPECT_EQ(guest.log.find(LOGLINE_ENTRY_SEARCH_UNANSWERED), std::string::npos) << guest.log;
  // The host never went back from its session: no failure notice.
  EXPECT_EQ(host.log.find(LOGLINE_ONLINE_SCREEN_AT_STEP(8)), std::string::npos) << host.log;
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace

namespace {

// What follows `marker` in the first line of the log that holds it, to the
// line's end; empty without one.
std::string RestOfLine(const std::string& log, const std::string& marker) {
  const size_t at = log.find(marker);
  if (at == std::string::npos) return {};
  const size_t end = log.find('\n', at);
  return log.substr(at + marker.size(),
                    end == std::string::npos ? std::string::npos : end - at - marker.size());
}

// The hashes of the lobby's records in the first line of the log that
// says all records in use reached `level` ("locked", "committed"); empty
// without one.
std::string SharedRecordImages(const std::string& log, const std::string& level) {
  const std::string marker = LOGLINE_LOBBY_RECORDS(2) + level + LOGLINE_LOBBY_RECORD_IMAGES;
  const size_t at = log.find(marker);
  if (at == std::string::npos) return {};
  const size_t end = log.find('\n', at);
  return log.substr(at + marker.size(),
                    end == std::string::npos ? std::string::npos : end - at - marker.size());
}

// The other console joins the host's session: its search lists the
// session, the probe of the listed host brings the host's settings back,
// the detail screen's A accepts it and the join goes through the broker.
// Both online session screens then take the two lobby records through
// Join (4), Choice (7) and PlayerData (9) to Lock (16), the host deciding
// and broadcasting each; the match countdown waits for both fighters'
// slots, runs out, and both screens send Commit (19). Both consoles'
// lobbies hold byte-equal records, locked and committed (the logged image
// hashes agree). Then the record screens close, the session screens hand
// over to the match and its set-up places both fighters. The joining
// console closes in the fight, the host only once the other's departure has
// taken it out of the session and back to the entry search.
TEST_F(OnlineConsolesTest, TheSecondConsoleJoinsAndBothCommitTheSameRecords) {
  ConsoleRun host, guest;
  if (!RunPair(scripted_roads::PairLobbyHostScript(), scripted_roads::PairLobbyGuestScript(), &host, &guest))
    return;
  ExpectCleanLogs(host, guest);
  // On both consoles after the join: the joining console's record (on the
  // host decided there, on the other as the host broadcast it, then its
  // own) to Lock and Commit; then the record screen closes, the session
  // screen hands over and the match's set-up places both fighters.
  const std::vector<std::string> lobbyToMatch = {LOGLINE_SESSION_SCREEN_STATE(15),
                                                 LOGLINE_SESSION_SCREEN_SUB_STATE(5),
                                                 LOGLINE_SESSION_SCREEN_STATE(16),
                                                 LOGLINE_LOBBY_RECORD_STATES(19, 19),
                                                 LOGLINE_SESSION_SCREEN_STATE(24),
                                                 LOGLINE_SESSION_SCREEN_STATE(27),
                                                 LOGLINE_ONLINE_SCREEN_IN_STATE(5, 5),
                                                 LOGLINE_BOUT_PLACED(0),
                                                 LOGLINE_BOUT_PLACED(1),
                                                 LOGLINE_MATCH_FLOW_STEP(2, 4)};
  const auto then = [&lobbyToMatch](std::vector<std::string> first) {
    first.insert(first.end(), lobbyToMatch.begin(), lobbyToMatch.end());
    return first;
  };
  ExpectInOrder(host.log,
                then({LOGLINE_PROBE_BYTES(128, published), LOGLINE_LOBBY_RECORD_STATES(9, 0),
                      LOGLINE_SESSION_SCREEN_STATE(10)}),
                "host");
  ExpectInOrder(guest.log,
                then({LOGLINE_ENTRY_SEARCH_LISTED(1), LOGLINE_HOSTS_PROBED(1, started),
                      LOGLINE_LISTED_HOST(answered, 128), LOGLINE_ENTRY_SEARCH_STEP(9),
                      LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_OPENED(5)}),
                "guest");
  // The joining console's record through Join (4), Choice (7) and
  // PlayerData (9) on the host, which decides them; on both consoles each
  // record locked (16) between PlayerData and the commit (19), as the other
  // console's messages arrive.
  ExpectRecordPasses(host, 1, {4, 7, 9, 16, 19}, "host");
  for (const ConsoleRun* run : {&host, &guest}) {
    for (int record : {0, 1}) ExpectRecordPasses(*run, record, {9, 16, 19}, run == &host ? "host" : "guest");
  }
  // The joining console's player entry carries its player's slot block
  // from the player's stored set (its extra record there is an item record
  // with the no-item id, not the zero bytes of an entry without a player),
  // and the host takes the same into the joining console's lobby record.
  const std::string sent = RestOfLine(guest.log, LOGLINE_PLAYER_RECORD_SUBMITTED(0));
  ASSERT_FALSE(sent.empty()) << guest.log;
  EXPECT_NE(sent.find(LOGLINE_LOBBY_EXTRA_RECORD(0xffff)), std::string::npos) << sent;
  EXPECT_EQ(RestOfLine(host.log, LOGLINE_LOBBY_RECORD_TOOK_DATA(1)), sent) << host.log;
  const std::string hostImages = SharedRecordImages(host.log, "locked");
  ASSERT_FALSE(hostImages.empty()) << host.log;
  EXPECT_EQ(SharedRecordImages(guest.log, "locked"), hostImages);
  // Both send Commit: the records reach committed (19) on both consoles,
  // byte-equal.
  const std::string hostCommitted = SharedRecordImages(host.log, "committed");
  ASSERT_FALSE(hostCommitted.empty()) << host.log;
  EXPECT_EQ(SharedRecordImages(guest.log, "committed"), hostCommitted);
  // Neither console dropped a lobby message nor went back from the session.
  for (const ConsoleRun* run : {&host, &guest}) {
    EXPECT_EQ(run->log.find(LOGLINE_LOBBY_MESSAGE), std::string::npos) << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_DROPPED), std::string::npos) << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_ONLINE_SCREEN_AT_STEP(8)), std::string::npos) << run->log;
  }
  // The joining console closes in the fight; its departure ends the host's
  // match, and the host leaves and deletes the session and is back on the
  // entry search before its own close.
  ExpectInOrder(host.log,
                {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_PARTICIPANT_LEFT_NOTICE(1, Bob HAS LEFT THE MATCH.),
                 LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3)},
                "host");
  EXPECT_EQ(StopBroker(), 0);
}

// The other console takes the entry search's second item (the full list):
// once the host's session is listed the list screen shows it, A picks its
// row, the summary card shows the picked session and A on its first option
// accepts it; the join goes through and the online session screen opens.
// On the host the join reaches the session screen's banner with the
// joining player's name; once both are locked in the countdown runs out
// on both. The joining console closes first; its departure takes the host
// out of the session and back to the entry search before its own close.
TEST_F(OnlineConsolesTest, TheListPickJoinsThePickedSession) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_list_pick", &host, &guest)) return;
  ExpectInOrder(guest.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ENTRY_SEARCH_LISTED(1),
                 LOGLINE_ENTRY_SEARCH_STEP(5), LOGLINE_ENTRY_SEARCH_STEP(6),
                 // The list left with its pick: the card of the picked session.
                 LOGLINE_ENTRY_SEARCH_STEP(8), LOGLINE_ENTRY_SEARCH_STEP(9), LOGLINE_ENTRY_SEARCH_STEP(10),
                 LOGLINE_ONLINE_SCREEN_OPENED(5),
                 // The countdown runs out.
                 LOGLINE_SESSION_SCREEN_STATE(15), LOGLINE_SESSION_SCREEN_STATE(16)},
                "guest");
  ExpectInOrder(host.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_BANNER_SHOWS(Bob HAS JOINED.),
                 LOGLINE_SESSION_SCREEN_STATE(15), LOGLINE_SESSION_SCREEN_STATE(16)},
                "host");
  // The joining console hears its own member arrive as well: that name is
  // its own player's, so it shows no banner.
  EXPECT_EQ(guest.log.find(sample_data::SampleTextOf(frontend_data::kTimedBannerTextVariant)),
            std::string::npos)
      << guest.log;
  // Both were locked in.
  for (const ConsoleRun* run : {&host, &guest}) {
    for (int record : {0, 1}) ExpectRecordPasses(*run, record, {16}, run == &host ? "host" : "guest");
  }
  EXPECT_EQ(StopBroker(), 0);
}

// The invite between two consoles: the host, alone in its lobby with its
// record given back, opens the console's friends page with LT and A invites
// the other console's player; the broker carries the invite to that
// player's own console, whose question takes it on the mode menu; the
// accepted record is the front end's hand-off, so the online choice opens
// the online menu at its join screen (the invited entry), which joins the
// host's session: the host's lobby shows the player come in and that
// console's own lobby opens. The broker refused nothing.
TEST_F(OnlineConsolesTest, AnInviteFromTheHostsFriendsPageBringsTheOtherConsoleIntoItsLobby) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_invite", &host, &guest)) return;
  ExpectInOrder(host.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(5), "XamShowFriendsUI for user 0",
                 LOGLINE_MESSAGE_BOX_SAYS(FRIENDS, INVITE A FRIEND TO YOUR GAME.), LOGLINE_INVITE_SENT(Bob),
                 LOGLINE_BANNER_SHOWS(Bob HAS JOINED.), LOGLINE_LOBBY_RECORD_STATES(4, 4)},
                "host");
  ExpectInOrder(
      guest.log,
      {LOGLINE_INVITE_CAME(Alice), LOGLINE_MESSAGE_BOX_SAYS(GAME INVITE, Alice INVITES YOU TO A GAME.),
       LOGLINE_MESSAGE_BOX_ANSWERED, LOGLINE_INVITE_ACCEPTED,
       LOGLINE_ACCEPTED_RECORD_HANDED(handed to the front end), LOGLINE_ONLINE_SCREEN_OPENED(6),
       LOGLINE_ONLINE_SCREEN_OPENED(5)},
      "guest");
  // The session the host invited to is the one the other console joined.
  const auto sessionAfter = [](const std::string& log, const std::string& line) {
    const size_t at = log.find(line);
    return at == std::string::npos ? std::string() : log.substr(at + line.size(), 16);
  };
  const std::string invited = sessionAfter(host.log, LOGLINE_INVITE_SENT(Bob));
  EXPECT_EQ(invited.size(), 16u);
  EXPECT_EQ(sessionAfter(guest.log, LOGLINE_INVITE_ACCEPTED), invited);
  // The other console never searched: it joined by the invite alone.
  EXPECT_EQ(guest.log.find(LOGLINE_ONLINE_SCREEN_OPENED(3)), std::string::npos) << guest.log;
  EXPECT_EQ(StopBroker(), 0);
}

// The joining console picks the host's session from the list and its
// summary card names the host's player; B backs out of the card to the
// search's menu (nothing is joined), and B on the menu leaves the search
// for the online menu. The host stays in its lobby, joined by nobody.
TEST_F(OnlineConsolesTest, BBacksOutOfTheSummaryCardAndOutOfTheEntrySearch) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_card_back", &host, &guest)) return;
  ExpectInOrder(guest.log,
                {LOGLINE_ENTRY_SEARCH_STEP(8), LOGLINE_CARD_NAMES(Alice), LOGLINE_ENTRY_SEARCH_STEP(9),
                 // B on the card: the menu again.
                 LOGLINE_ENTRY_SEARCH_STEP(1), LOGLINE_ENTRY_SEARCH_STEP(2),
                 // B on the menu: the search leaves without a choice.
                 LOGLINE_ONLINE_SCREEN_IN_STATE(3, 4), LOGLINE_ONLINE_SCREEN_IN_STATE(3, 5),
                 LOGLINE_ONLINE_SCREEN_OPENED(2)},
                "guest");
  for (const char* never : {LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_OPENED(5)})
    EXPECT_EQ(guest.log.find(never), std::string::npos) << never << "\n" << guest.log;
  EXPECT_EQ(host.log.find(sample_data::SampleTextOf(frontend_data::kTimedBannerTextVariant)),
            std::string::npos)
      << host.log;
  // Its close waited for the online menu to take presses.
  ExpectInOrder(guest.log, {LOGLINE_ONLINE_SCREEN_OPENED(2), " waited for online_menu_opened until frame "},
                "guest");
  EXPECT_EQ(StopBroker(), 0);
}

// The other console joins and, in the lobby, before it has chosen a record,
// takes RT: the card of the host's player (the lobby's user 0) opens, closes
// again and the lobby is back on its record's choice, listening. Then B backs
// out of the record screen: the lobby asks whether to leave, LEFT and A
// answer yes, the console leaves and deletes its session, and on the way out
// the lobby gives actor slot 0 the fighter of parameter record 1 (released,
// set up again, rebuilt) before it goes back to the entry search. (The
// joining console's one player record never reaches its fighter slot, so
// the record it sets up again holds no fighter.) The host, which keeps its
// record locked in, neither shows a card nor asks.
TEST_F(OnlineConsolesTest, TheJoiningConsoleSeesTheHostsCardAndLeavesTheLobbyWithoutARecord) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_lobby_leave", &host, &guest)) return;
  const std::string card =
      fmt::format("XamShowGamerCardUIForXUID for user 0 (player 0x{:016X})", kHostUserId);
  ExpectInOrder(
      guest.log,
      {LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_SESSION_SCREEN_STATE(6), card,
       LOGLINE_ONLINE_SCREEN_STATE(5, 2, 38), LOGLINE_ONLINE_SCREEN_STATE(5, 2, 39),
       LOGLINE_ONLINE_SCREEN_STATE(5, 2, 10),
       // B: the record screen ended without a record, and the question.
       LOGLINE_REQUEST_HUB_SAYS(2, 30214, LEAVE THE LOBBY?), LOGLINE_SESSION_SCREEN_STATE(28),
       LOGLINE_ONLINE_SCREEN_STATE(5, 2, 33),
       // Yes: the back leave, the session left, the fighter rebuild.
       LOGLINE_ONLINE_SCREEN_STATE(5, 4, 10), LOGLINE_SESSION_DELETED(0x0), LOGLINE_SESSION_SCREEN_STATE(29),
       LOGLINE_SESSION_SCREEN_STATE(30), LOGLINE_SESSION_SCREEN_STATE(31), LOGLINE_ACTOR_SET_UP_AGAIN,
       LOGLINE_SESSION_SCREEN_STATE(32), LOGLINE_SESSION_SCREEN_STATE(33), LOGLINE_SESSION_SCREEN_STATE(34),
       LOGLINE_ONLINE_SCREEN_IN_STATE(5, 5), LOGLINE_ONLINE_SCREEN_OPENED(3)},
      "guest");
  // One card, the one press's; no answer of no.
  EXPECT_EQ(guest.log.find(LOGLINE_SYSTEM_SCREEN_OPENED, guest.log.find(card) + 1), std::string::npos)
      << guest.log;
  EXPECT_EQ(guest.log.find(LOGLINE_ONLINE_SCREEN_STATE(5, 2, 34)), std::string::npos) << guest.log;
  EXPECT_EQ(host.log.find("XamShowGamerCardUIForXUID"), std::string::npos) << host.log;
  EXPECT_FALSE(AskedToLeaveTheLobby(host.log)) << host.log;
  // Each console's presses in its lobby waited for it to take them: the
  // wait ended once the lobby had opened, before what came next there (the
  // joining console's card, the other player in the host's lobby).
  ExpectInOrder(guest.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_PAD_SCRIPT_WAITED_FOR "lobby_opened", card},
                "guest");
  ExpectInOrder(host.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_PAD_SCRIPT_WAITED_FOR "lobby_opened",
                 LOGLINE_BANNER_SHOWS(Bob HAS JOINED.)},
                "host");
  // The joining console's close waited for its entry search again.
  ExpectInOrder(guest.log,
                {LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3),
                 LOGLINE_PAD_SCRIPT_WAITED_FOR "entry_search_opened"},
                "guest");
  EXPECT_EQ(StopBroker(), 0);
}

// The joining console backs out of the record screen before it has chosen
// a record and answers the lobby's question with no: the screen does not
// leave; it is idle again, the lobby back on the record's choice, so the
// next B backs out again (one question per B) and yes leaves the session as
// on the leave road. The host keeps its record locked in and sees the
// other's record leave only once.
TEST_F(OnlineConsolesTest, TheJoiningConsoleThatAnswersNoStaysInTheLobby) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_lobby_stay", &host, &guest)) return;
  ExpectInOrder(guest.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_SESSION_SCREEN_STATE(6),
                 LOGLINE_REQUEST_HUB_SAYS(2, 30214, LEAVE THE LOBBY?), LOGLINE_ONLINE_SCREEN_STATE(5, 2, 33),
                 // No: back on the record's choice, in the lobby.
                 LOGLINE_ONLINE_SCREEN_STATE(5, 2, 34), LOGLINE_ONLINE_SCREEN_STATE(5, 2, 10),
                 // The second B: the question again, and yes.
                 LOGLINE_REQUEST_HUB_SAYS(2, 30214, LEAVE THE LOBBY?), LOGLINE_ONLINE_SCREEN_STATE(5, 2, 33),
                 LOGLINE_ONLINE_SCREEN_STATE(5, 4, 10), LOGLINE_SESSION_DELETED(0x0),
                 LOGLINE_ONLINE_SCREEN_IN_STATE(5, 5), LOGLINE_ONLINE_SCREEN_OPENED(3)},
                "guest");
  // One question for each of the two B presses: after no the record screen
  // waited for the player instead of backing out again at once.
  EXPECT_EQ(process_support::CountOf(guest.log, LOGLINE_REQUEST_TEXT_ID(30214)), 2u) << guest.log;
  // Once the joining console's player is ready the host adds it to its
  // platform session, in a membership update of its own made in the
  // session (voice allowed), after its own player's.
  ExpectInOrder(host.log,
                {LOGLINE_PLATFORM_MEMBERS(1, local, joined, not allowed),
                 LOGLINE_PLATFORM_MEMBERS(1, remote, joined, allowed)},
                "host");
  EXPECT_EQ(process_support::CountOf(host.log, LOGLINE_PLATFORM_CHANGE(joined)), 2u) << host.log;
  // The screen left only after the no.
  const size_t no = guest.log.find(LOGLINE_ONLINE_SCREEN_STATE(5, 2, 34));
  ASSERT_NE(no, std::string::npos);
  EXPECT_GT(guest.log.find(LOGLINE_ONLINE_SCREEN_IN_STATE(5, 4)), no) << guest.log;
  // The host saw the other's record go once, at the leave.
  const size_t joined = host.log.find(LOGLINE_LOBBY_RECORD_STATES(9, 4));
  ASSERT_NE(joined, std::string::npos) << host.log;
  EXPECT_EQ(process_support::CountOf(host.log.substr(joined), LOGLINE_LOBBY_RECORD_STATES(9, 0)), 1u)
      << host.log;
  // The host's road waited for that sight before its close.
  ExpectInOrder(host.log, {LOGLINE_LOBBY_RECORD_STATES(9, 0), " waited for lobby_record_left until frame "},
                "host");
  EXPECT_FALSE(AskedToLeaveTheLobby(host.log)) << host.log;
  // And the joining console's for its entry search again.
  ExpectInOrder(guest.log,
                {LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3),
                 LOGLINE_PAD_SCRIPT_WAITED_FOR "entry_search_opened"},
                "guest");
  EXPECT_EQ(StopBroker(), 0);
}

// The host backs out of its own lobby once the other console has joined:
// B gives its locked record back (the other sees both records at the join
// level), the next B backs out of the record screen and the lobby asks
// whether to leave and close the session; yes leaves: the host's session is
// left and deleted and the host is back on the entry search. The joining
// console's library hears the session's host leave.
TEST_F(OnlineConsolesTest, TheHostLeavesItsLobbyAndClosesTheSession) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_host_leaves", &host, &guest)) return;
  ExpectInOrder(host.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_BANNER_SHOWS(Bob HAS JOINED.),
                 LOGLINE_LOBBY_RECORD_STATES(9, 4),
                 // B: the record given back, the host's own back to the join level.
                 LOGLINE_LOBBY_RECORD_STATES(4, 4), LOGLINE_SESSION_SCREEN_STATE(6),
                 // B: the record screen ended without a record, and the question.
                 LOGLINE_REQUEST_HUB_SAYS(2, 30215, LEAVE THE LOBBY AND CLOSE YOUR SESSION?),
                 LOGLINE_SESSION_SCREEN_STATE(28), LOGLINE_ONLINE_SCREEN_STATE(5, 2, 33),
                 // Yes: the back leave, the session left and deleted.
                 LOGLINE_ONLINE_SCREEN_STATE(5, 4, 10), LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0),
                 LOGLINE_ONLINE_SCREEN_IN_STATE(5, 5), LOGLINE_ONLINE_SCREEN_OPENED(3),
                 LOGLINE_ONLINE_SCREEN_STATE(3, 2, 10)},
                "host");
  // The host asked once and never the question of a joining console.
  EXPECT_EQ(process_support::CountOf(host.log, LOGLINE_REQUEST_TEXT_ID(30215)), 1u) << host.log;
  EXPECT_EQ(host.log.find(LOGLINE_REQUEST_TEXT_ID(30214)), std::string::npos) << host.log;
  // The joining console saw the host's record locked in and then given back
  // to the join level, beside its own. Its lobby takes its own record in a
  // step after the host's, so a console slowed between the two takes the
  // host's B on the frame its own comes: the locked record may show only
  // beside its own still empty.
  ExpectInOrder(guest.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_LOBBY_RECORDS_IN_STATES "9 and ",
                 LOGLINE_LOBBY_RECORD_STATES(4, 4), LOGLINE_ONLINE_PEER_LEFT(0, 0x2000000b)},
                "guest");
  EXPECT_FALSE(AskedToLeaveTheLobby(guest.log)) << guest.log;
  EXPECT_EQ(StopBroker(), 0);
}

// The frame the log names after `line` ("... at frame N") at or after
// `from`, or -1.
int FrameAfter(const std::string& log, const std::string& line, size_t from = 0) {
  const size_t at = log.find(line + LOGLINE_FRAME_NOTE, from);
  if (at == std::string::npos) return -1;
  return std::atoi(log.c_str() + at + line.size() + 10);
}

// Pixels within 2 of the colour (0x..RRGGBB) on each channel in the box.
size_t PixelsOf(const zorn::testing::RgbaImage& image, uint32_t rgb, float left, float top, float width,
                float height) {
  const int want[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
  size_t n = 0;
  for (int y = std::max(int(top), 0); y < std::min(int(top + height), int(image.height)); ++y)
    for (int x = std::max(int(left), 0); x < std::min(int(left + width), int(image.width)); ++x) {
      const size_t at = (size_t(y) * image.width + size_t(x)) * 4;
      bool match = true;
      for (int c = 0; c < 3; ++c) match = match && std::abs(int(image.pixels[at + c]) - want[c]) <= 2;
      n += match ? 1 : 0;
    }
  return n;
}

// The second console of the list pick draws on a display: its pictures
// show the listed session's row on the list's rows (none before the list
// opened) and then the summary card over the list.
TEST_F(OnlineConsolesTest, TheGuestSeesTheListedSessionAndItsCard) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  // The list pick's road, closed once the card is accepted and its presses
  // in the lobby are through (counted from the lobby's opening, however
  // late a loaded host publishes its session). The drawing console runs at
  // the display's pace while the host runs free, so its first search can
  // come before the host's session is listed and its next one thousands of
  // the host's frames later: the host stays in its lobby until the other
  // console has joined, and closes by its own count after that.
  constexpr int kCloseAfterLobby = 1328;
  // A picture every kShotEvery frames until well after the latest close a
  // second search gives; a screen is seen kFadeFrames after it opened, when
  // its fade has run.
  constexpr int kShotEvery = 25, kFirstShot = 4200, kLastShot = 12000, kFadeFrames = 50;
  std::string hostScript = scripted_roads::OnlineSearchRoad();
  scripted_roads::AppendOwnSessionLobby(&hostScript);
  scripted_roads::AppendWait(&hostScript, scripted_roads::kMemberJoinedWait);
  scripted_roads::AppendCloseAfterWait(&hostScript, kCloseAfterLobby + scripted_roads::kPairHostAfterGuest);
  const fs::path shots = Shots();
  ConsoleRun host, guest;
  if (!RunPair(hostScript,
               scripted_roads::ClosedAfterWait(scripted_roads::ListPickLobbyRoad(), kCloseAfterLobby), &host,
               &guest, {},
               {xvfb.display(), process_support::ScreenshotEnvironment(
                                    shots, process_support::FramesEvery(kFirstShot, kShotEvery, kLastShot))}))
    return;
  ASSERT_EQ(guest.exitCode, 0) << guest.stderrText;
  const int listed = FrameAfter(guest.log, LOGLINE_ENTRY_SEARCH_STEP(6));
  const int picked = FrameAfter(guest.log, LOGLINE_ENTRY_SEARCH_STEP(8));
  const int card = FrameAfter(guest.log, LOGLINE_ENTRY_SEARCH_STEP(9));
  const int accepted = FrameAfter(guest.log, LOGLINE_ENTRY_SEARCH_STEP(10));
  ASSERT_GT(listed, kFirstShot + kShotEvery) << guest.log;
  const int listShot = (listed + kFadeFrames + kShotEvery - 1) / kShotEvery * kShotEvery;
  const int cardShot = (card + kFadeFrames + kShotEvery - 1) / kShotEvery * kShotEvery;
  ASSERT_GT(picked, listShot) << guest.log;
  ASSERT_GE(card, picked) << guest.log;
  ASSERT_GT(accepted, cardShot) << guest.log;
  const auto rowPixels = [&](const zorn::testing::RgbaImage& image) {
    return PixelsOf(image, sample_data::kSampleEntryRowFill & 0xFFFFFFu, sample_data::kSampleEntryListLeft,
                    sample_data::kSampleEntryListTop, sample_data::kSampleEntryListWidth,
                    sample_data::kSampleEntryListHeight);
  };
  // One session listed: one row, of either height, at least half seen
  // behind its name; no row before the list.
  const size_t rowArea = size_t(sample_data::kSampleEntryRowWidth * sample_data::kSampleEntryShortHeight);
  const int beforeShot = (listed - 1) / kShotEvery * kShotEvery;
  EXPECT_GT(rowPixels(Picture(shots, listShot)), rowArea / 2) << "frame " << listShot;
  EXPECT_LT(rowPixels(Picture(shots, beforeShot)), rowArea / 8) << "frame " << beforeShot;
  // The card's panel below its band, at least half seen behind its texts.
  const size_t cardArea = size_t(sample_data::kSampleCardWidth * (sample_data::kSampleCardHeight - 56));
  EXPECT_GT(PixelsOf(Picture(shots, cardShot), sample_data::kSampleCardFill & 0xFFFFFFu,
                     sample_data::kSampleCardLeft, sample_data::kSampleCardTop, sample_data::kSampleCardWidth,
                     sample_data::kSampleCardHeight),
            cardArea / 2)
      << "frame " << cardShot;
  EXPECT_EQ(StopBroker(), 0);
}

// On the list of the entry search, X on the listed session's row opens
// the console's card of the player who hosts it (Alice, the host's user id)
// while the list is up; the card closes again and the road goes on as the
// list pick's: the row picked, the session joined, the countdown run. The
// joining console's search waits for the listing, whichever search lists
// the host's session, and its X comes while the list is up: the one card.
// The host (user id `hostId`) shows no card.
void ExpectTheListedHostsCard(const ConsoleRun& host, const ConsoleRun& guest, uint64_t hostId) {
  const std::string card = fmt::format("XamShowGamerCardUIForXUID for user 0 (player 0x{:016X})", hostId);
  ExpectInOrder(
      guest.log,
      {LOGLINE_ENTRY_SEARCH_LISTED(1), LOGLINE_ENTRY_SEARCH_STEP(6), card, LOGLINE_ENTRY_SEARCH_STEP(8),
       LOGLINE_ENTRY_SEARCH_STEP(9), LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_OPENED(5),
       LOGLINE_SESSION_SCREEN_STATE(15), LOGLINE_SESSION_SCREEN_STATE(16)},
      "guest");
  EXPECT_EQ(process_support::CountOf(guest.log, LOGLINE_SYSTEM_SCREEN_OPENED), 1u) << guest.log;
  EXPECT_EQ(host.log.find("XamShowGamerCardUIForXUID"), std::string::npos) << host.log;
  // The card opened on one of the road's X presses, with the list up.
  const int opened = FrameAfter(guest.log, LOGLINE_SYSTEM_SCREEN_OPENED);
  const int listed = FrameAfter(guest.log, LOGLINE_ENTRY_SEARCH_STEP(6));
  const int picked = FrameAfter(guest.log, LOGLINE_ENTRY_SEARCH_STEP(8));
  const auto& presses = scripted_roads::kPairCardListedPresses;
  const bool onAnX = std::any_of(std::begin(presses), std::end(presses), [&](const ScriptPress& p) {
    const int pressed = ListedRunFrameOf(guest.log, p.frame);
    return std::string_view(p.button) == "X" && pressed >= 0 && opened >= pressed &&
           opened <= pressed + scripted_roads::kPressHoldFrames;
  });
  EXPECT_TRUE(onAnX) << "the card opened at frame " << opened << "\n" << guest.log;
  EXPECT_LT(listed, opened) << guest.log;
  EXPECT_LT(opened, picked) << guest.log;
  // Each time a search found nothing, its question asked to search again.
  const size_t asked = process_support::CountOf(guest.log, LOGLINE_REQUEST_HUB_TEXT_START(2, 30220));
  EXPECT_EQ(process_support::CountOf(guest.log, fmt::format(LOGLINE_REQUEST_HUB_SAYS(2, 30220, {}),
                                                            sample_data::kSampleSearchAgainText)),
            asked)
      << guest.log;
}

// The road pair as written: the host's session is created at about the
// frame of the joining console's second search.
TEST_F(OnlineConsolesTest, TheListsCardButtonShowsTheListedHostsCard) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_player_card", &host, &guest)) return;
  ExpectTheListedHostsCard(host, guest, kHostUserId);
  EXPECT_EQ(StopBroker(), 0);
}

// The road's consoles parted: a positive shift takes the host's own
// presses that many frames later after its entry search's opening, so its
// session is created later; a negative one the joining console's search
// (its presses from its entry search's opening on; the host closes once it
// is back on its entry search). Half a search's interval later the third
// search lists the session, one and a half the fourth; two searches'
// intervals earlier the first.
class ListCardPartedConsolesTest : public OnlineConsolesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ListCardPartedConsolesTest, TheListsCardButtonShowsTheHostsCardWhicheverSearchListsIt) {
  const road_writer::RoadPair road = PairRoad("online_player_card");
  const int hostShift = std::max(GetParam(), 0), guestShift = std::max(-GetParam(), 0);
  std::string hostScript = scripted_roads::OnlineSearchRoad();
  scripted_roads::AppendOwnSessionLobby(&hostScript, hostShift);
  hostScript = scripted_roads::HostUntilBackOnEntrySearch(hostScript);
  const std::string guestScript =
      scripted_roads::ListPickGuestScript(scripted_roads::kPairCardListedPresses, guestShift);
  ConsoleRun host, guest;
  if (!RunPair(hostScript, guestScript, &host, &guest)) return;
  ExpectCleanLogs(host, guest);
  ExpectInOrder(host.log, road.host.reaches, "host");
  ExpectInOrder(guest.log, road.guest.reaches, "guest");
  ExpectTheListedHostsCard(host, guest, kHostUserId);
  EXPECT_EQ(StopBroker(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shifts, ListCardPartedConsolesTest, ::testing::Values(-600, 150, 450),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param < 0 ? "GuestLaterBy" + std::to_string(-info.param)
                                                 : "HostLaterBy" + std::to_string(info.param);
                         });

// One console with an online identity takes the entry search's third item
// (a session of its own) to the record selection on a display: its caption
// stands over the record screen once the selection has opened, and was not
// there before.
TEST_F(OnlineConsolesTest, TheRecordSelectionShowsItsCaption) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  // The road's close on the fixed clock.
  constexpr int kCloseFrame =
      road_writer::kOnlineRoadWaitEnds.entrySearch + scripted_roads::kRecordSelectionCloseAfter;
  constexpr int kShotEvery = 25, kFirstShot = 4200, kFadeFrames = 50;
  const fs::path shots = Shots();
  const ConsoleRun run = RunConsole(
      "console", scripted_roads::RecordSelectionRoad(),
      {"--online_xuid=0x0009000000000101", "--online_name=Alice"},
      {xvfb.display(), process_support::ScreenshotEnvironment(
                           shots, process_support::FramesEvery(kFirstShot, kShotEvery, kCloseFrame))});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const int opened = FrameAfter(run.log, LOGLINE_RECORD_SELECTION_PHASE(1));
  ASSERT_GT(opened, kFirstShot + kShotEvery) << run.log;
  const int shown = (opened + kFadeFrames + kShotEvery - 1) / kShotEvery * kShotEvery;
  ASSERT_LT(shown, kCloseFrame) << run.log;
  const int before = (opened - 1) / kShotEvery * kShotEvery;
  auto inkAt = [&](int frame) {
    const zorn::testing::RgbaImage image = Picture(shots, frame);
    // The caption's line across the frame's middle half.
    const float line = sample_data::kSampleFontLineHeight;
    return PixelsOf(image, 0xFFFFFFu, 320, sample_data::kSampleOverlayCaptionY - line, 640, 2 * line);
  };
  // "CHOOSE A RECORD": at least a line's height of ink a letter.
  const size_t ink = inkAt(shown);
  EXPECT_GT(ink, size_t(13 * sample_data::kSampleFontLineHeight)) << "frame " << shown;
  EXPECT_LT(inkAt(before), ink / 4) << "frame " << before;
}

}  // namespace
