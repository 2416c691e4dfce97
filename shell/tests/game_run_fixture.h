// The fixture of the tests that run `gorvane` as a child process: a fresh
// folder of the test's own with the sample data written in it, removed when
// the test passes, and scripted runs of the program on it (one console, or
// two online beside a session broker).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_program.h"
#include "shell/tests/process_support.h"
#include "shell/tests/scripted_roads.h"
#include "shell/tests/state_records.h"
#include "tools/fixtures/broker_query.h"
#include "tools/fixtures/launch_record_writer.h"
#include "tools/fixtures/peer_process.h"

namespace process_support {

// The frames from `first` on, `every` apart, below `end`: a list for the
// screenshot frames' variable.
inline std::string FramesEvery(int first, int every, int end) {
  std::string frames;
  for (int f = first; f < end; f += every) frames += (frames.empty() ? "" : ",") + std::to_string(f);
  return frames;
}

// The environment entries that have a run take the pictures of `frames`
// (a list "N,M,...") into `shots`.
inline std::vector<std::string> ScreenshotEnvironment(const std::filesystem::path& shots,
                                                      const std::string& frames) {
  return {std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
          std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + frames};
}

// A fresh, empty folder `name` in the tests' temporary folder.
inline std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The project's sample game data written to `to`.
inline void WriteSampleData(const std::filesystem::path& to) {
  const std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote(to.string());
  ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate + " >/dev/null").c_str()), 0);
}

// One run of the program: under its pad script on the fixed clock, with
// SDL's offscreen video and no sound unless a display is given, without the
// GPU plug-in unless one is named, ended by the shell's timeout (124) when it
// takes longer.
struct GameRun {
  std::filesystem::path gameData;
  std::filesystem::path scriptFile;
  std::filesystem::path logFile;
  int timeoutSeconds = 0;
  // Empty: the program's own default folder.
  std::filesystem::path userData;
  // Further command-line flags (e.g. "--log_level=debug").
  std::vector<std::string> flags;
  // Further NAME=value entries of the environment.
  std::vector<std::string> environment;
  // When set, the frame-hash file the run writes, read back as its lines.
  std::filesystem::path frameHashFile;
  // When set, the state file the run writes (made anew for each run), read
  // back as its records.
  std::filesystem::path stateFile;
  // When set, the file the run's standard error goes to (read back).
  std::filesystem::path stderrFile;
  // An X display to draw on instead of SDL's offscreen driver.
  std::string display;
  std::string gpuPlugin;
  // False: the run follows the host's clock, its frames as fast as a
  // console's, and its waits end wherever the host's speed puts them.
  bool fixedClock = true;
  // A command the program runs under, its words before the program's (a
  // network namespace's `ip netns exec NAME`); none when empty.
  std::vector<std::string> wrapper;
};

struct RunResult {
  int exitCode = -1;  // -1 when the run did not exit by itself
  std::string log;
  std::string stderrText;
  std::vector<std::string> frameHashLines;
  state_records::Records state;
};

// The shell command of a run; its standard error goes to `stderrFile`.
inline std::string GameCommand(const GameRun& run, const std::filesystem::path& stderrFile) {
  // The program runs the sanitizer build's leak check itself (before its
  // hard exit, or as its end returns), with the system libraries' own blocks
  // suppressed: a leak report fails the run below, whatever its exit code.
  std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy"};
  if (run.display.empty()) {
    environment.push_back("SDL_VIDEODRIVER=offscreen");
  } else {
    environment.push_back("SDL_VIDEODRIVER=x11");
    environment.push_back("DISPLAY=" + run.display);
  }
  environment.push_back(std::string(zorn::xapi::kPadScriptVariable) + "=" + run.scriptFile.string());
  if (run.fixedClock)
    environment.push_back(std::string(zorn::xapi::kTestClockVariable) + "=" +
                          std::string(zorn::xapi::kFixedClockValue));
  if (!run.frameHashFile.empty())
    environment.push_back(std::string(zorn::xapi::kFrameHashVariable) + "=" + run.frameHashFile.string());
  if (!run.stateFile.empty())
    environment.push_back(std::string(zorn::xapi::kStateRecordsVariable) + "=" + run.stateFile.string());
  environment.insert(environment.end(), run.environment.begin(), run.environment.end());

  std::string command = "env";
  for (const std::string& e : environment) command += " " + Quote(e);
  command += " timeout " + std::to_string(run.timeoutSeconds);
  for (const std::string& w : run.wrapper) command += " " + Quote(w);
  command += " " + Quote(process_support::GameProgram()) + " --gpu_plugin=" + Quote(run.gpuPlugin) +
             " --game_data_root=" + Quote(run.gameData.string());
  if (!run.userData.empty()) command += " --user_data_root=" + Quote(run.userData.string());
  command += " --log_file=" + Quote(run.logFile.string());
  for (const std::string& f : run.flags) command += " " + Quote(f);
  command += " </dev/null >/dev/null 2>" + Quote(stderrFile.string());
  return command;
}

