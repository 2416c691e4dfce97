/*
 * Plays a pad script or a growing feed file into the console's input one game frame at a time, and
 * writes what a test run asks for: frame hashes, frame and paint times, screenshots. Text becomes
 * entries in ParsePadScript, ArmPadScript or ArmPadFeed hands them to a PadScriptSource,
 * BeginTestFrame plays the due ones before the game reads its pads, and EndTestFrame asks for the
 * close. NoteTestEvent raises counters that the script's waits compare with a baseline. Script
 * time is the game frame less the held frames, and close frames are kept in it. Shared state sits
 * behind gTestFramesMutex, with atomics beside it so that a run without these facilities leaves
 * early without the lock.
 */
#include "runtime/xapi/xtest_frames.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <time.h>
#endif

#include "runtime/input_lag.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/net_conditions.h"
#include "runtime/xapi/peer_wait_pace.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xtest_state.h"
#include "runtime/xapi/xtime.h"

namespace {

using zorn::xapi::PadScriptEntry;

// One script word and the bit it sets. ReadPadItem compares the word exactly, so "a" is not "A",
// and ORs the bits together: "A START" gives 0x1010.
struct ButtonName {
  std::string_view name;
  WORD bit;
};

// The pad's buttons by their script names, in the console's bit layout.
constexpr ButtonName kScriptButtons[] = {
    {"UP", 0x0001},   {"DOWN", 0x0002}, {"LEFT", 0x0004}, {"RIGHT", 0x0008}, {"START", 0x0010},
    {"BACK", 0x0020}, {"LS", 0x0040},   {"RS", 0x0080},   {"LB", 0x0100},    {"RB", 0x0200},
    {"A", 0x1000},    {"B", 0x2000},    {"X", 0x4000},    {"Y", 0x8000},
};

// '\r' counts as a blank so that a script with CRLF line ends reads the same as one with LF; '\n'
// never gets here from ParsePadScript, which cuts the lines first.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words are views into the line, not copies, so the text must outlive them. Runs of blanks
// give no empty words, and a line of blanks alone gives an empty list.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The whole text must be the number: from_chars takes no leading blank or '+', and the test
// against the end turns down "12x". A value too large for T fails as well. "12x" has already
// written 12 when the answer is false, so callers must not use the value after a failure.
template <typename T>
bool ReadNumber(std::string_view text, T* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// Reads one item of a pad line into the state; answers the fault, or empty.
std::string ReadPadItem(std::string_view item, XINPUT_GAMEPAD* pad) {
  // Buttons are tried before the '=' forms, and each adds its bit to what earlier items of the
  // line have set, so one line can hold several buttons down together.
  for (const ButtonName& b : kScriptButtons) {
    if (item == b.name) {
      pad->wButtons |= b.bit;
      return {};
    }
  }
  const size_t eq = item.find('=');
  if (eq == std::string_view::npos) return "unknown button " + Quoted(item);
  const std::string_view key = item.substr(0, eq);
  const std::string_view value = item.substr(eq + 1);
  // Read wider than the fields it goes to, so that a value out of range is seen and refused
  // instead of being cut down: 256 for a trigger would otherwise turn into 0 in a BYTE.
  int32_t number = 0;
  if (key == "LT" || key == "RT") {
    if (!ReadNumber(value, &number) || number < 0 || number > 255)
      return Quoted(item) + ": a trigger takes 0..255";
    (key == "LT" ? pad->bLeftTrigger : pad->bRightTrigger) = static_cast<BYTE>(number);
    return {};
  }
  // Chooses the field to write by its key; the null at the end marks a key that is neither trigger
  // nor stick, and is answered before the value is looked at.
  int16_t* axis = key == "LX"   ? &pad->sThumbLX
                  : key == "LY" ? &pad->sThumbLY
                  : key == "RX" ? &pad->sThumbRX
                  : key == "RY" ? &pad->sThumbRY
                                : nullptr;
  if (axis == nullptr) return "unknown axis " + Quoted(key);
  if (!ReadNumber(value, &number) || number < -32768 || number > 32767)
    return Quoted(item) + ": a stick takes -32768..32767";
  *axis = static_cast<int16_t>(number);
  return {};
}

// Declared ahead of its body because PadScriptSource logs from its inline methods.
zorn::LogCategoryId TestFramesLog();

// How often each event of the catalogue has shown while a script plays.
std::array<std::atomic<uint64_t>, zorn::xapi::kTestEventCount> gEventCounts{};
// The counts only grow and are not cleared when a new script is armed, so a count means something
// only against a baseline. The acquire load pairs with the increment in NoteTestEvent.
uint64_t EventCount(size_t event) { return gEventCounts[event].load(std::memory_order_acquire); }

// The console input's source while a script plays: the pads as the entries
// up to the current frame left them, no keyboard.
class PadScriptSource final : public zorn::xapi::InputSource {
 public:
  // Pad 0 starts plugged in and idle, and the others have no state until an entry gives one. The
  // baseline is taken before the first Apply so that events shown before this script cannot end
  // its waits. Apply(0, 0) then plays the entries of frame 0 at once, before any BeginTestFrame.
  explicit PadScriptSource(std::vector<PadScriptEntry> entries) : entries_(std::move(entries)) {
    pads_[0].state = XINPUT_GAMEPAD{};
    CountEventsFromNow();
    Apply(0, 0);
  }

  // Entries of a feed, of the frame about to be applied or later.
  void Append(std::vector<PadScriptEntry> entries) {
    // Entries go on the end, so next_ stays right. The lock also keeps the vector from growing
    // while Apply holds a reference to one of its elements.
    std::lock_guard lock(mutex_);
    for (PadScriptEntry& e : entries) entries_.push_back(std::move(e));
  }

  // Plays the entries due by script time `now` (game frame `frame`): in
  // order, each once its frame has come, a wait until its event shows.
  void Apply(uint64_t now, uint64_t frame) {
    std::lock_guard lock(mutex_);
    // Several entries can play in one call. Since the lock is held throughout, a reader sees just
    // the state the last of them left on a pad.
    while (next_ < entries_.size()) {
      const PadScriptEntry& e = entries_[next_];
      if (e.waitFor) {
        const size_t event = size_t(*e.waitFor);
        // The wait begins when the script reaches it, not at a frame written in the script; the
        // limit below is counted from here.
        if (!waitSince_) waitSince_ = now;
        // A count above the baseline means the event has shown since the last wait ended, even if
        // that was before this wait began. Ending a wait moves the baseline of all events, so one
        // that showed earlier than this moment does not end the next wait.
        if (EventCount(event) > baseline_[event]) {
          // What shows from here on is what the next wait counts.
          for (size_t i = 0; i < baseline_.size(); ++i) baseline_[i] = EventCount(i);
          // "+" frames count from here: a wait that ends at script time 120 makes "+4" due at 124.
          anchor_ = now;
          waitSince_.reset();
          ZORN_LOG(TestFramesLog(), spdlog::level::info,
                   LOGLINE_PAD_SCRIPT_LINE "{}" LOGLINE_PAD_SCRIPT_WAITED_FOR
                                           "{}" LOGLINE_PAD_SCRIPT_UNTIL_FRAME "{}",
                   e.line, zorn::xapi::TestEventWord(*e.waitFor), frame);
          // A press repeated with "every" is meant to last until the wait ends, so it is released
          // here, before the entries after the wait play.
          StopRepeat(frame);
          ++next_;
          continue;
        }
        // The limit is acted on once: gaveUp_ keeps the warning and the close from coming again on
        // each later frame. The wait itself stays in place, so an event that shows before the
        // window is gone still ends it.
        if (!gaveUp_ && now - *waitSince_ >= zorn::xapi::kPadScriptWaitLimitFrames) {
          gaveUp_ = true;
          closeDue_ = true;
          ZORN_LOG(TestFramesLog(), spdlog::level::warn,
                   LOGLINE_PAD_SCRIPT_LINE "{} has" LOGLINE_PAD_SCRIPT_WAITED_FOR
                                           "{} since frame {} " LOGLINE_PAD_SCRIPT_NOT_SHOWN
                                           "; the window "
                                           "closes",
                   e.line, zorn::xapi::TestEventWord(*e.waitFor), frame - (now - *waitSince_));
        }
        // Nothing behind an unfinished wait plays, whatever its frame. The loop ends here but a
        // repeating press still gets its turn below, which is how a script presses until something
        // shows.
        break;
      }
      // A numbered frame is not moved by waits. If a wait ends at 300, an entry numbered 200 after
      // it is already due and plays in the same call, while "+10" waits until 310.
      if ((e.relative ? anchor_ + e.frame : e.frame) > now) break;
      ++next_;
      Play(e, now, frame);
    }
    // Runs after the entries, so that a press started, replaced or stopped on this frame is what
    // gets repeated.
    PlayRepeat(now);
  }

  // Starts the count of the events shown from now on.
  void CountEventsFromNow() {
    // Takes the lock itself, and the mutex is not recursive, so Apply, which already holds it,
    // copies the counts in its own loop instead of calling this.
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < baseline_.size(); ++i) baseline_[i] = EventCount(i);
  }

  // True once, when the entries played asked for the close.
  bool TakeCloseDue() {
    // Reading clears the flag, so one "close" entry is reported once. BeginTestFrame turns it into
    // gCloseFrame.
    std::lock_guard lock(mutex_);
    return std::exchange(closeDue_, false);
  }

  // True once, when the entries played handed the pads to the host.
  bool TakeHostDue() {
    std::lock_guard lock(mutex_);
    return std::exchange(hostDue_, false);
  }

  // True while "hold on" is in force.
  bool Holding() {
    std::lock_guard lock(mutex_);
    return holding_;
  }

  // Answers nothing for an index past the pads and for a pad without a state, which is what "off"
  // leaves. The report goes through the pad's own ReportedPad under the lock, since Apply may
  // change the state from another thread.
  std::optional<XINPUT_STATE> ReadPad(uint32_t userIndex) override {
    if (userIndex >= pads_.size()) return std::nullopt;
    std::lock_guard lock(mutex_);
    Pad& pad = pads_[userIndex];
    if (!pad.state) return std::nullopt;
    return pad.reported.Report(*pad.state);
  }
  int32_t KeyboardUser() override { return -1; }

 private:
  // A press that comes again every `every` frames from script time `from`
  // (its first), until the next wait ends.
  struct Repeat {
    // The pad and line name where the press came from, the line for the log alone. The parser lets
    // through an `every` above kPadScriptPressFrames only, which leaves room for a release between
    // two presses.
    uint32_t pad = 0;
    uint32_t line = 0;
    XINPUT_GAMEPAD state{};
    uint64_t from = 0;
    uint64_t every = 0;
  };

  // The repeating press at script time `now`: held for
  // kPadScriptPressFrames from each of its frames, released between them.
  // Called with mutex_ held.
  void PlayRepeat(uint64_t now) {
    // Play has already set the press for its first frame, so the repeat has work from the next
    // frame on. With from = 100 and every = 30 the pad is pressed again at 130 and 160.
    if (!repeat_ || now <= repeat_->from) return;
    // Both steps are taken on an exact phase, so they rely on Apply being called for each script
    // frame; a frame left out could drop a press or its release.
    const uint64_t phase = (now - repeat_->from) % repeat_->every;
    if (phase == 0) {
      pads_[repeat_->pad].state = repeat_->state;
    } else if (phase == zorn::xapi::kPadScriptPressFrames) {
      pads_[repeat_->pad].state = XINPUT_GAMEPAD{};
    }
  }

  // Ends the repeating press (its pad released) as the wait after it ends.
  // Called with mutex_ held.
  void StopRepeat(uint64_t frame) {
    // Without a repeating press nothing is touched: a button an ordinary entry holds down stays
    // down across the end of a wait.
    if (!repeat_) return;
    pads_[repeat_->pad].state = XINPUT_GAMEPAD{};
    ZORN_LOG(TestFramesLog(), spdlog::level::info,
             "Pad script: line {}'s press every {} frames ends at frame {}", repeat_->line, repeat_->every,
             frame);
    repeat_.reset();
  }

  // Plays one entry at script time `now`. Called with mutex_ held.
  void Play(const PadScriptEntry& e, uint64_t now, uint64_t frame) {
    // Set and logged only when it changes something, so a script may name the setting already in
    // force without a second log line. The link and the inputs below follow the same rule.
    if (e.cable && e.cableOut != zorn::xapi::CablePulled()) {
      zorn::xapi::SetCablePulled(e.cableOut);
      ZORN_LOG(TestFramesLog(), spdlog::level::info, LOGLINE_PAD_SCRIPT_CABLE({}) "{}",
               e.cableOut ? "pulled" : "plugged in again", frame);
    }
    if (e.link && e.linkDown != zorn::xapi::NetworkLinkDown()) {
      zorn::xapi::SetNetworkLinkDown(e.linkDown);
      ZORN_LOG(TestFramesLog(), spdlog::level::info, LOGLINE_PAD_SCRIPT_LINK({}) "{}",
               e.linkDown ? "down" : "up again", frame);
    }
    if (e.inputs && e.inputsLost != zorn::xapi::FrameInputsLost()) {
      zorn::xapi::SetFrameInputsLost(e.inputsLost);
      ZORN_LOG(TestFramesLog(), spdlog::level::info, LOGLINE_PAD_SCRIPT_INPUTS({}) "{}",
               e.inputsLost ? "lost on the way" : "sent again", frame);
    }
    // BeginTestFrame asks Holding() before it applies the entries, so "hold on" can first stop the
    // script on the frame after this one.
    if (e.hold) {
      holding_ = e.holdOn;
      ZORN_LOG(TestFramesLog(), spdlog::level::info,
               "Pad script: from frame {} the script {}" LOGLINE_PAD_SCRIPT_ON_HELD_FRAMES, frame,
               e.holdOn ? LOGLINE_PAD_SCRIPT_STANDS_STILL
                        : LOGLINE_PAD_SCRIPT_NO_LONGER LOGLINE_PAD_SCRIPT_STANDS_STILL);
      // Leaves before the pad branch below: this entry carries no pad state, and storing its empty
      // one would unplug a pad.
      return;
    }
    if (e.host) {
      hostDue_ = true;
      ZORN_LOG(TestFramesLog(), spdlog::level::info, LOGLINE_PAD_SCRIPT_HOST_DEVICES "{}", frame);
      return;
    }
    if (e.close) {
      closeDue_ = true;
    } else if (e.storageRemoved) {
      // The device is marked gone before the notification is posted, so that a game that looks at
      // once on hearing of the change finds it gone.
      zorn::xapi::SetStorageDevicePresent(zorn::xapi::kDefaultStorageDeviceId, false);
      zorn::xapi::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
    } else if (!e.cable && !e.link && !e.inputs) {
      // The pad's own entry ends a repeating press on it.
      if (repeat_ && repeat_->pad == e.pad) repeat_.reset();
      // An empty state unplugs the pad, an idle one releases its buttons. A repeat starts from the
      // present script time, not from the entry's own frame, which may lie earlier when the entry
      // was held up by a wait.
      pads_[e.pad].state = e.state;
      if (e.every != 0 && e.state) repeat_ = Repeat{e.pad, e.line, *e.state, now, e.every};
    }
  }

  // An empty state stands for a pad that is not plugged in, which is different from an idle one.
  struct Pad {
    std::optional<XINPUT_GAMEPAD> state;
    zorn::xapi::ReportedPad reported;
  };
  // BeginTestFrame holds gTestFramesMutex when it comes for this one, so the order is that mutex
  // first, then mutex_. ReadPad takes this one alone and does not wait for file writes made under
  // the other.
  std::mutex mutex_;
  std::vector<PadScriptEntry> entries_;  // guarded by mutex_
  size_t next_ = 0;                      // guarded by mutex_
  bool holding_ = false;                 // guarded by mutex_
  bool closeDue_ = false;                // guarded by mutex_
  bool hostDue_ = false;                 // guarded by mutex_
  bool gaveUp_ = false;                  // guarded by mutex_
  // In script time, like waitSince_ below it, so frames on which the script stood still do not
  // count toward "+" frames or the wait limit.
  uint64_t anchor_ = 0;                  // guarded by mutex_: where the last wait ended
  std::optional<uint64_t> waitSince_;    // guarded by mutex_: the wait under way began
  std::optional<Repeat> repeat_;         // guarded by mutex_: the repeating press under way
  // The events' counts when the last wait ended (or the counting began).
  std::array<uint64_t, zorn::xapi::kTestEventCount> baseline_{};  // guarded by mutex_
  std::array<Pad, zorn::xapi::kInputUsers> pads_{};               // guarded by mutex_
};

std::mutex gTestFramesMutex;
std::unique_ptr<PadScriptSource> gScript;  // guarded by gTestFramesMutex
// In script time, not the game's frame; both places that compare or set it take the held frames
// off first. The earliest close asked for stays.
std::optional<uint64_t> gCloseFrame;       // guarded by gTestFramesMutex
std::function<bool()> gFrameHeldQuery;     // guarded by gTestFramesMutex
// Game frame less this is script time: with 40 frames held, game frame 1000 is script time 960.
// Arming a script or a feed sets it back to 0.
uint64_t gHeldFrames = 0;                  // guarded by gTestFramesMutex
std::function<void()> gCloseHandler;       // guarded by gTestFramesMutex
std::FILE* gHashFile = nullptr;            // guarded by gTestFramesMutex
std::FILE* gTimesFile = nullptr;           // guarded by gTestFramesMutex
std::FILE* gPaintsFile = nullptr;          // guarded by gTestFramesMutex
// The flags from here on mirror state kept under the mutex, so that a frame with nothing armed
// costs an atomic load. They are hints: code that sees one set still checks the pointer under the
// lock.
std::atomic<bool> gScriptPlaying{false};
std::atomic<bool> gHashFileOpen{false};
std::atomic<bool> gTimesFileOpen{false};
std::atomic<bool> gPaintsFileOpen{false};
// Set once by EndTestFrame and cleared by arming. While it is set, the hash, frame time and paint
// time files take no more lines, so they end at the close the script asked for.
std::atomic<bool> gCloseAsked{false};
std::atomic<bool> gJobWorkersInline{false};
std::atomic<uint64_t> gFrameDelayMicroseconds{0};
// Stays -1 until the first BeginTestFrame, which readers take as "no frame yet".
std::atomic<int64_t> gCurrentFrame{-1};
// The pad feed: its file, the part of a line read so far, the lines read.
std::FILE* gFeedFile = nullptr;           // guarded by gTestFramesMutex
std::string gFeedPath;                    // guarded by gTestFramesMutex
// The end of the feed file may fall in the middle of a line; that piece waits here until a later
// read brings its newline.
std::string gFeedPartLine;                // guarded by gTestFramesMutex
uint32_t gFeedLines = 0;                  // guarded by gTestFramesMutex
std::string gScreenshotFolder;            // guarded by gTestFramesMutex
std::vector<uint64_t> gScreenshotFrames;  // guarded by gTestFramesMutex: still to write, ascending
std::atomic<bool> gScreenshotsWanted{false};

// A variable that is unset and one that is empty give the same answer, so an empty value turns a
// facility off.
std::string VariableValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The category is registered on the first call and kept, so it does not depend on the order in
// which static objects of other files are built.
zorn::LogCategoryId TestFramesLog() {
  static const zorn::LogCategoryId id = zorn::RegisterLogCategory("kernel");
  return id;
}

// The feed's whole lines written since the last read, as entries of
// `frame`; a close among them asks for the close at that frame. Called with
// gTestFramesMutex held.
void ReadPadFeed(uint64_t frame) {
  if (gFeedFile == nullptr || !gScript) return;
  char buffer[4096];
  // The previous read ended at the end of the file, and that mark sticks to the stream. Without
  // clearing it, lines the driver has appended since might not be read.
  std::clearerr(gFeedFile);
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, gFeedFile)) > 0;) gFeedPartLine.append(buffer, n);
  std::vector<PadScriptEntry> entries;
  // Only text up to a newline is taken. "0 A\n0 o" plays the first line and leaves "0 o" for the
  // next call.
  for (size_t newline; (newline = gFeedPartLine.find('\n')) != std::string::npos;) {
    std::string line = gFeedPartLine.substr(0, newline);
    gFeedPartLine.erase(0, newline + 1);
    ++gFeedLines;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<PadScriptEntry> read;
    std::string fault;
    // A feed line has no frame of its own, so the present one is put before it: "0 A" at frame 250
    // is parsed as "250 0 A". This also means that "wait", "box" and "+" lines are faults in a
    // feed, as they would have to stand first. Lines are parsed one by one, so two for the same
    // pad on one frame are allowed and the later one wins.
    if (!zorn::xapi::ParsePadScript(std::to_string(frame) + " " + line, &read, &fault)) {
      // The fault names line 1 of the text made for it: the feed's own
      // line number is given instead.
      const size_t colon = fault.find(": ");
      ZORN_LOG(TestFramesLog(), spdlog::level::warn, "Pad feed {}, line {}: {}; the line is skipped",
               gFeedPath, gFeedLines, colon == std::string::npos ? fault : fault.substr(colon + 2));
      continue;
    }
    if (read.empty()) continue;  // a comment
    ZORN_LOG(TestFramesLog(), spdlog::level::info, "Pad feed: line {} \"{}\" at frame {}", gFeedLines, line,
             frame);
    for (PadScriptEntry& e : read) {
      // Set here already, though the entry raises the source's close flag when it plays;
      // BeginTestFrame then clears that flag and keeps the frame set first.
      if (e.close && !gCloseFrame) gCloseFrame = frame;
      entries.push_back(std::move(e));
    }
  }
  if (entries.empty()) return;
  // BeginTestFrame calls Apply right after this, so the lines play on the frame on which they were
  // read.
  gScript->Append(std::move(entries));
  // The driver reads the log to see what the game did up to this frame.
  zorn::FlushLogging();
}

}  // namespace

