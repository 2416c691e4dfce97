// One step of a request as the game runs it: the library's update of the
// task table first, then the request's own step.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/tests/scripted_tasks.h"

namespace online_test {

inline uint32_t StepWithTasks(RequestBase* request) {
  UpdateTasks();
  return request->RequestStep();
}

}  // namespace online_test
