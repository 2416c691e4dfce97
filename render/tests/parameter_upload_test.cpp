// The upload rule: one table of entries (kind 0 to 8, value form, an unused
// slot, count overrides, values shorter than the count, texture indices
// -1, past the list, stale and live) against the records written and the
// sampler operations made; the node transforms and the render-settings
// values.
#include "render/passes/node/parameter_upload.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "render/tests/pass_test_support.h"

namespace {

using namespace pass_test;

// A register that is also a sampler slot of the render context.
constexpr uint16_t kReg = 12;

// Builds an entry whose unset fields are zero. The 14 copied bytes are 13 letters and the
// terminator. Kind picks the record types written; form picks how the value is read (1 a float, 2
// an integer, 0 whole registers).
ShaderParameter Entry(uint32_t kind, uint32_t form, uint16_t count, uint16_t reg = kReg) {
  ShaderParameter e{};
  std::memcpy(e.name, "testparameter", 14);
  e.reg = reg;
  e.count = count;
  e.valueForm = form;
  e.kind = kind;
  return e;
}

// Adds to the world a bare node whose texture list has two entries: index 0 resolves, index 1
// names a destroyed item.
class ParameterUploadTest : public PassWorld {
 protected:
  void SetUp() override {
    PassWorld::SetUp();
    node = ConstructModelRenderNode(AllocHeapBlock(sizeof(ModelRenderNode), kAllocObject));
    nodes.push_back(node);
    liveObject = NewHeapObject<GraphicsObject>();
    live = AddTexture(liveObject, 64, 64);
    stale = AddTexture(NewHeapObject<GraphicsObject>(), 64, 64);
    // Destroying through a copy leaves the handle value in stale as it was.
    HandleRef gone = stale;
    DestroyRenderItemRef(&gone);  // the handle no longer names a live item
    node->handleRecords = static_cast<HandleRef*>(AllocHeapBlock(2 * sizeof(HandleRef), kAllocArray));
    node->handleRecords[0] = live;
    node->handleRecords[1] = stale;
    node->handleCount = 2;
    node->bindingStateWord = 3;
    ClearRecords();
  }
  void TearDown() override {
    // The live item goes before the base tear-down, which takes down the render world it is
    // registered in.
    HandleRef ref = live;
    DestroyRenderItemRef(&ref);
    PassWorld::TearDown();
  }

