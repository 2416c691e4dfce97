#include "online/online_session.h"

namespace {

OnlineSessionScript gScript;

}  // namespace

void ScriptOnlineSession(const OnlineSessionScript& script) { gScript = script; }

uint32_t IsOnlineSessionObjectPresent() { return gScript.present != 0 ? 1 : 0; }

uint32_t OnlineSessionActive() { return 0; }

void OnlineFrontEndFrame() {}

uint32_t OnlineStateStep(int32_t, uint32_t defaultValue, uint32_t* use) {
  if (gScript.present == 0 || gScript.gateAnswers == 0) return defaultValue;
  if (use != nullptr) *use = 1;
  return gScript.gateResult;
}
