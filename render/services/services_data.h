// Values of the boot-created rendering services that live in the game's
// data image, chosen here once with the reason for each; tests read them
// from here.
#pragma once

#include <cstdint>

// The shader resource service: the shader resources' handle pool (on the
// heap current at construction, no growth step: it grows by the handle
// arrays' own step) and the name table of 128 entries.
inline constexpr uint32_t kShaderResourcePoolCapacity = 40;
inline constexpr uint32_t kShaderResourcePoolGrowth = 0;
inline constexpr uint32_t kShaderResourceTableEntries = 128;

// The render event set: eight kernel handles, closed in this order (indices
// from 0) at the video shutdown.
inline constexpr uint32_t kRenderEventSetHandles = 8;
inline constexpr uint32_t kRenderEventSetCloseOrder[kRenderEventSetHandles] = {3, 0, 4, 1, 5, 2, 6, 7};

// The debug lines: the line effect and its pass are the game's plain line
// effect; the line shader is the declaration of the line vertices (x, y, z,
// w), found by its element array like every declaration of the library.
inline constexpr char kLineEffectName[16] = "debugline";
inline constexpr char kLinePassName[16] = "line";
// Vertex-shader constant registers of the line drawing: the transposed
// transformation (four registers) and the colour.
inline constexpr uint32_t kLineMatrixRegister = 220;
inline constexpr uint32_t kLineColourRegister = 224;
// Points gathered per strip before it is written as one record.
inline constexpr uint32_t kLineScratchPoints = 32;
// Colour bytes 0..255 to the shader's 0..1.
inline constexpr float kLineColourScale = 1.0f / 255.0f;
// The depth of the debug screen rectangle: the nearest integer depth.
inline constexpr float kScreenRectDepth = 0.0f;
