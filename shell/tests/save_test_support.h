// What the tests that run the program through the start-up's load of a save
// share: the helpers they read and write saves with, and the frames their
// runs are bounded by.
#pragma once

#include <cstdint>
#include <filesystem>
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
// first box): a few hundred frames after the title's press window.
constexpr int kLoadAskedBy = scripted_roads::kTitlePressLast + 500;

}  // namespace save_test
