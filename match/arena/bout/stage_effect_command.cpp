/*
 * Maps a numeric command code to a stage effect: a CMSL task, a colour fade through a COBL task,
 * or a change of the GSF entry and step. A code that is not handled does nothing.
 */
#include "match/arena/bout/stage_effect_command.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/saturating_truncate.h"
#include "match/arena/bout/bout_data.h"
#include "match/arena/bout/task_cmsl.h"
#include "match/arena/bout/task_cobl.h"
#include "match/arena/bout/task_ggsf.h"
#include "render/display_timing.h"

namespace {

using namespace bout_data;

int32_t ScaledFrames(int32_t duration) {
  const uint32_t rate = gDisplayTiming.frameRate;
  // Rates of 30 and 25 double the count: 60 becomes 120 there and stays 60 at any other rate.
  const int32_t factor = rate == 30 || rate == 25 ? 2 : 1;
  return int32_t(uint32_t(duration) * uint32_t(factor));  // the signed 32-bit product, wrapping
}

void StartColourEffect(int32_t d) {
  CoblParams record;
  ClearCoblParams(&record);
  const int32_t first = TruncateSaturating(float(d) * kStageEffectFirstFactor);
  const int32_t second = TruncateSaturating(float(d) * kStageEffectSecondFactor);
  SetCoblFrames(&record, first, second);
  record.colourR = kStageEffectColour[0];
  record.colourG = kStageEffectColour[1];
  record.colourB = kStageEffectColour[2];
  record.alpha = kStageEffectColour[3];
  record.scale = kStageEffectLevel;
  record.actorIndex = -1;
  record.nodeSlot = kStageEffectCoblMode;
  // The old task is removed before the new one is built, so the new fade replaces it.
  RemoveTaskCOBL();
  if (BuildCobl(&record) != nullptr) EngineLog().debug(LOGLINE_STAGE_COLOUR_FADE({}, {}), first, second);
}

}  // namespace

void RunStageEffectCommand(int32_t code, int32_t duration) {
  const int32_t n = ScaledFrames(duration);
  // The GSF steps divide by m, so a zero duration counts as one frame.
  const float m = n != 0 ? float(n) : 1.0f;
  switch (code) {
    case 0:
      CreateTaskCMSL(n, -1, -1, kStageEffectStrength);
      return;
    case 2:
      StartColourEffect(duration);
      return;
    case 3:
      CreateTaskCMSL(n, -1, -1, 0.0f);
      return;
    case 4:
      CreateTaskCMSL(n, -1, -1, kStageEffectDimStrength);
      return;
    case 30:
      SetGsfStep(kStageEffectGsfRate / m);
      return;
    default:
      break;
  }
  if (code >= 31 && code <= 40) {
    // Codes 31 to 40 select entries 1 to 10; code 35 with 50 scaled frames sets entry 5 and a step
    // of 0.02.
    SetGsfEntry(code - 30);
    SetGsfStep(1.0f / m);
  }
}
