/*
 * Polls the controllers into one record each and maps every polled record into the registry entry
 * of the same index, as analog values, levels and a button mask. Set-up must come first, since it
 * allocates the records and the update does nothing without them. Within an update, the sticks,
 * triggers and buttons of one controller all add their bits to one local mask, which is handed to
 * the entry last. The destructor ends in the same function that frees the records.
 */
#include "ui/input/controller_device.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/foundation/flag_predicates.h"
#include "engine/foundation/logical_input.h"
#include "ui/input/input_data.h"

namespace inp = input_data;

namespace {

// `bit` is a mask within the pad's buttons word, while `code` is a bit position: it is used as 1u
// << code and so has to stay below 32.
struct ButtonCode {
  uint16_t bit;
  int32_t code;
};

// The buttons word's bits by logical input code (0x0400 and 0x0800 are not
// mapped).
constexpr ButtonCode kButtonCodes[] = {
    {0x0001, kInputDpadUp},         {0x0008, kInputDpadRight},       {0x0002, kInputDpadDown},
    {0x0004, kInputDpadLeft},       {0x8000, kInputFaceTop},         {0x2000, kInputFaceRight},
    {0x1000, kInputFaceBottom},     {0x4000, kInputFaceLeft},        {0x0010, kInputStart},
    {0x0020, kInputBack},           {0x0100, kInputLeftShoulder},    {0x0200, kInputRightShoulder},
    {0x0040, kInputLeftStickClick}, {0x0080, kInputRightStickClick},
};

// The buttons with analog values and levels, in the order they are written.
constexpr ButtonCode kAnalogButtons[] = {
    {0x8000, kInputFaceTop},        {0x2000, kInputFaceRight},       {0x1000, kInputFaceBottom},
    {0x4000, kInputFaceLeft},       {0x0100, kInputLeftShoulder},    {0x0200, kInputRightShoulder},
    {0x0040, kInputLeftStickClick}, {0x0080, kInputRightStickClick},
};

// One stick axis: its two codes and the order the pair is written in.
struct Axis {
  int32_t positiveCode;
  int32_t negativeCode;
  bool positiveFirst;  // write order of the two codes
};

// Splits a signed axis into two one-sided codes. Both are written every time, the inactive one
// with zero, so a direction let go or reversed does not keep its old value. Only the active code
// can set a bit, so opposite directions never show together. For example, -16384 gives the
// negative code a value just over 0.5 and the level 32768, enough for its bit at a threshold of
// 0.5 if the entry keeps the value unchanged.
void MapAxis(ButtonState* entry, int16_t* field, const Axis& axis, float stickScale, float threshold,
             uint32_t* mask) {
  int32_t v = *field;
  int32_t a = v;
  int32_t active = axis.positiveCode;
  if (v < 0) {
    // The magnitude 32768 would not fit the int16_t field. With this step full deflection is 32767
    // on both sides, and the doubled level, 65534, still fits 16 bits.
    if (v == -32768) v = -32767;
    a = -v;
    // The record keeps the magnitude from here on.
    *field = int16_t(a);
    active = axis.negativeCode;
  }
  const float value = float(double(float(a)) * double(stickScale));
  const uint16_t level = uint16_t(2 * a);
  const int32_t first = axis.positiveFirst ? axis.positiveCode : axis.negativeCode;
  const int32_t second = axis.positiveFirst ? axis.negativeCode : axis.positiveCode;
  SetValueFloat(entry, first, first == active ? value : 0.0f);
  SetValueFloat(entry, second, second == active ? value : 0.0f);
  SetValueShort(entry, first, first == active ? level : 0);
  SetValueShort(entry, second, second == active ? level : 0);
  // The entry's stored value decides, whatever the entry did to it.
  if (GetValueFloat(entry, active) > threshold) *mask |= 1u << active;
}

}  // namespace

// The base part is still alive while this body runs, so the registry pointer can still be used to
// reach the entries.
ControllerDevice::~ControllerDevice() { DestroyControllerDevice(this); }

void ControllerDevice::Start() { SetUpControllerDevice(this); }

void ControllerDevice::Step() { UpdateControllerDevice(this); }

