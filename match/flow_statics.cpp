#include "match/flow_statics.h"

uint32_t GameModeWord = 0;
uint32_t PlayModeAux = 0;

void ResetFlowStatics() {
  GameModeWord = 0;
  PlayModeAux = 0;
}
