// The 'S4AT' event runner over a stream from the motion data, on a fighter
// with the tasks its operations reach. Input: a control byte (bit 0: a
// length table of 256 bytes follows instead of the title's; bits 1-2: the
// receiver's gate state), then the event stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "fuzz/fuzz_heaps.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/match_builder.h"
#include "match/contacts/task_cnsp.h"
#include "match/events/task_cvib.h"
#include "match/events/task_s4at.h"
#include "match/ik/task_ikte.h"
#include "match/joints/task_cmop.h"
#include "match/match_scene_data.h"
#include "match/motion/task_mctl.h"

namespace {

template <typename T, typename... Args>
void AddTask(TaskBase* list, uint32_t order, Args&&... args) {
  if (T* t = NewHeapObject<T>(static_cast<Args&&>(args)...)) TaskInsertByOrder(list, t, order);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (size == 0) return 0;
  const uint8_t control = data[0];
  const uint8_t* table = kS4atRecordLengths.data();
  size_t offset = 1;
  if ((control & 1) != 0) {
    if (size < 1 + kS4atOpcodeCount) return 0;
    table = data + 1;
    offset += kS4atOpcodeCount;
  }
  // An exact copy, so that a read past the stream shows.
  const std::vector<uint8_t> stream(data + offset, data + size);

  TaskBase sceneRoot(0);
  GlobalTaskListHolder holder{&sceneRoot};
  GlobalTaskList = &holder;
  if (TaskCVIB* gate = NewHeapObject<TaskCVIB>()) GlobalTaskListAppend(gate);
  {
    Actor fighter;
    Actor other;
    fighter.tableIndex = 0;
    fighter.motionTaskList = NewHeapObject<TaskBase>(0u);
    fighter.partner = &other;
    fighter.opponent = &other;
    SetActorTableEntry(0, &fighter);
    SetActorTableEntry(1, &other);
    TaskMCTL* mctl = NewHeapObject<TaskMCTL>(&fighter, nullptr);
    if (mctl != nullptr) TaskInsertByOrder(&fighter.taskRoot, mctl, 10);
    AddTask<TaskCMOP>(&fighter.taskRoot, 12, &fighter.taskRoot);
    AddTask<TaskIKTE>(&fighter.taskRoot, 20, &fighter, nullptr);
    AddTask<TaskCNSP>(&fighter.taskRoot, 21, &fighter, nullptr);
    if (TaskS4AT* task = CreateS4atTask(&fighter, 1)) {
      task->gateState = (control >> 1) & 3;
      task->RunS4atEvents(int32_t(stream.size()), stream.empty() ? nullptr : stream.data(), table, -1, 1);
    }
    ClearActorTable();
  }
  DeleteTaskList(&sceneRoot);
  GlobalTaskList = nullptr;
  return 0;
}
