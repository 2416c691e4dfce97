/*
 * Answers the title's pad, vibration and keystroke calls from an input source picked at each call:
 * a test's source first, then the host's, then the scripted one. The state behind the calls is
 * shared under gInputMutex, which is also held while the source runs, so a source must not call
 * back into a function that takes it. Keystrokes bypass the sources: they are pushed into a queue
 * per user and the title's reads take them out. System screens read the same pads on a path of
 * their own while the title is shown idle ones.
 */
#include "runtime/xapi/xinput.h"

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

#include "runtime/input_lag.h"
#include "runtime/logging.h"
#include "runtime/xapi/xtest_frames.h"

namespace {

using InputClock = std::chrono::steady_clock;

// Packet numbers and input-lag samples both rest on this comparison; a field added to
// XINPUT_GAMEPAD but not here would change without either noticing.
bool SameGamepad(const XINPUT_GAMEPAD& a, const XINPUT_GAMEPAD& b) {
  return a.wButtons == b.wButtons && a.bLeftTrigger == b.bLeftTrigger && a.bRightTrigger == b.bRightTrigger &&
         a.sThumbLX == b.sThumbLX && a.sThumbLY == b.sThumbLY && a.sThumbRX == b.sThumbRX &&
         a.sThumbRY == b.sThumbRY;
}

// An empty pad means not connected. The report state outlives a disconnect, so packet numbers go
// on from where they were when a pad is set again.
struct ScriptedUser {
  std::optional<XINPUT_GAMEPAD> pad;
  zorn::xapi::ReportedPad reported;
};

class ScriptedSource final : public zorn::xapi::InputSource {
 public:
  std::optional<XINPUT_STATE> ReadPad(uint32_t userIndex) override {
    // The index is not checked here; callers compare it with kInputUsers first.
    ScriptedUser& user = users[userIndex];
    if (!user.pad) return std::nullopt;
    return user.reported.Report(*user.pad);
  }
  int32_t KeyboardUser() override { return keyboardUser; }

  std::array<ScriptedUser, zorn::xapi::kInputUsers> users{};
  int32_t keyboardUser = -1;
};

std::mutex gInputMutex;
ScriptedSource gScripted;                             // guarded by gInputMutex
zorn::xapi::InputSource* gSource = nullptr;           // guarded by gInputMutex
zorn::xapi::InputSource* gTestSource = nullptr;       // guarded by gInputMutex
std::array<std::deque<XINPUT_KEYSTROKE>, 4> gQueues;  // guarded by gInputMutex
std::array<std::deque<XINPUT_VIBRATION>, 4> gSpeeds;  // guarded by gInputMutex
bool gHeldBySystemUi = false;                         // guarded by gInputMutex
// Buttons still down from the moment a system screen let go. Title reads only clear bits here, as
// the buttons come up.
std::array<WORD, 4> gTitleMasked{};                   // guarded by gInputMutex
// What the title's last read of each pad gave, for the input lag: a read
// that gives another state samples the event that changed it.
std::array<std::optional<XINPUT_GAMEPAD>, 4> gTitleRead{};  // guarded by gInputMutex
// The last keystroke read, as steady-clock nanoseconds (0: none); read
// without the lock, also by an input source under it.
std::atomic<int64_t> gLastKeystrokeRead{0};

// Call with gInputMutex held, and use the reference only under that lock: the installed pointers
// can change as soon as it is released.
zorn::xapi::InputSource& Source() {
  if (gTestSource != nullptr) return *gTestSource;
  return gSource != nullptr ? *gSource : gScripted;
}

// Recorded speeds are capped so a long run does not grow without end.
constexpr size_t kRecordedSpeedLimit = 4096;

}  // namespace

DWORD XamInputGetState(DWORD userIndex, XINPUT_STATE* state) {
  if (userIndex >= zorn::xapi::kInputUsers) return ERROR_DEVICE_NOT_CONNECTED;
  std::lock_guard lock(gInputMutex);
  std::optional<XINPUT_STATE> current = Source().ReadPad(userIndex);
  if (!current) return ERROR_DEVICE_NOT_CONNECTED;
  WORD& masked = gTitleMasked[userIndex];
  if (gHeldBySystemUi) {
    // Only the gamepad part is cleared. The packet number is still the source's and may move while
    // the title reads an idle pad.
    current->Gamepad = XINPUT_GAMEPAD{};
  } else if (masked != 0) {
    // A bit stays masked only while its button is down. With A (0x1000) masked and A and B held
    // (0x3000), the title reads 0x2000; once A is up the mask drops to 0 and the next press of A
    // gets through.
    masked &= current->Gamepad.wButtons;
    current->Gamepad.wButtons &= WORD(~masked);
  }
  // Taken on every read of a connected pad, even if the title sees no change, so an event hidden
  // by the hold or the mask is not charged to a later change.
  const std::optional<uint64_t> eventNs = Source().TakeEventTime(userIndex);
  std::optional<XINPUT_GAMEPAD>& read = gTitleRead[userIndex];
  // Compares what the title sees, after hold and mask. The first read has nothing to compare with
  // and gives no sample.
  if (eventNs && read && !SameGamepad(*read, current->Gamepad)) {
    const std::optional<uint64_t> frame = zorn::xapi::CurrentTestFrame();
    zorn::NoteInputSampled(*eventNs, frame ? int64_t(*frame) : -1);
  }
  read = current->Gamepad;
  if (state != nullptr) *state = *current;
  return ERROR_SUCCESS;
}

