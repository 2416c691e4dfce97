// A player at the pad in real time: `gorvane` runs on the host's clock (no
// fixed clock) with its pad fed as the run goes (the console stand-in's
// pad feed) by a driver here that presses as a player does, spacing its
// presses by wall time and looking at what the game shows (the frame-hash
// file's sequence and the debug log, which the feed writes out at each
// line). On a saved game the player goes from the title through the front
// end into a match, fights it with punches, kicks and walks, pauses it now
// and then and resumes, goes through its end screens, backs out of the
// front end to the title, starts again and fights a second match, some
// minutes in all. The run fails on a pause menu that opens with no START
// before it, a box that shows no text, a screen that answers no press for
// 20 seconds of the console's frames, and a round of some length in which
// the computer's fighter lands no blow. It judges only what holds however
// loaded the machine is: presses go by wall time, bounds by the game's own
// frames (a loaded machine runs fewer of them, never more).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;
using process_support::Quote;
using process_support::ReadFile;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest the player plays: the whole road takes some five minutes on
// a quiet machine; a loaded one runs the game's frames slower.
constexpr auto kPlayAtMost = std::chrono::minutes(12);
// A run that has not ended this long after its close asked for it is stuck.
constexpr int kRunTimeoutSeconds = 900;
// The console's frames in 20 seconds: no screen may take presses this long
// without anything moving.
constexpr int kStallFrames = 20 * 60;
// A pause menu opens within this of its START, however slow the frames.
constexpr int64_t kPauseAfterStartMs = 3000;
// A round of at least this many frames holds a blow of the computer's.
constexpr int kJudgedRoundFrames = 40 * 60;
// The second match's fight runs this long before the player leaves: its
// first round is over by then.
constexpr int kSecondMatchFightFrames = 75 * 60;
// A press is held this long, a walk longer.
constexpr auto kHold = milliseconds(100);
constexpr auto kWalk = milliseconds(300);
// While it waits the player writes an empty line to the feed this often,
// which writes out the game's log.
constexpr auto kLook = milliseconds(200);
// The saved game's player is named by this frame of the naming road.
constexpr int kNamedAndSaved = scripted_roads::MatchPressFrame(0);

// A line of the game's log: its wall time in milliseconds of the day (days
// after the first counted on) and its text.
struct LogLine {
  int64_t ms = 0;
  std::string text;
};

// The frame of a line's " at frame N" note; -1 without one.
int FrameNote(const std::string& text) {
  const size_t at = text.rfind(LOGLINE_FRAME_NOTE);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 10);
}

