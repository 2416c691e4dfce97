/*
 * Keeps one global block of display timing and size values. ApplyDisplayParameters refills it from
 * eight words, then lets the rate and mode setters derive the rest; the last two functions move
 * between full and half rate.
 */
#include "render/display_timing.h"

#include <cstring>

#include "render/render_data.h"

DisplayTimingBlock gDisplayTiming{};

namespace {

const FrameRateConstants* ConstantsFor(uint32_t rate) {
  for (const auto& c : kFrameRateConstants)
    if (c.rate == rate) return &c;
  return nullptr;
}

// The table lookup is used unchecked, so the rate must be in kFrameRateConstants. The millisecond
// value is a whole number: 60 gives 16, 30 gives 33.
void SwitchRate(uint32_t rate) {
  const FrameRateConstants* c = ConstantsFor(rate);
  gDisplayTiming.frameRate = rate;
  gDisplayTiming.frameStep = c->frameStep;
  gDisplayTiming.rateConstantA = c->constantA;
  gDisplayTiming.rateConstantB = c->constantB;
  gDisplayTiming.rateConstantC = c->constantC;
  gDisplayTiming.rateConstantD = c->constantD;
  gDisplayTiming.millisecondsPerFrame = 1000 / rate;
}

}  // namespace

void ApplyDisplayParameters(const uint32_t parameters[8]) {
  // Clearing first means an unknown mode code leaves the size at 0 instead of keeping an old one.
  std::memset(&gDisplayTiming, 0, sizeof gDisplayTiming);
  gDisplayTiming.displayModeCode = parameters[0];
  gDisplayTiming.displaySelector = parameters[1];
  gDisplayTiming.frameRate = parameters[2];
  gDisplayTiming.halfRateHold = parameters[3];
  gDisplayTiming.parameters[0] = parameters[4];
  gDisplayTiming.parameters[1] = parameters[5];
  gDisplayTiming.parameters[2] = parameters[6];
  // Copies the bits without converting them. The value lasts only for a rate outside the table, as
  // a listed rate overwrites it in the next call.
  std::memcpy(&gDisplayTiming.rateConstantA, &parameters[7], 4);
  SetFrameRateConstants(gDisplayTiming.frameRate);
  SetDisplayModeSize(gDisplayTiming.displayModeCode);
}

// Rate 0 means 60. After ApplyDisplayParameters stores an unlisted rate such as 75, that rate
// stays and gives 1000 / 75 = 13 milliseconds.
void SetFrameRateConstants(uint32_t rate) {
  if (rate == 0) rate = 60;
  if (const FrameRateConstants* c = ConstantsFor(rate)) {
    gDisplayTiming.frameRate = rate;
    gDisplayTiming.frameStep = c->frameStep;
    gDisplayTiming.rateConstantA = c->constantA;
    gDisplayTiming.rateConstantC = c->constantC;
    gDisplayTiming.rateConstantD = c->constantD;
  }
  // A rate outside the table keeps the block's rate; a block cleared to 0
  // must not divide by it.
  if (gDisplayTiming.frameRate) gDisplayTiming.millisecondsPerFrame = 1000 / gDisplayTiming.frameRate;
  if (gDisplayTiming.frameStep != 0.0f)
    gDisplayTiming.rateConstantB = kRateConstantBNumerator / gDisplayTiming.frameStep;
}

// An unlisted code is still stored, but size and mode constant keep their earlier values.
void SetDisplayModeSize(uint32_t modeCode) {
  gDisplayTiming.displayModeCode = modeCode;
  struct Size {
    uint32_t code, width, height, half;
  };
  static constexpr Size kSizes[] = {
      {0x1, 640, 480, 240},   {0x2, 640, 480, 240},    {0x4, 640, 576, 288},
      {0x8, 720, 480, 240},   {0x10, 720, 576, 288},   {0x20, 1920, 1080, 540},
      {0x40, 1280, 720, 360}, {0x80, 1920, 1080, 540}, {0x100, 480, 272, 136},
  };
  for (const Size& s : kSizes) {
    if (s.code != modeCode) continue;
    gDisplayTiming.width = s.width;
    gDisplayTiming.height = s.height;
    gDisplayTiming.halfHeight = s.half;
    gDisplayTiming.modeConstant = modeCode == 0x4 ? kModeConstantPal : kModeConstantCommon;
    return;
  }
}

void SwitchToHalfFrameRate() {
  if (gDisplayTiming.frameRate == 50)
    SwitchRate(25);
  else if (gDisplayTiming.frameRate == 60)
    SwitchRate(30);
}

void RestoreFullFrameRate() {
  // A nonzero hold keeps the half rate in place.
  if (gDisplayTiming.halfRateHold) return;
  if (gDisplayTiming.frameRate == 25)
    SwitchRate(50);
  else if (gDisplayTiming.frameRate == 30)
    SwitchRate(60);
}
