// The system flow controller: the game manager's controller of one
// asynchronous system operation (prepare, locate, finish, read), with its
// service words. The operations themselves belong to the system dialog
// flows, which are not built yet: this form keeps the words and the last
// operation it was asked to start with its arguments. Its two handler
// parts are not registered with the dispatcher here.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class SystemFlowController : public FrameHandler, public JobHandler {
 public:
  SystemFlowController();
  // DualHandlerDtor: the job part, then the frame part.
  ~SystemFlowController() override;

  virtual void FlowOpPrepare(uint32_t a, uint32_t b);
  virtual void FlowOpLocate(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                            uint32_t g, uint32_t h);
  virtual void FlowOpFinish(uint32_t a);
  virtual void FlowOpUnused();
  virtual void FlowOpRead(uint32_t a, void* buffer, uint32_t size);

  uint32_t ServiceBusy = 0;
  uint32_t ResultWordA = 0;
  uint32_t ResultWordB = 0;
  uint32_t RequestWord = 0;
  uint32_t ServiceAux = 0;
  uint32_t gateWord = 0;
  // The last operation started: 1 prepare, 2 locate, 3 finish, 4 read.
  uint32_t lastOperation = 0;
  uint32_t lastArguments[8] = {};
  void* lastBuffer = nullptr;
};

// ServiceBusy := 1, the gate word := the game root's gated word, ServiceAux
// := 0. (The service-request hub's wait is pumped by the hub, not built yet.)
void BeginServiceOperation(SystemFlowController* controller);