DWORD XamInputGetCapabilities(DWORD userIndex, DWORD flags, XINPUT_CAPABILITIES* capabilities) {
  if (userIndex >= zorn::xapi::kInputUsers) return ERROR_DEVICE_NOT_CONNECTED;
  std::lock_guard lock(gInputMutex);
  XINPUT_CAPABILITIES caps;
  // The keyboard bit wins when both flags are set. KeyboardUser's -1 matches no user, as userIndex
  // is 0..3 here.
  if ((flags & XINPUT_FLAG_KEYBOARD) != 0) {
    if (Source().KeyboardUser() != int32_t(userIndex)) return ERROR_DEVICE_NOT_CONNECTED;
    caps.Type = XINPUT_DEVTYPE_KEYBOARD;
  } else {
    if (!Source().ReadPad(userIndex)) return ERROR_DEVICE_NOT_CONNECTED;
    caps.Type = XINPUT_DEVTYPE_GAMEPAD;
    // The pad reports every button, both triggers and full sticks.
    caps.Gamepad.wButtons = 0xF3FF;
    caps.Gamepad.bLeftTrigger = caps.Gamepad.bRightTrigger = 0xFF;
    caps.Gamepad.sThumbLX = caps.Gamepad.sThumbLY = caps.Gamepad.sThumbRX = caps.Gamepad.sThumbRY = -64;
    caps.Vibration.wLeftMotorSpeed = caps.Vibration.wRightMotorSpeed = 0xFFFF;
  }
  if (capabilities != nullptr) *capabilities = caps;
  return ERROR_SUCCESS;
}

DWORD XamInputSetState(DWORD userIndex, const XINPUT_VIBRATION* vibration) {
  if (userIndex >= zorn::xapi::kInputUsers || vibration == nullptr) return ERROR_DEVICE_NOT_CONNECTED;
  std::lock_guard lock(gInputMutex);
  std::deque<XINPUT_VIBRATION>& log = gSpeeds[userIndex];
  // A pad that starts to shake is named once per pulse, not every frame.
  const bool wasStill = log.empty() || (log.back().wLeftMotorSpeed == 0 && log.back().wRightMotorSpeed == 0);
  // Speeds 0, 500, 900, 0, 300 for one motor log twice, at 500 and at 300.
  if (wasStill && (vibration->wLeftMotorSpeed != 0 || vibration->wRightMotorSpeed != 0)) {
    static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
    ZORN_LOG(category, spdlog::level::debug,
             LOGLINE_PAD_VIBRATES({}) LOGLINE_PAD_VIBRATION_MOTORS "{:#06x}, right motor {:#06x})", userIndex,
             vibration->wLeftMotorSpeed, vibration->wRightMotorSpeed);
  }
  // A deque: dropping the oldest speed is not a move of the whole record.
  if (log.size() >= kRecordedSpeedLimit) log.pop_front();
  // Recorded before the pad is looked up, so speeds sent to a user without a pad are kept although
  // the call answers ERROR_DEVICE_NOT_CONNECTED.
  log.push_back(*vibration);
  if (!Source().ReadPad(userIndex)) return ERROR_DEVICE_NOT_CONNECTED;
  Source().Vibrate(userIndex, *vibration);
  return ERROR_SUCCESS;
}

DWORD XamInputGetKeystrokeEx(DWORD userIndex, DWORD, XINPUT_KEYSTROKE* keystroke) {
  if (userIndex >= zorn::xapi::kInputUsers) return ERROR_DEVICE_NOT_CONNECTED;
  std::lock_guard lock(gInputMutex);
  // Marked before the queue is looked at, so a title polling an empty queue counts as wanting
  // keystrokes. The low bit is set because 0 means no read yet.
  gLastKeystrokeRead.store(InputClock::now().time_since_epoch().count() | 1);
  std::deque<XINPUT_KEYSTROKE>& queue = gQueues[userIndex];
  if (queue.empty()) return ERROR_EMPTY;
  // A null record still uses up the keystroke.
  if (keystroke != nullptr) *keystroke = queue.front();
  queue.pop_front();
  return ERROR_SUCCESS;
}

