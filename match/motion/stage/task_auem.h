// The figure-reaction task 'AUEM' (`AuemSingleton`, the stage event target
// of the figure events): its reaction trigger. Choosing and playing the
// figures' reactions belong to the reaction dispatcher, which is not built
// yet; this form keeps the triggers it is given.
#pragma once

#include <cstdint>

struct TaskAUEM {
  uint32_t triggerCount = 0;
  int32_t lastMode = 0;
  int32_t lastValue = 0;
  int32_t lastPercent = 0;
};

// Null while absent.
inline TaskAUEM* AuemSingleton = nullptr;

// `StartStageFigureEvent`: records the trigger (mode, value, percent).
inline void TriggerAuemReaction(TaskAUEM* auem, int32_t mode, int32_t value, int32_t percent) {
  if (auem == nullptr) return;
  ++auem->triggerCount;
  auem->lastMode = mode;
  auem->lastValue = value;
  auem->lastPercent = percent;
}
