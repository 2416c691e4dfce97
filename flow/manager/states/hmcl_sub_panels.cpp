#include "flow/manager/states/hmcl_sub_panels.h"

#include <new>

HmclSubPanel::HmclSubPanel(int32_t kind, HandlerGroup group, int32_t controller, int32_t row)
    : StateObject(group), kind(kind), controller(controller), row(row) {}

HmclSubPanel::~HmclSubPanel() = default;

uint32_t HmclSubPanel::Finished() { return finishedWord; }
uint32_t HmclSubPanel::Accepted() { return acceptedWord; }
void HmclSubPanel::NotAccepted() { ++notAcceptedCalls; }
void HmclSubPanel::Draw() { ++draws; }

HmclSubPanel* ConstructHmclStateClassA(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  return new (memory) HmclSubPanel(0, group, controller, row);
}

HmclSubPanel* ConstructHmclStateClassB(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  return new (memory) HmclSubPanel(1, group, controller, row);
}

HmclSubPanel* ConstructHmclStateClassC(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  return new (memory) HmclSubPanel(2, group, controller, row);
}
