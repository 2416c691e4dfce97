/*
 * Turns a caller's request into one of the controller's numbered flows, or into one of its virtual
 * item-loader operations. The request functions pick a flow code, ask for the flow to start, and
 * write the caller's arguments into the controller only once the start is granted. A refused
 * request answers 0 and writes nothing of its own, so the arguments of the running flow stay
 * intact. The machines later read those fields step by step as the flow is dispatched. The
 * BeginFlow wrappers at the end take another path: they check the system services, reset the
 * operation record and then call the virtual operation, with no answer to the caller.
 */
#include "screens/manager/system_flow_requests.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/game_root.h"
#include "engine/records/gated_word.h"
#include "engine/text/string_utils.h"
#include "screens/manager/detail/flow_machine_steps.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/service_operations.h"

namespace md = manager_data;

namespace {

// The flows that work on the storage device use the manager's device when
// the controller has none of its own (checked silently, no selector).
void TakeOverRequestDevice(SystemFlowController* c) {
  // A device the controller already holds is kept, and useSelector then stays as it is.
  if (c->device != 0) return;
  c->useSelector = 0;
  c->device = flow_steps::ManagerDevice();
}

// The item's name: the caller's text, bounded; a text that does not fit
// leaves no name rather than the previous request's.
void SetRequestContentText(SystemFlowController* c, const char* text, const char* defaultText) {
  // The whole array is cleared first, so no tail of a longer earlier name remains behind a shorter
  // one.
  std::memset(c->displayName, 0, sizeof c->displayName);
  if (text == nullptr) {
    // The default stands in for a null text only; an empty text is copied as it is.
    FormatString(c->displayName, sizeof c->displayName, "%s", defaultText);
    return;
  }
  // A nonzero answer means the text did not fit. The array has 128 bytes, so 127 characters and
  // the terminator are the most it takes.
  if (CopyStringSafe(c->displayName, int32_t(sizeof c->displayName), text) != 0) {
    std::memset(c->displayName, 0, sizeof c->displayName);
    EngineLog().warn("system flow {}: content text longer than {} characters, left empty", c->flowCode,
                     sizeof c->displayName - 1);
  }
}

// Variant 0 or 1 ends up in altTexts. hubMode is written here only for codes other than 1; for
// code 1 that is left to StartSaveFlowViaHub.
uint32_t RequestSaveVariant(SystemFlowController* c, int32_t code, uint32_t variant) {
  if (code == 1) {
    if (StartSaveFlowViaHub(c) == 0) return 0;
  } else {
    if (StartSystemFlow(c, code) == 0) return 0;
    c->hubMode = 1;
  }
  // Written for variant 0 too, so a plain save does not inherit the second texts from a save
  // before it.
  c->altTexts = variant;
  return 1;
}

uint32_t RequestViaHub(SystemFlowController* c, int32_t code) {
  if (StartSystemFlow(c, code) == 0) return 0;
  c->hubMode = 1;
  return 1;
}

// The caller's async word becomes hubMode unchanged: nonzero selects the hub, 0 leaves the
// messages to the other roads.
uint32_t RequestAsyncFlow(SystemFlowController* c, int32_t code, uint32_t async) {
  if (StartSystemFlow(c, code) == 0) return 0;
  c->hubMode = async;
  return 1;
}

// Shared by the store and remove requests. The start has to come first: setting slot, name or
// sizes before it would change them under a flow that is still running.
uint32_t RequestContentItemFlow(SystemFlowController* c, int32_t code, uint32_t async, int32_t slot,
                                const char* text, const char* defaultText, uint32_t byteCount,
                                uint32_t storageParamA, uint32_t storageParamB, uint32_t storageParamC) {
  if (StartSystemFlow(c, code) == 0) return 0;
  c->hubMode = async;
  c->slot = slot;
  SetRequestContentText(c, text, defaultText);
  c->byteCount = byteCount;
  c->storageParams[0] = storageParamA;
  c->storageParams[1] = storageParamB;
  c->storageParams[2] = storageParamC;
  TakeOverRequestDevice(c);
  return 1;
}

uint32_t RequestTransferFlow(SystemFlowController* c, int32_t code, uint32_t async, uint8_t* buffer,
                             uint32_t length) {
  if (StartSystemFlow(c, code) == 0) return 0;
  c->hubMode = async;
  // Only the pointer is kept, not a copy, so the caller's memory must stay valid until the flow
  // has settled.
  c->transferBuffer = buffer;
  c->transferLength = length;
  return 1;
}

}  // namespace

