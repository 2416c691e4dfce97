/*
 * Builds small effects in memory with EffectBuilder, loads them through CreateEffect and checks
 * the record that comes out. One sample effect serves the fixture and the refusal tests. The
 * fixture loads it against a parameter pool and a recording device, so a test can read what
 * EffectCommit sends to the device from the trace sink. The later tests use a device without a
 * sink and no pool, and damage the bytes to see that creation fails and leaves the output pointer
 * null.
 */
#include "sdk/fx/effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/blob.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/fx/effect_builder.h"

namespace {

using namespace fx;

// Holds one parameter of each kind the tests tell apart: a local one in a pixel register, a shared
// one in vertex registers, and one without registers that only feeds a render state. The tests
// rely on the order of adding, since parameterHandles[0] is tintColor and [1] is viewProj.
std::vector<uint8_t> SampleEffect() {
  EffectBuilder b;
  int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, 0x100);
  int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, 0x200);
  ParameterSpec color;
  color.name = "tintColor";
  color.registerFile = RegisterFile::PixelFloat;
  color.registerIndex = 5;
  color.registerCount = 1;
  color.initialWords = {0x3F800000u, 0, 0, 0x3F800000u};
  uint32_t colorIndex = b.AddParameter(color);
  b.AddVector("viewProj", RegisterFile::VertexFloat, 0, 4, /*shared=*/true);
  ParameterSpec cull;
  cull.name = "cullMode";
  cull.registerFile = RegisterFile::None;
  cull.initialWords = {6};
  uint32_t cullIndex = b.AddParameter(cull);
  TechniqueSpec t;
  t.name = "main";
  PassSpec pass;
  pass.vertexShader = vs;
  pass.pixelShader = ps;
  // The literal state comes first here on purpose: the record test expects the parameter-driven
  // kCullMode at entry 0, which shows that the states were regrouped.
  pass.renderStates = {{StateKind::Literal, 0, d3d::rs::kZEnable, 1},
                       {StateKind::IntegerParameter, 0, d3d::rs::kCullMode, cullIndex}};
  pass.samplerStates = {{StateKind::Literal, 2, d3d::ss::kMagFilter, 1}};
  t.passes.push_back(pass);
  b.AddTechnique(t);
  (void)colorIndex;
  return b.Build();
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreatePool(&pool), d3d::kOk);
    ASSERT_EQ(CreateEffect(&device, SampleEffect(), pool, &effect), d3d::kOk);
    // Drops whatever creation traced, so the tests count only their own calls.
    sink->Clear();
  }
  void TearDown() override {
    // The effect goes before the pool it was created against.
    ReleaseEffect(effect);
    ReleasePool(pool);
  }
  // Declared before the device, whose initializer reads it; members are initialized in declaration
  // order.
  std::shared_ptr<d3d::MemoryTraceSink> sink = std::make_shared<d3d::MemoryTraceSink>();
  d3d::RecordingDevice device{sink};
  ParameterPool* pool = nullptr;
  EffectRecord* effect = nullptr;
};

TEST_F(EffectTest, RecordCarriesParametersTechniquesAndPasses) {
  ASSERT_EQ(effect->parameterCount, 3u);
  EXPECT_EQ(effect->techniqueCount, 1u);
  EXPECT_STREQ(effect->techniques[0]->name, "main");
  // Local handles have bit 0 clear, the shared one has it set.
  EXPECT_EQ(effect->parameterHandles[0] & 1, 0u);
  EXPECT_EQ(effect->parameterHandles[1] & 1, 1u);
  // The bits from 18 up index the name table, the local or the shared one as bit 0 says.
  EXPECT_STREQ(effect->localNames[effect->parameterHandles[0] >> 18], "tintColor");
  EXPECT_STREQ((*effect->sharedNames)[effect->parameterHandles[1] >> 18], "viewProj");
  // viewProj: 16 words in slots from 0.
  EXPECT_EQ((*effect->sharedDescriptors)[0].valueSizeAndSlot, (16u << 16) | 0u);
  const Pass* pass = effect->techniques[0]->passes[0];
  EXPECT_EQ(pass->renderStates->integerCount, 1u);
  EXPECT_EQ(pass->renderStates->literalCount, 1u);
  EXPECT_EQ(pass->renderStates->entries[0].selector, d3d::rs::kCullMode);  // grouped: parameters first
  EXPECT_EQ(pass->samplerStates->entries[0].sampler, 2u);
}