namespace zorn::xapi {

XINPUT_STATE ReportedPad::Report(const XINPUT_GAMEPAD& pad) {
  // lastReported starts idle, so an idle first report keeps number 0; then A down gives 1, A still
  // down 1, A up 2. Extra readers of an unchanged pad do not move it.
  if (!SameGamepad(pad, lastReported)) {
    lastReported = pad;
    ++packetNumber;
  }
  XINPUT_STATE state;
  state.dwPacketNumber = packetNumber;
  state.Gamepad = pad;
  return state;
}

void SetInputSource(InputSource* source) {
  std::lock_guard lock(gInputMutex);
  // The pointer is kept, not owned: the source has to live until another one or null is installed.
  gSource = source;
}

void SetTestInputSource(InputSource* source) {
  std::lock_guard lock(gInputMutex);
  gTestSource = source;
}

void PushKeystroke(const XINPUT_KEYSTROKE& keystroke) {
  if (keystroke.UserIndex >= kInputUsers) return;
  std::lock_guard lock(gInputMutex);
  std::deque<XINPUT_KEYSTROKE>& queue = gQueues[keystroke.UserIndex];
  // The 65th unread keystroke pushes out the first.
  if (queue.size() >= kKeystrokeQueueLimit) queue.pop_front();
  queue.push_back(keystroke);
}

bool KeystrokesWanted() {
  const int64_t last = gLastKeystrokeRead.load();
  if (last == 0) return false;
  // The stored count is in the clock's own units. A read at 50 ms keeps this true up to, but not
  // at, 150 ms.
  const InputClock::duration since = InputClock::now().time_since_epoch() - InputClock::duration(last);
  return since < std::chrono::milliseconds(kKeystrokeWantedMilliseconds);
}

void SetPadsHeldBySystemUi(bool held) {
  std::lock_guard lock(gInputMutex);
  // Only the step from held to free takes the masks; a repeated release leaves them alone. The
  // lock spans the masks and the flag, so no title read falls between them.
  if (gHeldBySystemUi && !held) {
    for (uint32_t u = 0; u < kInputUsers; ++u) {
      const std::optional<XINPUT_STATE> pad = Source().ReadPad(u);
      gTitleMasked[u] = pad ? pad->Gamepad.wButtons : WORD{0};
    }
  }
  gHeldBySystemUi = held;
}

// Leaves the mask, the title's last read and the pending event time untouched, so a system
// screen's reads do not disturb the title's.
std::optional<XINPUT_GAMEPAD> ReadSystemPad(uint32_t userIndex) {
  if (userIndex >= kInputUsers) return std::nullopt;
  std::lock_guard lock(gInputMutex);
  const std::optional<XINPUT_STATE> pad = Source().ReadPad(userIndex);
  if (!pad) return std::nullopt;
  return pad->Gamepad;
}

void SetScriptedPad(uint32_t userIndex, std::optional<XINPUT_GAMEPAD> pad) {
  if (userIndex >= kInputUsers) return;
  std::lock_guard lock(gInputMutex);
  gScripted.users[userIndex].pad = pad;
}

void SetScriptedKeyboardUser(int32_t userIndex) {
  std::lock_guard lock(gInputMutex);
  // An index outside 0..3 becomes -1, no keyboard.
  gScripted.keyboardUser = userIndex >= 0 && userIndex < int32_t(kInputUsers) ? userIndex : -1;
}

std::vector<XINPUT_VIBRATION> RecordedVibration(uint32_t userIndex) {
  if (userIndex >= kInputUsers) return {};
  std::lock_guard lock(gInputMutex);
  return {gSpeeds[userIndex].begin(), gSpeeds[userIndex].end()};
}

void ResetInputForTests() {
  std::lock_guard lock(gInputMutex);
  // Replaces the report states too, so scripted packet numbers start again at 0. Installed host
  // and test sources stay in place.
  gScripted = ScriptedSource{};
  gTitleRead = {};
  for (auto& queue : gQueues) queue.clear();
  for (auto& log : gSpeeds) log.clear();
  gLastKeystrokeRead.store(0);
  gHeldBySystemUi = false;
  gTitleMasked = {};
}

}  // namespace zorn::xapi
