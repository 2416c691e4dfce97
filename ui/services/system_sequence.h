// The system services' top-level sequence (id 8, the sequence-select menu)
// and the listener the boot registers for sequence changes. The sequence
// becomes current when constructed; its menu is built by a later subsystem.
#pragma once

#include "engine/core/sequence.h"
#include "engine/foundation/dispatcher_slot_listener.h"
#include "ui/services/boot_services_data.h"

class SystemSequence8 final : public Sequence {
 public:
  SystemSequence8();
};

void ConstructSequence8(void* memory);
// The front end's name for the same constructor (its mode switch, mode 7).
inline void CreateSequence8(void* memory) { ConstructSequence8(memory); }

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
