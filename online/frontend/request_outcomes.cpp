/*
 * Turns a failed request's result code into an outcome class and a message number, starting from
 * defaults by code and letting a smaller table for the request kind override them.
 * RecordRequestFailure is the path that stores a result: it takes the default class, writes the
 * default message, lets the kind's table replace both, applies the identity refusal last, then
 * marks the entry as filled. ClassifyRequestFailure does the same choice without touching shared
 * state, apart from the identity step. A layer error outranks the user's own code and switches the
 * kind tables off.
 */
#include "online/frontend/request_outcomes.h"

#include <algorithm>
#include <initializer_list>

#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/root/online_root.h"
#include "online/service/operation_registry.h"
#include "runtime/xapi/xsession_broker.h"

namespace {

bool CodeIn(uint32_t code, std::initializer_list<uint32_t> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

uint32_t DefaultOutcomeClass(uint32_t code) {
  if (code == kLayerErrorCode) return 1;
  if (CodeIn(code, {0x10000004, 0x10000008, 0x10000009, 0x20000007, 0x20000008, 0x20000009, 0x40000001}))
    return 2;
  // The ranges include both ends: 0x20000001 to 0x20000006 land here, while 0x20000007 was already
  // taken as class 2 above. A code no test names, 0 among them, ends as class 6.
  if (code == 0x10000006 || (code >= 0x20000001 && code <= 0x20000006) || code == 0x2000000A ||
      code == 0x2000000B || (code >= 0x40000003 && code <= 0x40000008)) {
    return 3;
  }
  if (code == 0x40000009) return 7;
  return 6;
}

uint32_t DefaultOutcomeMessage(uint32_t code) {
  if (code == 0x20000003) return 30202;
  // The host left: said so, not as the general failure.
  if (code == 0x2000000B) return uint32_t(frontend_data::kNoticeHostLeft);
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
      // The slot's result word splits this code: non-zero gives class 3 with 30206, while zero
      // falls out of the table and keeps the default class 2 with 30200.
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
      // These values equal the defaults for the three codes, but naming them makes FailureForKind
      // return 2 instead of 0.
      if (CodeIn(code, {0x10000004, 0x10000008, 0x40000001})) return {2, 30200};
      break;
    case 38:
    case 40:
      if (CodeIn(code, {0x10000004, 0x10000008, 0x40000001})) return {2, 30200};
      if (CodeIn(code, {0x10000006, 0x40000007})) return {3, 30208};
      break;
    case 42:
      if (CodeIn(code, {0x20000001, 0x40000008})) return {8, 30203};
      // For 0x40000008 the default is class 3 with 30203, so here the class alone changes.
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
    // The handle is read from user 0 whichever user the failure belongs to, and only once the
    // library exists.
    const uint32_t kind = GetUserRequestHandle(0).kind;
    if (kind == 14 || kind == 19) return 0;
  }
  return IsLayerErrorSet(gOnlineLayer);
}

namespace {

bool ValidOutcomeUser(const FrontEndState* state, uint32_t user) {
  return state != nullptr && user < kOutcomeUsers;
}

// The code a failure is classified by: the layer error's while it applies,
// else the user's handle's (0 without the library).
uint32_t FailureCode(const FrontEndState* state, uint32_t user) {
  if (HasOnlineLayerError(state) != 0) return kLayerErrorCode;
  return RootServiceGet() != nullptr ? GetUserRequestHandle(user).resultCode : 0;
}

}  // namespace

void DefaultFailureMessage(FrontEndState* state, uint32_t user) {
  if (ValidOutcomeUser(state, user))
    state->outcomes[user].message = DefaultOutcomeMessage(FailureCode(state, user));
}

uint32_t FailureForKind(FrontEndState* state, uint32_t user, uint32_t kind) {
  if (!ValidOutcomeUser(state, user) || HasOnlineLayerError(state) != 0) return 0;
  const uint32_t code = RootServiceGet() != nullptr ? GetUserRequestHandle(user).resultCode : 0;
  const FailureOutcome own = KindOutcome(kind, code, GetUserSlotResultWord(user));
  // The message is written only on a match, so the default stored earlier survives a code the
  // table leaves out.
  if (own.outcomeClass != 0) state->outcomes[user].message = own.message;
  return own.outcomeClass;
}

uint32_t DispatchFailureByKind(FrontEndState* state, uint32_t user) {
  if (!ValidOutcomeUser(state, user) || RootServiceGet() == nullptr) return 0;
  return FailureForKind(state, user, GetUserRequestHandle(user).kind);
}

void RecordRequestFailure(FrontEndState* state, uint32_t user) {
  if (!ValidOutcomeUser(state, user)) return;
  uint32_t outcomeClass = DefaultOutcomeClass(FailureCode(state, user));
  // The default message must be written before the dispatch, which may overwrite it; in the other
  // order the kind's message would be lost.
  DefaultFailureMessage(state, user);
  if (const uint32_t own = DispatchFailureByKind(state, user); own != 0) outcomeClass = own;
  // No try of the player's mends a refused identity: its notice names the
  // cause, and the screen goes back as after a request that cannot be done.
  if (zorn::xapi::BrokerRefusesIdentity()) {
    outcomeClass = kOutcomeNoticeThenBack;
    state->outcomes[user].message = frontend_data::kNoticeIdentityRefused;
  }
  state->outcomes[user].outcomeClass = outcomeClass;
  state->outcomes[user].hasOutcome = 1;
}
