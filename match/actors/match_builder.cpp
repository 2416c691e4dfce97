/*
 * Fills an actor's task lists from a numbered sequence of rows, for an actor that already exists
 * or for one constructed here. Both entry points fill a local Build record and run BuildRow over
 * ranges of rows; each row allocates, constructs and places its task. Some rows store their task
 * in Build for the constructor of a later row, so the rows have to run in ascending order. When
 * the rows are done, the tasks are connected through the actor's task links. The block allocator
 * is the one piece of state that all builds share, and it can be exchanged at run time.
 */
#include "match/actors/match_builder.h"

#include <atomic>
#include <initializer_list>

#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/actor_records.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/actors/task_cope.h"
#include "match/actors/task_cyln.h"
#include "match/actors/task_jdgp.h"
#include "match/collision/task_refl.h"
#include "match/condition/task_ccal.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/contacts/actor_shape_set.h"
#include "match/contacts/task_cflk.h"
#include "match/contacts/task_cnsp.h"
#include "match/contacts/task_drtr.h"
#include "match/contacts/task_ligx.h"
#include "match/contacts/task_subm.h"
#include "match/events/task_s4at.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/task_sara.h"
#include "match/fighter/task_sync.h"
#include "match/flow_statics.h"
#include "match/ik/task_ikte.h"
#include "match/joints/task_3mfa.h"
#include "match/joints/task_cmop.h"
#include "match/joints/task_moup.h"
#include "match/match_scene_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_moho.h"
#include "match/state/actor_draw_set.h"
#include "match/tasks/task_ccbo.h"
#include "match/tasks/task_chpa.h"
#include "match/tasks/task_esub.h"
#include "match/tasks/task_exac.h"
#include "match/tasks/task_glms.h"
#include "match/tasks/task_look.h"
#include "match/tasks/task_pdst.h"
#include "match/tasks/task_ropa.h"
#include "render/renderer.h"