// What a run left, once its shell command ended with `status`.
inline RunResult GameRunResult(const GameRun& run, const std::filesystem::path& stderrFile, int status) {
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A log sent to a device (/dev/full) is no file to read back.
  std::error_code ec;
  if (std::filesystem::is_regular_file(run.logFile, ec)) r.log = ReadFile(run.logFile);
  r.stderrText = ReadFile(stderrFile);
  EXPECT_EQ(r.stderrText.find("LeakSanitizer"), std::string::npos) << "the run leaked:\n" << r.stderrText;
  if (!run.frameHashFile.empty()) r.frameHashLines = Lines(ReadFile(run.frameHashFile));
  if (!run.stateFile.empty()) r.state = state_records::Parse(ReadFile(run.stateFile));
  return r;
}

// Without a file of the test's, standard error goes beside the log.
inline std::filesystem::path StderrFileOf(const GameRun& run) {
  return run.stderrFile.empty() ? std::filesystem::path(run.logFile.string() + ".stderr.txt")
                                : run.stderrFile;
}

// The state file is appended to: each run begins without one.
inline void RemoveStateFile(const GameRun& run) {
  std::error_code ignored;
  if (!run.stateFile.empty()) std::filesystem::remove(run.stateFile, ignored);
}

inline RunResult RunGame(const GameRun& run) {
  EXPECT_GT(run.timeoutSeconds, 0) << "a run needs its bound";
  RemoveStateFile(run);
  // A relative path would land in the test's working folder, shared by all.
  EXPECT_TRUE(run.logFile.is_absolute() && run.scriptFile.is_absolute()) << run.logFile;
  const std::filesystem::path stderrFile = StderrFileOf(run);
  return GameRunResult(run, stderrFile, std::system(GameCommand(run, stderrFile).c_str()));
}

