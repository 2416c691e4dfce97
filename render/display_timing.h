// The display timing block: display size, frame rate and the per-rate
// constants that time-based code reads, program-wide.
#pragma once

#include <cstdint>

struct DisplayTimingBlock {
  uint32_t displayModeCode;
  uint32_t displaySelector;
  uint32_t frameRate;
  uint32_t halfRateHold;
  uint32_t parameters[3];  // display parameters 5 to 7; [1] is the standard-definition 4:3 flag
  float rateConstantA;
  float frameStep;
  float rateConstantB;
  uint32_t millisecondsPerFrame;
  float modeConstant;
  uint32_t halfHeight;
  uint32_t width;
  uint32_t height;
  float rateConstantC;
  float rateConstantD;
};

// Written at boot and by the rate switches, read from any thread.
extern DisplayTimingBlock gDisplayTiming;

// The display parameters of the boot: mode code, selector, frame rate,
// half-rate hold, parameters 5 to 7, and an eighth word that the block's
// rate constant A replaces.
void ApplyDisplayParameters(const uint32_t parameters[8]);
void SetFrameRateConstants(uint32_t rate);
void SetDisplayModeSize(uint32_t modeCode);
void SwitchToHalfFrameRate();
void RestoreFullFrameRate();
// The standard-definition 4:3 flag.
inline uint32_t DisplayStandard43Flag() { return gDisplayTiming.parameters[1]; }
