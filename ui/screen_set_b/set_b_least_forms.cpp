/*
 * Answers the list slots' names by index and ends a scene's display after a short count of frames,
 * with the counter and state kept by the caller.
 */
#include "ui/screen_set_b/set_b_least_forms.h"

#include "match/state/game_state_singleton.h"
#include "render/render_support.h"
#include "ui/screen_set_common/player_data_flow.h"
#include "ui/services/device_service.h"
#include "ui/services/device_service_requests.h"

namespace {

// The list slots' names (slot 0 is the set's figure itself).
constexpr int32_t kTable11[11] = {13600, 13601, 13602, 13603, 13604, 13605,
                                  13606, 13607, 13608, 13609, 13610};
constexpr int32_t kEndDisplayStep = 120;

}  // namespace

int32_t GetTable11Entry(int32_t i) { return i >= 0 && i < 11 ? kTable11[i] : 0; }

void SceneEndDisplay(int32_t* frameCount, int32_t* state) {
  if (frameCount == nullptr || state == nullptr) return;
  *frameCount += 1;
  // From a counter of 0, three calls only count; the fourth runs the steps below, resets the
  // counter and sets the state to 12.
  if (*frameCount <= 3) return;
  StateModuleStep(kEndDisplayStep, 0, 1);
  *frameCount = 0;
  gDisplayStateBlock.enable = 0;
  RunDisplayEffect(gDisplayEffect);
  SetRendererParam(gDeviceService);
  *state = 12;
}
