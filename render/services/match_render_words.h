// The words of the rendering side that match control writes: the screen
// tint the match menu lays over the scene, the device-binding block of the
// boot rendering service (its render-word-C flag: 0 idle) and the device's
// match-end word. No drawing reads the match-end word; it is kept. Nothing
// makes the device-binding block (the presented actor binds the off-screen
// view pass instead, render/services/offscreen_view_pass.h), so the boot
// rendering service never counts as idle. Written on the game thread, read
// by the drawing jobs: atomic words.
#pragma once

#include <atomic>
#include <cstdint>

// The screen tint is the colour-matrix group of the scene effect settings
// (render/scene/scene_effect_settings.h): its enable word (also the render
// effects' match flag, which the match's end clears), its amount and its
// colour (r, g, b, a). The colour-matrix effect draws it over the scene.
// Each word is stored as a relaxed atomic, as the effect reads it; nothing
// happens without the settings block. The colour's alpha weighs it (the
// tint's alpha is its amount).
void SetScreenTint(float amount, const float colour[4]);
void ClearScreenTint();
// A blur of the whole picture: the same group softens the scene towards its
// blurred copy by the amount, with no colour (its alpha 0), while the tint
// is off; 0 takes it away. The tint wins while both are asked for.
void SetScreenBlur(float amount);

// The device-binding block (`DeviceBindingBlock`): the render-word-C flag
// is 0 while the service is idle.
struct DeviceBindingBlock {
  std::atomic<uint32_t> renderWordC{0};
};
// Null while absent (the boot creates it).
extern DeviceBindingBlock* gDeviceBindingBlock;
// Stores the flag (nothing without the block).
void BindDeviceRenderWordC(DeviceBindingBlock* block, uint32_t value);
// 1 while the block exists and its flag is 0.
uint32_t IsBootRenderServiceIdle();

// Set to 1 when a match's scene handler goes; the screen tint is cleared
// then.
extern std::atomic<uint32_t> gMatchEndWord;
