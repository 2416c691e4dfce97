#include "match/actors/setup_actor_tasks.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/task_cmif.h"

void SetupActorTasks(TaskBase* head) {
  auto* actor = dynamic_cast<Actor*>(CharacterOf(head));
  if (actor == nullptr) return;
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(actor->heapCategory);
  // A root-slot index outside 0..32 selects root slot 0.
  const int32_t index = actor->rootSlot >= 0 && actor->rootSlot <= 32 ? actor->rootSlot : 0;
  const RootSlotEntry* slot = GetGameRoot() != nullptr ? GetRootSlot(index) : nullptr;
  const uint32_t slotWord = slot != nullptr ? slot->U32(SlotDataLayout::kSlotWord) : 0;
  const uint8_t slotByte = slot != nullptr ? slot->U8(SlotDataLayout::kSlotByte) : 0;
  const uint8_t setting = slot != nullptr ? slot->U8(kRootSlotCmifSettingByte) : 0;
  if (FindActorCmifTask(actor) == nullptr) {
    if (auto* task =
            NewHeapObject<TaskCMIF>(actor, slotWord & 0xFFFFu, uint32_t(slotByte), actor->heapCategory))
      AddToAuxList(actor, task);
  }
  SetActorCmifLevel(actor, setting);
  SetThreadHeap(previous);
}
