// The service layer's operations on a flow owner's operation record: the end
// of a flow (BeginServiceOperation), the starts of the service requests and
// the service messages issued through the request hub. They belong to the
// front end's service helpers; they live beside the controller whose record
// they work on.
#pragma once

#include <cstdint>

class DualHandlerBase;

// settled := 1; the gate from the game root's gated word when that is not
// 0; quiet := 0; the hub's shown request answered with 0.
void BeginServiceOperation(DualHandlerBase* object);
// Before a service request: the record store's flag from the service data
// word, the settings block's service word and the statics status word
// cleared, the flow argument 0.
void ServiceRequestCheck(DualHandlerBase* object);
// 1 when a fight has counted its result in the records since the last
// ServiceRequestCheck (the start of the save that clears the records'
// changed mark), 0 otherwise: a match whose result no save holds yet.
uint32_t FightCountedSinceRecordsSave();
// ServiceRequestCheck, the argument stored, device-lost cleared; with the
// gated word: settled, result and declined cleared and the flow's operation
// begun (`OnServiceRequestBegun`); without: the operation ends at once with
// result 0.
void ServiceRequestBegin(DualHandlerBase* object, uint32_t argument);
// Device-lost cleared; the records operation begins when the stored rules
// ask for it, the store's flag (or else the statics status word) is set and
// the gated word is set (then ServiceRequestCheck first); else the operation
// ends at once with result and declined 0.
void CheckRecordsSignIn(DualHandlerBase* object);
// The root's loaded word and device-lost cleared; without the gated word the
// operation ends at once (result and declined 0); else settled, result and
// declined are cleared.
uint32_t PrepareServiceOperation(DualHandlerBase* object);
// A timed message (kind 1, five seconds of frames) or a plain one (kind 0)
// for the active user, handed to the hub (replacing a shown one).
void IssueServiceRequest(int32_t textId, const char* const* argTexts);
void ServiceRequestCall(int32_t textId, const char* const* argTexts);
// 1 while the hub's message timer runs (a message is shown, until it
// closes); 0 without a hub.
int32_t IsServiceMessageShowing();
