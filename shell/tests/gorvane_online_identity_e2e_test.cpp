// A player whose console lost its identity (its file replaced, deleted or
// cut short): the session broker has the player registered under the
// identity the console had before, refuses the new one, and the console
// says why on its screen and in its log; once the broker's operator
// releases the player (session_broker --forget_player), the player's next
// try registers the new identity and plays online again.
#include <sys/wait.h>

#include <fstream>
#include <optional>
#include <random>

#include "engine/core/log_lines.h"
#include "online/frontend/online_frontend_data.h"
#include "runtime/xapi/console_identity.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/online_consoles_test.h"

namespace {

class IdentityConsoleTest : public OnlineConsolesTest {
 protected:
  // The console's road into the lobby of a session of its own, closed a
  // while after the lobby takes presses.
  static std::string LobbyScript() {
    std::string script = scripted_roads::OnlineSearchRoad();
    scripted_roads::AppendOwnSessionCreate(&script);
    scripted_roads::AppendWait(&script, scripted_roads::kLobbyOpenedWait);
    scripted_roads::AppendCloseAfterWait(&script, 300);
    return script;
  }

  // The identity file the console keeps in its user folder (under its
  // XDG_DATA_HOME); empty when it made none.
  fs::path IdentityFile(const std::string& name) const {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(Home(name) / "xdg", ec))
      if (entry.path().filename() == zorn::xapi::kIdentityFileName) return entry.path();
    return {};
  }

  // The console's user folder emptied (each road starts from a console
  // without a saved game), its identity file then holding `identity`, or
  // none without one.
  void KeepOnlyIdentity(const fs::path& file, const std::optional<std::string>& identity) const {
    std::error_code ec;
    fs::remove_all(Home("host") / "xdg", ec);
    if (!identity) return;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << *identity;
  }

  // Runs the broker program on the test's data file with `flag`: its exit
  // code and what it printed.
  int RunBrokerProgram(const std::string& flag, std::string* printed) const {
    const fs::path out = dir_ / "broker_program.txt";
    const std::string command = std::string(GORVANE_SESSION_BROKER_PATH) + " " + flag +
                                " --data=" + (dir_ / "broker.sqlite").string() + " >" + out.string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    *printed = process_support::ReadFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// How the console lost its identity; the identity file it starts with then
// (none: no file).
struct LostIdentityCase {
  const char* name;
  std::optional<std::string> file;
  bool setAside;  // the console sets the file aside and makes a new identity
};

std::string RandomBytes(size_t n) {
  std::string bytes(n, '\0');
  std::mt19937 random(118);
  for (char& c : bytes) c = char(random());
  return bytes;
}

class LostIdentityConsoleTest : public IdentityConsoleTest,
                                public testing::WithParamInterface<LostIdentityCase> {};

// The file replaced by 32 other bytes (a restored backup of another
// console): a well-formed identity the broker does not know for the player;
// deleted (a new user folder): the console makes a new one; cut to five
// bytes: the console sets it aside, names it and makes a new one. Each way
// the broker refuses the player's hello under the new identity.
const LostIdentityCase kLostIdentities[] = {
    {"Replaced", RandomBytes(32), false},
    {"Deleted", std::nullopt, false},
    {"FiveBytes", RandomBytes(5), true},
};

TEST_P(LostIdentityConsoleTest, ThePlayerIsToldWhyAndPlaysAgainOnceTheOperatorReleasesThePlayer) {
  const LostIdentityCase& c = GetParam();
  std::string broker;
  if (!StartPairServices(&broker)) return;
  const std::vector<std::string> flags = ConsoleFlags(true, broker);
  // The player's first run registers the console's identity at its hello.
  const ConsoleRun first = RunConsole("host", LobbyScript(), flags);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ExpectInOrder(first.log, {LOGLINE_ONLINE_SCREEN_OPENED(5)}, "first run");
  const fs::path identity = IdentityFile("host");
  ASSERT_FALSE(identity.empty()) << "no identity file was kept";

  KeepOnlyIdentity(identity, c.file);
  const ConsoleRun refused = RunConsole("host", scripted_roads::CreateRefusedScript(), flags);
  ASSERT_EQ(refused.exitCode, 0) << refused.stderrText;
  const std::string text = sample_data::SampleTextOf(frontend_data::kNoticeIdentityRefused);
  ASSERT_FALSE(text.empty());
  // The log names the cause and the way back in; the create's notice is
  // the refusal's, and the screen goes back to the entry search as after a
  // create that cannot be done. No lobby opened.
  ExpectInOrder(refused.log,
                {LOGLINE_ONLINE_SCREEN_OPENED(3), LOGLINE_BROKER_REFUSES_IDENTITY "0x0009000000000101",
                 LOGLINE_ONLINE_LAYER_REQUEST_FAILED(13, 0),
                 fmt::format("text {} \"{}\"", frontend_data::kNoticeIdentityRefused, text),
                 LOGLINE_ONLINE_SCREEN_IN_STATE(4, 4), LOGLINE_ONLINE_SCREEN_OPENED(3)},
                "refused run");
  EXPECT_NE(refused.log.find("--forget_player=0x9000000000101"), std::string::npos) << refused.log;
  EXPECT_EQ(refused.log.find(LOGLINE_ONLINE_SCREEN_OPENED(5)), std::string::npos) << refused.log;
  EXPECT_EQ(refused.log.find(LOGLINE_REQUEST_TEXT_ID(30200)), std::string::npos) << refused.log;
  // The console's identity now: the file it started with, or a new one it
  // made and kept (the bad file beside it, whole).
  const std::string now = process_support::ReadFile(identity);
  ASSERT_EQ(now.size(), 32u);
  if (c.file && !c.setAside) EXPECT_EQ(now, *c.file);
  if (c.setAside) {
    EXPECT_EQ(process_support::ReadFile(identity.string() + ".bad"), *c.file);
    EXPECT_NE(refused.log.find("is not a console identity (5 bytes); it is set aside as"), std::string::npos)
        << refused.log;
  }

  // The operator releases the player while the broker runs; a release of a
  // player the broker does not know changes nothing and says so.
  std::string printed;
  EXPECT_EQ(RunBrokerProgram("--forget_player=0x0009000000000101", &printed), 0) << printed;
  EXPECT_NE(printed.find("released the player 0x0009000000000101"), std::string::npos) << printed;
  EXPECT_EQ(RunBrokerProgram("--forget_player=0x0009000000000999", &printed), 0) << printed;
  EXPECT_NE(printed.find("not registered"), std::string::npos) << printed;

  // The player's next run, under the identity its console has now,
  // registers it and reaches the lobby of a session of its own.
  KeepOnlyIdentity(identity, now);
  const ConsoleRun again = RunConsole("host", LobbyScript(), flags);
  ASSERT_EQ(again.exitCode, 0) << again.stderrText;
  ExpectInOrder(again.log, {LOGLINE_ONLINE_SCREEN_OPENED(5)}, "run after the release");
  EXPECT_EQ(again.log.find(LOGLINE_BROKER_REFUSES_IDENTITY), std::string::npos) << again.log;
  EXPECT_EQ(again.log.find(LOGLINE_LOG_ERROR), std::string::npos) << again.log;
  EXPECT_EQ(StopBroker(), 0);
}

INSTANTIATE_TEST_SUITE_P(LostIdentity, LostIdentityConsoleTest, testing::ValuesIn(kLostIdentities),
                         [](const testing::TestParamInfo<LostIdentityCase>& info) {
                           return info.param.name;
                         });

}  // namespace
