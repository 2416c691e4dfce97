// Two consoles of the game as two `gorvane` processes on the online front
// end, beside a session broker: each runs headless on the sample data under
// its own pad script, fixed clock and online identity (the identity flags
// sign user 0 in to the online service), on its own address (127.0.0.2 and
// .3, one port base) with the broker standing in for the console's session
// service; where a test looks at what a console shows, that console draws
// on a private X server through the GPU plug-in instead. The test ends only
// its own children.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "online/frontend/frontend_data.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/match_clock_states.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"
#include "ui/frontend/frontend_data.h"

namespace {

namespace fs = std::filesystem;
using match_clock_states::SharedClocksAgreeing;
using match_clock_states::StateByMatchClock;

using process_support::ConsoleRun;
using process_support::ExpectInOrder;
using process_support::OnlineConsoleScript;
using scripted_roads::ScriptPress;

// The host's own session, the joining console's best session and its list
// pick: the online roads' presses.
using scripted_roads::kPairJoinPresses;
using scripted_roads::kPairListPickPresses;
using scripted_roads::kPairOwnSessionPresses;

// The road pair of tools/roads named `name`: the tests below play its
// consoles' roads, and each console's log reaches what its road says.
road_writer::RoadPair PairRoad(const std::string& name) {
  for (road_writer::RoadPair& pair : road_writer::AllRoadPairs())
    if (pair.host.name == name + ".host") return pair;
  ADD_FAILURE() << "no road pair " << name;
  return {};
}

// The flags of a pair road's console beside those the fixture gives each
// console (the debug log and the online identity): its broker script.
std::vector<std::string> OwnRoadFlags(const road_writer::Road& road) {
  std::vector<std::string> own;
  for (const std::string& word : process_support::Words(road.flags))
    if (word.rfind("--log_level=", 0) != 0 && word.rfind("--online_xuid=", 0) != 0 &&
        word.rfind("--online_name=", 0) != 0)
      own.push_back(word);
  return own;
}

// The picture a console took of `frame` into `shots`.
zorn::testing::RgbaImage Picture(const fs::path& shots, int frame) {
  zorn::testing::RgbaImage image;
  EXPECT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06d}.png", frame)).string(), &image))
      << frame;
  return image;
}

class OnlineConsolesTest : public process_support::ConsolesFixture {
 protected:
  // Port bases away from the library tests' ranges.
  OnlineConsolesTest() : ConsolesFixture("online_e2e", GORVANE_SESSION_BROKER_PATH, {34000, 200, 37}) {}

  // A run on these roads logs no warning: each console leaves and deletes
  // its session after a match, so no search lists a finished session.
  static void ExpectOnlyExpectedWarnings(const std::string& log, const std::string& who) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
      EXPECT_EQ(line.find("[warning]"), std::string::npos) << who << ": an unexpected warning: " << line;
  }

  // Neither console of the pair logged an error or an unexpected warning.
  static void ExpectCleanLogs(const ConsoleRun& host, const ConsoleRun& guest) {
    for (const ConsoleRun* run : {&host, &guest}) {
      const std::string who = run == &host ? "host" : "guest";
      EXPECT_EQ(run->log.find("[error]"), std::string::npos) << who << "\n" << run->log;
      ExpectOnlyExpectedWarnings(run->log, who);
    }
  }

  // Each console of the pair road runs with the road's own flags too.
  void UseRoadFlags(const road_writer::RoadPair& road) {
    roadFlags_[0] = OwnRoadFlags(road.host);
    roadFlags_[1] = OwnRoadFlags(road.guest);
  }

  // The pair road `name` run side by side: both consoles exit with 0, log
  // cleanly and reach what the road says. False, with nothing run, as
  // RunPair.
  bool RunCleanPairRoad(const std::string& name, ConsoleRun* host, ConsoleRun* guest) {
    const road_writer::RoadPair road = PairRoad(name);
    UseRoadFlags(road);
    if (!RunPair(road.host.script, road.guest.script, host, guest)) return false;
    ExpectCleanLogs(*host, *guest);
    ExpectInOrder(host->log, road.host.reaches, "host");
    ExpectInOrder(guest->log, road.guest.reaches, "guest");
    return true;
  }
};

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
  constexpr int kCloseFrame = 7530;
  // The best session; then A answers the search's question to search
  // again while no session is listed.
  constexpr ScriptPress kGuestPresses[] = {{4230, "A"}, {4530, "A"}, {4830, "A"}, {5130, "A"},
                                           {5430, "A"}, {5730, "A"}, {6030, "A"}};
  ConsoleRun host, guest;
  if (!RunPair(OnlineConsoleScript(kPairOwnSessionPresses, kCloseFrame + scripted_roads::kPairHostAfterGuest),
               OnlineConsoleScript(kGuestPresses, kCloseFrame), &host, &guest))
    return;
  ExpectCleanLogs(host, guest);
  ExpectInOrder(host.log,
                {"online layer: the online library is running", "online screens: screen 3 opened",
                 "online screens: screen 4 opened", "online screens: record selection phase 4",
                 "online screens: record selection phase 5", "online screens: screen 4 in state 2 at step 27",
                 "online screens: screen 4 in state 2 at step 28", "online screens: screen 4 in state 3",
                 "online screens: screen 5 opened", "online screens: lobby records in states 4 and 0",
                 "online screens: lobby records in states 7 and 0",
                 "online screens: lobby records in states 9 and 0", "online screens: session state 10"},
                "host");
  ExpectInOrder(
      guest.log,
      {"online layer: the online library is running", "online screens: screen 3 opened",
       "online screens: entry search step 4", "online screens: entry search listed 1 sessions",
       // The probe of the listed session's host brings its
       // settings back, and the detail screen shows the session.
       "online services: a listed host answered (128 reply bytes)", "online screens: entry search step 9"},
      "guest");
  EXPECT_EQ(guest.log.find("listed sessions have not answered"), std::string::npos) << guest.log;
  // The host never went back from its session: no failure notice.
  EXPECT_EQ(host.log.find(" at step 8"), std::string::npos) << host.log;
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
  const std::string marker = "lobby: 2 records " + level + ", images ";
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
  constexpr int kCloseFrame = scripted_roads::kPairJoinCloseFrame;
  ConsoleRun host, guest;
  if (!RunPair(OnlineConsoleScript(kPairOwnSessionPresses, kCloseFrame + scripted_roads::kPairHostAfterGuest),
               OnlineConsoleScript(kPairJoinPresses, kCloseFrame), &host, &guest))
    return;
  ExpectCleanLogs(host, guest);
  // On both consoles after the join: the joining console's record (on the
  // host decided there, on the other as the host broadcast it, then its
  // own) to Lock and Commit; then the record screen closes, the session
  // screen hands over and the match's set-up places both fighters.
  const std::vector<std::string> lobbyToMatch = {"online screens: lobby records in states 9 and 4",
                                                 "online screens: lobby records in states 9 and 7",
                                                 "online screens: lobby records in states 9 and 9",
                                                 "online screens: session state 15",
                                                 "online screens: session sub-state 5",
                                                 "online screens: session state 16",
                                                 "online screens: lobby records in states 19 and 19",
                                                 "online screens: session state 24",
                                                 "online screens: session state 27",
                                                 "online screens: screen 5 in state 5",
                                                 "bout: fighter 0 placed",
                                                 "bout: fighter 1 placed",
                                                 "match flow: step kind 2 -> 4"};
  const auto then = [&lobbyToMatch](std::vector<std::string> first) {
    first.insert(first.end(), lobbyToMatch.begin(), lobbyToMatch.end());
    return first;
  };
  ExpectInOrder(host.log,
                then({"online services: 128 reply bytes for probes of this host: published",
                      "online screens: lobby records in states 9 and 0", "online screens: session state 10"}),
                "host");
  ExpectInOrder(guest.log,
                then({"online screens: entry search listed 1 sessions",
                      "online services: probing 1 listed hosts: started",
                      "online services: a listed host answered (128 reply bytes)",
                      "online screens: entry search step 9", "online screens: entry search step 10",
                      "online screens: screen 5 opened"}),
                "guest");
  // Both records locked (16) between the join's and the commit's: on the
  // frame the session goes on to its state 15 or the next, as the other
  // console's message arrives.
  for (const ConsoleRun* run : {&host, &guest}) {
    ExpectInOrder(run->log,
                  {"online screens: lobby records in states 9 and 9",
                   "online screens: lobby records in states 16 and 16",
                   "online screens: lobby records in states 19 and 19"},
                  run == &host ? "host" : "guest");
  }
  // The joining console's player entry carries its player's slot block
  // from the player's stored set (its extra record there is an item record
  // with the no-item id, not the zero bytes of an entry without a player),
  // and the host takes the same into the joining console's lobby record.
  const std::string sent = RestOfLine(guest.log, "player record session: record 0 submitted, ");
  ASSERT_FALSE(sent.empty()) << guest.log;
  EXPECT_NE(sent.find("extra record 0xffff"), std::string::npos) << sent;
  EXPECT_EQ(RestOfLine(host.log, "lobby: record 1 took player data: "), sent) << host.log;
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
    EXPECT_EQ(run->log.find("lobby: message"), std::string::npos) << run->log;
    EXPECT_EQ(run->log.find("dropped"), std::string::npos) << run->log;
    EXPECT_EQ(run->log.find(" at step 8"), std::string::npos) << run->log;
  }
  // The joining console closes in the fight; its departure ends the host's
  // match, and the host leaves and deletes the session and is back on the
  // entry search before its own close.
  ExpectInOrder(
      host.log,
      {"match flow: step kind 8 -> 9", "online match: participant 1 left; notice \"Bob HAS LEFT THE MATCH.\"",
       "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"},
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
                {"online screens: screen 3 opened", "online screens: entry search listed 1 sessions",
                 "online screens: entry search step 5", "online screens: entry search step 6",
                 // The list left with its pick: the card of the picked session.
                 "online screens: entry search step 8", "online screens: entry search step 9",
                 "online screens: entry search step 10", "online screens: screen 5 opened",
                 // The countdown runs out.
                 "online screens: session state 15", "online screens: session state 16"},
                "guest");
  ExpectInOrder(host.log,
                {"online screens: screen 5 opened", "online screens: the banner shows \"Bob HAS JOINED.\"",
                 "online screens: session state 15", "online screens: session state 16"},
                "host");
  // Both were locked in before the countdown.
  for (const ConsoleRun* run : {&host, &guest})
    EXPECT_NE(run->log.find("online screens: lobby records in states 16 and 16"), std::string::npos)
        << run->log;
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
                {"online screens: entry search step 8", "online screens: the card names \"Alice\"",
                 "online screens: entry search step 9",
                 // B on the card: the menu again.
                 "online screens: entry search step 1", "online screens: entry search step 2",
                 // B on the menu: the search leaves without a choice.
                 "online screens: screen 3 in state 4", "online screens: screen 3 in state 5",
                 "online screens: screen 2 opened"},
                "guest");
  for (const char* never : {"online screens: entry search step 10", "online screens: screen 5 opened"})
    EXPECT_EQ(guest.log.find(never), std::string::npos) << never << "\n" << guest.log;
  EXPECT_EQ(host.log.find("HAS JOINED"), std::string::npos) << host.log;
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
      {"online screens: screen 5 opened", "online screens: session state 6", card,
       "online screens: screen 5 in state 2 at step 38", "online screens: screen 5 in state 2 at step 39",
       "online screens: screen 5 in state 2 at step 10",
       // B: the record screen ended without a record, and the question.
       "request hub: kind 2 text 30214 \"LEAVE THE LOBBY?\"", "online screens: session state 28",
       "online screens: screen 5 in state 2 at step 33",
       // Yes: the back leave, the session left, the fighter rebuild.
       "online screens: screen 5 in state 4 at step 10", "online session: the session is deleted (code 0x0)",
       "online screens: session state 29", "online screens: session state 30",
       "online screens: session state 31", "online screens: actor slot 0 set up again for fighter",
       "online screens: session state 32", "online screens: session state 33",
       "online screens: session state 34", "online screens: screen 5 in state 5",
       "online screens: screen 3 opened"},
      "guest");
  // One card, the one press's; no answer of no.
  EXPECT_EQ(guest.log.find("system screen opened", guest.log.find(card) + 1), std::string::npos) << guest.log;
  EXPECT_EQ(guest.log.find("online screens: screen 5 in state 2 at step 34"), std::string::npos) << guest.log;
  EXPECT_EQ(host.log.find("XamShowGamerCardUIForXUID"), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find("LEAVE THE LOBBY"), std::string::npos) << host.log;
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
  ExpectInOrder(
      guest.log,
      {"online screens: screen 5 opened", "online screens: session state 6",
       "request hub: kind 2 text 30214 \"LEAVE THE LOBBY?\"",
       "online screens: screen 5 in state 2 at step 33",
       // No: back on the record's choice, in the lobby.
       "online screens: screen 5 in state 2 at step 34", "online screens: screen 5 in state 2 at step 10",
       // The second B: the question again, and yes.
       "request hub: kind 2 text 30214 \"LEAVE THE LOBBY?\"",
       "online screens: screen 5 in state 2 at step 33", "online screens: screen 5 in state 4 at step 10",
       "online session: the session is deleted (code 0x0)", "online screens: screen 5 in state 5",
       "online screens: screen 3 opened"},
      "guest");
  // One question for each of the two B presses: after no the record screen
  // waited for the player instead of backing out again at once.
  EXPECT_EQ(process_support::CountOf(guest.log, "text 30214 "), 2u) << guest.log;
  // Once the joining console's player is ready the host adds it to its
  // platform session, in a membership update of its own made in the
  // session (voice allowed), after its own player's.
  ExpectInOrder(host.log,
                {"online services: 1 local member(s) joined the platform session (voice not allowed)",
                 "online services: 1 remote member(s) joined the platform session (voice allowed)"},
                "host");
  EXPECT_EQ(process_support::CountOf(host.log, "joined the platform session"), 2u) << host.log;
  // The screen left only after the no.
  const size_t no = guest.log.find("online screens: screen 5 in state 2 at step 34");
  ASSERT_NE(no, std::string::npos);
  EXPECT_GT(guest.log.find("online screens: screen 5 in state 4"), no) << guest.log;
  // The host saw the other's record go once, at the leave.
  const size_t joined = host.log.find("online screens: lobby records in states 9 and 4");
  ASSERT_NE(joined, std::string::npos) << host.log;
  EXPECT_EQ(
      process_support::CountOf(host.log.substr(joined), "online screens: lobby records in states 9 and 0"),
      1u)
      << host.log;
  EXPECT_EQ(host.log.find("LEAVE THE LOBBY"), std::string::npos) << host.log;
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
  ExpectInOrder(
      host.log,
      {"online screens: screen 5 opened", "online screens: the banner shows \"Bob HAS JOINED.\"",
       "online screens: lobby records in states 9 and 4",
       // B: the record given back, the host's own back to the join level.
       "online screens: lobby records in states 4 and 4", "online screens: session state 6",
       // B: the record screen ended without a record, and the question.
       "request hub: kind 2 text 30215 \"LEAVE THE LOBBY AND CLOSE YOUR SESSION?\"",
       "online screens: session state 28", "online screens: screen 5 in state 2 at step 33",
       // Yes: the back leave, the session left and deleted.
       "online screens: screen 5 in state 4 at step 10", "online session: left the session; deleting it",
       "online session: the session is deleted (code 0x0)", "online screens: screen 5 in state 5",
       "online screens: screen 3 opened", "online screens: screen 3 in state 2 at step 10"},
      "host");
  // The host asked once and never the question of a joining console.
  EXPECT_EQ(process_support::CountOf(host.log, "text 30215 "), 1u) << host.log;
  EXPECT_EQ(host.log.find("text 30214 "), std::string::npos) << host.log;
  ExpectInOrder(guest.log,
                {"online screens: screen 5 opened", "online screens: lobby records in states 9 and 4",
                 "online screens: lobby records in states 4 and 4",
                 "online layer: peer 0 left the session (code 0x2000000b)"},
                "guest");
  EXPECT_EQ(guest.log.find("LEAVE THE LOBBY"), std::string::npos) << guest.log;
  EXPECT_EQ(StopBroker(), 0);
}