namespace {

// The row number is dropped here; it is of use only to an installed allocator that tells rows
// apart.
void* DefaultAllocator(uint32_t bytes, int32_t) { return NewObjectBlock(bytes); }

// Read by builds on the async-job thread as well as the game thread.
std::atomic<ActorBuildAllocator> gAllocator{&DefaultAllocator};

// Raw storage for one T, possibly null. The rows hand it straight to a Construct function and
// leave the null test to First, Second or Attach.
template <typename T>
void* Allocate(int32_t row) {
  // The acquire pairs with the release store in SetActorBuildAllocator: a build on another thread
  // that sees a new function also sees what was written before it was installed.
  return gAllocator.load(std::memory_order_acquire)(uint32_t(sizeof(T)), row);
}

// What the rows of one build share.
struct Build {
  Actor* actor = nullptr;
  const ParamRecord* entry = nullptr;
  FigureResource* cnspSource = nullptr;  // the record (MatchBuilder) or the descriptor (Alt)
  FigureResource* descriptor = nullptr;  // Alt only
  bool alt = false;
  bool reduced = false;
  bool inactiveStart = false;
  int32_t taskVariant = 0;
  // From here on, tasks that one row leaves for later ones. Each is null until its row has run,
  // and stays null when that row made no task.
  TaskCMMD* cmmd = nullptr;
  TaskS4AT* s4at = nullptr;
  TasklMoG* lmog = nullptr;
  TaskIKTE* ikte = nullptr;
};

// A null task is skipped, so a row can pass on a constructor's result unchecked.
void First(Actor* actor, TaskBase* task, uint32_t order) {
  if (task != nullptr) TaskInsertByOrder(&actor->taskRoot, task, order);
}
void Second(Actor* actor, TaskBase* task, uint32_t order) {
  if (task != nullptr) AddToAuxListOrdered(actor, task, order);
}
// Takes over the task in every case: it ends up on the list or deleted, so the caller never has to
// free it.
void Attach(TaskBase* list, TaskBase* task) {
  if (task == nullptr) return;
  if (list == nullptr) {
    // A list that could not be made cannot hold the task.
    DeleteTask(task, 1);
    return;
  }
  TaskAppend(list, task);
}
// The inactive start of 'REFL', 'SARA' and 'LOOK', applied before placing.
template <typename T>
T* StartState(const Build& b, T* task) {
  // Without the inactive start the task keeps the state its constructor gave it.
  if (task != nullptr && b.inactiveStart) task->active = 0;
  return task;
}

// Variants 3 and 5 pass only this test and variant 4 only the next. Variant 0, which MatchBuilder
// assumes when there is no set-up entry, passes neither.
bool VariantHasCpro(int32_t variant) { return variant == 1 || variant == 2 || variant == 3 || variant == 5; }
bool VariantHasExtra(int32_t variant) { return variant == 1 || variant == 2 || variant == 4; }

// Builds one row; an unknown row number does nothing. Build order and order number are separate
// things: 'LIGX' is built first with order 3 and 'DRTR' second with order 2. Build order follows
// what the constructors take, so 'lMoG' (order 15) is built after 'S4AT' (order 22), whose pointer
// it needs.
void BuildRow(Build& b, int32_t row) {
  Actor* a = b.actor;
  // Rows that test this do not even allocate for a reduced actor, so a caller may run them for
  // either kind.
  const bool full = !b.reduced;
  switch (row) {
    case kBuildRowLigx:
      // Tested here and not left to First, because the flag is written through the pointer before
      // the task is placed.
      if (TaskLIGX* ligx = ConstructTaskLIGX(Allocate<TaskLIGX>(row))) {
        ligx->changeFlags |= 1;
        First(a, ligx, 3);
      }
      break;
    case kBuildRowDrtr:
      if (full) First(a, ConstructTaskDRTR(Allocate<TaskDRTR>(row), a), 2);
      break;
    case kBuildRowSync:
      if (full) First(a, ConstructTaskSYNC(Allocate<TaskSYNC>(row), a), 4);
      break;
    case kBuildRowShapeSet:
      if (full) First(a, ConstructActorShapeSet(Allocate<ActorShapeSet>(row), a), 5);
      break;
    case kBuildRowRefl:
      if (full)
        First(a, StartState(b, ConstructTaskREFL(Allocate<TaskREFL>(row), &a->taskRoot, a, 21, kTagREFL)),
              25);
      break;
    case kBuildRowCyln:
      if (full) First(a, ConstructTaskCYLN(Allocate<TaskCYLN>(row), a), 27);
      break;
    case kBuildRowCpro:
      // The callee checks the entry and its variant itself, so a null entry just yields no task.
      if (full) BuildTaskCPRO(a, b.entry);
      break;
    case kBuildRowCope:
      if (full) Second(a, ConstructTaskCOPE(Allocate<TaskCOPE>(row), a), 3);
      break;
    case kBuildRowChp:
      if (full) Second(a, ConstructTaskCHP(Allocate<TaskCHP>(row), a, 0), 4);
      break;
    case kBuildRowJdgp:
      if (full) Second(a, ConstructTaskJdgP(Allocate<TaskJdgP>(row), a), 10);
      break;
    case kBuildRowCcbo:
      if (full) Second(a, ConstructTaskCCBO(Allocate<TaskCCBO>(row), a), 12);
      break;
    case kBuildRowExac:
      if (full) Attach(a->taskListC, ConstructTaskExAC(Allocate<TaskExAC>(row), a));
      break;
    case kBuildRowEsub:
      if (full) Attach(a->taskListD, ConstructTaskESub(Allocate<TaskESub>(row), a));
      break;
    case kBuildRowRopa:
      if (full) Attach(a->taskListD, ConstructTaskRopA(Allocate<TaskRopA>(row), a));
      break;
    case kBuildRowCmmd:
      b.cmmd = ConstructTaskCMMD(Allocate<TaskCMMD>(row), a->skeletonModel);
      First(a, b.cmmd, 9);
      break;
    case kBuildRowMctl: {
      TaskMCTL* mctl = ConstructTaskMCTL(Allocate<TaskMCTL>(row), a, b.cmmd);
      First(a, mctl, 10);
      // Written even when no task was made. On a rebuild the old 'MCTL' task has been deleted with
      // its list, and null replaces the pointer to it.
      a->motionControl = mctl;
      break;
    }
    case kBuildRowCmop:
      First(a, ConstructTaskCMOP(Allocate<TaskCMOP>(row), &a->taskRoot), 12);
      break;
    case kBuildRowThreeMfa:
      First(a, ConstructTask3MFA(Allocate<Task3MFA>(row), a->skeletonModel, 0), 13);
      break;
    case kBuildRowMoho:
      if (TaskMoHo* moho = ConstructTaskMoHo(Allocate<TaskMoHo>(row), &a->taskRoot, 21, 1)) {
        First(a, moho, 14);
        moho->placeModelRoot = 0;
      }
      break;
    case kBuildRowMoup:
      First(a, ConstructTaskMoUp(Allocate<TaskMoUp>(row), &a->taskRoot), 18);
      break;
    case kBuildRowS4at:
      // CreateS4atTask inserts the task itself, so this branch must not call First as well, or one
      // task would be inserted twice. It makes a task for variants 1 and 5 only: with variant 2,
      // b.s4at is null and 'lMoG' is constructed with null. The other branch makes the task
      // whatever the variant.
      if (b.alt) {
        b.s4at = CreateS4atTask(a, b.taskVariant);
      } else {
        b.s4at = ConstructS4atFor(Allocate<ActorScriptTask>(row), &a->taskRoot);
        First(a, b.s4at, 22);
      }
      break;
    case kBuildRowSara:
      First(a, StartState(b, ConstructTaskSARA(Allocate<TaskSARA>(row), a, nullptr)), 23);
      break;
    case kBuildRowLmog:
      b.lmog = ConstructTasklMoG(Allocate<TasklMoG>(row), a, b.s4at);
      First(a, b.lmog, 15);
      // Refreshed on each build, null included, for the same reason as motionControl.
      a->tasklMoG = b.lmog;
      break;
    case kBuildRowLook:
      if (full) First(a, StartState(b, ConstructTaskLOOK(Allocate<TaskLOOK>(row), a)), 16);
      break;
    case kBuildRowIkte:
      if (full) {
        // Takes the 'lMoG' task made two rows earlier, and is itself kept for 'CFLk', which takes
        // both.
        b.ikte = ConstructTaskIKTE(Allocate<TaskIKTE>(row), a, b.lmog);
        First(a, b.ikte, 20);
      }
      break;
    case kBuildRowCnsp:
      // Without a source record the task is still made, with a null spot holder.
      if (full)
        First(a,
              ConstructTaskCNSP(Allocate<TaskCNSP>(row), a,
                                b.cnspSource != nullptr ? b.cnspSource->spotHolder : nullptr),
              21);
      break;
    case kBuildRowCflk:
      if (full) First(a, ConstructTaskCFLk(Allocate<TaskCFLk>(row), a, b.lmog, b.ikte), 19);
      break;
    case kBuildRowCefl:
      if (full) Attach(a->taskListC, ConstructTaskCeFL(Allocate<TaskCeFL>(row), a));
      break;
    case kBuildRowPdst:
      // 'PDST' and 'CCAL' share order number 24, so their relative place depends on how
      // TaskInsertByOrder treats equal numbers and on 'PDST' being inserted first.
      First(a, ConstructTaskPDST(Allocate<TaskPDST>(row), a), 24);
      break;
    case kBuildRowCcal:
      First(a, ConstructTaskCCAL(Allocate<TaskCCAL>(row), a), 24);
      break;
    case kBuildRowSubm:
      // MatchBuilder re-attaches the kept root itself; Alt makes a new one,
      // whose entries are the build descriptor's parts (its figure record's
      // render-node entries).
      if (b.alt) {
        // `parts` is a local of this block, so its address holds only for the duration of the
        // constructor call.
        const SubModelDescriptor parts = SubModelsOfRecord(b.descriptor);
        Attach(&a->taskRoot, ConstructTaskSUBM(Allocate<TaskSUBM>(row), b.entry, &parts, a));
      }
      break;
    case kBuildRowGlms:
      Attach(&a->taskRoot, ConstructTaskGLMS(Allocate<TaskGLMS>(row), a));
      break;
    case kBuildRowChpa:
      Attach(&a->taskRoot, ConstructTaskCHPA(Allocate<TaskCHPA>(row), a));
      break;
    case kBuildRowExtraRootTask:
      if (full) AddExtraRootTask(a, b.entry);
      break;
    default:
      break;
  }
}

// Both ends are included; a `first` above `last` builds nothing.
void BuildRows(Build& b, int32_t first, int32_t last) {
  for (int32_t row = first; row <= last; ++row) BuildRow(b, row);
}

// The entry's four set-up words with the two pairs swapped: its two
// placement vectors, B first.
void CopySetupWords(Actor* actor, const ParamRecord* entry) {
  // Without an entry the actor keeps the placement it has.
  if (entry == nullptr) return;
  actor->PlacementB = entry->placementB;
  actor->PlacementA = entry->placementA;
}

void DeleteListIfAny(TaskBase* list) {
  if (list != nullptr) DeleteTaskList(list);
}

}  // namespace

