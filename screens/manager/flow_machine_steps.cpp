/*
 * Holds the step helpers that the save and load flows run on a SystemFlowController. A flow posts
 * a storage request, waits over repeated calls until the storage manager has nothing pending, then
 * reads the result and picks the next flowStep. The helpers share gStorageManager and the
 * controller's countdown, pending message and result fields. Waits never block: a helper that is
 * not ready leaves flowStep alone, so the same step runs again. PostHeld and HeldSettled belong
 * together, since one sets the storage hold flag and the other clears it.
 */
#include "screens/manager/detail/flow_machine_steps.h"

#include <cstdio>
#include <cstring>

#include "engine/game_root.h"
#include "engine/records/root_parts.h"
#include "engine/text/string_utils.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"

namespace md = manager_data;

namespace flow_steps {

int32_t ActiveUser() { return GetActiveUser(GetGameRoot()); }

// Without a manager this stays false, so a flow waiting on it does not move on.
bool StorageIdle() { return gStorageManager != nullptr && gStorageManager->pending.load() == 0; }

uint32_t StorageResult() { return gStorageManager != nullptr ? gStorageManager->status.load() : 0; }

uint32_t ManagerDevice() { return gStorageManager != nullptr ? gStorageManager->deviceId : 0; }

void SetManagerDevice(uint32_t device) {
  if (gStorageManager != nullptr) gStorageManager->deviceId = device;
}

bool Post(uint32_t code) { return PostFor(code, ActiveUser()); }

bool PostFor(uint32_t code, int32_t user) {
  return StorageRequest(gStorageManager, code, uint32_t(user)) != 0;
}

ServiceRequest MessageRequest(uint32_t kind, uint32_t textId, const char* const* arguments) {
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = int32_t(kind);
  request.textId = int32_t(textId);
  request.waitMode = 1;
  request.choice = 0;
  request.userIndex = ActiveUser();
  request.argTexts = arguments;
  return request;
}

void Notice(SystemFlowController* c, uint32_t textId) {
  if (c->ownerMessageMode != 0) {
    // messagePosted lets one request through; later notices are dropped while it stays set.
    if (c->messagePosted == 0) {
      c->messagePosted = 1;
      c->ownerRequest = MessageRequest(md::kNoticeKind, textId);
    }
  } else if (c->hubMode != 0 && gRequestHub != nullptr) {
    ServiceRequest request = MessageRequest(md::kNoticeKind, textId);
    AcceptServiceRequest(gRequestHub, &request);
  }
}

bool HubBusy(const SystemFlowController* c) {
  return c->hubMode != 0 && gRequestHub != nullptr && IsStateObjectInTransition(gRequestHub) != 0;
}

void Box(SystemFlowController* c, uint32_t kind, uint32_t textId) {
  ShowSystemMessageBox(c, kind, textId, nullptr, 0);
}

void Schedule(SystemFlowController* c, uint32_t kind, uint32_t textId, const char* argument,
              uint32_t argumentCount, uint32_t next) {
  c->pending.kind = kind;
  c->pending.textId = textId;
  // Keeps the pointer, not a copy, so the text must live until ShowScheduled has used it.
  c->pending.argList[0] = argumentCount > 0 ? argument : nullptr;
  c->pending.argList[1] = nullptr;
  c->pending.argList[2] = nullptr;
  c->pending.argCount = argumentCount;
  c->pending.nextStep = next;
}

void ShowScheduled(SystemFlowController* c) {
  // The step advances only when the box is accepted; a refused one is tried again on the next
  // call.
  if (ShowSystemMessageBox(c, c->pending.kind, c->pending.textId, c->pending.argList, c->pending.argCount) !=
      0) {
    c->flowStep = c->pending.nextStep;
  }
}

bool CountedDown(SystemFlowController* c) {
  // Starting from 2, the first call leaves 1 and answers false, the second leaves 0 and answers
  // true; it then stays true.
  if (c->countdown > 0) --c->countdown;
  return c->countdown <= 0;
}

void SwitchToFlowDevice(SystemFlowController* c) {
  // Call once per RestoreDevice: a second switch would overwrite savedDevice with the flow's own
  // device.
  c->savedDevice = ManagerDevice();
  c->deviceSwitched = 1;
  SetManagerDevice(c->device);
}

void RestoreDevice(SystemFlowController* c) {
  if (c->deviceSwitched == 0) return;
  SetManagerDevice(c->savedDevice);
  c->deviceSwitched = 0;
}

void EndFlow(SystemFlowController* c) {
  BeginServiceOperation(c);
  c->flowCode = 0;
}

bool BufferMissing(SystemFlowController* c, uint32_t endStep) {
  if (c->buffer != nullptr) return false;
  c->result = 0;
  c->flowStep = endStep;
  return true;
}

bool PostHeld(SystemFlowController* c, uint32_t code, int32_t countdown, uint32_t next) {
  // A refused post changes nothing, so the caller's step simply repeats.
  if (!Post(code)) return false;
  if (code == md::kSavedGameWriteRequest) NoteSavedGameWritePosted(c);
  SetTitleControlFlag(md::kHoldStorage);
  c->countdown = countdown;
  c->flowStep = next;
  return true;
}

bool HeldSettled(SystemFlowController* c) {
  // The countdown is tested first, so it runs down even while storage is still busy; both must be
  // finished.
  if (!CountedDown(c) || !StorageIdle()) return false;
  ClearTitleControlFlag(md::kHoldStorage);
  PumpSystemFlowOp(c);
  return true;
}

void ScheduleWriteOutcome(SystemFlowController* c, const WriteOutcome& outcome, uint32_t showStep) {
  const uint32_t r = StorageResult();
  if (r == StorageWritten) {
    Schedule(c, 1, outcome.writtenText, nullptr, 0, outcome.writtenStep);
  } else if (r == StorageWriteDeviceGone) {
    c->deviceLost = 1;
    Schedule(c, 1, outcome.deviceGoneText, nullptr, 0, outcome.failedStep);
  } else {
    Schedule(c, 1, outcome.failedText, nullptr, 0, outcome.failedStep);
  }
  // The outcome's own step waits in pending.nextStep and takes effect once showStep has shown the
  // message.
  c->flowStep = showStep;
}

void BoxWriteOutcome(SystemFlowController* c, uint32_t writtenText, uint32_t writtenStep,
                     uint32_t deviceGoneStep, uint32_t fullStep, uint32_t failedStep) {
  const uint32_t r = StorageResult();
  if (r == StorageWritten) {
    Box(c, 1, writtenText);
    c->flowStep = writtenStep;
  } else if (r == StorageWriteDeviceGone) {
    Box(c, 1, md::kMsgDeviceRemoved);
    c->deviceLost = 1;
    c->flowStep = deviceGoneStep;
  } else if (r == StorageDeviceFull) {
    // A full device has its own step, so a flow can offer another device instead of ending in the
    // general failure.
    Box(c, 1, md::kMsgNoFreeSpace);
    c->flowStep = fullStep;
  } else {
    Box(c, 1, md::kMsgDeviceUnusable);
    c->flowStep = failedStep;
  }
}

void SetSizeArgument(SystemFlowController* c, uint32_t value, const char* format) {
  // Sixteen bytes hold the largest value, 4294967295, with its terminator.
  char digits[16] = {};
  std::snprintf(digits, sizeof digits, "%u", value);
  std::memset(c->pending.numberText, 0, sizeof c->pending.numberText);
  FormatString(c->pending.numberText, sizeof c->pending.numberText, format, digits);
}

}  // namespace flow_steps