// The frame the log names after `line` ("... at frame N") at or after
// `from`, or -1.
int FrameAfter(const std::string& log, const std::string& line, size_t from = 0) {
  const size_t at = log.find(line + " at frame ", from);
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
  // The list pick's road, closed once the card is accepted.
  constexpr int kCloseFrame = 6930;
  // A picture every kShotEvery frames; a screen is seen kFadeFrames after
  // it opened, when its fade has run.
  constexpr int kShotEvery = 25, kFirstShot = 4200, kFadeFrames = 50;
  const fs::path shots = Shots();
  ConsoleRun host, guest;
  if (!RunPair(
          OnlineConsoleScript(kPairOwnSessionPresses, kCloseFrame),
          OnlineConsoleScript(kPairListPickPresses, kCloseFrame), &host, &guest, {},
          {xvfb.display(), process_support::ScreenshotEnvironment(
                               shots, process_support::FramesEvery(kFirstShot, kShotEvery, kCloseFrame))}))
    return;
  ASSERT_EQ(guest.exitCode, 0) << guest.stderrText;
  const int listed = FrameAfter(guest.log, "online screens: entry search step 6");
  const int picked = FrameAfter(guest.log, "online screens: entry search step 8");
  const int card = FrameAfter(guest.log, "online screens: entry search step 9");
  const int accepted = FrameAfter(guest.log, "online screens: entry search step 10");
  ASSERT_GT(listed, kFirstShot + kShotEvery) << guest.log;
  const int listShot = (listed + kFadeFrames + kShotEvery - 1) / kShotEvery * kShotEvery;
  const int cardShot = (card + kFadeFrames + kShotEvery - 1) / kShotEvery * kShotEvery;
  ASSERT_GT(picked, listShot) << guest.log;
  ASSERT_GE(card, picked) << guest.log;
  ASSERT_GT(accepted, cardShot) << guest.log;
  namespace sd = sample_data;
  const auto rowPixels = [&](const zorn::testing::RgbaImage& image) {
    return PixelsOf(image, sd::kSampleEntryRowFill & 0xFFFFFFu, sd::kSampleEntryListLeft,
                    sd::kSampleEntryListTop, sd::kSampleEntryListWidth, sd::kSampleEntryListHeight);
  };
  // One session listed: one row, of either height, at least half seen
  // behind its name; no row before the list.
  const size_t rowArea = size_t(sd::kSampleEntryRowWidth * sd::kSampleEntryShortHeight);
  const int beforeShot = (listed - 1) / kShotEvery * kShotEvery;
  EXPECT_GT(rowPixels(Picture(shots, listShot)), rowArea / 2) << "frame " << listShot;
  EXPECT_LT(rowPixels(Picture(shots, beforeShot)), rowArea / 8) << "frame " << beforeShot;
  // The card's panel below its band, at least half seen behind its texts.
  const size_t cardArea = size_t(sd::kSampleCardWidth * (sd::kSampleCardHeight - 56));
  EXPECT_GT(PixelsOf(Picture(shots, cardShot), sd::kSampleCardFill & 0xFFFFFFu, sd::kSampleCardLeft,
                     sd::kSampleCardTop, sd::kSampleCardWidth, sd::kSampleCardHeight),
            cardArea / 2)
      << "frame " << cardShot;
  EXPECT_EQ(StopBroker(), 0);
}

