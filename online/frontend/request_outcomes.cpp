#include "online/frontend/request_outcomes.h"

#include <algorithm>
#include <initializer_list>

#include "online/front_end_state.h"
#include "online/frontend/online_layer.h"
#include "online/root/online_root.h"
#include "online/service/operation_registry.h"

namespace {

bool CodeIn(uint32_t code, std::initializer_list<uint32_t> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

uint32_t DefaultOutcomeClass(uint32_t code) {
  if (code == kLayerErrorCode) return 1;
  if (CodeIn(code, {0x10000004, 0x10000008, 0x10000009, 0x20000007, 0x20000008, 0x20000009, 0x40000001}))
    return 2;
  if (code == 0x10000006 || (code >= 0x20000001 && code <= 0x20000006) || code == 0x2000000A ||
      code == 0x2000000B || (code >= 0x40000003 && code <= 0x40000008)) {
    return 3;
  }
  if (code == 0x40000009) return 7;
  return 6;
}

uint32_t DefaultOutcomeMessage(uint32_t code) {
  if (code == 0x20000003) return 30202;
  if (CodeIn(code, {0x20000001, 0x20000002, 0x20000004, 0x40000008})) return 30203;
  return 30200;
}

// A kind's own class and message for the code; class 0 when its table does
// not name the code.
FailureOutcome KindOutcome(uint32_t kind, uint32_t code, uint32_t slotResultWord) {
  switch (kind) {
    case 13:
      if (CodeIn(code, {0x10000006, 0x40000006, 0x40000008})) return {3, 30204};
      break;
    case 16:
    case 17:
      if (CodeIn(code, {0x10000006, 0x40000006, 0x40000007})) return {3, 30205};
      if (code == 0x10000009 && slotResultWord != 0) return {3, 30206};
      break;
    case 18:
      if (CodeIn(code, {0x10000006, 0x40000003})) return {3, 30203};
      if (code == 0x10000009 && slotResultWord != 0) return {3, 30207};
      if (CodeIn(code, {0x20000001, 0x20000004, 0x40000008})) return {4, 30203};
      if (code == 0x20000003) return {5, 30202};
      break;
    case 35:
    case 36:
      if (CodeIn(code, {0x10000004, 0x10000008, 0x40000001})) return {2, 30200};
      break;
    case 38:
    case 40:
      if (CodeIn(code, {0x10000004, 0x10000008, 0x40000001})) return {2, 30200};
      if (CodeIn(code, {0x10000006, 0x40000007})) return {3, 30208};
      break;
    case 42:
      if (CodeIn(code, {0x20000001, 0x40000008})) return {8, 30203};
      break;
    case 54:
    case 55:
      if (code == 0x40000004) return {9, 30201};
      break;
    default:
      break;
  }
  return {0, 0};
}

}  // namespace

FailureOutcome ClassifyRequestFailure(uint32_t code, uint32_t kind, uint32_t slotResultWord,
                                      bool layerError) {
  if (layerError) code = kLayerErrorCode;
  FailureOutcome outcome{DefaultOutcomeClass(code), DefaultOutcomeMessage(code)};
  if (!layerError) {
    const FailureOutcome own = KindOutcome(kind, code, slotResultWord);
    if (own.outcomeClass != 0) outcome = own;
  }
  return outcome;
}

uint32_t HasOnlineLayerError(const FrontEndState* state) {
  if (state == nullptr || state->stateWord != kOnlineRunning) return 0;
  if (RootServiceGet() != nullptr) {
    const uint32_t kind = GetUserRequestHandle(0).kind;
    if (kind == 14 || kind == 19) return 0;
  }
  return IsLayerErrorSet(gOnlineLayer);
}

void RecordRequestFailure(FrontEndState* state, uint32_t user) {
  if (state == nullptr || user >= kOutcomeUsers) return;
  const bool layerError = HasOnlineLayerError(state) != 0;
  const bool library = RootServiceGet() != nullptr;
  const OperationRecord handle = GetUserRequestHandle(user);
  // Without the library the code is 0 and no kind applies.
  const FailureOutcome outcome = ClassifyRequestFailure(
      library ? handle.resultCode : 0, library ? handle.kind : 0, GetUserSlotResultWord(user), layerError);
  state->outcomes[user].outcomeClass = outcome.outcomeClass;
  state->outcomes[user].hasOutcome = 1;
  state->outcomes[user].message = outcome.message;
}
