// The in-game screens' timing values and display layout, recomputed from
// the display timing block whenever the flow resource holder is reset.
#pragma once

#include <cstdint>

// The frame rate times the two rate factors of the in-game screens.
extern float FlowRateProductA;
extern float FlowRateProductB;
// 1 while the display timing block names a display mode, else 0: picks the
// layout of the gauge panels' origin records.
extern uint32_t FlowDisplayLayoutFlag;

// Recomputes the three values above from the display timing block.
void RefreshFlowTiming();
