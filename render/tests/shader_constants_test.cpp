// Replays 19-25: what each shader-constant record leaves in the device's
// float store, its dirty word, its boolean bits and in ConstantShadowTable.
#include "render/commands/shader_constants.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "render/commands/command_replay.h"
#include "render/commands/render_commands.h"
#include "render/tests/render_test_support.h"

namespace {

// A record of a type without a writer (20-24), built in place.
void ComponentRecord(uint32_t type, uint32_t reg, float value) {
  // The value lies at +32: the record takes two payload units.
  auto* r = static_cast<uint8_t*>(ReserveRecord(type, 2));
  // A fatal assertion in a helper returns from the helper alone, so the calling case still goes on
  // to replay and check.
  ASSERT_NE(r, nullptr);
  StoreRecordU32(r, 16, reg);
  StoreRecordF32(r, 32, value);
  CommitRecord(2);
}
// Writes a type 24 record. All four floats go into bytes 32 to 47, and the fourth is there to show
// that the replay does not use it as w.
void XyzRecord(uint32_t reg, float x, float y, float z, float ignored) {
  auto* r = static_cast<uint8_t*>(ReserveRecord(24, 2));
  ASSERT_NE(r, nullptr);
  StoreRecordU32(r, 16, reg);
  const float v[4] = {x, y, z, ignored};
  std::memcpy(r + 32, v, 16);
  CommitRecord(2);
}

using Vec = std::array<float, 4>;
// Copies one entry out of the device's float store, so that a mismatch can be compared as a whole
// vector.
Vec Store(const d3d::RecordingDevice* d, uint32_t entry) {
  const float* f = d->FloatConstant(entry);
  return {f[0], f[1], f[2], f[3]};
}
Vec Shadow(uint32_t reg) {
  return {ConstantShadowTable[reg][0], ConstantShadowTable[reg][1], ConstantShadowTable[reg][2],
          ConstantShadowTable[reg][3]};
}
// The dirty word counts groups of four registers from its top bit. Register 13 is in group 13 / 4
// = 3, which is bit 60, and registers 252-255 share bit 0.
uint64_t Group(uint32_t g) { return uint64_t(1) << (63 - g); }

// One row of the table: write only records commands, and check looks at the device after the
// replay has run them.
struct ConstantCase {
  std::string name;
  std::function<void()> write;
  std::function<void(const d3d::RecordingDevice*)> check;
};

class ShaderConstantsTest : public RenderWorld {
 protected:
  // ConstantShadowTable is global and outlives a test. Values left in it would show up in the
  // untouched components of a later record.
  void SetUp() override {
    RenderWorld::SetUp();
    ResetComponentShadows();
  }
};

TEST_F(ShaderConstantsTest, EachRecordLeavesTheDeviceAsDocumented) {
  static float block[12][4];
  // A value names its own place: row 5 holds 50, 51, 52, 53, so a shifted row or component shows
  // at once.
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 4; ++c) block[r][c] = float(10 * r + c);
  // The cases run in this order on one device and one shadow table. A case that expects zeros
  // therefore needs registers that no earlier case has written.
  const std::vector<ConstantCase> cases = {
      {"type 19 for registers 4-9 marks the groups of 4-7 and 8-11",
       [] { EmitVertexFloatConstants(nullptr, 4, block, 6); },
       [](const d3d::RecordingDevice* d) {
         EXPECT_EQ(Store(d, 4), (Vec{0, 1, 2, 3}));
         EXPECT_EQ(Store(d, 9), (Vec{50, 51, 52, 53}));
         EXPECT_EQ(d->VertexConstantDirtyMask(), Group(1) | Group(2));
       }},
      {"type 19 past register 255 reaches the pixel store with no group bit",
       [] { EmitVertexFloatConstants(nullptr, 300, block, 2); },
       [](const d3d::RecordingDevice* d) {
         // Entry 301 takes the second row of the block. Pixel register 0 is entry 256, so entry
         // 300 is pixel register 44.
         EXPECT_EQ(Store(d, 301), (Vec{10, 11, 12, 13}));
         EXPECT_EQ(d->PixelFloatRegister(300 - 256)[0], 0.0f);
         EXPECT_EQ(d->VertexConstantDirtyMask(), 0u);
       }},
      {"type 19 with count 0 changes nothing", [] { EmitVertexFloatConstants(nullptr, 8, block, 0); },
       [](const d3d::RecordingDevice* d) { EXPECT_EQ(d->VertexConstantDirtyMask(), 0u); }},
      {"type 19 past the store is skipped", [] { EmitVertexFloatConstants(nullptr, 510, block, 4); },
       [](const d3d::RecordingDevice* d) {
         // The record is refused as a whole: entry 510 would still fit, but it does not receive
         // the 0, 1, 2, 3 of row 0.
         EXPECT_EQ(Store(d, 510), (Vec{0, 0, 0, 0}));
         EXPECT_EQ(d->VertexConstantDirtyMask(), 0u);
       }},
      {"type 20-23 each set one component through the shadow",
       [] {
         // Types 20, 21, 22 and 23 stand for x, y, z and w. They are sent out of order, and type
         // 21 twice, so the later y of 5.5 must win.
         ComponentRecord(20, 13, 1.5f);
         ComponentRecord(22, 13, 2.5f);
         ComponentRecord(23, 13, 3.5f);
         ComponentRecord(21, 13, 4.5f);
         ComponentRecord(21, 13, 5.5f);
       },
       [](const d3d::RecordingDevice* d) {
         EXPECT_EQ(Shadow(13), (Vec{1.5f, 5.5f, 2.5f, 3.5f}));
         EXPECT_EQ(Store(d, 13), (Vec{1.5f, 5.5f, 2.5f, 3.5f}));
         EXPECT_EQ(d->VertexConstantDirtyMask(), Group(3));
       }},
      {"a component record sends the shadow, not what a block upload left",
       [] {
         // The block upload puts 0, 1, 2, 3 into the store but not into the shadow. The y record
         // then sends the shadow's four floats, so z and w go from 2 and 3 back to 0.
         EmitVertexFloatConstants(nullptr, 40, block, 1);
         ComponentRecord(21, 40, 7.0f);
       },
       [](const d3d::RecordingDevice* d) {
         EXPECT_EQ(Store(d, 40), (Vec{0, 7, 0, 0}));
       }},
      {"type 24 keeps the w of the last type 23",
       [] {
         ComponentRecord(23, 2, 9.0f);
         XyzRecord(2, 1, 2, 3, 4);
       },
       [](const d3d::RecordingDevice* d) {
         EXPECT_EQ(Shadow(2), (Vec{1, 2, 3, 9}));
         EXPECT_EQ(Store(d, 2), (Vec{1, 2, 3, 9}));
         EXPECT_EQ(d->VertexConstantDirtyMask(), Group(0));
       }},
      {"single-register records past the shadow table are skipped",
       [] {
         // The shadow table ends at register 255, so 256 is the first one refused.
         ComponentRecord(20, 256, 1.0f);
         XyzRecord(300, 1, 1, 1, 1);
       },
       [](const d3d::RecordingDevice* d) {
         EXPECT_EQ(Store(d, 256), (Vec{0, 0, 0, 0}));
         EXPECT_EQ(d->VertexConstantDirtyMask(), 0u);
       }},
      {"type 25 with 1, 0, 3 from register 10 sets bits 10 and 12, clears 11",
       [] {
         // The three bits are set first, so that the 0 for register 11 has something to clear.
         static const uint32_t ones[12] = {1, 1, 1};
         EmitVertexBoolConstants(nullptr, 10, ones, 3);
         static const uint32_t values[12] = {1, 0, 3};
         EmitVertexBoolConstants(nullptr, 10, values, 3);
       },
       [](const d3d::RecordingDevice* d) {
         // 0x1C00 covers bits 10, 11 and 12. The value 3 sets its bit just as 1 does.
         EXPECT_EQ(d->BoolConstantWord(0) & 0x1C00u, (1u << 10) | (1u << 12));
         EXPECT_TRUE(d->BoolConstantsPending());
       }},
      {"type 25 fills bits across a word boundary",
       [] {
         // Register 31 is the top bit of word 0 and register 32 the lowest bit of word 1.
         static const uint32_t values[8] = {1, 1};
         EmitVertexBoolConstants(nullptr, 31, values, 2);
       },
       [](const d3d::RecordingDevice* d) {
         EXPECT_EQ(d->BoolConstantWord(0) >> 31, 1u);
         EXPECT_EQ(d->BoolConstantWord(1) & 1u, 1u);
       }},
      {"type 25 past the bit array is skipped",
       [] {
         static const uint32_t values[12] = {1, 1, 1};
         EmitVertexBoolConstants(nullptr, 510, values, 3);
       },
       [](const d3d::RecordingDevice* d) {
         // Registers 510 and 511 would be the top two bits of word 15. They stay clear because the
         // third value does not fit.
         EXPECT_EQ(d->BoolConstantWord(15), 0u);
         EXPECT_FALSE(d->BoolConstantsPending());
       }},
  };
  for (const ConstantCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The draw must also clear the pending mark of the booleans: the last case expects it unset
    // after two cases that set it.
    Device()->DrawIndexedPrimitive(0, 0, 0, 0);  // uploads: the dirty words start again
    c.write();
    ReplayRecorded();
    c.check(Device());
  }
}

TEST_F(ShaderConstantsTest, RecordsPastTheirRegisterStoreAreCountedAsRefused) {
  // The count runs on across tests, so only the difference is compared. Each refused record adds
  // one, however many registers it names.
  const uint64_t before = RefusedRecordCount();
  float block[4][4] = {};
  EmitVertexFloatConstants(nullptr, 509, block, 4);
  ComponentRecord(22, 999, 1.0f);
  ReplayRecorded();
  EXPECT_EQ(RefusedRecordCount(), before + 2);
}

TEST(TouchedGroupMaskTest, OneBitPerTouchedGroupOfVertexRegisters) {
  EXPECT_EQ(TouchedGroupMask(4, 6), (uint64_t(1) << 62) | (uint64_t(1) << 61));
  EXPECT_EQ(TouchedGroupMask(8, 0), 0u);
  EXPECT_EQ(TouchedGroupMask(0, 256), ~uint64_t(0));
  // Registers 252-255 are group 63, which is bit 0.
  EXPECT_EQ(TouchedGroupMask(252, 8), 1u);  // 256-259 have no bit
  EXPECT_EQ(TouchedGroupMask(300, 4), 0u);
}

}  // namespace
