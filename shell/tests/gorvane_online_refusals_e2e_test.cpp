// Two consoles whose session service refuses: a request, a join, the
// standings or a member update, and a join whose look-up fails.
#include "engine/core/log_lines.h"
#include "online/frontend/online_frontend_data.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/online_consoles_test.h"

namespace {

class JoinLookUpConsoleTest : public OnlineMatchConsolesTest {};

// A console started into an accepted invitation, a session its launch data
// names, whose look-up the session service fails (the road's broker script
// answers the look-up, the console's first request of its kind, with a
// failure: the session is gone). The join screen's look-up ends failed; the
// outcome the library gives it (class 3, message 30203) shows the join
// screen's notice with its text, and once the notice has gone the screen
// leaves to the online menu. The console never reaches a session screen and
// logs no error and no warning.
TEST_F(JoinLookUpConsoleTest, AJoinWhoseSessionLookUpFailsShowsTheJoinNoticeAndGoesBack) {
  const road_writer::RoadPair road = PairRoad("online_join_gone");
  UseRoadFlags(road);
  std::string broker;
  if (!StartPairServices(&broker)) return;
  const ConsoleRun guest = RunConsole("guest", road.guest.script, ConsoleFlags(false, broker));
  EXPECT_EQ(guest.exitCode, 0) << guest.stderrText;
  EXPECT_EQ(guest.log.find(LOGLINE_LOG_ERROR), std::string::npos) << guest.log;
  EXPECT_EQ(guest.log.find(LOGLINE_LOG_WARNING), std::string::npos) << guest.log;
  ExpectInOrder(guest.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(6),
                 LOGLINE_ONLINE_LAYER_REQUEST_FAILED(17, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000008),
                 "text 30203 \"THE SESSION COULD NOT BE FOUND OR JOINED.\"",
                 LOGLINE_ONLINE_SCREEN_IN_STATE(6, 4), LOGLINE_ONLINE_SCREEN_OPENED(2)},
                "guest");
  ExpectInOrder(guest.log, road.guest.reaches, "guest");
  // The notice shows for its whole time before the screen leaves.
  const size_t notice = guest.log.find(LOGLINE_REQUEST_TEXT_ID(30203));
  ASSERT_NE(notice, std::string::npos);
  EXPECT_GT(guest.log.find(LOGLINE_ONLINE_SCREEN_IN_STATE(6, 4), notice), notice);
  EXPECT_EQ(guest.log.find(LOGLINE_ONLINE_SCREEN_OPENED(5)), std::string::npos) << guest.log;
  // The close waited for the online menu to take presses again.
  const int menuBack = process_support::LastWaitEnd(guest.log, "online_menu_opened");
  ASSERT_GT(menuBack, 0) << guest.log;
  EXPECT_EQ(process_support::Lines(guest.frameHashes).size(),
            size_t(menuBack + scripted_roads::kLookUpFailedCloseAfter + 1));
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
  const char* backShown;  // the event of that screen's showing, which the close waits for
  int closeAfter;         // the close's frames after that wait's end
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
    {"Create", "online_create_refused", true, 13, 0x40000008, 30204, 4, 3, LOGLINE_ONLINE_SCREEN_OPENED(5),
     "entry_search_opened", scripted_roads::kCreateRefusedCloseAfter},
    {"Search", "online_search_refused", false, 16, 0x40000006, 30205, 3, 2, "entry search listed",
     "online_menu_opened", scripted_roads::kSearchRefusedCloseAfter},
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
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_WARNING), std::string::npos) << run.log;
  const std::string text = sample_data::SampleTextOf(c.noticeText);
  ASSERT_FALSE(text.empty());
  ExpectInOrder(
      run.log,
      {fmt::format(LOGLINE_ONLINE_SCREEN_OPENED({}), c.screen),
       fmt::format(LOGLINE_ONLINE_LAYER_REQUEST_FAILED({}, 0) LOGLINE_ONLINE_REQUEST_STATE(3) "{:#x})",
                   c.requestKind, c.resultCode),
       fmt::format("text {} \"{}\"", c.noticeText, text),
       fmt::format(LOGLINE_ONLINE_SCREEN_IN_STATE({}, 4), c.screen),
       fmt::format(LOGLINE_ONLINE_SCREEN_OPENED({}), c.backTo)},
      name);
  ExpectInOrder(run.log, own.reaches, name);
  // Only the one request failed, and nothing came of it.
  EXPECT_EQ(process_support::CountOf(run.log, LOGLINE_ONLINE_REQUEST_USER_FAILED(0)), 1u) << run.log;
  EXPECT_EQ(run.log.find(c.neverLogged), std::string::npos) << run.log;
  // The close waited for the screen gone back to.
  const int back = process_support::LastWaitEnd(run.log, c.backShown);
  ASSERT_GT(back, 0) << run.log;
  EXPECT_EQ(process_support::Lines(run.frameHashes).size(), size_t(back + c.closeAfter + 1));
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
    {"NotFound", 0x80155201, 0x40000003, 30203, LOGLINE_ONLINE_SCREEN_OPENED(2)},
    {"NotJoinedNow", 0x80155100, 0x40000008, 30203, LOGLINE_ENTRY_SEARCH_STEP(2)},
    {"Full", 0x80155202, 0x20000003, 30202, LOGLINE_ENTRY_SEARCH_STEP(2)},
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
      {LOGLINE_ENTRY_SEARCH_STEP(10), LOGLINE_ONLINE_SCREEN_STATE(3, 2, 29),
       fmt::format(LOGLINE_ONLINE_LAYER_REQUEST_FAILED(18, 0) LOGLINE_ONLINE_REQUEST_STATE(3) "{:#x})",
                   c.resultCode),
       fmt::format("text {} \"{}\"", c.noticeText, text), c.back, LOGLINE_ENTRY_SEARCH_STEP(10),
       LOGLINE_ONLINE_SCREEN_OPENED(5), LOGLINE_MATCH_FLOW_STEP(2, 4)},
      "guest");
  if (roadsOwn) ExpectInOrder(guest.log, road.guest.reaches, "guest");
  // Its record's lock-in waited for the lobby the later join opened.
  ExpectInOrder(guest.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(5), " waited for lobby_opened until frame ",
                 LOGLINE_MATCH_FLOW_STEP(2, 4)},
                "guest");
  // The refused join never reached the session screen.
  const size_t failed = guest.log.find(LOGLINE_ONLINE_REQUEST_FAILED(18, 0));
  ASSERT_NE(failed, std::string::npos);
  EXPECT_GT(guest.log.find(LOGLINE_ONLINE_SCREEN_OPENED(5)), failed) << guest.log;
  EXPECT_EQ(process_support::CountOf(guest.log, LOGLINE_ONLINE_REQUEST_USER_FAILED(0)), 1u) << guest.log;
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
    ExpectInOrder(
        run->log,
        {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_SESSION_STATS_MODE(),
         LOGLINE_ONLINE_LAYER_REQUEST_FAILED(36, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000001),
         LOGLINE_SESSION_STATS_REST_NOT_WRITTEN, LOGLINE_SESSION_IS_DELETED, LOGLINE_ONLINE_SCREEN_OPENED(3)},
        who);
    EXPECT_EQ(run->log.find(LOGLINE_REQUEST_TEXT_ID(30200)), std::string::npos) << who << "\n" << run->log;
  }
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace

