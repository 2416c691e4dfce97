// The director's build: a complete actor for the state director's build
// slot, with its drawing set and its fourteen tasks, on the asynchronous-job
// thread with the graphics device held (the caller took the module lock and
// the device).
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/task_list.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/actors/task_cyln.h"
#include "match/contacts/task_drtr.h"
#include "match/contacts/task_subm.h"
#include "match/events/task_s4at.h"
#include "match/fighter/keyed_tables.h"
#include "match/fighter/task_sara.h"
#include "match/fighter/task_sync.h"
#include "match/joints/task_3mfa.h"
#include "match/joints/task_cmop.h"
#include "match/joints/task_moup.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "match/state/actor_draw_set.h"
#include "match/state/state_data.h"
#include "match/state/state_director.h"
#include "match/state/state_module.h"
#include "match/task_tags.h"
#include "match/tasks/task_exac.h"
#include "render/renderer.h"

namespace {

template <typename T>
void* Block() {
  return NewObjectBlock(uint32_t(sizeof(T)));
}

// A build that cannot go on leaves the slot empty: the actor (with the
// tasks it holds) and the draw set made for it go again, the shared tasks
// stay the director's.
void AbandonBuild(StateDirector* d, StateModule* module, FigureResource* record, Actor* actor) {
  if (d->SharedMoDt) TaskUnlink(d->SharedMoDt);
  if (d->SharedMoHo) TaskUnlink(d->SharedMoHo);
  if (actor) DeleteActor(actor, 1);
  if (record && record->attachment) {
    ActorDrawSet* set = record->attachment;
    if (module && module->PendingDrawSet == set) module->PendingDrawSet = nullptr;
    ReleaseDrawingModule(set);
    FreeActorDrawSet(set);
    record->attachment = nullptr;
  }
}

}  // namespace

void DirectorYieldPoint() { YieldGraphicsDeviceIfDue(gRenderer.load()); }