namespace zorn::xapi {

namespace {

// Reads a "wait" line's words after "wait"; answers the fault, or empty.
std::string ReadWaitTarget(const std::vector<std::string_view>& words, std::optional<TestEvent>* event) {
  const std::string usage = "\"wait\" takes \"box\", \"fight\", \"screen <name>\" or \"event <name>\"";
  if (words.size() == 2 && (words[1] == "box" || words[1] == "fight")) {
    *event = words[1] == "box" ? TestEvent::kBoxOpened : TestEvent::kFightBegun;
    return {};
  }
  if (words.size() != 3 || (words[1] != "screen" && words[1] != "event")) return usage;
  for (const TestEventName& e : kTestEvents) {
    if (e.name != words[2]) continue;
    // "screen" takes only names of that kind, while "event" takes any: "wait event title" is good,
    // "wait screen count" is not. Leaving the loop leads to the same fault as an unknown name.
    if (words[1] == "screen" && e.kind != TestEventKind::kScreen) break;
    *event = e.event;
    return {};
  }
  return "no " + std::string(words[1] == "screen" ? "screen" : "event") + " " + Quoted(words[2]) +
         " in the catalogue";
}

// The entries that switch something one way or the other: the word, its
// two settings, the entry's flag and whether the first setting was named.
struct TwoWaySwitch {
  // The pointers to members let one piece of the parser fill in any of these entries, with no
  // branch for each word.
  std::string_view word, first, second;
  bool PadScriptEntry::*named;
  bool PadScriptEntry::*isFirst;
};
// A row here is enough for the parser to accept a word, but Play needs its own step for the flag,
// and both Play's pad branch and the parser's search for a pad given twice list the flags that
// make an entry not a pad entry.
constexpr TwoWaySwitch kSwitches[] = {
    {"cable", "out", "in", &PadScriptEntry::cable, &PadScriptEntry::cableOut},
    {"link", "down", "up", &PadScriptEntry::link, &PadScriptEntry::linkDown},
    {"inputs", "lost", "sent", &PadScriptEntry::inputs, &PadScriptEntry::inputsLost},
    {"hold", "on", "off", &PadScriptEntry::hold, &PadScriptEntry::holdOn},
};

// The answer points into the constant table, so it stays valid; null means the word is no switch
// and the parser goes on to the other forms.
const TwoWaySwitch* FindSwitch(std::string_view word) {
  for (const TwoWaySwitch& sw : kSwitches)
    if (sw.word == word) return &sw;
  return nullptr;
}

}  // namespace

// Stops at the first fault and names its line, counted from 1. The entries read before it are left
// in the list, so a caller must not play the list after false. A null error is allowed. A text
// with no lines but comments succeeds with no entries.
bool ParsePadScript(std::string_view text, std::vector<PadScriptEntry>* entries, std::string* error) {
  entries->clear();
  uint32_t lineNumber = 0;
  auto fail = [&](const std::string& what) {
    if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  // The last numbered frame, and the last "+" frame since the last wait.
  std::optional<uint64_t> lastNumbered;
  // Numbered and "+" frames are two separate scales, so each has its own last value; they are
  // never compared with each other.
  std::optional<uint64_t> lastRelative;
  bool waited = false;
  bool startedAgain = false;
  size_t at = 0;
  // The test is <= so that the text after the last newline is looked at even when it is empty; it
  // then gives no words and is skipped. Setting the position past the end is what finishes the
  // loop.
  while (at <= text.size()) {
    const size_t newline = text.find('\n', at);
    std::string_view line =
        text.substr(at, newline == std::string_view::npos ? text.size() - at : newline - at);
    at = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
    ++lineNumber;
    // A '#' cuts the line wherever it stands, so a comment may follow an entry.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;
    PadScriptEntry entry;
    entry.line = lineNumber;
    if (words[0] == "started") {
      if (words.size() != 2 || words[1] != "again") return fail("\"started\" takes \"again\" alone");
      if (startedAgain) return fail("the script has one \"started again\" line at most");
      // The game started again plays the entries after this line from its
      // own frame 0, its waits counted anew.
      startedAgain = true;
      entry.startedAgain = true;
      entries->push_back(entry);
      // Frame numbers may start low again after the marker, and a "+" frame needs a new wait,
      // because the entries behind it belong to another run of the game.
      lastNumbered.reset();
      lastRelative.reset();
      waited = false;
      continue;
    }
    // "box A" is short for three entries: a wait for the message box, the press as it ends, and
    // the release kPadScriptPressFrames later.
    if (words[0] == "wait" || words[0] == "box") {
      std::optional<TestEvent> event = TestEvent::kBoxOpened;
      if (words[0] == "wait") {
        if (std::string fault = ReadWaitTarget(words, &event); !fault.empty()) return fail(fault);
      } else if (words.size() < 2) {
        return fail("\"box\" takes the items of the press (\"box A\")");
      }
      entry.waitFor = event;
      // Apply does not time a wait by this frame; it begins the wait as soon as the entries before
      // it have played.
      entry.frame = lastNumbered.value_or(0);
      entries->push_back(entry);
      waited = true;
      // The new wait is a new zero for "+" frames, so "+0" may follow although an earlier wait was
      // followed by "+50". The order of the numbered frames is kept across waits.
      lastRelative.reset();
      if (words[0] == "wait") continue;
      // The press that answers the box, and its release.
      XINPUT_GAMEPAD pad;
      for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "off") return fail("\"box\" takes the items of a press, not \"off\"");
        if (std::string fault = ReadPadItem(words[i], &pad); !fault.empty()) return fail(fault);
      }
      PadScriptEntry press;
      press.line = lineNumber;
      press.relative = true;
      press.state = pad;
      entries->push_back(press);
      PadScriptEntry release = press;
      release.frame = kPadScriptPressFrames;
      release.state = XINPUT_GAMEPAD{};
      entries->push_back(release);
      // The release counts as the last "+" frame, so a "+" line after a "box" line cannot come
      // before the button is up again.
      lastRelative = kPadScriptPressFrames;
      continue;
    }
    // A lone "+" is left as it is and then fails as a number.
    entry.relative = words[0].size() > 1 && words[0][0] == '+';
    if (!ReadNumber(entry.relative ? words[0].substr(1) : words[0], &entry.frame))
      return fail("the frame " + Quoted(words[0]) + " is not a number");
    if (entry.relative && !waited) return fail("a \"+\" frame counts from a wait: none comes before it");
    // Frames may repeat but not go back: 100 after 100 is taken, 99 after 100 is a fault. Apply
    // stops at the first entry that is not due, so an entry out of order would be played late.
    std::optional<uint64_t>& last = entry.relative ? lastRelative : lastNumbered;
    if (last && entry.frame < *last)
      return fail("frame " + std::string(entry.relative ? "+" : "") + std::to_string(entry.frame) +
                  " comes after frame " + std::string(entry.relative ? "+" : "") + std::to_string(*last));
    last = entry.frame;
    if (words.size() < 2)
      return fail(
          "a pad (0..3), \"close\", \"host\", \"cable\", \"link\", \"inputs\", \"hold\" or \"storage\" must "
          "follow the frame");
    if (words[1] == "close" || words[1] == "host") {
      if (words.size() > 2) return fail("nothing may follow " + Quoted(words[1]));
      (words[1] == "close" ? entry.close : entry.host) = true;
      entries->push_back(entry);
      continue;
    }
    if (const TwoWaySwitch* sw = FindSwitch(words[1])) {
      if (words.size() != 3 || (words[2] != sw->first && words[2] != sw->second))
        return fail(Quoted(sw->word) + " takes " + Quoted(sw->first) + " or " + Quoted(sw->second) +
                    " alone");
      // Only the flag of the word named is set; the second records whether the first of its two
      // settings was given, so "cable in" sets cable and leaves cableOut false.
      entry.*(sw->named) = true;
      entry.*(sw->isFirst) = words[2] == sw->first;
      entries->push_back(entry);
      continue;
    }
    if (words[1] == "storage") {
      if (words.size() != 3 || words[2] != "off") return fail("\"storage\" takes \"off\" alone");
      entry.storageRemoved = true;
      entries->push_back(entry);
      continue;
    }
    if (!ReadNumber(words[1], &entry.pad) || entry.pad >= kInputUsers)
      return fail("pad " + Quoted(words[1]) + " is not 0..3");
    // The entries of the same frame: the last ones, of the same kind of
    // frame (after the same wait for "+" frames).
    for (auto it = entries->rbegin(); it != entries->rend() && !it->waitFor && !it->startedAgain; ++it) {
      // Walks back from the newest entry. Frames of one kind ascend, so another frame of the same
      // kind ends the search, while entries of the other kind are stepped over. A wait or the
      // marker ends it too: the same pad and frame number may appear again behind one.
      if (it->relative != entry.relative || it->frame != entry.frame) {
        if (it->relative == entry.relative) break;
        continue;
      }
      if (!it->close && !it->host && !it->cable && !it->link && !it->inputs && !it->hold &&
          !it->storageRemoved && it->pad == entry.pad)
        return fail("pad " + std::to_string(entry.pad) + " is given twice for frame " +
                    std::string(entry.relative ? "+" : "") + std::to_string(entry.frame));
    }
    // The entry keeps its empty state, which unplugs the pad when it is played.
    if (words.size() == 3 && words[2] == "off") {
      entries->push_back(entry);
      continue;
    }
    size_t itemsEnd = words.size();
    // Looked for at the end of the line before the items are read. "120 0 A every 30" has five
    // words, so the items end at 3 and only "A" is read; "120 0 every 30" leaves the end at 2, a
    // repeat with nothing to press.
    if (words.size() >= 4 && words[words.size() - 2] == "every") {
      // The button is down for kPadScriptPressFrames, so a period that is not longer would leave
      // no frame on which it is up between presses.
      if (!ReadNumber(words.back(), &entry.every) || entry.every <= kPadScriptPressFrames)
        return fail("\"every\" takes a number of frames above " + std::to_string(kPadScriptPressFrames) +
                    ", not " + Quoted(words.back()));
      itemsEnd -= 2;
      if (itemsEnd == 2) return fail("\"every\" repeats a press: its items come before it");
    }
    XINPUT_GAMEPAD pad;
    for (size_t i = 2; i < itemsEnd; ++i) {
      if (words[i] == "off") return fail("\"off\" stands alone after the pad");
      if (words[i] == "every") return fail("\"every\" comes last, with its number of frames");
      if (std::string fault = ReadPadItem(words[i], &pad); !fault.empty()) return fail(fault);
    }
    entry.state = pad;
    entries->push_back(entry);
  }
  return true;
}

