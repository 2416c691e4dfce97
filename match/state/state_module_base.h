// The state module base: loads the packs of up to eleven items (the items of
// a source record) in steps spread over frames. It owns its drawing-side
// objects (the pack loader, a progress marker and the builder; the skin of
// render/appearance), one item entry per item, and an eight-slot binding
// table that binds the entries' part records once loading is done. Its
// per-frame run is a 19-state machine (StateModuleBaseRun). Two owners: the
// game-state singleton's StateModule (state_module.h), and a per-scene task
// that makes a plain instance in frame group 29.
//
// Threads: the run and the owner's calls are on the game thread; the pack
// loader delivers to the entries on the I/O thread, and the finishing job
// runs there. `lock` is the module lock: whoever changes or reads the
// entries' contents from another thread takes it (lock order: the module
// lock, then the graphics device, then heap locks). `JobPending` and
// `Loading` are read on other threads: atomics, released after what they
// announce.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/async_job_queue.h"
#include "engine/core/handlers.h"
#include "engine/core/mutex_record.h"
#include "match/state/item_entry.h"
#include "render/appearance/rig_support.h"

class CharacterSkin;
class NotifyingResourceHandle;
class ResourceEntryLoader;

inline constexpr int32_t kStateModuleEntries = 11;
inline bool EntryIndexValid(int32_t i) { return i >= 0 && i < kStateModuleEntries; }
inline constexpr int32_t kNoEntryIndex = 11;
inline constexpr int32_t kSlotBindings = 8;
inline constexpr size_t kSlotBlockSize = 40;
inline constexpr HandlerGroup kSceneModuleGroup = 29;

// The record whose items a module loads (owned by the module's creator).
struct StateSourceRecord {
  uint32_t sourceId = 0;
  uint8_t reservedFirst = 0;
  uint8_t reservedSecond = 0;
  uint8_t builderByte = 0;  // handed to the builder's constructor
  uint8_t skipFlag = 0;     // non-zero: no item array is prepared (SourceItemLoader)
  uint32_t heapIndex = 0;   // heap of the item array
  // An id record (engine/records) whose signed byte at 390 selects the
  // default contents; handed to the builder.
  const uint8_t* descriptor = nullptr;
  uint8_t* itemArray = nullptr;  // eleven item records, or null until prepared
};

// Eight part-record references (SlotRecordRef, the drawing side's part
// block: the rig reads the bound parts there) and eight copies of the items'
// slot blocks. An empty block is zero except its 16-bit word at 12 (0xFFFF).
struct SlotBindingTable : StatePartBlock {
  uint8_t SlotBlock[kSlotBindings][kSlotBlockSize] = {};
};

// A ticket that a queued finishing job and its module share: the module can
// drop a job that has not started and wait for one that runs.
struct StateJobTicket;

// The module's load steps (`State`), in the order of a load.
enum class ModuleLoadStep : uint32_t {
  kIdle = 0,             // nothing loads; a stop request ends it
  kCreateObjects = 1,    // the builder and the pack loader made
  kAwaitBuilder = 2,     // until the builder is ready
  kLoaded = 3,           // loaded: waits for a stop request
  kStartEntry = 5,       // an entry's load begins: its phases 1..5 follow
  kFinishEntry = 11,     // the entry's skin composed: the next entry, or the job
  kPostFinishJob = 12,   // the finishing job posted (again, when there was no room)
  kAwaitFinishJob = 13,  // until it has run; then each entry's phase 0
  kPhaseZero = 14,
  kBindSlots = 15,    // the slot bindings built
  kAwaitMarker = 16,  // until the progress marker has loaded
  kMarked = 17,       // one step before the end
  kDone = 18,         // the load has ended or was stopped
};
// The step of an entry's load phase 1..5 (6..10, between kStartEntry and
// kFinishEntry).
constexpr ModuleLoadStep EntryPhaseStep(int32_t phase) {
  return ModuleLoadStep(uint32_t(ModuleLoadStep::kStartEntry) + uint32_t(phase));
}

// The module is the drawing side's character state object: the drawing side
// reads its heaps through the module's accessors (A the module heap, the
// work heap the secondary one, B the draw-set heap) and its part block is
// the slot-binding table.
class StateModuleBase : public FrameHandler, public CharacterStateObject {
 public:
  // ConstructStateModuleBase: frame handler with the group (enabled); state
  // 1; nothing loaded; no entries; the slot bindings cleared.
  StateModuleBase(HandlerGroup group, int32_t moduleHeap, int32_t secondaryHeap, int32_t drawSetHeap,
                  void* userRecord, StateSourceRecord* sourceRecord);
  // DestroyStateModuleBase: a finishing job not yet started is dropped, a
  // running one waited for; then the pack loader (waiting for a delivery
  // under way), the builder, the entries and the marker are deleted.
  ~StateModuleBase() override;
  // The frame handler's run: the module's run operation below.
  void Run() final;
  // The per-frame run (StateModuleBaseRun; the StateModule's own run).
  virtual void ModuleRun();
  // The drawing side's view: the part block is the slot bindings, the
  // participants are the entries (GetItemEntry), and the
  // participants' kept data of a slot is the entries' buffers
  // (ReleaseEntryBuffers).
  StatePartBlock* PartBlock() override;
  uint32_t HeapA() const override;
  int32_t WorkHeap() const override;
  uint32_t HeapB() const override;
  void ReleaseSlotData(int32_t slot) override;
  const AppearanceRecord* Participant(uint32_t i) const override;
  // The address of item 10 of the source record's items (0 without a source).
  virtual uint8_t* GetExtraItemBase();