void SetActorBuildAllocator(ActorBuildAllocator allocator) {
  // Each allocation reads the pointer afresh, so a build already under way goes over to the new
  // allocator at its next row.
  gAllocator.store(allocator != nullptr ? allocator : &DefaultAllocator, std::memory_order_release);
}

// Allocates on the calling thread's current heap. The builders select the entry's heap before they
// get here; a direct caller has to do the same.
void BuildTaskCPRO(Actor* actor, const ParamRecord* setupEntry) {
  if (actor == nullptr || setupEntry == nullptr || !VariantHasCpro(setupEntry->taskVariant)) return;
  void* memory = Allocate<TaskCPRO>(kBuildRowCpro);
  if (memory == nullptr) return;
  // Both record values are chosen by the entry's index, not by the actor's table index.
  const int32_t i = setupEntry->index;
  AddToAuxListOrdered(actor,
                      ConstructTaskCPRO(memory, actor, GetEntryC(gActorRecordTableHolder, i),
                                        GetEntryAField(gActorRecordTableHolder, i), 0),
                      1);
}

void AddExtraRootTask(Actor* actor, const ParamRecord* setupEntry) {
  if (actor == nullptr || setupEntry == nullptr) return;
  if (actor->roleCode == scene_data::kReducedRole || !VariantHasExtra(setupEntry->taskVariant)) return;
  // The extra-task factory has no task kind in this game: nothing to attach.
}

