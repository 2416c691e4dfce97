/*
 * Carries numbered commands to the items of loaded effect sets and reports starts and stops to
 * listeners. SendEffectCommand picks the slot or slots, ApplyEffectCommandToSlot acts on one item
 * of a slot's set, and NotifyEffectCommandListeners then runs with the caller's own command.
 * Without a slot manager nothing is applied or notified; without listener lists, commands still
 * apply but nobody is told.
 */
#include "render/effects/effect_commands.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"

ListenerLists* gListenerLists = nullptr;

namespace {

inline constexpr uint32_t kInitialListenerCapacity = 4;

// Tries indices 0 to 254, since 255 is the every-item mark; indices past the set's count answer 0
// and change nothing. The first 1 ends the loop, and only the queries give 1, so a state-changing
// command reaches the whole set.
uint32_t ApplyToItems(const EffectSlotEntry* entry, uint32_t code, EffectCommand* local) {
  for (uint32_t item = 0; item < 255; ++item) {
    local->item = uint8_t(item);
    if (ApplyEffectCommandToSlot(entry, code, local)) return 1;
  }
  return 0;
}

// Each list starts empty with room for kInitialListenerCapacity listeners
// (none when that block cannot be had).
ListenerLists* ConstructListenerLists(void* memory) {
  auto* lists = static_cast<ListenerLists*>(memory);
  for (EffectListenerList& l : lists->lists) {
    l.storage =
        static_cast<EffectListener*>(NewArrayBlock(kInitialListenerCapacity * sizeof(EffectListener)));
    l.count = 0;
    l.capacity = l.storage ? kInitialListenerCapacity : 0;
  }
  return lists;
}

}  // namespace

void CreateListenerLists() {
  if (gListenerLists) return;
  // Must come before the creation, so that the lists' blocks are requested with heap 0 as the
  // thread's heap.
  ScopedThreadHeap scope(0);
  CreateHeapSingleton(gListenerLists, &ConstructListenerLists);
}

void DestroyListenerLists() {
  DestroyHeapSingleton(gListenerLists, [](ListenerLists* lists) {
    for (int i = 2; i >= 0; --i) HeapFree(lists->lists[i].storage, kAllocArray);
  });
}

void CallListeners(EffectListenerList* list, const void* record) {
  for (uint32_t i = 0; i < list->count; ++i)
    list->storage[i].callback(list->storage[i].context, list, record);
}

void SetEffectItemStageFlag(EffectSet* set, uint32_t item, uint32_t flag) {
  if (set && set->items && item < set->itemCount) set->items[item].SetKeepStateWord(flag);
}

uint32_t ApplyEffectCommandToSlot(const EffectSlotEntry* entry, uint32_t code, const EffectCommand* command) {
  if (!entry || !entry->set) return 0;
  EffectSet* set = entry->set;
  uint32_t i = command->item;
  // Rejecting larger codes here leaves kSlotCommandHasLongKeyFrame as the only one to reach the
  // default case.
  if (code > kSlotCommandHasLongKeyFrame || i >= set->itemCount || !set->items) return 0;
  DataFileLoader& item = set->items[i];
  switch (code) {
    case kSlotCommandStart:
      set->startB[i] = uint8_t(command->valueB);
      set->startC[i] = command->valueC;
      set->active[i] = 1;
      item.StartEffect(command->valueB, command->valueC);
      item.SetEffectUserWord(command->valueA);
      // 0 even though the start was carried out: a 1 would end an every-item or every-slot send
      // early. The result therefore carries an answer only for queries.
      return 0;
    case kSlotCommandEndEmission:
      // The active mark stays set here, as it does for reset and stop, so kSlotCommandIsActive can
      // still answer 1 afterwards.
      item.EndEmission();
      return 0;
    case kSlotCommandReset:
      item.ResetEffect();
      return 0;
    case kSlotCommandKeepState:
      SetEffectItemStageFlag(set, i, 1);
      return 0;
    case kSlotCommandReleaseState:
      SetEffectItemStageFlag(set, i, 0);
      return 0;
    case kSlotCommandIsActive:
      return set->active[i] != 0 ? 1 : 0;
    case kSlotCommandIsRunning:
      return set->active[i] != 0 && item.QueryEffectState() != 0 ? 1 : 0;
    case kSlotCommandStop:
      item.StopEffect();
      return 0;
    default:  // kSlotCommandHasLongKeyFrame
      return set->active[i] != 0 && item.HasLongKeyFrame() ? 1 : 0;
  }
}

