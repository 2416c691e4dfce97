// The post effects' smaller parts: the preset records and sample-offset
// tables, the view block set-up, the render context's state copy, the
// bases' deleting destructors, and the writers of records 33, 56, 60 and 64
// as the effects use them (their units, a full buffer, the callback's copy).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "render/commands/command_layouts.h"
#include "render/context/render_context.h"
#include "render/effects/post/effect_base.h"
#include "render/effects/post/effect_presets.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/tests/post_effect_test_support.h"
#include "render/views/preset_view_block.h"

namespace {

// The record is first filled with a nonzero byte pattern, so a field the reset misses shows up
// instead of passing as zero by luck. Value 3 gets 42 because it has to come through the reset
// untouched.
TEST(EffectPresets, AResetClearsAllButValueThree) {
  EffectPresetRecord record;
  std::memset(&record, 0x5A, sizeof record);
  record.presetValues[3] = 42.0f;
  ResetEffectPresetRecord(&record);
  EXPECT_EQ(record.presetName[0], 0);
  for (uint32_t v = 0; v < kPresetValueCount; ++v)
    EXPECT_EQ(record.presetValues[v], v == 3 ? 42.0f : kMatrixZero);
  EXPECT_EQ(record.presetView.directionCount, 0u);
  EXPECT_EQ(record.presetView.colours[7].w, 0.0f);
}

// The rows at 254 and 255 pin the limit: 254 characters stay whole, and one more loses its last
// character. The field starts full of nonzero bytes, so strlen gives the right length only if the
// copy writes its own terminator, for the empty name as well.
TEST(EffectPresets, NamesOf255OrMoreAreCutTo254) {
  struct Row {
    size_t length, kept;
  } rows[] = {{0, 0}, {10, 10}, {254, 254}, {255, 254}, {300, 254}};
  for (const Row& r : rows) {
    const std::string name(r.length, 'n');
    char field[kPresetNameBytes];
    std::memset(field, 0x5A, sizeof field);
    CopyPresetName(field, name.c_str());
    EXPECT_EQ(std::strlen(field), r.kept) << r.length;
  }
}

TEST(EffectPresets, LoadingFillsNameValuesAndViewAndRefusesUnknownPresets) {
  EffectPresetRecord record{};
  ResetEffectPresetRecord(&record);
  EXPECT_EQ(LoadEffectPreset(&record, int32_t(kScenePostProcessPreset)), 0);
  // A row of table A supplies the name and ten values, the leading five going to values 0 to 4 and
  // the trailing five to 5 to 9. Its viewEntry then picks the row of table B that fills the view,
  // so the two tables must stay in step.
  const EffectPresetA& a = kEffectPresetTableA[kScenePostProcessPreset];
  EXPECT_STREQ(record.presetName, a.name);
  for (int v = 0; v < 5; ++v) {
    EXPECT_EQ(record.presetValues[v], a.leadingValues[v]);
    EXPECT_EQ(record.presetValues[5 + v], a.trailingValues[v]);
  }
  const EffectPresetB& b = kEffectPresetTableB[a.viewEntry];
  EXPECT_STREQ(record.presetView.name, b.name);
  EXPECT_EQ(record.presetView.directionCount, uint32_t(b.directionCount));
  EXPECT_EQ(record.presetView.baseAngle, b.baseAngle);
  // An index outside the table leaves the record as it is.
  const EffectPresetRecord before = record;
  // These are the nearest bad indexes on either side, one below the first entry and one past the
  // last. The call returns 0 here just as it does for a good preset, so the result cannot tell a
  // refusal from a load and the bytes are compared instead.
  for (int32_t bad : {-1, int32_t(std::size(kEffectPresetTableA))}) {
    EXPECT_EQ(LoadEffectPreset(&record, bad), 0);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << bad;
  }
}

TEST(EffectPresets, TheViewBlockSpreadsItsDirectionsAndTakesItsColourRow) {
  PresetViewBlock block;
  std::memset(&block, 0x5A, sizeof block);
  SetupViewBlock(&block, "four", 4, 2, 1.5f, 0.75f, 0.25f, 1.0f, 1 + int32_t(kStreakColourKeys), 9);
  EXPECT_STREQ(block.name, "four");
  EXPECT_EQ(block.directionCount, 4u);
  // The loop covers the whole array rather than the four directions asked for, so entries past the
  // count must be filled by the same rule. With four directions the step is a quarter turn:
  // direction 1 lies at a quarter, direction 2 at a half.
  for (uint32_t d = 0; d < kViewBlockDirections; ++d) {
    EXPECT_EQ(block.directions[d].passCount, 2u);
    EXPECT_EQ(block.directions[d].length, 1.5f);
    EXPECT_EQ(block.directions[d].angle, float(d) * (kFullTurn / 4.0f));
  }
  EXPECT_EQ(block.baseAngle, 0.25f);
  EXPECT_EQ(block.words[1], 9u);
  EXPECT_EQ(block.colours[3].y, kStreakColourRows[1][3][1]);  // the key wraps to row 1
  // The block still holds the first call's values, so this call must overwrite them: a null name
  // becomes an empty one, and direction 3 drops from three quarters of a turn to 0. A count of 0
  // must not reach the division that gives the step.
  SetupViewBlock(&block, nullptr, 0, 0, 0, 0, 0, 1.0f, 0, 0);
  EXPECT_EQ(block.name[0], 0);
  EXPECT_EQ(block.directions[3].angle, 0.0f);  // no directions, no step
}

TEST(SampleOffsets, TheGridsScaleWithTheTextureAndLeaveZAndW) {
  Vector4 a[16], b[16];
  // The 7 and 8 mark z and w, which the builders must not write; the 9s in x and y must be
  // replaced.
  for (int i = 0; i < 16; ++i) a[i] = b[i] = Vector4{9, 9, 7, 8};
  BuildSampleOffsets4x4(nullptr, 64, 32, a);
  BuildSampleOffsets4x4(nullptr, 128, 64, b);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) {
      const Vector4& v = a[4 * r + k];
      EXPECT_EQ(v.x, kSampleOffsets4x4[k] * (kMatrixOne / 64.0f));
      EXPECT_EQ(v.y, (float(r) - kSampleOffsets4x4[3]) * (kMatrixOne / 32.0f));
      // Doubling both texture sizes halves the offsets. Halving a float is exact at these
      // magnitudes, so an equality check is enough.
      EXPECT_EQ(b[4 * r + k].x, v.x / 2.0f);
      EXPECT_EQ(b[4 * r + k].y, v.y / 2.0f);
      EXPECT_EQ(v.z, 7.0f);
      EXPECT_EQ(v.w, 8.0f);
    }
  Vector4 c[4];
  for (auto& v : c) v = Vector4{9, 9, 7, 8};
  BuildSampleOffsets2x2(nullptr, 10, 20, c);
  // Sizes 10 and 20 have no exact reciprocal in a float, so the expected value multiplies by the
  // rounded reciprocal; a direct division could differ in the last bit.
  EXPECT_EQ(c[0].x, kSampleOffsets2x2[0] * (kMatrixOne / 10.0f));
  EXPECT_EQ(c[1].x, kSampleOffsets2x2[1] * (kMatrixOne / 10.0f));
  EXPECT_EQ(c[0].y, (0.0f - kSampleOffsets2x2[1]) * (kMatrixOne / 20.0f));
  EXPECT_EQ(c[3].y, (1.0f - kSampleOffsets2x2[1]) * (kMatrixOne / 20.0f));
  EXPECT_EQ(c[3].z, 7.0f);
}

