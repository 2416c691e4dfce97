// The batch passes on one fixture node (two effects, a pass-key change,
// variants and their upper five, bones, a parameter override, a reserved
// parameter name, overlay modes, two groups): each pass's whole stream of
// records (brackets, filters, palettes, registers 189 to 191, gates), the
// render-context words given back, a table of the drivers by the thread's
// render words and the alternate-mode word, and the replay of the begin
// records (types 6 and 8 begin the right technique and pass).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/context/render_context.h"
#include "render/models/skeleton_model.h"
#include "render/passes/batch_draw.h"
#include "render/passes/list_passes.h"
#include "render/passes/object_passes.h"
#include "render/passes/pass_parameters.h"
#include "render/passes/skinned_mesh_pass.h"
#include "render/tests/pass_test_support.h"

namespace {

using namespace pass_test;

Texts operator+(Texts a, const Texts& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Registers of the shared material's entries (shader_parameter_data.h).
const Texts kDraw = {"14 s0 st28", "12", "15 n1"};
const Texts kTransforms = {"19 r0 n4", "26 r0 n4", "19 r66 n4", "19 r74 n3"};
const Texts kViewVector = {"19 r72 n1", "26 r72 n1"};
const Texts kFixed189To191 = {"19 r189 n1", "26 r189 n1", "19 r190 n1", "26 r190 n1", "26 r191 n1"};
const Texts kShared = kTransforms + kViewVector + kFixed189To191;
const Texts kFlagsWord = {"25 r0 n1", "25 r1 n1", "25 r2 n1", "25 r3 n1"};
const Texts kFloatSetting = {"19 r192 n1", "26 r192 n1"};
const Texts kOverlay = {"19 r189 n1", "26 r189 n1", "19 r190 n1", "26 r190 n1", "3 52=37"};

class BatchPassTest : public PassWorld {
 protected:
  void SetUp() override {
    PassWorld::SetUp();
    skin = AddEffect(kSharedMaterialName, 8);
    alt = AddEffect("skinalt", 8);
    for (const char* name : kFixedHandleNames) AddEffect(name, 8);
    ModelNodeDataSpec recipe;
    ModelBatchSpec b0 = fixtures::SimpleModelBatch(3, kSharedMaterialName);
    b0.variantNumber = 1;
    b0.passKey = 2;
    b0.boneCount = 2;
    b0.boneIndices = {1, 2};
    b0.parameters = {ModelParameter{"materialColour", 0, {1, 2, 3, 4}},
                     ModelParameter{"highlightColour", 0, {5, 6, 7, 8}}};
    ModelBatchSpec b1 = fixtures::SimpleModelBatch(3, kSharedMaterialName);
    b1.variantNumber = 1;
    b1.variantFlag = 2;
    b1.passKey = 2;
    b1.boneCount = 1;
    b1.boneIndices = {2};
    b1.drawFlags = 2;
    ModelBatchSpec b2 = fixtures::SimpleModelBatch(3, "skinalt");
    b2.variantNumber = 3;
    b2.passKey = 5;
    b2.selectionKey = 9;
    ModelBatchSpec b3 = fixtures::SimpleModelBatch(3, kSharedMaterialName);
    b3.variantNumber = 3;
    b3.passKey = 7;
    b3.boneCount = 1;
    b3.boneIndices = {1};
    b3.parameters = {ModelParameter{"materialColour", 0, {9, 9, 9, 9}}};
    recipe.batches = {b0, b1, b2, b3};
    for (int b = 0; b < 2; ++b) {
      fixtures::ModelBoneSpec bone;
      bone.name = "bone" + std::to_string(b);
      bone.parent = b - 1;
      recipe.bones.push_back(bone);
    }
    node = MakeNode(recipe);
    SetBatchGroupByKey(node, 9, 1);
    node->batchStates[1].mode = 2;
    node->batchStates[1].contextWord = 1;
    alignas(16) static const uint8_t override[36] = {};
    SetBatchParameterValue(node, 3, 0, override);
    ClearRecords();
  }
  void TearDown() override {
    SetThreadRenderWordB(renderer, 0);
    SetThreadRenderWordC(renderer, 0);
    SetThreadRenderWordD(renderer, 0);
    PassWorld::TearDown();
  }
  // The four context words a pass must give back.
  std::vector<uint32_t> ContextWords() {
    return {BlendMode(ri), AlphaBlendEnable(ri), AlphaTestEnable(ri), CullEnable(ri)};
  }
  void SetContextWords() {
    SetBlendMode(ri, 2);
    SetAlphaBlendEnable(ri, 1);
    SetAlphaTestEnable(ri, 1);
    SetCullEnable(ri, 1);
    ClearRecords();
  }

  GameEffect* skin = nullptr;
  GameEffect* alt = nullptr;
  ModelRenderNode* node = nullptr;
};

TEST_F(BatchPassTest, TheFullListPass) {
  SetContextWords();
  const std::vector<uint32_t> before = ContextWords();
  ModelRenderNode* list[] = {node};
  DrawPassObjectBatches(list, 1);
  const Texts expected =
      kFloatSetting +                                                                                  //
      Texts{"6 t2 p0 c0"} + kShared + kFlagsWord + Texts{"5 v1", "26 r200 n1", "19 r74 n6"} + kDraw +  // b0
      Texts{"5 v6", "19 r74 n3"} + kDraw + kOverlay + kDraw + Texts{"3 52=0"} +                        // b1
      Texts{"9", "6 t5 p0 c0"} + kShared + kFlagsWord + Texts{"5 v3", "19 r74 n0"} + kDraw +           // b2
      Texts{"9", "6 t7 p0 c0"} + kShared + Texts{"26 r200 n1", "19 r74 n3"} + kDraw +                  // b3
      Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), expected));
  EXPECT_EQ(ContextWords(), before);
  // The override replaced batch 3's own value.
  for (const Raw& raw : Records(26))
    if (LoadField(raw.r, CmdConstantBlockLayout::firstRegister) == 200 && RegisterWord(raw, 0) == 0) return;
  ADD_FAILURE() << "no upload of batch 3's override";
}

