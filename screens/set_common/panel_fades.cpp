/*
 * Each starter fills a six-float block on the stack, with the caller's length as the fourth value,
 * and hands it to FloatParamInitFrom; a null fade is ignored.
 */
#include "screens/set_common/panel_fades.h"

#include "screens/float_param.h"
#include "screens/set_common/screen_set_common_data.h"

namespace scd = screen_set_common_data;

void StartPanelFadeBlockIn(FloatParam* fade, float length) {
  if (fade == nullptr) return;
  const float block[6] = {scd::kFadeZero, scd::kFadeZero, scd::kFadeFull,
                          length,         scd::kFadeZero, scd::kFadeZero};
  FloatParamInitFrom(fade, block);
}

void StartPanelFadeBlockOut(FloatParam* fade, float length) {
  if (fade == nullptr) return;
  const float block[6] = {scd::kFadeFull, scd::kFadeZero, scd::kFadeZero,
                          length,         scd::kFadeZero, scd::kFadeZero};
  FloatParamInitFrom(fade, block);
}
