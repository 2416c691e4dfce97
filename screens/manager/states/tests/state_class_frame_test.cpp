/*
 * Checks the state frame of the HMCl state classes, the opacity-gated draw of a scene entry,
 * deletion through a base part, and the cursor record. A small probe class joins the state part,
 * the input block and the job part in one object, and its job draws one entry at the fade's
 * opacity. The tests drive it by hand: they enter a state, run the fade, run the object's frame,
 * then read back the state, the listening flag and the draw count. The deletion test compares the
 * thread heap's free bytes before and after, so a block left behind shows up as a difference.
 */
#include "screens/manager/states/state_class_frame.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/front_end_scene_support.h"
#include "screens/manager/states/tests/scene_probe_support.h"
#include "ui/draw2d/tests/draw2d_call_log.h"

namespace {

namespace hd = hmcl_data;

constexpr int32_t kEntry = 400;

// A state-first class of the frame: state part, input block, drawing part.
class FrameClass final : public HmclStateClass, public NamedParamBlock, public ManagerJobPart {
 public:
  // The frame's part pointers are aimed at this same object and at its own fade, so the state part
  // reaches input, drawing and fade through them.
  FrameClass() : HmclStateClass(4), NamedParamBlock(4, -1), ManagerJobPart(46), fade(4) {
    inputPart = this;
    drawPart = this;
    fadePart = &fade;
  }
  void JobRun() override {
    // The draw switch is asked before the fade's value, so a closed object draws nothing even at
    // full opacity.
    if (GetHmclDrawSwitch(this) != 0)
      drawn += DrawHmclStateEntry(CurrentFrontEndScene(), kEntry, fade.Current(), OpacityTest::kGreater);
  }
  FloatParam fade;
  uint32_t drawn = 0;
};

class StateClassFrameTest : public manager_test::FrontEndSceneFixture {
 protected:
  uint32_t FreeBytes() {
    HeapInfo info{};
    GetHeapInfo(GetThreadHeap(), &info);
    return info.freeBytes;
  }
  void FadeFinish(FrameClass* o) {
    // The limit of 200 runs keeps a fade that never finishes from hanging the test; the state
    // check that follows fails instead.
    for (int i = 0; i < 200 && o->fade.finished == 0; ++i) o->fade.Run();
  }
};

TEST_F(StateClassFrameTest, TheSixStatesFollowTheFade) {
  FrameClass* o = NewHeapObject<FrameClass>();
  ASSERT_NE(o, nullptr);
  o->EnterIdle();
  EXPECT_EQ(o->state, kStateIdle);
  // A row names the call that enters a state, the state expected while the fade runs, the one
  // expected after it, and the confirmed answer, which is compared for the two closing rows only.
  struct Case {
    void (HmclStateClass::*enter)();
    int32_t during;
    int32_t after;
    uint32_t result;
  };
  const Case cases[] = {
      {&HmclStateClass::EnterOpening, kStateOpening, kStateActive, 0},
      {&HmclStateClass::EnterClosingConfirmed, kStateClosingConfirmed, kStateClosed, 1},
      {&HmclStateClass::EnterClosingDismissed, kStateClosingDismissed, kStateClosed, 0},
  };
  // The rows share one object and run in order; the last one leaves it closed, which the checks
  // after the loop rely on.
  for (const Case& c : cases) {
    (o->*c.enter)();
    EXPECT_EQ(o->state, c.during);
    EXPECT_EQ(GetHmclDrawSwitch(o), 1u);
    for (int i = 0; i < 3; ++i) {
      o->fade.Run();
      o->ObjectFrameRun();
      EXPECT_EQ(o->state, c.during);  // the fade runs on
    }
    FadeFinish(o);
    o->ObjectFrameRun();
    EXPECT_EQ(o->state, c.after);
    if (c.during != kStateOpening) {
      EXPECT_EQ(o->IsConfirmed(), c.result);
    }
  }
  // Closed: not drawn, the pad ignored, finished.
  EXPECT_EQ(o->IsFinished(), 1u);
  EXPECT_EQ(GetHmclDrawSwitch(o), 0u);
  EXPECT_EQ(o->listenState, 0);
  // Full opacity is forced here so that the draw switch alone can be what stops the draw.
  o->fade.current = 1.0f;
  o->JobRun();
  EXPECT_EQ(o->drawn, 0u);
  o->EnterActive();
  EXPECT_EQ(o->listenState, 1);
  o->JobRun();
  EXPECT_EQ(o->drawn, 1u);
  EXPECT_FLOAT_EQ(Node(kEntry).colourFactors[3], hd::kStateOpacityScale);
  DeleteHeapObject(o, 1);
}

TEST_F(StateClassFrameTest, OpacityAtTheThresholdDrawsNothing) {
  struct Case {
    float fade;
    OpacityTest test;
    uint32_t drawn;
  };
  // The draw multiplies the fade by the scale, so this quotient is the fade whose opacity lands on
  // the threshold.
  const float atThreshold = hd::kStateOpacityThreshold / hd::kStateOpacityScale;
  // A negative fade tells the two tests apart: at -0.5 the opacity is not greater than the
  // threshold but does differ from it, so only kNotEqual draws.
  for (const Case c :
       {Case{atThreshold, OpacityTest::kGreater, 0}, Case{atThreshold, OpacityTest::kNotEqual, 0},
        Case{0.5f, OpacityTest::kGreater, 1}, Case{0.5f, OpacityTest::kNotEqual, 1},
        Case{-0.5f, OpacityTest::kGreater, 0}, Case{-0.5f, OpacityTest::kNotEqual, 1}}) {
    ClearDraw2DObjectCalls();
    Node(kEntry).colourFactors[3] = -7.0f;
    EXPECT_EQ(DrawHmclStateEntry(scene_, kEntry, c.fade, c.test), c.drawn) << c.fade;
    EXPECT_EQ(DrawnEntries().size(), size_t(c.drawn));
    if (c.drawn == 0) {
      EXPECT_EQ(Node(kEntry).colourFactors[3], -7.0f);  // nothing written
    }
  }
  // No scene: nothing.
  EXPECT_EQ(DrawHmclStateEntry(nullptr, kEntry, 1.0f, OpacityTest::kGreater), 0u);
}

TEST_F(StateClassFrameTest, TheEntryIsDrawnAtTheFadesOpacity) {
  // The entry is a layer drawing one full-colour picture: what the picture
  // is drawn with is the layer's opacity.
  scene_probe::PictureProbe picture;
  picture.PlaceIn(Node(kEntry));
  for (float fade : {1.0f, 0.5f, 0.25f}) {
    picture.view.alphas.clear();
    ASSERT_EQ(DrawHmclStateEntry(scene_, kEntry, fade, OpacityTest::kGreater), 1u);
    ASSERT_EQ(picture.view.alphas.size(), 1u) << fade;
    // The cast cuts the fraction off: an opacity of 0.5 gives 127.5 and is expected as 127.
    EXPECT_EQ(picture.view.alphas[0], int32_t(255.0f * HmclOpacity(fade))) << fade;
  }
  // The element of the same number is not the entry: it keeps its own alpha.
  EXPECT_LT(E(kEntry).alphaOverride, 0.0f);
  // An entry beyond the node table is neither written nor drawn.
  picture.view.alphas.clear();
  // The index is one past the last node, yet the result is 1, so a result of 1 does not prove that
  // something was drawn.
  EXPECT_EQ(DrawHmclStateEntry(scene_, int32_t(nodes_.size()), 0.5f, OpacityTest::kGreater), 1u);
  EXPECT_TRUE(picture.view.alphas.empty());
}

TEST_F(StateClassFrameTest, DeletingThroughAnyPartFreesTheWholeObjectOnce) {
  const uint32_t before = FreeBytes();
  // The three base parts lie at different addresses inside the object, so equal free bytes show
  // that the delete found the start of the whole block from each of them.
  for (int part = 0; part < 3; ++part) {
    FrameClass* o = NewHeapObject<FrameClass>();
    ASSERT_NE(o, nullptr);
    EXPECT_LT(FreeBytes(), before);
    if (part == 0) DeleteHeapObject(static_cast<HmclStateClass*>(o), 1);
    if (part == 1) DeleteHeapObject(static_cast<NamedParamBlock*>(o), 1);
    if (part == 2) DeleteHeapObject(static_cast<JobHandler*>(o), 1);
    EXPECT_EQ(FreeBytes(), before) << part;
  }
  // Flags 0 destroys without freeing.
  void* memory = AllocHeapBlock(uint32_t(sizeof(FrameClass)), kAllocObject);
  auto* o = new (memory) FrameClass();
  DeleteHeapObject(static_cast<NamedParamBlock*>(o), 0);
  EXPECT_LT(FreeBytes(), before);
  HeapFree(memory, kAllocObject);
  EXPECT_EQ(FreeBytes(), before);
}

TEST_F(StateClassFrameTest, CursorRecordWritesBothForms) {
  NamedParamBlock block(0, -1);
  SetCursorRecord(&block, 2, 5, 1, 0);
  EXPECT_EQ(CursorOf(&block), 2);
  EXPECT_EQ(block.itemCount, 5);
  EXPECT_EQ(block.axisA.cursor, 2);
  EXPECT_EQ(block.axisA.count, 5);
  EXPECT_EQ(block.axisA.wrap, 1);
  EXPECT_EQ(block.axisA.enabled, 0);
  SetCursorRecord(nullptr, 1, 1, 1, 1);
  EXPECT_EQ(CursorOf(nullptr), 0);
}

}  // namespace
