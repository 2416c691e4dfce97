#include "screens/set_common/shared_routines.h"

#include "match/state/game_state_singleton.h"
#include "render/render_support.h"
#include "screens/services/device_service.h"
#include "screens/services/device_service_requests.h"
#include "screens/set_common/screen_set_common_data.h"

namespace {

constexpr int32_t kEndDisplayStep = 120;

}  // namespace

int32_t GetListSlotNameText(int32_t i) {
  return i >= 0 && i < 11 ? screen_set_common_data::kListSlotNameTexts[i] : 0;
}

void SceneEndDisplay(int32_t* frameCount, int32_t* state) {
  if (frameCount == nullptr || state == nullptr) return;
  *frameCount += 1;
  if (*frameCount <= 3) return;
  StateModuleStep(kEndDisplayStep, 0, 1);
  *frameCount = 0;
  gDisplayStateBlock.enable = 0;
  RunDisplayEffect(gDisplayEffect);
  SetRendererParam(gDeviceService);
  *state = screen_set_common_data::kStateAfterEndDisplay;
}
