// The boot-created rendering services of the text layer: the shader
// resource service (its pool and name table), the render event set, the
// handler lists, and the debug lines and screen rectangles with the records
// they write.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "render/commands/command_layouts.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "render/resources/shader_library.h"
#include "render/scene/render_view_state.h"
#include "render/services/debug_draw.h"
#include "render/services/handler_list.h"
#include "render/services/render_event_set.h"
#include "render/services/services_data.h"
#include "render/services/shader_resource_service.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"
#include "runtime/xapi/kernel_object.h"

namespace {

// ----- shader resource service -----

class ShaderResourceServiceTest : public RenderWorld {};

// The heap selected for the thread at the moment of creation decides where the pool and the table
// go. The thread returns to heap 0 before the checks, so the 1s below can only come from what was
// recorded while heap 1 was selected.
TEST_F(ShaderResourceServiceTest, TheServiceMakesThePoolAndTheTableOnTheCurrentHeap) {
  SetThreadHeap(1);
  CreateShaderResourceService();
  SetThreadHeap(0);
  ASSERT_NE(gShaderResourceService, nullptr);
  RendererArray* pool = gShaderResourcePool.load();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->capacity, kShaderResourcePoolCapacity);
  EXPECT_EQ(pool->growth, kShaderResourcePoolGrowth);
  EXPECT_EQ(pool->EntryCount(), kShaderResourcePoolCapacity);
  EXPECT_EQ(pool->heapCategory, 1u);
  // heapCategory is the number the pool wrote down, while this asks which heap the block really
  // lies in. Both must agree.
  EXPECT_EQ(HeapIndexOfBlock(pool), 1u);
  ShaderLibrary* table = gShaderLibrary.load();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->declarationCount, kShaderResourceTableEntries);
  EXPECT_EQ(table->heap, 1u);
  // The table works: a declaration made there is found by its elements.
  AcquireGraphicsDevice(renderer);
  // The line shader is made between acquiring and releasing the graphics device, because a
  // declaration has to be made by the thread that holds it.
  CreateLineShader();
  HandleRef line;
  FindVertexDeclaration(&line, table, LineShaderDeclaration());
  EXPECT_NE(line.object, nullptr);
  ReleaseGraphicsDevice(renderer);

  // One call takes down the service together with the pool and the table it made, so all three
  // globals have to be null afterwards.
  DestroyShaderResourceServiceSingleton();
  EXPECT_EQ(gShaderResourceService, nullptr);
  EXPECT_EQ(gShaderResourcePool.load(), nullptr);
  EXPECT_EQ(gShaderLibrary.load(), nullptr);
  // Destroying again, with the globals already clear, does nothing.
  ShaderResourceService service;
  ShaderResourceServiceDestroy(&service);
  DestroyShaderResourceServiceSingleton();
}

TEST_F(ShaderResourceServiceTest, AStructureThatCannotBeAllocatedStaysAbsent) {
  // Fill heap 3 so that nothing more fits.
  SetThreadHeap(3);
  // Large blocks use up the heap quickly, then 16-byte blocks fill the gaps that are too small for
  // another 4096. With the first loop alone, a small structure could still find room.
  std::vector<void*> blocks;
  while (void* b = AllocHeapBlock(4096, kAllocPlain)) blocks.push_back(b);
  while (void* b = AllocHeapBlock(16, kAllocPlain)) blocks.push_back(b);
  // The service's own storage is on the stack, so the full heap affects just the allocations made
  // inside the init: each failed one has to leave its global null.
  alignas(8) uint8_t memory[8];
  ShaderResourceServiceInit(memory);
  EXPECT_EQ(gShaderResourcePool.load(), nullptr);
  EXPECT_EQ(gShaderLibrary.load(), nullptr);
  // The blocks go back before the thread leaves heap 3, so that tests running later find room
  // there again.
  for (void* b : blocks) HeapFree(b, kAllocPlain);
  SetThreadHeap(0);
}

// ----- render event set -----

