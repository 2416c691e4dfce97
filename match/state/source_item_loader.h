// The source item loader: prepares the eleven item records that a state
// module's source record points to, as a frame handler (group 29) that runs
// until the array exists. The items come from the slot catalogue (source
// ids of 5000 or more), or from the player-record store's stored set of the
// id's category when it passes its check, else from default contents. A
// per-scene task creates the loader, polls IsSourceItemLoaderDone and
// deletes it; the array stays with the source record.
//
// The loader holds a system flow controller of the game manager (made
// through the screen services port; null without them), whose operations
// the screens start (screens/manager/system_flow_requests.h).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/records/state_records.h"
#include "match/state/state_module_base.h"

inline constexpr HandlerGroup kSourceItemLoaderGroup = 29;

class SystemFlowController;

class SourceItemLoader : public FrameHandler {
 public:
  // ConstructSourceItemLoader: state 9 (or 7 for a source id of 5000 or
  // more) when the source wants an array and has none; otherwise done at once.
  explicit SourceItemLoader(StateSourceRecord* source);
  ~SourceItemLoader() override;  // DeleteSourceItemLoader's destruction
  void Run() override;           // SourceItemLoaderRun

  StateSourceRecord* Source;
  uint32_t LoaderState = 0;  // 0 idle, 7, 8, 9, 10 or 12
  SystemFlowController* Flow = nullptr;
  PlayerStateRecord Record;
  uint32_t Done = 0;
};

SourceItemLoader* ConstructSourceItemLoader(void* memory, StateSourceRecord* source);
SourceItemLoader* DeleteSourceItemLoader(SourceItemLoader* loader, uint32_t flags);
uint32_t IsSourceItemLoaderDone(const SourceItemLoader* loader);
void SourceItemLoaderRun(SourceItemLoader* loader);
