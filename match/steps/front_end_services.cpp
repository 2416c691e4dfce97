#include "match/steps/front_end_services.h"

#include <atomic>

#include "engine/text/text_table.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/arena/stage/task_gstg.h"
#include "match/ring/front_end_link.h"
#include "match/steps/front_end_overlay_port.h"
#include "match/steps/opening_step.h"

namespace {

std::atomic<uint32_t> gStageLookups{0};

}  // namespace

uint32_t IsManagerListNonEmpty() { return gTextTable != nullptr && gTextTable->registry != nullptr ? 1 : 0; }

uint32_t IsLinkStateReady(const FrontEndLink* link) {
  return link != nullptr && link->linkState >= 3 ? 1 : 0;
}

// As the opening's jump to its end, without an opening to finish: a record
// screen that backed out leaves the front end's overlay covering the
// screen, and the menus it returns to wait until the overlay is gone. The
// stage's parts are switched on again only under the opening the runner
// holds (the online menus', shown over the stage): the front end's own
// menus show no stage, and the last match's, still loaded, stays off.
void StageLookupsAndFlow() {
  FrontEndOverlay().FinishOverlay();
  if (CurrentFlowStateId(gMatchFlowMachine) == kOpeningStepKind) {
    SetArenaUpdateEnabled(1, 1);
    SetArenaDrawEnabled(1, 1);
  }
  ++gStageLookups;
}

uint32_t StageLookupsAndFlowCount() { return gStageLookups.load(); }
