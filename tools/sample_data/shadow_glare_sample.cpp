// The effects of the match scene's two rendering services in the sample's
// effect archive, with the GLSL the GPU plug-in draws them with:
//   - the shadow maps: the casters' pass (the model nodes' reduced
//     technique under the light's view) writes the light's depth, and the
//     shared material's shadow-receiving passes darken what lies behind the
//     depth the map holds;
//   - the fighters' glare and afterimage: the fighter drawn alone (the
//     fixed pass), the star passes smearing it along a streak with eight
//     weighted samples, the merge of the streaks, the composite of the
//     fighter, its glare and its afterimage, and the quarter-size copy that
//     is the next afterimage;
// The scene post-process composite, which lays both fighters' glare and
// afterimage over the frame, is with the bloom chain's effects
// (bloom_sample.cpp).
#include <cstring>
#include <string>
#include <vector>

#include "render/effects/post/post_effect_data.h"
#include "render/passes/pass_data.h"
#include "render/resources/shader_parameter_data.h"
#include "render/services/services_data.h"
#include "sdk/fx/effect_builder.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {
namespace {

// Shader codes of these effects (the archive's other shaders count from
// 0x5A000001).
enum ServiceShaderCode : uint32_t {
  kCasterVertexCode = 0x5A000101,
  kCasterPixelCode,
  kFixedVertexCode,
  kFixedPixelCode,
  kEffectQuadVertexCode,
  kStarPixelCode,
  kQuarterPixelCode,
  kCompositePixelCode,                                               // then one per composite variant
  kMergePixelCode = kCompositePixelCode + kSampleCompositeVariants,  // then one per line count
};

// The register of a shared-material parameter by its name.
uint16_t Register(const char* name) {
  for (const ShaderParameterSource& p : kCommonShaderParameters)
    if (std::strcmp(p.name, name) == 0) return p.reg;
  for (const ShaderParameterSource& p : kFighterSkinParameters)
    if (std::strcmp(p.name, name) == 0) return p.reg;
  return 0;
}
std::string R(const char* name) { return std::to_string(Register(name)); }

// A point times the (transposed) matrix in four registers from r.
const char kTimesMatrix[] =
    "vec4 timesMatrix(vec4 p, int r) {\n"
    "  return vec4(dot(p, zornConst(r)), dot(p, zornConst(r + 1)), dot(p, zornConst(r + 2)),\n"
    "              dot(p, zornConst(r + 3)));\n"
    "}\n";

// A model point's world position: through the first bone of the palette
// the passes upload (the node's own matrix for a batch without bones), as
// the shared material's model shader places it.
std::string WorldPosition() {
  const std::string bone = R("boneMatrices");
  return "vec4 worldPosition() {\n"
         "  vec4 p = vec4(inPosition0.xyz, 1.0);\n"
         "  return vec4(dot(p, zornConst(" +
         bone + ")), dot(p, zornConst(" + bone + " + 1)), dot(p, zornConst(" + bone +
         " + 2)), 1.0);\n"
         "}\n";
}

// --- The shadow maps.

// The casters, under the light's view: the thread's matrix block is the
// light's view-projection, the render settings' matrix the warp; the warp
// bends depth, so the map keeps the light's own depth.
std::string CasterVertex() {
  return std::string("out float vDepth;\n") + kTimesMatrix + WorldPosition() +
         "void main() {\n"
         "  vec4 light = timesMatrix(worldPosition(), " +
         R("worldViewProj") +
         ");\n"
         "  vec4 q = timesMatrix(light, " +
         R("shadowMatrix") +
         ");\n"
         "  vDepth = light.z / light.w;\n"
         "  zornSetPosition(vec4(q.xy, vDepth * q.w, q.w));\n"
         "}\n";
}
const char kCasterPixel[] =
    "in float vDepth;\n"
    "void main() { zornWrite(vec4(vDepth, vDepth, vDepth, 1.0)); }\n";

// --- The glare and afterimage.

// The fighter alone, where the scene draws it.
std::string FixedVertex() {
  return std::string(kTimesMatrix) + WorldPosition() +
         "void main() { zornSetPosition(timesMatrix(worldPosition(), " + R("worldViewProj") + ")); }\n";
}
// The fighter alone, in its material colour times the fighter's first draw
// constant and plus its second (registers 238 and 239), opaque: the alpha
// marks where it stands.
std::string FixedPixel() {
  return "void main() {\n  vec4 c = zornConst(" + R("materialColour") +
         ");\n  zornWrite(vec4(c.rgb * zornConst(238).rgb + zornConst(239).rgb, 1.0));\n}\n";
}

// The effect quads: positions in target pixels (the quads switch the
// viewport off), texture coordinates from 0 to 1.
const char kEffectQuadVertex[] =
    "out vec2 vTexCoord;\n"
    "void main() {\n"
    "  vTexCoord = inTexCoord0.xy;\n"
    "  zornSetPosition(inPosition0);\n"
    "}\n";
// A star pass: the source (sampler 3) at the eight sample offsets
// (registers 0-7) times their weights (16-23).
const char kStarPixel[] =
    "in vec2 vTexCoord;\n"
    "void main() {\n"
    "  vec4 sum = vec4(0.0);\n"
    "  for (int s = 0; s < 8; ++s) sum += texture(s3, vTexCoord + zornConst(s).xy) * zornConst(16 + s);\n"
    "  zornWrite(sum);\n"
    "}\n";
const char kQuarterPixel[] =
    "in vec2 vTexCoord;\n"
    "void main() { zornWrite(texture(s0, vTexCoord)); }\n";

// Composite variant v: the fighter (sampler 3), with bit 1 of v its glare
// (sampler 5), with bit 0 its afterimage (sampler 10) by the factor of
// register 33, with bit 2 the extra source (sampler 8). Its alpha is where
// the fighter itself stands now, which the frame already shows. The result
// is the next run's afterimage, so the afterimage is taken at f / (1 + f)
// of the factor f, below one for every factor: a trail fades even while a
// fighter's effect holds the factor at 1 or more, and does not keep the
// picture of the fight's opening shot in the frame for the whole round.
std::string CompositePixel(uint32_t variant) {
  std::string body =
      "in vec2 vTexCoord;\nvoid main() {\n  vec4 f = texture(s3, vTexCoord);\n  vec3 c = f.rgb;\n";
  if (variant & 2) body += "  c += texture(s5, vTexCoord).rgb;\n";
  if (variant & 1)
    body +=
        "  float trail = max(zornConst(33).x, 0.0);\n"
        "  c += texture(s10, vTexCoord).rgb * (trail / (1.0 + trail));\n";
  if (variant & 4) body += "  c += texture(s8, vTexCoord).rgb;\n";
  return body + "  zornWrite(vec4(c, f.a));\n}\n";
}

// Merge variant n - 1: the n streaks (samplers 0 to n - 1) times their
// shares (registers 16 on).
std::string MergePixel(uint32_t lines) {
  std::string body = "in vec2 vTexCoord;\nvoid main() {\n  vec4 c = vec4(0.0);\n";
  for (uint32_t j = 0; j < lines; ++j)
    body += "  c += texture(s" + std::to_string(j) + ", vTexCoord) * zornConst(" + std::to_string(16 + j) +
            ");\n";
  return body + "  zornWrite(c);\n}\n";
}

std::vector<uint8_t> CasterEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kCasterVertexCode, CasterVertex());
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kCasterPixelCode, kCasterPixel);
  // The reduced technique is begun at pass 0; the skinned pass begins it
  // by the begin flags.
  const fx::PassSpec pass{vs, ps, {}, {}};
  b.AddTechnique({kReducedTechniqueName, {pass, pass, pass, pass}});
  return b.Build();
}

