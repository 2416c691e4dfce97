// The system services' top-level sequence (id 8, the sequence-select menu)
// and the listener the boot registers for sequence changes.
//
// The menu keeps a cursor over a table of launch entries, moves it with two
// pad buttons, arms the entry under it with a third and, a few quiet frames
// later, deletes itself and calls the entry's launch function, which makes
// the next sequence. It draws two flat-coloured passes and no entry text.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"
#include "engine/foundation/dispatcher_slot_listener.h"
#include "screens/services/boot_services_data.h"

class NamedParamBlock;

// A launch entry: a word the menu does not read, the enabled word, and the
// function that makes the next sequence (called with null).
struct SequenceSelectEntry {
  uint32_t word = 0;
  uint32_t enabled = 0;
  void (*launch)(void* argument) = nullptr;
};
inline constexpr uint32_t kSequenceSelectCapacity = 40;
// The table and its count are the game's data: the boot fills them.
extern SequenceSelectEntry SequenceSelectTable[kSequenceSelectCapacity];
extern uint32_t SequenceSelectCount;
// Copies up to the capacity; the count follows.
void SetSequenceSelectTable(const SequenceSelectEntry* entries, uint32_t count);

// What the menu uses of layers above it (the boot installs them; absent:
// the resource locator counts as loaded, nothing is notified or finished).
struct SequenceSelectHooks {
  uint32_t (*managerListLoaded)() = nullptr;  // IsManagerListNonEmpty
  void (*notifyPairedHandlers)(int32_t value) = nullptr;
  void (*finishOverlay)() = nullptr;  // FinishOverlay on the front end's overlay
};
void SetSequenceSelectHooks(const SequenceSelectHooks& hooks);
const SequenceSelectHooks& GetSequenceSelectHooks();

class SequenceSelectMenu final : public Sequence {
 public:
  // ConstructSequenceSelectMenu's body.
  SequenceSelectMenu();
  // Deletes the input block.
  ~SequenceSelectMenu() override;
  void OnFrameStart() override;  // SequenceSelectUpdate
  void OnFrameEnd() override;    // SequenceSelectDraw

  int32_t countdown = 3;
  int32_t cursor = 0;
  NamedParamBlock* input = nullptr;
  uint32_t armed = 0;
};

void ConstructSequenceSelectMenu(void* memory);
// Input and launch, once per frame: nothing while the paired host is not
// ready or the locator's list is not loaded. The launch deletes the menu.
void SequenceSelectUpdate(SequenceSelectMenu* menu);
void SequenceSelectDraw(SequenceSelectMenu* menu);

// The sequence-change listener the boot installs: on every change of the
// current sequence it rebuilds the job groups' prologues on heap 0.
class SystemSequenceListener final : public SequenceListener {
 public:
  void OnSequenceChange() override;  // RebuildJobGroupPrologues
};

// Which prologue group g gets (a pure function of the number).
JobGroupPrologueKind JobGroupKind(uint32_t group);
// Every prologue deleted, then one made for every group of the dispatcher
// whose kind asks for one (a failed allocation leaves that group without).
void RebuildJobGroupPrologues();
// The prologues: A resets the worker's render state, B also turns the
// alpha test off.
class GroupPrologueA final : public DispatcherSlotListener {
 public:
  explicit GroupPrologueA(uint32_t group) : DispatcherSlotListener(group, 1) {}
  void BeginGroup() override;  // RunGroupPrologueA
};
class GroupPrologueB final : public DispatcherSlotListener {
 public:
  explicit GroupPrologueB(uint32_t group) : DispatcherSlotListener(group, 1) {}
  void BeginGroup() override;  // RunGroupPrologueB
};