// Replaces whatever script or feed was playing. An empty list arms no script: the source is null
// and the pads go back to the host.
void ArmPadScript(std::vector<PadScriptEntry> entries) {
  // The first game's part: the entries before a "started again" line.
  entries.erase(
      std::find_if(entries.begin(), entries.end(), [](const PadScriptEntry& e) { return e.startedAgain; }),
      entries.end());
  std::unique_ptr<PadScriptSource> source;
  if (!entries.empty()) source = std::make_unique<PadScriptSource>(std::move(entries));
  // A close among the entries of frame 0 is due at once.
  std::optional<uint64_t> closeFrame;
  if (source && source->TakeCloseDue()) closeFrame = 0;
  // The input is turned to the new source before the old one is let go. `old` holds the replaced
  // source until the function returns, so it is destroyed after the switch and outside the lock.
  SetTestInputSource(source.get());
  std::unique_ptr<PadScriptSource> old;
  {
    std::lock_guard lock(gTestFramesMutex);
    old = std::move(gScript);
    gScript = std::move(source);
    gCloseFrame = closeFrame;
    gHeldFrames = 0;
    gScriptPlaying.store(gScript != nullptr);
    // A feed belongs to the source it was armed with; left open, its lines would be added to the
    // new script.
    if (gFeedFile != nullptr) std::fclose(gFeedFile);
    gFeedFile = nullptr;
    gFeedPartLine.clear();
    gFeedLines = 0;
  }
  // Without this a close asked for by an earlier script would keep the new one's from being asked,
  // and would keep the output files silent.
  gCloseAsked.store(false);
}

