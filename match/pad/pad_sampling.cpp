#include "match/pad/pad_sampling.h"

#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "match/flow_statics.h"
#include "match/pad/direction_bytes.h"
#include "match/pad_data.h"

namespace {

struct ButtonAsk {
  uint8_t op;
  uint8_t bit;
};

// Buttons 0..3 by flags bit 0, then 4..7 and 10..14 by flags bit 1, in the
// order the device is asked.
constexpr ButtonAsk kFaceStraight[] = {{2, 2}, {0, 0}, {3, 3}, {1, 1}};
constexpr ButtonAsk kFaceCrossed[] = {{0, 2}, {2, 0}, {1, 3}, {3, 1}};
constexpr ButtonAsk kShoulderStraight[] = {{6, 6},   {4, 4},   {7, 7},   {5, 5},  {11, 11},
                                           {13, 13}, {10, 10}, {12, 12}, {14, 14}};
constexpr ButtonAsk kShoulderCrossed[] = {{4, 6},   {6, 4},   {5, 7},   {7, 5},  {10, 11},
                                          {12, 13}, {11, 10}, {13, 12}, {15, 14}};
constexpr uint8_t kAnyButtonOrder[] = {4, 6, 5, 7, 10, 12, 14, 11, 13, 15, 8, 9};

// One signed component of a half-axis pair: the positive axis, unless the
// negative one is larger (asked again for the value used).
float StickComponent(const ButtonState* device, uint32_t positive, uint32_t negative) {
  float v = device->AxisValue(positive);
  if (device->AxisValue(negative) > v) v = -device->AxisValue(negative);
  return v;
}

uint8_t SampleStick(const ButtonState* device, uint32_t first, uint32_t flags) {
  // first = 0x10 for stick A, 0x14 for stick B.
  float u = StickComponent(device, first + 1, first + 3);
  float w = StickComponent(device, first + 2, first + 0);
  if (flags & kSampleCrossFace) {
    u = u * pad_data::kMirrorFactor;
    w = w * pad_data::kMirrorFactor;
  }
  return EncodeStickDirection(u, -w);
}

}  // namespace

int32_t SamplePadInput(uint32_t* out, uint32_t key, uint32_t flags) {
  *out = 0;
  const ButtonState* device = GetRegistryEntry(key);
  // A key without a device: an empty pad word.
  if (device == nullptr) return 1;
  uint32_t word = 0;
  auto ask = [&](const ButtonAsk& a) {
    if (device->ButtonDown(a.op) != 0) word |= 1u << a.bit;
  };
  for (const ButtonAsk& a : (flags & kSampleCrossFace) ? kFaceCrossed : kFaceStraight) ask(a);
  for (const ButtonAsk& a : (flags & kSampleCrossShoulders) ? kShoulderCrossed : kShoulderStraight) ask(a);
  const GameRootPart* part = FindGameRootPart();
  if (part == nullptr || part->onlineSessionWord == 0) {
    if (device->ButtonDown((flags & kSampleCrossShoulders) ? 14 : 15) != 0) word |= 0x8000;
  } else {
    // Mended: START counted as any button in the fight too, where it is the
    // pause button and the online fight goes on under the pause menu: every
    // pause threw the local fighter's attack on both consoles. While a fight
    // runs START raises only its own bit.
    for (uint8_t op : kAnyButtonOrder) {
      if (op == kInputStart && FightActiveWord != 0) continue;
      if (device->ButtonDown(op) != 0) {
        word |= 0x8000;
        break;
      }
    }
  }
  ask({8, 8});
  ask({9, 9});
  word |= uint32_t(SampleStick(device, 0x10, flags)) << 16;
  if (PadMaskWord == -2) word &= ~0x3FFFu;
  word |= uint32_t(SampleStick(device, 0x14, flags)) << 24;
  *out = word;
  return 1;
}

int32_t SamplePadInputPlain(uint32_t* out, uint32_t key) { return SamplePadInput(out, key, 0); }
