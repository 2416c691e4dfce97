// The whole program on the sample data, run as a process the way a player
// starts it (SDL's offscreen driver, the fixed test clock, a pad script):
// - the boot to the front end's first interactive frame (the mode menu up,
//   after a START press taken as soon as the title screen takes one): the
//   child's CPU time (mark: under 0.5 s);
// - the peak resident memory of a whole scripted run, title screen through
//   a match against the computer and back to the front end (mark: under
//   64 MB);
// - a match frame on the game thread (every task, the command generation
//   for the render thread): the median and the 95th percentile of the host
//   time of the game thread's work over the match scene's frames of that
//   run (marks: under 100 and 150 us).
// Each iteration is one run; the reported time is the child's CPU time
// (user and system), not the wall time.
//
// Each figure is printed at the end with its mark. Given another build's
// folder (--vs=DIR: DIR/bin/gorvane on the data of DIR/bin/
// gorvane-sample-data, this build's roads), each iteration runs the other
// build's program right after this one's, and each figure is printed for
// both with their ratio (this build over the other, the median of the
// iterations' ratios): a change judged side by side on a noisy machine.
//
// With the "xenos" GPU plug-in on a private X server (Xvfb, Mesa's
// llvmpipe) in the 1280 x 720 window:
// - the painting (UI) thread's CPU time per painted frame at the front end
//   and in a match (marks: under 2 ms and under 6 ms), from the paint
//   lines of ZORN_TEST_PAINT_TIMES, with what a paint asked of OpenGL on
//   average (the lines' counts);
// - the whole process's CPU share while it idles at the front end's mode
//   menu in real time, `menu_process_cores` (mark: under 0.3 cores);
// - fifteen seconds of a fight in real time, the window's keyboard pressed
//   all along (xdotool, when installed): `paints_per_frame` (the game
//   frames painted over the game frames; mark: above 59 in 60),
//   `paint_interval_p99_ms` (between the ends of the frames' paints; under
//   20 ms), `paint_thread_cores` and `fight_process_cores` (under 0.25 and
//   2 cores), and `input_lag_p50_ms` and `input_lag_p99_ms` (in frames too)
//   from each press and release to the end of the paint that first showed
//   the frame that read it, as the program measures it (p99 at most two of
//   the console's frames, 33.3 ms). Another build (--vs) runs the fight with
//   its pads scripted: its lag and, when its paint lines do not time their
//   paints, its interval are not measured.
// These run only where Xvfb is installed; otherwise they are skipped.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/log_lines.h"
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

// The builds measured: this one, then the one --vs names (if any).
struct Build {
  std::string program, sampleWriter;
  fs::path sampleData;  // written the first time it is needed
};
std::vector<Build>& Builds() {
  static std::vector<Build> builds{{GORVANE_PROGRAM, SAMPLE_DATA_PROGRAM, {}}};
  return builds;
}

const fs::path& SampleData(size_t build) {
  Build& b = Builds()[build];
  if (b.sampleData.empty()) {
    b.sampleData = BenchDirectory() / ("sample" + std::to_string(build));
    RunChild(b.sampleWriter, {b.sampleData.string()}, {"ASAN_OPTIONS=detect_leaks=0"});
  }
  return b.sampleData;
}

// The marks the figures are held to, and what each figure measured per
// build, iteration by iteration, for the summary.
struct Figure {
  std::string name, unit;
  double mark = 0;     // the figure must stay below it (above it with `above`); 0: no mark
  bool above = false;  // a figure that must stay above its mark
  std::vector<double> values[2];
};
std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}
void Record(const std::string& name, const std::string& unit, double mark, size_t build, double value,
            bool above = false) {
  auto& figures = Figures();
  auto it = std::find_if(figures.begin(), figures.end(), [&](const Figure& f) { return f.name == name; });
  if (it == figures.end()) {
    figures.push_back({name, unit, mark, above, {}});
    it = figures.end() - 1;
  }
  it->values[build].push_back(value);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// This build's figure over the other's: the median of the iterations' ratios.
double PairRatio(const Figure& f) {
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(f.values[0].size(), f.values[1].size()); ++i)
    if (f.values[1][i] != 0) ratios.push_back(f.values[0][i] / f.values[1][i]);
  return Median(ratios);
}