bool TestHooksInEnvironment() {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const size_t equals = text.find('=');
    // An empty value counts as not set, the same reading VariableValue gives it.
    if (equals == std::string_view::npos || equals + 1 == text.size()) continue;
    if (text.substr(0, kTestHookPrefix.size()) == kTestHookPrefix) return true;
  }
  return false;
}

// Answers the fault for the user, or an empty text when all is armed. The settings ahead of the
// script take effect as they are read, while the script, the feed, the screenshots and the output
// files are put in place only after all of them have been checked.
std::string ArmTestFacilitiesFromEnvironment() {
  if (const std::string faults = VariableValue(kInjectErrorsVariable); !faults.empty())
    if (std::string fault = InjectErrorsFault(faults); !fault.empty()) return fault;
  const std::string clock = VariableValue(kTestClockVariable);
  if (!clock.empty()) {
    if (clock != kFixedClockValue)
      return std::string(kTestClockVariable) + "=" + clock + ": the only value is \"" +
             std::string(kFixedClockValue) + "\"";
    // Armed at the first time call; a clock made before then is replaced.
    if (!FixedClockArmed()) SetClockSource(MakeFixedClock());
  }

  const std::string workers = VariableValue(kJobWorkersVariable);
  if (!workers.empty() && workers != kInlineJobWorkersValue)
    return std::string(kJobWorkersVariable) + "=" + workers + ": the only value is \"" +
           std::string(kInlineJobWorkersValue) + "\"";
  // Any value left after the check above is the inline one, so "not empty" is enough. An unset
  // variable stores false, which also undoes an earlier arming.
  gJobWorkersInline.store(!workers.empty());

  const std::string delay = VariableValue(kFrameDelayVariable);
  uint64_t delayMicroseconds = 0;
  if (!delay.empty() && (!ReadNumber(std::string_view(delay), &delayMicroseconds) ||
                         delayMicroseconds > kFrameDelayMaxMicroseconds))
    return std::string(kFrameDelayVariable) + "=" + delay + ": microseconds 0.." +
           std::to_string(kFrameDelayMaxMicroseconds);
  gFrameDelayMicroseconds.store(delayMicroseconds);
  if (std::string kill = ArmKillAtStorageCall(VariableValue(kKillAtStorageCallVariable)); !kill.empty())
    return kill;
  if (std::string net = ArmNetConditionsFromEnvironment(); !net.empty()) return net;
  if (std::string state = ArmStateRecordsFromEnvironment(); !state.empty()) return state;

  const std::string script = VariableValue(kPadScriptVariable);
  const std::string feed = VariableValue(kPadFeedVariable);
  // Each of the two installs its own input source in place of the other's, so they could not both
  // play.
  if (!script.empty() && !feed.empty())
    return std::string(kPadScriptVariable) + " and " + kPadFeedVariable + " do not go together";
  // Checked early so that a wrong path is reported before any output file is created; the feed is
  // opened further down.
  if (!feed.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(feed), ec))
      return std::string(kPadFeedVariable) + " file " + feed + ": cannot be read";
  }
  std::vector<PadScriptEntry> entries;
  if (!script.empty()) {
    const std::string named = std::string(kPadScriptVariable) + " file " + script;
    std::error_code ec;
    const std::filesystem::path path(script);
    if (!std::filesystem::is_regular_file(path, ec)) return named + ": cannot be read";
    // The size is bounded before the buffer is made, so a wrong path to a huge file costs no
    // memory. The read must then deliver exactly that many bytes, or the file counts as
    // unreadable.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kPadScriptMaxBytes) return named + ": cannot be read";
    std::string text(static_cast<size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(text.data(), std::streamsize(text.size()))) return named + ": cannot be read";
    std::string fault;
    if (!ParsePadScript(text, &entries, &fault)) return named + ", " + fault;
  }

  const std::string hashPath = VariableValue(kFrameHashVariable);
  std::FILE* hashFile = nullptr;
  if (!hashPath.empty()) {
    // "wb" empties the file of an earlier run. From here on a fault has to close what has been
    // opened, as nothing owns these files until they are handed over at the end.
    hashFile = std::fopen(hashPath.c_str(), "wb");
    if (hashFile == nullptr)
      return std::string(kFrameHashVariable) + " file " + hashPath + ": cannot be written";
  }

  const std::string timesPath = VariableValue(kFrameTimesVariable);
  std::FILE* timesFile = nullptr;
  if (!timesPath.empty()) {
    timesFile = std::fopen(timesPath.c_str(), "wb");
    if (timesFile == nullptr) {
      if (hashFile != nullptr) std::fclose(hashFile);
      return std::string(kFrameTimesVariable) + " file " + timesPath + ": cannot be written";
    }
  }

  const std::string paintsPath = VariableValue(kPaintTimesVariable);
  std::FILE* paintsFile = nullptr;
  // Captures the pointers by reference, so it also covers the paint file, which is opened after
  // this; those still null are passed over.
  auto closeAllFiles = [&] {
    for (std::FILE* f : {hashFile, timesFile, paintsFile})
      if (f != nullptr) std::fclose(f);
  };
  if (!paintsPath.empty()) {
    paintsFile = std::fopen(paintsPath.c_str(), "wb");
    if (paintsFile == nullptr) {
      closeAllFiles();
      return std::string(kPaintTimesVariable) + " file " + paintsPath + ": cannot be written";
    }
  }

  const std::string shotFolder = VariableValue(kScreenshotDirVariable);
  const std::string shotFrames = VariableValue(kScreenshotFramesVariable);
  std::vector<uint64_t> frames;
  // True when just one of the two is given. Either alone would have no meaning: frames without a
  // folder, or a folder with no frames.
  if (shotFolder.empty() != shotFrames.empty()) {
    closeAllFiles();
    return std::string(kScreenshotDirVariable) + " and " + kScreenshotFramesVariable + " go together";
  }
  if (!shotFolder.empty()) {
    std::string fault;
    std::error_code ec;
    // The error code is not looked at here: the folder test below decides, so a folder that was
    // already there is fine.
    std::filesystem::create_directories(shotFolder, ec);
    if (!ParseScreenshotFrames(shotFrames, &frames, &fault))
      fault = std::string(kScreenshotFramesVariable) + "=" + shotFrames + ": " + fault;
    else if (!std::filesystem::is_directory(shotFolder, ec))
      fault = std::string(kScreenshotDirVariable) + " folder " + shotFolder + ": cannot be made";
    if (!fault.empty()) {
      closeAllFiles();
      return fault;
    }
  }

  // A game that started itself again (its launch data handed over) plays
  // the entries after the script's "started again" line; the first game
  // those before it. Without that line both play the whole script.
  const bool startedAgain = !FLAGS_launch_data_file_storage_().empty();
  if (const auto marker = std::find_if(entries.begin(), entries.end(),
                                       [](const PadScriptEntry& e) { return e.startedAgain; });
      marker != entries.end()) {
    ZORN_LOG(TestFramesLog(), spdlog::level::info, "Pad script: {} game plays the lines {} line {}",
             startedAgain ? "the started-again" : "the first", startedAgain ? "after" : "before",
             marker->line);
    // The marker itself goes too, so ArmPadScript finds none and plays all that is left. For the
    // first game the cut is made there instead, from the marker on.
    if (startedAgain) entries.erase(entries.begin(), marker + 1);
  }
  const size_t entryCount = entries.size();
  if (!script.empty()) ArmPadScript(std::move(entries));
  if (!feed.empty() && !ArmPadFeed(feed)) {
    closeAllFiles();
    return std::string(kPadFeedVariable) + " file " + feed + ": cannot be read";
  }
  if (!shotFolder.empty()) {
    ZORN_LOG(TestFramesLog(), spdlog::level::info, "Test facilities: {} screenshots into {}", frames.size(),
             shotFolder);
    ArmScreenshots(shotFolder, std::move(frames));
  }
  {
    // From here the globals own the files. A variable not set this time hands over null, which
    // closes the file of an earlier arming and lowers its flag.
    std::lock_guard lock(gTestFramesMutex);
    if (gHashFile != nullptr) std::fclose(gHashFile);
    gHashFile = hashFile;
    gHashFileOpen.store(gHashFile != nullptr);
    if (gTimesFile != nullptr) std::fclose(gTimesFile);
    gTimesFile = timesFile;
    gTimesFileOpen.store(gTimesFile != nullptr);
    if (gPaintsFile != nullptr) std::fclose(gPaintsFile);
    gPaintsFile = paintsFile;
    gPaintsFileOpen.store(gPaintsFile != nullptr);
  }
  if (!clock.empty() || !script.empty() || !hashPath.empty() || !workers.empty())
    ZORN_LOG(
        TestFramesLog(), spdlog::level::info,
        "Test facilities: clock {}, pad script {} ({} entries), frame hashes {}, " LOGLINE_TEST_JOB_WORKERS(
            {}),
        clock.empty() ? "host" : clock, script.empty() ? "none" : script, entryCount,
        hashPath.empty() ? "none" : hashPath, workers.empty() ? "threads" : workers);
  if (!feed.empty()) ZORN_LOG(TestFramesLog(), spdlog::level::info, "Test facilities: pad feed {}", feed);
  if (delayMicroseconds != 0)
    ZORN_LOG(TestFramesLog(), spdlog::level::info, LOGLINE_TEST_FRAME_DELAY({}), delayMicroseconds);
  if (!timesPath.empty())
    ZORN_LOG(TestFramesLog(), spdlog::level::info, "Test facilities: frame times {}", timesPath);
  if (!paintsPath.empty())
    ZORN_LOG(TestFramesLog(), spdlog::level::info, "Test facilities: paint times {}", paintsPath);
  return {};
}

