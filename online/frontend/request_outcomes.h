// The settling of a user's request: once the library finished it, the
// slot is marked and a failure becomes an outcome class and a message
// number in the user's outcome entry, from the result code and the request
// kind.
#pragma once

#include <cstdint>

struct FrontEndState;

struct FailureOutcome {
  uint32_t outcomeClass;
  uint32_t message;
};

// The outcome class whose notice shows before the screen goes back.
inline constexpr uint32_t kOutcomeNoticeThenBack = 3;
// The library's result code a layer error stands for.
inline constexpr uint32_t kLayerErrorCode = 0x2000000E;

// The outcome of a failed request: the default class and message from the
// code, replaced by the kind's own when its table names the code (never
// while a layer error applies).
FailureOutcome ClassifyRequestFailure(uint32_t code, uint32_t kind, uint32_t slotResultWord, bool layerError);
// 1 while online the layer's error word is set and user 0's request is
// not one of the two leave requests.
uint32_t HasOnlineLayerError(const FrontEndState* state);
// Writes user u's outcome entry from the user's finished request: the
// default class and message from its code, replaced by its kind handler's;
// while the session service refuses the console's identity, the notice of
// that refusal and the class kOutcomeNoticeThenBack.
void RecordRequestFailure(FrontEndState* state, uint32_t user);
// The default message number for user u's code into its entry.
void DefaultFailureMessage(FrontEndState* state, uint32_t user);
// The kind handler of user u's request kind (none without the library or
// for a kind without one): its class, or 0.
uint32_t DispatchFailureByKind(FrontEndState* state, uint32_t user);
// The kind handler of a request kind (the tables of kinds 13; 16, 17; 18;
// 35, 36; 38, 40; 42; 54, 55): 0 while a layer error applies or for a code
// the kind's table does not name; else its class, with its message written
// into user u's entry.
uint32_t FailureForKind(FrontEndState* state, uint32_t user, uint32_t kind);