void NotifyEffectCommandListeners(uint32_t code, const EffectCommand* command) {
  if (command->quiet != 0 || !gListenerLists) return;
  // One record per command, not per item: a send to every slot is reported with slot 16 as given.
  // The record lives on the stack, so a listener must copy what it keeps.
  EffectNotification record{command->slot, command->item, uint8_t(command->valueB), command->valueA};
  if (code == kSlotCommandStart)
    CallListeners(&gListenerLists->lists[0], &record);
  else if (code == kSlotCommandEndEmission || code == kSlotCommandReset || code == kSlotCommandStop)
    CallListeners(&gListenerLists->lists[1], &record);
}

uint32_t SendEffectCommand(uint32_t code, const EffectCommand* command) {
  if (!gEffectSlotManager) return 0;
  // ApplyToItems overwrites the item field, so it works on a copy and the listeners still get the
  // caller's value.
  EffectCommand local = *command;
  uint32_t result = 0;
  if (local.slot == kEffectEverySlot) {
    // Every item of each loaded set is addressed, whatever the command's item says. A query
    // answered 1 in slot 3 leaves slots 4 to 15 unasked.
    for (uint32_t s = 0; s < kEffectSlotCount && result == 0; ++s) {
      EffectSlotManager* m = gEffectSlotManager;  // read again after each slot
      if (!m) break;
      const EffectSlotEntry* entry = &m->slots[s];
      if (!entry->set) continue;
      result = ApplyToItems(entry, code, &local);
    }
  } else {
    if (local.slot > kEffectEverySlot) return 0;
    const EffectSlotEntry* entry = &gEffectSlotManager->slots[local.slot];
    if (!entry->set) return 0;
    if (local.item == kEffectEveryItem)
      result = ApplyToItems(entry, code, &local);
    else
      result = ApplyEffectCommandToSlot(entry, code, &local) ? 1 : 0;
  }
  // Runs after the items have changed. The early returns above, such as for an empty slot, skip
  // it, but an item index beyond the set's count does not.
  NotifyEffectCommandListeners(code, command);
  return result;
}

uint32_t SendEffectStart(const EffectCommand* c) { return SendEffectCommand(kSlotCommandStart, c); }
uint32_t SendEffectEndEmission(const EffectCommand* c) {
  return SendEffectCommand(kSlotCommandEndEmission, c);
}
uint32_t SendEffectReset(const EffectCommand* c) { return SendEffectCommand(kSlotCommandReset, c); }
uint32_t SendEffectStop(const EffectCommand* c) { return SendEffectCommand(kSlotCommandStop, c); }

// With item 255 or slot 16 this asks whether at least one of the addressed items is active.
uint32_t IsEffectItemActive(uint8_t slot, uint8_t item) {
  EffectCommand c{slot, item, 0, 1, 0, 0};
  return SendEffectCommand(kSlotCommandIsActive, &c);
}

void RunEffectItemAt(EffectSet* set, uint32_t item, const Matrix4& transform) {
  if (set && set->items && item < set->itemCount) set->items[item].SetEffectWorldMatrix(transform);
}

void RunEffectItemInSlot(uint32_t slot, uint32_t item, const Matrix4& transform) {
  EffectSlotManager* m = gEffectSlotManager;
  // Only the low byte counts, so 0x103 means slot 3. The every-slot value 16 is refused below, and
  // item 255 is an ordinary index here.
  slot &= 0xFF;
  if (!m || slot > 15 || !m->slots[slot].set) return;
  RunEffectItemAt(m->slots[slot].set, item & 0xFF, transform);
}
