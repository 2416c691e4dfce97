// The record by which a panel of screen set A asks for its successor
// (`PanelRequest`, the screens' `PanelRequest`): 47 words handed by
// address to every panel constructor. A panel keeps two: the request it was
// built from and the request for its successor.
#pragma once

#include <cstdint>

struct PanelRequest {
  int32_t frameGroup;    // 0: group of the panel's state object (`frameGroup`)
  int32_t inputGroup;    // 1: group of its input part (`paramArgA`)
  int32_t ownerWord;     // 2: the game root's first word (`paramArgB`)
  int32_t jobGroup;      // 3: group of its render job (`jobGroup`)
  int32_t previousKind;  // 4
  int32_t kind;          // 5: the PanelKind to make
  int32_t childKind;     // 6: set to -1 by the host on every change
  int32_t position;      // 7
  int32_t cursorRow;     // 8
  int32_t argC;          // 9
  int32_t params[32];    // 10..41 (`panelData`; word 10 the first parameter, `itemId`)
  int32_t direction;     // 42: 0 forward, 1 backward (`isReturn`)
  int32_t heapId;        // 43: the heap the host makes panels in (`heapIndex`)
  int32_t panelId;       // 44: the scene entry the panel draws
  int32_t argD;          // 45
  int32_t argE;          // 46
};
static_assert(sizeof(PanelRequest) == 47 * 4);

// The defaults: groups 3, 2, 51, owner -1, kinds -1, heap 47.
void InitPanelRequest(PanelRequest* request);
// Words 2, 4..7 and 9..46 of source; words 0, 1, 3 and 8 of the
// destination keep their values.
void CopyPanelRequest(PanelRequest* destination, const PanelRequest* source);
