// A drawing thread resolves font textures while a loading thread makes and
// releases others, growing the pool: every lookup answers the object its
// handle was issued for (the pool's lock keeps a lookup from reading an
// entry vector that a growth replaces).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "render/resources/graphics_resource.h"
#include "ui/text/font_texture.h"

namespace {

TEST(FontTextureThreads, LookupsWhileAnotherThreadGrowsThePool) {
  engine_test::ArenaHeaps heaps(size_t(8) << 20);
  RendererArray pool{};
  InstallFontTexturePool(&pool, 0, 4, 0);
  // The drawing thread's fonts, loaded before it starts.
  std::vector<HandleRef> drawn(4);
  std::vector<GraphicsResource*> objects;
  for (HandleRef& h : drawn) {
    objects.push_back(NewHeapObject<GraphicsResource>());
    CreateFontTextureHandle(&h, objects.back());
  }
  std::atomic<bool> loading{true};
  std::atomic<uint32_t> wrong{0};
  std::thread drawer([&] {
    std::vector<HandleRef> mine = drawn;
    uint32_t rounds = 0;
    while (loading.load(std::memory_order_acquire) || rounds < 1000) {
      for (size_t i = 0; i < mine.size(); ++i)
        if (LookupFontTexture(&mine[i]) != objects[i]) wrong.fetch_add(1);
      ++rounds;
    }
  });
  std::thread loader([&] {
    SetThreadHeap(0);
    std::vector<HandleRef> loaded;
    for (int round = 0; round < 40; ++round) {
      for (int i = 0; i < 25; ++i) {
        HandleRef h;
        CreateFontTextureHandle(&h, NewHeapObject<GraphicsResource>());
        loaded.push_back(h);
      }
      // A reload releases half of them.
      for (size_t i = 0; i < loaded.size(); i += 2) ReleaseFontTexture(&loaded[i]);
    }
    for (HandleRef& h : loaded) ReleaseFontTexture(&h);
    loading.store(false, std::memory_order_release);
  });
  loader.join();
  drawer.join();
  EXPECT_EQ(wrong.load(), 0u);
  EXPECT_GT(pool.EntryCount(), 4u);
  for (HandleRef& h : drawn) ReleaseFontTexture(&h);
  RemoveFontTexturePool(&pool);
}

}  // namespace