std::vector<uint8_t> FixedPassEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kFixedVertexCode, FixedVertex());
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kFixedPixelCode, FixedPixel());
  // Its passes by the begin flags: the node's mode word in bit 0.
  const fx::PassSpec pass{vs, ps, {}, {}};
  b.AddTechnique({kFixedPassName, {pass, pass}});
  return b.Build();
}

std::vector<uint8_t> GlareEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kEffectQuadVertexCode, kEffectQuadVertex);
  const int32_t star = b.AddShader(d3d::ShaderStage::Pixel, kStarPixelCode, kStarPixel);
  const int32_t quarter = b.AddShader(d3d::ShaderStage::Pixel, kQuarterPixelCode, kQuarterPixel);
  b.AddTechnique({kStarProgramNameA, {{vs, star, {}, {}}}});
  b.AddTechnique({kStarProgramNameB, {{vs, star, {}, {}}}});
  b.AddTechnique({kQuarterProgramName, {{vs, quarter, {}, {}}}});
  fx::TechniqueSpec composite{kCompositeProgramName, {}};
  for (uint32_t v = 0; v < kSampleCompositeVariants; ++v)
    composite.passes.push_back(
        {vs, b.AddShader(d3d::ShaderStage::Pixel, kCompositePixelCode + v, CompositePixel(v)), {}, {}});
  b.AddTechnique(composite);
  return b.Build();
}

