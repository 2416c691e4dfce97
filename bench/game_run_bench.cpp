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
//
// With the "xenos" GPU plug-in on a private X server (Xvfb, Mesa's
// llvmpipe) in the 1280 x 720 window:
// - the painting (UI) thread's CPU time per painted frame at the front end
//   and in a match (goals: under 2 ms and under 6 ms), from the paint
//   lines of ZORN_TEST_PAINT_TIMES;
// - the whole process's CPU share while it idles at the front end's mode
//   menu in real time (goal: under 1.2 cores).
// These run only where Xvfb is installed; otherwise they are skipped.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/host/tests/xvfb_session.h"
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

// Starts `program` with `args` and the extra environment entries; its
// output goes to /dev/null. Answers the child's pid (-1 when it cannot).
pid_t StartChild(const std::string& program, const std::vector<std::string>& args,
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
  const pid_t pid = fork();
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
  return pid;
}

// Waits for the child; its resource use comes from wait4.
ChildRun WaitChild(pid_t pid) {
  ChildRun run;
  if (pid < 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& environment) {
  return WaitChild(StartChild(program, args, environment));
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
// before `lastFrame`: the title screen takes the first press it can. Then
// the start-up's boxes on the fresh user folder are answered, those before
// `lastFrame`.
std::string PressStartUntil(int lastFrame) {
  std::string script;
  for (int f = 10; f + 2 < lastFrame && f + 2 < scripted_roads::kEarlyStartPressesEnd; f += 4)
    script += std::to_string(f) + " 0 START\n" + std::to_string(f + 2) + " 0\n";
  std::string boxes;
  scripted_roads::AppendFirstStartBoxPresses(&boxes, scripted_roads::kEarlyStartQuestionFrame);
  std::istringstream entries(boxes);
  for (std::string entry; std::getline(entries, entry);) {
    if (std::stoi(entry) >= lastFrame) break;
    script += entry + "\n";
  }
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

// --- The GPU plug-in on a private X server.

zorn::testing::XvfbSession& Xvfb() {
  static zorn::testing::XvfbSession session;
  return session;
}

struct PaintLine {
  int64_t frame = -1;  // the game frame under way; -1 before the first
  uint64_t cpuNanoseconds = 0;
};

std::vector<PaintLine> ReadPaints(const fs::path& file) {
  std::vector<PaintLine> paints;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string frame;
    PaintLine paint;
    if (!(fields >> frame >> paint.cpuNanoseconds)) continue;
    paint.frame = frame == "-" ? -1 : std::stoll(frame);
    paints.push_back(paint);
  }
  return paints;
}

// The sequence of each game frame, by frame number, from a hash file.
std::vector<std::string> ReadSequences(const fs::path& file) {
  std::vector<std::string> sequences;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    size_t frame = 0;
    std::string sequence;
    if (!(fields >> frame >> sequence)) continue;
    if (sequences.size() <= frame) sequences.resize(frame + 1);
    sequences[frame] = sequence;
  }
  return sequences;
}

// The painting thread's CPU time per paint over the paints made while the
// game frame was in [first, last] and its sequence `sequence` (any when
// empty): the CPU time between the first and the last of them over the
// paints in between. Negative when fewer than two paints qualify.
double UiMillisecondsPerPaint(const std::vector<PaintLine>& paints, const std::vector<std::string>& sequences,
                              int64_t first, int64_t last, const std::string& sequence, size_t* count) {
  std::vector<PaintLine> kept;
  for (const PaintLine& p : paints) {
    if (p.frame < first || p.frame > last || size_t(p.frame) >= sequences.size()) continue;
    if (!sequence.empty() && sequences[size_t(p.frame)] != sequence) continue;
    kept.push_back(p);
  }
  *count = kept.size();
  if (kept.size() < 2) return -1;
  return double(kept.back().cpuNanoseconds - kept.front().cpuNanoseconds) / 1e6 / double(kept.size() - 1);
}

// The child's CPU time so far (all its threads), from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  uint64_t utime = 0, stime = 0;
  // Fields 3 to 13, then utime (14) and stime (15).
  for (int i = 3; i <= 13 && fields >> field; ++i) {
  }
  if (!(fields >> utime >> stime)) return -1;
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The last game frame a hash file names so far (-1 for none).
int64_t LastFrameIn(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return -1;
  const std::streamoff size = in.tellg();
  const std::streamoff from = std::max<std::streamoff>(0, size - 256);
  in.seekg(from);
  std::string tail(size_t(size - from), '\0');
  in.read(tail.data(), std::streamsize(tail.size()));
  const size_t end = tail.rfind('\n');
  if (end == std::string::npos) return -1;
  const size_t start = tail.rfind('\n', end == 0 ? 0 : end - 1);
  const std::string line = tail.substr(start == std::string::npos || end == 0 ? 0 : start + 1, end);
  try {
    return std::stoll(line);
  } catch (...) {
    return -1;
  }
}

// Starts the game with the plug-in in the X server's window; the fixed
// clock runs the game as fast as it can, the host's at its 60 frames a
// second.
pid_t StartPluginGame(const std::string& script, bool fixedClock, const fs::path& hashes,
                      const fs::path& paints) {
  const fs::path dir = BenchDirectory();
  const fs::path file = dir / "plugin_script.txt";
  std::ofstream(file) << script;
  std::error_code ignored;
  fs::remove_all(dir / "plugin_user", ignored);
  std::vector<std::string> environment = {
      "SDL_VIDEODRIVER=x11",
      "SDL_AUDIODRIVER=dummy",
      "ASAN_OPTIONS=detect_leaks=0",
      std::string(zorn::xapi::kPadScriptVariable) + "=" + file.string(),
      std::string(zorn::xapi::kFrameHashVariable) + "=" + hashes.string(),
      std::string(zorn::xapi::kPaintTimesVariable) + "=" + paints.string()};
  if (fixedClock)
    environment.push_back(std::string(zorn::xapi::kTestClockVariable) + "=" +
                          std::string(zorn::xapi::kFixedClockValue));
  return StartChild(GORVANE_PROGRAM,
                    {"--game_data_root=" + SampleData().string(), "--gpu_plugin=xenos",
                     "--user_data_root=" + (dir / "plugin_user").string(),
                     "--log_file=" + (dir / "plugin_game.log").string()},
                    environment);
}

// The named player's road reaches the front end's mode menu well before
// this frame (and takes no press after it); the idle span ends before the
// close.
constexpr int64_t kMenuIdleFirst = 3330;
constexpr int64_t kMenuIdleLast = 3930;
constexpr int kMenuCloseFrame = 3990;

// The front end's mode menu, left alone in real time: the process's CPU
// share (all threads: the game's, the painting thread, the rasteriser's)
// and the painting thread's CPU time per painted frame.
void BM_PluginIdleAtTheFrontEndMenu(benchmark::State& state) {
  if (!Xvfb().ok()) {
    state.SkipWithError(("no X server (Xvfb) for the plug-in: " + Xvfb().failure()).c_str());
    return;
  }
  const fs::path hashes = BenchDirectory() / "menu_hashes.txt";
  const fs::path paints = BenchDirectory() / "menu_paints.txt";
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendClose(&script, kMenuCloseFrame);
  double cores = 0, uiMs = 0, paintsPerSecond = 0;
  size_t painted = 0;
  for (auto _ : state) {
    const pid_t pid = StartPluginGame(script, false, hashes, paints);
    double cpu0 = -1, cpu1 = -1;
    auto wall0 = std::chrono::steady_clock::now(), wall1 = wall0;
    while (cpu1 < 0) {
      const int64_t frame = LastFrameIn(hashes);
      if (cpu0 < 0 && frame >= kMenuIdleFirst) {
        cpu0 = ProcessCpuSeconds(pid);
        wall0 = std::chrono::steady_clock::now();
      } else if (cpu0 >= 0 && frame >= kMenuIdleLast) {
        cpu1 = ProcessCpuSeconds(pid);
        wall1 = std::chrono::steady_clock::now();
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // ended early
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const ChildRun run = WaitChild(pid);
    if (run.exitCode != 0 || cpu0 < 0 || cpu1 < 0) {
      state.SkipWithError("the game run did not idle at the menu and end with exit code 0");
      return;
    }
    const double seconds = std::chrono::duration<double>(wall1 - wall0).count();
    cores = (cpu1 - cpu0) / seconds;
    const std::vector<std::string> sequences = ReadSequences(hashes);
    if (sequences.size() <= size_t(kMenuIdleLast) || sequences[kMenuIdleFirst] != sequences[kMenuIdleLast]) {
      state.SkipWithError("the run was not at one menu through the idle span");
      return;
    }
    uiMs = UiMillisecondsPerPaint(ReadPaints(paints), sequences, kMenuIdleFirst, kMenuIdleLast, {}, &painted);
    paintsPerSecond = double(painted) / seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["process_cores"] = cores;
  state.counters["ui_ms_per_paint"] = uiMs;
  state.counters["paints_per_s"] = paintsPerSecond;
}
BENCHMARK(BM_PluginIdleAtTheFrontEndMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The whole scripted match with the plug-in under the fixed clock: the
// painting thread's CPU time per painted frame of the match scene (the
// paints come at most 60 a second however fast the game runs).
void BM_PluginPaintsOfAMatch(benchmark::State& state) {
  if (!Xvfb().ok()) {
    state.SkipWithError(("no X server (Xvfb) for the plug-in: " + Xvfb().failure()).c_str());
    return;
  }
  const fs::path hashes = BenchDirectory() / "match_plugin_hashes.txt";
  const fs::path paints = BenchDirectory() / "match_plugin_paints.txt";
  double uiMs = 0;
  size_t painted = 0;
  for (auto _ : state) {
    const ChildRun run = WaitChild(StartPluginGame(scripted_roads::WholeMatchScript(), true, hashes, paints));
    if (run.exitCode != 0) {
      state.SkipWithError("the game run did not end with exit code 0");
      return;
    }
    uiMs = UiMillisecondsPerPaint(ReadPaints(paints), ReadSequences(hashes), 0,
                                  scripted_roads::kWholeMatchCloseFrame, kMatchSceneSequence, &painted);
    if (uiMs < 0) {
      state.SkipWithError("no paint of the match scene");
      return;
    }
    state.SetIterationTime(uiMs / 1e3);
  }
  state.counters["match_paints"] = double(painted);
  state.counters["ui_ms_per_paint"] = uiMs;
}
BENCHMARK(BM_PluginPaintsOfAMatch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(BenchDirectory(), ignored);
  return 0;
}
