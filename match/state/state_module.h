// The state module: the game-state singleton's loader of the eleven items
// of the current item set (the ten records of the state record block's
// current table and its current extra record). It derives from the state
// module base, adds its own step-state machine (StateModuleFrameRun, states
// 1..14), a job handler (group 12), and the operations with which the
// screen sets change the item of an entry, carry a new code group along a
// run of entries, and evaluate where an item would go.
//
// The screens' operations and the run take the module lock (the director's
// build reads the entries on the asynchronous-job thread under it).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "match/state/state_module_base.h"

class Actor;
class ActorDrawSet;
struct FigureResource;
struct SlotCatalogue;

inline constexpr HandlerGroup kStateModuleJobGroup = 12;

// The job-handler part, with a run of its own name (the frame handler's
// run is the module's).
class StateModuleJobPart : public JobHandler {
 public:
  StateModuleJobPart() : JobHandler(kStateModuleJobGroup, 1) {}
  void Run() final { ModuleJobRun(); }
  virtual void ModuleJobRun() = 0;
};

// The state module's own load steps (`StepState`): an entry's load phases
// 0..5 between kStartEntry and kFinishEntry.
enum class ModuleRunStep : uint32_t {
  kAwaitBuilder = 1,  // until the builder is ready
  kLoaded = 2,        // loaded: waits for a restart
  kRestart = 3,       // a load from the first entry
  kStartEntry = 4,
  kFinishEntry = 11,  // the skin composed: the next entry, or the bindings
  kBindSlots = 12,
  kFinish = 13,  // the director's build asked for when an entry changed
  kDone = 14,    // the run stops
};
constexpr ModuleRunStep ModuleEntryPhaseStep(int32_t phase) {
  return ModuleRunStep(uint32_t(ModuleRunStep::kStartEntry) + 1 + uint32_t(phase));
}
static_assert(ModuleEntryPhaseStep(6) == ModuleRunStep::kFinishEntry);

class StateModule : public StateModuleBase, public StateModuleJobPart {
 public:
  // ConstructStateModule: the base (moduleHeap and drawSetHeap the last
  // heap, no secondary heap, no records), the job handler, mode, state 1;
  // then the pack loader and the builder (this, mode, 4, 1) on the module
  // heap from its top end.
  StateModule(HandlerGroup group, uint32_t mode);
  // DeleteStateModule's destruction: the pending draw set released and
  // freed, then the job handler and the base.
  ~StateModule() override;
  void ModuleRun() override;             // StateModuleFrameRun
  void ModuleJobRun() override;          // the module's job-phase work: none
  uint8_t* GetExtraItemBase() override;  // GetStateItemArray

  // NOLINTNEXTLINE(readability-identifier-naming): the documented name
  ModuleRunStep StepState = ModuleRunStep::kAwaitBuilder;
  ActorDrawSet* PendingDrawSet = nullptr;
  uint32_t ModuleMode;
  uint32_t CurrentItemEntry = 0;
  uint32_t PendingDirectorBuild = 0;
  uint32_t FinishRequest = 0;
  uint32_t FinishFlagA = 0;
  uint32_t FinishFlagB = 0;
  uint32_t CategoryThreeMark = 0;
  uint32_t SavedEntry[2] = {};
};

StateModule* ConstructStateModule(void* memory, HandlerGroup group, uint32_t mode);
StateModule* DeleteStateModule(StateModule* module, uint32_t flags);
// The job handler's deleting destructor: the whole module.
StateModule* DeleteStateModuleViaJob(StateModuleJobPart* part, uint32_t flags);
// The module of a job part.
StateModule* StateModuleOfJobPart(StateModuleJobPart* part);

// Creates the eleven entries (with catalogue copies) over the singleton's
// state record block: entries 0..9 over the current table's records, entry
// 10 over the current extra record; then RefreshStateModuleEntries.
void CreateStateModuleEntries(StateModule* module);
// The used entries' catalogue copies from the slot catalogue (row 0, the
// record's category, mode 0, tag 2): the item (its first 40 bytes the
// record's slot block) and its extra record.
void RefreshStateModuleEntries(StateModule* module);
void StateModuleFrameRun(StateModule* module);

// The request record of ApplyItemToEntry: its third word the target entry,
// its fourth the new entry code, its fifth non-zero to re-key every entry.
struct ItemRequest {
  uint32_t words[2] = {};
  int32_t targetEntry = 0;
  int32_t newCode = 0;
  uint32_t rekey = 0;
};
// index -1: a new entry opened at the target; otherwise entry index is
// replaced. Then the catalogue copies, the old entry's group (removed or
// propagated), the target's code, sorting and keys, and with restart a new
// loading pass.
void ApplyItemToEntry(StateModule* module, int32_t index, const uint8_t* item, const ItemRequest* request,
                      uint32_t restart, uint32_t force);