class EffectBasesTest : public RenderWorld {};

TEST_F(EffectBasesTest, TheStateCopyLeavesTheViewportTheForceWordAndTheSplit) {
  RenderContext* a = ConstructRenderContext(AllocHeapBlock(sizeof(RenderContext), kAllocObject));
  RenderContext* b = ConstructRenderContext(AllocHeapBlock(sizeof(RenderContext), kAllocObject));
  a->baseWord = 11;
  a->alphaBlendEnable = 1;
  a->stencilFunc[1] = 5;
  a->stencilRef = 9;
  a->stencilOps[1][2] = 4;
  a->depthEnable = 0;
  a->scissorEnable = 1;
  a->forceEmit = 1;
  a->vertexSamplerAddress[3] = 6;
  a->pixelSamplerFilter[15] = 7;
  a->viewport = RecordViewport{1, 2, 3, 4, 0.25f, 0.5f};
  a->splitA = 17;
  // Taken before the copy, so the checks below compare b with its own earlier viewport and not
  // with the one set in a.
  const RecordViewport viewport = b->viewport;
  CopyRenderContextState(b, a);
  EXPECT_EQ(b->baseWord, 11u);
  EXPECT_EQ(b->alphaBlendEnable, 1u);
  EXPECT_EQ(b->stencilFunc[1], 5u);
  EXPECT_EQ(b->stencilRef, 9u);
  EXPECT_EQ(b->stencilOps[1][2], 4u);
  EXPECT_EQ(b->depthEnable, 0u);
  EXPECT_EQ(b->scissorEnable, 1u);
  EXPECT_EQ(b->vertexSamplerAddress[3], 6u);
  EXPECT_EQ(b->pixelSamplerFilter[15], 7u);
  EXPECT_EQ(b->forceEmit, 0u);  // not copied
  EXPECT_EQ(b->viewport.width, viewport.width);
  EXPECT_EQ(b->viewport.minZ, viewport.minZ);
  EXPECT_EQ(b->splitA, kSplitPairDefault);
  DeleteRenderContext(a, 1);
  DeleteRenderContext(b, 1);
}

