// The hub's system operation: one more task of the task set, started for a
// subject by StartSystemTask and refused while any task of the set runs.
// Its result word is written when it ends, unless the owner released the
// word first. On the desktop the operation ends at its next step with
// result 0; tests script its pending steps, result and failure
// (SystemTaskScript).
#pragma once

#include <cstdint>

#include "screens/services/tasks/system_task.h"

class SystemOperationTask final : public SystemTask {
 public:
  int32_t Poll() override { return done; }
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  void* subject = nullptr;
  int32_t* result = nullptr;
  int32_t pendingSteps = 0;
  int32_t done = 0;
};