std::vector<int> gClosed;
// Records its id when it is destroyed. The test keeps no reference after handing the object to
// InsertHandle, so closing the handle is what runs the destructor and adds the id to gClosed.
class OrderObject final : public zorn::xapi::KernelObject {
 public:
  explicit OrderObject(int id) : id(id) {}
  ~OrderObject() override { gClosed.push_back(id); }
  int id;
};

TEST(RenderEventSetTest, HandlesCloseInTheSetsOrderAndTheGlobalClears) {
  gClosed.clear();
  // There is no RenderWorld fixture behind this test, so the heaps must be set up here before one
  // is selected and the set is allocated.
  EnsureRenderTestHeaps();
  SetThreadHeap(0);
  gRenderEventSet = NewHeapObject<RenderEventSet>();
  ASSERT_NE(gRenderEventSet, nullptr);
  for (int i = 0; i < int(kRenderEventSetHandles); ++i)
    gRenderEventSet->handles[i] = zorn::xapi::InsertHandle(std::make_shared<OrderObject>(i + 1));
  gRenderEventSet->handles[6] = INVALID_HANDLE_VALUE;  // nothing to close there
  // Destroying the set clears the global but does not free the block, so this copy of the pointer
  // is needed to read the handles afterwards and to free the memory.
  RenderEventSet* set = gRenderEventSet;
  RenderEventSetDestroy(set);
  // An id is its slot plus one, so this is the slot order 3, 0, 4, 1, 5, 2, 7. Id 7 is absent
  // because slot 6 no longer holds its handle.
  EXPECT_EQ(gClosed, (std::vector<int>{4, 1, 5, 2, 6, 3, 8}));
  for (HANDLE h : set->handles) EXPECT_EQ(h, nullptr);
  EXPECT_EQ(gRenderEventSet, nullptr);
  HeapFree(set, kAllocObject);
  DestroyRenderEventSetSingleton();  // none: only clears
}

// ----- handler lists -----

std::vector<int> gRan;
// Notes its id in gRan on each run. Given a list, it also cuts that list to one entry from inside
// the run.
class ListHandler : public FrameHandler {
 public:
  ListHandler(int id, HandlerList* list = nullptr) : FrameHandler(0, 0), id(id), list(list) {}
  void Run() override {
    gRan.push_back(id);
    if (list) list->count = 1;  // the list is shortened while it runs
  }
  int id;
  HandlerList* list;
};

TEST(HandlerListTest, HandlersRunInOrderWhileTheSettingsAndTheListAreEnabled) {
  ListHandler a(1), c(3);
  // The null entry in the middle must be stepped over without ending the run, which is why the
  // enabled case expects 1 and 3.
  FrameHandler* entries[3] = {&a, nullptr, &c};
  HandlerList list{entries, 3, 1};
  struct Case {
    const char* name;
    bool settings;
    uint32_t settingsWord, listWord;
    std::vector<int> ran;
  };
  const Case cases[] = {
      {"enabled", true, 1, 1, {1, 3}},
      {"settings off", true, 0, 1, {}},
      {"list off", true, 1, 0, {}},
      {"no settings", false, 1, 1, {}},
  };
  // The render settings without records: only their first word matters here.
  RenderViewState settings(0);
  for (const Case& k : cases) {
    gRan.clear();
    settings.handlerListsEnabled = k.settingsWord;
    gRenderViewState.store(k.settings ? &settings : nullptr);
    list.enabled = k.listWord;
    RunHandlerList(&list);
    EXPECT_EQ(gRan, k.ran) << k.name;
  }
  // The count is read again after every handler.
  gRan.clear();
  // The list starts this run with a count of 3 and handler 3 still in its last slot. Had the count
  // been read once at the start, gRan would end up as 2, 3.
  ListHandler shortening(2, &list);
  entries[0] = &shortening;
  list.enabled = 1;
  settings.handlerListsEnabled = 1;
  gRenderViewState.store(&settings);
  RunHandlerList(&list);
  EXPECT_EQ(gRan, (std::vector<int>{2}));
  // The settings object is a local of this test, so the global must not keep pointing to it after
  // the return.
  gRenderViewState.store(nullptr);
}

// ----- debug lines and screen rectangles -----

class DebugDrawTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    CreateShaderResourceService();
    library = gShaderLibrary.load();
    ASSERT_NE(library, nullptr);
    ResetShaderLibraryEffects(library, 1);
    // A zeroed effect with nothing but a name is enough for the line drawing to find it in the
    // library's single effect slot. Without it no line records are written at all.
    auto* effect = static_cast<GameEffect*>(AllocHeapBlock(sizeof(GameEffect), kAllocObject));
    std::memset(effect, 0, sizeof *effect);
    std::memcpy(effect->name, kLineEffectName, 16);
    RegisterGameEffect(&library->effectRefs[0], effect);
    ri = gRenderInterface;
    // Comes last, so that records written during the setup don't show up in what a test reads.
    ResetCommandBuffers(rt);
  }
  void TearDown() override {
    DestroyShaderResourceServiceSingleton();
    RenderWorld::TearDown();
  }
  std::vector<RecordedRecord> Recorded() { return RecordedRecords(rt, 0); }
  // The vertex counts of the type-18 records, and their w components.
  std::vector<uint32_t> StripCounts() {
    // One element per draw record, so a strip without vertices appears as a 0 and is not lost.
    std::vector<uint32_t> out;
    for (const RecordedRecord& r : RecordsOfType(Recorded(), 18))
      out.push_back(LoadField(r.bytes, CmdDrawInlineVerticesLayout::vertexCount));
    return out;
  }

  ShaderLibrary* library = nullptr;
  RenderInterface* ri = nullptr;
};

TEST_F(DebugDrawTest, PointsWithWZeroStartNewStrips) {
  struct Case {
    const char* name;
    std::vector<float> ws;
    std::vector<uint32_t> strips;
  };
  // A point with w 0 closes the strip before it and is the first point of the next. In 1 1 0 1 1,
  // points 0 and 1 make a strip of 2, and points 2 to 4 one of 3. The closed strip is written even
  // when empty: a break on the first point gives a leading 0, and no points at all give a single
  // 0.
  const Case cases[] = {
      {"1 1 0 1 1", {1, 1, 0, 1, 1}, {2, 3}},
      {"first point breaks", {0, 1, 1}, {0, 3}},
      {"no points", {}, {0}},
      {"one break after another", {1, 0, 0, 1}, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    ResetCommandBuffers(rt);
    std::vector<Vector4> points;
    for (size_t i = 0; i < c.ws.size(); ++i) points.push_back(Vector4{float(i), float(2 * i), 3, c.ws[i]});
    DrawDebugLineStrip(points.data(), int32_t(points.size()), 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(StripCounts(), c.strips) << c.name;
  }
  // The break point starts its strip with w 1.0; the others keep theirs.
  ResetCommandBuffers(rt);
  // The w values 0.5 and 2.0 show that only an exact zero breaks the strip; other values reach the
  // record unchanged.
  const Vector4 points[] = {{1, 2, 3, 0.5f}, {4, 5, 6, 2.0f}, {7, 8, 9, 0.0f}, {10, 11, 12, 1.0f}};
  DrawDebugLineStrip(points, 4, 0, nullptr);
  const auto strips = RecordsOfType(Recorded(), 18);
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(LoadField(strips[0].bytes, CmdDrawInlineVerticesLayout::primitiveType), d3d::kPrimitiveLineStrip);
  EXPECT_EQ(LoadField(strips[0].bytes, CmdDrawInlineVerticesLayout::stride), 16u);
  EXPECT_EQ(InlineVertexFloats(strips[0]), (std::vector<float>{1, 2, 3, 0.5f, 4, 5, 6, 2.0f}));
  EXPECT_EQ(InlineVertexFloats(strips[1]), (std::vector<float>{7, 8, 9, 1.0f, 10, 11, 12, 1.0f}));
}

TEST_F(DebugDrawTest, ALongStripGoesOnFromItsLastPointInFurtherRecords) {
  std::vector<Vector4> points;
  // With full records of N points, the first takes N and the second repeats one and adds N - 1.
  // That leaves 6 new points, so the third record holds 7 with its repeated one.
  for (uint32_t i = 0; i < 2 * kLineScratchPoints + 5; ++i) points.push_back(Vector4{float(i), 0, 0, 1});
  DrawDebugLineStrip(points.data(), int32_t(points.size()), 0, nullptr);
  const auto strips = RecordsOfType(Recorded(), 18);
  ASSERT_EQ(strips.size(), 3u);
  // Every point is drawn once, and each later strip begins at the end of the
  // one before it.
  std::vector<float> xs;
  // The x values start at 0 and rise, so a negative value can stand for "no strip yet".
  float lastEnd = -1;
  for (const RecordedRecord& s : strips) {
    const std::vector<float> v = InlineVertexFloats(s);
    ASSERT_LE(v.size() / 4, kLineScratchPoints);
    if (lastEnd >= 0) {
      EXPECT_EQ(v[0], lastEnd);
    }
    // Later strips skip their first point, which was already collected as the end of the strip
    // before.
    for (size_t i = (lastEnd >= 0 ? 1 : 0); i < v.size() / 4; ++i) xs.push_back(v[i * 4]);
    lastEnd = v[v.size() - 4];
  }
  ASSERT_EQ(xs.size(), points.size());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], float(i));
}

TEST_F(DebugDrawTest, TheLineBindsItsEffectAndShaderAndLoadsItsConstants) {
  AcquireGraphicsDevice(renderer);  // the missing line shader is made on the device's thread
  Matrix4 block;
  MatrixIdentity(&block);
  block.at(3, 0) = 100;
  SetThreadMatrixBlock(renderer, block);
  Matrix4 given;
  MatrixIdentity(&given);
  // The scale makes the order of multiplication visible: given times block keeps 100 at (3, 0),
  // while block times given would put 200 there.
  given.at(0, 0) = 2;
  const Vector4 points[] = {{0, 0, 0, 1}, {1, 1, 1, 1}};
  // Red 0, green 128, blue 255, alpha 128.
  DrawDebugLineStrip(points, 2, 0x80FF8000u, &given);
  ReleaseGraphicsDevice(renderer);
  const auto records = Recorded();
  std::vector<uint32_t> types;
  for (const RecordedRecord& r : records)
    if (r.type != 3) types.push_back(r.type);  // state records of the context
  EXPECT_EQ(types, (std::vector<uint32_t>{5, 8, 19, 19, 18, 9}));
  const auto constants = RecordsOfType(records, 19);
  ASSERT_EQ(constants.size(), 2u);
  using C = CmdConstantBlockLayout;
  EXPECT_EQ(LoadField(constants[0].bytes, C::firstRegister), kLineMatrixRegister);
  EXPECT_EQ(LoadField(constants[0].bytes, C::count), 4u);
  Matrix4 expected;
  SdkMatrixMultiply(&expected, given, block);
  // The registers hold the transposed product, and the four registers of 16 bytes are the 64 bytes
  // compared below.
  MatrixTransposeInPlace(&expected);
  EXPECT_EQ(std::memcmp(TailBytes(constants[0].bytes, C::registers), &expected, 64), 0);
  EXPECT_EQ(LoadField(constants[1].bytes, C::firstRegister), kLineColourRegister);
  float colour[4];
  std::memcpy(colour, TailBytes(constants[1].bytes, C::registers), 16);
  EXPECT_EQ(colour[0], 0.0f);
  EXPECT_EQ(colour[1], 128 * kLineColourScale);
  EXPECT_EQ(colour[2], 255 * kLineColourScale);
  // The alpha of 128 passed in does not reach the shader: the line's fourth colour component is
  // 1.0 regardless.
  EXPECT_EQ(colour[3], 1.0f);
  // The shader made for the line is the one bound.
  HandleRef shader;
  FindVertexDeclaration(&shader, library, LineShaderDeclaration());
  // Stops here on a failed lookup, as two null objects would otherwise compare equal below.
  ASSERT_NE(shader.object, nullptr);
  const auto binds = RecordsOfType(records, 5);
  EXPECT_EQ(LoadField(binds[0].bytes, CmdHandleRefLayout::object).object, shader.object);
}