// Counts destructor runs. The count rises only if the delete function reaches the derived class
// through the virtual destructor.
struct CountedNode : RenderNodeBBase {
  ~CountedNode() override { ++gone; }
  static inline int gone = 0;
};

TEST_F(EffectBasesTest, DeletingDestructorsFreeOnlyWithBitZero) {
  using Node = CountedNode;
  Node::gone = 0;  // counted from zero on a repeated run too
  HeapInfo before{}, after{};
  GetHeapInfo(GetThreadHeap(), &before);
  Node* node = NewHeapObject<Node>();
  node->baseWord = 3;
  EXPECT_EQ(DeleteRenderNodeBBase(node, 0), node);
  EXPECT_EQ(Node::gone, 1);
  EXPECT_EQ(node->baseWord, 0u);
  EXPECT_NE(HeapBlockSize(node), 0u);  // still allocated
  // With bit 0 clear the node was destroyed but its block kept, so the test gives the block back
  // itself. Otherwise the free byte count at the end would come out short.
  HeapFree(node, kAllocObject);
  node = NewHeapObject<Node>();
  DeleteRenderNodeBBase(node, 1);
  GetHeapInfo(GetThreadHeap(), &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);  // freed once, nothing left behind
  EXPECT_EQ(Node::gone, 2);
}

// --- The writers of records 33, 56, 60 and 64.

class DirectWritersTest : public RenderWorld {
 protected:
  std::vector<RawRecord> Recorded() { return RecordsOf(rt, 0); }
  // Leaves `units` free units in the calling thread's window.
  void LeaveRoom(uint32_t units) { rt->buffers[0].end = rt->buffers[0].position + units; }
};

std::vector<uint8_t> gCallbackCopy;
const void* gCallbackAddress = nullptr;
// Copies 64 bytes whatever size the record states, so a record replayed with this callback must
// carry a block of at least 64.
void RecordCallback(const void* block) {
  gCallbackAddress = block;
  gCallbackCopy.assign(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + 64);
}

TEST_F(DirectWritersTest, TheRecordsTakeTheirUnits) {
  alignas(16) uint8_t scratch[64];
  const uint8_t block[64] = {1, 2, 3};
  const RecordViewport viewport{1, 2, 3, 4, 0.5f, 1.0f};
  const d3d::Rect rect{5, 6, 7, 8};
  EmitSetViewport(scratch, &viewport);
  EmitCallFunction(scratch, &RecordCallback, block, 0);
  EmitCallFunction(scratch, &RecordCallback, block, 60);
  EmitCallFunction(scratch, &RecordCallback, block, 64);
  EmitSetShaderRegisterSplit(scratch, 0, 32, 96);
  EmitSetScissorRect(scratch, &rect);
  const std::vector<RawRecord> records = Recorded();
  ASSERT_EQ(records.size(), 6u);
  // Each pair is a type and the size word, which counts 16-byte units after the 16-byte header.
  // For type 56 the block starts at byte 32: 60 bytes end at 92, rounded up to 96, which is 6
  // units less the header, so 5. A 64-byte block ends at 96 and gives 5 too, while an empty one
  // leaves 1.
  const uint32_t units[6][2] = {{33, 2}, {56, 1}, {56, 5}, {56, 5}, {60, 1}, {64, 1}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(records[i].type, units[i][0]);
    EXPECT_EQ(records[i].Word(4), 0u);
    EXPECT_EQ(records[i].Word(8), units[i][1]) << i;
  }
  // The payload words at their places (offsets from the record start).
  EXPECT_EQ(records[0].Word(16), 1u);
  EXPECT_EQ(records[0].Word(28), 4u);
  EXPECT_EQ(records[0].Float(32), 0.5f);
  EXPECT_EQ(records[0].Float(36), 1.0f);
  EXPECT_EQ(records[2].Pointer(16), reinterpret_cast<const void*>(&RecordCallback));
  EXPECT_EQ(records[2].Word(24), 60u);  // the size, after the 8-byte callback
  // The size word ends at byte 28, but the block starts at 32, the next multiple of 16. Its third
  // byte is the 3 from the array.
  EXPECT_EQ(records[2].bytes[32 + 2], 3);
  EXPECT_EQ(records[4].Word(20), 32u);
  EXPECT_EQ(records[4].Word(24), 96u);
  EXPECT_EQ(records[5].Word(16), 5u);
  EXPECT_EQ(records[5].Word(28), 8u);
}