TEST_F(BatchPassTest, TheGroupPassAndItsFixedPassTwin) {
  DrawPassObjectGroup(node, 0, node->skinMatrices, 1.0f);
  const Texts b152 = {"26 r201 n1"};
  const Texts full = kFloatSetting +                                                                    //
                     Texts{"6 t2 p0 c0"} + kShared + kFlagsWord + Texts{"5 v1", "26 r200 n1"} + b152 +  // b0
                     Texts{"19 r74 n6"} + kDraw +                                                       //
                     Texts{"5 v6"} + b152 + Texts{"19 r74 n3"} + kDraw + kOverlay + kDraw +             // b1
                     Texts{"3 52=0"} +                                                                  //
                     Texts{"9", "6 t7 p0 c0"} + kShared + kFlagsWord + Texts{"5 v3", "26 r200 n1"} +    // b3
                     b152 + Texts{"19 r74 n3"} + kDraw + Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), full));
  // With render word C every begin asks for pass number 1 with flag bit 1
  // (a batch whose key is not 1 starts a bracket), and the thread's texture
  // state follows each batch's parameters.
  ClearRecords();
  SetThreadRenderWordC(renderer, 1);
  ThreadRenderStateA(state)->wordF = 1;
  DrawPassObjectGroup(node, 0, node->skinMatrices, 1.0f);
  const Texts wordC = {"35 s0", "26 r200 n1", "26 r193 n1"};
  const Texts withC = kFloatSetting +                                                                    //
                      Texts{"6 t1 p2 c0"} + kShared + kFlagsWord + Texts{"5 v1", "26 r200 n1"} + b152 +  //
                      wordC + Texts{"19 r74 n6"} + kDraw +                                               //
                      Texts{"9", "6 t1 p2 c0"} + kShared + Texts{"5 v6"} + b152 + wordC +                //
                      Texts{"19 r74 n3"} + kDraw + kOverlay + kDraw + Texts{"3 52=0"} +                  //
                      Texts{"9", "6 t1 p2 c0"} + kShared + kFlagsWord + Texts{"5 v3", "26 r200 n1"} +    //
                      b152 + wordC + Texts{"19 r74 n3"} + kDraw + Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), withC));
  SetThreadRenderWordC(renderer, 0);
  ThreadRenderStateA(state)->wordF = 0;
  // The twin: the fixed handle record and pass name, the node transforms.
  ClearRecords();
  DrawPassObjectGroupFixedPass(node, 0, node->skinMatrices);
  // (Every batch carries a pass key other than all ones: each ends and
  // begins a bracket.)
  const Texts fixed = Texts{"8 fixedpass p0 c0"} + kTransforms + kFlagsWord + Texts{"5 v1", "26 r200 n1"} +
                      b152 + Texts{"19 r74 n6"} + kDraw + Texts{"9", "8 fixedpass p0 c0"} + kTransforms +
                      Texts{"5 v6"} + b152 + Texts{"19 r74 n3"} + kDraw + kOverlay + kDraw + Texts{"3 52=0"} +
                      Texts{"9", "8 fixedpass p0 c0"} + kTransforms + kFlagsWord +
                      Texts{"5 v3", "26 r200 n1"} + b152 + Texts{"19 r74 n3"} + kDraw + Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), fixed));
}

