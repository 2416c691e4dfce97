// Test facilities of process tests that follow the game's frames, armed
// from the environment (never from a flag of the game):
//
//   ZORN_TEST_PAD_SCRIPT=FILE  the console input answers from a script of
//                              pad states by frame (format below), not from
//                              the host's devices; a line can ask for the
//                              window to close.
//   ZORN_TEST_PAD_FEED=FILE    the console input answers from pad-script
//                              lines appended to FILE while the game runs
//                              (a test's driver that presses as a player
//                              does, in real time): each whole line is a
//                              pad-script line without its frame ("0 A",
//                              "0", "1 off", "close", ...) and holds from
//                              the frame at whose start it is read; each
//                              line read is logged with that frame and the
//                              log is written out then (the driver reads it
//                              to see what the game did), a line that does
//                              not parse is logged and skipped.
//                              Not together with ZORN_TEST_PAD_SCRIPT.
//   ZORN_TEST_CLOCK=fixed      every time call answers a fixed clock that
//                              starts at kFixedClockStart and moves on one
//                              refresh per game frame (runtime/xapi/xtime.h).
//   ZORN_TEST_FRAME_HASH=FILE  after each game frame the game thread writes
//                              a line "<frame> <sequence> <hash>" (the
//                              sequence's name, "-" for none; the hash as 16
//                              hexadecimal digits); while an online match
//                              runs, a fourth word "clock=<n>": the match
//                              clock the consoles share, so two consoles'
//                              files can be laid side by side.
//   ZORN_TEST_STATE=FILE       the game appends a line for each record of
//                              what it settled (runtime/xapi/xtest_state.h).
//   ZORN_TEST_FRAME_TIMES=FILE after each game frame the game thread writes
//                              a line "<frame> <sequence> <nanoseconds>":
//                              the host time its work took (the engine's
//                              update and the end of frame, without the
//                              wait for the render thread and the fixed
//                              clock's settling); for benchmarks.
//   ZORN_TEST_PAINT_TIMES=FILE after each paint of the window the GPU
//                              plug-in writes a line "<frame> <nanoseconds>":
//                              the game frame under way ("-" before the
//                              first) and the CPU time the painting (UI)
//                              thread has used so far, all of its work;
//                              then name=value words: what the paint asked
//                              of the graphics library, where its time
//                              went and the input lags that ended at it
//                              (docs/running.md); for benchmarks.
//   ZORN_TEST_SCREENSHOTS=DIR  with ZORN_TEST_SCREENSHOT_FRAMES=F,F,...
//                              (decimal game frames, ascending): the
//                              picture that shows what game frame F drew
//                              is written to DIR/frame-<F, six digits>.png
//                              (RGBA at the presented target's size, the
//                              gamma ramp applied); the present waits for
//                              the GPU plug-in to draw it. For the
//                              kScreenshotPaintedLeadFrames before each of
//                              them the plug-in paints every frame, none
//                              passed over (a frame's picture can carry
//                              what the frames before it drew). Without a
//                              plug-in nothing is written (a warning).
//   ZORN_TEST_FRAME_DELAY=US   the game thread sleeps US microseconds
//                              (decimal, at most kFrameDelayMaxMicroseconds)
//                              at the start of each frame: a slower host,
//                              whose other threads get further in real time
//                              in each frame. A run's frames and pictures
//                              must not change with it.
//   ZORN_TEST_NET=delay=MS,jitter=MS,loss=PERCENT[,seed=N]
//                              every datagram the console sends is delayed,
//                              jittered and lost as a network between
//                              consoles would (runtime/xapi/net_conditions.h).
//   ZORN_TEST_AUDIO_FILE=FILE  the mix goes into a WAV file at the console
//                              clock's pace instead of the host's device
//                              (read by the host's audio output,
//                              runtime/host/apu/file_audio_system.h).
//   ZORN_TEST_JOB_WORKERS=inline  every job worker runs its groups on the
//                              game thread, one worker after the other, not
//                              on worker threads (a run's frames must not
//                              depend on how the groups are spread).
//
// The game thread numbers its frames from 0 and calls BeginTestFrame before
// a frame's work and EndTestFrame after it (and after its hash line), so a
// scripted run sees the same pads and the same time at the same frames on
// every run.
//
// The pad script is text, one entry per line; '#' starts a comment, blank
// lines are skipped, words are separated by spaces or tabs:
//
//   <frame> <pad> [item ...]   pad 0..3 holds this state from frame <frame>
//                              on, until its next entry: the buttons named
//                              are held (A B X Y START BACK LB RB LS RS UP
//                              DOWN LEFT RIGHT), the sticks and triggers
//                              given as LX=, LY=, RX=, RY= (-32768..32767,
//                              up and right positive) and LT=, RT= (0..255)
//                              are set, everything else is released
//   <frame> <pad> off          the pad is unplugged from frame <frame> on
//   <frame> <pad> <item ...> every <n>
//                              pad 0..3 holds the items from frame <frame>
//                              for kPadScriptPressFrames, then is released,
//                              and so again every <n> frames (more than
//                              kPadScriptPressFrames) until the next wait
//                              ends (the pad is released then) or the
//                              pad's next entry plays: a player who
//                              answers a repeating question until what
//                              they wait for shows
//   <frame> storage off        the hard drive is pulled out at frame
//                              <frame>: it answers as not connected and a
//                              storage-devices-changed notification is
//                              posted, as when a player removes a device
//   <frame> host               from frame <frame> on the host's devices (the
//                              window's keyboard and game controllers)
//                              answer instead of the script, as when no
//                              script plays; the script's later pad entries
//                              change nothing, its other entries still play
//                              (a benchmark that presses real keys once the
//                              road has reached its screen)
//   <frame> close              the window is asked to close once frame
//                              <frame> has ended: the run ends as a player's
//                              close does, with exit code 0
//   <frame> cable out          the console's network cable is pulled from
//                              frame <frame> on: every datagram it sends or
//                              that reaches it is dropped
//                              (runtime/xapi/xsocket.h), so it falls silent
//                              to its peers as a console whose cable is
//                              pulled does, and keeps running
//   <frame> cable in           the cable is plugged in again from frame
//                              <frame> on
//   <frame> link down          the console's own network link goes down at
//                              frame <frame>: the link status reports no
//                              link, every send fails and nothing arrives,
//                              and the live area's listeners hear the link
//                              change (runtime/xapi/xsocket.h); the console
//                              keeps running
//   <frame> link up            the link is back from frame <frame> on
//   <frame> inputs lost        from frame <frame> on, the console's frame
//                              inputs of an online match are lost on the
//                              way to its peers while all else it sends
//                              arrives (runtime/xapi/xsocket.h)
//   <frame> inputs sent        they go out again from frame <frame> on
//   <frame> hold on            from frame <frame> on, the script stands
//                              still on every frame the game holds (an
//                              online match that waits for the other
//                              console runs none of its input readers):
//                              no entry is played on such a frame, and the
//                              later entries, the close too, come that many
//                              frames later. A press then always begins and
//                              ends on frames where the game reads it
//   <frame> hold off           the script's time runs with the frames again
//                              (the frames it stood still stay added)
//   wait box                   the later entries wait until the console's
//   wait fight                 message box opens, a fight begins, the named
//   wait screen <name>         screen takes presses or the named event of
//   wait event <name>          the catalogue (runtime/xapi/xtest_events.h)
//                              shows: the wait ends at the start of the
//                              first frame after the one it showed on (the
//                              first frame a press can answer it), and the
//                              event counts only when it shows after the
//                              previous wait ended (the first wait: from
//                              the script's start)
//   +<n> <what>                an entry (pad, close, cable, ...) <n> frames
//                              after the end of the last wait: "+0" holds
//                              from the frame the wait ends on
//   box <item ...>             "wait box", then pad 0 holds the items from
//                              "+0" and is released kPadScriptPressFrames
//                              later ("box A" answers a box with A)
//
// A frame number after a wait holds from that frame, or once the wait has
// ended when that comes later: a script plays its entries in order.
// A wait that has not ended kPadScriptWaitLimitFrames after it began is
// named in a warning and the window is asked to close (a road that lost
// its way ends instead of hanging). The log names each wait's end with its
// frame ("Pad script: line 12 waited for box until frame 1056").
//
// Frames are decimal and never smaller than the previous entry's (numbered
// frames among themselves, "+" frames after the same wait); a pad is
// given at most once per frame. Pad 0 is plugged in and idle until its first
// entry, pads 1..3 unplugged. A bad script (unknown word, frame out of order,
// pad outside 0..3, value out of range) is refused with its line number.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/paint_counts.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xtest_events.h"