// The file is opened before anything is changed, so false leaves the script or feed that was
// playing as it was. Reading starts at the beginning of the file: lines already in it are played
// on the first frame.
bool ArmPadFeed(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // A source with no entries yet: pad 0 plugged in and idle.
  auto source = std::make_unique<PadScriptSource>(std::vector<PadScriptEntry>{});
  SetTestInputSource(source.get());
  std::unique_ptr<PadScriptSource> old;
  std::FILE* oldFile = nullptr;
  {
    std::lock_guard lock(gTestFramesMutex);
    old = std::move(gScript);
    gScript = std::move(source);
    gCloseFrame.reset();
    gHeldFrames = 0;
    oldFile = gFeedFile;
    gFeedFile = file;
    gFeedPath = path;
    gFeedPartLine.clear();
    gFeedLines = 0;
    // True even with no entries, unlike for an empty script: BeginTestFrame has to come by on each
    // frame to read what was added to the file.
    gScriptPlaying.store(true);
  }
  if (oldFile != nullptr) std::fclose(oldFile);
  gCloseAsked.store(false);
  return true;
}

bool JobWorkersInline() { return gJobWorkersInline.load(); }
uint64_t FrameDelayMicroseconds() { return gFrameDelayMicroseconds.load(); }

void SleepTestStep(uint32_t microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}
bool PadScriptPlaying() { return gScriptPlaying.load(); }