TEST_F(BatchPassTest, TheSecondDrawAndTheOverrideWord) {
  node->nodeRecord.viewSwitch = 1;
  node->drawSwitch = 0;
  DrawPassObjectGroup(node, 1, node->skinMatrices, 1.0f);  // batch 2 only
  const Texts expected = kFloatSetting + Texts{"6 t5 p0 c0"} + kShared + kFlagsWord +
                         Texts{"5 v3", "26 r201 n1", "19 r74 n0", "19 r54 n4"} + kDraw +
                         Texts{"19 r54 n4", "9"};
  EXPECT_TRUE(SameStream(Stream(node), expected));
  // The override word: no binding work, the palette and the draw only.
  ClearRecords();
  node->nodeRecord.viewSwitch = 0;
  node->drawSwitch = 1;
  CurrentRenderContext()->baseWord = 1;
  DrawPassObjectGroup(node, 1, node->skinMatrices, 1.0f);
  CurrentRenderContext()->baseWord = 0;
  EXPECT_TRUE(SameStream(Stream(node), kFloatSetting + Texts{"19 r74 n0"} + kDraw));
}

TEST_F(BatchPassTest, TheFixedPassList) {
  ModelRenderNode* list[] = {node, node};
  DrawPassObjectBatchesFixedPass(list, 2);
  EXPECT_TRUE(Recorded().empty());  // the first object's alternate-mode word is 0
  node->altSelect = 1;
  node->nodeRecord.modeWord = 1;
  DrawPassObjectBatchesFixedPass(list, 2);
  // Every batch's pass key is not all ones: each ends and begins a bracket;
  // only the reserved parameter is uploaded; the second object's first
  // batch keeps the variant filters of the first object's last.
  const Texts reserved = {"19 r189 n1", "26 r189 n1"};
  const Texts once =
      Texts{"8 fixedpass p1 c0"} + kTransforms + kFlagsWord + Texts{"5 v1"} + reserved + Texts{"19 r74 n6"} +
      kDraw +                                                                                            // b0
      Texts{"9", "8 fixedpass p1 c0"} + kTransforms + Texts{"5 v6", "19 r74 n3"} + kDraw +               // b1
      Texts{"9", "8 fixedpass p1 c0"} + kTransforms + kFlagsWord + Texts{"5 v3", "19 r74 n0"} + kDraw +  // b2
      Texts{"9", "8 fixedpass p1 c0"} + kTransforms + Texts{"19 r74 n3"} + kDraw;                        // b3
  const Texts second = Texts{"9", "8 fixedpass p1 c0"} + kTransforms + kFlagsWord + Texts{"5 v1"} + reserved +
                       Texts{"19 r74 n6"} + kDraw + Texts{"9", "8 fixedpass p1 c0"} + kTransforms +
                       Texts{"5 v6", "19 r74 n3"} + kDraw + Texts{"9", "8 fixedpass p1 c0"} + kTransforms +
                       kFlagsWord + Texts{"5 v3", "19 r74 n0"} + kDraw + Texts{"9", "8 fixedpass p1 c0"} +
                       kTransforms + Texts{"19 r74 n3"} + kDraw;
  EXPECT_TRUE(SameStream(Stream(node), once + second + Texts{"9"}));
}