ActorScriptTask* CreateS4atTask(Actor* actor, int32_t kind) {
  // Other kinds are turned away before any memory is taken.
  if (kind != 1 && kind != 5) return nullptr;
  ActorScriptTask* task = ConstructS4atFor(Allocate<ActorScriptTask>(kBuildRowS4at),
                                           actor != nullptr ? &actor->taskRoot : nullptr);
  // A task that could not be made is not added: the root gets no null member.
  if (task != nullptr && actor != nullptr) TaskInsertByOrder(&actor->taskRoot, task, 22);
  return task;
}

// Sets the 'SUBM' root aside, deletes the old lists, then runs the rows with the saved root put
// back at the place of row 31. All deleting comes before the first row, because the rows insert
// into these same lists.
int32_t MatchBuilder(Actor* actor) {
  if (actor == nullptr) return 0;
  // Done here before the old tasks go, and again after the rows, so that ConnectActorTasks starts
  // from cleared links whatever happened in between.
  ClearActorCounters(actor->taskLinks);
  TaskBase* keptRoot = FindTaskByTag(&actor->taskRoot, kTagSUBM);
  // A root without a payload is not kept: it stays on the list and is deleted with the rest. Row
  // 31 makes nothing in this kind of build, so the actor then ends up without a 'SUBM' task.
  if (keptRoot != nullptr && keptRoot->payload != nullptr) {
    // It has to leave the list first, or the DeleteTaskList below would delete it too.
    TaskUnlink(keptRoot);
  } else {
    keptRoot = nullptr;
  }
  DeleteTaskList(&actor->taskRoot);
  DeleteListIfAny(actor->auxTaskList);
  DeleteListIfAny(actor->taskListE);
  DeleteListIfAny(actor->taskListC);
  DeleteListIfAny(actor->taskListD);

  Build b;
  b.actor = actor;
  b.entry = FindParamRecord(ActorSetupTable, actor->tableIndex);
  b.cnspSource = GetRecord96Entry(gFigureResourceTable, actor->tableIndex);
  if (b.entry == nullptr) {
    EngineLog().warn("actor builder: no set-up entry for table index {}; built without one",
                     actor->tableIndex);
  }
  // The entry's role decides when there is an entry, otherwise the role the actor already carries.
  b.reduced = (b.entry != nullptr ? int32_t(b.entry->role) : actor->roleCode) == scene_data::kReducedRole;
  b.inactiveStart = GameModeWord == scene_data::kInactiveStartMode;
  b.taskVariant = b.entry != nullptr ? b.entry->taskVariant : 0;
  {
    // Without an entry this selects the heap that is already current, so nothing changes.
    ScopedThreadHeap heap(b.entry != nullptr ? b.entry->heapIndex : GetThreadHeap());
    // Rows 1 to 30 run here and rows 32 to 34 below. The kept root is appended in between, so
    // 'GLMS' and 'CHPA' follow it on the list as they do in a new actor.
    BuildRows(b, kBuildRowLigx, kBuildRowCcal);
    CopySetupWords(actor, b.entry);
    if (keptRoot != nullptr) TaskAppend(&actor->taskRoot, keptRoot);
    BuildRows(b, kBuildRowGlms, kBuilderRows);
    ClearActorCounters(actor->taskLinks);
    ConnectActorTasks(actor->taskLinks, actor);
  }
  return 1;
}

