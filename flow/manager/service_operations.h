// The service layer's operations on a flow owner's operation record: the end
// of a flow (BeginServiceOperation), the starts of the service requests and
// the service messages issued through the request hub. They belong to the
// front end's service helpers; they live beside the controller whose record
// they work on.
#pragma once

#include <cstdint>

class DualHandlerBase;
class SystemFlowController;

// settled := 1; the gate from the game root's gated word when that is not
// 0; quiet := 0; the hub's shown request answered with 0.
void BeginServiceOperation(DualHandlerBase* object);
// The argument stored, device-lost cleared; with the gated word: settled,
// result and declined cleared and the owner's operation 6 called (its flow
// starts); without: the operation ends at once with result 0.
uint32_t ServiceRequestBegin(DualHandlerBase* object, uint32_t argument);
// The records check of the service layer: device-lost cleared, then begun as
// ServiceRequestBegin does.
uint32_t CheckRecordsSignIn(DualHandlerBase* object);
// The root's loaded word and device-lost cleared; without the gated word the
// operation ends at once (result and declined 0); else settled, result and
// declined are cleared.
uint32_t PrepareServiceOperation(DualHandlerBase* object);
// A timed message (kind 1, five seconds of frames) or a plain one (kind 0)
// for the active user, handed to the hub (replacing a shown one).
void IssueServiceRequest(int32_t textId, const char* const* argTexts);
void ServiceRequestCall(int32_t textId, const char* const* argTexts);
// Before a new operation: the owner's posted message and its request are
// cleared, so that no answer of an earlier operation is taken for the new one.
void ServiceRequestCheck(SystemFlowController* controller);