void SetUpControllerDevice(ControllerDevice* device) {
  if (device == nullptr || device->registry == nullptr) return;
  const uint32_t n = device->registry->config.count;
  if (device->records != nullptr) HeapFree(device->records, kAllocArray);
  // Cleared before the early returns below, so that neither an update nor the destruction can
  // touch the freed block.
  device->records = nullptr;
  device->recordCount = 0;
  if (n == 0) return;
  auto* records =
      static_cast<ControllerRecord*>(AllocHeapBlock(uint32_t(n * sizeof(ControllerRecord)), kAllocArray));
  // Without records the device has nowhere to read states into: it then
  // neither polls nor maps.
  if (records == nullptr) return;
  // The block is raw memory; this zeroes each record, so one that is never filled reads as a pad
  // at rest.
  for (uint32_t i = 0; i < n; ++i) new (&records[i]) ControllerRecord{};
  device->records = records;
  device->recordCount = n;
  // Entries beyond the fourth get a record but are not polled: with 8 entries, only 0 to 3 are
  // read here.
  for (uint32_t i = 0; i < n && i < inp::kMaxControllers; ++i) {
    ButtonState* entry = RegistryEntryAt(device->registry, i);
    XamInputGetCapabilities(i, XINPUT_FLAG_GAMEPAD, &records[i].capabilities);
    const DWORD result = XamInputGetState(i, &records[i].state);
    // Only this one result means disconnected; every other result, errors included, counts as
    // connected.
    if (entry != nullptr) entry->SetConnected(result == ERROR_DEVICE_NOT_CONNECTED ? 0 : 1);
  }
}

void UpdateControllerDevice(ControllerDevice* device) {
  if (device == nullptr || device->registry == nullptr || device->records == nullptr) return;
  uint32_t m = device->registry->config.count;
  if (m > inp::kMaxControllers) m = inp::kMaxControllers;
  // The registry's count is read anew each frame, so the records allocated at set-up set a limit
  // of their own.
  if (m > device->recordCount) m = device->recordCount;
  // Every controller is polled before any is mapped.
  for (uint32_t i = 0; i < m; ++i) {
    const DWORD result = XamInputGetState(i, &device->records[i].state);
    if (ButtonState* entry = RegistryEntryAt(device->registry, i))
      entry->SetConnected(result != ERROR_DEVICE_NOT_CONNECTED ? 1 : 0);
  }
  const float k = inp::kStickScale;
  const float t = inp::kDirectionThreshold;
  const float kt = inp::kTriggerScale;
  for (uint32_t i = 0; i < m; ++i) {
    ButtonState* entry = RegistryEntryAt(device->registry, i);
    if (entry == nullptr) continue;
    // A disconnected controller is mapped from whatever its record holds.
    XINPUT_GAMEPAD& g = device->records[i].state.Gamepad;
    entry->BeginInputUpdate();
    // Built from zero each frame, so a code that is no longer held drops out by itself.
    uint32_t mask = 0;
    MapAxis(entry, &g.sThumbLX, Axis{kInputLeftStickRight, kInputLeftStickLeft, true}, k, t, &mask);
    MapAxis(entry, &g.sThumbLY, Axis{kInputLeftStickUp, kInputLeftStickDown, false}, k, t, &mask);
    MapAxis(entry, &g.sThumbRX, Axis{kInputRightStickRight, kInputRightStickLeft, true}, k, t, &mask);
    MapAxis(entry, &g.sThumbRY, Axis{kInputRightStickUp, kInputRightStickDown, false}, k, t, &mask);
    for (const ButtonCode& b : kAnalogButtons)
      SetValueFloat(entry, b.code, (g.wButtons & b.bit) != 0 ? 1.0f : 0.0f);
    SetValueFloat(entry, kInputLeftTrigger, float(g.bLeftTrigger) * kt);
    SetValueFloat(entry, kInputRightTrigger, float(g.bRightTrigger) * kt);
    // Button levels are 0 or 255 to match the range of the trigger bytes, while stick levels reach
    // 65534.
    for (const ButtonCode& b : kAnalogButtons)
      SetValueShort(entry, b.code, (g.wButtons & b.bit) != 0 ? 255 : 0);
    SetValueShort(entry, kInputLeftTrigger, g.bLeftTrigger);
    SetValueShort(entry, kInputRightTrigger, g.bRightTrigger);
    // The D-pad, START and BACK are in this table only: they get a mask bit but no value or level
    // here.
    for (const ButtonCode& b : kButtonCodes)
      if ((g.wButtons & b.bit) != 0) mask |= 1u << b.code;
    // A trigger byte of 30 sets no bit and 31 does; the value and level above are written either
    // way.
    if (g.bLeftTrigger > inp::kTriggerBitThreshold) mask |= 1u << kInputLeftTrigger;
    if (g.bRightTrigger > inp::kTriggerBitThreshold) mask |= 1u << kInputRightTrigger;
    entry->SetButtonMask(mask);
  }
}

void DestroyControllerDevice(ControllerDevice* device) {
  if (device == nullptr) return;
  if (device->registry != nullptr) {
    // Runs over all entries, not just the four that are polled.
    for (uint32_t i = 0; i < device->registry->config.count; ++i)
      if (ButtonState* entry = RegistryEntryAt(device->registry, i)) entry->SetConnected(0);
  }
  if (device->records != nullptr) HeapFree(device->records, kAllocArray);
  // With the pointer cleared, a second call frees nothing.
  device->records = nullptr;
  device->recordCount = 0;
}
