// Two consoles' online match: both start it and play each other's presses,
// one falls silent, closes, loses its link or its cable, or starts late into
// the host's session.
#include <cstring>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_program.h"
#include "shell/tests/match_result_checks.h"
#include "shell/tests/online_consoles_test.h"

namespace {

// The exchange lines of a log by match clock: what each exchange frame read
// for the two participants ("<word> (<state>) <word> (<state>)").
std::map<uint32_t, std::string> ExchangeFrames(const std::string& log) {
  const std::string marker = LOGLINE_ONLINE_MATCH_EXCHANGE;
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
  const std::string marker = LOGLINE_ONLINE_MATCH_INPUT;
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
  const std::string marker = LOGLINE_ONLINE_SCREEN_OPENED(5);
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
    const size_t at = line.find(process_support::kClockWord);
    if (at == std::string::npos) continue;
    const long clock = std::stol(line.substr(at + process_support::kClockWord.size()));
    if (matches.empty() || clock < last) matches.emplace_back();
    matches.back() += line + "\n";
    last = clock;
  }
  return matches;
}

// Frame for frame, by the match clock both share, the two consoles read
// the same words for the same participants.
void ExpectBothConsolesReadTheSameWords(const ConsoleRun& host, const ConsoleRun& guest) {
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
}

