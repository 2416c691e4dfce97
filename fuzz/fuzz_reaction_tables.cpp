// The figure-reaction data of a stage: the settings entry (control 5) or a
// range table (control 0..4, the table k), then the entry. The task is set
// up over twenty groups and runs its dispatcher and state machine for a
// few frames with the fighter in each range.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "fuzz/fuzz_heaps.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/motion/element_set_record.h"
#include "match/motion/stage/task_auem.h"
#include "match/motion/stage/task_c3dd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (size == 0) return 0;
  const int32_t control = data[0] & 7;
  // An exact copy, so that a read past the entry shows.
  const std::vector<uint8_t> entry(data + 1, data + size);
  TaskC3DD display;
  for (int32_t j = 0; j < kAuemGroups; ++j) display.slots[j] = NewHeapObject<ElementSetRecord>();
  auto auem = std::make_unique<TaskAUEM>(&display);
  if (control == 5) {
    LoadAuemSettings(auem.get(), entry);
  } else {
    LoadAuemRangeTable(auem.get(), control, entry);
  }
  Actor fighter;
  SetActorTableEntry(0, &fighter);
  for (int32_t frame = 0; frame < 30; ++frame) {
    const AuemRangeTable& table = auem->rangeTables[control < 5 ? control : 0];
    fighter.actionId = table.count > 0 ? table.records[frame % table.count].firstId : frame;
    auem->Visit();
  }
  TriggerAuemReaction(auem.get(), 1, 2, 50);
  SetActorTableEntry(0, nullptr);
  return 0;
}