TEST_F(DirectWritersTest, ARecordThatDoesNotFitIsDroppedAndLaterOnesStillGoIn) {
  alignas(16) uint8_t scratch[64];
  const RecordViewport viewport{0, 0, 64, 64, 0.0f, 1.0f};
  const uint8_t block[64] = {};
  const d3d::Rect rect{};
  // Here units is the whole record with its header, one more than the size word: 3 for type 33,
  // whose size word is 2.
  struct Row {
    const char* name;
    uint32_t units;
    void (*write)(uint8_t*, const RecordViewport&, const uint8_t*, const d3d::Rect&);
  } rows[] = {
      {"33", 3,
       [](uint8_t* s, const RecordViewport& v, const uint8_t*, const d3d::Rect&) { EmitSetViewport(s, &v); }},
      {"56", 6,
       [](uint8_t* s, const RecordViewport&, const uint8_t* b, const d3d::Rect&) {
         EmitCallFunction(s, &RecordCallback, b, 64);
       }},
      {"60", 2,
       [](uint8_t* s, const RecordViewport&, const uint8_t*, const d3d::Rect&) {
         EmitSetShaderRegisterSplit(s, 0, 0, 0);
       }},
      {"64", 2,
       [](uint8_t* s, const RecordViewport&, const uint8_t*, const d3d::Rect& r) {
         EmitSetScissorRect(s, &r);
       }},
  };
  for (const Row& row : rows) {
    ResetCommandBuffers(rt);
    // The counter runs on across rows, so each row compares with its own starting value.
    const uint64_t dropped = rt->droppedTotal.load();
    LeaveRoom(row.units - 1);  // one unit short
    row.write(scratch, viewport, block, rect);
    EXPECT_TRUE(Recorded().empty()) << row.name;
    EXPECT_EQ(rt->droppedTotal.load(), dropped + 1) << row.name;
    // There is no reset after the drop, so this also shows that a refused record leaves nothing
    // behind and does not close the window to the next one.
    LeaveRoom(row.units);  // exactly its size fits
    row.write(scratch, viewport, block, rect);
    EXPECT_EQ(Recorded().size(), 1u) << row.name;
  }
}

TEST_F(DirectWritersTest, TheCallbackGetsTheRecordsOwnCopyOfTheBlock) {
  alignas(16) uint8_t scratch[64];
  uint8_t block[64];
  // The values run from 0 to 189 without wrapping, so they are all different, and a shifted or
  // zeroed copy cannot match.
  for (int i = 0; i < 64; ++i) block[i] = uint8_t(i * 3);
  EmitCallFunction(scratch, &RecordCallback, block, 64);
  std::memset(block, 0, sizeof block);  // changed after writing: the record keeps its copy
  // Emptied first, so the size check after the replay proves that the callback ran this time and
  // not in an earlier test.
  gCallbackCopy.clear();
  ReplayRecorded();
  ASSERT_EQ(gCallbackCopy.size(), 64u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(gCallbackCopy[i], uint8_t(i * 3));
  EXPECT_NE(gCallbackAddress, static_cast<const void*>(block));
}

}  // namespace
