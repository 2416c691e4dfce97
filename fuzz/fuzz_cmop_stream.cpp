// 'CMOP' key streams: the input is a key bank ('sKMY' layout); the stream of
// its first motion is played on each track for 40 updates at 60 Hz and at
// 50 Hz onto a '3MFA' task, in every mode.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/heap_object.h"
#include "fuzz/fuzz_heaps.h"
#include "match/fighter/keyed_tables.h"
#include "match/joints/task_3mfa.h"
#include "match/joints/task_cmop.h"
#include "render/display_timing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  const std::vector<uint8_t> bytes(data, data + size);
  MotionBank bank;
  if (!FillSkmySbmyRecord(&bank, bytes)) return 0;
  MotionTable table;
  table.banks[0] = &bank;
  gKeyStreamBanks[kCmopKeyStreamBank] = &table;
  const MotionEntryRef first = GetKeyedEntryByNumber(&table, 0);
  if (first) {
    const uint32_t key = MotionEntryKey(first);
    TaskBase root(0);
    auto* mfa = NewHeapObject<Task3MFA>(nullptr, 0);
    auto* cmop = NewHeapObject<TaskCMOP>(&root);
    if (mfa != nullptr && cmop != nullptr) {
      TaskAppend(&root, mfa);
      TaskAppend(&root, cmop);
      cmop->task3MFA = mfa;
      for (uint32_t rate : {60u, 50u}) {
        gDisplayTiming.frameRate = rate;
        gDisplayTiming.frameStep = rate == 60 ? 1.0f : 1.2f;
        for (int32_t mode : {0, 1, 3}) {
          SetCmopMode(cmop, mode);
          for (int32_t track : {0, 1, 2})
            CmopParamRun(cmop, track, int32_t(key >> 16), -1, int32_t((key >> 8) & 0xFF),
                         int32_t(key & 0xFF));
          cmop->streamId[3] = cmop->streamId[0];
          cmop->streamSubA[3] = cmop->streamSubA[0];
          cmop->streamSubB[3] = cmop->streamSubB[0];
          for (int u = 0; u < 40; ++u) TaskCMOPUpdate(cmop);
        }
      }
    }
    DeleteTaskList(&root);
  }
  gKeyStreamBanks[kCmopKeyStreamBank] = nullptr;
  return 0;
}