// Follows a file that another process appends to: the whole lines written
// since the last call.
class Follower {
 public:
  explicit Follower(fs::path path) : path_(std::move(path)) {}
  std::vector<std::string> NewLines() {
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::string> lines;
    if (!in) return lines;
    in.seekg(std::streamoff(read_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    for (size_t nl; (nl = chunk.find('\n', at)) != std::string::npos; at = nl + 1)
      lines.push_back(chunk.substr(at, nl - at));
    read_ += at;
    return lines;
  }

 private:
  fs::path path_;
  size_t read_ = 0;
};

// What the player has seen of the game so far.
struct Seen {
  int frame = -1;
  std::string sequence;
  std::string hash;
  int changedAt = 0;  // the last frame whose hash differed from the one before
  int sequenceSince = 0;
  int matches = 0;  // matches begun
  int fights = 0;   // fights begun (rounds)
  bool fighting = false;
  int fightFrom = 0;
  bool paused = false;
  int pauses = 0;
  int pausesThisMatch = 0;
  int secondMatchFightFrames = 0;
  bool titleAfterMatch = false;
  bool boxUp = false;         // the console's message box
  bool backQuestion = false;  // the mode menu's question whether to go back
};

// The whole run as the checks read it afterwards.
struct Played {
  int exitCode = -1;
  std::vector<LogLine> log;
  std::vector<std::pair<std::string, std::string>> frames;  // (sequence, hash) by frame
  std::string logText;
};

class LivePlayTest : public process_support::GameRunFixture {
 protected:
  LivePlayTest() : GameRunFixture("live_play") {}

  // The named player's saved game, made on the fixed clock.
  void SaveANamedPlayer() {
    std::string script = scripted_roads::NamedPlayerRoad();
    scripted_roads::AppendClose(&script, kNamedAndSaved);
    const process_support::RunResult r = RunScript(script, 600);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_NE(r.log.find(LOGLINE_PLAYER_RECORD_NAMED(0, Q1)), std::string::npos) << r.log;
    ASSERT_NE(r.log.find(LOGLINE_PLAYER_DATA_SAVED), std::string::npos) << r.log;
  }

  // The program on the host's clock, its pad fed from feed.txt; answers
  // its exit code once it ends.
  std::future<int> Start() {
    std::ofstream(dir_ / "feed.txt").flush();
    std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    for (const std::string& e :
         {std::string(zorn::xapi::kPadFeedVariable) + "=" + (dir_ / "feed.txt").string(),
          std::string(zorn::xapi::kFrameHashVariable) + "=" + (dir_ / "hashes.txt").string(),
          "XDG_DATA_HOME=" + (dir_ / "xdg").string()})
      command += " " + Quote(e);
    command += " timeout " + std::to_string(kRunTimeoutSeconds) + " " + Quote(GORVANE_PROGRAM) +
               " --gpu_plugin= --log_level=debug --game_data_root=" + Quote(SampleData().string()) +
               " --user_data_root=" + Quote(UserData().string()) +
               " --log_file=" + Quote((dir_ / "game.log").string()) + " </dev/null >/dev/null 2>" +
               Quote((dir_ / "stderr.txt").string());
    return std::async(std::launch::async, [command] {
      const int status = std::system(command.c_str());
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
  }
};

// The driver: presses as a player does, by wall time, and reads what the
// game shows between its presses.
class Player {
 public:
  Player(const fs::path& dir, std::future<int>* game)
      : feed_(dir / "feed.txt", std::ios::app),
        hashes_(dir / "hashes.txt"),
        log_(dir / "game.log"),
        game_(game) {}

  // Plays until the road is done, the time is up or the game ends; then
  // asks for the close.
  void Play() {
    const Clock::time_point end = Clock::now() + kPlayAtMost;
    while (Clock::now() < end && !Ended() && !Done()) Step();
    Write("close");
  }
  const Seen& seen() const { return seen_; }

 private:
  bool Ended() const { return game_->wait_for(milliseconds(0)) == std::future_status::ready; }
  // The second match has been fought for a round and paused.
  bool Done() const {
    return seen_.matches >= 2 && seen_.titleAfterMatch &&
           seen_.secondMatchFightFrames >= kSecondMatchFightFrames && seen_.pausesThisMatch > 0;
  }

  void Write(const std::string& line) {
    feed_ << line << "\n";
    feed_.flush();
  }
  void Wait(Clock::duration d) {
    const Clock::time_point until = Clock::now() + d;
    while (Clock::now() < until) {
      std::this_thread::sleep_for(std::min<Clock::duration>(kLook, until - Clock::now()));
      Look();
    }
  }
  // Held for `hold`, then released; `gap` later the player acts again.
  void Press(const std::string& items, Clock::duration hold = kHold,
             Clock::duration gap = milliseconds(500)) {
    Write("0 " + items);
    std::this_thread::sleep_for(hold);
    Write("0");
    Wait(gap);
  }
  // An empty line: nothing changes on the pad, and the log is written out.
  void Look() {
    Write("0");
    Read();
  }

  void Read() {
    for (const std::string& line : hashes_.NewLines()) {
      std::istringstream in(line);
      int frame = 0;
      std::string sequence, hash;
      in >> frame >> sequence >> hash;
      if (hash != seen_.hash) seen_.changedAt = frame;
      if (sequence != seen_.sequence) {
        seen_.sequenceSince = frame;
        if (sequence == "ScreenTable" && seen_.matches > 0) seen_.titleAfterMatch = true;
      }
      seen_.frame = frame, seen_.sequence = sequence, seen_.hash = hash;
      if (seen_.fighting && seen_.matches >= 2) ++seen_.secondMatchFightFrames;
    }
    for (const std::string& line : log_.NewLines()) {
      if (line.find(LOGLINE_MATCH_FLOW_STEP(1, 2)) != std::string::npos) {
        ++seen_.matches;
        seen_.pausesThisMatch = 0;
      }
      if (line.find(LOGLINE_MATCH_FLOW_STEP(8, 9)) != std::string::npos) {
        seen_.fighting = true;
        seen_.fightFrom = FrameNote(line);
        ++seen_.fights;
      } else if (line.find(LOGLINE_MATCH_FLOW_STEP(9, )) != std::string::npos) {
        seen_.fighting = false;
      }
      if (line.find(LOGLINE_PAUSE_OPENED()) != std::string::npos) {
        seen_.paused = true;
        ++seen_.pauses;
        ++seen_.pausesThisMatch;
      }
      if (line.find(LOGLINE_PAUSE_LEFT) != std::string::npos) seen_.paused = false;
      if (line.find(LOGLINE_MESSAGE_BOX_OPENED) != std::string::npos) seen_.boxUp = true;
      if (line.find(LOGLINE_MESSAGE_BOX_ANSWERED) != std::string::npos) seen_.boxUp = false;
      if (line.find(LOGLINE_REQUEST_HUB_TEXT_START(2, 30181)) != std::string::npos) seen_.backQuestion = true;
    }
  }

  // One thing the player does, as what is on the screen asks.
  void Step() {
    Read();
    const bool still = seen_.frame - seen_.changedAt >= 30;
    if (seen_.boxUp) return Press("A");
    if (seen_.sequence == "ScreenTable" || seen_.sequence == "-" || seen_.sequence.empty()) {
      titleStart_ = !titleStart_;
      return Press(titleStart_ ? "START" : "A");
    }
    if (seen_.sequence == "ScreenSetA" || seen_.sequence == "ScreenSetB") return Press("B");
    if (seen_.sequence == "Sequence") return FrontEnd(still);
    if (seen_.sequence == "FightScene") return Match(still);
    Press("A");
  }

  // The front end: A through the menus into the next match; once, after
  // the first match, back to the title by the mode menu's question.
  void FrontEnd(bool still) {
    if (seen_.matches == 0 || seen_.titleAfterMatch) return Press("A", kHold, milliseconds(700));
    // The menu has come and stands: B asks whether to go back, DOWN lights
    // "yes" and A takes it (should the question not go, the next time A
    // alone, then DOWN and A again).
    if (!still || seen_.frame - seen_.sequenceSince < 180) return Wait(milliseconds(500));
    if (seen_.backQuestion) {
      seen_.backQuestion = false;
      if (backTries_++ % 2 == 0) Press("DOWN", kHold, milliseconds(700));
      return Press("A", kHold, milliseconds(3000));
    }
    Press("B", kHold, milliseconds(1500));
  }

  // The match: fighting while it runs, a pause now and then, A through
  // what stands still (the end screens, a menu).
  void Match(bool still) {
    if (seen_.paused) {
      // A look down the menu and back, then B resumes the fight (A on its
      // first row does too, should B not).
      Press("DOWN", kHold, milliseconds(600));
      Press("UP", kHold, milliseconds(600));
      Press(pauseTries_++ % 2 == 0 ? "B" : "A", kHold, milliseconds(1500));
      return;
    }
    pauseTries_ = 0;
    if (seen_.fighting && seen_.frame - seen_.fightFrom >= 600 && seen_.frame - lastPause_ >= 1500) {
      lastPause_ = seen_.frame;
      return Press("START", kHold, milliseconds(1500));
    }
    if (still) return Press("A", kHold, milliseconds(700));
    const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
    const auto gap = milliseconds(std::uniform_int_distribution<int>(150, 450)(random_));
    if (roll < 45) return Press("Y LX=24000", kHold, gap);  // a punch on the way in
    if (roll < 60) return Press("LX=24000", kWalk, gap);
    if (roll < 70) return Press("A", kHold, gap);  // a kick
    if (roll < 80) return Press("X", kHold, gap);
    if (roll < 90) return Press("LX=-24000", kWalk, gap);
    Press(roll < 95 ? "LY=24000" : "LY=-24000", kWalk, gap);
  }

  std::ofstream feed_;
  Follower hashes_, log_;
  std::future<int>* game_;
  Seen seen_;
  std::mt19937 random_{20260101};
  bool titleStart_ = false;
  int lastPause_ = -100000;
  int pauseTries_ = 0;
  int backTries_ = 0;
};

// The log's lines with their times, the days after the first counted on.
std::vector<LogLine> ReadLog(const std::string& text) {
  static const std::regex kStamp(R"(^\[\d{4}-\d\d-\d\d (\d\d):(\d\d):(\d\d)\.(\d{3})\] )");
  std::vector<LogLine> lines;
  int64_t day = 0, last = 0;
  for (const std::string& line : process_support::Lines(text)) {
    std::smatch m;
    int64_t ms = last;
    if (std::regex_search(line, m, kStamp)) {
      ms = ((std::stoll(m[1]) * 60 + std::stoll(m[2])) * 60 + std::stoll(m[3])) * 1000 + std::stoll(m[4]) +
           day;
      if (ms + 12 * 3600 * 1000 < last) {
        day += 24 * 3600 * 1000;
        ms += 24 * 3600 * 1000;
      }
    }
    last = ms;
    lines.push_back({ms, line});
  }
  return lines;
}

// A pad feed line's items: empty for a release.
std::optional<std::string> FedItems(const std::string& line) {
  static const std::regex kFed(R"re(Pad feed: line \d+ "0 ?([^"]*)" at frame \d+)re");
  std::smatch m;
  if (!std::regex_search(line, m, kFed)) return std::nullopt;
  return m[1].str();
}

// The pause menus that opened with no START within kPauseAfterStartMs
// before them that no earlier opening answered; `opened` counts them all.
std::vector<std::string> PausesWithoutAStart(const Played& p, int* opened) {
  constexpr int64_t kNone = -1;
  int64_t start = kNone;
  std::vector<std::string> faults;
  *opened = 0;
  for (const LogLine& l : p.log) {
    if (const std::optional<std::string> items = FedItems(l.text);
        items && items->find("START") != std::string::npos)
      start = l.ms;
    if (l.text.find(LOGLINE_PAUSE_OPENED()) == std::string::npos) continue;
    ++*opened;
    if (start == kNone || l.ms - start > kPauseAfterStartMs)
      faults.push_back(l.text + (start != kNone ? fmt::format(" (the last START {} ms before)", l.ms - start)
                                                : std::string(" (no START since the last opening)")));
    start = kNone;
  }
  return faults;
}

// The boxes of the request hub and of the console that show no text.
std::vector<std::string> BoxesWithoutText(const Played& p) {
  static const std::regex kHub(R"re(request hub: kind (\d+) text (\d+) "([^"]*)")re");
  static const std::regex kBox(R"re(message box opened[^:]*: "([^"]*)" "([^"]*)")re");
  std::set<std::string> empty;
  for (const LogLine& l : p.log) {
    std::smatch m;
    if (std::regex_search(l.text, m, kHub) && m[3].str().empty())
      empty.insert(fmt::format("request hub kind {} text {}", m[1].str(), m[2].str()));
    if (std::regex_search(l.text, m, kBox) && m[2].str().empty())
      empty.insert(fmt::format("message box \"{}\"", m[1].str()));
  }
  return {empty.begin(), empty.end()};
}

// The presses after which nothing moved for more than kStallFrames: not the
// frame hash, nor the sequence, nor a screen's line of the log (the front
// end's steps, the screen sets, the request hub's boxes, the console's
// box, the match flow). A press too near the run's end to tell is left out.
std::vector<std::string> UnansweredPresses(const Played& p) {
  std::set<int> moved;
  for (size_t f = 1; f < p.frames.size(); ++f)
    if (p.frames[f] != p.frames[f - 1]) moved.insert(int(f));
  static const std::regex kScreen(
      R"((front end|screen set [AB]|request hub|message box (opened|answered)|match flow): .* at frame (\d+))");
  std::vector<int> presses;
  for (const LogLine& l : p.log) {
    std::smatch m;
    if (std::regex_search(l.text, m, kScreen)) moved.insert(std::stoi(m[3]));
    if (const std::optional<std::string> items = FedItems(l.text); items && !items->empty())
      presses.push_back(FrameNote(l.text));
  }
  std::vector<std::string> faults;
  const int end = int(p.frames.size());
  for (int press : presses) {
    if (press < 0 || press + kStallFrames >= end) continue;
    const auto next = moved.upper_bound(press);
    const int answeredAt = next == moved.end() ? end : *next;
    if (answeredAt - press > kStallFrames)
      faults.push_back(fmt::format("the press at frame {} ({}) was answered by nothing for {} frames", press,
                                   p.frames[size_t(press)].first, answeredAt - press));
  }
  return faults;
}

// The fights' rounds ([first frame, end)) that ran kJudgedRoundFrames or
// more with no blow of the computer's fighter (fighter 1) on the player's;
// `rounds` counts all the rounds.
std::vector<std::string> RoundsWithoutAComputerBlow(const Played& p, size_t* roundCount) {
  static const std::regex kStep(
      process_support::NumberedLinePattern(LOGLINE_MATCH_FLOW_STEP({}, {}) LOGLINE_FRAME_NOTE "{}"));
  static const std::regex kBlow(R"(hit: fighter 1 lands a blow of \d+ on fighter 0\b.* at frame (\d+))");
  std::vector<std::pair<int, int>> rounds;
  std::vector<int> blows;
  for (const LogLine& l : p.log) {
    std::smatch m;
    if (std::regex_search(l.text, m, kStep)) {
      if (m[2] == "9")
        rounds.emplace_back(std::stoi(m[3]), int(p.frames.size()));
      else if (m[1] == "9" && !rounds.empty())
        rounds.back().second = std::stoi(m[3]);
    }
    if (std::regex_search(l.text, m, kBlow)) blows.push_back(std::stoi(m[1]));
  }
  *roundCount = rounds.size();
  std::vector<std::string> faults;
  for (const auto& [from, to] : rounds) {
    if (to - from < kJudgedRoundFrames) continue;
    if (std::none_of(blows.begin(), blows.end(), [&](int b) { return b >= from && b < to; }))
      faults.push_back(
          fmt::format("in the round of frames {} to {} the computer's fighter landed no blow", from, to));
  }
  return faults;
}

// The log's lines telling that a task was linked into a list while it was
// still in another (the lists would have pointed into each other's freed
// tasks).
std::vector<std::string> TaskListMisuses(const Played& p) {
  std::vector<std::string> faults;
  for (const LogLine& l : p.log)
    if (l.text.find(LOGLINE_TASK_LINKED_TWICE) != std::string::npos) faults.push_back(l.text);
  return faults;
}

void ExpectNone(const std::vector<std::string>& faults, const char* what) {
  for (const std::string& f : faults) ADD_FAILURE() << what << ": " << f;
}

TEST_F(LivePlayTest, APlayerPressingInRealTimeMeetsNoSelfOpeningPauseNoEmptyBoxNoDeadScreenAndBlows) {
  SaveANamedPlayer();
  if (HasFatalFailure()) return;
  std::future<int> game = Start();
  // The game makes its files as it starts.
  for (int i = 0; i < 100 && !fs::exists(dir_ / "hashes.txt"); ++i) std::this_thread::sleep_for(kLook);
  Player player(dir_, &game);
  player.Play();
  const Seen seen = player.seen();

  Played p;
  p.exitCode = game.get();
  p.logText = ReadFile(dir_ / "game.log");
  p.log = ReadLog(p.logText);
  for (const std::string& line : process_support::Lines(ReadFile(dir_ / "hashes.txt"))) {
    std::istringstream in(line);
    std::string frame, sequence, hash;
    in >> frame >> sequence >> hash;
    p.frames.emplace_back(sequence, hash);
  }
  const std::string errors = ReadFile(dir_ / "stderr.txt");
  EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
  ASSERT_EQ(p.exitCode, 0) << p.logText.substr(p.logText.size() > 6000 ? p.logText.size() - 6000 : 0);

  // The player went where the road goes: two matches, the title between.
  EXPECT_GE(seen.matches, 2) << "matches begun";
  EXPECT_TRUE(seen.titleAfterMatch) << "the title did not come back after the first match";
  EXPECT_GE(seen.secondMatchFightFrames, kSecondMatchFightFrames) << "the second match's fight was cut short";

  int opened = 0;
  ExpectNone(PausesWithoutAStart(p, &opened), "a pause menu opened by itself");
  EXPECT_GT(opened, 1) << "the player's pauses opened no pause menu";
  ExpectNone(BoxesWithoutText(p), "a box shows no text");
  ExpectNone(UnansweredPresses(p), "a screen did not answer");
  size_t rounds = 0;
  ExpectNone(RoundsWithoutAComputerBlow(p, &rounds), "the computer does not fight");
  EXPECT_GE(rounds, 3u) << "the player fought fewer rounds than the road has";
  ExpectNone(TaskListMisuses(p), "a task list was misused");
}

// The checks on a made-up run: each finds its fault, and a run without
// them passes.
TEST(LivePlayChecksTest, EachCheckFindsItsFault) {
  Played p;
  // 6000 frames: the title, then a fight from frame 100 on.
  p.frames.assign(100, {"ScreenTable", "a"});
  for (int f = 100; f < 6000; ++f) p.frames.emplace_back("FightScene", std::to_string(f));
  const auto at = [](int64_t ms, const std::string& text) { return LogLine{ms, text}; };
  p.log = {
      at(0, "[...] Pad feed: line 1 \"0 START\" at frame 10"),
      at(100, "[...] message box opened at frame 20: \"NOTICE\" \"THE SAVED GAME WAS LOADED.\" (1 buttons)"),
      at(200, "[...] request hub: kind 8 text 0 \"\" display time 180 wait mode 0 at frame 30"),
      at(300, "[...] Pad feed: line 2 \"0 A\" at frame 40"),  // nothing moves until frame 100
      at(400, "[...] " LOGLINE_MATCH_FLOW_STEP(8, 9) LOGLINE_FRAME_NOTE "100"),
      at(9000, "[...] " LOGLINE_PAUSE_OPENED_AT(0) "0"),  // START long ago
      at(9500, "[...] Pad feed: line 3 \"0 START\" at frame 700"),
      at(9600, "[...] " LOGLINE_PAUSE_OPENED_AT(0) "600"),
      at(9700, "[...] hit: fighter 0 lands a blow of 60 on fighter 1, condition 340.0 of 400.0 at frame 800"),
      at(9750, "[...] task list: task 'COBL' was linked while still in a list; it leaves that list first"),
  };
  int opened = 0;
  EXPECT_EQ(PausesWithoutAStart(p, &opened).size(), 1u);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(BoxesWithoutText(p), std::vector<std::string>{"request hub kind 8 text 0"});
  EXPECT_TRUE(UnansweredPresses(p).empty());  // the press at frame 40 was answered at frame 100
  size_t rounds = 0;
  EXPECT_EQ(RoundsWithoutAComputerBlow(p, &rounds).size(), 1u);
  EXPECT_EQ(rounds, 1u);
  EXPECT_EQ(TaskListMisuses(p).size(), 1u);

  // The title stands still through the press of frame 40 for good, and
  // the computer lands a blow.
  p.frames.assign(6000, {"ScreenTable", "a"});
  p.log.erase(p.log.begin() + 4);
  p.log.push_back(at(9800, "[...] " LOGLINE_MATCH_FLOW_STEP(8, 9) LOGLINE_FRAME_NOTE "3000"));
  p.log.push_back(at(
      9900, "[...] hit: fighter 1 lands a blow of 60 on fighter 0, condition 340.0 of 400.0 at frame 3100"));
  EXPECT_EQ(UnansweredPresses(p).size(), 2u);  // the presses of frames 40 and 700
  EXPECT_TRUE(RoundsWithoutAComputerBlow(p, &rounds).empty());
  p.log.erase(p.log.begin() + 8);  // the task list line
  EXPECT_TRUE(TaskListMisuses(p).empty());
}

}  // namespace
