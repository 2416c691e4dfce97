/*
 * Passes an untyped flow list on to the resource holder; create and reset make the same prepare
 * call, and reset ignores its argument.
 */
#include "flow/ingame/bout_flow_list.h"

#include "flow/ingame/flow_resource_holder.h"
#include "match/flow/in_game_flow_port.h"

void* CreateBoutFlowList() { return PrepareFlowResourceHolder(); }

void ResetBoutFlowList(void*) { PrepareFlowResourceHolder(); }

void RestartBoutFlowList(void* flowList) { RestartFlowList(static_cast<FlowResourceHolder*>(flowList)); }

void ReleaseBoutFlowOverlay(void* flowList) {
  auto* holder = static_cast<FlowResourceHolder*>(flowList);
  if (holder != nullptr && holder->inGameFlow != nullptr) InGameFlow().CloseFlowScreens(holder->inGameFlow);
}
