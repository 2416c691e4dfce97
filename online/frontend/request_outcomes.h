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

// The library's result code a layer error stands for.
inline constexpr uint32_t kLayerErrorCode = 0x2000000E;

// The outcome of a failed request: the default class and message from the
// code, replaced by the kind's own when its table names the code (never
// while a layer error applies).
FailureOutcome ClassifyRequestFailure(uint32_t code, uint32_t kind, uint32_t slotResultWord, bool layerError);
// 1 while online the layer's error word is set and user 0's request is
// not one of the two leave requests.
uint32_t HasOnlineLayerError(const FrontEndState* state);
// Writes user u's outcome entry from the user's finished request.
void RecordRequestFailure(FrontEndState* state, uint32_t user);