// The frame hashes agree frame for frame: at every match clock both
// consoles reached, the match state (fighters, conditions, the bout, the
// random generators) is the same; and the two consoles reached nearly all
// the same clocks, from the fight's start to its end.
void ExpectTheFrameHashesAgreeByMatchClock(const ConsoleRun& host, const ConsoleRun& guest) {
  const auto hostStates = StateByMatchClock(host.frameHashes);
  const auto guestStates = StateByMatchClock(guest.frameHashes);
  const size_t shared = SharedClocksAgreeing(hostStates, guestStates);
  ASSERT_FALSE(hostStates.empty());
  ASSERT_FALSE(guestStates.empty());
  EXPECT_GE(2 * shared, hostStates.size()) << shared << " clocks in common";
  EXPECT_GE(2 * shared, guestStates.size()) << shared << " clocks in common";
  EXPECT_TRUE(guestStates.count(hostStates.rbegin()->first) || hostStates.count(guestStates.rbegin()->first));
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
void ExpectBothConsolesEndTheMatchAlike(const ConsoleRun& host, const ConsoleRun& guest) {
  std::string verdicts[2], victories[2];
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    ExpectInOrder(
        run->log,
        {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_ONLINE_MATCH_END_PUBLISHED(136),
         LOGLINE_EVERY_PARTICIPANT_ENDED, LOGLINE_ONLINE_MATCH_STATE(6, 12),
         LOGLINE_ONLINE_MATCH_STATE(12, 13), LOGLINE_JUDGING_ROUNDS(1), LOGLINE_MATCH_FLOW_STEP(9, 18),
         LOGLINE_VICTORY_START, LOGLINE_MATCH_FLOW_STEP(18, 19), LOGLINE_MATCH_FLOW_STEP(19, 20),
         LOGLINE_MATCH_FLOW_STEP(20, 15), LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_ONLINE_SCREEN_OPENED(11),
         LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3)},
        who);
    for (int i = 0; i < 2; ++i) {
      const std::string ended = fmt::format(LOGLINE_PARTICIPANT_ENDED({}, 136), i);
      EXPECT_NE(run->log.find(ended), std::string::npos) << who << ": " << ended;
    }
    // The end request's message goes to every console through the
    // session's lockstep (a game-data message with its data behind it):
    // each console queues its own once, and the end request waits until
    // as many have arrived as peers still report in the session (or its
    // time runs out) before it finishes (state 13). The other console may
    // end its own request and leave first: a message still in a frame the
    // lockstep never completes then never arrives, and one fewer peer
    // reports, so one arrival can be enough; when the other left before
    // the frame that holds this console's own message completed, none
    // arrives and the request ends as the session reports no other peer.
    // A message arrives at most once.
    const size_t queued = run->log.find(LOGLINE_SESSION_NETWORK_MESSAGE_QUEUED);
    const size_t finished = run->log.find(LOGLINE_ONLINE_MATCH_STATE(12, 13));
    EXPECT_LT(queued, finished) << who;
    EXPECT_EQ(process_support::CountOf(run->log, LOGLINE_SESSION_NETWORK_MESSAGE_QUEUED), 1u) << who;
    size_t arrivedBeforeFinish = 0;
    for (int id = 0; id < 2; ++id) {
      const std::string arrived = fmt::format(LOGLINE_NETWORK_SESSION_MESSAGE({}), id);
      EXPECT_LE(process_support::CountOf(run->log, arrived), 1u) << who << ": " << arrived;
      if (run->log.find(arrived) < finished) ++arrivedBeforeFinish;
    }
    bool otherLeftFirst = false;
    for (int id = 0; id < 2; ++id)
      otherLeftFirst |= run->log.find(fmt::format(LOGLINE_ONLINE_PEER_LEFT_SESSION({}), id)) < finished;
    if (!otherLeftFirst) {
      EXPECT_GE(arrivedBeforeFinish, 1u) << who << "\n" << run->log;
    }
    EXPECT_EQ(run->log.find(LOGLINE_ONLINE_MATCH_STATE(6, 7)), std::string::npos) << who;
    // The judges' cards and the victory, as each console's state records
    // hold them.
    const state_records::Records cards = state_records::Of(run->state, state_records::kind::kCards);
    if (!cards.empty()) verdicts[run == &host ? 0 : 1] = cards.front().Body();
    const state_records::Records won = state_records::Of(run->state, state_records::kind::kVictory);
    if (!won.empty()) victories[run == &host ? 0 : 1] = won.front().Body();
  }
  EXPECT_FALSE(verdicts[0].empty()) << state_records::Text(host.state);
  EXPECT_FALSE(victories[0].empty()) << state_records::Text(host.state);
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
void ExpectAtMostOneConsolesEndIsRefused(const ConsoleRun& host, const ConsoleRun& guest) {
  const std::string refused = LOGLINE_ONLINE_REQUEST_FAILED(44, 0);
  size_t refusals = 0;
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    const size_t at = run->log.find(refused);
    if (at == std::string::npos) continue;
    ++refusals;
    EXPECT_EQ(process_support::CountOf(run->log, refused), 1u) << who << "\n" << run->log;
    const size_t end = run->log.find('\n', at);
    EXPECT_EQ(run->log.substr(at, end - at), refused + LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x10000003))
        << who;
    // The library's own end begins on the other's leave of the game's
    // network (reason 6) or, when that came while this console's match end
    // still ran and its end was refused as not now, on the other's leave of
    // the session (reason 5) right after.
    size_t ownEnd = std::string::npos;
    for (const char* begun : {"(reason 6) in a game begins the game's end (code 0x10000006): 0x0\n",
                              "(reason 5) in a game begins the game's end (code 0x20000001): 0x0\n"})
      ownEnd = std::min(ownEnd, run->log.find(std::string(LOGLINE_PEER_EVENT_START) + begun));
    EXPECT_LT(ownEnd, at) << who << "\n" << run->log;
    ExpectInOrder(run->log.substr(at),
                  {LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3)}, who);
  }
  EXPECT_LE(refusals, 1u);
  EXPECT_EQ(host.exitCode, 0) << host.stderrText;
  EXPECT_EQ(guest.exitCode, 0) << guest.stderrText;
}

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
  ExpectOnlineScreensWaitsWhereTimed(alice.log, road.host);
  ExpectOnlineScreensWaitsWhereTimed(bob.log, road.guest);
  const std::string punch =
      fmt::format("action {} -> {}", sample_data::kSampleStanceAction, sample_data::kSamplePunchAction);
  const std::vector<std::string> logs[2] = {MatchLogs(alice.log), MatchLogs(bob.log)};
  const std::vector<std::string> hashes[2] = {MatchHashes(alice.frameHashes), MatchHashes(bob.frameHashes)};
  for (int k = 0; k < 2; ++k) {
    const ConsoleRun& run = k == 0 ? alice : bob;
    const std::string who = k == 0 ? "Alice" : "Bob";
    ASSERT_EQ(logs[k].size(), size_t(kMatches + 1)) << who << "\n" << run.log;
    ASSERT_EQ(hashes[k].size(), size_t(kMatches)) << who;
    EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
    ExpectOnlyExpectedWarnings(run.log, who);
    // No join was refused and no search listed a finished session.
    EXPECT_EQ(run.log.find(LOGLINE_ONLINE_SCREEN_AT_STEP(8)), std::string::npos) << who << "\n" << run.log;
  }
  // Each match as the first: its part of each log (from the session screen
  // on; the first from the start) and its frame hashes, "host" the console
  // that hosts it.
  const std::vector<state_records::Records> states[2] = {state_records::Matches(alice.state),
                                                         state_records::Matches(bob.state)};
  for (const std::vector<state_records::Records>& parts : states)
    ASSERT_EQ(parts.size(), size_t(kMatches))
        << state_records::Text(alice.state) << state_records::Text(bob.state);
  for (int m = 0; m < kMatches; ++m) {
    SCOPED_TRACE(testing::Message() << "match " << m + 1);
    const int hosting = m % 2;
    ConsoleRun host = hosting == 0 ? alice : bob, guest = hosting == 0 ? bob : alice;
    host.log = (m == 0 ? logs[hosting][0] : std::string()) + logs[hosting][size_t(m) + 1];
    guest.log = (m == 0 ? logs[1 - hosting][0] : std::string()) + logs[1 - hosting][size_t(m) + 1];
    host.frameHashes = hashes[hosting][size_t(m)];
    guest.frameHashes = hashes[1 - hosting][size_t(m)];
    host.state = states[hosting][size_t(m)];
    guest.state = states[1 - hosting][size_t(m)];
    for (const ConsoleRun* run : {&host, &guest}) {
      const std::string who = run == &host ? "host" : "guest";
      EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << run->log;
      ExpectOnlyExpectedWarnings(run->log, who);
      EXPECT_EQ(run->log.find(LOGLINE_HANDLER_STILL_REGISTERED), std::string::npos) << who << "\n"
                                                                                    << run->log;
      ExpectInOrder(
          run->log,
          {LOGLINE_LOBBY_RECORD_STATES(19, 19), LOGLINE_MATCH_FLOW_STEP(2, 4),
           LOGLINE_ONLINE_MATCH_STATE(0, 1), LOGLINE_ONLINE_MATCH_STATE(1, 2),
           LOGLINE_ONLINE_MATCH_STATE(2, 3), LOGLINE_ONLINE_MATCH_STATE(3, 4),
           LOGLINE_ONLINE_MATCH_STATE(4, 5), LOGLINE_ONLINE_MATCH_STATE(5, 6), LOGLINE_MATCH_FLOW_STEP(4, 6),
           LOGLINE_MATCH_FLOW_STEP(6, 7), LOGLINE_MATCH_FLOW_STEP(7, 8), LOGLINE_MATCH_FLOW_STEP(8, 9)},
          who);
      // The set-up went the normal way: no leave.
      EXPECT_EQ(run->log.find(LOGLINE_ONLINE_MATCH_STATE(5, 7)), std::string::npos) << run->log;
      // At the match's end the console hands the session's standings to the
      // library once, under the host's id (slot 0) and the other's. The
      // guest may write its own and end its game before the host fills its
      // standings: its departure then frees its lobby record on the host,
      // and from then on the host reads its id as 0.
      const state_records::Records standings = state_records::Of(run->state, state_records::kind::kStandings);
      EXPECT_EQ(standings.size(), 1u) << who << "\n" << state_records::Text(run->state);
      const std::string hostId = hosting == 0 ? "0x9000000000101" : "0x9000000000202";
      const std::string guestId = hosting == 0 ? "0x9000000000202" : "0x9000000000101";
      // The standings take the ids as they are made, a little before the
      // write's line: a departure logged between the two is not in them.
      const size_t made = run->log.find(LOGLINE_SESSION_STATS_STANDINGS_FOR);
      ASSERT_NE(made, std::string::npos) << who << "\n" << run->log;
      const bool guestGone = run == &host && run->log.find(LOGLINE_LOBBY_RECORD_FREE(1)) < made;
      // The decision's winner stands one above the loser (slot 0 is the
      // host's fighter 0); a row without its player is named as left out,
      // not written.
      const state_records::Records victories = state_records::Of(run->state, state_records::kind::kVictory);
      const int winner = victories.empty() ? -1 : int(victories.front().Int("winner"));
      ASSERT_FALSE(standings.empty()) << who << "\n" << state_records::Text(run->state);
      const state_records::Record& written = standings.front();
      EXPECT_EQ(written.Word("id0"), hostId) << who << "\n" << written.Text();
      EXPECT_EQ(written.Word("standing0"), winner == 0 ? "1" : "0") << who << "\n" << written.Text();
      EXPECT_EQ(written.Word("id1"), guestGone ? std::string(state_records::kind::kNone) : guestId)
          << who << "\n"
          << written.Text();
      EXPECT_EQ(written.Word("standing1"),
                guestGone ? std::string(state_records::kind::kNone) : (winner == 1 ? "1" : "0"))
          << who << "\n"
          << written.Text();
      // Both fighters punch on each console: each from its own console's Y.
      const size_t fight = run->log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
      EXPECT_NE(run->log.find(LOGLINE_FIGHTER(0) + punch, fight), std::string::npos) << who << "\n"
                                                                                     << run->log;
      EXPECT_NE(run->log.find(LOGLINE_FIGHTER(1) + punch, fight), std::string::npos) << who << "\n"
                                                                                     << run->log;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectBothConsolesReadTheSameWords(host, guest));
    ASSERT_NO_FATAL_FAILURE(ExpectTheFrameHashesAgreeByMatchClock(host, guest));
    ExpectBothConsolesEndTheMatchAlike(host, guest);
    ExpectAtMostOneConsolesEndIsRefused(host, guest);
  }
  EXPECT_EQ(StopBroker(), 0);
}

