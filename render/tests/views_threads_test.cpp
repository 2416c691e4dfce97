// Threads and the materials' name buffers: the first materials of every
// class are built on several threads at once; each class's buffer is filled
// once and every thread reads it whole (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/text/string_utils.h"
#include "render/views/material.h"
#include "render/views/views_data.h"

namespace {

constexpr int kThreads = 8;

struct Seen {
  const char* names[6];
  char copies[6][16];
};

template <typename Material>
void Build(Seen* seen, int i) {
  Material material;
  seen->names[i] = MaterialBindingName<Material>();
  std::memcpy(seen->copies[i], seen->names[i], 16);
}

TEST(MaterialNameBuffers, FirstUseOnManyThreadsFillsEachBufferOnce) {
  std::atomic<int> ready{0};
  std::vector<Seen> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      // Half the threads go through the classes backwards.
      const bool backwards = t % 2 == 1;
      for (int step = 0; step < 6; ++step) {
        switch (backwards ? 5 - step : step) {
          case 0:
            Build<ShaderMaterial>(&seen[t], 0);
            break;
          case 1:
            Build<CornerColourMaterial>(&seen[t], 1);
            break;
          case 2:
            Build<TexturedMaterial>(&seen[t], 2);
            break;
          case 3:
            Build<CornerColourTexturedMaterial>(&seen[t], 3);
            break;
          case 4:
            Build<FiveSlotMaterial>(&seen[t], 4);
            break;
          case 5:
            Build<SixSlotMaterial>(&seen[t], 5);
            break;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  const char* texts[6] = {kMaterialBindingNameA, kMaterialBindingNameA, kMaterialBindingNameB,
                          kMaterialBindingNameB, kMaterialBindingNameB, kMaterialBindingNameB};
  for (int c = 0; c < 6; ++c) {
    Name16 expected;
    CopyName16(&expected, texts[c]);
    for (int t = 0; t < kThreads; ++t) {
      EXPECT_EQ(seen[t].names[c], seen[0].names[c]) << "class " << c << " thread " << t;
      EXPECT_EQ(std::memcmp(seen[t].copies[c], expected.text, 16), 0) << "class " << c << " thread " << t;
    }
  }
}

}  // namespace
