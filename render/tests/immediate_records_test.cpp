// The immediate-vertex and render-target records: type-18 sizes and vertex
// bytes, the reservation that may be dropped, the type-51 release order and
// the type-50 frame-buffer tiles, each written and replayed on the recording
// device.
#include "render/commands/immediate_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/commands/command_layouts.h"
#include "render/commands/render_commands.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"

namespace {

using d3d::Op;
using d3d::PtrArg;

// Writes single records into the command buffer, inspects their raw bytes, then replays them and
// compares the device calls that come out. Recorded must run before or instead of Replay when the
// bytes matter, and a loop over cases resets the command buffers first so that each case sees one
// record at index 0. The emitters build most records; the type-50 record is reserved, filled field
// by field and committed by the test itself. Result addresses stored in a record point at the
// test's locals, which the replay fills in.
class ImmediateRecordsTest : public RenderWorld {
 protected:
  std::vector<RecordedRecord> Recorded() { return RecordedRecords(rt, 0); }
  std::vector<d3d::RecordedCall> Replay() {
    // Calls logged before the replay are dropped, so the returned list holds just what the replay
    // issued.
    sink->Clear();
    ReplayRecorded();
    return Calls();
  }
  // Order is kept, so the n-th match is the n-th call of that kind.
  std::vector<d3d::RecordedCall> OfOp(const std::vector<d3d::RecordedCall>& calls, Op op) {
    std::vector<d3d::RecordedCall> out;
    for (const auto& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }
  // Handed to the emitters as their first argument; no test reads it back.
  alignas(16) uint8_t scratch[32] = {};
};

TEST_F(ImmediateRecordsTest, Type18RecordsCarryTheirVerticesInWholeUnits) {
  struct Case {
    uint32_t count, stride;
    uint32_t units;  // the units word
  };
  // The units word is 1 plus the vertex bytes rounded up to 16: 3 x 12 is 36 bytes, so 3 units and
  // 1 make 4, and 4 x 20 is 80 bytes, so 5 and 1 make 6. With no vertices the 1 remains.
  const Case cases[] = {{10, 16, 11}, {3, 12, 4}, {0, 16, 1}, {1, 4, 2}, {4, 20, 6}};
  for (const Case& c : cases) {
    ResetCommandBuffers(rt);
    std::vector<uint8_t> vertices(size_t(c.count) * c.stride);
    // Stepping by 7 gives no repeat within 256 bytes, and the longest case has 160, so a shifted
    // or truncated copy cannot match.
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = uint8_t(i * 7 + 1);
    EmitDrawInlineVertices(scratch, d3d::kPrimitiveLineStrip, c.count, c.stride, vertices.data());
    const auto records = Recorded();
    ASSERT_EQ(records.size(), 1u);
    const RecordedRecord& r = records[0];
    EXPECT_EQ(r.type, 18u);
    EXPECT_EQ(RecordU32(r.bytes, 4), 0u);
    EXPECT_EQ(r.units, c.units) << c.count << " x " << c.stride;
    using L = CmdDrawInlineVerticesLayout;
    EXPECT_EQ(LoadField(r.bytes, L::primitiveType), d3d::kPrimitiveLineStrip);
    EXPECT_EQ(LoadField(r.bytes, L::vertexCount), c.count);
    EXPECT_EQ(LoadField(r.bytes, L::stride), c.stride);
    // An empty vector may return a null data pointer, which memcmp must not be given.
    if (!vertices.empty()) {
      EXPECT_EQ(std::memcmp(r.bytes + 32, vertices.data(), vertices.size()), 0);
    }

    const auto calls = Replay();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, Op::BeginVertices);
    EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{d3d::kPrimitiveLineStrip, c.count, c.stride}));
    EXPECT_EQ(calls[1].op, Op::EndVertices);
    EXPECT_EQ(calls[1].data, vertices);  // count 0: nothing is drawn
  }
}

TEST_F(ImmediateRecordsTest, AReservationIsWrittenByTheCallerOrDroppedWhenItDoesNotFit) {
  // 4 x 20 is 80 bytes, giving the same 6 units as the emitted record of that shape. The record
  // already shows in the buffer before its vertices are written, so no separate commit follows.
  auto* at = static_cast<uint8_t*>(ReserveInlineVertices(scratch, d3d::kPrimitiveQuadList, 4, 20));
  ASSERT_NE(at, nullptr);
  auto records = Recorded();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(at, records[0].bytes + 32);
  EXPECT_EQ(records[0].units, 6u);
  for (int i = 0; i < 80; ++i) at[i] = uint8_t(i);
  // Larger than the thread's whole buffer: nothing is written or committed.
  const uint32_t tooMany = kFrameBlockUnits * kRenderUnitBytes / 16 + 1;
  // At 16 bytes a vertex the count needs more than kFrameBlockUnits x kRenderUnitBytes for the
  // vertices alone, so no state of the buffer could hold it.
  EXPECT_EQ(ReserveInlineVertices(scratch, d3d::kPrimitiveLineStrip, tooMany, 16), nullptr);
  // The source is really as long as the count claims, so an emitter that did copy would fail the
  // check on the record count and not read past the vector.
  std::vector<uint8_t> big(size_t(tooMany) * 16, 0xAB);
  EmitDrawInlineVertices(scratch, d3d::kPrimitiveLineStrip, tooMany, 16, big.data());
  EXPECT_EQ(Recorded().size(), 1u);
  // The bytes were stored after the reservation returned, so finding them here shows that the
  // replay reads the reserved space itself.
  const auto ends = OfOp(Replay(), Op::EndVertices);
  ASSERT_EQ(ends.size(), 1u);
  std::vector<uint8_t> expected(80);
  for (int i = 0; i < 80; ++i) expected[i] = uint8_t(i);
  EXPECT_EQ(ends[0].data, expected);
}

