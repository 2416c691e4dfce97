// An object that is both a frame handler and a job handler, with a finished
// flag and the user it acts for, and the request-hub operations the system
// flows use. Both registrations live as long as the object.
#pragma once

#include <cstdint>

#include "screens/manager/handler_parts.h"

class ServiceHandlerPair : public ManagerFramePart, public ManagerJobPart {
 public:
  ServiceHandlerPair(HandlerGroup frameGroup, HandlerGroup jobGroup);
  ~ServiceHandlerPair() override;

  // A service request of kind a with text b and argument texts c, for the
  // pair's user, handed to the request hub (on the last heap); 1.
  virtual uint32_t SubmitHubRequest(int32_t a, int32_t b, const char* const* c);
  // 1 while the request hub has no pending operation (or no hub).
  virtual uint32_t IsRequestHubIdle();
  // The request hub's phase (result) word; 0 without a hub.
  virtual int32_t HubPhaseTest();
  // Lets the hub finish a pending operation; 1.
  virtual uint32_t PumpRequestHub();
  // 1 while the hub opens or closes; 0 without a hub.
  virtual uint32_t IsHubOpeningOrClosing();

  int32_t finished = 1;  // 1 idle or done; the owner's work clears it
  int32_t userIndex = -1;
};

void SetHandlerPairFinished(ServiceHandlerPair* pair);
