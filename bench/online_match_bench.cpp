// Two consoles of the game in a ranked match over a network, as two players
// meet it: a session broker and two `gorvane` processes on this machine
// (127.0.0.2 hosting, 127.0.0.3 joining), each on the sample data under the
// ranked road's pad script for one match, every datagram they send through
// the test network ZORN_TEST_NET names (none; 50 ms one way, 20 ms jitter,
// 2 % loss; 100 ms one way, 20 ms jitter, 2 % loss), on the fixed clock
// (ZORN_TEST_CLOCK=fixed: one refresh of console time a frame, the network's
// delay in console time) and on the host's clock (each console keeps its
// frames to the console's refresh, 60 a second, as a player's does). For
// each console, from its frame hashes (the match clock of each frame) and
// its debug log (the input word it sampled at each match clock and the
// words each exchange gave the fighters):
// - the match's frames and its stalls: the frames it waited for its peer
//   (frames whose match clock did not advance), with the longest wait;
// - the input delay its player feels, press by press: for every press (an
//   input word that differs from the one sampled before it) the match
//   clocks to the exchange that first gives the player's fighter that word,
//   and the frames from the first frame of the press's clock to the first
//   frame of the exchange's (the median and the 95th percentile, in match
//   clocks, frames and ms);
// - whether the two consoles' states agree at every shared match clock.
// Each iteration is one match (under a minute of wall time on the fixed
// clock, four to five minutes on the host's); the reported time is its wall
// time. Each figure is printed as a counter and, at the end, as a table.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/net_conditions.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchDirectory() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("gorvane_online_match_bench_" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Starts `program` with `args` and the extra environment entries; its
// standard output goes to `out` (when >= 0), its error to `errorFile`, its
// input is /dev/null. Answers the child's pid (-1 when it cannot).
pid_t StartChild(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment, int out = -1, const fs::path& errorFile = {}) {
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
    const int error = errorFile.empty() ? null : open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null >= 0) dup2(null, 0);
    dup2(out >= 0 ? out : null, 1);
    dup2(error >= 0 ? error : null, 2);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

int WaitChild(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The session broker, started on a free port of 127.0.0.1 with its data in
// the run's folder (a run's consoles are new players, with identities of
// their own, to it); its port (0 when it did not say one).
struct Broker {
  pid_t pid = -1;
  int port = 0;
  explicit Broker(const fs::path& runFolder) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = StartChild(SESSION_BROKER_PROGRAM, {"--port=0", "--data=" + (runFolder / "broker.sqlite").string()},
                     {}, out[1]);
    close(out[1]);
    std::string line;
    for (int tries = 0; tries < 50; ++tries) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char ch = 0;
      if (read(out[0], &ch, 1) != 1 || ch == '\n') break;
      line.push_back(ch);
    }
    close(out[0]);
    port = std::atoi(line.c_str());
  }
  ~Broker() { Stop(); }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);  // only our own child
    WaitChild(pid);
    pid = -1;
  }
};

// True when a UDP socket binds `address`:`port` (closed again at once).
bool Binds(uint32_t address, int port) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(uint16_t(port));
  const bool bound = bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return bound;
}

// The console port, on the port base, and a base whose console port both
// consoles can bind (0 when none is free).
constexpr int kConsolePort = 1000;
int FreePortBase() {
  for (int base = 58368; base + kConsolePort + 16 < 65536; base += 256)
    if (Binds(0x7F000002u, base + kConsolePort) && Binds(0x7F000003u, base + kConsolePort)) return base;
  return 0;
}

const fs::path& SampleData() {
  static const fs::path data = [] {
    const fs::path d = BenchDirectory() / "sample";
    WaitChild(StartChild(SAMPLE_DATA_PROGRAM, {d.string()}, {"ASAN_OPTIONS=detect_leaks=0"}));
    return d;
  }();
  return data;
}

struct ConsoleOutput {
  int exitCode = -1;
  std::string log, hashes;
};

