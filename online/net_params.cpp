#include "online/net_params.h"

#include "online/root/online_root.h"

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
  // The network core takes the value, the first 16-bit count (clamped to
  // 20..34 there), the three words and the second count.
  if (OnlineRoot* root = RootServiceGet()) {
    root->ApiNetworkCoreC(value, chosen.slotCount, chosen.mode, chosen.lowLimit, chosen.highLimit,
                          chosen.flag);
  }
}

// SetNetFlag, SetNetLimit and SetNetTimeout are the network core's value
// D, value B and value I (SetNetworkCoreD, B, I); QueryNetCount reads value
// B (GetNetworkCoreB). Without the library they keep what was set.
void SetNetFlag(FrontEndState* state, uint32_t value) {
  if (state == nullptr) return;
  gNetSessionSettings.netFlag = value;
  if (OnlineRoot* root = RootServiceGet()) root->ApiNetworkCoreD(value);
}

uint32_t QueryNetCount(FrontEndState* state) {
  if (state == nullptr) return 0;
  if (OnlineRoot* root = RootServiceGet()) return root->ApiNetworkCoreB();
  return gNetSessionSettings.netCount;
}

void SetNetLimit(FrontEndState* state, uint32_t value) {
  if (state == nullptr) return;
  gNetSessionSettings.netLimit = value;
  if (OnlineRoot* root = RootServiceGet()) root->ApiNetworkCoreA(uint16_t(value));
}

void SetNetTimeout(FrontEndState* state, uint32_t value) {
  if (state == nullptr) return;
  gNetSessionSettings.netTimeout = value;
  if (OnlineRoot* root = RootServiceGet()) root->ApiNetworkCoreI(uint16_t(value));
}
