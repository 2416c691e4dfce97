// Controller input of the console: pad states, capabilities, vibration and
// the keystrokes of a keyboard or chatpad, by user index 0..3.
//
// The stand-in answers from an input source. The host installs its own (the
// window's game controllers and keyboard, runtime/host/hid/input_system.h);
// without one the scripted source below answers, which tests fill. Every
// call may come from any thread; the source is called under the stand-in's
// lock, so the host hands its UI-thread state over as a locked snapshot.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/xapi/xapi_types.h"

using WCHAR = char16_t;

// The gamepad part of a state, in the console's layout: sticks up and right
// positive, triggers 0..255.
struct XINPUT_GAMEPAD {
  WORD wButtons = 0;
  BYTE bLeftTrigger = 0;
  BYTE bRightTrigger = 0;
  int16_t sThumbLX = 0;
  int16_t sThumbLY = 0;
  int16_t sThumbRX = 0;
  int16_t sThumbRY = 0;
};

struct XINPUT_STATE {
  DWORD dwPacketNumber = 0;
  XINPUT_GAMEPAD Gamepad;
};

struct XINPUT_VIBRATION {
  WORD wLeftMotorSpeed = 0;
  WORD wRightMotorSpeed = 0;
};

struct XINPUT_CAPABILITIES {
  BYTE Type = 0;  // 1 gamepad, 2 keyboard
  BYTE SubType = 0;
  WORD Flags = 0;
  XINPUT_GAMEPAD Gamepad;
  XINPUT_VIBRATION Vibration;
};

// One keystroke: Flags bit 0 key down, bit 2 repeat, neither: key up.
struct XINPUT_KEYSTROKE {
  WORD VirtualKey = 0;
  WCHAR Unicode = 0;
  WORD Flags = 0;
  BYTE UserIndex = 0;
  BYTE HidCode = 0;
};

inline constexpr DWORD XINPUT_FLAG_GAMEPAD = 1;
inline constexpr DWORD XINPUT_FLAG_KEYBOARD = 2;
inline constexpr BYTE XINPUT_DEVTYPE_GAMEPAD = 1;
inline constexpr BYTE XINPUT_DEVTYPE_KEYBOARD = 2;
inline constexpr WORD XINPUT_KEYSTROKE_KEYDOWN = 0x0001;
inline constexpr WORD XINPUT_KEYSTROKE_REPEAT = 0x0004;
inline constexpr DWORD ERROR_EMPTY = 4306;
// The pad's button bits.
inline constexpr WORD XINPUT_GAMEPAD_DPAD_UP = 0x0001;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
inline constexpr WORD XINPUT_GAMEPAD_START = 0x0010;
inline constexpr WORD XINPUT_GAMEPAD_A = 0x1000;
inline constexpr WORD XINPUT_GAMEPAD_B = 0x2000;

// ERROR_DEVICE_NOT_CONNECTED (1167) when user `userIndex` has no pad; else 0
// and the pad's state (a packet number that grows when the state changes).
// While a system screen holds the pads (SetPadsHeldBySystemUi) the title
// reads them idle, and the buttons held when it lets go stay idle for the
// title until they are released: the press that closed a message box is the
// box's, not the title's.
DWORD XamInputGetState(DWORD userIndex, XINPUT_STATE* state);
// Flags 1 (gamepad): 0 and type 1 when the user has a pad; flags 2
// (keyboard): 0 and type 2 for the user the keyboard belongs to; otherwise
// ERROR_DEVICE_NOT_CONNECTED.
DWORD XamInputGetCapabilities(DWORD userIndex, DWORD flags, XINPUT_CAPABILITIES* capabilities);
// Sends the motor speeds of the user's pad (recorded; the host rumbles the
// controller when it has one). 0, or ERROR_DEVICE_NOT_CONNECTED.
DWORD XamInputSetState(DWORD userIndex, const XINPUT_VIBRATION* vibration);
// The user's next keystroke (flags 2: keyboard): 0 and the record, or
// ERROR_EMPTY when the user's queue is empty. A read marks keystrokes as
// wanted: for the next kKeystrokeWantedMilliseconds the keyboard feeds only
// the keystroke queue, not the pad of user 0.
DWORD XamInputGetKeystrokeEx(DWORD userIndex, DWORD flags, XINPUT_KEYSTROKE* keystroke);

namespace zorn::xapi {

inline constexpr uint32_t kInputUsers = 4;
// Keystrokes kept per user; older ones are dropped first.
inline constexpr size_t kKeystrokeQueueLimit = 64;
inline constexpr int64_t kKeystrokeWantedMilliseconds = 100;

// The state a source reports for a pad: the packet number moves on each
// time the pad differs from the one last reported.
struct ReportedPad {
  DWORD packetNumber = 0;
  XINPUT_GAMEPAD lastReported;
  XINPUT_STATE Report(const XINPUT_GAMEPAD& pad);
};

// What the stand-in asks of an input source, under its lock.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // The pad state of user `userIndex`, nothing when the user has no pad.
  virtual std::optional<XINPUT_STATE> ReadPad(uint32_t userIndex) = 0;
  // The user index the keyboard belongs to, -1 without a keyboard.
  virtual int32_t KeyboardUser() = 0;
  virtual void Vibrate(uint32_t /*userIndex*/, const XINPUT_VIBRATION& /*vibration*/) {}
  // The host time (steady clock, nanoseconds) of the first input event that
  // changed user `userIndex`'s pad since the last call; nothing for none or
  // a source without events of its own (a script). The title's read asks
  // it, and a read that sees the pad changed is the event's sample
  // (runtime/input_lag.h).
  virtual std::optional<uint64_t> TakeEventTime(uint32_t /*userIndex*/) { return std::nullopt; }
};

// Installs the host's source; null returns to the scripted one.
void SetInputSource(InputSource* source);
// Installs a process test's source (the pad script of
// runtime/xapi/xtest_frames.h), which answers ahead of the host's; null
// removes it.
void SetTestInputSource(InputSource* source);

// Queues a keystroke for its user (the record's UserIndex); the host's
// keyboard calls it, tests too. Ignored for a user index of 4 or more.
void PushKeystroke(const XINPUT_KEYSTROKE& keystroke);
// True while the title read keystrokes within the last
// kKeystrokeWantedMilliseconds. Takes no lock (an input source may ask it).
bool KeystrokesWanted();

// A system screen takes the pads from the title (true) or gives them back.
void SetPadsHeldBySystemUi(bool held);
// The pad of user `userIndex` as the system screens read it (never held):
// nothing when the user has no pad.
std::optional<XINPUT_GAMEPAD> ReadSystemPad(uint32_t userIndex);

// The scripted source: pads and the keyboard's user.
void SetScriptedPad(uint32_t userIndex, std::optional<XINPUT_GAMEPAD> pad);
void SetScriptedKeyboardUser(int32_t userIndex);
// Every XamInputSetState of a user, in order.
std::vector<XINPUT_VIBRATION> RecordedVibration(uint32_t userIndex);
// Forgets pads, keystrokes, the keyboard's user and the recorded speeds.
void ResetInputForTests();

}  // namespace zorn::xapi
