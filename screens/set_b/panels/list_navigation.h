// The list window of the set-B panels: the shared layer's list state and
// its moves (the same normalisation, margins, paging and button masks as
// set A's), driven on the panel's own list state and input part. The
// input part's moved word is the panel's scroll-indicator bits (bit 0 up,
// bit 1 down); a move reaches the panel as CursorMoved (1 up, 2 down), a
// move blocked at an end without wrap as CursorAtEnd.
#pragma once

#include <cstdint>

#include "screens/set_common/list_state.h"

class ScreenSetBPanel;

void SetListState(ScreenSetBPanel* panel, const ListState& words);
void MoveListCursor(ScreenSetBPanel* panel, int32_t up, int32_t down, int32_t pageUp, int32_t pageDown,
                    int32_t notify);
void PageListDown(ScreenSetBPanel* panel);
void PageListUp(ScreenSetBPanel* panel);
// The pad's moves of the frame on the panel's list, then the input's own
// cursor update.
void ListInputStep(ScreenSetBPanel* panel);
// Key 0 of the panel's parameter keys evaluated while an indicator is lit
// (`PanelHighlightStep` of set A, `AdvancePanelRamp`).
void PulseScrollIndicators(ScreenSetBPanel* panel);
uint32_t ScrollIndicatorBits(const ScreenSetBPanel* panel);
