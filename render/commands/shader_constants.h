// Replays of the shader-constant records of the vertex stage, on the render
// thread (the writers are EmitVertexFloatConstants and EmitVertexBoolConstants):
//   type 19: a block of float vectors into the device's float store from
//     the first register on (registers 0-255 vertex, 256-511 pixel); every
//     touched group of four vertex registers is marked for upload;
//   type 25: booleans: bit 0 of each of the first count 32-bit words of the
//     values area (the writer copies count 16-byte units from its source,
//     whose first count words are the booleans), into the device's boolean
//     bit array from bit first register on, then marked pending;
//   types 20-23: one component (x, y, z, w) of a vertex register;
//   type 24: x, y and z of a vertex register (its w is kept).
// The single-component records go through ConstantShadowTable: the last
// values they wrote per register, so that one component can change and the
// whole vector be sent again.
#pragma once

#include <cstdint>

#include "render/commands/render_command.h"

// The last values types 20-24 wrote, per vertex register (render thread
// only); starts at zero.
extern float ConstantShadowTable[256][4];
inline constexpr uint32_t kConstantShadowRegisters = 256;

void ReplaySetFloatConstants(const RenderCommandRecord* record);  // 19
void ReplaySetConstantX(const RenderCommandRecord* record);       // 20
void ReplaySetConstantY(const RenderCommandRecord* record);       // 21
void ReplaySetConstantZ(const RenderCommandRecord* record);       // 22
void ReplaySetConstantW(const RenderCommandRecord* record);       // 23
void ReplaySetConstantXYZ(const RenderCommandRecord* record);     // 24
void ReplaySetBoolConstants(const RenderCommandRecord* record);   // 25

// The groups of four vertex registers a block of count registers from
// first touches: bit 63 - g for group g (registers 256 and up have none).
uint64_t TouchedGroupMask(uint32_t firstRegister, uint32_t count);

// Clears ConstantShadowTable (tests).
void ResetConstantShadowTable();