TEST_F(EffectTest, CommitPushesOnlyDirtyParameters) {
  // A freshly created effect has nothing marked dirty, initial values included.
  EffectCommit(effect);
  EXPECT_EQ(sink->Size(), 0u);
  uint32_t h = effect->parameterHandles[0];
  // Bits 1 to 17 of the handle number the parameter's dirty bit, counted from the top of each
  // byte: number 10 would be byte 1, mask 0x80 >> 2 = 0x20.
  uint32_t bit = (h >> 1) & 0x1FFFF;
  effect->localDirty[bit >> 3] |= uint8_t(0x80u >> (bit & 7));
  EffectCommit(effect);
  auto calls = sink->Take();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, d3d::Op::SetPixelShaderConstantF);
  EXPECT_EQ(calls[0].args[0], 5u);
  EXPECT_EQ(calls[0].args[1], 1u);
  // The initial word 0x3F800000 is 1.0f as an IEEE float.
  EXPECT_EQ(device.PixelFloatRegister(5)[0], 1.0f);
  EffectCommit(effect);  // bits were cleared
  EXPECT_EQ(sink->Size(), 0u);
}

TEST_F(EffectTest, SharedParametersLiveOnceInThePool) {
  EffectRecord* second = nullptr;
  ASSERT_EQ(CreateEffect(&device, SampleEffect(), pool, &second), d3d::kOk);
  EXPECT_EQ(second->parameterHandles[1], effect->parameterHandles[1]);
  EXPECT_EQ(*second->sharedValues, *effect->sharedValues);
  // Released here because TearDown knows only the fixture's effect and then releases the pool.
  ReleaseEffect(second);
}

TEST(EffectDataTest, MalformedDataIsRefused) {
  d3d::RecordingDevice device{nullptr};
  std::vector<uint8_t> good = SampleEffect();
  EffectRecord* e = nullptr;
  // Every truncation fails cleanly.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    EXPECT_LT(CreateEffect(&device, cut, nullptr, &e), 0) << n;
    EXPECT_EQ(e, nullptr);
  }
  std::vector<uint8_t> bad = good;
  bad[0] = 'X';
  EXPECT_LT(CreateEffect(&device, bad, nullptr, &e), 0);

  EffectBuilder b;
  // Four registers from 254 would reach 257.
  b.AddVector("tooFar", RegisterFile::VertexFloat, 254, 4);
  EXPECT_LT(CreateEffect(&device, b.Build(), nullptr, &e), 0);

  EffectBuilder c;
  TechniqueSpec t{"t", {PassSpec{-1, 3, {}, {}}}};  // shader index out of range
  c.AddTechnique(t);
  EXPECT_LT(CreateEffect(&device, c.Build(), nullptr, &e), 0);

  // The undamaged bytes still load, so the refusals above come from the damage and not from the
  // missing pool.
  ASSERT_EQ(CreateEffect(&device, good, nullptr, &e), d3d::kOk);
  ReleaseEffect(e);
}

// Effects whose shaders carry GLSL for the GPU plug-in: the created shaders
// keep it, an effect without any is still written and read as before, and
// every cut of the GLSL bytes is refused.
TEST(EffectDataTest, ShadersCarryTheirGlsl) {
  d3d::RecordingDevice device{nullptr};
  EffectBuilder b;
  const std::string vsText = "void main() { zornSetPosition(inPosition0); }";
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, 0x300, vsText);
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, 0x301);
  b.AddTechnique(TechniqueSpec{"t", {PassSpec{vs, ps, {}, {}}}});
  const std::vector<uint8_t> bytes = b.Build();
  ASSERT_GE(bytes.size(), 4u);
  // One shader with text is enough to change the magic of the whole effect.
  EXPECT_EQ(LoadBE32(bytes.data()), kEffectMagicGlsl);
  EffectRecord* e = nullptr;
  ASSERT_EQ(CreateEffect(&device, bytes, nullptr, &e), d3d::kOk);
  ASSERT_EQ(e->techniqueCount, 1u);
  const ShaderBlock* block = e->techniques[0]->passes[0]->shaderBlock;
  ASSERT_NE(block, nullptr);
  SetPassShaders(&device, block);
  ASSERT_NE(device.BoundVertexShader(), nullptr);
  EXPECT_EQ(device.BoundVertexShader()->glsl, vsText);
  ASSERT_NE(device.BoundPixelShader(), nullptr);
  EXPECT_TRUE(device.BoundPixelShader()->glsl.empty());
  ReleaseEffect(e);

  // Without GLSL: the first version, byte for byte as it was.
  EXPECT_EQ(LoadBE32(SampleEffect().data()), kEffectMagic);

  // A cut anywhere in the text, or a length past the bytes, is refused.
  const size_t textStart = 4 + 4 + 4 + 4 + 4;  // magic, count, stage, code, length
  for (size_t n = textStart; n < textStart + vsText.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    EXPECT_LT(CreateEffect(&device, cut, nullptr, &e), 0) << n;
    EXPECT_EQ(e, nullptr);
  }
  std::vector<uint8_t> longer = bytes;
  // Offset 16 is the length word, just before the text at 20. In 32 bits 0xFFFFFFF0 + 20 wraps to
  // 4, so a bounds check that adds before comparing would let this length through.
  StoreBE32(longer.data() + 16, 0xFFFFFFF0u);
  EXPECT_LT(CreateEffect(&device, longer, nullptr, &e), 0);
}

}  // namespace
