// Two job workers draw effect sets at the same time: each keeps its own
// view state instead of writing one shared transform.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "render/effects/effect_commands.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/tests/effects_test_support.h"

namespace {

// A port whose view depends on the drawing thread; it records nothing shared.
class ThreadViewPort : public effects_test::RecordingPort {
 public:
  void ComputeView(Matrix4* transform, Matrix4* second, Vector4 points[4]) override {
    float v = tag;
    for (int i = 0; i < 16; ++i) transform->m[i] = second->m[i] = v;
    for (int i = 0; i < 4; ++i) points[i] = {v, v, v, 1};
  }
  void EmitShaderBindCommand(const HandleRef&) override {}
  void EmitPassBegin(const HandleRef&, const char*) override {}
  void EmitShaderConstants(uint32_t, const Vector4*, uint32_t) override {}
  void EmitObjectCall(uint32_t) override {}
  void EmitPassEnd(const HandleRef&) override {}
  void DrawEffectItem(const void*) override {}
  static thread_local float tag;
};
thread_local float ThreadViewPort::tag = 0.0f;

TEST(EffectDrawThreadsTest, EachWorkerKeepsItsOwnView) {
  effects_test::TestHeaps heaps;
  effects_test::FakeFiles files;
  ThreadViewPort port;
  gEffectFileSource = &files;
  gEffectRenderPort = &port;
  CreateEffectSlotManager();
  for (uint32_t slot = 0; slot < 2; ++slot) effects_test::LoadPlainItemSet(files, slot, 1);
  // Registration and state stay on this thread; the workers only draw.
  for (uint32_t slot = 0; slot < 2; ++slot) port.registered.push_back(&GetEffectSlotSet(slot)->items[0]);
  std::atomic<int> mismatches{0};
  auto worker = [&](uint32_t slot, float tag) {
    ThreadViewPort::tag = tag;
    EffectSet* set = GetEffectSlotSet(slot);
    for (int frame = 0; frame < 2000; ++frame) {
      DrawEffectSet(set);
      const EffectViewState& view = CurrentEffectView();
      if (view.transform.m[0] != tag || view.points[3].x != tag) ++mismatches;
    }
  };
  std::thread a(worker, 0, 1.0f), b(worker, 1, 2.0f);
  a.join();
  b.join();
  EXPECT_EQ(mismatches.load(), 0);
  ReleaseAllEffectSlotsIfAny();
  DestroyBootEffectObjects();
  gEffectFileSource = nullptr;
  gEffectRenderPort = nullptr;
}

}  // namespace