// On the list of the entry search, X on the listed session's row opens
// the console's card of the player who hosts it (Alice, the host's user id)
// while the list is up; the card closes again and the road goes on as the
// list pick's: the row picked, the session joined, the countdown run. The
// joining console presses X after each search it may start, whichever of
// them lists the host's session: the one X on the list opens the one card,
// and the others, on the search's question, the summary card, the join and
// the lobby, open nothing. The host (user id `hostId`) shows no card. The
// joining console's presses came `guestShift` frames after the road's.
void ExpectTheListedHostsCard(const ConsoleRun& host, const ConsoleRun& guest, uint64_t hostId,
                              int guestShift = 0) {
  const std::string card = fmt::format("XamShowGamerCardUIForXUID for user 0 (player 0x{:016X})", hostId);
  ExpectInOrder(guest.log,
                {"online screens: entry search listed 1 sessions", "online screens: entry search step 6",
                 card, "online screens: entry search step 8", "online screens: entry search step 9",
                 "online screens: entry search step 10", "online screens: screen 5 opened",
                 "online screens: session state 15", "online screens: session state 16"},
                "guest");
  EXPECT_EQ(process_support::CountOf(guest.log, "system screen opened"), 1u) << guest.log;
  EXPECT_EQ(host.log.find("XamShowGamerCardUIForXUID"), std::string::npos) << host.log;
  // The card opened on one of the road's X presses, with the list up.
  const int opened = FrameAfter(guest.log, "system screen opened");
  const int listed = FrameAfter(guest.log, "online screens: entry search step 6");
  const int picked = FrameAfter(guest.log, "online screens: entry search step 8");
  const auto& presses = scripted_roads::kPairCardGuestPresses;
  const bool onAnX = std::any_of(std::begin(presses), std::end(presses), [&](const ScriptPress& p) {
    return std::string_view(p.button) == "X" && opened >= p.frame + guestShift &&
           opened <= p.frame + guestShift + scripted_roads::kPressHoldFrames;
  });
  EXPECT_TRUE(onAnX) << "the card opened at frame " << opened << "\n" << guest.log;
  EXPECT_LT(listed, opened) << guest.log;
  EXPECT_LT(opened, picked) << guest.log;
  // Each time a search found nothing, its question asked to search again.
  const size_t asked = process_support::CountOf(guest.log, "request hub: kind 2 text 30220 ");
  EXPECT_EQ(process_support::CountOf(guest.log, fmt::format("request hub: kind 2 text 30220 \"{}\"",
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
// presses that many frames later, so its session is created later; a
// negative one the joining console's whole road (its presses and its
// close, the host's close with it). Half a search's interval later the
// third search lists the session, one and a half the fourth; two searches'
// intervals earlier the first.
class ListCardPartedConsolesTest : public OnlineConsolesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ListCardPartedConsolesTest, TheListsCardButtonShowsTheHostsCardWhicheverSearchListsIt) {
  const road_writer::RoadPair road = PairRoad("online_player_card");
  const int hostShift = std::max(GetParam(), 0), guestShift = std::max(-GetParam(), 0);
  const int guestClose = scripted_roads::kPairListPickCloseFrame + guestShift;
  std::string hostScript = scripted_roads::OnlineMenuRoad(scripted_roads::kOnlineQuestionFrame);
  scripted_roads::AppendPresses(&hostScript, kPairOwnSessionPresses, hostShift);
  scripted_roads::AppendClose(&hostScript, guestClose + scripted_roads::kPairListPickHostAfter);
  std::string guestScript = scripted_roads::OnlineMenuRoad(scripted_roads::kOnlineQuestionFrame);
  scripted_roads::AppendPresses(&guestScript, scripted_roads::kPairCardGuestPresses, guestShift);
  scripted_roads::AppendClose(&guestScript, guestClose);
  ConsoleRun host, guest;
  if (!RunPair(hostScript, guestScript, &host, &guest)) return;
  ExpectCleanLogs(host, guest);
  ExpectInOrder(host.log, road.host.reaches, "host");
  ExpectInOrder(guest.log, road.guest.reaches, "guest");
  ExpectTheListedHostsCard(host, guest, kHostUserId, guestShift);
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
  constexpr int kCloseFrame = 4730;
  constexpr ScriptPress kPresses[] = {{4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"}};
  constexpr int kShotEvery = 25, kFirstShot = 4200, kFadeFrames = 50;
  const fs::path shots = Shots();
  const ConsoleRun run = RunConsole(
      "console", OnlineConsoleScript(kPresses, kCloseFrame),
      {"--online_xuid=0x0009000000000101", "--online_name=Alice"},
      {xvfb.display(), process_support::ScreenshotEnvironment(
                           shots, process_support::FramesEvery(kFirstShot, kShotEvery, kCloseFrame))});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const int opened = FrameAfter(run.log, "online screens: record selection phase 1");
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

namespace {

// The exchange lines of a log by match clock: what each exchange frame read
// for the two participants ("<word> (<state>) <word> (<state>)").
std::map<uint32_t, std::string> ExchangeFrames(const std::string& log) {
  const std::string marker = "online match: exchange at ";
  std::map<uint32_t, std::string> frames;
  for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    const size_t colon = log.find(": ", at + marker.size());
    const size_t end = log.find('\n', at);
    if (colon == std::string::npos || end == std::string::npos || colon > end) continue;
    frames[uint32_t(std::stoul(log.substr(at + marker.size(), colon - at - marker.size())))] =
        log.substr(colon + 2, end - colon - 2);
  }
  return frames;
}

// The words a console published as its fighter's input, non-zero ones only.
std::vector<std::string> PublishedWords(const std::string& log) {
  const std::string marker = "online match: input ";
  std::vector<std::string> words;
  for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    const std::string word = log.substr(at + marker.size(), 10);
    if (word != "0x00000000") words.push_back(word);
  }
  return words;
}

// The parts of a log from each opening of the online session screen on (the
// first part from the log's start), a match and the way back from it each.
std::vector<std::string> MatchLogs(const std::string& log) {
  const std::string marker = "online screens: screen 5 opened";
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    parts.push_back(log.substr(from, at - from));
    from = at;
  }
  parts.push_back(log.substr(from));
  return parts;
}

// The frame-hash lines of each match: a match's clock never goes back, the
// next match's starts again below it.
std::vector<std::string> MatchHashes(const std::string& file) {
  std::vector<std::string> matches;
  long last = -1;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" clock=");
    if (at == std::string::npos) continue;
    const long clock = std::stol(line.substr(at + 7));
    if (matches.empty() || clock < last) matches.emplace_back();
    matches.back() += line + "\n";
    last = clock;
  }
  return matches;
}

class OnlineMatchConsolesTest : public OnlineConsolesTest {};

// After Commit both consoles set the online match up: the session's set-up
// runs 0 to 6 (the ready messages, the session request and its start), the
// match flow's online start ends with it and the fight begins. Each frame of
// the exchange each console publishes its fighter's input word (session
// value 16) and reads both participants'; both consoles read the same words
// at the same match clock, so a press on either console moves that
// console's fighter on both: the host's Y punches fighter 0 (the host's
// record) and the other's Y fighter 1, on each console alike.
TEST_F(OnlineMatchConsolesTest, BothConsolesStartTheOnlineMatchAndPlayEachOthersPresses) {
  // The matches in a row, each road shifted by the frames of a match and
  // its way back; Alice hosts the odd ones, Bob the even ones. Each match's
  // own presses: the road to Commit as the joining test takes it, then one Y
  // in the fight on each console, the other's later; after the bell the
  // presses through the end screens and back to the entry search.
  constexpr int kMatches = scripted_roads::kPairMatches;
  const road_writer::RoadPair road = PairRoad("online_matches");
  ConsoleRun alice, bob;
  if (!RunPair(road.host.script, road.guest.script, &alice, &bob)) return;
  ExpectInOrder(alice.log, road.host.reaches, "Alice");
  ExpectInOrder(bob.log, road.guest.reaches, "Bob");
  const std::string punch =
      fmt::format("action {} -> {}", sample_data::kSampleStanceAction, sample_data::kSamplePunchAction);
  const std::vector<std::string> logs[2] = {MatchLogs(alice.log), MatchLogs(bob.log)};
  const std::vector<std::string> hashes[2] = {MatchHashes(alice.frameHashes), MatchHashes(bob.frameHashes)};
  for (int k = 0; k < 2; ++k) {
    const ConsoleRun& run = k == 0 ? alice : bob;
    const std::string who = k == 0 ? "Alice" : "Bob";
    ASSERT_EQ(logs[k].size(), size_t(kMatches + 1)) << who << "\n" << run.log;
    ASSERT_EQ(hashes[k].size(), size_t(kMatches)) << who;
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
    ExpectOnlyExpectedWarnings(run.log, who);
    // No join was refused and no search listed a finished session.
    EXPECT_EQ(run.log.find("at step 8"), std::string::npos) << who << "\n" << run.log;
  }
  // Each match as the first: its part of each log (from the session screen
  // on; the first from the start) and its frame hashes, "host" the console
  // that hosts it.
  for (int m = 0; m < kMatches; ++m) {
    SCOPED_TRACE(testing::Message() << "match " << m + 1);
    const int hosting = m % 2;
    ConsoleRun host = hosting == 0 ? alice : bob, guest = hosting == 0 ? bob : alice;
    host.log = (m == 0 ? logs[hosting][0] : std::string()) + logs[hosting][size_t(m) + 1];
    guest.log = (m == 0 ? logs[1 - hosting][0] : std::string()) + logs[1 - hosting][size_t(m) + 1];
    host.frameHashes = hashes[hosting][size_t(m)];
    guest.frameHashes = hashes[1 - hosting][size_t(m)];
    for (const ConsoleRun* run : {&host, &guest}) {
      const std::string who = run == &host ? "host" : "guest";
      EXPECT_EQ(run->log.find("[error]"), std::string::npos) << run->log;
      ExpectOnlyExpectedWarnings(run->log, who);
      EXPECT_EQ(run->log.find("is still registered while its memory is taken back"), std::string::npos)
          << who << "\n"
          << run->log;
      ExpectInOrder(run->log,
                    {"online screens: lobby records in states 19 and 19", "match flow: step kind 2 -> 4",
                     "online match: state 0 -> 1", "online match: state 1 -> 2", "online match: state 2 -> 3",
                     "online match: state 3 -> 4", "online match: state 4 -> 5", "online match: state 5 -> 6",
                     "match flow: step kind 4 -> 6", "match flow: step kind 6 -> 7",
                     "match flow: step kind 7 -> 8", "match flow: step kind 8 -> 9"},
                    who);
      // The set-up went the normal way: no leave.
      EXPECT_EQ(run->log.find("online match: state 5 -> 7"), std::string::npos) << run->log;
      // At the match's end the console hands the session's standings to the
      // library once, under the host's id (slot 0) and the other's. The
      // guest may write its own and end its game before the host fills its
      // standings: its departure then frees its lobby record on the host,
      // and from then on the host reads its id as 0.
      EXPECT_EQ(process_support::CountOf(run->log, "session statistics: mode "), 1u) << who << "\n"
                                                                                     << run->log;
      const std::string hostId = hosting == 0 ? "0x9000000000101" : "0x9000000000202";
      const std::string guestId = hosting == 0 ? "0x9000000000202" : "0x9000000000101";
      // The standings take the ids as they are made, a little before the
      // write's line: a departure logged between the two is not in them.
      const size_t made = run->log.find("session statistics: standings made for ");
      ASSERT_NE(made, std::string::npos) << who << "\n" << run->log;
      const bool guestGone = run == &host && run->log.find("; record 1 is free") < made;
      // The decision's winner stands one above the loser (slot 0 is the
      // host's fighter 0); a row without its player is named as left out,
      // not written.
      const size_t victory = run->log.find("victory: fighter ");
      const int winner = victory == std::string::npos ? -1 : run->log[victory + 17] - '0';
      const std::string hostStanding = winner == 0 ? " 1" : " 0", guestStanding = winner == 1 ? " 1" : " 0";
      EXPECT_NE(run->log.find("standings " + hostId + hostStanding +
                              (guestGone ? std::string("; row 1 is not written, its player has left")
                                         : " and " + guestId + guestStanding)),
                std::string::npos)
          << who << "\n"
          << run->log;
      // Both fighters punch on each console: each from its own console's Y.
      const size_t fight = run->log.find("match flow: step kind 8 -> 9");
      EXPECT_NE(run->log.find("fighter 0: " + punch, fight), std::string::npos) << who << "\n" << run->log;
      EXPECT_NE(run->log.find("fighter 1: " + punch, fight), std::string::npos) << who << "\n" << run->log;
    }
    // Frame for frame, by the match clock both share, the two consoles read
    // the same words for the same participants.
    const std::map<uint32_t, std::string> hostFrames = ExchangeFrames(host.log);
    const std::map<uint32_t, std::string> guestFrames = ExchangeFrames(guest.log);
    size_t common = 0, bothRead = 0;
    for (const auto& [clock, words] : hostFrames) {
      const auto other = guestFrames.find(clock);
      if (other == guestFrames.end()) continue;
      ++common;
      EXPECT_EQ(words, other->second) << "clock " << clock;
      if (words.find("(1)") != words.rfind("(1)")) ++bothRead;
    }
    EXPECT_GT(common, 0u);
    EXPECT_GT(bothRead, 0u);  // frames in which both participants' words arrived
    // The frame hashes agree frame for frame: at every match clock both
    // consoles reached, the match state (fighters, conditions, the bout, the
    // random generators) is the same; and the two consoles reached nearly all
    // the same clocks, from the fight's start to its end.
    {
      const auto hostStates = StateByMatchClock(host.frameHashes);
      const auto guestStates = StateByMatchClock(guest.frameHashes);
      const size_t shared = SharedClocksAgreeing(hostStates, guestStates);
      ASSERT_FALSE(hostStates.empty());
      ASSERT_FALSE(guestStates.empty());
      EXPECT_GE(2 * shared, hostStates.size()) << shared << " clocks in common";
      EXPECT_GE(2 * shared, guestStates.size()) << shared << " clocks in common";
      EXPECT_TRUE(guestStates.count(hostStates.rbegin()->first) ||
                  hostStates.count(guestStates.rbegin()->first));
    }
    // Each console's pressed words reach both consoles' exchange: the host's
    // as the first participant's, the other's as the second's.
    const std::vector<std::string> hostWords = PublishedWords(host.log);
    const std::vector<std::string> guestWords = PublishedWords(guest.log);
    ASSERT_FALSE(hostWords.empty()) << host.log;
    ASSERT_FALSE(guestWords.empty()) << guest.log;
    for (const auto* frames : {&hostFrames, &guestFrames}) {
      bool hostSeen = false, guestSeen = false;
      for (const auto& [clock, words] : *frames) {
        hostSeen = hostSeen || words.rfind(hostWords.front() + " (1) ", 0) == 0;
        guestSeen = guestSeen || words.find(") " + guestWords.back() + " (1)") != std::string::npos;
      }
      EXPECT_TRUE(hostSeen) << hostWords.front();
      EXPECT_TRUE(guestSeen) << guestWords.back();
    }
    // The match's end: at the bell each console sets its session's match
    // end, publishes the end value (136) and reads the other's; once both
    // ended, the run machine starts the end request (state 12) and finishes
    // (13), and only then the fight hands over to the judges, whose cards
    // agree on both consoles. The presses after the bell confirm the judging,
    // the winner (the same on both) and the results; the match flow ends and
    // the online scene's screen leaves the session: the library leaves and
    // deletes it (the broker drops the host's), and each console is back on
    // the entry search, from which the next match's road begins. Both
    // processes close on their script (exit 0 inside the shell's timeout).
    {
      std::string verdicts[2], victories[2];
      for (const ConsoleRun* run : {&host, &guest}) {
        const std::string who = run == &host ? "host" : "guest";
        ExpectInOrder(
            run->log,
            {"match flow: step kind 8 -> 9", "online match: end value 136 published at ",
             "online match: every participant ended at ", "online match: state 6 -> 12",
             "online match: state 12 -> 13", "judging screen: 1 rounds on the cards",
             "match flow: step kind 9 -> 18", "victory: fighter ", "match flow: step kind 18 -> 19",
             "match flow: step kind 19 -> 20", "match flow: step kind 20 -> 15",
             "match flow: step kind 17 -> 0", "online screens: screen 11 opened",
             "online session: left the session; deleting it",
             "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"},
            who);
        for (int i = 0; i < 2; ++i) {
          const std::string ended = fmt::format("online match: participant {} ended (value 136) at ", i);
          EXPECT_NE(run->log.find(ended), std::string::npos) << who << ": " << ended;
        }
        // The end request's message goes to every console through the
        // session's lockstep (a game-data message with its data behind it):
        // each console queues its own once, and the end request waits until
        // both consoles' have arrived, the other's among them, before it
        // finishes (state 13).
        const size_t queued = run->log.find("session network: the message to every peer is queued");
        const size_t finished = run->log.find("online match: state 12 -> 13");
        EXPECT_LT(queued, finished) << who;
        EXPECT_EQ(process_support::CountOf(run->log, "session network: the message to every peer is queued"),
                  1u)
            << who;
        for (int id = 0; id < 2; ++id) {
          const std::string arrived = fmt::format("network session: peer {}'s session message arrived", id);
          EXPECT_EQ(process_support::CountOf(run->log, arrived), 1u) << who << ": " << arrived;
          EXPECT_LT(run->log.find(arrived), finished) << who << ": " << arrived;
        }
        EXPECT_EQ(run->log.find("online match: state 6 -> 7"), std::string::npos) << who;
        const size_t at = run->log.find("judging screen: ");
        if (at != std::string::npos)
          verdicts[run == &host ? 0 : 1] = run->log.substr(at, run->log.find('\n', at) - at);
        const size_t won = run->log.find("victory: ");
        if (won != std::string::npos)
          victories[run == &host ? 0 : 1] = run->log.substr(won, run->log.find('\n', won) - won);
      }
      EXPECT_EQ(verdicts[0], verdicts[1]);
      EXPECT_EQ(victories[0], victories[1]);
    }
    // Both consoles' session screens ask their library to end the game
    // (kind 44) once the results are over. The first to end it leaves the
    // game's network, and the other's library, told of that leave, ends its
    // game by itself; an end that console's screen asks for while that one
    // runs is refused as not now (0x10000003), and the screen goes on to
    // the leave all the same. So at most one console's end is refused, and
    // only after its library began its own.
    {
      const std::string refused = "the request of kind 44 in user 0's slot failed";
      size_t refusals = 0;
      for (const ConsoleRun* run : {&host, &guest}) {
        const std::string who = run == &host ? "host" : "guest";
        const size_t at = run->log.find(refused);
        if (at == std::string::npos) continue;
        ++refusals;
        EXPECT_EQ(process_support::CountOf(run->log, refused), 1u) << who << "\n" << run->log;
        const size_t end = run->log.find('\n', at);
        EXPECT_EQ(run->log.substr(at, end - at), refused + " (state 3, code 0x10000003)") << who;
        const size_t ownEnd = run->log.find(
            "notification manager: a peer event (reason 6) in a game begins the "
            "game's end (code 0x10000006): 0x0");
        EXPECT_LT(ownEnd, at) << who << "\n" << run->log;
        ExpectInOrder(
            run->log.substr(at),
            {"online session: left the session; deleting it",
             "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"},
            who);
      }
      EXPECT_LE(refusals, 1u);
      EXPECT_EQ(host.exitCode, 0) << host.stderrText;
      EXPECT_EQ(guest.exitCode, 0) << guest.stderrText;
    }
  }
  EXPECT_EQ(StopBroker(), 0);
}

// The guest's window closes in the middle of the fight (its script's close
// is a player's: the window's close path, exit 0). The host's match cannot
// go on without the other's words: its run machine ends the match (state
// 13) with no judging and no results once its library has left and deleted
// the session, and the host is back on the online front end's entry search,
// where its presses still answer (a search and its question, which asks
// in the sample's words whether to search again, again and again), with no
// error and no warning on the way.
TEST_F(OnlineMatchConsolesTest, TheGuestsWindowClosesMidFightAndTheHostComesBackToTheOnlineFrontEnd) {
  constexpr int kGuestCloseFrame = scripted_roads::kDepartureGuestCloseFrame;
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_departure", &host, &guest)) return;
  // The guest's close stops its online library before the hard exit.
  ExpectInOrder(
      guest.log,
      {"match flow: step kind 8 -> 9", "Window closing, shutting down...",
       "online layer: the frame loop ended in online state", "online layer: the online library stopped",
       "game thread: the online library stopped at a close", "Title terminated; hard-exiting process."},
      "guest");
  // The host stays in its session to the match's end (the guest's departure
  // is the guest's, not its own), wins by the departure, and leaves and
  // deletes the session after the match.
  ExpectInOrder(
      host.log,
      {"match flow: step kind 8 -> 9", "online match: participant 1 left; notice \"Bob HAS LEFT THE MATCH.\"",
       "online match: the win by departure of slot 0", "online match: state 6 -> 13",
       "match flow: step kind 9 -> 15", "match flow: step kind 17 -> 0", "online screens: screen 11 opened",
       "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened",
       "online screens: entry search step 4",
       fmt::format("request hub: kind 2 text 30220 \"{}\"", sample_data::kSampleSearchAgainText),
       "online screens: entry search step 7", "online screens: entry search step 4"},
      "host");
  // The match ended without its judging.
  const size_t fight = host.log.find("match flow: step kind 8 -> 9");
  EXPECT_EQ(host.log.find("judging screen: ", fight), std::string::npos) << host.log;
  // The host never counted itself departed.
  EXPECT_EQ(host.log.find("online match: participant 0 left", fight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find("online match: state 6 -> 7", fight), std::string::npos) << host.log;
  // The peer that left is marked lost. Whether the session also times out
  // depends on whether the host's lockstep was waiting on that peer when it
  // went (a loaded machine makes that likelier), so neither is asserted.
  EXPECT_NE(host.log.find("lockstep: the connection of peer 1 is lost", fight), std::string::npos)
      << host.log;
  // It counts the win in its player record.
  EXPECT_NE(host.log.find("records: player record 0 counts a win (wins 1", fight), std::string::npos)
      << host.log;
  // The win by departure credits the match's points word (the mode's win
  // reward, set when the match began) to the new player's empty balance,
  // and the winner's progress words as they stand mid-fight: nothing has
  // counted them before the match's end, so they add nothing.
  EXPECT_NE(host.log.find(fmt::format("online match: the win by departure of slot 0 adds {} points (balance "
                                      "{}) and progress 0 0 0 0 0\n",
                                      sample_data::kSampleWinReward, sample_data::kSampleWinReward),
                          fight),
            std::string::npos)
      << host.log;
  // Promptly: the guest left through its library at the close, so the host
  // ends the match the departure time-out after it (give or take a second),
  // not after a lost link's hold and the peer's time-out.
  const size_t ended = host.log.find("match flow: step kind 9 -> 15", fight);
  ASSERT_NE(ended, std::string::npos) << host.log;
  const size_t at = host.log.find(" at frame ", ended);
  ASSERT_NE(at, std::string::npos) << host.log;
  const uint64_t endFrame = std::stoull(host.log.substr(at + 10, 12));
  constexpr uint64_t kRate = zorn::xapi::kFixedClockRefreshHz;
  EXPECT_LT(endFrame, uint64_t(kGuestCloseFrame) + (match_data::kDepartureTimeoutSeconds + 2) * kRate)
      << host.log;
  EXPECT_EQ(StopBroker(), 0);
}

// The process id of the `gorvane` run of this test whose log goes to
// `logFile` (a descendant of the test, started by RunPair), or -1.
pid_t ConsoleProcess(const fs::path& logFile) {
  const std::string flag = "--log_file=" + logFile.string();
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string cmdline = process_support::ReadFile(entry.path() / "cmdline");
    std::vector<std::string> args;
    for (size_t from = 0; from < cmdline.size();) {
      const size_t end = cmdline.find('\0', from);
      args.push_back(cmdline.substr(from, end - from));
      from = end == std::string::npos ? cmdline.size() : end + 1;
    }
    if (args.empty() || args[0] != GORVANE_PROGRAM || std::find(args.begin(), args.end(), flag) == args.end())
      continue;
    // Only our own descendant.
    for (pid_t p = pid_t(std::stol(name)); p > 1;) {
      const std::string stat = process_support::ReadFile(fs::path("/proc") / std::to_string(p) / "stat");
      const size_t close = stat.rfind(')');
      if (close == std::string::npos) break;
      std::istringstream rest(stat.substr(close + 2));
      char state = 0;
      pid_t parent = 0;
      rest >> state >> parent;
      if (parent == ::getpid()) return pid_t(std::stol(name));
      p = parent;
    }
  }
  return -1;
}

// The highest online match clock a frame-hash file shows so far.
uint32_t LastMatchClock(const std::string& file) {
  uint32_t last = 0;
  for (size_t at = file.find("clock="); at != std::string::npos; at = file.find("clock=", at + 1))
    last = std::max(last, uint32_t(std::strtoul(file.c_str() + at + 6, nullptr, 10)));
  return last;
}

// The guest's process stops mid-fight (SIGSTOP) without leaving: it sends
// nothing more, and the host's lockstep stalls on the guest's words. Once the
// stall lasts the session's time limit the host's session times out
// (-10003) and, in the same frame, the guest's silence reaches its limit
// too: the host names the silent peer in a warning and counts it departed,
// shows the departure notice, wins by the departure and, with no judging,
// leaves and deletes the session and is back on the online front end's
// entry search. The guest goes on (SIGCONT) once the host is back, finds the
// host silent in turn, comes back to its own entry search and closes on its
// script; neither logs an error.
TEST_F(OnlineMatchConsolesTest, TheGuestFallsSilentMidFightAndTheHostCountsItDepartedAndComesBack) {
  constexpr int kHostClose = 17000;
  constexpr process_support::RepeatedA kHostAfter{9230, 16000, scripted_roads::kPairAfterMatchEvery};
  constexpr int kGuestClose = 17000;
  // Some seconds into the fight, by the guest's own match clock.
  constexpr uint32_t kSilentFromClock = 300;
  const std::string hostScript =
      OnlineConsoleScript(scripted_roads::kPairMatchHostPresses, kHostClose, kHostAfter);
  const std::string guestScript = OnlineConsoleScript(kPairJoinPresses, kGuestClose);
  std::atomic<bool> stopped{false}, resumed{false};
  const auto silence = [&](const std::atomic<bool>& ended) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kConsoleTimeoutSeconds);
    while (!ended && std::chrono::steady_clock::now() < deadline &&
           LastMatchClock(process_support::ReadFile(Home("guest") / "hashes.txt")) < kSilentFromClock)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const pid_t guest = ConsoleProcess(Home("guest") / "game.log");
    if (ended || guest <= 0) return;
    stopped = ::kill(guest, SIGSTOP) == 0;
    // Silent until the host is back on the entry search after the fight (or
    // the bound).
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string log = process_support::ReadFile(Home("host") / "game.log");
      const size_t fight = log.find("match flow: step kind 8 -> 9");
      if (fight != std::string::npos &&
          log.find("online screens: screen 3 opened", fight) != std::string::npos)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    resumed = ::kill(guest, SIGCONT) == 0;
  };
  ConsoleRun host, guest;
  if (!RunPair(hostScript, guestScript, &host, &guest, silence)) return;
  ASSERT_TRUE(stopped) << "the guest's process was not found mid-fight\n" << guest.log;
  EXPECT_TRUE(resumed);
  for (const ConsoleRun* run : {&host, &guest})
    EXPECT_EQ(run->log.find("[error]"), std::string::npos) << (run == &host ? "host" : "guest") << "\n"
                                                           << run->log;
  ExpectInOrder(
      host.log,
      {"match flow: step kind 8 -> 9", "lockstep: the session timed out (-10003) in (7, 5)",
       "[warning] lockstep: peer 1 went silent: nothing from it for ",
       "notification manager: a peer event (reason 5) in a game begins the game's end",
       "online match: participant 1 left; notice \"Bob HAS LEFT THE MATCH.\"",
       "online match: the win by departure of slot 0", "online match: state 6 -> 13",
       "match flow: step kind 9 -> 15", "online screens: screen 11 opened",
       "online session: left the session; deleting it", "online session: the session is deleted (code 0x0)",
       "online screens: screen 3 opened", "online screens: entry search step 4"},
      "host");
  // The host's only warnings name the silent peer, and it never counts
  // itself departed; the match ends without its judging.
  for (const std::string& line : process_support::Lines(host.log))
    if (line.find("[warning]") != std::string::npos)
      EXPECT_NE(line.find("lockstep: peer 1 went silent"), std::string::npos) << line;
  const size_t fight = host.log.find("match flow: step kind 8 -> 9");
  EXPECT_EQ(host.log.find("online match: participant 0 left", fight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find("own participant 0 is gone", fight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find("judging screen: ", fight), std::string::npos) << host.log;
  EXPECT_NE(host.log.find("records: player record 0 counts a win (wins 1", fight), std::string::npos)
      << host.log;
  // The guest, resumed, finds the host gone and is back on its entry search.
  ExpectInOrder(
      guest.log,
      {"match flow: step kind 8 -> 9", "[warning] lockstep: peer 0 went silent: nothing from it for ",
       "online match: participant 0 left; notice \"Alice HAS LEFT THE MATCH.\"",
       "match flow: step kind 9 -> 15", "online screens: screen 3 opened"},
      "guest");
  EXPECT_EQ(StopBroker(), 0);
}

// The guest's network cable is pulled in the middle of the fight (its
// script's "cable out": from then on every datagram it sends or receives is
// dropped) while both programs go on running. Neither hears the other
// again (until then both consoles' states agree at every match clock):
// each console's lockstep stalls on the other's words, its session
// times out (-10003) in the stalled frame and the other's silence reaches
// its limit in the same frame, so each names the other in a warning and
// counts it gone, shows the departure notice and ends the match without its
// judging. The host wins by the departure; both leave and delete the
// session and are back on the online front end's entry search, where the
// host's presses still answer. Neither logs an error, and the only warnings
// name the silent peer.
TEST_F(OnlineMatchConsolesTest, TheGuestsCableIsPulledMidFightAndBothFindTheOtherSilentAndComeBack) {
  const road_writer::RoadPair road = PairRoad("online_cable_pulled");
  UseRoadFlags(road);
  ConsoleRun host, guest;
  if (!RunPair(road.host.script, road.guest.script, &host, &guest)) return;
  EXPECT_EQ(host.exitCode, 0) << host.stderrText;
  EXPECT_EQ(guest.exitCode, 0) << guest.stderrText;
  ExpectInOrder(host.log, road.host.reaches, "host");
  ExpectInOrder(guest.log, road.guest.reaches, "guest");
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    const std::string other = run == &host ? "1" : "0";
    EXPECT_EQ(run->log.find("[error]"), std::string::npos) << who << "\n" << run->log;
    for (const std::string& line : process_support::Lines(run->log))
      if (line.find("[warning]") != std::string::npos)
        EXPECT_NE(line.find("lockstep: peer " + other + " went silent"), std::string::npos)
            << who << ": " << line;
    // The session failed by its time-out in the stalled frame, the other
    // peer went from playing to silent, and the failure was taken as that
    // peer's loss: the game's end began and the session was left.
    const size_t fight = run->log.find("match flow: step kind 8 -> 9");
    ASSERT_NE(fight, std::string::npos) << who << "\n" << run->log;
    ExpectInOrder(run->log.substr(fight),
                  {"lockstep: the session timed out (-10003) in (7, 5)",
                   "[warning] lockstep: peer " + other + " went silent: nothing from it for ",
                   "notification manager: a peer event (reason 5) in a game begins the game's end",
                   "online session: left the session; deleting it",
                   "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"},
                  who);
    EXPECT_NE(run->log.find("(state 6 -> 9)", fight), std::string::npos) << who << "\n" << run->log;
    // Once: the silent peer is counted gone only once.
    EXPECT_EQ(process_support::CountOf(run->log, "went silent"), 1u) << who;
    EXPECT_EQ(run->log.find("judging screen: ", fight), std::string::npos) << who << "\n" << run->log;
  }
  // Only the guest's cable was pulled, at its road's frame, before the
  // session timed out there.
  const std::string pulled = fmt::format("Pad script: the network cable is pulled at frame {}",
                                         scripted_roads::kCablePulledGuestFrame);
  EXPECT_EQ(host.log.find("network cable"), std::string::npos) << host.log;
  const size_t pull = guest.log.find(pulled);
  ASSERT_NE(pull, std::string::npos) << guest.log;
  EXPECT_GT(guest.log.find("lockstep: the session timed out (-10003)"), pull) << guest.log;
  // Until the pull both played one match: at every match clock the guest
  // had reached by then, both consoles' states agree (after it each plays
  // on alone).
  uint32_t pullClock = 0;
  for (const std::string& line : process_support::Lines(guest.frameHashes))
    if (line.rfind(std::to_string(scripted_roads::kCablePulledGuestFrame) + " ", 0) == 0 &&
        line.find("clock=") != std::string::npos)
      pullClock = uint32_t(std::stoul(line.substr(line.find("clock=") + 6)));
  ASSERT_GT(pullClock, 0u) << "the guest's match clock at the pull is not in its frame hashes";
  std::map<uint32_t, std::string> hostStates = StateByMatchClock(host.frameHashes);
  std::map<uint32_t, std::string> guestStates = StateByMatchClock(guest.frameHashes);
  std::erase_if(hostStates, [&](const auto& entry) { return entry.first >= pullClock; });
  std::erase_if(guestStates, [&](const auto& entry) { return entry.first >= pullClock; });
  EXPECT_GT(SharedClocksAgreeing(hostStates, guestStates), 0u);
  // The host wins by the departure and counts the win; it never counts
  // itself departed.
  const size_t hostFight = host.log.find("match flow: step kind 8 -> 9");
  EXPECT_NE(host.log.find("online match: the win by departure of slot 0", hostFight), std::string::npos)
      << host.log;
  EXPECT_NE(host.log.find("records: player record 0 counts a win (wins 1", hostFight), std::string::npos)
      << host.log;
  EXPECT_EQ(host.log.find("online match: participant 0 left", hostFight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find("own participant 0 is gone", hostFight), std::string::npos) << host.log;
  // The host's presses on its entry search still answer: a search and its
  // question again and again.
  ExpectInOrder(host.log.substr(host.log.find("online screens: screen 3 opened", hostFight)),
                {"online screens: entry search step 4", "online screens: entry search step 7",
                 "online screens: entry search step 4"},
                "host");
  // The guest shows the host's departure notice before its own leave, which
  // counts its own participant gone without a notice of its own.
  ExpectInOrder(guest.log.substr(pull),
                {"online match: participant 0 left; notice \"Alice HAS LEFT THE MATCH.\"",
                 "online match: this console's own participant 1 is gone; no notice",
                 "online screens: screen 3 opened"},
                "guest");
  EXPECT_EQ(guest.log.find("online match: participant 1 left", pull), std::string::npos) << guest.log;
  EXPECT_EQ(StopBroker(), 0);
}

// The guest's own network link goes down in the middle of the fight (its
// script's "link down": its link status reports no link, its sockets can
// neither send nor receive, and its listeners hear the change) while both
// programs go on running. The guest sees the lost link at once: it counts
// itself departed (the peer event of the lost link, 11), which begins the
// game's end; it leaves and deletes the session long before its lockstep
// could time out, tells its player that it is no longer online and, with
// no link, goes back to the front end, not to the online menu. The host
// hears nothing more: its lockstep stalls, the session times out in the
// stalled frame with the guest silent, and it stops the session in order
// at the frame it simulated last (its own report is the only one, so the
// stop settles at once at that frame) before the game's end leaves it;
// the host wins by the departure and is back on its entry search. Neither
// logs an error; the only warning is the host's about the silent guest.
TEST_F(OnlineMatchConsolesTest, TheGuestsLinkGoesDownMidFightAndEachEndsTheMatchItsOwnWay) {
  const road_writer::RoadPair road = PairRoad("online_link_down");
  UseRoadFlags(road);
  ConsoleRun host, guest;
  if (!RunPair(road.host.script, road.guest.script, &host, &guest)) return;
  ExpectInOrder(host.log, road.host.reaches, "host");
  ExpectInOrder(guest.log, road.guest.reaches, "guest");
  for (const ConsoleRun* run : {&host, &guest})
    EXPECT_EQ(run->log.find("[error]"), std::string::npos) << (run == &host ? "host" : "guest") << "\n"
                                                           << run->log;
  for (const std::string& line : process_support::Lines(host.log)) {
    if (line.find("[warning]") != std::string::npos) {
      EXPECT_NE(line.find("lockstep: peer 1 went silent"), std::string::npos) << "host: " << line;
    }
  }
  for (const std::string& line : process_support::Lines(guest.log)) {
    EXPECT_EQ(line.find("[warning]"), std::string::npos) << "guest: " << line;
  }

  // Only the guest's link went down, at its road's frame.
  const std::string down = fmt::format("Pad script: the console's network link goes down at frame {}",
                                       scripted_roads::kLinkDownGuestFrame);
  EXPECT_EQ(host.log.find("network link"), std::string::npos) << host.log;
  const size_t lost = guest.log.find(down);
  ASSERT_NE(lost, std::string::npos) << guest.log;
  // The guest: its own departure ends its game at once; its lockstep never
  // times out and never stops in order, and the match ends without its
  // judging and without going back to the online menu.
  const std::string after = guest.log.substr(lost);
  ExpectInOrder(
      after,
      {"notification manager: a peer event (reason 11) in a game begins the game's end (code 0x10000006)",
       "online match: this side is gone", "online session: left the session; deleting it",
       "online session: the session is deleted (code 0x0)",
       "request hub: kind 1 text 30235 \"YOU ARE NO LONGER ONLINE.\"",
       "online menu: no network link; on to the front end"},
      "guest");
  EXPECT_EQ(after.find("lockstep: the session timed out"), std::string::npos) << after;
  EXPECT_EQ(after.find("lockstep: stopping the session"), std::string::npos) << after;
  EXPECT_EQ(after.find("judging screen: "), std::string::npos) << after;
  EXPECT_EQ(after.find("online screens: screen 3 opened"), std::string::npos) << after;
  EXPECT_EQ(process_support::CountOf(guest.log, "a peer event (reason 11)"), 1u) << guest.log;
  // The guest's own key reported gone, and then its own leave, count its own
  // participant gone without a notice: it shows no "HAS LEFT THE MATCH." for
  // its own player, nor for the host's, who has not left.
  ExpectInOrder(
      after,
      {"online layer: peer 1 left the session (code 0x20000002)",
       "online match: this console's own participant 1 is gone; no notice", "online match: this side is gone",
       "online match: state 7 -> 8", "online match: this console's own participant 1 is gone; no notice",
       "online match: state 8 -> 9"},
      "guest");
  const std::string departureText = sample_data::SampleTextOf(match_data::kDepartureTextId);
  ASSERT_NE(departureText.find("%s"), std::string::npos);
  const std::string leftTail = departureText.substr(departureText.find("%s") + 2);
  EXPECT_EQ(guest.log.find(leftTail), std::string::npos) << guest.log;
  EXPECT_EQ(guest.log.find("left; notice"), std::string::npos) << guest.log;

  // The host: the stop begins right after the time-out and settles at its
  // own stop frame before the session is left.
  const size_t fight = host.log.find("match flow: step kind 8 -> 9");
  ASSERT_NE(fight, std::string::npos) << host.log;
  const std::string hostFight = host.log.substr(fight);
  ExpectInOrder(hostFight,
                {"lockstep: the session timed out (-10003) in (7, 5)",
                 "[warning] lockstep: peer 1 went silent: nothing from it for ",
                 "notification manager: a peer event (reason 5) in a game begins the game's end",
                 "network session: the session timed out; stopping it in order",
                 "lockstep: stopping the session at frame ", "lockstep: the stop is settled at frame ",
                 "online session: left the session; deleting it",
                 "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"},
                "host");
  const std::regex stopping("lockstep: stopping the session at frame ([0-9]+)");
  const std::regex settled("lockstep: the stop is settled at frame ([0-9]+)");
  std::smatch begun, resolved;
  ASSERT_TRUE(std::regex_search(hostFight, begun, stopping)) << hostFight;
  ASSERT_TRUE(std::regex_search(hostFight, resolved, settled)) << hostFight;
  EXPECT_GT(std::stoul(begun[1].str()), 0u);
  EXPECT_EQ(resolved[1].str(), begun[1].str());
  EXPECT_EQ(process_support::CountOf(host.log, "lockstep: stopping the session at frame"), 1u);
  EXPECT_EQ(process_support::CountOf(host.log, "went silent"), 1u);
  EXPECT_NE(host.log.find("online match: the win by departure of slot 0", fight), std::string::npos)
      << host.log;
  EXPECT_NE(host.log.find("records: player record 0 counts a win (wins 1", fight), std::string::npos)
      << host.log;
  EXPECT_EQ(host.log.find("judging screen: ", fight), std::string::npos) << host.log;
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace

namespace {

class RelaunchJoinConsolesTest : public OnlineMatchConsolesTest {};

// The relaunch join: the host takes a session of its own and waits in its
// lobby; only then is the other console started, as a relaunch into that
// session starts it: launch data of the online kind for its user 0, whose
// accepted record names the host's session (its id asked of the broker once
// the host is in it). Its online choice opens the online menu straight at
// the join screen, whose settings fetch is the library's look-up of that
// session through the session service (the broker) and the probe of its
// host; the join goes through without the entry search, and both consoles
// play the match to its judging, leave the session and are back on the
// entry search, with no error and no warning. At every match clock both
// consoles reached they agree.
TEST_F(RelaunchJoinConsolesTest, ALaterConsoleStartedIntoTheHostsSessionJoinsItAndBothPlayTheMatch) {
  const road_writer::RoadPair road = PairRoad("online_relaunch_join");
  ConsoleRun host, guest;
  std::array<uint8_t, 8> session{};
  if (!RunPairWithLateGuest(road.host.script, scripted_roads::kRelaunchGuestFromHostFrame, road.guest.script,
                            &host, &guest, &session))
    return;
  ExpectCleanLogs(host, guest);
  ExpectInOrder(host.log, road.host.reaches, "host");
  ExpectInOrder(guest.log, road.guest.reaches, "guest");
  // The other console joined through the join screen alone: its menu opened
  // there and went to the session screen, no search listed anything, and
  // the look-up found the one session it names.
  ExpectInOrder(
      guest.log,
      {"online screens: screen 6 opened", "online services: probing 1 listed hosts: started",
       "online screens: screen 6 in state 2 at step 29", "online screens: screen 6 in state 2 at step 32",
       "online screens: screen 5 opened", "online screens: lobby records in states 9 and 4"},
      "guest");
  const size_t joined = guest.log.find("online screens: screen 5 opened");
  EXPECT_GT(guest.log.find("online screens: screen 3 opened"), joined) << guest.log;
  EXPECT_EQ(guest.log.find("online screens: screen 2 opened"), std::string::npos) << guest.log;
  EXPECT_GT(guest.log.find("entry search"), joined) << guest.log;
  EXPECT_EQ(guest.log.find("the request of kind 17"), std::string::npos) << guest.log;
  // The host's session was there for the whole join: the host never went
  // back from its lobby before the match.
  const size_t hostFight = host.log.find("match flow: step kind 8 -> 9");
  ASSERT_NE(hostFight, std::string::npos) << host.log;
  EXPECT_GT(
      host.log.find("online screens: screen 3 opened", host.log.find("online screens: screen 5 opened")),
      hostFight);
  // Both read the same words at every common exchange clock, the other's
  // Y among them, and the frame hashes agree at every common match clock.
  const std::map<uint32_t, std::string> hostFrames = ExchangeFrames(host.log);
  const std::map<uint32_t, std::string> guestFrames = ExchangeFrames(guest.log);
  size_t common = 0;
  for (const auto& [clock, words] : hostFrames) {
    const auto other = guestFrames.find(clock);
    if (other == guestFrames.end()) continue;
    ++common;
    EXPECT_EQ(words, other->second) << "clock " << clock;
  }
  EXPECT_GT(common, 0u);
  const std::vector<std::string> guestWords = PublishedWords(guest.log);
  ASSERT_FALSE(guestWords.empty()) << guest.log;
  bool guestSeen = false;
  for (const auto& [clock, words] : hostFrames)
    guestSeen = guestSeen || words.find(") " + guestWords.back() + " (1)") != std::string::npos;
  EXPECT_TRUE(guestSeen) << guestWords.back();
  const auto hostStates = StateByMatchClock(host.frameHashes);
  const auto guestStates = StateByMatchClock(guest.frameHashes);
  ASSERT_FALSE(hostStates.empty());
  ASSERT_FALSE(guestStates.empty());
  const size_t shared = SharedClocksAgreeing(hostStates, guestStates);
  EXPECT_GE(2 * shared, hostStates.size()) << shared << " clocks in common";
  EXPECT_GE(2 * shared, guestStates.size()) << shared << " clocks in common";
  // The judges' cards and the winner are the same on both.
  for (const std::string& line : {std::string("judging screen: "), std::string("victory: ")}) {
    const size_t h = host.log.find(line), g = guest.log.find(line);
    ASSERT_NE(h, std::string::npos) << line << "\n" << host.log;
    ASSERT_NE(g, std::string::npos) << line << "\n" << guest.log;
    EXPECT_EQ(host.log.substr(h, host.log.find('\n', h) - h),
              guest.log.substr(g, guest.log.find('\n', g) - g));
  }
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace

namespace {

class JoinLookUpConsoleTest : public OnlineMatchConsolesTest {};

// A console started as a relaunch into a session its launch data names,
// whose look-up the session service fails (the broker answers the look-up,
// the console's first session request, with a failure: the session is
// gone). The join screen's look-up ends failed; the outcome the library
// gives it (class 3, message 30203) shows the join screen's notice with its
// text, and once the notice has gone the screen leaves to the online menu.
// The console never reaches a session screen and logs no error and no
// warning.
TEST_F(JoinLookUpConsoleTest, AJoinWhoseSessionLookUpFailsShowsTheJoinNoticeAndGoesBack) {
  std::string broker;
  if (!StartPairServices(&broker)) return;
  ASSERT_TRUE(fixtures::BrokerScriptFailures(broker, 1, 0x80155100u));
  std::vector<std::string> flags = ConsoleFlags(false, broker);
  const fs::path launch = Home("guest") / "launch_data.bin";
  fs::create_directories(launch.parent_path());
  const uint8_t session[8] = {0x11, 0, 0, 0, 0, 0, 0, 0x42};
  const std::vector<uint8_t> record = fixtures::WriteOnlineLaunchRecord(0, kGuestUserId, session);
  std::ofstream(launch, std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
  flags.push_back("--launch_data_file=" + launch.string());
  const ConsoleRun guest = RunConsole("guest", scripted_roads::RelaunchLookUpFailedScript(), flags);
  EXPECT_EQ(guest.exitCode, 0) << guest.stderrText;
  EXPECT_EQ(guest.log.find("[error]"), std::string::npos) << guest.log;
  EXPECT_EQ(guest.log.find("[warning]"), std::string::npos) << guest.log;
  ExpectInOrder(guest.log,
                {"online screens: screen 6 opened",
                 "online layer: the request of kind 17 in user 0's slot failed (state 3, code 0x40000008)",
                 "text 30203 \"THE SESSION COULD NOT BE FOUND OR JOINED.\"",
                 "online screens: screen 6 in state 4", "online screens: screen 2 opened"},
                "guest");
  // The notice shows for its whole time before the screen leaves.
  const size_t notice = guest.log.find("text 30203 ");
  ASSERT_NE(notice, std::string::npos);
  EXPECT_GT(guest.log.find("online screens: screen 6 in state 4", notice), notice);
  EXPECT_EQ(guest.log.find("online screens: screen 5 opened"), std::string::npos) << guest.log;
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace

namespace {

// A session request of a console's own road that the session service
// refuses: the road's broker script fails the console's first request of
// one kind with a code of the service. The front end's request kind and the
// result code the library makes of the service's answer give the failure's
// class and notice: the screen that made the request shows the notice for
// its whole time, then goes back. The console runs alone beside the broker.
struct RefusedRequestCase {
  const char* name;
  const char* road;      // the pair road of tools/roads
  bool hostConsole;      // the road's console that meets the refusal
  uint32_t requestKind;  // the front end's request in user 0's slot
  uint32_t resultCode;   // the library's result in the request's handle
  uint32_t noticeText;
  int screen;  // the screen that made the request
  int backTo;  // the screen it goes back to
  const char* neverLogged;
};

// A table case's test is named by the case.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

class RefusedRequestConsoleTest : public OnlineConsolesTest,
                                  public testing::WithParamInterface<RefusedRequestCase> {};

// The host's create, refused as a request the service cannot do now, shows
// the create's notice on the record selection, which goes back to the entry
// search; the session screen never opens. The search, refused as the
// service's own failure, shows the search's notice on the entry search,
// which goes back to the online menu; nothing is listed.
const RefusedRequestCase kRefusedRequests[] = {
    {"Create", "online_create_refused", true, 13, 0x40000008, 30204, 4, 3, "online screens: screen 5 opened"},
    {"Search", "online_search_refused", false, 16, 0x40000006, 30205, 3, 2, "entry search listed"},
};

TEST_P(RefusedRequestConsoleTest, TheRefusedRequestsNoticeShowsAndItsScreenGoesBack) {
  const RefusedRequestCase& c = GetParam();
  const road_writer::RoadPair road = PairRoad(c.road);
  UseRoadFlags(road);
  std::string broker;
  if (!StartPairServices(&broker)) return;
  const std::string name = c.hostConsole ? "host" : "guest";
  const road_writer::Road& own = c.hostConsole ? road.host : road.guest;
  const ConsoleRun run = RunConsole(name, own.script, ConsoleFlags(c.hostConsole, broker));
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("[warning]"), std::string::npos) << run.log;
  const std::string text = sample_data::SampleTextOf(c.noticeText);
  ASSERT_FALSE(text.empty());
  ExpectInOrder(
      run.log,
      {fmt::format("online screens: screen {} opened", c.screen),
       fmt::format("online layer: the request of kind {} in user 0's slot failed (state 3, code {:#x})",
                   c.requestKind, c.resultCode),
       fmt::format("text {} \"{}\"", c.noticeText, text),
       fmt::format("online screens: screen {} in state 4", c.screen),
       fmt::format("online screens: screen {} opened", c.backTo)},
      name);
  ExpectInOrder(run.log, own.reaches, name);
  // Only the one request failed, and nothing came of it.
  EXPECT_EQ(process_support::CountOf(run.log, "user 0's slot failed"), 1u) << run.log;
  EXPECT_EQ(run.log.find(c.neverLogged), std::string::npos) << run.log;
  EXPECT_EQ(StopBroker(), 0);
}

INSTANTIATE_TEST_SUITE_P(SessionService, RefusedRequestConsoleTest, testing::ValuesIn(kRefusedRequests),
                         CaseName<RefusedRequestCase>);

}  // namespace

namespace {

// The joining console's join of the host's listed session, refused by the
// session service: on the join-refused road the broker fails the other
// console's session create (its join of a known session), scripted just
// before that create; each case scripts its own code there. The join's
// result code gives the failure's class and notice: a session that cannot
// be found (class 3, the road's own) shows its notice and the entry search
// goes back to the online menu; one that cannot be joined now (class 4) or
// is full (class 5) shows its notice and the entry search's menu takes an
// item again. Either way the player's next presses search again, join the
// session and start the match.
struct RefusedJoinCase {
  const char* name;
  uint32_t serviceCode;
  uint32_t resultCode;  // the library's result in the join's handle
  uint32_t noticeText;
  const char* back;  // where the console goes once the notice has gone
};

class RefusedJoinConsolesTest : public OnlineConsolesTest,
                                public testing::WithParamInterface<RefusedJoinCase> {};

const RefusedJoinCase kRefusedJoins[] = {
    {"NotFound", 0x80155201, 0x40000003, 30203, "online screens: screen 2 opened"},
    {"NotJoinedNow", 0x80155100, 0x40000008, 30203, "online screens: entry search step 2"},
    {"Full", 0x80155202, 0x20000003, 30202, "online screens: entry search step 2"},
};

// The flags with the broker script's code (its second number) set to
// `code`; true when it was that code already.
bool WithScriptCode(std::vector<std::string>* flags, uint32_t code) {
  constexpr std::string_view kScript = "--broker_script_fail=";
  for (std::string& flag : *flags) {
    if (flag.rfind(kScript, 0) != 0) continue;
    const size_t first = flag.find(',');
    const size_t second = flag.find(',', first + 1);
    if (first == std::string::npos || second == std::string::npos) break;
    const std::string wanted = fmt::format("{:#x}", code);
    const bool same = flag.substr(first + 1, second - first - 1) == wanted;
    flag.replace(first + 1, second - first - 1, wanted);
    return same;
  }
  ADD_FAILURE() << "no broker script among the flags";
  return false;
}

TEST_P(RefusedJoinConsolesTest, TheRefusedJoinsNoticeShowsAndTheNextTryJoins) {
  const RefusedJoinCase& c = GetParam();
  const road_writer::RoadPair road = PairRoad("online_join_refused");
  UseRoadFlags(road);
  const bool roadsOwn = WithScriptCode(&roadFlags_[1], c.serviceCode);
  ConsoleRun host, guest;
  if (!RunPair(road.host.script, road.guest.script, &host, &guest)) return;
  ExpectCleanLogs(host, guest);
  const std::string text = sample_data::SampleTextOf(c.noticeText);
  ASSERT_FALSE(text.empty());
  ExpectInOrder(
      guest.log,
      {"online screens: entry search step 10", "online screens: screen 3 in state 2 at step 29",
       fmt::format("online layer: the request of kind 18 in user 0's slot failed (state 3, code {:#x})",
                   c.resultCode),
       fmt::format("text {} \"{}\"", c.noticeText, text), c.back, "online screens: entry search step 10",
       "online screens: screen 5 opened", "match flow: step kind 2 -> 4"},
      "guest");
  if (roadsOwn) ExpectInOrder(guest.log, road.guest.reaches, "guest");
  // The refused join never reached the session screen.
  const size_t failed = guest.log.find("the request of kind 18 in user 0's slot failed");
  ASSERT_NE(failed, std::string::npos);
  EXPECT_GT(guest.log.find("online screens: screen 5 opened"), failed) << guest.log;
  EXPECT_EQ(process_support::CountOf(guest.log, "user 0's slot failed"), 1u) << guest.log;
  // The host's lobby takes the joining console's record once it is in.
  ExpectInOrder(host.log, road.host.reaches, "host");
  EXPECT_EQ(StopBroker(), 0);
}

INSTANTIATE_TEST_SUITE_P(SessionService, RefusedJoinConsolesTest, testing::ValuesIn(kRefusedJoins),
                         CaseName<RefusedJoinCase>);

}  // namespace

namespace {

class RefusedStandingsConsolesTest : public OnlineConsolesTest {};

// One online match whose standings the statistics service refuses at its
// end (the road's host scripts the broker to fail both writes): each
// console's write of the standings (request kind 36) ends failed
// with the service's answer as the library gives it, the console writes
// nothing more and shows no notice for it, and both go on through the
// judging and results to the session's leave and the entry search.
TEST_F(RefusedStandingsConsolesTest, RefusedStandingsShowNoNoticeAndTheConsolesGoOn) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_standings_refused", &host, &guest)) return;
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    ExpectInOrder(run->log,
                  {"match flow: step kind 8 -> 9", "session statistics: mode ",
                   "online layer: the request of kind 36 in user 0's slot failed (state 3, code 0x40000001)",
                   "the rest is not written", "online session: the session is deleted",
                   "online screens: screen 3 opened"},
                  who);
    EXPECT_EQ(run->log.find("text 30200 "), std::string::npos) << who << "\n" << run->log;
  }
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace

namespace {

class RefusedMemberUpdateConsolesTest : public OnlineConsolesTest {};

// The lobbies' member update before the match, refused by the session
// service: the other console's player is already in the host's platform
// session (added once it turned ready), so the host's update asks the
// service only to change the session's slots, and the road's script refuses
// that change as not possible now. The host's request (kind 42) ends failed
// with the library's code for it, whose outcome shows the failure's own
// notice (the session could not be joined) as the layer's notice; the other
// console's update ends failed in turn and shows the lobby's notice. Neither
// starts the match: once each notice has gone the session screen leaves,
// the session is left and deleted, and the entry search is back.
TEST_F(RefusedMemberUpdateConsolesTest, TheRefusedMemberUpdatesNoticeShowsAndBothConsolesLeaveTheSession) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_member_update_refused", &host, &guest)) return;
  const std::string joinText = sample_data::SampleTextOf(30203);
  const std::string lobbyText =
      sample_data::SampleTextOf(uint32_t(frontend_data::kNoticeSessionEntriesFailed));
  ASSERT_FALSE(joinText.empty());
  ASSERT_FALSE(lobbyText.empty());
  ExpectInOrder(host.log,
                {"online services: 1 remote member(s) joined the platform session (voice allowed)",
                 "online screens: session state 20",
                 "online layer: the request of kind 42 in user 0's slot failed (state 3, code 0x40000008)",
                 fmt::format("text 30203 \"{}\"", joinText), "online screens: screen 5 in state 2 at step 9",
                 "online screens: screen 5 in state 4", "online session: left the session; deleting it",
                 "online session: the session is deleted (code 0x0)", "online screens: screen 3 opened"},
                "host");
  ExpectInOrder(guest.log,
                {"online screens: session state 20",
                 "online layer: the request of kind 42 in user 0's slot failed (state 3, code 0x10000006)",
                 fmt::format("text {} \"{}\"", frontend_data::kNoticeSessionEntriesFailed, lobbyText),
                 "online screens: screen 5 in state 4", "online session: the session is deleted (code 0x0)",
                 "online screens: screen 3 opened"},
                "guest");
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    // Only the update failed, once, and no match started.
    EXPECT_EQ(process_support::CountOf(run->log, "user 0's slot failed"), 1u) << who << "\n" << run->log;
    EXPECT_EQ(run->log.find("match flow: step kind 2 -> 4"), std::string::npos) << who << "\n" << run->log;
  }
  // The host's notice is the failure's own, not the lobby's.
  EXPECT_EQ(host.log.find(fmt::format("text {} ", frontend_data::kNoticeSessionEntriesFailed)),
            std::string::npos)
      << host.log;
  EXPECT_EQ(StopBroker(), 0);
}

// The host's add of the other console's player, once that player is ready,
// refused by the session service (the road's script refuses the host's
// second change of its session): the host's library leaves the session on
// its own and reports the host's own key gone. The host's lobby, waiting for
// the other player, shows the notice a refused member update shows (the
// session could not be joined); once it has gone the session screen leaves,
// the session is left and deleted and the entry search is back. The other
// console's join meets a session whose host has gone: it shows the same
// notice, its library has left the session too, and its entry search is
// back. Neither starts the match.
TEST_F(RefusedMemberUpdateConsolesTest, ARefusedAddAtTheReadyShowsTheNoticeAndBothConsolesLeaveTheSession) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_ready_add_refused", &host, &guest)) return;
  const std::string joinText = sample_data::SampleTextOf(uint32_t(frontend_data::kNoticeSessionLost));
  ASSERT_FALSE(joinText.empty());
  const std::string notice = fmt::format("text {} \"{}\"", frontend_data::kNoticeSessionLost, joinText);
  ExpectInOrder(
      host.log,
      {"online screens: session state 10", "online screens: the banner shows \"Bob HAS JOINED.\"",
       "session broker: scripted to fail the next 1 requests of kind 8 with 0x80155100",
       "online layer: peer 0 left the session (code 0x2000000b)",
       "online screens: the session's host left while the lobby waited in state 10", notice,
       "online screens: screen 5 in state 2 at step 9", "online screens: screen 5 in state 4",
       "online session: left the session; deleting it", "online session: the session is deleted (code 0x0)",
       "online screens: screen 3 opened", "online screens: screen 3 in state 2 at step 10"},
      "host");
  EXPECT_EQ(process_support::CountOf(host.log, notice), 1u) << host.log;
  // The other console: its join's notice once it met the host's departure,
  // its library out of the session, and its entry search back.
  ExpectInOrder(guest.log, {"online screens: screen 3 in state 2 at step 29", notice}, "guest");
  const size_t guestNotice = guest.log.find(notice);
  ASSERT_NE(guestNotice, std::string::npos) << guest.log;
  EXPECT_NE(guest.log.find("online layer: peer 0 left the session (code 0x2000000b)"), std::string::npos)
      << guest.log;
  EXPECT_NE(guest.log.find("online layer: peer 1 left the session (code 0x20000002)"), std::string::npos)
      << guest.log;
  EXPECT_NE(guest.log.find("online screens: entry search step 2", guestNotice), std::string::npos)
      << guest.log;
  EXPECT_EQ(process_support::CountOf(guest.log, notice), 1u) << guest.log;
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    // No request of the front end failed, no lobby opened on the other
    // console, and no match started.
    EXPECT_EQ(run->log.find("user 0's slot failed"), std::string::npos) << who << "\n" << run->log;
    EXPECT_EQ(run->log.find("match flow: step kind 2 -> 4"), std::string::npos) << who << "\n" << run->log;
    EXPECT_EQ(run->log.find(fmt::format("text {} ", frontend_data::kNoticeSessionEntriesFailed)),
              std::string::npos)
        << who << "\n"
        << run->log;
  }
  EXPECT_EQ(guest.log.find("online screens: screen 5 opened"), std::string::npos) << guest.log;
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace
