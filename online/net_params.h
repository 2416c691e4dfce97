// The network parameters the match flow hands to the online wrappers for a
// network match: a record of five fields and the wrapper calls on the
// front-end state object. Each call hands its values to the network core
// while the online library runs and keeps them in gNetSessionSettings, which
// answers without the library. Each call does nothing without a state object.
#pragma once

#include <cstdint>

struct FrontEndState;

struct NetParams {
  uint32_t mode;
  uint32_t lowLimit;
  uint32_t highLimit;
  uint16_t slotCount;
  uint16_t flag;
};

// 2, 1000, 2000, 34, 4: the values ApplyNetParams takes without a record.
void DefaultNetParams(NetParams* params);

struct NetSessionSettings {
  NetParams params{};
  uint32_t applied = 0;  // the second argument of the last ApplyNetParams
  uint32_t applyCalls = 0;
  uint32_t netFlag = 0;
  uint32_t netCount = 0;  // what QueryNetCount answers
  uint32_t netLimit = 0;
  uint32_t netTimeout = 0;
};
extern NetSessionSettings gNetSessionSettings;

// A null record stands for the default values.
void ApplyNetParams(FrontEndState* state, uint32_t value, const NetParams* params);
void SetNetFlag(FrontEndState* state, uint32_t value);
// 0 without a state object.
uint32_t QueryNetCount(FrontEndState* state);
void SetNetLimit(FrontEndState* state, uint32_t value);
void SetNetTimeout(FrontEndState* state, uint32_t value);