TEST_F(BatchPassTest, TheObjectPasses) {
  // Context-scoped: one begin by name, the thread state twice, no key brackets.
  SetContextWords();
  const std::vector<uint32_t> before = ContextWords();
  EXPECT_EQ(DrawPassObjectContextScoped(node), 1u);
  const Texts scoped = kTransforms + kViewVector + Texts{"8 contextscoped p0 c0"} + kTransforms +
                       kViewVector + kFlagsWord + Texts{"5 v1", "19 r74 n6"} + kDraw +
                       Texts{"5 v6", "19 r74 n3"} + kDraw + kFlagsWord + Texts{"5 v3", "19 r74 n0"} + kDraw +
                       Texts{"19 r74 n3"} + kDraw + Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), scoped));
  EXPECT_EQ(ContextWords(), before);
  // Flagged: the flag in every begin, the variant number alone as payload.
  ClearRecords();
  SetThreadRenderWordC(renderer, 1);
  EXPECT_EQ(DrawPassObjectFlagged(node, 7), 1u);
  const Texts flagged = kFloatSetting + Texts{"6 t1 p2 c0"} + kTransforms + kViewVector + kFlagsWord +
                        Texts{"5 v1", "19 r74 n6"} + kDraw + Texts{"19 r74 n3"} + kDraw +
                        Texts{"9", "6 t1 p2 c0"} + kTransforms + kViewVector + kFlagsWord +
                        Texts{"5 v3", "19 r74 n0"} + kDraw + Texts{"9", "6 t1 p2 c0"} + kTransforms +
                        kViewVector + Texts{"19 r74 n3"} + kDraw + Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), flagged));
  SetThreadRenderWordC(renderer, 0);
  // Own key: registers 189 and 190 first, the object's pass key in every begin.
  ClearRecords();
  node->passKey = 3;
  EXPECT_EQ(DrawPassObjectOwnKey(node), 1u);
  const Texts ownKey =
      Texts{"19 r189 n1", "26 r189 n1", "19 r190 n1", "26 r190 n1"} + kFloatSetting + Texts{"6 t3 p0 c0"} +
      kTransforms + kViewVector + kFlagsWord + Texts{"5 v1", "19 r74 n6"} + kDraw + Texts{"19 r74 n3"} +
      kDraw + Texts{"9", "6 t3 p0 c0"} + kTransforms + kViewVector + kFlagsWord + Texts{"5 v3", "19 r74 n0"} +
      kDraw + Texts{"9", "6 t3 p0 c0"} + kTransforms + kViewVector + Texts{"19 r74 n3"} + kDraw + Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), ownKey));
}

