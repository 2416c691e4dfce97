// The whole program on the sample data, run as a process the way a player
// starts it (SDL's offscreen driver, the fixed test clock, a pad script):
// - the boot to the front end's first interactive frame (the mode menu up,
//   after a START press taken as soon as the title screen takes one): the
//   child's CPU time (target: under 1 s);
// - the peak resident memory of a whole scripted run, title screen through
//   a match against the computer and back to the front end (target: under
//   512 MB, the console's memory);
// - a match frame on the game thread (every task, the command generation
//   for the render thread): the median host time of the game thread's work
//   over the match scene's frames of that run (target: under 1 ms, 6% of a
//   60 Hz frame).
// Each iteration is one run; the reported time is the child's CPU time
// (user and system), not the wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  int exitCode = -1;
  double cpuSeconds = 0;
  double peakMegabytes = 0;
};

fs::path BenchDirectory() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("gorvane_game_run_bench_" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Runs `program` with `args` and the extra environment entries; its output
// goes to /dev/null. The child's resource use comes from wait4.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& environment) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  ChildRun run;
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

const fs::path& SampleData() {
  static const fs::path data = [] {
    const fs::path d = BenchDirectory() / "sample";
    RunChild(SAMPLE_DATA_PROGRAM, {d.string()}, {"ASAN_OPTIONS=detect_leaks=0"});
    return d;
  }();
  return data;
}

// A scripted run of the game on the sample data; `hashes` and `times` (may
// be empty) receive the frame-hash and frame-time lines.
ChildRun RunGame(const std::string& script, const fs::path& hashes = {}, const fs::path& times = {}) {
  const fs::path dir = BenchDirectory();
  const fs::path file = dir / "script.txt";
  std::ofstream(file) << script;
  // Each run starts without a saved game, as the first run did: a save
  // would send the start-up flow down its load instead of its creation.
  std::error_code ignored;
  fs::remove_all(dir / "xdg", ignored);
  std::vector<std::string> environment = {
      "SDL_VIDEODRIVER=offscreen",
      "SDL_AUDIODRIVER=dummy",
      "ASAN_OPTIONS=detect_leaks=0",
      "XDG_DATA_HOME=" + (dir / "xdg").string(),
      std::string(zorn::xapi::kPadScriptVariable) + "=" + file.string(),
      std::string(zorn::xapi::kTestClockVariable) + "=" + std::string(zorn::xapi::kFixedClockValue)};
  if (!hashes.empty())
    environment.push_back(std::string(zorn::xapi::kFrameHashVariable) + "=" + hashes.string());
  if (!times.empty())
    environment.push_back(std::string(zorn::xapi::kFrameTimesVariable) + "=" + times.string());
  return RunChild(GORVANE_PROGRAM,
                  {"--game_data_root=" + SampleData().string(),
                   "--gpu_plugin=", "--log_file=" + (dir / "game.log").string()},
                  environment);
}

// START pressed and released every few frames from the start, each release
// before `lastFrame`: the title screen takes the first press it can.
std::string PressStartUntil(int lastFrame) {
  std::string script;
  for (int f = 10; f + 2 < lastFrame; f += 4)
    script += std::to_string(f) + " 0 START\n" + std::to_string(f + 2) + " 0\n";
  return script;
}

// Frames the front end needs after it became current before its mode menu
// takes input (its link, the menu's build).
constexpr int kFrontEndStepsToMenu = 3;
// Bound of the probe: the title takes its press well within it.
constexpr int kProbeFrames = 1500;

// The first frame whose current sequence is no longer the title's screen
// table, found once by a probe run (the fixed clock makes it the same in
// every run); -1 when the probe never left the title.
int FrontEndFirstFrame() {
  static const int frame = [] {
    const fs::path hashes = BenchDirectory() / "probe_hashes.txt";
    RunGame(PressStartUntil(kProbeFrames) + std::to_string(kProbeFrames) + " close\n", hashes);
    std::ifstream in(hashes);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      int n = -1;
      std::string sequence;
      fields >> n >> sequence;
      if (!sequence.empty() && sequence != "ScreenTable" && sequence != "-") return n;
    }
    return -1;
  }();
  return frame;
}

void BM_BootToFrontEndMenu(benchmark::State& state) {
  const int first = FrontEndFirstFrame();
  if (first < 0) {
    state.SkipWithError("the probe run never left the title screen");
    return;
  }
  const int closeFrame = first + kFrontEndStepsToMenu;
  const std::string script = PressStartUntil(closeFrame) + std::to_string(closeFrame) + " close\n";
  ChildRun last;
  for (auto _ : state) {
    last = RunGame(script);
    if (last.exitCode != 0) {
      state.SkipWithError("the game run did not end with exit code 0");
      return;
    }
    state.SetIterationTime(last.cpuSeconds);
  }
  state.counters["frames"] = closeFrame + 1;
  state.counters["cpu_s"] = last.cpuSeconds;
  state.counters["peak_rss_mb"] = last.peakMegabytes;
}
BENCHMARK(BM_BootToFrontEndMenu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole scripted road: the title screen, the naming of the new player,
// the front end's menus, the match against the computer to its decision,
// the result screens and the front end again.
void BM_ScriptedRunPeakMemory(benchmark::State& state) {
  ChildRun last;
  for (auto _ : state) {
    last = RunGame(scripted_roads::WholeMatchScript());
    if (last.exitCode != 0) {
      state.SkipWithError("the game run did not end with exit code 0");
      return;
    }
    state.SetIterationTime(last.cpuSeconds);
  }
  state.counters["frames"] = scripted_roads::kWholeMatchCloseFrame + 1;
  state.counters["peak_rss_mb"] = last.peakMegabytes;
}
BENCHMARK(BM_ScriptedRunPeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The sequence of the match scene in the frame lines.
constexpr const char* kMatchSceneSequence = "FightScene";

// The game thread's work per frame of the match scene in the whole match's
// run; the reported time is the median frame.
void BM_MatchFrameOnTheGameThread(benchmark::State& state) {
  const fs::path times = BenchDirectory() / "match_times.txt";
  std::vector<uint64_t> frames;
  for (auto _ : state) {
    const ChildRun run = RunGame(scripted_roads::WholeMatchScript(), {}, times);
    if (run.exitCode != 0) {
      state.SkipWithError("the game run did not end with exit code 0");
      return;
    }
    frames.clear();
    std::ifstream in(times);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      uint64_t frame = 0, nanoseconds = 0;
      std::string sequence;
      if (fields >> frame >> sequence >> nanoseconds && sequence == kMatchSceneSequence)
        frames.push_back(nanoseconds);
    }
    if (frames.empty()) {
      state.SkipWithError("the run never reached the match scene");
      return;
    }
    std::sort(frames.begin(), frames.end());
    state.SetIterationTime(double(frames[frames.size() / 2]) / 1e9);
  }
  state.counters["match_frames"] = double(frames.size());
  state.counters["median_us"] = double(frames[frames.size() / 2]) / 1e3;
  state.counters["p95_us"] = double(frames[frames.size() * 95 / 100]) / 1e3;
  state.counters["max_us"] = double(frames.back()) / 1e3;
}
BENCHMARK(BM_MatchFrameOnTheGameThread)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(BenchDirectory(), ignored);
  return 0;
}
