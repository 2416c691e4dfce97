// Heaps and helpers for the effect data loader's tests: files from the
// 'CTRP' writer parsed on heap 0, the free bytes of a heap, a fixed start
// for the random sources, and stepping a group by hand.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/random.h"
#include "render/effects/ctrp/ctrp_parser.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/effect_group_update.h"
#include "render/effects/ctrp/effect_operations.h"
#include "render/effects/ctrp/effect_params.h"
#include "sdk/crt/crt.h"
#include "tools/fixtures/ctrp_writer.h"

namespace ctrp_test {

// 16 heaps of 1 MB (the last takes the rest of a 24 MB arena).
class CtrpHeaps : public engine_test::ArenaHeaps {
 public:
  CtrpHeaps() : ArenaHeaps(size_t(24) << 20, 15, 1024) {}
};

inline uint32_t FreeBytes(uint32_t heap = 0) {
  HeapInfo info{};
  GetHeapInfo(heap, &info);
  return info.freeBytes;
}

// Every random source of the loader at a fixed start.
inline void FixRandomSources(uint32_t seed = 1) {
  SeedGenerator(&SecondaryRandom, seed);
  ResetEffectGlobalRandom();
  crt::SeedThreadRandom(seed);
}

inline EffectDataRoot* Parse(const std::vector<uint8_t>& bytes) {
  return ParseCtrpFile(bytes.data(), uint32_t(bytes.size()));
}

// A file of one group with the given elements.
inline fixtures::CtrpFileSpec OneGroup(uint32_t drawMode, uint16_t capacity,
                                       std::vector<fixtures::CtrpElementSpec> elements) {
  fixtures::CtrpFileSpec plan;
  fixtures::CtrpGroupSpec g;
  g.drawMode = drawMode;
  g.itemCapacity = capacity;
  g.elements = std::move(elements);
  plan.groups.push_back(std::move(g));
  return plan;
}

class CtrpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetThreadHeap(0);
    FixRandomSources();
  }
  void TearDown() override {
    for (EffectDataRoot* r : roots_) ReleaseEffectData(r);
    crt::ClearThreadRandom();
  }
  // Parsed roots are released after the test.
  EffectDataRoot* Keep(EffectDataRoot* root) {
    if (root) roots_.push_back(root);
    return root;
  }
  EffectDataRoot* ParseKept(const fixtures::CtrpFileSpec& plan) {
    return Keep(Parse(fixtures::WriteCtrp(plan)));
  }

  CtrpHeaps heaps;

 private:
  std::vector<EffectDataRoot*> roots_;
};

inline EffectGroup* GroupOf(EffectDataRoot* root, uint32_t i = 0) { return root->fileTable->groups[i]; }
inline EffectElement* ElementOf(EffectDataRoot* root, uint32_t g, uint32_t j) {
  return &GroupOf(root, g)->record->elements[j];
}
// One step of the group as the pass takes it, with a swap before it as the
// frame boundary makes.
inline void SwapAndStep(EffectDataRoot* root) {
  SwapEffectDataBuffers(root);
  for (uint32_t i = 0; i < root->fileTable->groupCount; ++i) UpdateEffectGroup(root->fileTable->groups[i]);
}
// Starts every group (a start request through the write set, then the swap
// that delivers it and the step that acts on it).
inline void StartAndStep(EffectDataRoot* root) {
  for (uint32_t i = 0; i < root->fileTable->groupCount; ++i)
    WriteSet(root->fileTable->groups[i]).requestByte->store(kGroupRequestStart);
  SwapAndStep(root);
}

// One group of the given elements, its items reset, for calling the
// element operations one at a time.
class KindTest : public CtrpTest {
 protected:
  void Load(uint32_t drawMode, uint16_t capacity, std::vector<fixtures::CtrpElementSpec> elements) {
    root = ParseKept(OneGroup(drawMode, capacity, std::move(elements)));
    ASSERT_NE(root, nullptr);
    g = GroupOf(root);
    ResetItemStore(&g->itemStore);
  }
  EffectElement* E(uint32_t j = 0) { return ElementOf(root, 0, j); }
  EffectItem& Item(uint32_t i) { return g->itemStore->items[i]; }
  EffectGroupRecord* Record() { return g->record; }
  // Item i alive at the given age.
  EffectItem& Live(uint32_t i, uint16_t age, uint16_t lifetime = 100) {
    EffectItem& item = Item(i);
    item.lifetime = lifetime;
    item.age = age;
    return item;
  }
  // The frame counter of the write set (and of the read set).
  void SetFrame(uint32_t f) {
    WriteSet(g).frameCounter->store(f);
    ReadSet(g).frameCounter->store(f);
  }
  Matrix4& GroupTransform() { return *ReadSet(g).transform; }
  EffectDataRoot* root = nullptr;
  EffectGroup* g = nullptr;
};

}  // namespace ctrp_test