TEST_F(BatchPassTest, TheSkinnedMeshPasses) {
  // The full pass: pass values A and B, items of selection -1 passed over.
  node->batchWords[2] = 0xFFFFFFFFu;
  EXPECT_EQ(RunSkinnedMeshPass(node), 1u);
  const Texts b152 = {"26 r201 n1"};
  const Texts full = Texts{"19 r8 n4", "26 r8 n4"} + kFloatSetting +  //
                     Texts{"6 t0 p0 c0"} + kShared + kFlagsWord +
                     Texts{"5 v1", "26 r200 n1", "19 r189 n1",  //
                           "26 r189 n1"} +
                     b152 + Texts{"19 r74 n6"} + kDraw + Texts{"5 v6"} + b152 + Texts{"19 r74 n3"} + kDraw +
                     Texts{"9", "6 t0 p0 c0"} + kShared + kFlagsWord + Texts{"5 v3", "26 r200 n1"} + b152 +
                     Texts{"19 r74 n3"} + kDraw + Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), full));
  node->batchWords[2] = 1;
  // The reduced list: one technique by name, raised counter, words back.
  ClearRecords();
  SetContextWords();
  const std::vector<uint32_t> before = ContextWords();
  ClearThreadViewCounters(state);
  ModelRenderNode* list[] = {node};
  DrawSkinnedMeshPassList(list, 1);
  const Texts settings = Texts{"19 r166 n4", "19 r183 n1", "19 r184 n1"} + kTransforms;
  const Texts reduced = settings + Texts{"8 reduced p0 c0"} + settings + kFlagsWord +
                        Texts{"5 v1", "19 r74 n6"} + kDraw + Texts{"5 v6", "19 r74 n3"} + kDraw + kFlagsWord +
                        Texts{"5 v3", "19 r74 n0"} + kDraw + Texts{"19 r74 n3"} + kDraw + Texts{"9"};
  EXPECT_TRUE(SameStream(Stream(node), reduced));
  EXPECT_EQ(GetThreadViewCounter(state), 1u);
  EXPECT_EQ(ContextWords(), before);
  // The reduced group pass of group 1, with the counter now raised: no
  // view constants, one item.
  ClearRecords();
  EXPECT_EQ(DrawSkinnedMeshPassGroup(node, 1), 1u);
  EXPECT_TRUE(SameStream(Stream(node), (Texts{"8 reduced p0 c0"} + kFlagsWord + Texts{"5 v3", "19 r74 n0"} +
                                        kDraw + Texts{"9"})));
  EXPECT_EQ(GetThreadViewCounter(state), 2u);
  // State preparation: the first item's variant without a draw, every call.
  ClearRecords();
  EXPECT_EQ(PrepareSkinnedMeshPassState(node), 1u);
  EXPECT_EQ(PrepareSkinnedMeshPassState(node), 1u);
  const Texts prepared = Texts{"6 t0 p0 c0"} + kTransforms + kViewVector + kFlagsWord + Texts{"5 v1"};
  EXPECT_TRUE(SameStream(Stream(node), prepared + prepared));
}

// A node of mode word 1 begins the reduced technique with a commit only
// while the thread's counter is 0: once it is raised the settings and
// transforms are not uploaded again, and a commit would write the effect's
// stored parameters over the registers the first caster left, so every
// later caster of the frame would draw through them.
TEST_F(BatchPassTest, TheReducedPassesCommitOnlyWhileTheySendTheSettings) {
  node->nodeRecord.modeWord = 1;
  ClearThreadViewCounters(state);
  ModelRenderNode* list[] = {node};
  auto begins = [&] {
    std::vector<std::string> out;
    for (const std::string& text : Stream(node))
      if (text.rfind("8 ", 0) == 0) out.push_back(text);
    return out;
  };
  DrawSkinnedMeshPassList(list, 1);
  EXPECT_EQ(begins(), (std::vector<std::string>{"8 reduced p0 c1"}));
  EXPECT_EQ(GetThreadViewCounter(state), 1u);
  for (int k = 0; k < 2; ++k) {
    ClearRecords();
    if (k == 0) {
      DrawSkinnedMeshPassList(list, 1);
    } else {
      EXPECT_EQ(DrawSkinnedMeshPassGroup(node, 1), 1u);
    }
    EXPECT_EQ(begins(), (std::vector<std::string>{"8 reduced p0 c0"})) << k;
    // Nor are the settings sent again.
    for (const std::string& text : Stream(node)) EXPECT_NE(text, "19 r166 n4") << k;
  }
  // The next frame's counters start again at 0: a commit and the settings.
  ClearThreadViewCounters(state);
  ClearRecords();
  EXPECT_EQ(DrawSkinnedMeshPassGroup(node, 1), 1u);
  EXPECT_EQ(begins(), (std::vector<std::string>{"8 reduced p0 c1"}));
  const std::vector<std::string> stream = Stream(node);
  EXPECT_NE(std::find(stream.begin(), stream.end(), "19 r166 n4"), stream.end());
}

TEST_F(BatchPassTest, TheThreadStateWhenItsWordIsSet) {
  SetThreadViewWordA(state, 1);
  DrawPassObjectContextScoped(node);
  const Texts state14 = {"35 s14", "35 s13"};
  const Texts expected =
      kTransforms + kViewVector + Texts{"19 r214 n1", "19 r16 n3",  "26 r16 n3",  "19 r19 n3",  "26 r19 n3",
                                        "19 r73 n1",  "26 r73 n1",  "19 r49 n1",  "19 r162 n1", "26 r162 n1",
                                        "19 r160 n1", "26 r160 n1", "19 r161 n1", "26 r161 n1"};
  const Texts stream = Stream(node);
  ASSERT_GE(stream.size(), expected.size() + 2);
  EXPECT_EQ(Texts(stream.begin(), stream.begin() + long(expected.size())), expected);
  EXPECT_EQ(Texts(stream.begin() + long(expected.size()), stream.begin() + long(expected.size()) + 2),
            state14);
  EXPECT_EQ(GetThreadViewWordA(state),
            0u);  // cleared: the second thread-state upload is the view vector only
  EXPECT_EQ(Texts(stream.begin() + long(expected.size()) + 2, stream.begin() + long(expected.size()) + 9),
            Texts{"8 contextscoped p0 c0"} + kTransforms + kViewVector);
}

