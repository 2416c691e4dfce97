// The front end's sign-in prompt through the real program on the sample
// data: the console could not read the player's profile as the game
// started, so the front end asks for a press before it goes on; the press
// reads the profile again and the new player's screens open, while a front
// end nobody presses at stays at the prompt.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads_sign_in.h"
#include "shell/tests/state_records.h"

namespace {

using process_support::RunResult;
using process_support::Words;

constexpr int kRunTimeoutSeconds = 600;
// Frames the unpressed prompt is left alone before the close.
constexpr int kUnpressedCloseAfter = 400;

class SignInPromptTest : public process_support::GameRunFixture {
 protected:
  SignInPromptTest() : GameRunFixture("sign_in_prompt") {}

  // A run of `script` with the road's flags, its frames' hashes beside it.
  RunResult Run(const std::string& script, const std::string& name) const {
    const std::filesystem::path scriptFile = dir_ / (name + ".pad.txt");
    std::ofstream(scriptFile) << script;
    process_support::GameRun run =
        DebugRunOf(scriptFile, dir_ / (name + ".log"), dir_ / (name + "_user"), kRunTimeoutSeconds);
    run.flags = Words(scripted_roads::kSignInPromptFlags);
    run.frameHashFile = dir_ / (name + ".hashes.txt");
    run.stderrFile = dir_ / (name + ".stderr.txt");
    return RunGame(run);
  }

  // The screens of the wait catalogue the run showed, in order, each once
  // where it shows again straight after itself.
  static std::vector<std::string> ScreensShown(const RunResult& r) {
    std::vector<std::string> names;
    for (const state_records::Record& screen : state_records::Of(r.state, state_records::kind::kScreen))
      if (names.empty() || names.back() != screen.Word("name")) names.push_back(screen.Word("name"));
    return names;
  }

  // The top-level sequence the run's last frame ran ("frame sequence hash").
  static std::string LastSequence(const RunResult& r) {
    if (r.frameHashLines.empty()) return {};
    const std::vector<std::string> words = Words(r.frameHashLines.back());
    return words.size() >= 2 ? words[1] : std::string();
  }
};

TEST_F(SignInPromptTest, ThePressTakesTheProfileAndTheNewPlayersScreensOpen) {
  const RunResult r = Run(scripted_roads::SignInPromptScript(), "pressed");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The prompt waited for the press, and the new player's screens opened
  // after it: the sequence the run ended in.
  EXPECT_EQ(ScreensShown(r), (std::vector<std::string>{"title", "sign_in", "set_b"}))
      << state_records::Text(r.state);
  EXPECT_EQ(LastSequence(r), "ScreenSetB");
}

TEST_F(SignInPromptTest, WithoutAPressTheFrontEndStaysAtThePrompt) {
  std::string script;
  scripted_roads::AppendTitlePresses(&script, scripted_roads::kOnlineTitlePressAfter);
  scripted_roads::AppendWait(&script, scripted_roads::kSignInPromptWait);
  scripted_roads::AppendCloseAfterWait(&script, kUnpressedCloseAfter);
  const RunResult r = Run(script, "unpressed");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(ScreensShown(r), (std::vector<std::string>{"title", "sign_in"}))
      << "nothing after the prompt before a press\n"
      << state_records::Text(r.state);
  EXPECT_EQ(LastSequence(r), "Sequence") << "the front end's own sequence, not the new player's screens";
}

}  // namespace
