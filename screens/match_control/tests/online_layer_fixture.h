// A match whose online layer runs over the fixture's own front-end link
// holder and online front-end state: what a suite of the online sequences
// needs to take them down again, and its online menus made on the current
// heap. A suite brings the layer up in its own order.
#pragma once

#include <cstdint>

#include "engine/core/engine_heap.h"
#include "engine/core/sequence.h"
#include "match/ring/front_end_link.h"
#include "online/front_end_state.h"
#include "online/frontend/online_layer.h"
#include "runtime/xapi/xnet.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/match_control/modesetup/online_sequences.h"
#include "screens/match_control/tests/match_test_support.h"

namespace match_test {

class OnlineLayerFixture : public MatchFixture {
 protected:
  static void DeleteCurrentSequence() {
    if (SequenceTrackerRef != nullptr && SequenceTrackerRef->current != nullptr)
      SequenceDelete(SequenceTrackerRef->current, 1);
  }
  // The watcher, the front-end state, the record holder, the layer and the
  // link holder gone, the network as new.
  static void TakeDownOnlineLayer() {
    DestroyOperationWatcher();
    gFrontEndState = nullptr;
    DestroyOnlineRecordHolder();
    OnlineLayerDestroy(1);
    gFrontEndLinkHolder = nullptr;
    zorn::xapi::ResetNetForTests();
  }
  static OnlineMenuSequence* MakeMenu(int32_t entry) {
    return CreateOnlineMenuSequence(AllocHeapBlock(uint32_t(sizeof(OnlineMenuSequence)), kAllocObject),
                                    entry);
  }

  FrontEndLink stage_;
  FrontEndState frontEnd_{0};
  FrontEndLinkHolder holder_{0, &stage_};
};

}  // namespace match_test