void BuildActorTasksFromState(StateDirector* d, StateModule* module) {
  if (!d || IsLoadFinished(module) == 0) return;
  const uint32_t n = d->BuildSlot & 1;
  ParamRecord* descriptor = d->SlotDescriptor[n];
  FigureResource* record = d->Slots[n].ResourceRecord;
  if (!descriptor || !record) {
    EngineLog().warn(
        "game state: the director's slot {} has no parameter or resource record; nothing is built", n);
    return;
  }
  ScopedThreadHeap heap(descriptor->heapIndex);
  DirectorYieldPoint();
  CreateModuleDrawSet(module, record, 1);
  record->attachment = GetModuleDrawSet(module);
  DirectorYieldPoint();

  Actor* actor = ConstructActor(Block<Actor>(), descriptor, record);
  if (!actor) {
    EngineLog().warn("game state: no room for the director's actor; the slot stays empty");
    AbandonBuild(d, module, record, nullptr);
    return;
  }
  actor->assignedIndex = descriptor->jobGroupOffset;
  TaskBase* root = &actor->taskRoot;
  DirectorYieldPoint();

  TaskAppend(root, ConstructTaskCMMD(Block<TaskCMMD>(), actor->skeletonModel));
  // The owner and its bone map are found on the root the 'CMMD' task just joined.
  TaskMCTL* mctl = ConstructTaskMCTLFromList(Block<TaskMCTL>(), root);
  TaskAppend(root, mctl);
  actor->motionControl = mctl;

  if (!d->SharedMoDt) {
    ScopedThreadHeap last(LastHeapIndex());
    d->SharedMoDt = ConstructTaskMoDt(Block<TaskMoDt>(), root, DefaultMotionTable);
  } else {
    d->SharedMoDt->motionControl = PayloadOf<TaskMCTL>(root, kTagMCTL);
    d->SharedMoDt->motionHolder = nullptr;
    d->SharedMoDt->motionSource = nullptr;
  }
  TaskAppend(root, d->SharedMoDt);

  TaskAppend(root, ConstructTaskCMOP(Block<TaskCMOP>(), root));
  TaskAppend(root, ConstructTask3MFA(Block<Task3MFA>(), actor->skeletonModel, 0));

  if (!d->SharedMoHo) {
    ScopedThreadHeap last(LastHeapIndex());
    d->SharedMoHo = ConstructTaskMoHo(Block<TaskMoHo>(), root, state_data::kSharedMoHoEntries, 1);
  } else {
    d->SharedMoHo->command = PayloadOf<TaskCMMD>(root, kTagCMMD);
    d->SharedMoHo->motionControl = PayloadOf<TaskMCTL>(root, kTagMCTL);
    // Mended: the joints' bone matrices follow the new command's model. Left
    // in the first actor's model, the holder would pose a hidden actor and,
    // once that actor is deleted, write into freed blocks of its heap.
    RebindMoHoBoneMatrices(d->SharedMoHo);
  }
  if (!d->SharedMoHo) {
    // Every later task and the actor use the holder: without it, stop.
    EngineLog().warn("game state: no room for the shared 'MoHo' task; the director's slot stays empty");
    AbandonBuild(d, module, record, actor);
    return;
  }
  TaskAppend(root, d->SharedMoHo);
  d->SharedMoHo->placeModelRoot = 0;

  TaskInsertByOrder(root, ConstructTaskMoUp(Block<TaskMoUp>(), root), state_data::kMoUpOrder);
  TaskAppend(root, ConstructTaskSARA(Block<TaskSARA>(), actor, d->SharedMoHo->joints));
  TaskInsertByOrder(root, ConstructTaskCYLN(Block<TaskCYLN>(), actor), state_data::kCYLNOrder);
  TaskS4AT* s4at = ConstructS4atFor(Block<TaskS4AT>(), root);
  TaskAppend(root, s4at);
  TasklMoG* lmog = ConstructTasklMoG(Block<TasklMoG>(), actor);
  TaskInsertByOrder(root, lmog, state_data::klMoGOrder);
  actor->tasklMoG = lmog;
  TaskExAC* exac = ConstructTaskExAC(Block<TaskExAC>(), actor);
  if (actor->taskListE) {
    TaskAppend(actor->taskListE, exac);
  } else if (exac) {
    DeleteTask(exac, 1);  // no list to hold it
  }
  DirectorYieldPoint();

  TaskDRTR* drtr = ConstructTaskDRTR(Block<TaskDRTR>(), actor);
  TaskAppend(root, drtr);
  if (record->nodeCount > 0) {
    // The root's entries are the record's parts (its render-node entries).
    const SubModelDescriptor parts = SubModelsOfRecord(record);
    TaskSUBM* subm = ConstructTaskSUBM(Block<TaskSUBM>(), descriptor, &parts, actor);
    const uint32_t count = subm != nullptr ? subm->EntryCount() : 0;
    TaskAppend(root, subm);
    for (uint32_t i = 0; i < count; ++i) {
      DirectorYieldPoint();
      SetSubModelEnabledByIndex(subm, i, 1);
    }
  }
  DirectorYieldPoint();
  HandOverDrawSet(module, actor);
  DirectorYieldPoint();

  StoreWordAtG(&actor->statusRecord, 1);
  StoreWordAt(&actor->statusRecord, 1);
  SetBodyPresent(&actor->statusRecord, 1);
  StoreWordAtF(&actor->statusRecord, 1);
  StoreWordAtG(&actor->savedStatusRecord, actor->statusRecord.DrawFlagD);
  StoreWordAt(&actor->savedStatusRecord, actor->statusRecord.recordPresent);
  SetBodyPresent(&actor->savedStatusRecord, actor->statusRecord.bodyPresent);
  StoreWordAtF(&actor->savedStatusRecord, actor->statusRecord.DrawFlagC);
  actor->PlacementB = descriptor->placementB;
  actor->PlacementA = descriptor->placementA;
  actor->active() = 1;
  actor->BuildFlagB = 1;
  ConnectActorTasks(actor->taskLinks, actor);
  d->Slots[n].Actor = actor;
  DirectorYieldPoint();

  // The module's finishing work runs without the device.
  Renderer* renderer = gRenderer.load();
  ReleaseGraphicsDevice(renderer);
  FinishJobBody(module);
  AcquireGraphicsDevice(renderer);
  AttachActorDrawSet(actor->stateObject, actor);
}
