// The 'CNSP' task's channel progress, which lives with the limb solver that
// reads it.
#include "match/contacts/task_cnsp.h"
#include "match/ik/ikte_data.h"
#include "render/display_timing.h"

void TaskCNSP::AdvanceChannelRatios() {
  for (uint32_t k = 0; k < kContactSlotCount; ++k) {
    timerA[k] = timerA[k] + gDisplayTiming.frameStep;
    ratioA[k] =
        durationA[k] > kCnspDurationThreshold && timerA[k] < durationA[k] ? timerA[k] / durationA[k] : 1.0f;
    ratioB[k] =
        durationB[k] > kCnspDurationThreshold && timerB[k] < durationB[k] ? timerB[k] / durationB[k] : 1.0f;
    channelWord[k] = 0;
  }
}

void TaskCNSP::Visit() { AdvanceChannelRatios(); }