  ModelRenderNode* node = nullptr;
  GraphicsObject* liveObject = nullptr;
  HandleRef live{}, stale{};
};

TEST_F(ParameterUploadTest, TheRuleByKindFormSlotCountAndValue) {
  alignas(16) const float vectors[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  const float scalar = 2.5f;
  const int32_t integer = -3;
  // The list holds two handles, so 2 is the first index past its end; 1 picks the stale handle and
  // 0 the live one.
  const int32_t indices[] = {-1, 2, 1, 0};
  struct Case {
    const char* what;
    ShaderParameter entry;
    ParameterValue value;
    // Passed to the upload beside the entry, and it wins over the entry's own count: an entry of 1
    // with 3 passed writes n3.
    uint32_t count;
    std::vector<std::string> records;
    float lane0;  // of every float record's first register (not checked for the others)
  };
  // Kind 1 writes a type 19 record, 3 a type 26, 5 both in that order; 2 writes type 25, 4 type
  // 32, 6 both; 7 binds a texture by index. The value also limits the registers: 4 asked with 2
  // vectors given writes n2, and a scalar form writes n1 even when 3 are asked.
  const Case cases[] = {
      {"unused slot", Entry(1, 1, 1, 0xFFFF), ScalarValue(&scalar), 1, {}, 0},
      {"kind 0", Entry(0, 0, 1), VectorValue(vectors), 1, {}, 0},
      {"kind 8", Entry(8, 0, 1), VectorValue(vectors), 1, {}, 0},
      {"kind 1, one float", Entry(1, 1, 1), ScalarValue(&scalar), 1, {"19 r12 n1"}, 2.5f},
      {"kind 3, one float", Entry(3, 1, 1), ScalarValue(&scalar), 1, {"26 r12 n1"}, 2.5f},
      {"kind 5, one float", Entry(5, 1, 1), ScalarValue(&scalar), 1, {"19 r12 n1", "26 r12 n1"}, 2.5f},
      {"kind 1, one integer", Entry(1, 2, 1), ScalarValue(&integer), 1, {"19 r12 n1"}, -3.0f},
      {"kind 1, a block of four", Entry(1, 0, 4), VectorValue(vectors, 4), 4, {"19 r12 n4"}, 1.0f},
      {"the count cut to the value", Entry(1, 0, 4), VectorValue(vectors, 2), 4, {"19 r12 n2"}, 1.0f},
      {"a scalar in a zeroed vector", Entry(1, 0, 1), ScalarValue(&scalar), 1, {"19 r12 n1"}, 2.5f},
      {"a scalar form reads one register", Entry(1, 1, 3), ScalarValue(&scalar), 3, {"19 r12 n1"}, 2.5f},
      {"count override", Entry(5, 0, 1), VectorValue(vectors, 3), 3, {"19 r12 n3", "26 r12 n3"}, 1.0f},
      {"kind 2, no widening", Entry(2, 1, 1), VectorValue(vectors), 1, {"25 r12 n1"}, 0},
      {"kind 4", Entry(4, 0, 1), VectorValue(vectors), 1, {"32 r12 n1"}, 0},
      {"kind 6", Entry(6, 2, 1), VectorValue(vectors), 1, {"25 r12 n1", "32 r12 n1"}, 0},
      {"texture -1", Entry(7, 0, 0), ScalarValue(&indices[0]), 0, {}, 0},
      {"texture past the list", Entry(7, 0, 0), ScalarValue(&indices[1]), 0, {}, 0},
      {"texture gone", Entry(7, 0, 0), ScalarValue(&indices[2]), 0, {}, 0},
      {"texture live", Entry(7, 0, 0), ScalarValue(&indices[3]), 0, {"34 s12"}, 0},
  };
  for (const Case& c : cases) {
    ClearRecords();
    // 9 is neither of the values a bound texture sets (3 and 2), so a sampler operation shows. The
    // clear after these calls drops what they recorded.
    SetPixelSamplerAddress(ri, kReg, 9);
    SetPixelSamplerFilter(ri, kReg, 9);
    ClearRecords();
    UploadShaderParameter(node, &c.entry, c.value, c.count);
    EXPECT_EQ(Stream(), c.records) << c.what;
    for (const Raw& raw : Recorded()) {
      if (raw.type == 19 || raw.type == 26) {
        const std::vector<float> f = RegisterFloats(raw);
        EXPECT_EQ(f[0], c.lane0) << c.what;
        // A lone scalar fills just the first lane. The comparison runs to the end of f, so it also
        // fails if more than one register was written.
        if (c.entry.valueForm == 1 || c.entry.valueForm == 2 || c.value.bytes < 16) {
          EXPECT_EQ(std::vector<float>(f.begin() + 1, f.end()), std::vector<float>(3, kParameterFill))
              << c.what;
        }
      }
      if (raw.type == 25) {
        // The bits pass through unconverted, whatever the form: the kind 6 case has form 2, and
        // reading 1.0f as an integer would have given 1065353216.
        EXPECT_EQ(RegisterWord(raw, 0), std::bit_cast<uint32_t>(1.0f)) << c.what;
      }
      if (raw.type == 34) {
        EXPECT_EQ(LoadField(raw.r, CmdCallObjectLayout::object).object, liveObject);
      }
    }
    // The two sampler operations only for a texture bound.
    const bool bound = !c.records.empty() && c.records[0] == "34 s12";
    // Stream leaves out the context's state records, so the sampler operations are checked by
    // their effect.
    EXPECT_EQ(PixelSamplerAddress(ri, kReg), bound ? 3u : 9u) << c.what;
    EXPECT_EQ(PixelSamplerFilter(ri, kReg), bound ? 2u : 9u) << c.what;
  }
  // A texture index that does not resolve leaves the record's cached object 0.
  EXPECT_EQ(node->handleRecords[1].object, nullptr);
}

TEST_F(ParameterUploadTest, NodeTransformsInOrderWithTheNodeMatrixAsOneBone) {
  // Start registers 0, 4 and 8 tell the entries apart in the stream: position 118 is written
  // first, then 117, then 126.
  ShaderParameter block = Entry(1, 0, 4, 0), view = Entry(1, 0, 4, 4), own = Entry(1, 0, 4, 8);
  node->parameterEntries[118 - kFirstParameterPosition] = &block;
  node->parameterEntries[117 - kFirstParameterPosition] = &view;
  node->parameterEntries[126 - kFirstParameterPosition] = &own;
  MatrixIdentity(&node->nodeMatrix());
  // This x translation comes out in the first register's w, as {1, 0, 0, 7}, so the matrix is
  // uploaded transposed. As a bone it takes three registers, although its entry asks for four.
  node->nodeMatrix().at(3, 0) = 7.0f;
  UploadNodeTransforms(node);
  EXPECT_EQ(Stream(), (std::vector<std::string>{"19 r0 n4", "19 r4 n4", "19 r8 n3"}));
  const std::vector<float> first = RegisterFloats(Recorded()[2]);
  EXPECT_EQ(std::vector<float>(first.begin(), first.begin() + 4), (std::vector<float>{1, 0, 0, 7}));
  // An unused entry is skipped without disturbing the others; without a
  // render object A position 117 is skipped.
  view.reg = 0xFFFF;
  ClearRecords();
  UploadNodeTransforms(node);
  EXPECT_EQ(Stream(), (std::vector<std::string>{"19 r0 n4", "19 r8 n3"}));
  // Used again, so that the r4 record missing below can only be due to render object A.
  view.reg = 4;
  SetRenderObjectA(false);
  ClearRecords();
  UploadNodeTransforms(node);
  EXPECT_EQ(Stream(), (std::vector<std::string>{"19 r0 n4", "19 r8 n3"}));
}

TEST_F(ParameterUploadTest, RenderSettingsValuesWhileTheCounterIsZero) {
  ShaderParameter matrix = Entry(1, 0, 4, 0), first = Entry(1, 1, 1, 4), second = Entry(1, 0, 1, 5);
  node->parameterEntries[120 - kFirstParameterPosition] = &matrix;
  node->parameterEntries[141 - kFirstParameterPosition] = &first;
  node->parameterEntries[142 - kFirstParameterPosition] = &second;
  SetRenderViewTargetWidth(state, 0.5f);
  SetRenderViewTargetHeight(state, 0.25f);
  Matrix4 m;
  MatrixIdentity(&m);
  m.at(3, 1) = 3.0f;
  SetRenderViewMatrixB(state, &m);
  // A counter above zero holds back the whole step: nothing is recorded until the counters are
  // cleared.
  IncThreadViewCounter(state);
  UploadRenderSettingsParameters(node);
  EXPECT_TRUE(Recorded().empty());
  ClearThreadViewCounters(state);
  UploadRenderSettingsParameters(node);
  const std::vector<Raw> records = Recorded();
  // Fatal on a mismatch, because the checks below index three records.
  ASSERT_EQ(Stream(), (std::vector<std::string>{"19 r0 n4", "19 r4 n1", "19 r5 n1"}));
  EXPECT_EQ(RegisterFloats(records[0])[7], 3.0f);  // the translation in the second register's w
  EXPECT_EQ(RegisterFloats(records[1]), (std::vector<float>{0.5f, 0, 0, 0}));
  // A whole-vector entry of the second float: the second, the first, zeros.
  EXPECT_EQ(RegisterFloats(records[2]), (std::vector<float>{0.25f, 0.5f, 0, 0}));
}

}  // namespace