namespace {

class RefusedDeleteConsolesTest : public OnlineConsolesTest {};

// One online match whose session's delete the session service refuses at
// its end as not possible now (the road's host scripts the broker to fail
// the host's first delete): a refusal of that kind counts as done, so the
// host's session is deleted without a failure or a notice, and both consoles
// go on from the judging and results to the entry search.
TEST_F(RefusedDeleteConsolesTest, ARefusedDeleteCountsAsDoneAndBothConsolesGoOn) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_delete_refused", &host, &guest)) return;
  // The script goes to the broker just before the host's delete, whose task
  // takes the refusal as done; the session ends deleted.
  ExpectInOrder(host.log,
                {LOGLINE_SESSION_LEFT, LOGLINE_BROKER_SCRIPTED_FAILURE(1, 3, 0x80155100),
                 LOGLINE_SESSION_DELETE_ANSWER_DONE(0x80155100), LOGLINE_SESSION_DELETED(0x0),
                 LOGLINE_ONLINE_SCREEN_OPENED(3)},
                "host");
  EXPECT_EQ(process_support::CountOf(host.log, LOGLINE_SESSION_LEFT), 1u) << host.log;
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    EXPECT_EQ(run->log.find(LOGLINE_REQUEST_TEXT_ID(30203)), std::string::npos) << who << "\n" << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_SESSION_DELETE_FAILED), std::string::npos) << who << "\n" << run->log;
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
// that change as not possible now: the host's own change only, so the other
// console's update, sent at the same time, never takes the refusal whichever
// reaches the service first. The host's request (kind 42) ends failed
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
                {LOGLINE_PLATFORM_MEMBERS(1, remote, joined, allowed), LOGLINE_SESSION_SCREEN_STATE(20),
                 LOGLINE_ONLINE_LAYER_REQUEST_FAILED(42, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x40000008),
                 fmt::format("text 30203 \"{}\"", joinText), LOGLINE_ONLINE_SCREEN_STATE(5, 2, 9),
                 LOGLINE_ONLINE_SCREEN_IN_STATE(5, 4), LOGLINE_SESSION_LEFT, LOGLINE_SESSION_DELETED(0x0),
                 LOGLINE_ONLINE_SCREEN_OPENED(3)},
                "host");
  ExpectInOrder(
      guest.log,
      {LOGLINE_SESSION_SCREEN_STATE(20),
       LOGLINE_ONLINE_LAYER_REQUEST_FAILED(42, 0) LOGLINE_ONLINE_REQUEST_FAILED_WITH(3, 0x10000006),
       fmt::format("text {} \"{}\"", frontend_data::kNoticeSessionEntriesFailed, lobbyText),
       LOGLINE_ONLINE_SCREEN_IN_STATE(5, 4), LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3)},
      "guest");
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    // Only the update failed, once, and no match started.
    EXPECT_EQ(process_support::CountOf(run->log, LOGLINE_ONLINE_REQUEST_USER_FAILED(0)), 1u) << who << "\n"
                                                                                             << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_MATCH_FLOW_STEP(2, 4)), std::string::npos) << who << "\n" << run->log;
  }
  // The host's notice is the failure's own, not the lobby's.
  EXPECT_EQ(
      host.log.find(fmt::format(LOGLINE_REQUEST_TEXT_ID({}), frontend_data::kNoticeSessionEntriesFailed)),
      std::string::npos)
      << host.log;
  EXPECT_EQ(StopBroker(), 0);
}