TEST_F(ImmediateRecordsTest, Type51ReleasesTheSecondTheThirdThenTheFirst) {
  struct Case {
    const char* name;
    bool a, b, c;
  };
  const Case cases[] = {{"all", true, true, true},
                        {"a only", true, false, false},
                        {"b and c", false, true, true},
                        {"none", 0, 0, 0}};
  for (const Case& c : cases) {
    ResetCommandBuffers(rt);
    d3d::Surface* ra = c.a ? Device()->CreateSurface(8, 8, d3d::kFormatA8R8G8B8, 0, nullptr) : nullptr;
    d3d::Surface* rb = c.b ? Device()->CreateSurface(8, 8, d3d::kFormatA8R8G8B8, 0, nullptr) : nullptr;
    d3d::Surface* rc = c.c ? Device()->CreateSurface(8, 8, d3d::kFormatA8R8G8B8, 0, nullptr) : nullptr;
    EmitReleaseResources(scratch, ra, rb, rc);
    const auto records = Recorded();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, 51u);
    // The size is the fixed one whichever resources are null; even the case with none writes a
    // record.
    EXPECT_EQ(records[0].units, uint32_t(kFixedExtraUnits[51]));
    std::vector<uint64_t> expected;
    // The addresses are taken before the replay, which releases the surfaces. Nulls are skipped,
    // so "b and c" expects rb, then rc.
    for (d3d::Surface* s : {rb, rc, ra})
      if (s) expected.push_back(PtrArg(s));
    std::vector<uint64_t> released;
    for (const auto& call : Replay()) {
      EXPECT_EQ(call.op, Op::Release) << c.name;
      released.push_back(call.Arg(0));
    }
    EXPECT_EQ(released, expected) << c.name;
  }
}

TEST_F(ImmediateRecordsTest, Type50CreatesATextureAndTwoSurfacesTheSecondAfterTheFirstsTiles) {
  struct Case {
    uint32_t width, height, colourFormat;
    uint32_t colourTiles;
  };
  const uint32_t eightByteFormat = 0x18280000u | 32;
  // A 4-byte tile covers 80 x 16 pixels: 1280 x 720 is 16 across and 45 down, 720 tiles. The three
  // other formats double that to 1440. 81 pixels need a second tile across, and 17 rows need a
  // second tile down.
  const Case cases[] = {
      {1280, 720, d3d::kFormatA8R8G8B8, 720},  // 16 tiles across, 720 rows
      {1280, 720, eightByteFormat, 1440},     {1280, 720, 0x18280000u | 21, 1440},
      {1280, 720, 0x18280000u | 37, 1440},    {81, 16, d3d::kFormatA8R8G8B8, 2},  // 2 tiles across
      {80, 17, d3d::kFormatA8R8G8B8, 2},                                          // rows rounded up to 32
      {0, 0, d3d::kFormatA8R8G8B8, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TargetColourTiles(c.width, c.height, c.colourFormat), c.colourTiles);
    ResetCommandBuffers(rt);
    d3d::Texture* texture = nullptr;
    d3d::Surface* colour = nullptr;
    d3d::Surface* depth = nullptr;
    using L = CmdCreateTargetTexturesLayout;
    const uint32_t extra = uint32_t(kFixedExtraUnits[50]);
    // Reserve, fill, commit: the fields must be in place before CommitRecord, which takes the same
    // extra size as the reservation.
    auto* r = static_cast<uint8_t*>(ReserveRecord(50, extra));
    ASSERT_NE(r, nullptr);
    StoreField(r, L::textureWidth, 256u);
    StoreField(r, L::textureHeight, 128u);
    StoreField(r, L::surfaceWidth, c.width);
    StoreField(r, L::surfaceHeight, c.height);
    StoreField(r, L::firstFormat, c.colourFormat);
    StoreField(r, L::secondFormat, d3d::kFormatD24S8);
    // The record carries the addresses of the three locals, so they must stay alive until the
    // replay has written through them.
    StoreField(r, L::textureResult, &texture);
    StoreField(r, L::firstResult, &colour);
    StoreField(r, L::secondResult, &depth);
    StoreField(r, L::heapCategory, 1u);
    CommitRecord(extra);
    // The heap word follows the three result addresses.
    EXPECT_EQ(RecordU32(r, 64), 1u);
    const uint32_t heapBefore = GetThreadHeap();
    const auto calls = Replay();
    // The record names a heap category, yet the thread's current heap must be the same after the
    // replay as before.
    EXPECT_EQ(GetThreadHeap(), heapBefore);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, Op::CreateTexture);
    EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{256, 128, 1, 0, c.colourFormat, 0, 0,
                                                    d3d::kResourceTypeTexture, PtrArg(texture)}));
    EXPECT_EQ(calls[1].op, Op::CreateSurface);
    EXPECT_EQ(calls[1].Arg(2), c.colourFormat);
    EXPECT_EQ(calls[1].Arg(4), 0u);  // the first tile
    EXPECT_EQ(calls[1].Arg(7), PtrArg(colour));
    EXPECT_EQ(calls[2].Arg(2), d3d::kFormatD24S8);
    // The second surface starts where the first one's tiles end, at 720 for the first case and at
    // 0 for the empty one.
    EXPECT_EQ(calls[2].Arg(4), c.colourTiles);
    EXPECT_EQ(calls[2].Arg(7), PtrArg(depth));
    // The created resources belong to the test once their addresses are written, so it releases
    // them in every case.
    for (d3d::Resource* res : {static_cast<d3d::Resource*>(texture), static_cast<d3d::Resource*>(colour),
                               static_cast<d3d::Resource*>(depth)})
      Device()->Release(res);
  }
}

}  // namespace