uint32_t RequestAskedSave(SystemFlowController* c) { return RequestSaveVariant(c, 1, 0); }
uint32_t RequestAskedSaveSecondTexts(SystemFlowController* c) { return RequestSaveVariant(c, 1, 1); }
uint32_t RequestQuietSave(SystemFlowController* c) { return RequestSaveVariant(c, 2, 0); }
uint32_t RequestQuietSaveSecondTexts(SystemFlowController* c) { return RequestSaveVariant(c, 2, 1); }
uint32_t RequestAskedLoad(SystemFlowController* c) { return RequestViaHub(c, 3); }
uint32_t RequestPlainLoad(SystemFlowController* c) { return RequestViaHub(c, 4); }
uint32_t RequestSigninLoad(SystemFlowController* c) { return RequestViaHub(c, 5); }

uint32_t RequestFirstContentStoreOrRemove(SystemFlowController* c, uint32_t async, int32_t slot,
                                          int32_t choice, const char* text, uint32_t byteCount,
                                          uint32_t storageParamA, uint32_t storageParamB,
                                          uint32_t storageParamC) {
  // Any nonzero choice takes the lower code: choice 1 gives flow 9, choice 0 gives flow 10.
  return RequestContentItemFlow(c, choice != 0 ? 9 : 10, async, slot, text, md::kContentFlowTextA, byteCount,
                                storageParamA, storageParamB, storageParamC);
}

uint32_t RequestThirdContentStoreOrRemove(SystemFlowController* c, uint32_t async, int32_t slot,
                                          int32_t choice, const char* text, uint32_t byteCount,
                                          uint32_t storageParamA, uint32_t storageParamB,
                                          uint32_t storageParamC) {
  return RequestContentItemFlow(c, choice != 0 ? 22 : 23, async, slot, text, md::kContentFlowTextB, byteCount,
                                storageParamA, storageParamB, storageParamC);
}

uint32_t RequestFirstContentRequest(SystemFlowController* c, uint32_t async) {
  return RequestAsyncFlow(c, 11, async);
}
uint32_t RequestSecondContentRequest(SystemFlowController* c, uint32_t async) {
  return RequestAsyncFlow(c, 17, async);
}
uint32_t RequestThirdContentRequest(SystemFlowController* c, uint32_t async) {
  return RequestAsyncFlow(c, 24, async);
}
uint32_t RequestFourthContentRequest(SystemFlowController* c, uint32_t async) {
  return RequestAsyncFlow(c, 30, async);
}

uint32_t RequestFirstContentWrite(SystemFlowController* c, uint32_t async, uint8_t* p1, uint32_t p2) {
  return RequestTransferFlow(c, 12, async, p1, p2);
}
uint32_t RequestFirstContentRead(SystemFlowController* c, uint32_t async, uint8_t* p1, uint32_t p2) {
  return RequestTransferFlow(c, 13, async, p1, p2);
}
uint32_t RequestThirdContentWrite(SystemFlowController* c, uint32_t async, uint8_t* p1, uint32_t p2) {
  return RequestTransferFlow(c, 25, async, p1, p2);
}
uint32_t RequestThirdContentRead(SystemFlowController* c, uint32_t async, uint8_t* p1, uint32_t p2) {
  return RequestTransferFlow(c, 26, async, p1, p2);
}
uint32_t RequestFourthContentWrite(SystemFlowController* c, uint32_t async, uint8_t* p1, uint32_t p2) {
  return RequestTransferFlow(c, 31, async, p1, p2);
}
uint32_t RequestFourthContentRead(SystemFlowController* c, uint32_t async, uint8_t* p1, uint32_t p2) {
  return RequestTransferFlow(c, 32, async, p1, p2);
}

