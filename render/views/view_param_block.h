// The shared view parameter block: 128 32-bit fields (numbered from 0) that
// the scene parameter application and the view update job write and the
// scene passes read; floats unless a reader says otherwise. The block is
// reached through gViewParamBlock, made with the render side at boot and
// null before and after (its writers skip it then); its device-dependent
// fields come from fixed defaults, not from the device's dimensions.
#pragma once

#include <bit>
#include <cstdint>

inline constexpr uint32_t kViewParamFields = 128;

struct ViewParamBlock {
  uint32_t fields[kViewParamFields] = {};
  float F(uint32_t i) const { return std::bit_cast<float>(fields[i]); }
  void SetF(uint32_t i, float v) { fields[i] = std::bit_cast<uint32_t>(v); }
  int32_t I(uint32_t i) const { return int32_t(fields[i]); }
  void SetI(uint32_t i, int32_t v) { fields[i] = uint32_t(v); }
};

inline ViewParamBlock* gViewParamBlock = nullptr;

// The block's boot creation (every field 0) and its shutdown; null when the
// allocation fails.
ViewParamBlock* CreateViewParamBlock();
void DestroyViewParamBlock();

// Recomputes the block's device-dependent fields (51 and 52 among them)
// from their fixed defaults; the device's dimensions enter them once the
// render context subsystem's passes read them.
void ViewFloatRoutineB(ViewParamBlock* block);