// The ranked road's script for one match, its fight's one Y replaced by
// guard taps (LT, which throws no blow, so the match ends at its bell as on
// the road): kTaps of them, kTapEvery frames apart from kFirstTap after the
// fight's start, each held kTapHold frames, all before either console's A
// presses at the bell.
constexpr int kTaps = 44, kFirstTap = 400, kTapEvery = 60, kTapHold = 8;
std::string ConsoleScript(int console) {
  std::string s = scripted_roads::RankedConsoleScript(console, 1);
  const int yAfter =
      console == 0 ? scripted_roads::kPairHostFightYAfter : scripted_roads::kPairGuestFightYAfter;
  const std::string y = "+" + std::to_string(yAfter) + " 0 Y\n+" +
                        std::to_string(yAfter + scripted_roads::kPressHoldFrames) + " 0\n";
  std::string taps;
  for (int k = 0; k < kTaps; ++k) {
    const int at = kFirstTap + k * kTapEvery;
    taps += "+" + std::to_string(at) + " 0 LT=255\n+" + std::to_string(at + kTapHold) + " 0\n";
  }
  const size_t at = s.find(y);
  if (at != std::string::npos) s.replace(at, y.size(), taps);
  return s;
}

// One console of the pair (0 hosting, 1 joining) in its folder of the
// run's folder.
ConsoleOutput RunConsole(const fs::path& runFolder, int console, int brokerPort, int portBase,
                         const std::string& network, bool fixedClock) {
  const fs::path home = runFolder / (console == 0 ? "host" : "guest");
  fs::create_directories(home);
  std::ofstream(home / "script.txt") << ConsoleScript(console);
  std::vector<std::string> environment = {
      "SDL_VIDEODRIVER=offscreen",
      "SDL_AUDIODRIVER=dummy",
      "ASAN_OPTIONS=detect_leaks=0",
      "XDG_DATA_HOME=" + (home / "xdg").string(),
      std::string(zorn::xapi::kPadScriptVariable) + "=" + (home / "script.txt").string(),
      std::string(zorn::xapi::kFrameHashVariable) + "=" + (home / "hashes.txt").string()};
  if (!network.empty()) environment.push_back(std::string(zorn::xapi::kTestNetVariable) + "=" + network);
  if (fixedClock) environment.push_back(std::string(zorn::xapi::kTestClockVariable) + "=fixed");
  const std::vector<std::string> flags = {
      "--game_data_root=" + SampleData().string(),
      "--gpu_plugin=",
      "--log_file=" + (home / "game.log").string(),
      "--log_level=debug",
      console == 0 ? "--online_xuid=0x0009000000000101" : "--online_xuid=0x0009000000000202",
      console == 0 ? "--online_name=Alice" : "--online_name=Bob",
      console == 0 ? "--net_ip=127.0.0.2" : "--net_ip=127.0.0.3",
      "--broker=127.0.0.1:" + std::to_string(brokerPort),
      "--net_port_base=" + std::to_string(portBase)};
  ConsoleOutput out;
  out.exitCode = WaitChild(StartChild(GORVANE_PROGRAM, flags, environment, -1, home / "stderr.txt"));
  out.log = ReadFile(home / "game.log");
  out.hashes = ReadFile(home / "hashes.txt");
  return out;
}

// A frame of the match: its hash-file index, its state's hash and its match
// clock.
struct MatchFrame {
  long frame;
  std::string hash;
  long clock;
};
std::vector<MatchFrame> MatchFrames(const std::string& hashes) {
  std::vector<MatchFrame> frames;
  std::istringstream in(hashes);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    long frame = 0;
    std::string scene, hash, clock;
    if (!(words >> frame >> scene >> hash >> clock) || clock.rfind("clock=", 0) != 0) continue;
    frames.push_back({frame, hash, std::atol(clock.c_str() + 6)});
  }
  return frames;
}