std::vector<uint8_t> MergeEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kEffectQuadVertexCode, kEffectQuadVertex);
  fx::TechniqueSpec merge{kMergeProgramName, {}};
  for (uint32_t n = 1; n <= kStarLineLimit; ++n)
    merge.passes.push_back(
        {vs, b.AddShader(d3d::ShaderStage::Pixel, kMergePixelCode + n - 1, MergePixel(n)), {}, {}});
  b.AddTechnique(merge);
  return b.Build();
}

}  // namespace

std::vector<fixtures::ResourceSetEntrySpec> SampleRenderServiceEffects() {
  return {{kFixedHandleNames[4], CasterEffect()},
          {kFixedHandleNames[5], FixedPassEffect()},
          {kEffectShaderA, GlareEffect()},
          {kEffectShaderB, MergeEffect()}};
}

std::string ShadowReceiverVertexDeclarations() {
  return std::string("out vec4 vMap;\nout vec2 vDepth;\nout float vBias;\n") + kTimesMatrix;
}

// The map's coordinates (the light's view-projection, the warp and the
// texture space, as the passes upload them), the light's own depth (its
// view-projection alone) and the passes' depth bias.
std::string ShadowReceiverVertexStep(const char* world) {
  const std::string w = world;
  return "  vMap = timesMatrix(" + w + ", " + R("texMatrix1") + ");\n  vDepth = timesMatrix(" + w + ", " +
         R("texMatrix0") + ").zw;\n  vBias = zornConst(" + R("uvScroll") + ").x;\n";
}

std::string ShadowReceiverPixelDeclarations() { return "in vec4 vMap;\nin vec2 vDepth;\nin float vBias;\n"; }

// Inside the map and behind the depth it holds there (by more than the
// sample's own bias besides the passes'): shaded.
std::string ShadowReceiverPixelStep(const char* light) {
  return "  if (vMap.w > 0.0 && vDepth.y > 0.0) {\n"
         "    vec2 uv = vMap.xy / vMap.w;\n"
         "    if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0))) &&\n"
         "        texture(s" +
         std::to_string(kSettingsTextureSlot) + ", uv).r + vBias + " +
         std::to_string(kSampleShadowDepthBias) +
         " < vDepth.x / vDepth.y)\n"
         "      " +
         std::string(light) + " *= " + std::to_string(kSampleShadowLight) +
         ";\n"
         "  }\n";
}

}  // namespace sample_data