void SetTestCloseHandler(std::function<void()> handler) {
  std::lock_guard lock(gTestFramesMutex);
  gCloseHandler = std::move(handler);
}

// BeginTestFrame calls the query with gTestFramesMutex held, so it must not call back into
// functions that take that mutex, HeldTestFrames among them; that would lock up the frame.
void SetTestFrameHeldQuery(std::function<bool()> query) {
  std::lock_guard lock(gTestFramesMutex);
  gFrameHeldQuery = std::move(query);
}

uint64_t HeldTestFrames() {
  std::lock_guard lock(gTestFramesMutex);
  return gHeldFrames;
}

// Called at the start of a frame, before the game reads its pads. The steps down to the pace for
// the peers run with or without a script, since the delay, the fixed clock and the network
// conditions can be used alone.
void BeginTestFrame(uint64_t frame) {
  if (const uint64_t delay = gFrameDelayMicroseconds.load(); delay != 0)
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
  gCurrentFrame.store(int64_t(frame), std::memory_order_release);
  SetFixedClockFrame(frame);
  ReleaseDueDatagrams();
  if (FixedClockArmed()) PaceFrameForPeers(frame);
  if (!gScriptPlaying.load()) return;
  std::lock_guard lock(gTestFramesMutex);
  if (!gScript) return;
  // A held frame runs none of the game's input readers: the script's time
  // stands still, so that no press begins (or ends) on it.
  if (gScript->Holding() && gFrameHeldQuery && gFrameHeldQuery()) {
    // Counting the frame keeps script time still: if game frames 500 to 509 are held, frame 510 is
    // played as 500, the next one after 499. Without a query no frame counts as held, whatever the
    // script says.
    ++gHeldFrames;
    return;
  }
  // The feed is read first so that its new lines are among the entries Apply plays on this very
  // frame.
  ReadPadFeed(frame - gHeldFrames);
  gScript->Apply(frame - gHeldFrames, frame);
  // TakeCloseDue stands first so that its flag is cleared even when a close frame is already set;
  // the earlier frame is kept.
  if (gScript->TakeCloseDue() && !gCloseFrame) gCloseFrame = frame - gHeldFrames;
  // The script keeps its frames (a close still comes); the pads are the host's.
  if (gScript->TakeHostDue()) SetTestInputSource(nullptr);
}