// What one console met.
struct ConsoleFigures {
  double matchFrames = 0, waitedFrames = 0, longestWait = 0;
  // Per press: the match clocks and the frames to the exchange that gives
  // it to the player's fighter.
  std::vector<double> lagClocks, lagFrames;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The nearest-rank 95th percentile.
double P95(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t rank = size_t(std::ceil(0.95 * double(v.size())));
  return v[std::max<size_t>(rank, 1) - 1];
}

ConsoleFigures Measure(const ConsoleOutput& run) {
  ConsoleFigures f;
  const std::vector<MatchFrame> frames = MatchFrames(run.hashes);
  // The first frame at each match clock, and the waits (clock 0, before the
  // match's first exchange, is the start's and not counted).
  std::map<long, long> firstFrame;
  long previous = -1, wait = 0;
  for (const MatchFrame& m : frames) {
    firstFrame.emplace(m.clock, m.frame);
    if (m.clock <= 0) {
      previous = m.clock;
      continue;
    }
    ++f.matchFrames;
    if (m.clock == previous) {
      ++f.waitedFrames;
      f.longestWait = std::max(f.longestWait, double(++wait));
    } else {
      wait = 0;
    }
    previous = m.clock;
  }
  // The words sampled (by clock) and each exchange's two words.
  std::vector<std::pair<long, uint32_t>> sampled;
  std::vector<std::pair<long, std::array<uint32_t, 2>>> exchanged;
  std::istringstream in(run.log);
  std::string line;
  while (std::getline(in, line)) {
    size_t at = line.find(LOGLINE_ONLINE_MATCH_INPUT);
    if (at != std::string::npos) {
      unsigned word = 0;
      long clock = 0;
      if (std::sscanf(line.c_str() + at + sizeof LOGLINE_ONLINE_MATCH_INPUT - 1, "%x at %ld", &word,
                      &clock) == 2)
        sampled.push_back({clock, word});
      continue;
    }
    at = line.find(LOGLINE_ONLINE_MATCH_EXCHANGE);
    if (at == std::string::npos) continue;
    unsigned a = 0, b = 0;
    long clock = 0;
    if (std::sscanf(line.c_str() + at + sizeof LOGLINE_ONLINE_MATCH_EXCHANGE - 1, "%ld: %x (%*d) %x", &clock,
                    &a, &b) == 3)
      exchanged.push_back({clock, {a, b}});
  }
  // Each new press against the first exchange at or after it that turns the
  // player's fighter's word to it; the player's fighter is the one whose
  // words answer more of the presses.
  std::vector<std::pair<long, long>> answered[2];  // {press clock, exchange clock}
  for (size_t s = 0; s < sampled.size(); ++s) {
    const auto [clock, word] = sampled[s];
    if (word == 0 || (s > 0 && sampled[s - 1].second == word)) continue;
    for (int who = 0; who < 2; ++who) {
      for (size_t e = 0; e < exchanged.size(); ++e) {
        if (exchanged[e].first < clock || exchanged[e].second[who] != word) continue;
        if (e == 0 || exchanged[e - 1].second[who] != word)
          answered[who].push_back({clock, exchanged[e].first});
        break;
      }
    }
  }
  const auto& mine = answered[0].size() >= answered[1].size() ? answered[0] : answered[1];
  // What its player waits for a press: the frames from the first frame of
  // the press's clock to the first frame of the clock its exchange comes at.
  for (const auto& [press, exchange] : mine) {
    f.lagClocks.push_back(double(exchange - press));
    const auto from = firstFrame.find(press);
    const auto to = firstFrame.find(exchange);
    if (from != firstFrame.end() && to != firstFrame.end())
      f.lagFrames.push_back(double(to->second - from->second));
  }
  return f;
}

// The match clocks both consoles reached whose states differ.
double DifferingClocks(const ConsoleOutput& host, const ConsoleOutput& guest) {
  std::map<long, std::string> first;
  for (const MatchFrame& m : MatchFrames(host.hashes)) first.emplace(m.clock, m.hash);
  std::map<long, std::string> second;
  for (const MatchFrame& m : MatchFrames(guest.hashes)) second.emplace(m.clock, m.hash);
  double differ = 0;
  for (const auto& [clock, hash] : first) {
    const auto other = second.find(clock);
    if (other != second.end() && other->second != hash) ++differ;
  }
  return differ;
}

constexpr double kFrameMs = 1000.0 / 60.0;

// One network on one clock.
struct Setting {
  std::string network;  // ZORN_TEST_NET's value, empty for none
  int oneWayMs;
  bool fixedClock;
};

// Each setting's figures, printed at the end.
struct Row {
  Setting setting;
  ConsoleFigures consoles[2];
  double differing = 0;
  bool ended = false;
};
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

void BM_OnlineRankedMatch(benchmark::State& state, const Setting& setting) {
  for (auto _ : state) {
    Row row{setting, {}, 0, false};
    // Each run in a folder of its own, kept when its match was not played.
    const fs::path folder = BenchDirectory() / ("run" + std::to_string(Rows().size() + 1));
    fs::create_directories(folder);
    const int base = FreePortBase();
    Broker broker(folder);
    if (base == 0 || broker.port == 0) {
      state.SkipWithError("no free port base on 127.0.0.2 and .3, or the broker did not start");
      return;
    }
    ConsoleOutput runs[2];
    std::thread host(
        [&] { runs[0] = RunConsole(folder, 0, broker.port, base, setting.network, setting.fixedClock); });
    std::thread guest(
        [&] { runs[1] = RunConsole(folder, 1, broker.port, base, setting.network, setting.fixedClock); });
    host.join();
    guest.join();
    broker.Stop();
    for (int c = 0; c < 2; ++c) row.consoles[c] = Measure(runs[c]);
    row.ended = runs[0].exitCode == 0 && runs[1].exitCode == 0 && row.consoles[0].matchFrames > 0 &&
                row.consoles[1].matchFrames > 0;
    row.differing = DifferingClocks(runs[0], runs[1]);
    Rows().push_back(row);
    std::error_code ignored;
    if (row.ended && std::getenv("GORVANE_BENCH_KEEP") == nullptr) fs::remove_all(folder, ignored);
    if (!row.ended) {
      state.SkipWithError("a console did not end with exit code 0, or played no match");
      return;
    }
    const char* who[2] = {"host_", "guest_"};
    for (int c = 0; c < 2; ++c) {
      const ConsoleFigures& f = row.consoles[c];
      const std::string w = who[c];
      state.counters[w + "presses"] = double(f.lagClocks.size());
      state.counters[w + "lag_clocks"] = Median(f.lagClocks);
      state.counters[w + "lag_p95_clocks"] = P95(f.lagClocks);
      state.counters[w + "delay_ms"] = Median(f.lagFrames) * kFrameMs;
      state.counters[w + "delay_p95_ms"] = P95(f.lagFrames) * kFrameMs;
      state.counters[w + "waited_frames"] = f.waitedFrames;
      state.counters[w + "longest_wait"] = f.longestWait;
    }
    state.counters["differing_clocks"] = row.differing;
  }
}

void PrintSummary() {
  std::printf("\n%-6s %-5s %-7s %6s %5s %11s %11s %15s %15s %6s %7s %6s\n", "1-way", "clock", "console",
              "frames", "press", "lag clocks", "p95 clocks", "delay ms (fr)", "p95 ms (fr)", "stalls",
              "longest", "differ");
  for (const Row& row : Rows()) {
    for (int c = 0; c < 2; ++c) {
      const ConsoleFigures& f = row.consoles[c];
      const std::string oneWay = std::to_string(row.setting.oneWayMs) + " ms";
      std::printf("%-6s %-5s %-7s %6.0f %5zu %11.1f %11.0f %9.0f (%3.1f) %9.0f (%3.0f) %6.0f %7.0f %6.0f%s\n",
                  c == 0 ? oneWay.c_str() : "", c == 0 ? (row.setting.fixedClock ? "fixed" : "host") : "",
                  c == 0 ? "host" : "guest", f.matchFrames, f.lagClocks.size(), Median(f.lagClocks),
                  P95(f.lagClocks), Median(f.lagFrames) * kFrameMs, Median(f.lagFrames),
                  P95(f.lagFrames) * kFrameMs, P95(f.lagFrames), f.waitedFrames, f.longestWait, row.differing,
                  row.ended ? "" : "   played no match, or did not end");
    }
  }
  std::printf(
      "(one way: the test network's delay, 20 ms jitter and 2 %% loss beside it; the match's frames; the\n"
      " presses seen; from a press to the exchange that gives it to the player's fighter, the median and\n"
      " 95th percentile in match clocks and in ms (frames); stalls: the frames the console waited for its\n"
      " peer, and the longest wait; the match clocks whose states differ between the consoles)\n");
}

}  // namespace

int main(int argc, char** argv) {
  const Setting networks[] = {
      {"", 0, false}, {"delay=50,jitter=20,loss=2", 50, false}, {"delay=100,jitter=20,loss=2", 100, false}};
  for (const bool fixedClock : {true, false})
    for (Setting setting : networks) {
      setting.fixedClock = fixedClock;
      benchmark::RegisterBenchmark((std::string("BM_OnlineRankedMatch/") + (fixedClock ? "fixed/" : "host/") +
                                    (setting.network.empty() ? "none" : setting.network))
                                       .c_str(),
                                   BM_OnlineRankedMatch, setting)
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kSecond);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  const bool allEnded = std::all_of(Rows().begin(), Rows().end(), [](const Row& row) { return row.ended; });
  std::error_code ignored;
  if (allEnded && std::getenv("GORVANE_BENCH_KEEP") == nullptr)
    fs::remove_all(BenchDirectory(), ignored);
  else
    std::printf("the consoles' folders are kept in %s\n", BenchDirectory().c_str());
  return 0;
}
