// The level fader's operations: the float parameter record's own, under
// the names the motion layers, pose buffers and fader slots use.
#include "match/motion/motion_records.h"

void LevelFaderInit(FloatParamRecord* record) { InitFloatParamRecord(record); }
void LevelFaderSet(FloatParamRecord* record, float v) { EncodeFloatParam(record, v); }
void LevelFaderStep(FloatParamRecord* record) { AdvanceFloatParam(record); }
void LevelFaderStartFadeOut(FloatParamRecord* record, float frames) { StartFloatParamFade(record, frames); }
void ConstructFaderSlot(BlendLayer* layer) { InitBlendLayer(layer); }
void FaderSlotReset(BlendLayer* layer) { ResetBlendLayer(layer); }
