// Effect commands: numbered operations and questions on the items of the
// loaded sets, sent through the slot manager; starts and state changes are
// told to the listener lists unless the command is quiet.
#pragma once

#include <cstdint>

#include "render/effects/effect_slot_manager.h"

inline constexpr uint8_t kEffectEverySlot = 16;
inline constexpr uint8_t kEffectEveryItem = 255;

struct EffectCommand {
  uint8_t slot;  // 0..15, 16 = every slot
  uint8_t item;  // 0..254, 255 = every item
  uint32_t valueA;
  uint32_t valueB;
  uint32_t valueC;
  uint32_t quiet;  // non-zero: no notification
};

struct EffectNotification {
  uint8_t slot;
  uint8_t item;
  uint8_t b;
  uint32_t valueA;
};

using EffectListenerCallback = void (*)(uint32_t context, void* list, const void* record);
struct EffectListener {
  uint32_t context;
  EffectListenerCallback callback;
};

// A growable list of listeners.
struct EffectListenerList {
  EffectListener* storage;
  uint32_t count;
  uint32_t capacity;
};

struct ListenerLists {
  EffectListenerList lists[3];  // 0 starts, 1 state changes, 2 request starts
};

extern ListenerLists* gListenerLists;

void CreateListenerLists();
void DestroyListenerLists();
// Calls every entry, first to last, the count re-read before each step.
void CallListeners(EffectListenerList* list, const void* record);

// The commands a slot's items take (SendEffectCommand's code); the three
// queries answer 1 for an item that is so.
enum EffectSlotCommand : uint32_t {
  kSlotCommandStart = 0,
  kSlotCommandEndEmission = 1,
  kSlotCommandReset = 2,
  kSlotCommandKeepState = 3,
  kSlotCommandReleaseState = 4,
  kSlotCommandIsActive = 5,
  kSlotCommandIsRunning = 6,
  kSlotCommandStop = 7,
  kSlotCommandHasLongKeyFrame = 8,
};
uint32_t SendEffectCommand(uint32_t code, const EffectCommand* command);
uint32_t ApplyEffectCommandToSlot(const EffectSlotEntry* entry, uint32_t code, const EffectCommand* command);
void NotifyEffectCommandListeners(uint32_t code, const EffectCommand* command);
uint32_t SendEffectStart(const EffectCommand* command);
uint32_t SendEffectEndEmission(const EffectCommand* command);
uint32_t SendEffectReset(const EffectCommand* command);
uint32_t SendEffectStop(const EffectCommand* command);
uint32_t IsEffectItemActive(uint8_t slot, uint8_t item);
void RunEffectItemAt(EffectSet* set, uint32_t item, const Matrix4& transform);
void RunEffectItemInSlot(uint32_t slot, uint32_t item, const Matrix4& transform);
// Commands 3 and 4 (SetEffectInstanceFlag): writes the flag into the
// keep-state word of the item's current game block when the item is below
// the set's count; otherwise does nothing.
void SetEffectItemStageFlag(EffectSet* set, uint32_t item, uint32_t flag);