// Carries code's group to the entries after index that share the code
// group of entry index (stopping at the first that does not), with their
// slot defaults.
void PropagateEntryGroup(StateModule* module, int32_t index, int32_t code, uint32_t restart);

// Placement: seven words (reason bits, a word, the entry the item would
// take (11 none), a word (the key), a word (1: the family changes), two
// words), set to 0, 0, 11, -1, 0, -1, -1 first.
struct PlacementResult {
  uint32_t Reasons = 0;
  uint32_t WordB = 0;
  int32_t EntryIndex = kNoEntryIndex;
  int32_t Key = -1;
  uint32_t FamilyChanges = 0;
  int32_t WordF = -1;
  int32_t WordG = -1;
};
void EvaluateItemPlacement(StateModule* module, int32_t index, const uint8_t* item, PlacementResult* result,
                           uint32_t extra);

// Steps of states 5..12 (1: the state changed, run on; 0: wait).
int32_t ModulePhaseStep(StateModule* module, int32_t phase);
int32_t ModuleFinishEntryStep(StateModule* module);
int32_t ModuleBindSlotsStep(StateModule* module);

// Entry maintenance.
void ReplaceEntryItem(StateModule* module, int32_t i, const uint8_t* item, uint32_t restart);
void ReplaceEntryItemB(StateModule* module, int32_t i, const uint8_t* item, uint32_t restart);
void RefreshEntryFromCatalogue(StateModule* module, int32_t i);
// The catalogue copies of an entry: the catalogue item of its record (its
// first 40 bytes the record's slot block) and its extra record, from the
// catalogue's listing for the record's category built with mode and tag. A
// look-up that finds nothing leaves the copy as it is.
void RefreshEntryCopies(ItemEntry* entry, SlotCatalogue* catalogue, int32_t mode, int32_t tag);
void ShiftEntries(StateModule* module, int32_t from, int32_t distance);
void RemoveEntryRun(StateModule* module, int32_t i, uint32_t afterOnly);
void SortEntriesByKey(StateModule* module);
void AssignEntryKeys(StateModule* module);
void ResetUsedEntries(StateModule* module);
void RestartModuleLoad(StateModule* module);
void SaveSelectedEntry(StateModule* module, int32_t k);
void RestoreSelectedEntry(StateModule* module, int32_t k);

// The pending draw set.
void CreateModuleDrawSet(StateModule* module, FigureResource* stateRecord, uint32_t kind);
ActorDrawSet* GetModuleDrawSet(const StateModule* module);
void HandOverDrawSet(StateModule* module, Actor* actor);
// The address of the state record block's current extra item record; 0
// without a block.
uint8_t* GetStateItemArray(StateModule* module);

// Evaluation (the set of the singleton's state record block).
struct StateEntry {
  uint32_t ExtraUsed = 0;
  uint32_t CategoryCount = 0;
  uint32_t SelectorCount[2] = {};
  int32_t Limit[2] = {};
  uint32_t reservedBeforeMatch[6] = {};
  uint32_t MatchIndex = 0;
  uint32_t words8[8] = {};
  uint32_t CanAddFirst = 0;
  uint32_t CanAddMore = 0;
  uint32_t Present = 0;
  uint32_t MatchNotFixed = 0;
  uint32_t lastWord = 0;
};
static_assert(sizeof(StateEntry) == 26 * 4);

struct PartCount {
  uint32_t PartFlag[4] = {};
  uint32_t PartTotal = 0;
  uint32_t ExtraPartFlag = 0;
  uint32_t ExtraPartTotal = 0;
  uint32_t GrandTotal = 0;
};

void InitStateEntry(StateEntry* entry);
void EvaluateItemCategory(StateModule* module, StateEntry* entry, int32_t category, int32_t match,
                          int32_t selector);
void ComposeItemRecord(StateModule* module, uint8_t* record, int32_t category, int32_t itemId,
                       int32_t defaultRow, int32_t matchValue, int32_t leadByte);
int32_t FindEntryByCategory(const StateModuleBase* module, int32_t category);
uint8_t* GetItemByCategory(const StateModuleBase* module, int32_t category);
uint8_t* GetEntryItem(const StateModuleBase* module, int32_t i);
int32_t CountEntryParts(StateModule* module, PartCount* out, int32_t category);
void ClearPartCount(PartCount* out);
int32_t CountLeadingItems(const StateModuleBase* module);
int32_t FindFreeLastEntry(const StateModuleBase* module);
void CheckModulePlacement(StateModule* module, PlacementResult* result, const uint8_t* item,
                          ItemEntry* entry);
void CheckCategoryLimit(StateModule* module, PlacementResult* result, const uint8_t* item, ItemEntry* entry);
void ComputeItemKey(StateModule* module, PlacementResult* result, const uint8_t* item, ItemEntry* entry);