uint32_t RequestSecondContentWrite(SystemFlowController* c, uint32_t async, uint8_t* p1, uint32_t p2,
                                   uint32_t p3) {
  // The command word is stored only after the shared helper has started the flow, so a refusal
  // leaves the running flow's word alone.
  if (RequestTransferFlow(c, 18, async, p1, p2) == 0) return 0;
  c->storageCommand = p3;
  return 1;
}

uint32_t RequestSecondContentRead(SystemFlowController* c, uint32_t async, uint8_t* p1, uint32_t p2,
                                  uint32_t p3) {
  if (RequestTransferFlow(c, 19, async, p1, p2) == 0) return 0;
  c->storageCommand = p3;
  return 1;
}

uint32_t RequestItemDeleteResave(SystemFlowController* c, uint32_t async, int32_t slot,
                                 uint32_t storageParamB, int32_t choice) {
  // Here a nonzero choice takes the higher code, the reverse of the store and remove requests:
  // choice 1 gives 36, choice 0 gives 35.
  if (StartSystemFlow(c, choice != 0 ? 36 : 35) == 0) return 0;
  c->hubMode = async;
  c->slot = slot;
  // This flow gets no caller buffer, so the pointer and length of an earlier transfer are dropped.
  c->transferBuffer = nullptr;
  c->transferLength = 0;
  c->byteCount = 0;
  c->storageParams[0] = 0;
  c->storageParams[1] = storageParamB;
  c->storageParams[2] = 1;
  TakeOverRequestDevice(c);
  return 1;
}

uint32_t RequestStorageCommand(SystemFlowController* c, uint32_t async, uint32_t storageCommand) {
  return StartStorageCommandFlow(c, async, storageCommand);
}

// The two spare flows take no arguments, and hubMode is not written here.
uint32_t RequestSpareFlowA(SystemFlowController* c) { return StartSystemFlow(c, 41); }
uint32_t RequestSpareFlowB(SystemFlowController* c) { return StartSystemFlow(c, 42); }

namespace {

// Answers whether the controller's own operation may start.
bool BeginFlow(SystemFlowController* flow, bool clearRequest, bool clearAux) {
  // Done before the services are checked, so an old device-lost word is gone even when the
  // operation does not start.
  if (clearRequest) flow->RequestWord = 0;
  if (AreSystemServicesUsable(GetGameRoot()) != 0) {
    // ServiceBusy is another name for settled, so 0 means an operation is now running and 1 that
    // it has ended.
    flow->ServiceBusy = 0;
    flow->ResultWordA = 0;
    flow->ResultWordB = 0;
    if (clearAux) flow->ServiceAux = 0;
    return true;
  }
  // Without usable services the virtual operation is not called. The result words are cleared
  // after this call, so the owner reads 0 in both whatever the call wrote there.
  BeginServiceOperation(flow);
  flow->ResultWordA = 0;
  flow->ResultWordB = 0;
  return false;
}

}  // namespace

// A null flow is ignored. This is the one wrapper that also clears the quiet word, and only when
// the operation may start.
void BeginFlowPrepare(SystemFlowController* flow, uint32_t a, uint32_t b) {
  if (flow && BeginFlow(flow, true, true)) flow->FlowOpPrepare(a, b);
}

void BeginFlowLocate(SystemFlowController* flow, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                     uint32_t f, uint32_t g, uint32_t h) {
  if (flow && BeginFlow(flow, true, false)) flow->FlowOpLocate(a, b, c, d, e, f, g, h);
}

void BeginFlowRead(SystemFlowController* flow, uint32_t a, void* buffer, uint32_t size) {
  if (flow && BeginFlow(flow, true, false)) flow->FlowOpRead(a, buffer, size);
}

// Neither the device-lost word nor the quiet word is cleared here, so what earlier operations left
// in them can still be read.
void BeginFlowFinish(SystemFlowController* flow, uint32_t a) {
  if (flow && BeginFlow(flow, false, false)) flow->FlowOpFinish(a);
}