// The state record is made first because it does not depend on a script. The count takes no lock,
// so any thread may call this. An event noted while frame 50 runs is seen by the Apply of frame
// 51, and that is where "+0" then lies.
void NoteTestEvent(TestEvent event) {
  StateRecord(state_record::kScreen).Add("name", TestEventWord(event));
  if (!gScriptPlaying.load() || size_t(event) >= kTestEventCount) return;
  gEventCounts[size_t(event)].fetch_add(1, std::memory_order_acq_rel);
}

void EndTestFrame(uint64_t frame) {
  if (!gScriptPlaying.load()) return;
  std::function<void()> handler;
  uint64_t held = 0;
  {
    std::lock_guard lock(gTestFramesMutex);
    // Compared in script time: a close at 600 with 12 frames held is asked for at the end of game
    // frame 612. The flag lets it through once, though later frames also meet the condition.
    if (!gCloseFrame || frame - gHeldFrames < *gCloseFrame || gCloseAsked.load()) return;
    gCloseAsked.store(true);
    // Copied under the lock so that the call below uses a whole handler even if
    // SetTestCloseHandler replaces it meanwhile.
    handler = gCloseHandler;
    held = gHeldFrames;
  }
  if (held != 0)
    ZORN_LOG(TestFramesLog(), spdlog::level::info, "Pad script: the script stood still on {} held frames",
             held);
  ZORN_LOG(TestFramesLog(), spdlog::level::info, LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER({}), frame);
  // Outside the lock: the handler hands the close to the UI thread.
  if (handler) handler();
}

// A test without the lock, for callers to skip computing a hash nobody wants. WriteFrameHash asks
// again and then checks the file under the lock, as it may have been closed in between.
bool FrameHashWanted() { return gHashFileOpen.load() && !gCloseAsked.load(); }

void WriteFrameHash(uint64_t frame, std::string_view sequence, uint64_t hash,
                    std::optional<uint32_t> sharedClock) {
  if (!FrameHashWanted()) return;
  std::lock_guard lock(gTestFramesMutex);
  if (gHashFile == nullptr) return;
  // An empty sequence is written as "-" so that each line keeps its columns. Frame 120 with no
  // sequence and hash 255 gives "120 - 00000000000000ff".
  const std::string name = sequence.empty() ? std::string("-") : std::string(sequence);
  std::fprintf(gHashFile, "%llu %s %016llx", static_cast<unsigned long long>(frame), name.c_str(),
               static_cast<unsigned long long>(hash));
  if (sharedClock.has_value()) std::fprintf(gHashFile, " %s%u", kFrameHashClockWord, unsigned(*sharedClock));
  std::fputc('\n', gHashFile);
  // Flushed per line: a closing window ends the process without unwinding.
  std::fflush(gHashFile);
}

