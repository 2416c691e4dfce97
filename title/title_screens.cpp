#include "title/title_screens.h"

#include "engine/core/heap_object.h"
#include "title/title_data.h"
#include "ui/float_param.h"
#include "ui/services/flow_request/flow_steps.h"
#include "ui/services/flow_request/startup_flow.h"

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

uint32_t StepScreen::IsDone() { return step == nullptr || IsObjectState5(step) != 0 ? 1 : 0; }

uint32_t StepScreen::GetResult() { return step != nullptr && GetStateFlag(step) != 0 ? 1 : 0; }

Screen* CreateFlowRequestScreen() {
  FlowRequestStep* step = CreateFlowRequestStep();
  if (step == nullptr) return nullptr;
  Screen* screen = NewHeapObject<StepScreen>(step);
  if (screen == nullptr) DeleteHeapObject(step, 1);
  return screen;
}

Screen* CreateServiceStartupScreen() {
  ServiceStartupFlow* step = CreateServiceStartupFlow();
  if (step == nullptr) return nullptr;
  Screen* screen = NewHeapObject<StepScreen>(step);
  if (screen == nullptr) DeleteHeapObject(step, 1);
  return screen;
}

const ScreenTableEntry kTitleScreenTable[] = {
    {&CreateBootScreen, 1, 1, nullptr},  // 0: boot screen
    {nullptr, 1, 1, &EndScreenTable},    // 1: the end of the chain
};
const uint32_t kTitleScreenTableLength = sizeof(kTitleScreenTable) / sizeof(kTitleScreenTable[0]);
