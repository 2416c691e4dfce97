/*
 * Drives the create and destroy functions of render objects that live in global pointers: a create
 * or init publishes its object in the global, and a destroy sets the global back to null. Each
 * test creates, inspects and destroys within its own body, using the heaps the fixture sets up.
 * The two tests about missing heap room call Exhaust before the first create, so the allocation
 * must fail and the global must stay null. The pools go through one table, so the same checks run
 * on each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_singleton_checks.h"
#include "engine/core/tests/test_heaps.h"
#include "render/draw_service.h"
#include "render/render_pools.h"
#include "render/views/display_mode_object.h"
#include "render/views/main_view.h"
#include "render/views/material_set.h"
#include "render/views/views_data.h"

namespace {

using RenderBootSingletons = engine_test::BootSingletonsTest;

// One pool's create and destroy with the atomic global that both write; create takes the capacity
// in entries.
struct PoolCase {
  void (*create)(uint32_t);
  void (*destroy)();
  std::atomic<RendererArray*>* pointer;
};

const PoolCase kPools[] = {
    {&CreateRenderPoolA, &DestroyRenderPoolASingleton, &gRenderItemTable},
    {&CreateRenderPoolB, &DestroyRenderPoolBSingleton, &gEffectHandleTable},  // RendererArrayB
    {&CreateRenderPoolC, &DestroyRenderPoolCSingleton, &gRegistryHandleTable},
};

}  // namespace

TEST_F(RenderBootSingletons, PoolsKeepTheirCapacityAndClearOnDestroy) {
  for (const PoolCase& c : kPools) {
    c.create(60);
    ASSERT_NE(c.pointer->load(), nullptr);
    EXPECT_EQ(c.pointer->load()->capacity, 60u);
    EXPECT_EQ(c.pointer->load()->EntryCount(), 60u);
    c.destroy();
    EXPECT_EQ(c.pointer->load(), nullptr);
    c.destroy();  // nothing installed: nothing to do
    EXPECT_EQ(c.pointer->load(), nullptr);
  }
}

TEST_F(RenderBootSingletons, PoolsStayNullWithoutHeapRoom) {
  Exhaust();
  for (const PoolCase& c : kPools) {
    c.create(1400);
    EXPECT_EQ(c.pointer->load(), nullptr);
    // Destroy has to accept the null a failed create leaves behind.
    c.destroy();
  }
}

TEST_F(RenderBootSingletons, DisplayModeObjectStoresItselfWithItsDefaults) {
  void* memory = AllocHeapBlock(sizeof(DisplayMode), kAllocObject);
  ASSERT_NE(memory, nullptr);
  // The init works in the caller's block and publishes it, so the global must equal the returned
  // pointer.
  DisplayMode* object = DisplayModeInit(memory);
  EXPECT_EQ(gDisplayModeObject, object);
  EXPECT_EQ(object->scale[0], kMatrixOne);
  EXPECT_EQ(object->scale[1], kMatrixOne);
  EXPECT_EQ(object->offset[0], kMatrixZero);
  EXPECT_EQ(object->offset[1], kMatrixZero);
  EXPECT_EQ(object->scaleEnable, 0u);
  EXPECT_EQ(object->halfSize, 0u);
  EXPECT_EQ(object->offsetEnable, 0u);
  EXPECT_EQ(object->displayParameter, 0u);
  DestroyDisplayModeObjectSingleton();
  EXPECT_EQ(gDisplayModeObject, nullptr);
}

TEST_F(RenderBootSingletons, MainViewHasIdentityMatricesAndItsPart) {
  CreateMainView(2);
  ASSERT_NE(gMainView, nullptr);
  ASSERT_NE(gMainView->part, nullptr);
  EXPECT_EQ(gMainView->part->mode, 2u);
  for (const Matrix4& m : gMainView->matrices) {
    for (int r = 0; r < 4; ++r) {
      // Exact float comparison is fine here, as ones and zeros are stored and not computed.
      for (int c = 0; c < 4; ++c) EXPECT_EQ(m.at(r, c), r == c ? 1.0f : 0.0f);
    }
  }
  DestroyMainViewSingleton();
  EXPECT_EQ(gMainView, nullptr);
}

TEST_F(RenderBootSingletons, DrawServiceAndItsBuffers) {
  CreateDrawService();
  ASSERT_NE(gDrawService, nullptr);
  DrawBufferA = AllocHeapBlock(64, kAllocPlain);
  DrawBufferB = AllocHeapBlock(64, kAllocPlain);
  ReleaseDrawBuffers();
  EXPECT_EQ(DrawBufferA, nullptr);
  EXPECT_EQ(DrawBufferB, nullptr);
  ReleaseDrawBuffers();  // nothing held: nothing freed
  DestroyDrawServiceSingleton();
  EXPECT_EQ(gDrawService, nullptr);
}

TEST_F(RenderBootSingletons, CreatorsLeaveNullWithoutHeapRoom) {
  Exhaust();
  CreateMainView(2);
  EXPECT_EQ(gMainView, nullptr);
  CreateDrawService();
  EXPECT_EQ(gDrawService, nullptr);
  CreateDisplayModeObject();
  EXPECT_EQ(gDisplayModeObject, nullptr);
  // The globals are null at this point, so these calls check that each destroy copes with nothing
  // to destroy.
  DestroyMainViewSingleton();
  DestroyDrawServiceSingleton();
  DestroyMaterialSetSingleton();
  EXPECT_EQ(gMaterialSet, nullptr);
}

TEST_F(RenderBootSingletons, MaterialSetIsFreedAndCleared) {
  void* memory = AllocHeapBlock(sizeof(MaterialSet), kAllocObject);
  ASSERT_NE(memory, nullptr);
  // The set is built in place in a heap block and published by hand, so the destroy finds it as it
  // would any installed set.
  gMaterialSet = new (memory) MaterialSet{3};
  DestroyMaterialSetSingleton();
  EXPECT_EQ(gMaterialSet, nullptr);
}
