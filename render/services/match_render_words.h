// The words of the rendering side that match control writes: the screen
// tint the match menu lays over the scene, the device-binding block of the
// boot rendering service (its render-word-C flag: 0 idle), the device's
// match-end word and the render effects' match flag. No drawing reads the
// tint, the match-end word or the match flag; they are kept. Nothing makes
// the device-binding block (the presented actor binds the off-screen view
// pass instead, render/services/offscreen_view_pass.h), so the boot
// rendering service never counts as idle. Written on the game thread, read
// by the drawing jobs: atomic words.
#pragma once

#include <atomic>
#include <cstdint>

struct ScreenTintBlock {
  std::atomic<uint32_t> enable{0};
  std::atomic<float> amount{0.0f};
  std::atomic<float> colour[4] = {};
};
extern ScreenTintBlock gScreenTintBlock;

// The device-binding block (`BootRenderService`): the render-word-C flag
// is 0 while the service is idle.
struct DeviceBindingBlock {
  std::atomic<uint32_t> renderWordC{0};
};
using BootRenderService = DeviceBindingBlock;
// Null while absent (the boot creates it).
extern DeviceBindingBlock* gDeviceBindingBlock;
// Stores the flag (nothing without the block).
void BindDeviceRenderWordC(DeviceBindingBlock* block, uint32_t value);
// 1 while the block exists and its flag is 0.
uint32_t IsBootRenderServiceIdle();

// Set to 1 when a match's scene handler goes; the render effects' match
// flag is cleared then.
extern std::atomic<uint32_t> gMatchEndWord;
extern std::atomic<uint32_t> gRenderEffectMatchFlag;
