// Two consoles of the game in a ranked match over a network, as two players
// meet it: a session broker and two `gorvane` processes on this machine
// (127.0.0.2 hosting, 127.0.0.3 joining), each on the sample data under the
// ranked road's pad script for one match, on the host's clock (each console
// keeps its frames to the console's refresh, 60 a second, as a player's
// does), every datagram they send through the test network ZORN_TEST_NET
// names (none; 100 ms round trip, 20 ms jitter, 2 % loss; 200 ms round trip,
// 20 ms jitter, 2 % loss). For each console, from its frame hashes (the
// match clock of each frame) and its debug log (the input word it sampled
// at each match clock and the words each exchange gave the fighters):
// - the match's frames and those it waited for its peer (frames whose match
//   clock did not advance), with the longest wait;
// - the input delay its player feels: the match clocks from a press (an
//   input word that differs from the one sampled before it) to the
//   exchange that first gives the player's fighter that word, and, for a
//   press at any clock of the match, the frames from the first frame of
//   that clock to the first frame of the clock its exchange comes at (the
//   median, the 95th percentile and the longest, in frames and in ms);
// - whether the two consoles' states agree at every shared match clock.
// Each iteration is one match (four to five minutes of wall time);
// the reported time is its wall time. Each figure is printed as a counter
// and, at the end, as a table.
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

