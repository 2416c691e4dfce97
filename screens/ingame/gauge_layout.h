// The layout data of the two gauge panels: for each array side 0's records
// first, then side 1's (game data; the values here are this port's).
#pragma once

#include "screens/ingame_screens/elements/templates.h"

struct GaugeLayoutTable {
  QuadTemplate blockA[2][6];
  QuadTemplate blockB[2][5];
  TextTemplate text[2][12];
  TextTemplate number[2][1];
  QuadTemplate popup[2][2];
  LayoutPoint popupOrigin[2];
};

extern const GaugeLayoutTable kGaugeLayoutTable;
