/*
 * Sends shader constants from records to the device by two paths. Block records are checked
 * against their own size and the store's limit, then passed straight from the record's tail.
 * Component records merge into ConstantShadowTable, and the whole vector is sent from there.
 * Blocks leave that table alone, so a later component record takes its other components from the
 * table, not from the block.
 */
#include "render/commands/shader_constants.h"

#include <atomic>
#include <cstring>

#include "engine/core/log.h"
#include "render/commands/command_layouts.h"
#include "render/commands/command_replay.h"
#include "render/renderer.h"

float ConstantShadowTable[256][4];

namespace {

// Mended: the register range of a record is checked against the store it
// writes; a record outside it is skipped, and the first of each kind logged.
bool OutOfRange(std::atomic<bool>& logged, const char* what, uint32_t first, uint32_t count, uint32_t limit) {
  // The sum is taken in 64 bits, since first 0xFFFFFFFF plus count 1 would wrap to 0 in 32 bits
  // and pass. With limit 256, 250+6 is accepted and 250+7 refused.
  if (uint64_t(first) + count <= limit) return false;
  if (!logged.exchange(true, std::memory_order_relaxed))
    EngineLog().warn("render: {} record for registers {}+{} passes {}; skipped (further ones unlogged)", what,
                     first, count, limit);
  CountRefusedRecord();
  return true;
}

// The count of a block record must fit the units the record has.
bool BlockFits(const RenderCommandRecord* r, uint32_t count) {
  // One extra unit is not available for registers, so 5 extra units carry at most 4. Zero is
  // tested first because 0 - 1 would wrap to a huge limit.
  if (r->extraUnits == 0 || count > r->extraUnits - 1) {
    CountRefusedRecord();
    return false;
  }
  return true;
}

// Writes components [from, to) of a vertex register's shadow entry, then
// sends the whole entry and marks the register's group.
void SingleRegister(uint32_t reg, uint32_t from, uint32_t to, const float* values) {
  static std::atomic<bool> logged{false};
  if (OutOfRange(logged, "single vertex constant", reg, 1, kConstantShadowRegisters)) return;
  float* entry = ConstantShadowTable[reg];
  for (uint32_t c = from; c < to; ++c) entry[c] = values[c - from];
  // Four registers share a bit, counted from the top: register 10 is in group 2 and gives bit 61,
  // as TouchedGroupMask(10, 1) does.
  const uint64_t mask = (reg & 0x100) ? 0 : (uint64_t(1) << 63) >> ((reg >> 2) & 63);
  if (d3d::Device* device = CurrentGraphicsDevice()) device->SetVertexShaderConstantF(reg, entry, 1, mask);
}

void Component(const RenderCommandRecord* r, uint32_t component) {
  using L = CmdConstantComponentLayout;
  const float v = LoadField(r, L::value);
  SingleRegister(LoadField(r, L::reg), component, component + 1, &v);
}

}  // namespace

uint64_t TouchedGroupMask(uint32_t first, uint32_t count) {
  // An empty block must mark nothing; without this test first 5 and count 0 would still mark group
  // 1.
  if (count == 0) return 0;
  uint64_t mask = 0;
  const uint64_t last = (uint64_t(first) + count - 1) / 4;
  // Registers 6 to 10 lie in groups 1 and 2 and set bits 62 and 61. Stopping at 64 drops registers
  // from 256 up and keeps the shift in range.
  for (uint64_t g = first / 4; g <= last && g < 64; ++g) mask |= uint64_t(1) << (63 - g);
  return mask;
}

void ResetConstantShadowTable() { std::memset(ConstantShadowTable, 0, sizeof ConstantShadowTable); }

void ReplaySetFloatConstants(const RenderCommandRecord* r) {
  using L = CmdConstantBlockLayout;
  static std::atomic<bool> logged{false};
  const uint32_t first = LoadField(r, L::firstRegister), count = LoadField(r, L::count);
  if (!BlockFits(r, count) ||
      OutOfRange(logged, "float constant", first, count, d3d::kFloatConstantStoreCount))
    return;
  if (d3d::Device* device = CurrentGraphicsDevice())
    device->SetVertexShaderConstantF(first, reinterpret_cast<const float*>(TailBytes(r, L::registers)), count,
                                     TouchedGroupMask(first, count));
}

void ReplaySetBoolConstants(const RenderCommandRecord* r) {
  using L = CmdConstantBlockLayout;
  static std::atomic<bool> logged{false};
  const uint32_t first = LoadField(r, L::firstRegister), count = LoadField(r, L::count);
  if (!BlockFits(r, count) ||
      OutOfRange(logged, "boolean constant", first, count, d3d::kBoolConstantBitCount))
    return;
  if (d3d::Device* device = CurrentGraphicsDevice())
    device->SetVertexShaderConstantB(first, reinterpret_cast<const uint32_t*>(TailBytes(r, L::registers)),
                                     count);
}

void ReplaySetConstantX(const RenderCommandRecord* r) { Component(r, 0); }
void ReplaySetConstantY(const RenderCommandRecord* r) { Component(r, 1); }
void ReplaySetConstantZ(const RenderCommandRecord* r) { Component(r, 2); }
void ReplaySetConstantW(const RenderCommandRecord* r) { Component(r, 3); }

void ReplaySetConstantXYZ(const RenderCommandRecord* r) {
  using L = CmdVertexConstantXYZLayout;
  const float xyz[3] = {LoadField(r, L::x), LoadField(r, L::y), LoadField(r, L::z)};
  SingleRegister(LoadField(r, L::reg), 0, 3, xyz);
}