// One console of the pair (0 hosting, 1 joining) in its folder of the
// run's folder.
ConsoleOutput RunConsole(const fs::path& runFolder, int console, int brokerPort, int portBase,
                         const std::string& network) {
  const fs::path home = runFolder / (console == 0 ? "host" : "guest");
  fs::create_directories(home);
  std::ofstream(home / "script.txt") << scripted_roads::RankedConsoleScript(console, 1);
  std::vector<std::string> environment = {
      "SDL_VIDEODRIVER=offscreen",
      "SDL_AUDIODRIVER=dummy",
      "ASAN_OPTIONS=detect_leaks=0",
      "XDG_DATA_HOME=" + (home / "xdg").string(),
      std::string(zorn::xapi::kPadScriptVariable) + "=" + (home / "script.txt").string(),
      std::string(zorn::xapi::kFrameHashVariable) + "=" + (home / "hashes.txt").string()};
  if (!network.empty()) environment.push_back(std::string(zorn::xapi::kTestNetVariable) + "=" + network);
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
  double presses = 0, lagClocks = 0, delayMedian = 0, delayP95 = 0, delayLongest = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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
  // player's fighter's word to it, in match clocks; the player's fighter is
  // the one whose words answer more of the presses.
  std::vector<double> lags[2];
  for (size_t s = 0; s < sampled.size(); ++s) {
    const auto [clock, word] = sampled[s];
    if (word == 0 || (s > 0 && sampled[s - 1].second == word)) continue;
    for (int who = 0; who < 2; ++who) {
      for (size_t e = 0; e < exchanged.size(); ++e) {
        if (exchanged[e].first < clock || exchanged[e].second[who] != word) continue;
        if (e == 0 || exchanged[e - 1].second[who] != word)
          lags[who].push_back(double(exchanged[e].first - clock));
        break;
      }
    }
  }
  const std::vector<double>& mine = lags[0].size() >= lags[1].size() ? lags[0] : lags[1];
  f.presses = double(mine.size());
  f.lagClocks = Median(mine);
  // A press at any match clock c reaches the fighter at clock c + lag: the
  // frames between the first frames of the two clocks are what its player
  // waits for it.
  std::vector<double> delays;
  const long lag = long(f.lagClocks);
  for (const auto& [clock, frame] : firstFrame) {
    if (clock <= 0 || mine.empty()) continue;
    const auto to = firstFrame.find(clock + lag);
    if (to != firstFrame.end()) delays.push_back(double(to->second - frame));
  }
  std::sort(delays.begin(), delays.end());
  if (!delays.empty()) {
    f.delayMedian = Median(delays);
    f.delayP95 = delays[std::min(delays.size() - 1, size_t(double(delays.size()) * 0.95))];
    f.delayLongest = delays.back();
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

// Each network's figures, printed at the end.
struct Row {
  std::string network;
  ConsoleFigures consoles[2];
  double differing = 0;
  bool ended = false;
};
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

void BM_OnlineRankedMatch(benchmark::State& state, const std::string& network) {
  for (auto _ : state) {
    Row row{network.empty() ? "none" : network, {}, 0, false};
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
    std::thread host([&] { runs[0] = RunConsole(folder, 0, broker.port, base, network); });
    std::thread guest([&] { runs[1] = RunConsole(folder, 1, broker.port, base, network); });
    host.join();
    guest.join();
    broker.Stop();
    for (int c = 0; c < 2; ++c) row.consoles[c] = Measure(runs[c]);
    row.ended = runs[0].exitCode == 0 && runs[1].exitCode == 0 && row.consoles[0].matchFrames > 0 &&
                row.consoles[1].matchFrames > 0;
    row.differing = DifferingClocks(runs[0], runs[1]);
    Rows().push_back(row);
    std::error_code ignored;
    if (row.ended) fs::remove_all(folder, ignored);
    if (!row.ended) {
      state.SkipWithError("a console did not end with exit code 0, or played no match");
      return;
    }
    const char* who[2] = {"host_", "guest_"};
    for (int c = 0; c < 2; ++c) {
      const ConsoleFigures& f = row.consoles[c];
      state.counters[std::string(who[c]) + "waited_frames"] = f.waitedFrames;
      state.counters[std::string(who[c]) + "longest_wait"] = f.longestWait;
      state.counters[std::string(who[c]) + "delay_ms"] = f.delayMedian * kFrameMs;
      state.counters[std::string(who[c]) + "delay_p95_ms"] = f.delayP95 * kFrameMs;
      state.counters[std::string(who[c]) + "delay_max_ms"] = f.delayLongest * kFrameMs;
    }
    state.counters["differing_clocks"] = row.differing;
  }
}

void PrintSummary() {
  std::printf("\n%-27s %-7s %6s %6s %6s %7s %5s %3s %9s %9s %9s %6s\n", "network", "console", "frames",
              "waited", "share", "longest", "press", "lag", "delay", "p95", "longest", "differ");
  for (const Row& row : Rows()) {
    for (int c = 0; c < 2; ++c) {
      const ConsoleFigures& f = row.consoles[c];
      const double share = f.matchFrames > 0 ? 100.0 * f.waitedFrames / f.matchFrames : 0;
      std::printf(
          "%-27s %-7s %6.0f %6.0f %5.1f%% %7.0f %5.0f %3.0f %4.0f (%2.0f) %4.0f (%2.0f) %4.0f (%2.0f) "
          "%6.0f%s\n",
          c == 0 ? row.network.c_str() : "", c == 0 ? "host" : "guest", f.matchFrames, f.waitedFrames, share,
          f.longestWait, f.presses, f.lagClocks, f.delayMedian * kFrameMs, f.delayMedian,
          f.delayP95 * kFrameMs, f.delayP95, f.delayLongest * kFrameMs, f.delayLongest, row.differing,
          row.ended ? "" : "   played no match, or did not end");
    }
  }
  std::printf(
      "(the match's frames, those waited for the peer and the longest wait in frames; the presses seen and\n"
      " the match clocks from a press to the exchange that gives it to the fighter; the delay a press at\n"
      " any clock of the match meets, its median, 95th percentile and longest in ms (frames); the match\n"
      " clocks whose states differ between the consoles)\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* network : {"", "delay=50,jitter=20,loss=2", "delay=100,jitter=20,loss=2"})
    benchmark::RegisterBenchmark(
        (std::string("BM_OnlineRankedMatch/") + (*network ? network : "none")).c_str(), BM_OnlineRankedMatch,
        std::string(network))
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  const bool allEnded = std::all_of(Rows().begin(), Rows().end(), [](const Row& row) { return row.ended; });
  std::error_code ignored;
  if (allEnded)
    fs::remove_all(BenchDirectory(), ignored);
  else
    std::printf("the consoles' folders are kept in %s\n", BenchDirectory().c_str());
  return 0;
}