// The highest online match clock a frame-hash file shows so far.
uint32_t LastMatchClock(const std::string& file) {
  uint32_t last = 0;
  const std::string& word = process_support::kClockWord;
  for (size_t at = file.find(word); at != std::string::npos; at = file.find(word, at + 1))
    last = std::max(last, uint32_t(std::strtoul(file.c_str() + at + word.size(), nullptr, 10)));
  return last;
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
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_departure", &host, &guest)) return;
  // The guest's close stops its online library before the hard exit.
  ExpectInOrder(guest.log,
                {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_WINDOW_CLOSING, LOGLINE_ONLINE_FRAME_LOOP_ENDED,
                 LOGLINE_ONLINE_LIBRARY_STOPPED, LOGLINE_ONLINE_STOPPED_AT_CLOSE, LOGLINE_TITLE_TERMINATED},
                "guest");
  // The host stays in its session to the match's end (the guest's departure
  // is the guest's, not its own), wins by the departure, and leaves and
  // deletes the session after the match.
  ExpectInOrder(
      host.log,
      {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_PARTICIPANT_LEFT_NOTICE(1, Bob HAS LEFT THE MATCH.),
       LOGLINE_WIN_BY_DEPARTURE(0), LOGLINE_ONLINE_MATCH_STATE(6, 13), LOGLINE_MATCH_FLOW_STEP(9, 15),
       LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_ONLINE_SCREEN_OPENED(11), LOGLINE_SESSION_DELETED(0x0),
       LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ENTRY_SEARCH_STEP(4),
       fmt::format(LOGLINE_REQUEST_HUB_SAYS(2, 30220, {}), sample_data::kSampleSearchAgainText),
       LOGLINE_ENTRY_SEARCH_STEP(7), LOGLINE_ENTRY_SEARCH_STEP(4)},
      "host");
  // The match ended without its judging.
  const size_t fight = host.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  EXPECT_EQ(host.log.find(LOGLINE_JUDGING_START, fight), std::string::npos) << host.log;
  // The host never counted itself departed.
  EXPECT_EQ(host.log.find(LOGLINE_PARTICIPANT_LEFT(0), fight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find(LOGLINE_ONLINE_MATCH_STATE(6, 7), fight), std::string::npos) << host.log;
  // The peer that left is marked lost. Whether the session also times out
  // depends on whether the host's lockstep was waiting on that peer when it
  // went (a loaded machine makes that likelier), so neither is asserted.
  EXPECT_NE(host.log.find(LOGLINE_LOCKSTEP_CONNECTION_LOST(1), fight), std::string::npos) << host.log;
  // It counts the win in its player record.
  ASSERT_EQ(state_records::Of(host.state, state_records::kind::kResult).size(), 1u)
      << state_records::Text(host.state);
  const std::vector<state_records::Records> matches = state_records::Matches(host.state);
  ASSERT_FALSE(matches.empty()) << state_records::Text(host.state);
  const state_records::Records counted =
      state_records::Where(matches[0], state_records::kind::kRecord, "record", "0");
  ASSERT_FALSE(counted.empty()) << state_records::Text(host.state);
  EXPECT_EQ(counted.front().Word("outcome"), "win") << counted.front().Text();
  EXPECT_EQ(counted.front().Int("wins"), 1) << counted.front().Text();
  // The match's one result is that win, and nothing shows another: no
  // card, no winner screen, no results.
  const match_result::Settled result = match_result::SettledResult(matches[0]);
  EXPECT_EQ(result.how, match_result::kDeparture) << state_records::Text(host.state);
  EXPECT_EQ(result.winner, 0) << state_records::Text(host.state);
  match_result::ExpectTheEndScreensAgree(matches[0], result, 0);
  // The win by departure credits the match's points word (the mode's win
  // reward, set when the match began) to the new player's empty balance,
  // and the winner's progress words as they stand mid-fight: nothing has
  // counted them before the match's end, so they add nothing.
  EXPECT_NE(host.log.find(fmt::format(LOGLINE_WIN_BY_DEPARTURE(0) " adds {} points (balance "
                                                                  "{}) and progress 0 0 0 0 0\n",
                                      sample_data::kSampleWinReward, sample_data::kSampleWinReward),
                          fight),
            std::string::npos)
      << host.log;
  // Promptly: the guest left through its library at the close, so the host
  // ends the match the departure time-out after it (give or take a second),
  // not after a lost link's hold and the peer's time-out. The host's frames
  // are counted from its own frame at the guest's last match clock: the two
  // consoles' frame numbers part by as many frames as the one waited on the
  // other, which a loaded machine makes many more (the host reached the
  // guest's last clock some 170 frames after the guest's close frame).
  const size_t ended = host.log.find(LOGLINE_MATCH_FLOW_STEP(9, 15), fight);
  ASSERT_NE(ended, std::string::npos) << host.log;
  const size_t at = host.log.find(LOGLINE_FRAME_NOTE, ended);
  ASSERT_NE(at, std::string::npos) << host.log;
  const uint64_t endFrame = std::stoull(host.log.substr(at + 10, 12));
  const uint32_t guestLastClock = LastMatchClock(guest.frameHashes);
  ASSERT_GT(guestLastClock, 0u) << "the guest's frame hashes show no match clock";
  uint64_t hostAtGuestsLast = 0;
  for (const std::string& line : process_support::Lines(host.frameHashes)) {
    const size_t clock = line.find(process_support::kClockWord);
    if (clock == std::string::npos ||
        std::stoul(line.substr(clock + process_support::kClockWord.size())) < guestLastClock)
      continue;
    hostAtGuestsLast = std::stoull(line);
    break;
  }
  ASSERT_GT(hostAtGuestsLast, 0u) << "the host never reached the guest's last match clock " << guestLastClock;
  constexpr uint64_t kRate = zorn::xapi::kFixedClockRefreshHz;
  EXPECT_LT(endFrame, hostAtGuestsLast + (match_data::kDepartureTimeoutSeconds + 2) * kRate) << host.log;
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
    if (args.empty() || args[0] != process_support::GameProgram() ||
        std::find(args.begin(), args.end(), flag) == args.end())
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
  // Some seconds into the fight, by the guest's own match clock.
  constexpr uint32_t kSilentFromClock = 300;
  // The cable road's consoles, the guest's cable left alone.
  const std::string hostScript = scripted_roads::CablePulledHostScript();
  const std::string guestScript =
      scripted_roads::DepartingGuestScript("", scripted_roads::kCablePulledGuestCloseAfter);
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
      const size_t fight = log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
      if (fight != std::string::npos && log.find(LOGLINE_ONLINE_SCREEN_OPENED(3), fight) != std::string::npos)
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
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos)
        << (run == &host ? "host" : "guest") << "\n"
        << run->log;
  ExpectInOrder(host.log,
                {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_LOCKSTEP_TIMED_OUT_IN(-10003, 7, 5),
                 LOGLINE_LOG_WARNING " " LOGLINE_PEER_SILENT_QUIET(1), LOGLINE_PEER_EVENT_ENDS_GAME(5),
                 LOGLINE_PARTICIPANT_LEFT_NOTICE(1, Bob HAS LEFT THE MATCH.), LOGLINE_WIN_BY_DEPARTURE(0),
                 LOGLINE_ONLINE_MATCH_STATE(6, 13), LOGLINE_MATCH_FLOW_STEP(9, 15),
                 LOGLINE_ONLINE_SCREEN_OPENED(11), LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0),
                 LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ENTRY_SEARCH_STEP(4)},
                "host");
  // The host's only warnings name the silent peer, and it never counts
  // itself departed; the match ends without its judging.
  for (const std::string& line : process_support::Lines(host.log))
    if (line.find(LOGLINE_LOG_WARNING) != std::string::npos) {
      EXPECT_NE(line.find(LOGLINE_PEER_SILENT(1)), std::string::npos) << line;
    }
  const size_t fight = host.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  EXPECT_EQ(host.log.find(LOGLINE_PARTICIPANT_LEFT(0), fight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find(LOGLINE_OWN_PARTICIPANT_GONE(0), fight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find(LOGLINE_JUDGING_START, fight), std::string::npos) << host.log;
  EXPECT_NE(host.log.find(LOGLINE_RECORD_COUNTS_WINS(0, win, 1), fight), std::string::npos) << host.log;
  // The guest, resumed, finds the host gone and is back on its entry search.
  ExpectInOrder(guest.log,
                {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_LOG_WARNING " " LOGLINE_PEER_SILENT_QUIET(0),
                 LOGLINE_PARTICIPANT_LEFT_NOTICE(0, Alice HAS LEFT THE MATCH.),
                 LOGLINE_MATCH_FLOW_STEP(9, 15), LOGLINE_ONLINE_SCREEN_OPENED(3)},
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
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who << "\n" << run->log;
    for (const std::string& line : process_support::Lines(run->log))
      if (line.find(LOGLINE_LOG_WARNING) != std::string::npos) {
        EXPECT_NE(line.find(fmt::format(LOGLINE_PEER_SILENT({}), other)), std::string::npos)
            << who << ": " << line;
      }
    // The session failed by its time-out in the stalled frame, the other
    // peer went from playing to silent, and the failure was taken as that
    // peer's loss: the game's end began and the session was left.
    const size_t fight = run->log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
    ASSERT_NE(fight, std::string::npos) << who << "\n" << run->log;
    ExpectInOrder(run->log.substr(fight),
                  {LOGLINE_LOCKSTEP_TIMED_OUT_IN(-10003, 7, 5),
                   LOGLINE_LOG_WARNING " " + fmt::format(LOGLINE_PEER_SILENT_QUIET({}), other),
                   LOGLINE_PEER_EVENT_ENDS_GAME(5), LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0),
                   LOGLINE_ONLINE_SCREEN_OPENED(3)},
                  who);
    EXPECT_NE(run->log.find(LOGLINE_PEER_STATE_CHANGE(6, 9), fight), std::string::npos) << who << "\n"
                                                                                        << run->log;
    // Once: the silent peer is counted gone only once.
    EXPECT_EQ(process_support::CountOf(run->log, LOGLINE_WENT_SILENT), 1u) << who;
    EXPECT_EQ(run->log.find(LOGLINE_JUDGING_START, fight), std::string::npos) << who << "\n" << run->log;
  }
  // Only the guest's cable was pulled, at its road's frame (counted from its
  // fight's start), before the session timed out there.
  const int pullFrame = FightRunFrameOf(guest.log, scripted_roads::kPairGuestLeavesAfter);
  ASSERT_GE(pullFrame, 0) << guest.log;
  const std::string pulled = fmt::format(LOGLINE_PAD_SCRIPT_CABLE(pulled) "{}", pullFrame);
  EXPECT_EQ(host.log.find(LOGLINE_PAD_SCRIPT_NETWORK_CABLE), std::string::npos) << host.log;
  const size_t pull = guest.log.find(pulled);
  ASSERT_NE(pull, std::string::npos) << guest.log;
  EXPECT_GT(guest.log.find(LOGLINE_LOCKSTEP_TIMED_OUT(-10003)), pull) << guest.log;
  // Until the pull both played one match: at every match clock the guest
  // had reached by then, both consoles' states agree (after it each plays
  // on alone).
  uint32_t pullClock = 0;
  for (const std::string& line : process_support::Lines(guest.frameHashes))
    if (line.rfind(std::to_string(pullFrame) + " ", 0) == 0 &&
        line.find(process_support::kClockWord) != std::string::npos)
      pullClock = uint32_t(std::stoul(
          line.substr(line.find(process_support::kClockWord) + process_support::kClockWord.size())));
  ASSERT_GT(pullClock, 0u) << "the guest's match clock at the pull is not in its frame hashes";
  std::map<uint32_t, std::string> hostStates = StateByMatchClock(host.frameHashes);
  std::map<uint32_t, std::string> guestStates = StateByMatchClock(guest.frameHashes);
  std::erase_if(hostStates, [&](const auto& entry) { return entry.first >= pullClock; });
  std::erase_if(guestStates, [&](const auto& entry) { return entry.first >= pullClock; });
  EXPECT_GT(SharedClocksAgreeing(hostStates, guestStates), 0u);
  // The host wins by the departure and counts the win; it never counts
  // itself departed.
  const size_t hostFight = host.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  EXPECT_NE(host.log.find(LOGLINE_WIN_BY_DEPARTURE(0), hostFight), std::string::npos) << host.log;
  EXPECT_NE(host.log.find(LOGLINE_RECORD_COUNTS_WINS(0, win, 1), hostFight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find(LOGLINE_PARTICIPANT_LEFT(0), hostFight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find(LOGLINE_OWN_PARTICIPANT_GONE(0), hostFight), std::string::npos) << host.log;
  // The host's presses on its entry search still answer: a search and its
  // question again and again.
  ExpectInOrder(host.log.substr(host.log.find(LOGLINE_ONLINE_SCREEN_OPENED(3), hostFight)),
                {LOGLINE_ENTRY_SEARCH_STEP(4), LOGLINE_ENTRY_SEARCH_STEP(7), LOGLINE_ENTRY_SEARCH_STEP(4)},
                "host");
  // The guest shows the host's departure notice before its own leave, which
  // counts its own participant gone without a notice of its own.
  ExpectInOrder(guest.log.substr(pull),
                {LOGLINE_PARTICIPANT_LEFT_NOTICE(0, Alice HAS LEFT THE MATCH.),
                 LOGLINE_OWN_PARTICIPANT_GONE(1), LOGLINE_ONLINE_SCREEN_OPENED(3)},
                "guest");
  EXPECT_EQ(guest.log.find(LOGLINE_PARTICIPANT_LEFT(1), pull), std::string::npos) << guest.log;
  EXPECT_EQ(StopBroker(), 0);
}

// The guest's frame inputs are lost on the way from the middle of the fight
// on (its script's "inputs lost"), while everything else each console sends
// still arrives: the keep-alives keep both peers from falling silent (on the
// fixed clock a console whose held frames run on while the other's are
// slow can still hear nothing from it for the whole time-out, which counts
// it silent as well). Each console's lockstep stalls on the other's inputs,
// times out (-10003) and stops the session; the stop brings no input
// through, and a second time-out at the same frame counts the peer that
// held it up silent. That
// console judges the other's departure, leaves and deletes the session; the
// other console judges it too, by that second time-out of its own or by
// the lost connection of the console that left, whichever comes first (the
// lost connection can come before its own first time-out, and then fails
// its session by itself). Both
// end the match without its judging and are back on the online front end's
// entry search, where the host's presses still answer: the session is
// never stopped at one frame again and again. Neither logs an error, and
// the only warning is the one that counts the other silent.
TEST_F(OnlineMatchConsolesTest,
       TheGuestsInputsAreLostMidFightAndBothJudgeTheOtherGoneInsteadOfStoppingForGood) {
  const std::string hostScript = scripted_roads::CablePulledHostScript();
  const std::string guestScript =
      scripted_roads::DepartingGuestScript("inputs lost", scripted_roads::kCablePulledGuestCloseAfter);
  ConsoleRun host, guest;
  if (!RunPair(hostScript, guestScript, &host, &guest)) return;
  const std::string lost = fmt::format(LOGLINE_PAD_SCRIPT_INPUTS(lost on the way) "{}",
                                       FightRunFrameOf(guest.log, scripted_roads::kPairGuestLeavesAfter));
  EXPECT_EQ(host.log.find(LOGLINE_PAD_SCRIPT_FRAME_INPUTS), std::string::npos) << host.log;
  ASSERT_NE(guest.log.find(lost), std::string::npos) << guest.log;
  int countedSilent = 0;
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    const std::string other = run == &host ? "1" : "0";
    const std::string otherName = run == &host ? "Bob" : "Alice";
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who << "\n" << run->log;
    const size_t fight = run->log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
    ASSERT_NE(fight, std::string::npos) << who << "\n" << run->log;
    const std::string after = run->log.substr(fight);
    const std::string timedOut = LOGLINE_LOCKSTEP_TIMED_OUT_IN(-10003, 7, 5);
    const std::string stopping = LOGLINE_NETWORK_SESSION_TIMED_OUT;
    const std::string stopFrame = LOGLINE_LOCKSTEP_STOPPING_AT_FRAME;
    const std::string gameEnd = LOGLINE_PEER_EVENT_ENDS_GAME(5);
    const std::string notice =
        fmt::format(LOGLINE_PARTICIPANT_LEFT_NOTICE({}, {} HAS LEFT THE MATCH.), other, otherName);
    const std::string wentSilent = LOGLINE_LOG_WARNING " " + fmt::format(LOGLINE_PEER_SILENT({}), other);
    const std::string lostConnection = LOGLINE_LOCKSTEP_CONNECTION_START + other + LOGLINE_LOCKSTEP_IS_LOST;
    // The session fails once (its own stall's time-out, the other's silence
    // or its lost connection); the stop in order and the game's end begin
    // after it, in the order the frame's services take them, before the
    // notice of the other's departure.
    ExpectInOrder(after,
                  {timedOut, notice, LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0),
                   LOGLINE_ONLINE_SCREEN_OPENED(3)},
                  who);
    const size_t failed = after.find(timedOut);
    const size_t noticed = after.find(notice);
    for (const std::string& line : {stopping, stopFrame, gameEnd}) {
      const size_t at = after.find(line, failed);
      EXPECT_TRUE(at != std::string::npos && at < noticed) << who << ": " << line << "\n" << after;
    }
    // What judged the other gone comes before the game's end: its silence
    // (a stop that brought nothing through; or nothing at all from it for
    // the whole time-out, which on the fixed clock a console whose held
    // frames run on while the other's are slow can reach) or its lost
    // connection once it left.
    const size_t silent = after.find(wentSilent);
    const size_t gone = after.find(lostConnection);
    const size_t end = after.find(gameEnd);
    EXPECT_TRUE(std::min(silent, gone) < end) << who << "\n" << after;
    countedSilent += silent != std::string::npos ? 1 : 0;
    // The other is counted gone at most once; the session is stopped at
    // most once more after it, never again and again.
    for (const std::string& line : process_support::Lines(run->log))
      if (line.find(LOGLINE_LOG_WARNING) != std::string::npos) {
        EXPECT_NE(line.find(wentSilent.substr(std::strlen(LOGLINE_LOG_WARNING " "))), std::string::npos)
            << who << ": " << line;
      }
    EXPECT_LE(process_support::CountOf(run->log, LOGLINE_WENT_SILENT), 1u) << who << "\n" << run->log;
    EXPECT_LE(process_support::CountOf(run->log, LOGLINE_LOCKSTEP_STOPPING_AT), 2u) << who << "\n"
                                                                                    << run->log;
    EXPECT_LE(process_support::CountOf(run->log, LOGLINE_LOCKSTEP_TIMED_OUT_START), 3u) << who << "\n"
                                                                                        << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_JUDGING_START, fight), std::string::npos) << who << "\n" << run->log;
  }
  // The first console to judge the other gone, before anyone left, counted
  // it silent.
  EXPECT_GE(countedSilent, 1);
  // The host wins by the departure and its presses on the entry search
  // still answer.
  const size_t hostFight = host.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  EXPECT_NE(host.log.find(LOGLINE_WIN_BY_DEPARTURE(0), hostFight), std::string::npos) << host.log;
  ExpectInOrder(host.log.substr(host.log.find(LOGLINE_ONLINE_SCREEN_OPENED(3), hostFight)),
                {LOGLINE_ENTRY_SEARCH_STEP(4), LOGLINE_ENTRY_SEARCH_STEP(7), LOGLINE_ENTRY_SEARCH_STEP(4)},
                "host");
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
  ExpectOnlineScreensWaitsWhereTimed(host.log, road.host);
  ExpectOnlineScreensWaitsWhereTimed(guest.log, road.guest);
  for (const ConsoleRun* run : {&host, &guest})
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos)
        << (run == &host ? "host" : "guest") << "\n"
        << run->log;
  for (const std::string& line : process_support::Lines(host.log)) {
    if (line.find(LOGLINE_LOG_WARNING) != std::string::npos) {
      EXPECT_NE(line.find(LOGLINE_PEER_SILENT(1)), std::string::npos) << "host: " << line;
    }
  }
  for (const std::string& line : process_support::Lines(guest.log)) {
    EXPECT_EQ(line.find(LOGLINE_LOG_WARNING), std::string::npos) << "guest: " << line;
  }

  // Only the guest's link went down, at its road's frame (counted from its
  // fight's start).
  const int downFrame = FightRunFrameOf(guest.log, scripted_roads::kPairGuestLeavesAfter);
  ASSERT_GE(downFrame, 0) << guest.log;
  const std::string down = fmt::format(LOGLINE_PAD_SCRIPT_LINK(down) "{}", downFrame);
  EXPECT_EQ(host.log.find(LOGLINE_PAD_SCRIPT_NETWORK_LINK), std::string::npos) << host.log;
  const size_t lost = guest.log.find(down);
  ASSERT_NE(lost, std::string::npos) << guest.log;
  // The guest: its own departure ends its game at once; its lockstep never
  // times out and never stops in order, and the match ends without its
  // judging and without going back to the online menu.
  const std::string after = guest.log.substr(lost);
  ExpectInOrder(after,
                {LOGLINE_PEER_EVENT_ENDS_GAME(11) " (code 0x10000006)", LOGLINE_ONLINE_MATCH_SIDE_GONE,
                 LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0),
                 LOGLINE_REQUEST_HUB_SAYS(1, 30235, YOU ARE NO LONGER ONLINE.), LOGLINE_ONLINE_MENU_NO_LINK},
                "guest");
  EXPECT_EQ(after.find(LOGLINE_LOCKSTEP_TIMED_OUT_START), std::string::npos) << after;
  EXPECT_EQ(after.find(LOGLINE_LOCKSTEP_STOPPING), std::string::npos) << after;
  EXPECT_EQ(after.find(LOGLINE_JUDGING_START), std::string::npos) << after;
  EXPECT_EQ(after.find(LOGLINE_ONLINE_SCREEN_OPENED(3)), std::string::npos) << after;
  EXPECT_EQ(process_support::CountOf(guest.log, LOGLINE_PEER_EVENT_REASON(11)), 1u) << guest.log;
  // The guest's own key reported gone, and then its own leave, count its own
  // participant gone without a notice: it shows no "HAS LEFT THE MATCH." for
  // its own player, nor for the host's, who has not left.
  ExpectInOrder(after,
                {LOGLINE_ONLINE_PEER_LEFT(1, 0x20000002), LOGLINE_OWN_PARTICIPANT_GONE(1),
                 LOGLINE_ONLINE_MATCH_SIDE_GONE, LOGLINE_ONLINE_MATCH_STATE(7, 8),
                 LOGLINE_OWN_PARTICIPANT_GONE(1), LOGLINE_ONLINE_MATCH_STATE(8, 9)},
                "guest");
  const std::string departureText = sample_data::SampleTextOf(match_data::kDepartureTextId);
  ASSERT_NE(departureText.find("%s"), std::string::npos);
  const std::string leftTail = departureText.substr(departureText.find("%s") + 2);
  EXPECT_EQ(guest.log.find(leftTail), std::string::npos) << guest.log;
  EXPECT_EQ(guest.log.find(LOGLINE_PARTICIPANT_NOTICE), std::string::npos) << guest.log;

  // The host: the stop begins right after the time-out and settles at its
  // own stop frame before the session is left.
  const size_t fight = host.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << host.log;
  const std::string hostFight = host.log.substr(fight);
  ExpectInOrder(
      hostFight,
      {LOGLINE_LOCKSTEP_TIMED_OUT_IN(-10003, 7, 5), LOGLINE_LOG_WARNING " " LOGLINE_PEER_SILENT_QUIET(1),
       LOGLINE_PEER_EVENT_ENDS_GAME(5), LOGLINE_NETWORK_SESSION_TIMED_OUT, LOGLINE_LOCKSTEP_STOPPING_AT_FRAME,
       LOGLINE_LOCKSTEP_STOP_SETTLED, LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0),
       LOGLINE_ONLINE_SCREEN_OPENED(3)},
      "host");
  const std::regex stopping(LOGLINE_LOCKSTEP_STOPPING_AT_FRAME "([0-9]+)");
  const std::regex settled(LOGLINE_LOCKSTEP_STOP_SETTLED "([0-9]+)");
  std::smatch begun, resolved;
  ASSERT_TRUE(std::regex_search(hostFight, begun, stopping)) << hostFight;
  ASSERT_TRUE(std::regex_search(hostFight, resolved, settled)) << hostFight;
  EXPECT_GT(std::stoul(begun[1].str()), 0u);
  EXPECT_EQ(resolved[1].str(), begun[1].str());
  EXPECT_EQ(process_support::CountOf(host.log, LOGLINE_LOCKSTEP_STOPPING_AT), 1u);
  EXPECT_EQ(process_support::CountOf(host.log, LOGLINE_WENT_SILENT), 1u);
  EXPECT_NE(host.log.find(LOGLINE_WIN_BY_DEPARTURE(0), fight), std::string::npos) << host.log;
  EXPECT_NE(host.log.find(LOGLINE_RECORD_COUNTS_WINS(0, win, 1), fight), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find(LOGLINE_JUDGING_START, fight), std::string::npos) << host.log;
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
  ExpectInOrder(guest.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(6), LOGLINE_HOSTS_PROBED(1, started),
                 LOGLINE_ONLINE_SCREEN_STATE(6, 2, 29), LOGLINE_ONLINE_SCREEN_STATE(6, 2, 32),
                 LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_LOBBY_RECORD_STATES(9, 4)},
                "guest");
  const size_t joined = guest.log.find(LOGLINE_ONLINE_SCREEN_OPENED(5));
  EXPECT_GT(guest.log.find(LOGLINE_ONLINE_SCREEN_OPENED(3)), joined) << guest.log;
  EXPECT_EQ(guest.log.find(LOGLINE_ONLINE_SCREEN_OPENED(2)), std::string::npos) << guest.log;
  EXPECT_GT(guest.log.find(LOGLINE_ENTRY_SEARCH), joined) << guest.log;
  EXPECT_EQ(guest.log.find(LOGLINE_ONLINE_REQUEST_KIND(17)), std::string::npos) << guest.log;
  // The host's session was there for the whole join: the host never went
  // back from its lobby before the match.
  const size_t hostFight = host.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(hostFight, std::string::npos) << host.log;
  EXPECT_GT(host.log.find(LOGLINE_ONLINE_SCREEN_OPENED(3), host.log.find(LOGLINE_ONLINE_SCREEN_OPENED(5))),
            hostFight);
  // Both read the same words at every common exchange clock, the other's
  // Y (the first word it published) among them, and the frame hashes agree
  // at every common match clock. Its later A's come from a little before
  // the bell, so the match may end before an exchange reads the last.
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
    guestSeen = guestSeen || words.find(") " + guestWords.front() + " (1)") != std::string::npos;
  EXPECT_TRUE(guestSeen) << guestWords.front();
  const auto hostStates = StateByMatchClock(host.frameHashes);
  const auto guestStates = StateByMatchClock(guest.frameHashes);
  ASSERT_FALSE(hostStates.empty());
  ASSERT_FALSE(guestStates.empty());
  const size_t shared = SharedClocksAgreeing(hostStates, guestStates);
  EXPECT_GE(2 * shared, hostStates.size()) << shared << " clocks in common";
  EXPECT_GE(2 * shared, guestStates.size()) << shared << " clocks in common";
  // The judges' cards and the winner are the same on both.
  for (const std::string& line : {std::string(LOGLINE_JUDGING_START), std::string(LOGLINE_VICTORY_START)}) {
    const size_t h = host.log.find(line), g = guest.log.find(line);
    ASSERT_NE(h, std::string::npos) << line << "\n" << host.log;
    ASSERT_NE(g, std::string::npos) << line << "\n" << guest.log;
    EXPECT_EQ(host.log.substr(h, host.log.find('\n', h) - h),
              guest.log.substr(g, guest.log.find('\n', g) - g));
  }
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace
