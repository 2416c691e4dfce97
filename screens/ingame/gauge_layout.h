// The layout data of the two gauge panels: for each array side 0's records
// first, then side 1's (game data; the values here are this port's).
#pragma once

#include "screens/ingame_screens/elements/templates.h"

struct GaugeLayoutTable {
  ScreenLayoutRecord blockA[2][6];
  ScreenLayoutRecord blockB[2][5];
  ScreenTextRecord text[2][12];
  ScreenTextRecord number[2][1];
  ScreenLayoutRecord popup[2][2];
  ScreenOrigin popupOrigin[2];
};

extern const GaugeLayoutTable kGaugeLayoutTable;