// A run (with its frame-hash file) that is sent `signal` once its hash file
// holds the line of frame `frame`, as a system's shutdown would end it: the
// shell's timeout passes the signal on to the program.
inline RunResult RunGameSignalledAfterFrame(const GameRun& run, int frame, int signal) {
  EXPECT_FALSE(run.frameHashFile.empty()) << "the run's frames are read from its hash file";
  const std::filesystem::path stderrFile = StderrFileOf(run);
  const std::filesystem::path pidFile = run.logFile.string() + ".pid";
  std::filesystem::remove(pidFile);
  RemoveStateFile(run);
  // The shell's own id is the timeout's, which it becomes.
  const std::string command =
      "echo $$ > " + Quote(pidFile.string()) + "; exec " + GameCommand(run, stderrFile);
  int status = -1;
  std::atomic<bool> ended{false};
  std::thread child([&] {
    status = std::system(command.c_str());
    ended = true;
  });
  bool signalled = false;
  while (!signalled && !ended) {
    if (Lines(ReadFile(run.frameHashFile)).size() > size_t(frame)) {
      const int pid = std::atoi(ReadFile(pidFile).c_str());
      if (pid > 0) signalled = ::kill(pid, signal) == 0;
    }
    if (!signalled) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  child.join();
  EXPECT_TRUE(signalled) << "the run never reached frame " << frame;
  return GameRunResult(run, stderrFile, status);
}

// A test's own folder, named by `prefix`, the test's name and the process id
// (which keeps runs of the same test in other checkouts apart), with the
// sample data in its "sample"; a passing test leaves nothing behind, a
// failing one keeps its files.
class GameRunFixture : public ::testing::Test {
 protected:
  explicit GameRunFixture(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    // A parameterised test's name holds a '/'.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = FreshFolder(prefix_ + "_" + name + "_" + std::to_string(::getpid()));
    WriteSampleData(SampleData());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path SampleData() const { return dir_ / "sample"; }

  // A run on the sample data with the script file and the log file.
  GameRun RunOf(const std::filesystem::path& scriptFile, const std::filesystem::path& logFile,
                int timeoutSeconds) const {
    GameRun run;
    run.gameData = SampleData();
    run.scriptFile = scriptFile;
    run.logFile = logFile;
    run.stateFile = logFile.string() + ".state.txt";
    run.timeoutSeconds = timeoutSeconds;
    return run;
  }

  // RunOf with the user folder `userData` and the debug log.
  GameRun DebugRunOf(const std::filesystem::path& scriptFile, const std::filesystem::path& logFile,
                     const std::filesystem::path& userData, int timeoutSeconds) const {
    GameRun run = RunOf(scriptFile, logFile, timeoutSeconds);
    run.userData = userData;
    run.flags = {"--log_level=debug"};
    return run;
  }

  // The folders a screen run's user data and pictures go to.
  std::filesystem::path UserData() const { return dir_ / "user"; }
  std::filesystem::path Shots() const { return dir_ / "shots"; }

  // A run of `script` (written to road.txt) on the sample data, undrawn,
  // with the test's own user folder and its debug log in game.log.
  RunResult RunScript(const std::string& script, int timeoutSeconds) const {
    std::ofstream(dir_ / "road.txt") << script;
    GameRun run = DebugRunOf(dir_ / "road.txt", dir_ / "game.log", UserData(), timeoutSeconds);
    return RunGame(run);
  }

  // A run of `script` (written to NAME.pad.txt) on the sample data, undrawn,
  // with the test's own user folder, its debug log in NAME.log and its
  // standard error in NAME.stderr.txt.
  RunResult RunNamedScript(const std::string& script, const std::string& name, int timeoutSeconds) const {
    const std::filesystem::path scriptFile = dir_ / (name + ".pad.txt");
    std::ofstream(scriptFile) << script;
    GameRun run = DebugRunOf(scriptFile, dir_ / (name + ".log"), UserData(), timeoutSeconds);
    run.stderrFile = dir_ / (name + ".stderr.txt");
    return RunGame(run);
  }

  // A run on the sample data drawn on `display` by the GPU plug-in, with the
  // test's own user and data-home folders, its debug log in game.log and its
  // standard error in stderr.txt, taking the pictures of `shotFrames` (a
  // list "N,M,..."; none when empty) into Shots().
  GameRun ScreenRunOf(const std::filesystem::path& scriptFile, const std::string& display, int timeoutSeconds,
                      const std::string& shotFrames = {}) const {
    GameRun run = RunOf(scriptFile, dir_ / "game.log", timeoutSeconds);
    run.display = display;
    run.gpuPlugin = "xenos";
    run.userData = UserData();
    run.environment = {"XDG_DATA_HOME=" + (dir_ / "xdg").string()};
    if (!shotFrames.empty()) {
      const std::vector<std::string> shots = ScreenshotEnvironment(Shots(), shotFrames);
      run.environment.insert(run.environment.end(), shots.begin(), shots.end());
    }
    run.flags = {"--log_level=debug"};
    run.stderrFile = dir_ / "stderr.txt";
    return run;
  }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

// What one console of the online tests left: its exit code, log, standard
// error, frame-hash file and state records.
struct ConsoleRun {
  int exitCode = -1;  // -1 when the run did not exit by itself
  std::string log;
  std::string stderrText;
  std::string frameHashes;
  state_records::Records state;
};

// Where the port bases of a test program lie: `slots` of them, 64 apart
// from `first` on (on the machine's grid, peer_process::kPortBaseGrid), tried in the order the process id and
// `stride` give, so that programs run side by side seldom try the same one first.
struct PortBases {
  int first = 0;
  int slots = 1;
  int stride = 1;
};

// The fixture of the tests that run consoles of the game as `gorvane`
// processes beside a session broker: each console in its own folder (its
// script, data home, debug log, standard error and frame hashes), on the
// sample data under its own pad script, fixed clock and flags (the online
// identity flags sign user 0 in to the online service); a pair runs the
// host (Alice on 127.0.0.2) and the joining console (Bob on .3) on one port
// base. The test ends only its own children.
class ConsolesFixture : public GameRunFixture {
 protected:
  // A run that takes longer than this is stuck (the shell's timeout ends it).
  // Three online matches in a row take about 150 s under the sanitizers on a
  // quiet machine and twice that on a busy one; the test's own bound (900 s)
  // stays above it.
  static constexpr int kConsoleTimeoutSeconds = 600;
  // The console port, on the port base.
  static constexpr uint16_t kConsolePort = 1000;

  ConsolesFixture(std::string prefix, std::string brokerProgram, PortBases portBases)
      : GameRunFixture(std::move(prefix)), brokerProgram_(std::move(brokerProgram)), portBases_(portBases) {}

  void TearDown() override {
    StopBroker();
    // The consoles and the broker are gone: the base is free for others.
    portBase_.Release();
    GameRunFixture::TearDown();
  }

  std::filesystem::path Home(const std::string& name) const { return dir_ / name; }

  // A port base whose console port both consoles can bind, held by this
  // test until its end (no other test takes it meanwhile); one holding
  // nothing when none is free.
  peer_process::HeldPortBase TakePortBase() const {
    return peer_process::TakePortBase(portBases_.first, portBases_.stride, portBases_.slots, kConsolePort);
  }

  // Starts the broker on a free port of 127.0.0.1; its "host:port", or
  // empty when it did not say its port in time. Under `wrapper` (a network
  // namespace's `ip netns exec NAME`) and on `listen` (an address of its
  // own) when they are given.
  std::string StartBroker(const std::vector<std::string>& wrapper = {}, const std::string& listen = {}) {
    return StartBrokerOn(wrapper, listen, 0);
  }

  // Further arguments of the brokers started from now on (a kill test's
  // --test_kill_at).
  std::vector<std::string> brokerArgs_;

  // Waits up to `seconds` for the broker to end by itself (a kill test's
  // broker that killed itself); true, with it reaped, when it did.
  bool AwaitBrokerEnd(int seconds) {
    if (broker_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(broker_, &status, WNOHANG) == broker_) {
        broker_ = -1;
        return true;
      }
      ::usleep(5000);
    }
    return false;
  }

  // Kills the broker with SIGKILL (only our own child) and reaps it; false
  // when none runs.
  bool KillBroker() {
    if (broker_ <= 0) return false;
    ::kill(broker_, SIGKILL);
    ::waitpid(broker_, nullptr, 0);
    broker_ = -1;
    return true;
  }

  // The broker started again where the last one listened (its address and
  // port, so the consoles' --broker finds it) on the same data file;
  // false when it did not say its port in time.
  bool StartBrokerAgain() {
    const size_t colon = brokerAddress_.rfind(':');
    if (broker_ > 0 || colon == std::string::npos) return false;
    const std::string host = brokerAddress_.substr(0, colon);
    const int port = std::atoi(brokerAddress_.c_str() + colon + 1);
    const std::string was = brokerAddress_;
    return StartBrokerOn({}, host, port) == was;
  }

  std::string StartBrokerOn(const std::vector<std::string>& wrapper, const std::string& listen, int onPort) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t test = ::getpid();
    broker_ = ::fork();
    if (broker_ == 0) {
      // A test killed before it could stop its broker takes the broker
      // with it (the signal holds across the exec of `wrapper` too).
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != test) ::_exit(127);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      // A broker for tests: the consoles' and the tests' scripted failures
      // are taken; its players and standings in the test's own folder.
      std::vector<std::string> args = wrapper;
      args.push_back(brokerProgram_);
      args.push_back(listen.empty() ? "--port=" + std::to_string(onPort)
                                    : "--listen=" + listen + ":" + std::to_string(onPort));
      args.push_back("--test_operations");
      args.insert(args.end(), brokerArgs_.begin(), brokerArgs_.end());
      args.push_back("--data=" + (dir_ / "broker.sqlite").string());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string port;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char ch = 0;
      if (::read(out[0], &ch, 1) != 1 || ch == '\n') break;
      port.push_back(ch);
    }
    ::close(out[0]);
    brokerAddress_ = port.empty() ? std::string() : (listen.empty() ? "127.0.0.1" : listen) + ":" + port;
    return brokerAddress_;
  }

  // The "host:port" of the broker started last (empty before one said its
  // port): what a test beside a pair's run talks to.
  const std::string& BrokerAddress() const { return brokerAddress_; }

  // The broker's exit code after SIGTERM; -1 when it had to be killed (or
  // none runs).
  int StopBroker() {
    if (broker_ <= 0) return -1;
    ::kill(broker_, SIGTERM);
    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((done = ::waitpid(broker_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      ::usleep(20000);
    if (done == 0) {
      ::kill(broker_, SIGKILL);  // only our own child
      ::waitpid(broker_, &status, 0);
      status = -1;
    }
    broker_ = -1;
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A console given a display draws on it through the GPU plug-in, with the
  // further environment entries (its pictures' folder and frames).
  struct Screen {
    std::string display;
    std::vector<std::string> environment;
  };

  // What every console is run with unless RunConsole is given a screen of
  // its own (none: SDL's offscreen video), whether on the fixed clock, and
  // its bound (on the host's clock three online matches take over ten
  // minutes of a console's frames).
  Screen everyConsoleScreen_;
  bool consolesOnFixedClock_ = true;
  int consoleTimeoutSeconds_ = kConsoleTimeoutSeconds;

  // Runs one console to its script's close in its folder `name`.
  // `wrapper`: the command it runs under (GameRun::wrapper).
  ConsoleRun RunConsole(const std::string& name, const std::string& script,
                        const std::vector<std::string>& flags, const Screen& ownScreen = {},
                        const std::vector<std::string>& wrapper = {}) const {
    const Screen& screen = ownScreen.display.empty() ? everyConsoleScreen_ : ownScreen;
    const std::filesystem::path home = Home(name);
    std::filesystem::create_directories(home);
    std::ofstream(home / "script.txt") << script;
    GameRun run = RunOf(home / "script.txt", home / "game.log", consoleTimeoutSeconds_);
    run.environment = {"XDG_DATA_HOME=" + (home / "xdg").string()};
    run.environment.insert(run.environment.end(), screen.environment.begin(), screen.environment.end());
    run.flags = {"--log_level=debug"};
    run.flags.insert(run.flags.end(), flags.begin(), flags.end());
    run.frameHashFile = home / "hashes.txt";
    run.stderrFile = home / "stderr.txt";
    run.fixedClock = consolesOnFixedClock_;
    run.wrapper = wrapper;
    if (!screen.display.empty()) {
      run.display = screen.display;
      run.gpuPlugin = "xenos";
    }
    RunResult r = RunGame(run);
    return {r.exitCode, std::move(r.log), std::move(r.stderrText), ReadFile(run.frameHashFile),
            std::move(r.state)};
  }

  // What a test does while a pair runs, on a thread of its own; `ended`
  // turns true once both consoles have ended.
  using Beside = std::function<void(const std::atomic<bool>& ended)>;

  // The two consoles' online identities (Alice, the host; Bob, the other)
  // and their flags on the port base beside the broker at `broker`.
  static constexpr uint64_t kHostUserId = 0x0009000000000101;
  static constexpr uint64_t kGuestUserId = 0x0009000000000202;
  std::vector<std::string> ConsoleFlags(bool hostConsole, const std::string& broker) const {
    char id[40];
    std::snprintf(id, sizeof id, "--online_xuid=0x%016llX",
                  static_cast<unsigned long long>(hostConsole ? kHostUserId : kGuestUserId));
    std::vector<std::string> flags = {id, hostConsole ? "--online_name=Alice" : "--online_name=Bob",
                                      hostConsole ? "--net_ip=127.0.0.2" : "--net_ip=127.0.0.3",
                                      "--broker=" + broker, "--net_port_base=" + std::to_string(PortBase())};
    const std::vector<std::string>& own = roadFlags_[hostConsole ? 0 : 1];
    flags.insert(flags.end(), own.begin(), own.end());
    return flags;
  }

  // Further flags of each console (the host's first) that a pair road of
  // tools/roads gives beside the identity ones, such as its broker script;
  // ConsoleFlags adds them.
  std::vector<std::string> roadFlags_[2];

  // A free port base, held until the test ends, and the broker started for
  // it; false, with nothing run, when the test is skipped (the two
  // addresses cannot be bound here) or the broker did not start. The
  // broker's "host:port" in `broker`.
  bool StartPairServices(std::string* broker) {
    portBase_ = TakePortBase();
    if (!portBase_.held()) {
      [] { GTEST_SKIP() << "127.0.0.2 and 127.0.0.3 cannot be bound here (or every port base is held)"; }();
      return false;
    }
    *broker = StartBroker();
    if (broker->empty()) {
      ADD_FAILURE() << "the session broker did not say its port";
      return false;
    }
    return true;
  }

  // Runs the pair side by side under their scripts, beside a broker started
  // for them on a free port base (PortBase() while they run), and expects
  // both to exit with 0. False, with nothing run, when the test is skipped
  // (the two addresses cannot be bound here) or the broker did not start.
  bool RunPair(const std::string& hostScript, const std::string& guestScript, ConsoleRun* host,
               ConsoleRun* guest, const Beside& beside = {}, const Screen& guestScreen = {}) {
    std::string broker;
    if (!StartPairServices(&broker)) return false;
    const std::vector<std::string> hostFlags = ConsoleFlags(true, broker);
    const std::vector<std::string> guestFlags = ConsoleFlags(false, broker);
    std::atomic<bool> ended{false};
    std::thread hostRun([&] { *host = RunConsole("host", hostScript, hostFlags); });
    std::thread guestRun([&] { *guest = RunConsole("guest", guestScript, guestFlags, guestScreen); });
    std::thread besideRun([&] {
      if (beside) beside(ended);
    });
    hostRun.join();
    guestRun.join();
    ended = true;
    besideRun.join();
    EXPECT_EQ(host->exitCode, 0) << host->stderrText;
    EXPECT_EQ(guest->exitCode, 0) << guest->stderrText;
    return true;
  }

  // The last frame a console's frame-hash file names so far (0 before its
  // first).
  static int LastFrame(const std::filesystem::path& hashes) {
    const std::string text = ReadFile(hashes);
    const size_t end = text.rfind('\n');
    if (end == std::string::npos) return 0;
    const size_t start = text.rfind('\n', end - 1);
    return std::atoi(text.c_str() + (start == std::string::npos ? 0 : start + 1));
  }

  // Runs the host under its script beside a broker, and the other console
  // only once the broker has the host's user in a session and the host has
  // run `guestFromHostFrame` frames: the other is started as a relaunch into
  // the host's session would start it, with launch data of the online kind
  // (a file written for it) for its user 0 whose accepted record names that
  // session. The host's session id in `sessionId`. Both are expected to
  // exit with 0; false, with nothing run, as RunPair; false too, after a
  // failure, when the host's session never showed.
  bool RunPairWithLateGuest(const std::string& hostScript, int guestFromHostFrame,
                            const std::string& guestScript, ConsoleRun* host, ConsoleRun* guest,
                            std::array<uint8_t, 8>* sessionId) {
    std::string broker;
    if (!StartPairServices(&broker)) return false;
    const std::vector<std::string> hostFlags = ConsoleFlags(true, broker);
    std::vector<std::string> guestFlags = ConsoleFlags(false, broker);
    std::atomic<bool> hostEnded{false};
    std::thread hostRun([&] {
      *host = RunConsole("host", hostScript, hostFlags);
      hostEnded = true;
    });
    // The host's session as the broker has it, once the host is far enough.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(consoleTimeoutSeconds_);
    bool found = false;
    while (!hostEnded && std::chrono::steady_clock::now() < deadline) {
      found = LastFrame(Home("host") / "hashes.txt") >= guestFromHostFrame &&
              fixtures::BrokerSessionOfUser(broker, kHostUserId, sessionId);
      if (found) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (found) {
      const std::filesystem::path launch = Home("guest") / "launch_data.bin";
      std::filesystem::create_directories(launch.parent_path());
      const std::vector<uint8_t> record =
          fixtures::WriteOnlineLaunchRecord(0, kGuestUserId, sessionId->data());
      std::ofstream(launch, std::ios::binary)
          .write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
      guestFlags.push_back("--launch_data_file=" + launch.string());
      *guest = RunConsole("guest", guestScript, guestFlags);
    }
    hostRun.join();
    EXPECT_TRUE(found) << "the host's session never showed in the broker\n" << host->log;
    EXPECT_EQ(host->exitCode, 0) << host->stderrText;
    if (found) {
      EXPECT_EQ(guest->exitCode, 0) << guest->stderrText;
    }
    return found;
  }

  int PortBase() const { return portBase_.base(); }

 private:
  std::string brokerProgram_;
  PortBases portBases_;
  pid_t broker_ = -1;
  std::string brokerAddress_;
  peer_process::HeldPortBase portBase_;
};

}  // namespace process_support