// The drivers: which pass the thread's words choose, told by the first
// begin record of the stream ("-" when nothing was written).
TEST_F(BatchPassTest, TheDriversByTheThreadsWords) {
  enum Driver { kList, kForThread, kWhenViewSet, kGroupDraw };
  struct Case {
    Driver driver;
    bool a, b, d, alt;
    const char* begin;
  };
  const Case cases[] = {
      {kList, false, true, true, true, "-"},
      {kList, true, true, true, true, "8 reduced p0 c0"},
      {kList, true, false, true, true, "8 fixedpass p0 c0"},
      {kList, true, false, true, false, "-"},
      {kList, true, false, false, true, "6 t2 p0 c0"},
      {kForThread, false, false, false, false, "-"},
      {kForThread, true, true, false, false, "8 reduced p0 c0"},
      {kForThread, true, false, true, false, "-"},
      {kForThread, true, false, true, true, "8 fixedpass p0 c0"},
      {kForThread, true, false, false, false, "6 t2 p0 c0"},
      {kWhenViewSet, false, false, false, false, "-"},
      {kWhenViewSet, true, true, true, false, "6 t0 p0 c0"},
      {kGroupDraw, false, true, false, false, "-"},
      {kGroupDraw, true, true, true, true, "8 reduced p0 c0"},
      {kGroupDraw, true, false, true, true, "8 fixedpass p0 c0"},
      {kGroupDraw, true, false, true, false, "-"},
      {kGroupDraw, true, false, false, true, "6 t2 p0 c0"},
  };
  int row = 0;
  for (const Case& c : cases) {
    ClearRecords();
    SetThreadRenderWordB(renderer, 0);  // word B gates the view setter
    SetRenderObjectA(c.a);
    SetThreadRenderWordB(renderer, c.b ? 1 : 0);
    SetThreadRenderWordD(renderer, c.d ? 1 : 0);
    node->altSelect = c.alt ? 1 : 0;
    ClearThreadViewCounters(state);
    ModelRenderNode* list[] = {node};
    uint32_t result = 0;
    switch (c.driver) {
      case kList:
        DrawSkinnedMeshPassListForThread(list, 1);
        break;
      case kForThread:
        result = DrawSkinnedMeshPassForThread(node);
        break;
      case kWhenViewSet:
        result = DrawSkinnedMeshPassWhenViewSet(node);
        EXPECT_EQ(result, 0u) << row;
        break;
      case kGroupDraw:
        result = RunPassObjectGroupDraw(node, 0);
        break;
    }
    std::string begin = "-";
    for (const std::string& t : Stream(node))
      if (t[0] == '6' || t[0] == '8') {
        begin = t;
        break;
      }
    EXPECT_EQ(begin, c.begin) << "row " << row;
    if (c.driver == kForThread || c.driver == kGroupDraw) {
      EXPECT_EQ(result, begin == "-" ? 0u : 1u) << "row " << row;
    }
    ++row;
  }
  SetThreadRenderWordB(renderer, 0);
  SetThreadRenderWordD(renderer, 0);
  SetRenderObjectA(true);
  // Value B below the skip threshold: 1 without a word read or a record.
  ClearRecords();
  node->shaderScalar = 0.0f;
  EXPECT_EQ(DrawSkinnedMeshPassForThread(node), 1u);
  EXPECT_TRUE(Recorded().empty());
}

