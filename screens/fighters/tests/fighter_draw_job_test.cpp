// The fighter draw job on a thread with its own render context: it draws
// the pending scene object's drawable under neutral states and gives every
// state and the view block back.
#include "screens/fighters/fighter_draw_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/views/display_mode_object.h"
#include "render/views/scene_job_holder.h"

namespace {

// Stands in for the scene's drawable and logs the calls it gets in order, so a test can check both
// that it drew and that the draw sat between the two bracket calls. drawStates is overwritten by
// each Draw and holds the states of the last one.
struct RecordingDrawable final : SceneDrawable {
  void Draw() override {
    calls.push_back("draw");
    // The states while the scene object draws.
    drawStates = {DepthWrite(gRenderInterface),    DepthEnable(gRenderInterface),
                  StencilEnable(gRenderInterface), CullEnable(gRenderInterface),
                  AlphaFunc(gRenderInterface),     AlphaRef(gRenderInterface)};
  }
  void BracketDraw(uint32_t flag) override { calls.push_back("bracket " + std::to_string(flag)); }
  std::vector<std::string> calls;
  std::vector<uint32_t> drawStates;
};

// Reads the six states in a different order from RecordingDrawable::drawStates, so compare a
// result only with another result of this function. After SetUp it gives {1, 1, 1, 1, 77, 3}.
std::vector<uint32_t> States() {
  return {CullEnable(gRenderInterface), DepthEnable(gRenderInterface), StencilEnable(gRenderInterface),
          DepthWrite(gRenderInterface), AlphaRef(gRenderInterface),    AlphaFunc(gRenderInterface)};
}

class FighterDrawJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gRenderInterface = &renderInterface_;
    SetThreadRenderContext(nullptr, &context_);
    DisplayModeInit(&mode_);
    mode_.scale[0] = 2.0f;
    mode_.offsetEnable = 1;
    mode_.displayParameter = 9;
    gSceneJobHolder = &holder_;
    gSceneStateObject = &state_;
    // The scene object points at the cell, not at a drawable, so a test plugs one in later just by
    // assigning cell_.
    scene_.drawableCell = &cell_;
    holder_.sceneObject = &scene_;
    holder_.armed = 1;
    // Distinct states before the run.
    SetCullEnable(gRenderInterface, 1);
    SetDepthEnable(gRenderInterface, 1);
    SetStencilEnable(gRenderInterface, 1);
    SetDepthWrite(gRenderInterface, 1);
    // Like the four enables above, 77 and 3 differ from the values the job draws under (0 and 5),
    // so a state left unset or not given back shows up.
    SetAlphaRef(gRenderInterface, 77);
    SetAlphaFunc(gRenderInterface, 3);
  }
  void TearDown() override {
    gSceneJobHolder = nullptr;
    gSceneStateObject = nullptr;
    DisplayModeDestroy(&mode_);
    SetThreadRenderContext(nullptr, nullptr);
    gRenderInterface = nullptr;
  }
  // Copies the whole view block as raw bytes, so a change to any field is caught without naming
  // the fields.
  std::vector<uint8_t> ModeBytes() const {
    const auto* p = reinterpret_cast<const uint8_t*>(&mode_);
    return std::vector<uint8_t>(p, p + sizeof mode_);
  }

  RenderInterface renderInterface_{nullptr};
  RenderContext context_;
  DisplayMode mode_{};
  SceneJobHolder holder_;
  SceneStateObject state_;
  PendingSceneObject scene_;
  SceneDrawable* cell_ = nullptr;
};

TEST_F(FighterDrawJobTest, TheDrawableDrawsUnderNeutralStatesWhichAreGivenBack) {
  RecordingDrawable drawable;
  cell_ = &drawable;
  const std::vector<uint32_t> before = States();
  const std::vector<uint8_t> mode = ModeBytes();
  FighterDrawJob job;
  EXPECT_EQ(job.group, 79);
  EXPECT_EQ(job.enabled.load(), 0u);
  // Run is called directly and draws although enabled is still 0.
  job.Run();
  EXPECT_EQ(drawable.calls, (std::vector<std::string>{"bracket 1", "draw", "bracket 0"}));
  // Depth write, depth, stencil, cull 0; alpha function 5, reference 0.
  EXPECT_EQ(drawable.drawStates, (std::vector<uint32_t>{0, 0, 0, 0, 5, 0}));
  EXPECT_EQ(States(), before);
  EXPECT_EQ(ModeBytes(), mode);
}

// Here the holder is armed and the scene object has a cell, but the cell holds null.
TEST_F(FighterDrawJobTest, AnEmptyCellDrawsNothingButStillRestores) {
  const std::vector<uint32_t> before = States();
  const std::vector<uint8_t> mode = ModeBytes();
  RunFighterDrawJob(nullptr);
  EXPECT_EQ(States(), before);
  EXPECT_EQ(ModeBytes(), mode);
}

TEST_F(FighterDrawJobTest, NothingHappensUnlessAnArmedSceneObjectIsPending) {
  RecordingDrawable drawable;
  cell_ = &drawable;
  const std::vector<uint8_t> mode = ModeBytes();
  // Breaks one precondition at a time, then puts all four back so that the next case starts from a
  // setup that would draw.
  const auto runWith = [&](auto change) {
    change();
    RunFighterDrawJob(nullptr);
    EXPECT_TRUE(drawable.calls.empty());
    EXPECT_EQ(ModeBytes(), mode);  // the view block was not even taken
    holder_.armed = 1;
    holder_.sceneObject = &scene_;
    gSceneStateObject = &state_;
    gSceneJobHolder = &holder_;
  };
  runWith([&] { holder_.armed = 0; });
  runWith([&] { holder_.sceneObject = nullptr; });
  runWith([&] { gSceneStateObject = nullptr; });
  runWith([&] { gSceneJobHolder = nullptr; });
}

TEST_F(FighterDrawJobTest, AWorkerWithItsOwnContextDrawsWhileTheGameThreadArms) {
  // The game thread arms and disarms the holder while a worker runs the job
  // against its own render context.
  RecordingDrawable drawable;
  cell_ = &drawable;
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    RenderContext workerContext;
    SetThreadRenderContext(nullptr, &workerContext);
    FighterDrawJob job;
    // Ends at the stop flag or after 10000 runs, whichever comes first, which bounds the call log.
    for (int runs = 0; runs < 10000 && !stop.load(); ++runs) job.Run();
    // workerContext lives on this thread's stack, so it is detached before it goes out of scope.
    SetThreadRenderContext(nullptr, nullptr);
  });
  // Odd passes arm and even ones disarm, so the worker can meet a change at any point of a run.
  for (int i = 0; i < 2000; ++i) holder_.armed.store(uint32_t(i & 1));
  stop = true;
  // The call log is a plain vector written by the worker, so it is read only after the join.
  worker.join();
  holder_.armed = 1;
  // Every draw the worker made was bracketed.
  ASSERT_EQ(drawable.calls.size() % 3, 0u);
  for (size_t i = 0; i < drawable.calls.size(); i += 3) EXPECT_EQ(drawable.calls[i + 1], "draw");
}

}  // namespace
