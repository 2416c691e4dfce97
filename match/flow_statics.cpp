#include "match/flow_statics.h"

uint32_t GameModeWord = 0;

void ResetFlowStatics() { GameModeWord = 0; }
