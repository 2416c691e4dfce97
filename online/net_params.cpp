#include "online/net_params.h"

NetSessionSettings gNetSessionSettings;

void DefaultNetParams(NetParams* params) { *params = NetParams{2, 1000, 2000, 34, 4}; }

void ApplyNetParams(FrontEndState* state, uint32_t value, const NetParams* params) {
  if (state == nullptr) return;
  NetParams chosen{};
  if (params != nullptr) {
    chosen = *params;
  } else {
    DefaultNetParams(&chosen);
  }
  gNetSessionSettings.params = chosen;
  gNetSessionSettings.applied = value;
  ++gNetSessionSettings.applyCalls;
}

void SetNetFlag(FrontEndState* state, uint32_t value) {
  if (state != nullptr) gNetSessionSettings.netFlag = value;
}

uint32_t QueryNetCount(FrontEndState* state) { return state != nullptr ? gNetSessionSettings.netCount : 0; }

void SetNetLimit(FrontEndState* state, uint32_t value) {
  if (state != nullptr) gNetSessionSettings.netLimit = value;
}

void SetNetTimeout(FrontEndState* state, uint32_t value) {
  if (state != nullptr) gNetSessionSettings.netTimeout = value;
}
