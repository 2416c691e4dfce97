// What the tests that run the program through the start-up's load of a save
// share: the helpers they read and write saves with, and the frames their
// runs are bounded by.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/tests/game_run_fixture.h"
#include "shell/tests/process_support.h"
#include "shell/tests/scripted_roads.h"

namespace save_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::ReadFileBytes;
using process_support::RunResult;
using process_support::SaveFileIn;
using process_support::WriteFileBytes;

// A run of the scripted road to the start-up's load ends well within this.
constexpr int kRunTimeoutSeconds = 300;
// A frame by which the start-up's load has asked its question (shown its
// first box): some 700 frames after the title takes START.
constexpr int kLoadAskedBy = 1400;

// A run fixture whose runs go on a user folder of the test's own.
class SaveRunFixture : public process_support::GameRunFixture {
 protected:
  using GameRunFixture::GameRunFixture;

  // The run of `script` on the user folder `users`; its script and log lie
  // in the test's folder (the log of an earlier run removed).
  process_support::GameRun UserRunOf(const std::string& script, const fs::path& users) const {
    const fs::path scriptFile = dir_ / "script.txt";
    const fs::path log = dir_ / "game.log";
    std::ofstream(scriptFile) << script;
    fs::remove(log);
    process_support::GameRun run = RunOf(scriptFile, log, kRunTimeoutSeconds);
    run.userData = users;
    return run;
  }

  // The test's user folder, a fresh copy of `fresh`.
  fs::path UsersCopiedFrom(const fs::path& fresh) const {
    const fs::path users = dir_ / "users";
    fs::remove_all(users);
    fs::copy(fresh, users, fs::copy_options::recursive);
    return users;
  }
};

}  // namespace save_test
