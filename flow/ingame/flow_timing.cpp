/*
 * Turns the display timing block into the in-game screens' globals, which hold their values until
 * the next refresh even if the block changes.
 */
#include "flow/ingame/flow_timing.h"

#include "flow/ingame/flow_data.h"
#include "render/display_timing.h"

float FlowRateProductA = 0.0f;
float FlowRateProductB = 0.0f;
uint32_t FlowDisplayLayoutFlag = 0;

void RefreshFlowTiming() {
  const float rate = static_cast<float>(gDisplayTiming.frameRate);
  FlowRateProductA = rate * kFlowRateFactorA;
  FlowRateProductB = rate * kFlowRateFactorB;
  FlowDisplayLayoutFlag = gDisplayTiming.displayModeCode != 0 ? 1 : 0;
}
