#include "title/title_screens.h"

#include "engine/core/heap_object.h"
#include "screens/float_param.h"
#include "screens/flow_request/host_activity_step.h"
#include "screens/flow_request/screen_steps.h"
#include "screens/flow_request/service_launch_state.h"
#include "screens/flow_request/service_start_step.h"
#include "screens/flow_request/startup_flow.h"
#include "screens/flow_request/system_flow_steps.h"
#include "screens/flow_request/title_service_screen.h"
#include "screens/services/boot/renderer_start_step.h"
#include "title/sequence_switch.h"
#include "title/title_data.h"

uint32_t BootScreen::IsDone() {
  if (framesLeft == 0) return 1;
  --framesLeft;
  return 0;
}

Screen* CreateBootScreen() { return NewHeapObject<BootScreen>(kBootScreenFrames); }

StepScreen::~StepScreen() {
  if (step != nullptr) DeleteHeapObject(step, 1);
  step = nullptr;
}

uint32_t StepScreen::IsDone() { return step == nullptr || IsObjectClosed(step) != 0 ? 1 : 0; }

uint32_t StepScreen::GetResult() { return step != nullptr && GetStateFlag(step) != 0 ? 1 : 0; }

namespace {

// A step object of the system services as a screen: null when either
// allocation fails.
Screen* TitleStepScreen(StateObject* step) {
  if (step == nullptr) return nullptr;
  Screen* screen = NewHeapObject<StepScreen>(step);
  if (screen == nullptr) DeleteHeapObject(step, 1);
  return screen;
}

}  // namespace

Screen* CreateRendererStartScreen() { return TitleStepScreen(CreateRendererStartStep()); }

Screen* CreateFlowRequestScreen() { return TitleStepScreen(CreateFlowRequestStep()); }

Screen* CreateTitleServiceStepScreen() { return TitleStepScreen(CreateTitleServiceScreen()); }

Screen* CreateServiceStartScreen() { return TitleStepScreen(CreateServiceStartStep()); }

Screen* CreateHostActivityScreen() { return TitleStepScreen(CreateHostActivityStep()); }

Screen* CreateServiceLaunchScreen() { return TitleStepScreen(CreateServiceLaunchState()); }

Screen* CreateServiceStartupScreen() { return TitleStepScreen(CreateServiceStartupFlow()); }

Screen* CreateLogoLightScreen() { return TitleStepScreen(CreateLogoScreenLight()); }

Screen* CreateLogoDarkScreen() { return TitleStepScreen(CreateLogoScreenDark()); }

Screen* CreateNoticeStepScreen() { return TitleStepScreen(CreateNoticeScreen()); }

Screen* CreateNoStepScreen() { return TitleStepScreen(CreateNoStep()); }

const ScreenTableEntry kTitleScreenTable[] = {
    {&CreateRendererStartScreen, 1, 1, nullptr},     // 0: the renderer's start-up
    {&CreateServiceStartScreen, 10, 11, nullptr},    // 1: the system services' start (sound data, caches)
    {&CreateLogoLightScreen, 3, 3, nullptr},         // 2: the light logo (for launches that show it)
    {&CreateLogoDarkScreen, 4, 4, nullptr},          // 3: the dark logo, which starts the demonstration
    {&CreateNoticeStepScreen, 5, 5, nullptr},        // 4: the notice
    {&CreateTitleServiceStepScreen, 6, 9, nullptr},  // 5: the title screen: the game, or nobody came to play
    {&CreateFlowRequestScreen, 7, 7, nullptr},       // 6: the sign-in check and the content scan
    {&CreateServiceStartupScreen, 8, 8, nullptr},    // 7: the start-up flow into the game
    // 8: the end of the chain: the routine the game data names for the
    // launch (the front end, or the match session after the exhibition's
    // restart). The table then stands at the title screen, where the id-2
    // sequence resumes when the front end or the session leaves for it.
    {nullptr, 5, 5, &RunLaunchRoutine},
    // 9: the automatic match; the table resumes at the title screen when it
    // comes back (or at once, when no match could be set up).
    {nullptr, 5, 5, &StartAutomaticMatch},
    // 10: the host activity: the game's texts (record set 56), loaded once
    // the boot's records service has let its own set go.
    {&CreateHostActivityScreen, 2, 2, nullptr},
    // 11: a start with launch data (the services' second outcome): the
    // launch kind's step, then the host activity whatever its outcome.
    {&CreateServiceLaunchScreen, 10, 10, nullptr},
};
const uint32_t kTitleScreenTableLength = sizeof(kTitleScreenTable) / sizeof(kTitleScreenTable[0]);
