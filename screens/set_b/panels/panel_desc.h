// The descriptor a creator hands to a set-B panel constructor (`PanelDesc`,
// the panels' `PanelDesc`); every panel keeps two: its own
// (`ownDesc`) and the hand-over one whose `kind` names its successor
// (`handoverDesc`). The same 45 words as set A's panel request less its
// last two, with the same defaults and copy.
#pragma once

#include <cstdint>

struct PanelDesc {
  int32_t frameGroup;    // group of the panel's state-object part
  int32_t paramArgA;     // first argument of its named-parameter part
  int32_t paramArgB;     // second one: the game root's first word
  int32_t jobGroup;      // group of its job part
  int32_t previousKind;  // kind of the panel that ran before
  int32_t kind;          // the panel kind (0..40); in handoverDesc: the successor
  int32_t childKind;     // a host's first child kind
  int32_t argA;
  int32_t argB;
  int32_t argC;
  int32_t panelData[32];  // panel-specific words
  int32_t argD;           // `returnFlag`
  int32_t heapIndex;      // the heap the factory makes the panel on
  int32_t panelId;        // the layout index of the panel's picture (`elementIndex`)
};
static_assert(sizeof(PanelDesc) == 45 * 4);

// PanelDescInit: groups 3, 2, 51; paramArgB, the kinds and argD -1; heap
// 47; everything else 0.
void PanelDescInit(PanelDesc* desc);
// CopyPanelDesc: every word of source except frameGroup, paramArgA,
// jobGroup and argB (the destination keeps its own).
void CopyPanelDesc(PanelDesc* destination, const PanelDesc* source);