TEST_F(DebugDrawTest, WithoutAMatrixTheBlockAloneIsTheTransformation) {
  Matrix4 block;
  MatrixIdentity(&block);
  block.at(3, 1) = -7;
  SetThreadMatrixBlock(renderer, block);
  const Vector4 point{1, 2, 3, 1};
  DrawDebugLineStrip(&point, 1, 0, nullptr);
  const auto constants = RecordsOfType(Recorded(), 19);
  ASSERT_FALSE(constants.empty());
  // Transposing the test's own copy is fine at this point, because the records were written by the
  // draw above.
  MatrixTransposeInPlace(&block);
  EXPECT_EQ(std::memcmp(TailBytes(constants[0].bytes, CmdConstantBlockLayout::registers), &block, 64), 0);
}

TEST_F(DebugDrawTest, TheContextWordsComeBackAndNothingIsWrittenWithoutTheEffect) {
  SetAlphaBlendEnable(ri, 1);
  SetBlendMode(ri, 5);
  SetCullEnable(ri, 1);
  // Drops the records the three setters may have written, so the check after the draw sees the
  // draw's own.
  ResetCommandBuffers(rt);
  const Vector4 points[] = {{0, 0, 0, 1}, {1, 1, 1, 1}};
  DrawDebugLineStrip(points, 2, 0, nullptr);
  EXPECT_FALSE(Recorded().empty());
  EXPECT_EQ(AlphaBlendEnable(ri), 1u);
  EXPECT_EQ(BlendMode(ri), 5u);
  EXPECT_EQ(CullEnable(ri), 1u);

  DestroyGameEffect(&library->effectRefs[0]);
  ResetCommandBuffers(rt);
  SetAlphaBlendEnable(ri, 1);
  // A different mode from the 5 used before, so a value left over from the first half cannot
  // satisfy the check.
  SetBlendMode(ri, 3);
  ResetCommandBuffers(rt);
  DrawDebugLineStrip(points, 2, 0, nullptr);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(AlphaBlendEnable(ri), 1u);
  EXPECT_EQ(BlendMode(ri), 3u);
}

TEST_F(DebugDrawTest, AScreenRectangleIsPlacedFromTheDisplaysCentre) {
  renderer->targetWidth = 1280;
  renderer->targetHeight = 720;
  struct Case {
    float x, y;
    float centreX, centreY;
  };
  // The position is an offset from the middle of the 1280 by 720 target: 640 - 100 = 540 and 360 +
  // 50 = 410. At 64 by 32 that rectangle runs from 508 to 572 and from 394 to 426.
  const Case cases[] = {{0, 0, 640, 360}, {-100, 50, 540, 410}};
  for (const Case& c : cases) {
    // The draw count is copied out first and compared as a difference, since it carries on from
    // earlier draws.
    const uint32_t before = RenderPassJobADraws().draws;
    // Red 10, green 20, blue 30, alpha 40.
    DrawScreenRect(nullptr, c.x, c.y, 64, 32, 0x281E140Au);
    const RenderPassDraw& drawn = RenderPassJobADraws();
    EXPECT_EQ(drawn.draws, before + 1);
    EXPECT_EQ(drawn.colour[0], 10);
    EXPECT_EQ(drawn.colour[1], 20);
    EXPECT_EQ(drawn.colour[2], 30);
    EXPECT_EQ(drawn.colour[3], 40);
    EXPECT_EQ((drawn.corners[0].x + drawn.corners[3].x) / 2, c.centreX);
    EXPECT_EQ((drawn.corners[0].y + drawn.corners[3].y) / 2, c.centreY);
    EXPECT_EQ(drawn.corners[3].x - drawn.corners[0].x, 64.0f);
    EXPECT_EQ(drawn.corners[3].y - drawn.corners[0].y, 32.0f);
  }
  // An alpha of 0 draws nothing.
  const uint32_t before = RenderPassJobADraws().draws;
  // The colour channels are all at 255, so it is the alpha alone that suppresses the draw.
  DrawScreenRect(nullptr, 0, 0, 8, 8, 0x00FFFFFFu);
  EXPECT_EQ(RenderPassJobADraws().draws, before);
}

}  // namespace