namespace zorn::xapi {

inline constexpr const char* kPadScriptVariable = "ZORN_TEST_PAD_SCRIPT";
inline constexpr const char* kPadFeedVariable = "ZORN_TEST_PAD_FEED";
inline constexpr const char* kTestClockVariable = "ZORN_TEST_CLOCK";
inline constexpr const char* kFrameHashVariable = "ZORN_TEST_FRAME_HASH";
inline constexpr const char* kFrameTimesVariable = "ZORN_TEST_FRAME_TIMES";
inline constexpr const char* kPaintTimesVariable = "ZORN_TEST_PAINT_TIMES";
inline constexpr const char* kJobWorkersVariable = "ZORN_TEST_JOB_WORKERS";
inline constexpr const char* kFrameDelayVariable = "ZORN_TEST_FRAME_DELAY";
inline constexpr const char* kKillAtStorageCallVariable = "ZORN_TEST_KILL_AT_STORAGE_CALL";
// The longest frame delay taken: a second a frame is far slower than any
// host the tests meet.
inline constexpr uint64_t kFrameDelayMaxMicroseconds = 1'000'000;
inline constexpr const char* kScreenshotDirVariable = "ZORN_TEST_SCREENSHOTS";
inline constexpr const char* kScreenshotFramesVariable = "ZORN_TEST_SCREENSHOT_FRAMES";
// How long a present waits for the plug-in to draw a screenshot's frame.
inline constexpr uint32_t kScreenshotWaitMilliseconds = 10000;
// The one value ZORN_TEST_JOB_WORKERS takes.
inline constexpr std::string_view kInlineJobWorkersValue = "inline";
// The lines and words of these facilities that tests look for, spelled once
// (as engine/core/log_lines.h does for the game's lines; this layer is below
// it): the job workers the start-up line names, the frame delay it names and
// the frame hash file's clock word.
#define LOGLINE_TEST_JOB_WORKERS(mode) "job workers " #mode
#define LOGLINE_TEST_FRAME_DELAY(us) "Test facilities: each frame starts " #us " us late"
// The network between consoles armed (ZORN_TEST_NET, runtime/xapi/net_conditions.h).
#define LOGLINE_TEST_NET(delay, jitter, loss, seed)                                                       \
  "Test facilities: datagrams sent are delayed " #delay " ms, jittered " #jitter " ms and lost at " #loss \
  " %, seed " #seed
// A datagram the network lost (debug level): its size and destination follow.
#define LOGLINE_TEST_NET_LOST "Test facilities: lost a datagram of "
inline constexpr char kFrameHashClockWord[] = "clock=";
// The log's own words before each line, as runtime/logging.cpp's pattern
// prints them: the level of any line, and the logger and level of the
// program's core lines.
#define LOGLINE_LOG_ERROR "[error]"
#define LOGLINE_LOG_WARNING "[warning]"
#define LOGLINE_CORE_ERROR "[core] [error] "
#define LOGLINE_CORE_WARNING "[core] [warning] "
#define LOGLINE_CORE_INFO "[core] [info] "
// The title image loaded (runtime/host/runtime.cpp).
#define LOGLINE_TITLE_IMAGE_LOADED ": title "
// The log file that cannot be written (runtime/logging.cpp).
#define LOGLINE_LOG_FILE "The log file "
#define LOGLINE_LOG_FILE_CANNOT_BE_WRITTEN " cannot be written ("
#define LOGLINE_LOG_TO_STDERR_ONLY "the log goes to stderr only"
// A storage file call counted by ZORN_TEST_KILL_AT_STORAGE_CALL, and the
// one it kills the process at.
#define LOGLINE_TEST_STORAGE_CALL(n) "Test facilities: storage file call " #n " is "
#define LOGLINE_TEST_KILLED_AT_STORAGE_CALL "Test facilities: the process is killed at storage file call "
// A console call failed by an injected error (runtime/xapi/xapi_base.cpp).
#define LOGLINE_INJECTED_ERROR(call, error) #call " fails with injected error " #error
// A pad's vibration (runtime/xapi/xinput.cpp).
#define LOGLINE_PAD_VIBRATES(pad) "input: pad " #pad " vibrates"
#define LOGLINE_PAD_VIBRATION_MOTORS " (left motor "
// A content download installed or refused (runtime/xapi/xcontent.cpp).
#define LOGLINE_CONTENT_DOWNLOAD "the download of"
#define LOGLINE_CONTENT_DOWNLOAD_FINISHED(name) "content: " LOGLINE_CONTENT_DOWNLOAD " " #name " finished"
// The pad script's window close, its waits, and the network and input
// changes it makes (runtime/xapi/xtest_frames.cpp).
#define LOGLINE_PAD_SCRIPT_CLOSE_ASKED "Pad script: window close asked"
#define LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER_FRAME LOGLINE_PAD_SCRIPT_CLOSE_ASKED " after frame"
#define LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER(frame) LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER_FRAME " " #frame
// The host's video that would not start (runtime/host/ui/sdl_windowed_app_context.cpp).
#define LOGLINE_SDL_VIDEO_NOT_STARTED "SDL video could not start: "
// The frame a console line happened on, under the fixed clock.
#define LOGLINE_CONSOLE_AT_FRAME_WORDS " at frame"
#define LOGLINE_CONSOLE_AT_FRAME LOGLINE_CONSOLE_AT_FRAME_WORDS " "
#define LOGLINE_PAD_SCRIPT_LINE "Pad script: line "
// From a frame on, the script stands still on the frames the game holds, or no longer.
#define LOGLINE_PAD_SCRIPT_STANDS_STILL "stands still"
#define LOGLINE_PAD_SCRIPT_NO_LONGER "no longer "
#define LOGLINE_PAD_SCRIPT_ON_HELD_FRAMES " on the frames the game holds"
#define LOGLINE_PAD_SCRIPT_HOLDS \
  "the script " LOGLINE_PAD_SCRIPT_STANDS_STILL LOGLINE_PAD_SCRIPT_ON_HELD_FRAMES
#define LOGLINE_PAD_SCRIPT_HOLDS_NO_LONGER \
  "the script " LOGLINE_PAD_SCRIPT_NO_LONGER LOGLINE_PAD_SCRIPT_STANDS_STILL LOGLINE_PAD_SCRIPT_ON_HELD_FRAMES
#define LOGLINE_PAD_SCRIPT_WAITED_FOR " waited for "
#define LOGLINE_PAD_SCRIPT_UNTIL_FRAME " until frame "
#define LOGLINE_PAD_SCRIPT_NOT_SHOWN "and it has not shown"
#define LOGLINE_PAD_SCRIPT_NETWORK_CABLE "network cable"
#define LOGLINE_PAD_SCRIPT_NETWORK_LINK "network link"
#define LOGLINE_PAD_SCRIPT_FRAME_INPUTS "Pad script: the frame inputs"
#define LOGLINE_PAD_SCRIPT_CABLE_AT(state) \
  "Pad script: the " LOGLINE_PAD_SCRIPT_NETWORK_CABLE " is " #state LOGLINE_CONSOLE_AT_FRAME_WORDS
#define LOGLINE_PAD_SCRIPT_CABLE(state) LOGLINE_PAD_SCRIPT_CABLE_AT(state) " "
#define LOGLINE_PAD_SCRIPT_LINK_GOES "Pad script: the console's " LOGLINE_PAD_SCRIPT_NETWORK_LINK " goes "
#define LOGLINE_PAD_SCRIPT_LINK_AT(state) LOGLINE_PAD_SCRIPT_LINK_GOES #state LOGLINE_CONSOLE_AT_FRAME_WORDS
#define LOGLINE_PAD_SCRIPT_LINK(state) LOGLINE_PAD_SCRIPT_LINK_AT(state) " "
#define LOGLINE_PAD_SCRIPT_INPUTS(state) LOGLINE_PAD_SCRIPT_FRAME_INPUTS " are " #state " from frame "
#define LOGLINE_PAD_SCRIPT_HOST_DEVICES "Pad script: the host's devices answer from frame "
// The system screens a run meets: message boxes, the device selector and the
// platform's own screens, opened, answered and cancelled (runtime/xapi/xui.cpp).
#define LOGLINE_MESSAGE_BOX_OPENED "message box opened"
#define LOGLINE_MESSAGE_BOX_SAYS(title, text) "\"" #title "\" \"" #text "\""
#define LOGLINE_MESSAGE_BOX_ANSWERED "message box answered"
#define LOGLINE_MESSAGE_BOX_CANCELLED "message box cancelled"
#define LOGLINE_DEVICE_SELECTOR_OPENED "device selector opened"
#define LOGLINE_DEVICE_SELECTOR_ANSWERED "device selector answered"
#define LOGLINE_DEVICE_SELECTOR_CANCELLED "device selector cancelled"
#define LOGLINE_SYSTEM_SCREEN_OPENED "system screen opened"
// The invites the session broker carries (the session's id after each).
#define LOGLINE_INVITE_SENT(name) "session broker: " #name " is invited to session "
#define LOGLINE_INVITE_CAME(name) "session broker: " #name " invites this console's player to session "
#define LOGLINE_INVITE_ACCEPTED "session broker: the invite to session "
#define LOGLINE_SYSTEM_SCREEN_CLOSED "system screen closed"
// What the achievements screen lists as it opens: the title's achievements
// and the ids its player holds ("none" for none).
#define LOGLINE_ACHIEVEMENTS_SCREEN_LISTS "achievements screen lists "
#define LOGLINE_ACHIEVEMENTS_SCREEN_AWARDED " achievements, awarded: "
// A datagram the console's sockets dropped, and a console port another
// program holds (runtime/xapi/xsocket.cpp).
#define LOGLINE_SOCKETS_DROPPED "console sockets: dropped a datagram of "
#define LOGLINE_SOCKETS_PORT_TAKEN "console sockets: port "
// The frames that keep to the console's refresh while its datagrams go
// unanswered (runtime/xapi/peer_wait_pace.h), from a frame on or no longer.
#define LOGLINE_PEER_WAIT_PACED "Test facilities: frames paced in host time "
// The session broker's scripted failures (runtime/xapi/xsession_broker.cpp).
#define LOGLINE_BROKER_SCRIPTED_TO_FAIL(count, kind) \
  "session broker: scripted to fail the next " #count " requests of kind " #kind " with "
#define LOGLINE_BROKER_SCRIPTED_FAILURE(count, kind, code) LOGLINE_BROKER_SCRIPTED_TO_FAIL(count, kind) #code
// After the code: the script fails this console's requests only.
#define LOGLINE_BROKER_SCRIPTED_OWN " (this console's only)"
// A session broker that cannot be reached: its flag's text and why follow
// (runtime/xapi/xsession_broker.cpp).
#define LOGLINE_BROKER_UNREACHABLE "session broker: cannot reach "
// The address the broker reaches this console at (its hello's answer), which
// its peers are given.
#define LOGLINE_BROKER_REACHES_AT "session broker: it reaches this console at "
// The broker refuses this console's identity for the player whose id
// follows (its hello's answer; runtime/xapi/xsession_broker.cpp).
#define LOGLINE_BROKER_REFUSES_IDENTITY "session broker: this console's identity is refused for the player "
// The one value ZORN_TEST_CLOCK takes.
inline constexpr std::string_view kFixedClockValue = "fixed";

// The fixed clock's start, UTC (local time is the same: a fixed run must not
// depend on the host's time zone). A Friday noon in mid-month: no day, month
// or year boundary comes near during a run.
inline constexpr uint16_t kFixedClockStartYear = 2012;
inline constexpr uint16_t kFixedClockStartMonth = 6;
inline constexpr uint16_t kFixedClockStartDay = 15;
inline constexpr uint16_t kFixedClockStartDayOfWeek = 5;  // Friday
inline constexpr uint16_t kFixedClockStartHour = 12;
// One refresh of the console's 60 Hz video modes, the ones the sample data
// runs in.
inline constexpr uint64_t kFixedClockRefreshHz = 60;
// Longest pad script read: far above any scripted run, bounds the read.
inline constexpr uint64_t kPadScriptMaxBytes = 16ull << 20;
// Frames a "box" line holds its press before the release.
inline constexpr uint64_t kPadScriptPressFrames = 4;
// Frames a wait may take before the script gives up on the road: ten
// minutes of the console's, far above any screen's or load's wait.
inline constexpr uint64_t kPadScriptWaitLimitFrames = 36000;

// One entry of a pad script.
struct PadScriptEntry {
  uint64_t frame = 0;
  uint32_t line = 0;  // 1-based line of the text
  bool close = false;
  // A "cable" line: the cable is pulled (out) or plugged in again (in).
  bool cable = false;
  bool cableOut = false;
  // A "link" line: the console's own link goes down, or up again.
  bool link = false;
  bool linkDown = false;
  // An "inputs" line: the frame inputs are lost on the way, or sent again.
  bool inputs = false;
  bool inputsLost = false;
  // A "hold" line: the script stands still on held frames (on), or no
  // longer (off).
  bool hold = false;
  bool holdOn = false;
  bool storageRemoved = false;  // "storage off"
  bool host = false;            // "host": the host's devices answer from then on
  // The "started again" line: the entries after it are the script of the
  // game once it has started itself again.
  bool startedAgain = false;
  // A "wait" line: the later entries wait until the event shows.
  std::optional<TestEvent> waitFor;
  // A "+<n>" entry: `frame` counts from the end of the last wait.
  bool relative = false;
  // An "every <n>" entry: the press comes again every `every` frames.
  uint64_t every = 0;
  uint32_t pad = 0;
  std::optional<XINPUT_GAMEPAD> state;  // nothing: unplugged
};

// Reads a script's text; on a fault answers false with `error` saying
// "line N: ..." (the entries read so far are not to be used).
bool ParsePadScript(std::string_view text, std::vector<PadScriptEntry>* entries, std::string* error);

// Plays the entries through the console input from now on (ahead of the
// host's devices); the entries of frame 0 hold at once. An empty list ends
// the script (the host's devices answer again).
void ArmPadScript(std::vector<PadScriptEntry> entries);

// Every test hook's variable begins so.
inline constexpr std::string_view kTestHookPrefix = "ZORN_TEST_";
// True when the environment gives any test hook a value: a run under a
// test's control, where no one is there to answer a box on the screen.
bool TestHooksInEnvironment();

// Reads the variables (the shell calls it once, before the title
// starts), the network's (ZORN_TEST_NET, runtime/xapi/net_conditions.h)
// among them. Answers the text naming what cannot be used (a script that
// cannot be read or does not parse, with its file and line; an unknown
// clock value; a hash file that cannot be written), empty when all is well.
std::string ArmTestFacilitiesFromEnvironment();

// Plays the lines appended to the file at `path` through the console input
// from now on (ahead of the host's devices): each whole line read at the
// start of a frame holds from that frame. False when the file cannot be
// read.
bool ArmPadFeed(const std::string& path);

// True while a pad script or feed plays (the run can be given a press).
bool PadScriptPlaying();
// True when ZORN_TEST_JOB_WORKERS=inline was armed.
bool JobWorkersInline();
// The frame delay armed (ZORN_TEST_FRAME_DELAY), 0 for none.
uint64_t FrameDelayMicroseconds();
// ZORN_TEST_KILL_AT_STORAGE_CALL=N: the file calls on a storage device's
// files (opens, reads, writes, flushes, seeks, sizes, renames, deletes,
// closes) are counted from the start, each named at debug level while the
// hook is armed, and the Nth ends the process with SIGKILL as it begins, as
// a kill or a cut power would stop the game there. The file layer calls
// this as each such call begins (`api`: the call's name).
void StorageFileCallBegins(const char* api);
// Arms the hook from the variable's text (empty: disarmed) and counts anew;
// answers what is wrong with the text, or an empty text.
std::string ArmKillAtStorageCall(const std::string& value);
// Sleeps `microseconds` of host time: the fixed clock's waits for other
// threads poll in steps far shorter than a console Sleep's millisecond.
void SleepTestStep(uint32_t microseconds);

// Called when a script asks for the window to close (the shell installs it;
// null removes it). Called once, on the game thread.
void SetTestCloseHandler(std::function<void()> handler);

// Answers, at the start of a frame, whether the game holds it (the game
// installs it; null removes it, and no frame counts as held). Called on the
// game thread.
void SetTestFrameHeldQuery(std::function<bool()> query);
// The frames the script has stood still so far.
uint64_t HeldTestFrames();

// The game thread, around each frame.
void BeginTestFrame(uint64_t frame);
void EndTestFrame(uint64_t frame);
// True while a hash file is open and the script has not asked for the
// close (the lines after it would depend on how soon the process ends).
bool FrameHashWanted();
// `sharedClock` is the online match clock, when one runs.
void WriteFrameHash(uint64_t frame, std::string_view sequence, uint64_t hash,
                    std::optional<uint32_t> sharedClock = std::nullopt);

// True while a frame-times file is open and the script has not asked for
// the close.
bool FrameTimesWanted();
void WriteFrameTime(uint64_t frame, std::string_view sequence, uint64_t nanoseconds);
// The host's monotonic clock (never the fixed one), for frame times.
uint64_t HostNanoseconds();

// True while a paint-times file is open and the script has not asked for
// the close.
bool PaintTimesWanted();
// The painting thread, after a paint: writes its line with the calling
// thread's CPU time so far, what the paint asked of the graphics library
// when the plug-in counted it, and where the paint's time went with the
// input lags that ended at it (runtime/input_lag.h) when it timed itself.
void WritePaintTime(const PaintCounts* counts = nullptr, const PaintTimes* times = nullptr);

// The game frame under way: the one of the last BeginTestFrame (none before
// the first).
std::optional<uint64_t> CurrentTestFrame();
// True while screenshots are asked for and not all written.
bool ScreenshotsWanted();
// The next screenshot's frame, none when none is left.
std::optional<uint64_t> NextScreenshotFrame();
// How many frames before a screenshot's frame the GPU plug-in paints every
// frame: a picture carried from frame to frame (a glow that fades) has
// faded out of the 8-bit picture well within them.
inline constexpr uint64_t kScreenshotPaintedLeadFrames = 120;
// The paths of the screenshots due once the picture shows what game frame
// `shown` drew: every frame asked for up to it, each answered once.
std::vector<std::string> TakeDueScreenshots(uint64_t shown);
// Reads a frame list ("F,F,..."): ascending decimal frames; false with
// `error` naming the fault.
bool ParseScreenshotFrames(std::string_view text, std::vector<uint64_t>* frames, std::string* error);
// Asks for screenshots of these frames into the folder (tests; the
// environment's are armed by ArmTestFacilitiesFromEnvironment).
void ArmScreenshots(std::string folder, std::vector<uint64_t> frames);

// Scripts, hash and times files and close handler gone (tests).
void ResetTestFramesForTests();

}  // namespace zorn::xapi