// The figure's counters: this build's last value and, beside the other
// build, its last value and the ratio.
void Report(benchmark::State& state, const std::string& name, const std::string& counter) {
  for (const Figure& f : Figures()) {
    if (f.name != name || f.values[0].empty()) continue;
    state.counters[counter] = f.values[0].back();
    if (f.values[1].empty()) return;
    state.counters[counter + "_vs"] = f.values[1].back();
    state.counters[counter + "_ratio"] = PairRatio(f);
  }
}

// Each figure (the median of its iterations) with its mark and, beside the
// other build, that build's and the ratio.
void PrintSummary() {
  const bool two = Builds().size() > 1;
  std::printf("\n%-44s %12s %10s", "figure", "this build", "mark");
  if (two) std::printf(" %12s %8s", "other build", "ratio");
  std::printf("\n");
  for (const Figure& f : Figures()) {
    const double mine = Median(f.values[0]);
    char mark[32] = "-";
    if (f.mark != 0) std::snprintf(mark, sizeof mark, "%s %g", f.above ? ">" : "<", f.mark);
    std::printf("%-44s %12.3f %10s", (f.name + " (" + f.unit + ")").c_str(), mine, mark);
    if (two && !f.values[1].empty()) std::printf(" %12.3f %8.3f", Median(f.values[1]), PairRatio(f));
    const bool kept = f.mark == 0 || (f.above ? mine > f.mark : mine < f.mark);
    std::printf("%s\n", kept ? "" : (f.above ? "   under the mark" : "   over the mark"));
  }
}

// The marks (the figures a quiet 16-core machine must stay below).
constexpr double kBootCpuMark = 0.5;           // seconds
constexpr double kPeakMemoryMark = 64;         // MB
constexpr double kMatchFrameMedianMark = 100;  // microseconds
constexpr double kMatchFrameP95Mark = 150;     // microseconds
constexpr double kMenuPaintMark = 2;           // ms of the painting thread per paint
constexpr double kMenuCoresMark = 0.3;         // cores
constexpr double kMatchPaintMark = 6;          // ms of the painting thread per paint
// A fight painted in real time: every game frame painted but one in 60,
// evenly, for a quarter of a core of the painting thread and under two of
// the whole process, and a press on the screen within two of the console's
// frames.
constexpr double kPaintsPerFrameMark = 59.0 / 60.0;
constexpr double kPaintIntervalP99Mark = 20;  // ms
constexpr double kPaintThreadCoresMark = 0.25;
constexpr double kFightCoresMark = 2;
constexpr double kInputLagP99Mark = 2 * 1000.0 / 60.0 + 0.05;  // ms: two frames
constexpr double kInputLagP99FramesMark = 2.005;
// Beside stress-ng at twice the cores: the window at 20 paints a second at
// least, the game at its pace (a frame in 20 late at most).
constexpr double kStressedPaintsPerSecondMark = 20;
constexpr double kStressedGamePaceMark = 57;
constexpr double kConsoleFrameMs = 1000.0 / 60.0;
// A close's shutdown after the online library stopped: the scene ended,
// the services gone, well within a second.
constexpr double kCloseShutdownMark = 1000;  // ms

// The script of a run written to `scriptName` in the bench folder, and the
// user folder `userName` there emptied: each run starts without a saved
// game, as the first run did (a save would send the start-up flow down its
// load instead of its creation). The environment every run starts from: the
// video driver, no sound, no leak check at the end, and the script.
std::vector<std::string> PrepareScriptedRun(const std::string& scriptName, const std::string& script,
                                            const std::string& userName, const char* videoDriver) {
  const fs::path dir = BenchDirectory();
  const fs::path file = dir / scriptName;
  std::ofstream(file) << script;
  std::error_code ignored;
  fs::remove_all(dir / userName, ignored);
  return {std::string("SDL_VIDEODRIVER=") + videoDriver, "SDL_AUDIODRIVER=dummy",
          "ASAN_OPTIONS=detect_leaks=0", std::string(zorn::xapi::kPadScriptVariable) + "=" + file.string()};
}

