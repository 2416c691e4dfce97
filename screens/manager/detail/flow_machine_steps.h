// The small steps every flow machine shares: the storage manager's words,
// posting a request, the hold bits, the notice, the scheduled message, the
// countdown and the end of a flow.
#pragma once

#include <cstdint>

#include "engine/storage/storage_manager.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/service_request.h"

namespace flow_steps {

// The active user (the game root's first word).
int32_t ActiveUser();
// The storage manager's idle test (no manager counts as busy: nothing can be
// posted to it) and its last result.
bool StorageIdle();
uint32_t StorageResult();
uint32_t ManagerDevice();
void SetManagerDevice(uint32_t device);
// Posts a request for the active user; true when the manager took it.
bool Post(uint32_t code);
bool PostFor(uint32_t code, int32_t user);
// A message of the kind and text for the active user that waits for its
// answer, with its argument texts.
ServiceRequest MessageRequest(uint32_t kind, uint32_t textId, const char* const* arguments = nullptr);
// The notice of kind 6 before a storage command: posted once in owner-
// message mode, handed to the hub in hub mode, nothing on the console.
void Notice(SystemFlowController* c, uint32_t textId);
// True while the flow must wait for the hub's opening or closing.
bool HubBusy(const SystemFlowController* c);
// A message box without arguments (its answer is not looked at).
void Box(SystemFlowController* c, uint32_t kind, uint32_t textId);
void Schedule(SystemFlowController* c, uint32_t kind, uint32_t textId, const char* argument,
              uint32_t argumentCount, uint32_t next);
// The show step: the scheduled message; the step moves on once it was shown.
void ShowScheduled(SystemFlowController* c);
// Counts the countdown down; true once it is 0 or less.
bool CountedDown(SystemFlowController* c);
// The device switch of a flow that works on its own device, and its undo.
void SwitchToFlowDevice(SystemFlowController* c);
void RestoreDevice(SystemFlowController* c);
// BeginServiceOperation and flow code 0.
void EndFlow(SystemFlowController* c);
// A flow buffer that could not be allocated: the flow goes to `endStep`
// with result 0. True when the buffer is missing.
bool BufferMissing(SystemFlowController* c, uint32_t endStep);
// Posts a storage command that holds the title's storage bit while it runs:
// on success the bit is set, the countdown armed and the flow moves to
// `next`. True when the manager took the command.
bool PostHeld(SystemFlowController* c, uint32_t code, int32_t countdown, uint32_t next);
// The wait for a held command: true once the countdown ran out and the
// manager is idle; then the bit is cleared and the notice let go.
bool HeldSettled(SystemFlowController* c);
// The texts and steps of a finished image write's message.
struct WriteOutcome {
  uint32_t writtenText, deviceGoneText, failedText;
  uint32_t writtenStep, failedStep;
};
// The message of a finished image write (the device marked lost when it was
// removed), to be shown at `showStep`.
void ScheduleWriteOutcome(SystemFlowController* c, const WriteOutcome& outcome, uint32_t showStep);
// The same message as a box, with a step for a full device as well.
void BoxWriteOutcome(SystemFlowController* c, uint32_t writtenText, uint32_t writtenStep,
                     uint32_t deviceGoneStep, uint32_t fullStep, uint32_t failedStep);
// The size text (KB or MB) in the pending message's number text, as its one
// argument.
void SetSizeArgument(SystemFlowController* c, uint32_t value, const char* format);

}  // namespace flow_steps