// The order of steps carries the rules here: the actor's fields are filled before the rows receive
// it, the status flags are set before it is published, and connecting and recording come last.
// Every way out must release the device and restore the hold limit, the two early returns
// included.
void MatchBuilderAlt(ActorSlotManager* manager, uint32_t slot, ParamRecord* setupEntry,
                     FigureResource* descriptor) {
  Renderer* renderer = gRenderer.load();
  const float savedHold = GetDeviceHoldLimit(renderer);
  SetDeviceHoldLimit(renderer, scene_data::kBuildDeviceHoldLimit);
  AcquireGraphicsDevice(renderer);
  // Without its set-up entry a build has no heap, role or variant to go by.
  if (setupEntry == nullptr) {
    EngineLog().error("actor builder: slot {} has no set-up entry; no actor built", slot);
    ReleaseGraphicsDevice(renderer);
    SetDeviceHoldLimit(renderer, savedHold);
    return;
  }
  Build b;
  b.alt = true;
  b.entry = setupEntry;
  b.descriptor = descriptor;
  b.cnspSource = descriptor;
  b.reduced = int32_t(setupEntry->role) == scene_data::kReducedRole;
  b.inactiveStart = GameModeWord == scene_data::kInactiveStartMode;
  b.taskVariant = setupEntry->taskVariant;
  // Lasts until the function returns, so the publishing and connecting calls at the end run on the
  // entry's heap too.
  ScopedThreadHeap heap(setupEntry->heapIndex);
  Actor* actor = ConstructActor(Allocate<Actor>(kBuilderActorRow), setupEntry, descriptor);
  if (actor == nullptr) {
    EngineLog().error("actor builder: no memory for the actor of slot {}", slot);
    SetDeviceHoldLimit(renderer, savedHold);
    ReleaseGraphicsDevice(renderer);
    return;
  }
  b.actor = actor;
  // The draw set is optional. It is linked for a full actor only, before that actor's rows, but
  // attached for either kind, after 'SUBM' has been built.
  ActorDrawSet* stateObject = descriptor != nullptr ? descriptor->attachment : nullptr;

  // Keeps the low three bits, a value from 0 to 7: bits of 29 (binary 11101) give 5. The frame
  // block receives the same value once the rows are done.
  actor->slotStyle = setupEntry->bits & 7u;
  CreateMotionListTask(actor);
  actor->tableIndex = setupEntry->index;
  // The player index: fighters 0 and 1 select their own effect record.
  actor->effectSelector = actor->tableIndex;
  actor->vibrationEnabled = setupEntry->params[0];
  actor->slotValueC = setupEntry->params[2];
  actor->slotValueB = setupEntry->params[1];
  actor->rootSlot = setupEntry->rootSlotId;
  // 255 means that the entry names no source of its own. With index 4, a sourceIndex of 255 gives
  // 4 and a sourceIndex of 1 gives 1.
  actor->entryValue = setupEntry->sourceIndex == 255 ? setupEntry->index : setupEntry->sourceIndex;
  actor->slotValueD = setupEntry->params[3];

  BuildRow(b, kBuildRowLigx);
  // The yields stand between rows, so no task is half built when the device changes hands.
  YieldGraphicsDeviceIfDue(renderer);
  // BuildRow would skip rows 2 to 14 for a reduced actor by itself; the test is what keeps
  // LinkActorDrawSet from running for one.
  if (!b.reduced) {
    if (stateObject != nullptr) LinkActorDrawSet(stateObject, actor);
    BuildRows(b, kBuildRowDrtr, kBuildRowRopa);
  }
  BuildRows(b, kBuildRowCmmd, kBuildRowLook);
  YieldGraphicsDeviceIfDue(renderer);
  BuildRows(b, kBuildRowIkte, kBuildRowCcal);
  YieldGraphicsDeviceIfDue(renderer);
  CopySetupWords(actor, setupEntry);
  BuildRow(b, kBuildRowSubm);
  if (stateObject != nullptr) AttachActorDrawSet(stateObject, actor);
  // Rows 32 to 34 run without the device.
  ReleaseGraphicsDevice(renderer);
  BuildRows(b, kBuildRowGlms, kBuilderRows);
  actor->frameBlock.styleBits = uint8_t(actor->slotStyle);
  SetDeviceHoldLimit(renderer, savedHold);
  // A finished actor takes part and is present, in its status record and
  // in the saved copy the round reset restores: without the status word its
  // frame run would visit none of its task lists.
  for (ActorStatusRecord* record : {&actor->statusRecord, &actor->savedStatusRecord})
    record->recordPresent = record->bodyPresent = 1;

  // The slot gets the actor only now, so whatever finds it there meets complete task lists and set
  // status flags.
  PublishBuiltActor(manager, slot, actor);
  ConnectActorTasks(actor->taskLinks, actor);
  RecordCreatedActor(manager, actor);
}

// The result of each build is ignored, so an empty table entry does not stop the loop.
void BuildAllActorTasks(void*) {
  for (int32_t k = 0; k < kActorTableSize; ++k) MatchBuilder(GetActorTableEntry(k));
}