// A scripted run of the game on the sample data; `hashes` and `times` (may
// be empty) receive the frame-hash and frame-time lines.
ChildRun RunGame(size_t build, const std::string& script, const fs::path& hashes = {},
                 const fs::path& times = {}) {
  const fs::path dir = BenchDirectory();
  std::vector<std::string> environment = PrepareScriptedRun("script.txt", script, "xdg", "offscreen");
  environment.push_back("XDG_DATA_HOME=" + (dir / "xdg").string());
  environment.push_back(std::string(zorn::xapi::kTestClockVariable) + "=" +
                        std::string(zorn::xapi::kFixedClockValue));
  if (!hashes.empty())
    environment.push_back(std::string(zorn::xapi::kFrameHashVariable) + "=" + hashes.string());
  if (!times.empty())
    environment.push_back(std::string(zorn::xapi::kFrameTimesVariable) + "=" + times.string());
  return RunChild(Builds()[build].program,
                  {"--game_data_root=" + SampleData(build).string(),
                   "--gpu_plugin=", "--log_file=" + (dir / "game.log").string()},
                  environment);
}

// START as soon as the title screen takes it, then the start-up's boxes on
// the fresh user folder answered as they open: a close after them holds
// until they are answered, which comes before the front end.
std::string PressStartAndAnswerBoxes() {
  std::string script = "wait screen title\n+0 0 START\n+2 0\n";
  scripted_roads::AppendFirstStartBoxPresses(&script);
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
    RunGame(0, PressStartAndAnswerBoxes() + std::to_string(kProbeFrames) + " close\n", hashes);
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

// The time of day, in milliseconds, at the start of the log's first line
// holding `text` ("[YYYY-MM-DD HH:MM:SS.mmm] ..."), or -1.
int64_t LineMilliseconds(const std::string& log, const std::string& text) {
  const size_t at = log.find(text);
  if (at == std::string::npos) return -1;
  const size_t start = log.rfind('\n', at);
  const size_t open = start == std::string::npos ? 0 : start + 1;
  int hours = 0, minutes = 0, seconds = 0, millis = 0;
  if (std::sscanf(log.c_str() + open, "[%*d-%*d-%*d %d:%d:%d.%d]", &hours, &minutes, &seconds, &millis) != 4)
    return -1;
  return ((int64_t(hours) * 60 + minutes) * 60 + seconds) * 1000 + millis;
}

// The milliseconds from the online library's stop at a close to the game
// thread's end of its shutdown, by the lines of the run's log; -1 when
// either is missing.
double CloseShutdownMilliseconds() {
  std::ifstream in(BenchDirectory() / "game.log");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int64_t stopped = LineMilliseconds(log, LOGLINE_ONLINE_STOPPED_AT_CLOSE);
  const int64_t done = LineMilliseconds(log, LOGLINE_GAME_THREAD_CLOSED_START);
  return stopped < 0 || done < stopped ? -1 : double(done - stopped);
}

void BM_BootToFrontEndMenu(benchmark::State& state) {
  const int first = FrontEndFirstFrame();
  if (first < 0) {
    state.SkipWithError("the probe run never left the title screen");
    return;
  }
  const int closeFrame = first + kFrontEndStepsToMenu;
  const std::string script = PressStartAndAnswerBoxes() + std::to_string(closeFrame) + " close\n";
  for (auto _ : state) {
    for (size_t b = 0; b < Builds().size(); ++b) {
      const ChildRun run = RunGame(b, script);
      if (run.exitCode != 0) {
        state.SkipWithError("the game run did not end with exit code 0");
        return;
      }
      if (b == 0) state.SetIterationTime(run.cpuSeconds);
      Record("boot to the front end, CPU", "s", kBootCpuMark, b, run.cpuSeconds);
      // The run ends by its close at the front end: its shutdown's time.
      if (const double shutdown = CloseShutdownMilliseconds(); shutdown >= 0)
        Record("close shutdown after the online stop", "ms", kCloseShutdownMark, b, shutdown);
    }
  }
  state.counters["frames"] = closeFrame + 1;
  Report(state, "boot to the front end, CPU", "cpu_s");
  Report(state, "close shutdown after the online stop", "close_shutdown_ms");
}
BENCHMARK(BM_BootToFrontEndMenu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole scripted road: the title screen, the naming of the new player,
// the front end's menus, the match against the computer to its decision,
// the result screens and the front end again.
void BM_ScriptedRunPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    for (size_t b = 0; b < Builds().size(); ++b) {
      const ChildRun run = RunGame(b, scripted_roads::WholeMatchScript());
      if (run.exitCode != 0) {
        state.SkipWithError("the game run did not end with exit code 0");
        return;
      }
      if (b == 0) state.SetIterationTime(run.cpuSeconds);
      Record("peak memory of the scripted match", "MB", kPeakMemoryMark, b, run.peakMegabytes);
    }
  }
  state.counters["frames"] = scripted_roads::kWholeMatchCloseFrame + 1;
  Report(state, "peak memory of the scripted match", "peak_rss_mb");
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
    for (size_t b = 0; b < Builds().size(); ++b) {
      std::error_code ignored;
      fs::remove(times, ignored);
      const ChildRun run = RunGame(b, scripted_roads::WholeMatchScript(), {}, times);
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
      if (b == 0) {
        state.SetIterationTime(double(frames[frames.size() / 2]) / 1e9);
        state.counters["match_frames"] = double(frames.size());
        state.counters["max_us"] = double(frames.back()) / 1e3;
      }
      Record("match frame on the game thread, median", "us", kMatchFrameMedianMark, b,
             double(frames[frames.size() / 2]) / 1e3);
      Record("match frame on the game thread, p95", "us", kMatchFrameP95Mark, b,
             double(frames[frames.size() * 95 / 100]) / 1e3);
    }
  }
  Report(state, "match frame on the game thread, median", "median_us");
  Report(state, "match frame on the game thread, p95", "p95_us");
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
  std::map<std::string, double> counts;  // what the paint asked of OpenGL and its times, by name
  std::vector<double> lagsUs;            // the input lags that ended at it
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
    for (std::string count; fields >> count;) {
      const size_t at = count.find('=');
      if (at == std::string::npos) continue;
      const std::string name = count.substr(0, at);
      if (name == "lag_us") {
        std::istringstream lags(count.substr(at + 1));
        for (std::string lag; std::getline(lags, lag, ',');) paint.lagsUs.push_back(std::atof(lag.c_str()));
        continue;
      }
      paint.counts[name] = std::atof(count.c_str() + at + 1);
    }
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
                              int64_t first, int64_t last, const std::string& sequence, size_t* count,
                              std::map<std::string, double>* counts = nullptr) {
  std::vector<PaintLine> kept;
  for (const PaintLine& p : paints) {
    if (p.frame < first || p.frame > last || size_t(p.frame) >= sequences.size()) continue;
    if (!sequence.empty() && sequences[size_t(p.frame)] != sequence) continue;
    kept.push_back(p);
  }
  *count = kept.size();
  if (counts) {
    // The counts per paint, averaged over the paints kept.
    counts->clear();
    for (const PaintLine& p : kept)
      for (const auto& [name, value] : p.counts) (*counts)[name] += value / double(kept.size());
  }
  if (kept.size() < 2) return -1;
  return double(kept.back().cpuNanoseconds - kept.front().cpuNanoseconds) / 1e6 / double(kept.size() - 1);
}