bool FrameTimesWanted() { return gTimesFileOpen.load() && !gCloseAsked.load(); }

void WriteFrameTime(uint64_t frame, std::string_view sequence, uint64_t nanoseconds) {
  if (!FrameTimesWanted()) return;
  std::lock_guard lock(gTestFramesMutex);
  if (gTimesFile == nullptr) return;
  const std::string name = sequence.empty() ? std::string("-") : std::string(sequence);
  std::fprintf(gTimesFile, "%llu %s %llu\n", static_cast<unsigned long long>(frame), name.c_str(),
               static_cast<unsigned long long>(nanoseconds));
  // Flushed line by line for the same reason as the hashes.
  std::fflush(gTimesFile);
}

// Taken from the steady clock, so it does not jump when the host's time is set and is not touched
// by the fixed test clock. Its zero is arbitrary: only differences mean anything.
uint64_t HostNanoseconds() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

bool PaintTimesWanted() { return gPaintsFileOpen.load() && !gCloseAsked.load(); }

void WritePaintTime(const PaintCounts* counts, const PaintTimes* times) {
  if (!PaintTimesWanted()) return;
  // Taken only when there are paint times to write them with, and before the lock, so
  // gTestFramesMutex is not held during that call.
  const std::vector<uint64_t> lags = times ? TakeEndedInputLags() : std::vector<uint64_t>{};
  uint64_t nanoseconds = 0;
#ifndef _WIN32
  // The processor time of the calling thread alone, so this has to be called on the thread whose
  // painting is measured. 2 s and 5000 ns give 2000005000. On Windows the value stays 0.
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  nanoseconds = uint64_t(cpu.tv_sec) * 1'000'000'000u + uint64_t(cpu.tv_nsec);
#endif
  const int64_t frame = gCurrentFrame.load(std::memory_order_acquire);
  std::lock_guard lock(gTestFramesMutex);
  if (gPaintsFile == nullptr) return;
  // A paint before the first game frame has no number to give, so "-" stands in its column.
  if (frame < 0)
    std::fprintf(gPaintsFile, "- %llu", static_cast<unsigned long long>(nanoseconds));
  else
    std::fprintf(gPaintsFile, "%lld %llu", static_cast<long long>(frame),
                 static_cast<unsigned long long>(nanoseconds));
  std::fputs(PaintLineWords(counts, times, lags).c_str(), gPaintsFile);
  std::fputc('\n', gPaintsFile);
  std::fflush(gPaintsFile);
}

std::optional<uint64_t> CurrentTestFrame() {
  const int64_t frame = gCurrentFrame.load(std::memory_order_acquire);
  if (frame < 0) return std::nullopt;
  return uint64_t(frame);
}

bool ScreenshotsWanted() { return gScreenshotsWanted.load(std::memory_order_acquire); }

// Looks at the next frame without taking it; it stays in the list until TakeDueScreenshots is
// given a frame that reaches it.
std::optional<uint64_t> NextScreenshotFrame() {
  if (!ScreenshotsWanted()) return std::nullopt;
  std::lock_guard lock(gTestFramesMutex);
  if (gScreenshotFrames.empty()) return std::nullopt;
  return gScreenshotFrames.front();
}

// Takes all frames up to the one shown, so a frame that was never shown itself still gets its
// file, named by its own number. With 10, 20 and 30 to write and 25 shown, the answer is
// frame-000010.png and frame-000020.png, and 30 stays.
std::vector<std::string> TakeDueScreenshots(uint64_t shown) {
  std::vector<std::string> paths;
  if (!ScreenshotsWanted()) return paths;
  std::lock_guard lock(gTestFramesMutex);
  size_t due = 0;
  while (due < gScreenshotFrames.size() && gScreenshotFrames[due] <= shown) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06llu.png",
                  static_cast<unsigned long long>(gScreenshotFrames[due]));
    paths.push_back((std::filesystem::path(gScreenshotFolder) / name).string());
    ++due;
  }
  gScreenshotFrames.erase(gScreenshotFrames.begin(), gScreenshotFrames.begin() + std::ptrdiff_t(due));
  // Lowered with the last frame taken, so later calls return without the lock.
  gScreenshotsWanted.store(!gScreenshotFrames.empty(), std::memory_order_release);
  return paths;
}

// Frames must rise strictly: "10,20" is good, "10,10" is not. There is no room for blanks, and an
// empty text or a comma at the end is a fault, because the empty word there is no number.
bool ParseScreenshotFrames(std::string_view text, std::vector<uint64_t>* frames, std::string* error) {
  frames->clear();
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = text.find(',', at);
    const std::string_view word =
        text.substr(at, comma == std::string_view::npos ? text.size() - at : comma - at);
    at = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    uint64_t frame = 0;
    if (!ReadNumber(word, &frame)) {
      if (error != nullptr) *error = "the frame " + Quoted(word) + " is not a number";
      return false;
    }
    if (!frames->empty() && frame <= frames->back()) {
      if (error != nullptr)
        *error = "frame " + std::to_string(frame) + " comes after frame " + std::to_string(frames->back());
      return false;
    }
    frames->push_back(frame);
  }
  return true;
}

// The frames must already ascend, as ParseScreenshotFrames ensures: the next one is read from the
// front and the search for due ones stops at the first that is later. An empty list turns
// screenshots off.
void ArmScreenshots(std::string folder, std::vector<uint64_t> frames) {
  std::lock_guard lock(gTestFramesMutex);
  gScreenshotFolder = std::move(folder);
  gScreenshotFrames = std::move(frames);
  gScreenshotsWanted.store(!gScreenshotFrames.empty(), std::memory_order_release);
}

void ResetTestFramesForTests() {
  // This and ArmScreenshots take gTestFramesMutex themselves, so they have to run before the lock
  // below. Arming nothing gives the pads back to the host and closes the feed.
  ArmPadScript({});
  SetCablePulled(false);
  SetNetworkLinkDown(false);
  SetFrameInputsLost(false);
  ArmScreenshots({}, {});
  gCurrentFrame.store(-1);
  std::lock_guard lock(gTestFramesMutex);
  gCloseHandler = nullptr;
  gFrameHeldQuery = nullptr;
  if (gHashFile != nullptr) std::fclose(gHashFile);
  gHashFile = nullptr;
  gHashFileOpen.store(false);
  if (gTimesFile != nullptr) std::fclose(gTimesFile);
  gTimesFile = nullptr;
  gTimesFileOpen.store(false);
  if (gPaintsFile != nullptr) std::fclose(gPaintsFile);
  gPaintsFile = nullptr;
  gPaintsFileOpen.store(false);
  // The event counts are left alone, since each new script takes its own baseline from them.
  gCloseAsked.store(false);
  gJobWorkersInline.store(false);
  gFrameDelayMicroseconds.store(0);
  ArmKillAtStorageCall({});
  SetNetConditions({});
}

}  // namespace zorn::xapi