// The skeleton model's draws: the whole model is its batches of group 0, a
// part the batches of the part's group, each drawn through the pass the
// thread's render words choose; nothing is drawn for a part no batch is in,
// for a negative part or without a view on the thread. The batches are told
// apart by their draw records' primitive counts.
TEST_F(BatchPassTest, ASkeletonModelDrawsItsWholeModelOrOnePart) {
  ModelNodeDataSpec recipe;
  ModelBatchSpec whole = fixtures::SimpleModelBatch(3, kSharedMaterialName);
  ModelBatchSpec part = fixtures::SimpleModelBatch(5, kSharedMaterialName);
  part.selectionKey = 9;
  recipe.batches = {whole, part};
  RenderNodeB* owner = AllocRenderNodeB();
  const std::vector<uint8_t> file = fixtures::WriteModelDataFile(recipe);
  ASSERT_EQ(owner->LoadData(file.data(), uint32_t(file.size())), 1u);
  owners.push_back(owner);
  SkeletonModel* model = ConstructSkeletonModel(AllocHeapBlock(sizeof(SkeletonModel), kAllocObject));
  RenderNodePlayRecord defaults;
  InitRenderNodeRecord(&defaults);
  AcquireGraphicsDevice(renderer);
  model->SetupModelRenderNode(owner, &defaults);
  ReleaseGraphicsDevice(renderer);
  SetBatchGroupByKey(model, 9, 1);
  auto draws = [&](auto draw) {
    ClearRecords();
    draw();
    Texts out;
    for (const std::string& t : Stream(model))
      if (t.rfind("15 ", 0) == 0) out.push_back(t);
    return out;
  };
  const Texts wholeDraw = draws([&] { model->DrawAll(); });
  ASSERT_EQ(wholeDraw.size(), 1u);
  const Texts partDraw = draws([&] { model->DrawPart(1); });
  ASSERT_EQ(partDraw.size(), 1u);
  EXPECT_NE(wholeDraw, partDraw);
  EXPECT_EQ(draws([&] { model->DrawPart(0); }), wholeDraw);
  EXPECT_TRUE(draws([&] { model->DrawPart(2); }).empty());
  EXPECT_TRUE(draws([&] { model->DrawPart(-1); }).empty());
  SetRenderObjectA(false);
  EXPECT_TRUE(draws([&] { model->DrawAll(); }).empty());
  EXPECT_TRUE(draws([&] { model->DrawPart(1); }).empty());
  SetRenderObjectA(true);
  DeleteSkeletonModel(model, 1);
}

// Replayed, the begin records begin the technique and pass they carry: the
// shader of the effect's technique t, pass p, has code effect << 16 | t << 8 | p.
TEST_F(BatchPassTest, ReplayedBeginRecordsBeginTheirTechniqueAndPass) {
  SetThreadRenderWordC(renderer, 1);
  node->nodeRecord.modeWord = 1;
  ModelRenderNode* list[] = {node};
  DrawPassObjectBatches(list, 1);  // record 6: technique = pass key, pass = begin flags 3
  node->altSelect = 1;
  DrawPassObjectBatchesFixedPass(list, 1);  // record 8: pass 1 for mode word 1
  SetThreadRenderWordC(renderer, 0);
  sink->Clear();
  AcquireGraphicsDevice(renderer);
  ReplayRecorded();
  ReleaseGraphicsDevice(renderer);
  std::vector<uint32_t> codes;
  for (const d3d::RecordedCall& call : Calls())
    if (call.op == d3d::Op::SetVertexShader && call.Arg(0) != 0)
      codes.push_back(reinterpret_cast<const d3d::Shader*>(call.Arg(0))->code);
  const uint32_t skinId = 1, altId = 2, fixedPassId = 3 + 5;  // the effects' order of creation
  // The fixed pass name is no technique of these effects: the first technique.
  const std::vector<uint32_t> expected = {skinId << 16 | 2 << 8 | 3,      altId << 16 | 5 << 8 | 3,
                                          skinId << 16 | 7 << 8 | 3,      fixedPassId << 16 | 0 << 8 | 1,
                                          fixedPassId << 16 | 0 << 8 | 1, fixedPassId << 16 | 0 << 8 | 1,
                                          fixedPassId << 16 | 0 << 8 | 1};
  EXPECT_EQ(codes, expected);
}

}  // namespace