// The counts a paint line carries that the benchmarks report per paint.
constexpr const char* kReportedPaintCounts[] = {"draws",   "states",   "targets", "programs",
                                                "buffers", "textures", "copies",  "readbacks"};
void ReportPaintCounts(benchmark::State& state, const std::map<std::string, double>& counts) {
  for (const char* name : kReportedPaintCounts)
    if (auto it = counts.find(name); it != counts.end())
      state.counters[std::string(name) + "_per_paint"] = it->second;
}

// The child's CPU time so far (all its threads), from /proc; with `thread`,
// that thread's only (its main thread: the child's own id).
double ProcessCpuSeconds(pid_t pid, pid_t thread = 0) {
  std::ifstream in("/proc/" + std::to_string(pid) +
                   (thread ? "/task/" + std::to_string(thread) + "/stat" : std::string("/stat")));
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

// The last game frame a hash file names so far (-1 for none), and its
// sequence.
int64_t LastFrameIn(const fs::path& file, std::string* sequence = nullptr) {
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
  std::istringstream fields(line);
  int64_t frame = -1;
  std::string name;
  if (!(fields >> frame)) return -1;
  if (sequence && fields >> name) *sequence = name;
  return frame;
}

// The plug-in's runs need the X server; without it the benchmark is skipped.
bool PluginServerReady(benchmark::State& state) {
  if (Xvfb().ok()) return true;
  state.SkipWithError(("no X server (Xvfb) for the plug-in: " + Xvfb().failure()).c_str());
  return false;
}

// Starts the game with the plug-in in the X server's window; the fixed
// clock runs the game as fast as it can, the host's at its 60 frames a
// second. With `soundDevice` the mix goes to a sound device as a player's
// does: SDL's disk driver, its file /dev/null (a real device's thread, its
// pace and its buffers, and nothing kept).
pid_t StartPluginGame(size_t build, const std::string& script, bool fixedClock, const fs::path& hashes,
                      const fs::path& paints, bool soundDevice = false) {
  const fs::path dir = BenchDirectory();
  std::vector<std::string> environment =
      PrepareScriptedRun("plugin_script.txt", script, "plugin_user", "x11");
  if (soundDevice) {
    std::replace(environment.begin(), environment.end(), std::string("SDL_AUDIODRIVER=dummy"),
                 std::string("SDL_AUDIODRIVER=disk"));
    environment.push_back("SDL_DISKAUDIOFILE=/dev/null");
  }
  // The run before left its lines: each span is found in this run's own.
  std::error_code ignored;
  fs::remove(hashes, ignored);
  fs::remove(paints, ignored);
  environment.push_back(std::string(zorn::xapi::kFrameHashVariable) + "=" + hashes.string());
  environment.push_back(std::string(zorn::xapi::kPaintTimesVariable) + "=" + paints.string());
  if (fixedClock)
    environment.push_back(std::string(zorn::xapi::kTestClockVariable) + "=" +
                          std::string(zorn::xapi::kFixedClockValue));
  return StartChild(Builds()[build].program,
                    {"--game_data_root=" + SampleData(build).string(), "--gpu_plugin=xenos",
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
  if (!PluginServerReady(state)) return;
  const fs::path hashes = BenchDirectory() / "menu_hashes.txt";
  const fs::path paints = BenchDirectory() / "menu_paints.txt";
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendClose(&script, kMenuCloseFrame);
  double paintsPerSecond = 0;
  std::map<std::string, double> counts;
  for (auto _ : state) {
    for (size_t b = 0; b < Builds().size(); ++b) {
      const pid_t pid = StartPluginGame(b, script, false, hashes, paints);
      double cpuStart = -1, cpuEnd = -1;
      auto wallStart = std::chrono::steady_clock::now(), wallEnd = wallStart;
      while (cpuEnd < 0) {
        const int64_t frame = LastFrameIn(hashes);
        if (cpuStart < 0 && frame >= kMenuIdleFirst) {
          cpuStart = ProcessCpuSeconds(pid);
          wallStart = std::chrono::steady_clock::now();
        } else if (cpuStart >= 0 && frame >= kMenuIdleLast) {
          cpuEnd = ProcessCpuSeconds(pid);
          wallEnd = std::chrono::steady_clock::now();
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // ended early
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      const ChildRun run = WaitChild(pid);
      if (run.exitCode != 0 || cpuStart < 0 || cpuEnd < 0) {
        state.SkipWithError("the game run did not idle at the menu and end with exit code 0");
        return;
      }
      const double seconds = std::chrono::duration<double>(wallEnd - wallStart).count();
      const std::vector<std::string> sequences = ReadSequences(hashes);
      if (sequences.size() <= size_t(kMenuIdleLast) ||
          sequences[kMenuIdleFirst] != sequences[kMenuIdleLast]) {
        state.SkipWithError("the run was not at one menu through the idle span");
        return;
      }
      size_t painted = 0;
      std::map<std::string, double> buildCounts;
      const double uiMs = UiMillisecondsPerPaint(ReadPaints(paints), sequences, kMenuIdleFirst, kMenuIdleLast,
                                                 {}, &painted, &buildCounts);
      if (b == 0) {
        state.SetIterationTime(seconds);
        paintsPerSecond = double(painted) / seconds;
        counts = buildCounts;
      }
      Record("menu_process_cores", "cores", kMenuCoresMark, b, (cpuEnd - cpuStart) / seconds);
      // Fewer than two paints (a still menu) leave no time per paint.
      if (uiMs >= 0) Record("menu paint, painting thread CPU", "ms", kMenuPaintMark, b, uiMs);
    }
  }
  Report(state, "menu_process_cores", "process_cores");
  Report(state, "menu paint, painting thread CPU", "ui_ms_per_paint");
  state.counters["paints_per_s"] = paintsPerSecond;
  ReportPaintCounts(state, counts);
}
BENCHMARK(BM_PluginIdleAtTheFrontEndMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The whole scripted match with the plug-in under the fixed clock: the
// painting thread's CPU time per painted frame of the match scene (the
// paints come at most 60 a second however fast the game runs).
void BM_PluginPaintsOfAMatch(benchmark::State& state) {
  if (!PluginServerReady(state)) return;
  const fs::path hashes = BenchDirectory() / "match_plugin_hashes.txt";
  const fs::path paints = BenchDirectory() / "match_plugin_paints.txt";
  size_t painted = 0;
  std::map<std::string, double> counts;
  for (auto _ : state) {
    for (size_t b = 0; b < Builds().size(); ++b) {
      const ChildRun run =
          WaitChild(StartPluginGame(b, scripted_roads::WholeMatchScript(), true, hashes, paints));
      if (run.exitCode != 0) {
        state.SkipWithError("the game run did not end with exit code 0");
        return;
      }
      size_t buildPainted = 0;
      std::map<std::string, double> buildCounts;
      const double uiMs = UiMillisecondsPerPaint(ReadPaints(paints), ReadSequences(hashes), 0,
                                                 scripted_roads::kWholeMatchCloseFrame, kMatchSceneSequence,
                                                 &buildPainted, &buildCounts);
      if (uiMs < 0) {
        state.SkipWithError("no paint of the match scene");
        return;
      }
      if (b == 0) {
        state.SetIterationTime(uiMs / 1e3);
        painted = buildPainted;
        counts = buildCounts;
      }
      Record("match paint, painting thread CPU", "ms", kMatchPaintMark, b, uiMs);
    }
  }
  state.counters["match_paints"] = double(painted);
  Report(state, "match paint, painting thread CPU", "ui_ms_per_paint");
  ReportPaintCounts(state, counts);
}
BENCHMARK(BM_PluginPaintsOfAMatch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// --- A fight painted in real time, with presses of the window's keyboard.

// From the fight's start (the script's wait): the pads go to the window's
// keyboard, and the close. The span measured (fifteen seconds) counts from
// the match scene's first frame (the hash lines: the log is written out
// late), which its introduction leads by some 260 frames; the presses
// begin with it.
constexpr int kFightHostAfter = 30;
constexpr int kFightCloseAfter = 1300;
constexpr int kFightSpanFrom = 360;
constexpr int kFightSpanTo = 1260;
// The keys the presses use in turn, a player's (jab, cross, hook, guard, a
// step each way: tools/play-by-hand.sh presses the same), and their rhythm:
// held for a few frames, then a pause of a varying length, so that the
// presses fall at every point of a frame.
constexpr const char* kPressKeys[] = {"j", "k", "i", "q", "a", "d"};
constexpr int kPressHoldMs = 50;
constexpr int kPressPauseMinMs = 110, kPressPauseSpanMs = 190;

// Runs a program on PATH with the arguments, its output thrown away; true
// when it ended with exit code 0.
bool RunTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t rank = std::clamp<size_t>(size_t(p * double(v.size()) + 0.999999), 1, v.size());
  return v[rank - 1];
}

// stress-ng beside a fight: CPU workers, twice the machine's cores, for at
// most the span and a margin (the bench ends them with the span), in a
// session of their own as another program's load would be (the scheduler
// shares the processors between sessions first: in the bench's session
// they would take the game's share).
constexpr int kStressWorkers = 32;
constexpr int kStressSeconds = 30;

// A fight in the window in real time, from fifteen seconds of it, the sound
// on a device, the overlay closed: the game frames painted (each painted
// frame counted once) over the game frames, the window's paints of new
// frames a second, the 99th percentile of the time between the ends of
// those paints, the painting thread's and the whole process's CPU share,
// and, with the window's keyboard pressed all along (xdotool), the lag from
// each press and release to the end of the paint of the first frame that
// read it, as the program measures it (the paint lines): median and 99th
// percentile. `stressed`: the same beside stress-ng, whose figures are
// named with "stressed_", with the game's own pace (game frames a second).
void MeasureFight(benchmark::State& state, bool stressed) {
  if (!PluginServerReady(state)) return;
  if (stressed && !zorn::testing::ProgramOnPath("stress-ng")) {
    state.SkipWithError("stress-ng is not installed");
    return;
  }
  const std::string prefix = stressed ? "stressed_" : "";
  const bool pressing = zorn::testing::ProgramOnPath("xdotool");
  const fs::path hashes = BenchDirectory() / "fight_hashes.txt";
  const fs::path paints = BenchDirectory() / "fight_paints.txt";
  // This build's script gives the pads to the keyboard in the fight; another
  // build (--vs), which may not know the word, keeps them scripted: it is
  // measured without the lags.
  auto road = [](bool host) {
    std::string script = scripted_roads::NamedPlayerRoad();
    scripted_roads::AppendMatchMenuPresses(&script);
    scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
    if (host) script += "+" + std::to_string(kFightHostAfter) + " host\n";
    scripted_roads::AppendCloseAfterWait(&script, kFightCloseAfter);
    return script;
  };
  size_t presses = 0;
  for (auto _ : state) {
    for (size_t b = 0; b < Builds().size(); ++b) {
      const pid_t pid = StartPluginGame(b, road(b == 0), false, hashes, paints, true);
      pid_t stress = -1;
      int64_t fight = -1;
      double cpuStart = -1, cpuEnd = -1, paintCpuStart = -1, paintCpuEnd = -1;
      auto wallStart = std::chrono::steady_clock::now(), wallEnd = wallStart;
      std::atomic<bool> stop{false};
      std::thread presser;
      size_t buildPresses = 0;
      while (cpuEnd < 0) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // ended early
        std::string sequence;
        const int64_t frame = LastFrameIn(hashes, &sequence);
        // The match scene's first frame, to a poll's time.
        if (fight < 0 && sequence == kMatchSceneSequence) fight = frame;
        if (fight >= 0 && pressing && !presser.joinable() && frame >= fight + kFightSpanFrom) {
          presser = std::thread([&] {
            if (!RunTool({"xdotool", "search", "--sync", "--name", "gorvane", "windowfocus", "--sync"}))
              return;
            uint32_t seed = 0x5EEDu;
            while (!stop.load()) {
              const char* key = kPressKeys[buildPresses % std::size(kPressKeys)];
              RunTool({"xdotool", "keydown", key});
              std::this_thread::sleep_for(std::chrono::milliseconds(kPressHoldMs));
              RunTool({"xdotool", "keyup", key});
              ++buildPresses;
              seed = seed * 1664525u + 1013904223u;
              std::this_thread::sleep_for(
                  std::chrono::milliseconds(kPressPauseMinMs + int(seed >> 8) % kPressPauseSpanMs));
            }
          });
        }
        // The workers start a second before the span, so that it is loaded
        // from its start.
        if (stressed && stress < 0 && fight >= 0 && frame >= fight + kFightSpanFrom - 60)
          stress = StartChild("/usr/bin/env",
                              {"setsid", "stress-ng", "--cpu", std::to_string(kStressWorkers), "--timeout",
                               std::to_string(kStressSeconds) + "s"},
                              {});
        if (fight >= 0 && cpuStart < 0 && frame >= fight + kFightSpanFrom) {
          cpuStart = ProcessCpuSeconds(pid);
          paintCpuStart = ProcessCpuSeconds(pid, pid);
          wallStart = std::chrono::steady_clock::now();
        } else if (cpuStart >= 0 && frame >= fight + kFightSpanTo) {
          cpuEnd = ProcessCpuSeconds(pid);
          paintCpuEnd = ProcessCpuSeconds(pid, pid);
          wallEnd = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      stop.store(true);
      if (presser.joinable()) presser.join();
      if (stress > 0) {
        kill(stress, SIGTERM);
        WaitChild(stress);
      }
      const ChildRun run = WaitChild(pid);
      if (run.exitCode != 0 || fight < 0 || cpuStart < 0 || cpuEnd < 0) {
        state.SkipWithError("the game run did not fight in real time and end with exit code 0");
        return;
      }
      const double seconds = std::chrono::duration<double>(wallEnd - wallStart).count();
      const int64_t first = fight + kFightSpanFrom, last = fight + kFightSpanTo;
      // The frames painted: each painted frame once (a build whose lines do
      // not name the frame shown: each paint of the span).
      std::set<int64_t> shown;
      size_t spanPaints = 0;
      std::vector<double> ends, lagsMs;
      for (const PaintLine& p : ReadPaints(paints)) {
        if (p.frame < first || p.frame >= last) continue;
        ++spanPaints;
        const auto isNew = p.counts.find("new");
        const auto shownAt = p.counts.find("shown");
        if (isNew == p.counts.end() || isNew->second == 0 || shownAt == p.counts.end()) continue;
        shown.insert(int64_t(shownAt->second));
        ends.push_back(p.counts.at("end") / 1e6);
        for (double lag : p.lagsUs) lagsMs.push_back(lag / 1e3);
      }
      std::vector<double> intervals;
      for (size_t i = 1; i < ends.size(); ++i) intervals.push_back(ends[i] - ends[i - 1]);
      const double painted = ends.empty() ? double(spanPaints) : double(shown.size());
      Record(prefix + "paints_per_frame", "painted / game frames", stressed ? 0 : kPaintsPerFrameMark, b,
             painted / double(last - first), true);
      Record(prefix + "paints_per_s", "paints / s", stressed ? kStressedPaintsPerSecondMark : 0, b,
             painted / seconds, true);
      if (stressed)
        Record("stressed_game_frames_per_s", "frames / s", kStressedGamePaceMark, b,
               double(last - first) / seconds, true);
      if (!intervals.empty())
        Record(prefix + "paint_interval_p99_ms", "ms", stressed ? 0 : kPaintIntervalP99Mark, b,
               Percentile(intervals, 0.99));
      Record(prefix + "paint_thread_cores", "cores", stressed ? 0 : kPaintThreadCoresMark, b,
             (paintCpuEnd - paintCpuStart) / seconds);
      Record(prefix + "fight_process_cores", "cores", stressed ? 0 : kFightCoresMark, b,
             (cpuEnd - cpuStart) / seconds);
      if (!lagsMs.empty()) {
        Record(prefix + "input_lag_p50_ms", "ms", 0, b, Percentile(lagsMs, 0.5));
        Record(prefix + "input_lag_p99_ms", "ms", stressed ? 0 : kInputLagP99Mark, b,
               Percentile(lagsMs, 0.99));
        Record(prefix + "input_lag_p50_frames", "frames", 0, b, Percentile(lagsMs, 0.5) / kConsoleFrameMs);
        Record(prefix + "input_lag_p99_frames", "frames", stressed ? 0 : kInputLagP99FramesMark, b,
               Percentile(lagsMs, 0.99) / kConsoleFrameMs);
      }
      if (b == 0) {
        state.SetIterationTime(seconds);
        presses = buildPresses;
      }
    }
  }
  for (const char* name :
       {"paints_per_frame", "paints_per_s", "paint_interval_p99_ms", "paint_thread_cores",
        "fight_process_cores", "input_lag_p50_ms", "input_lag_p99_ms", "game_frames_per_s"})
    Report(state, prefix + name, name);
  state.counters["presses"] = double(presses);
  if (!pressing) state.counters["no_xdotool"] = 1;
}
void BM_PluginFightInRealTime(benchmark::State& state) { MeasureFight(state, false); }
BENCHMARK(BM_PluginFightInRealTime)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
void BM_PluginFightBesideStress(benchmark::State& state) { MeasureFight(state, true); }
BENCHMARK(BM_PluginFightBesideStress)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // --vs=DIR: another build's folder, measured beside this one.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--vs=", 0) == 0) {
      const fs::path other = arg.substr(5);
      Builds().push_back(
          {(other / "bin" / "gorvane").string(), (other / "bin" / "gorvane-sample-data").string(), {}});
      for (const std::string& program : {Builds().back().program, Builds().back().sampleWriter})
        if (!fs::exists(program)) {
          std::fprintf(stderr, "--vs: %s does not exist\n", program.c_str());
          return 2;
        }
      continue;
    }
    args.push_back(argv[i]);
  }
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  std::error_code ignored;
  fs::remove_all(BenchDirectory(), ignored);
  return 0;
}
