/*
 * Hands the bout build's untyped flow list pointer on to the flow resource holder's functions,
 * cast back to FlowResourceHolder where it is used.
 */
#include "screens/ingame/bout_flow_list.h"

#include "match/steps/in_game_flow_port.h"
#include "screens/ingame/flow_list.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"

void* CreateBoutFlowList() { return PrepareFlowResourceHolder(); }

void ResetBoutFlowList(void*) { PrepareFlowResourceHolder(); }

void RestartBoutFlowList(void* flowList) { RestartFlowList(static_cast<FlowResourceHolder*>(flowList)); }

void ReleaseBoutFlowOverlay(void* flowList) {
  auto* holder = static_cast<FlowResourceHolder*>(flowList);
  // Without a holder or a linked flow nothing is closed.
  if (holder != nullptr && holder->inGameFlow != nullptr) InGameFlow().CloseFlowScreens(holder->inGameFlow);
}