  // NOLINTNEXTLINE(readability-identifier-naming): the documented name
  ModuleLoadStep State = ModuleLoadStep::kCreateObjects;
  std::atomic<uint32_t> JobPending{0};
  ResourceEntryLoader* ModuleMarker = nullptr;
  void* UserRecord;
  StateSourceRecord* SourceRecord;
  uint32_t Pass = 0;
  uint32_t StopRequest = 0;
  uint32_t Loaded = 0;
  std::atomic<uint32_t> Loading{0};
  int32_t EntryIndex = kNoEntryIndex;
  int32_t SavedEntryIndex = kNoEntryIndex;
  ItemEntry* Entries[kStateModuleEntries] = {};
  SlotBindingTable SlotBindings;
  NotifyingResourceHandle* PackLoader = nullptr;
  CharacterSkin* ModuleBuilder = nullptr;
  int32_t ModuleHeap;
  int32_t SecondaryHeap;
  int32_t DrawSetHeap;
  int32_t ExtraItemIndex = 0;

  MutexRecord lock;
  StateJobTicket* finishTicket = nullptr;  // the queued or running finishing job
  uint32_t missingObjectsLogged = 0;
  uint32_t markerLogged = 0;
};

StateModuleBase* DeleteStateModuleBase(StateModuleBase* module, uint32_t flags);

// Accessors.
uint32_t GetLoaded(const StateModuleBase* module);
uint32_t GetLoading(const StateModuleBase* module);  // Loading
uint32_t IsLoadFinished(const StateModuleBase* module);
NotifyingResourceHandle* GetPackLoader(const StateModuleBase* module);
CharacterSkin* GetModuleBuilder(const StateModuleBase* module);
int32_t GetWordA(const StateModuleBase* module);  // ModuleHeap
int32_t GetSecondaryHeap(const StateModuleBase* module);
int32_t GetDrawSetHeap(const StateModuleBase* module);
int32_t GetItemBaseIndex(const StateModuleBase* module);  // ExtraItemIndex
SlotBindingTable* GetSlotBindingTable(StateModuleBase* module);
// Entry i (0..10); null outside.
ItemEntry* GetItemEntry(const StateModuleBase* module, int32_t i);
void RequestStateStop(StateModuleBase* module);

void ClearSlotBindingTable(SlotBindingTable* table);
void SetSlotBinding(SlotBindingTable* table, int32_t i, PartRecord* recordRef, const uint8_t* block);
// Copies the scalar bookkeeping of one module into another (state, pass,
// flags, indexes, heaps); the owned objects and entries stay with their
// module. Nothing when both are the same.
void CopyStateModuleBaseFields(StateModuleBase* dest, const StateModuleBase* src);

// BeginStateLoad: the load start tick; the extra index from a source id
// below 5000; entries 0..10 over the source's items 0..10 (none without an
// item array); Loading 1, entry 0, state 5, pass 0; the builder's settings
// word 0 and pass reset.
void BeginStateLoad(StateModuleBase* module);
// Moves EntryIndex to the next used entry whose item takes part in the
// loading; 0 when the list is exhausted.
int32_t AdvanceToNextUsedEntry(StateModuleBase* module);
// The slot bindings from the used entries, the highest entry winning a slot.
void BuildSlotBindings(StateModuleBase* module);
void ReleaseEntryBuffers(StateModuleBase* module, int32_t slot);
void ReleaseEntrySlots(StateModuleBase* module, int32_t slot, int32_t mode);
void ReleaseEntrySlotsFree(StateModuleBase* module, int32_t slot);
// The item record of entry i (its Item); null without the entry.
uint8_t* EntryItem(const StateModuleBase* module, int32_t i);

// The run and its steps (each answers 1: run on, 0: wait for the next frame).
void StateModuleBaseRun(StateModuleBase* module);
int32_t CreateModuleObjects(StateModuleBase* module);
// The load of an entry's phase 1..kEntryLoadPhases (`EntryPhaseStep`); 0 for any
// other phase.
inline constexpr int32_t kEntryLoadPhases = 5;
static_assert(EntryPhaseStep(kEntryLoadPhases + 1) == ModuleLoadStep::kFinishEntry);
int32_t RunEntryPhaseStep(StateModuleBase* module, int32_t phase);
int32_t FinishEntryStep(StateModuleBase* module);
int32_t RunPhaseZeroStep(StateModuleBase* module);
int32_t PostFinishJob(StateModuleBase* module);
int32_t WaitMarkerStep(StateModuleBase* module);
// The finishing work (the builder's finishing operation), then JobPending
// 0; run by the finishing job on the asynchronous-job thread and by the
// director's build.
void FinishJobBody(StateModuleBase* module);
// Drops a finishing job that has not started and waits for one that runs.
void CancelFinishJob(StateModuleBase* module);

// The 64-bit load globals: the load start tick, the elapsed ticks and the
// two counters the drawing module reads.
extern std::atomic<uint64_t> gStateLoadStartTick;
extern std::atomic<uint64_t> gStateLoadElapsedTicks;
extern std::atomic<uint64_t> gStateLoadCounterA;
extern std::atomic<uint64_t> gStateLoadCounterB;

// The job that carries a call to the asynchronous-job thread: its first
// function when set, else its second, with the argument; it deletes itself
// after the call.
class DeferredCallJob : public AsyncJob {
 public:
  using Function = void (*)(void*);
  struct Descriptor {
    Function first;
    Function second;
    void* argument;
  };
  explicit DeferredCallJob(const Descriptor& descriptor);  // ConstructDeferredCallJob
  ~DeferredCallJob() override;
  uint32_t Run() override;  // RunDeferredCallJob: answers 1 (disposed of)

  Function FirstFunction;
  Function SecondFunction;
  void* CallArgument;
};
DeferredCallJob* DeleteDeferredCallJob(DeferredCallJob* job, uint32_t flags);