// The host's add of the other console's player, once that player is ready,
// refused by the session service (the road's script refuses the host's
// second change of its session, and the host's own only: the other
// console's join changes the session at the same time and is never the one
// refused, whichever reaches the service first): the host's library leaves the session on
// its own and reports the host's own key gone. The host's lobby, waiting for
// the other player, shows the notice a refused member update shows (the
// session could not be joined); once it has gone the session screen leaves,
// the session is left and deleted and the entry search is back. The other
// console meets a session whose host has gone: its library has left the
// session too, it shows the notice that the host left once (or, when its
// join ended unready before the departure came, that the session could not
// be joined), and once that has gone the session is left and deleted and
// it is back where a search starts. Which of its screens shows the notice
// is the two consoles' timing: the entry search while its join still
// waits, or the lobby when the join was through just before the host left
// (the lobby then waits on a host that is gone). Neither starts the match.
TEST_F(RefusedMemberUpdateConsolesTest, ARefusedAddAtTheReadyShowsTheNoticeAndBothConsolesLeaveTheSession) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_ready_add_refused", &host, &guest)) return;
  const std::string joinText = sample_data::SampleTextOf(uint32_t(frontend_data::kNoticeSessionLost));
  const std::string leftText = sample_data::SampleTextOf(uint32_t(frontend_data::kNoticeHostLeft));
  ASSERT_FALSE(joinText.empty());
  ASSERT_FALSE(leftText.empty());
  const std::string notice = fmt::format("text {} \"{}\"", frontend_data::kNoticeSessionLost, joinText);
  // The other console is told that the host left.
  const std::string hostLeft = fmt::format("text {} \"{}\"", frontend_data::kNoticeHostLeft, leftText);
  ExpectInOrder(
      host.log,
      {LOGLINE_SESSION_SCREEN_STATE(10), LOGLINE_BANNER_SHOWS(Bob HAS JOINED.),
       LOGLINE_BROKER_SCRIPTED_FAILURE(1, 8, 0x80155100) LOGLINE_BROKER_SCRIPTED_OWN,
       LOGLINE_ONLINE_PEER_LEFT(0, 0x2000000b), LOGLINE_LOBBY_HOST_LEFT(10), notice,
       LOGLINE_ONLINE_SCREEN_STATE(5, 2, 9), LOGLINE_ONLINE_SCREEN_IN_STATE(5, 4), LOGLINE_SESSION_LEFT,
       LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ONLINE_SCREEN_STATE(3, 2, 10)},
      "host");
  EXPECT_EQ(process_support::CountOf(host.log, notice), 1u) << host.log;
  // The other console: one notice once its join met the host's departure,
  // its library out of the session, the session left and deleted after the
  // notice, and a screen a search starts from back (the online menu after
  // the entry search's notice, the entry search after the lobby's). The
  // notice says that the host left; only a join whose lobby could not be
  // reached before the host's departure was known shows that the session
  // could not be joined.
  ExpectInOrder(guest.log, {LOGLINE_ONLINE_SCREEN_STATE(3, 2, 29)}, "guest");
  const size_t leftNotice = guest.log.find(hostLeft), joinNotice = guest.log.find(notice);
  const size_t guestNotice = std::min(leftNotice, joinNotice);
  ASSERT_NE(guestNotice, std::string::npos) << guest.log;
  const size_t departure = guest.log.find(LOGLINE_ONLINE_PEER_LEFT(0, 0x2000000b));
  EXPECT_NE(departure, std::string::npos) << guest.log;
  if (guestNotice == joinNotice) EXPECT_LT(joinNotice, departure) << guest.log;
  EXPECT_NE(guest.log.find(LOGLINE_ONLINE_PEER_LEFT(1, 0x20000002)), std::string::npos) << guest.log;
  const size_t guestDeleted = guest.log.find(LOGLINE_SESSION_DELETED(0x0), guestNotice);
  ASSERT_NE(guestDeleted, std::string::npos) << guest.log;
  // Once: a later notice is a new join's, of the listing the host left but
  // had not yet deleted (below).
  const std::string beforeDeleted = guest.log.substr(0, guestDeleted);
  EXPECT_EQ(
      process_support::CountOf(beforeDeleted, hostLeft) + process_support::CountOf(beforeDeleted, notice), 1u)
      << guest.log;
  const size_t lobbyOpened = guest.log.find(LOGLINE_ONLINE_SCREEN_OPENED(5));
  if (lobbyOpened == std::string::npos || lobbyOpened > guestNotice) {
    EXPECT_EQ(lobbyOpened, std::string::npos) << guest.log;
    EXPECT_NE(guest.log.find(LOGLINE_ONLINE_SCREEN_OPENED(2), guestDeleted), std::string::npos) << guest.log;
  } else {
    ExpectInOrder(
        guest.log.substr(lobbyOpened),
        {LOGLINE_LOBBY_HOST_LEFT(), hostLeft, LOGLINE_ONLINE_SCREEN_IN_STATE(5, 4), LOGLINE_SESSION_LEFT,
         LOGLINE_SESSION_DELETED(0x0), LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_ENTRY_SEARCH_STEP(2)},
        "guest");
  }
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    // No request of the front end failed and no match started. The other
    // console's A's go on for a while from its listing; once it is back on
    // the entry search they may meet a new listing of the session the host
    // left but has not yet deleted, whose join then fails with its notice:
    // its requests count up to its session's deletion.
    const std::string checked = run == &host ? run->log : run->log.substr(0, guestDeleted);
    EXPECT_EQ(checked.find(LOGLINE_ONLINE_REQUEST_USER_FAILED(0)), std::string::npos) << who << "\n"
                                                                                      << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_MATCH_FLOW_STEP(2, 4)), std::string::npos) << who << "\n" << run->log;
    EXPECT_EQ(
        run->log.find(fmt::format(LOGLINE_REQUEST_TEXT_ID({}), frontend_data::kNoticeSessionEntriesFailed)),
        std::string::npos)
        << who << "\n"
        << run->log;
  }
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace
