// The effect archive: one compiled effect per name the drawn frames look
// up, each shader with the GLSL the GPU plug-in draws it with (the prelude
// the plug-in adds gives zornConst, s0-s19, the inputs, zornSetPosition and
// zornWrite).
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "match/motion/stage/stage_display_data.h"
#include "render/effects/ctrp/ctrp_data.h"
#include "render/effects/effect_data.h"
#include "render/passes/pass_data.h"
#include "render/resources/shader_parameter_data.h"
#include "render/services/services_data.h"
#include "render/views/views_data.h"
#include "sdk/fx/effect_builder.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {
namespace {

// Shader codes: one number per shader of the archive, so a once-log names it.
enum SampleShaderCode : uint32_t {
  kQuadVertexCode = 0x5A000001,
  kQuadPixelCode,
  kCornerVertexCode,
  kTexturedVertexCode,
  kTexturedPixelCode,
  kLineVertexCode,
  kCopyVertexCode,
  kCopyPixelCode,
  kModelVertexCode,
  kModelPixelCode,
  kShadedModelVertexCode,
  kShadedModelPixelCode,
  kParticleVertexCode,
  kParticlePixelCode,
  kScreenRectPixelCode,
  kCombinePixelCode,
  kStageFigureVertexCode,
  kStageFigurePixelCode,
};

// The quads' positions are pixels from the top-left corner; register 0
// holds 2 / width and 2 / height, register 1 the quad's colour.
const char kPixelsToClip[] =
    "vec4 toClip(vec4 p) { return vec4(p.x * zornConst(0).x - 1.0, "
    "1.0 - p.y * zornConst(0).y, p.z, 1.0); }\n";

const std::string kQuadVertex = std::string("out vec4 vColour;\n") + kPixelsToClip +
                                "void main() {\n"
                                "  vColour = zornConst(1);\n"
                                "  zornSetPosition(toClip(inPosition0));\n"
                                "}\n";
const std::string kCornerVertex = std::string("out vec4 vColour;\n") + kPixelsToClip +
                                  "void main() {\n"
                                  "  vColour = inColour0 * zornConst(1);\n"
                                  "  zornSetPosition(toClip(inPosition0));\n"
                                  "}\n";
const char kColourPixel[] =
    "in vec4 vColour;\n"
    "void main() { zornWrite(vColour); }\n";
const std::string kTexturedVertex = std::string("out vec4 vColour;\nout vec2 vTexCoord;\n") + kPixelsToClip +
                                    "void main() {\n"
                                    "  vColour = zornConst(1);\n"
                                    "  vTexCoord = inTexCoord0.xy;\n"
                                    "  zornSetPosition(toClip(inPosition0));\n"
                                    "}\n";
const char kTexturedPixel[] =
    "in vec4 vColour;\nin vec2 vTexCoord;\n"
    "void main() { zornWrite(texture(s0, vTexCoord) * vColour); }\n";
// The screen rectangle's three textures and the combining pass's four,
// at the quad's one coordinate pair: the first gives the red, the second
// the green, the third the blue (and the alpha, with the first's); the
// fourth tints the three. Each texture shows in its own channel.
const char kScreenRectPixel[] =
    "in vec4 vColour;\nin vec2 vTexCoord;\n"
    "void main() {\n"
    "  vec4 a = texture(s0, vTexCoord), b = texture(s1, vTexCoord), c = texture(s2, vTexCoord);\n"
    "  zornWrite(vec4(a.r, b.g, c.b, a.a * c.a) * vColour);\n"
    "}\n";
const char kCombinePixel[] =
    "in vec4 vColour;\nin vec2 vTexCoord;\n"
    "void main() {\n"
    "  vec4 a = texture(s0, vTexCoord), b = texture(s1, vTexCoord), c = texture(s2, vTexCoord);\n"
    "  vec4 d = texture(s3, vTexCoord);\n"
    "  zornWrite(vec4(a.r, b.g, c.b, a.a * c.a) * d * vColour);\n"
    "}\n";
// The debug lines: the transposed transformation in registers 220-223,
// the colour in 224.
const char kLineVertex[] =
    "out vec4 vColour;\n"
    "void main() {\n"
    "  vec4 p = inPosition0;\n"
    "  vColour = zornConst(224);\n"
    "  zornSetPosition(vec4(dot(p, zornConst(220)), dot(p, zornConst(221)), dot(p, zornConst(222)),\n"
    "                       dot(p, zornConst(223))));\n"
    "}\n";
// The two-texture copy: clip-space positions, the first texture times the
// colour, the second added.
const char kCopyVertex[] =
    "out vec4 vColour;\nout vec2 vTexCoord;\n"
    "void main() {\n"
    "  vColour = inColour0;\n"
    "  vTexCoord = inTexCoord0.xy;\n"
    "  zornSetPosition(inPosition0);\n"
    "}\n";
const char kCopyPixel[] =
    "in vec4 vColour;\nin vec2 vTexCoord;\n"
    "void main() { zornWrite(texture(s0, vTexCoord) * vColour + vec4(texture(s1, vTexCoord).rgb, 0.0)); }\n";
// The models: the position through the first bone of the palette the list
// passes upload (the node's own matrix for a batch without bones, the
// batch's bone's skinning matrix for a batch of one bone), then through the
// view-projection (vertex registers 0-3); the pixel the material colour
// they upload for the batch (pixel register 200); the registers are the
// shared material's parameter table's.
uint16_t SharedMaterialRegister(const char* name);

// With `shadowed`, the pass the shadow maps are on for: the world position
// also gives the point's place in the map (shadow_glare_sample.cpp).
std::string ModelVertex(bool shadowed) {
  const std::string bone = std::to_string(SharedMaterialRegister("boneMatrices"));
  const std::string viewProj = std::to_string(SharedMaterialRegister("worldViewProj"));
  auto row = [](const std::string& first, int k) {
    return "zornConst(" + first + " + " + std::to_string(k) + ")";
  };
  return std::string(shadowed ? ShadowReceiverVertexDeclarations() : "") +
         "out vec3 vWorld;\n"
         "void main() {\n"
         "  vec4 p = vec4(inPosition0.xyz, 1.0);\n"
         "  vec4 w = vec4(dot(p, " +
         row(bone, 0) + "), dot(p, " + row(bone, 1) + "), dot(p, " + row(bone, 2) +
         "), 1.0);\n"
         "  vWorld = w.xyz;\n" +
         (shadowed ? ShadowReceiverVertexStep("w") : "") + "  zornSetPosition(vec4(dot(w, " +
         row(viewProj, 0) + "), dot(w, " + row(viewProj, 1) + "), dot(w, " + row(viewProj, 2) + "), dot(w, " +
         row(viewProj, 3) +
         ")));\n"
         "}\n";
}

// The effect quads: world-space corners through the drawing thread's
// combined matrix, which the effect drawing uploads transposed; the texture
// times the vertex colour.
const std::string kParticleVertex =
    "out vec4 vColour;\nout vec2 vTexCoord;\n"
    "void main() {\n"
    "  vec4 p = vec4(inPosition0.xyz, 1.0);\n"
    "  vColour = inColour0;\n"
    "  vTexCoord = inTexCoord0.xy;\n"
    "  zornSetPosition(vec4(dot(p, zornConst(" +
    std::to_string(kCtrpViewMatrixRegister) + ")), dot(p, zornConst(" +
    std::to_string(kCtrpViewMatrixRegister + 1) +
    ")),\n"
    "                       dot(p, zornConst(" +
    std::to_string(kCtrpViewMatrixRegister + 2) + ")), dot(p, zornConst(" +
    std::to_string(kCtrpViewMatrixRegister + 3) +
    "))));\n"
    "}\n";

// The register of a shared-material parameter by its name.
uint16_t SharedMaterialRegister(const char* name) {
  for (const ShaderParameterSource& p : kCommonShaderParameters)
    if (std::strcmp(p.name, name) == 0) return p.reg;
  for (const ShaderParameterSource& p : kFighterSkinParameters)
    if (std::strcmp(p.name, name) == 0) return p.reg;
  return 0;
}

// The material colour, lit by a light from above and in front by the
// face's own slope (the models carry no normals the pixel shader could
// use), so the faces of a box read apart.
// With `shadowed`, a point behind what the shadow map holds keeps only
// part of its light.
std::string ModelPixel(bool shadowed) {
  return std::string(shadowed ? ShadowReceiverPixelDeclarations() : "") +
         "in vec3 vWorld;\n"
         "void main() {\n"
         "  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));\n"
         "  float lit = 0.55 + 0.45 * abs(dot(n, normalize(vec3(0.3, 0.8, 0.5))));\n" +
         (shadowed ? ShadowReceiverPixelStep("lit") : "") + "  vec4 c = zornConst(" +
         std::to_string(SharedMaterialRegister("materialColour")) +
         ");\n"
         "  zornWrite(vec4(c.rgb * lit, c.a));\n"
         "}\n";
}

// The stage figures: a near mesh's skinned position (or the far card's
// corner: both take the first three components) placed by the instance's three rows, then projected by the
// thread's matrix block, both uploaded transposed by the stage display; the
// figure's colour lit by the face's slope as the models are.
std::string StageFigureVertex() {
  auto row = [](uint32_t first, int k) { return "zornConst(" + std::to_string(first + uint32_t(k)) + ")"; };
  return std::string(
             "out vec3 vWorld;\n"
             "void main() {\n"
             "  vec4 p = vec4(inPosition0.xyz, 1.0);\n"
             "  vec4 w = vec4(dot(p, ") +
         row(kInstanceRegister, 0) + "), dot(p, " + row(kInstanceRegister, 1) + "), dot(p, " +
         row(kInstanceRegister, 2) +
         "), 1.0);\n"
         "  vWorld = w.xyz;\n"
         "  zornSetPosition(vec4(dot(w, " +
         row(kStageMatrixRegister, 0) + "), dot(w, " + row(kStageMatrixRegister, 1) + "), dot(w, " +
         row(kStageMatrixRegister, 2) + "), dot(w, " + row(kStageMatrixRegister, 3) +
         ")));\n"
         "}\n";
}

std::string StageFigurePixel() {
  auto channel = [](int c) { return std::to_string(kSampleStageFigureColour[c]); };
  return "in vec3 vWorld;\n"
         "void main() {\n"
         "  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));\n"
         "  float lit = 0.55 + 0.45 * abs(dot(n, normalize(vec3(0.3, 0.8, 0.5))));\n"
         "  zornWrite(vec4(vec3(" +
         channel(0) + ", " + channel(1) + ", " + channel(2) +
         ") * lit, 1.0));\n"
         "}\n";
}

// The near technique's and the far technique's passes: A while the spot
// map is not drawn, B while it is (the same drawing here).
std::vector<uint8_t> StageFigureEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kStageFigureVertexCode, StageFigureVertex());
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kStageFigurePixelCode, StageFigurePixel());
  // A panel or a card is one flat face, seen from either side.
  const fx::PassSpec pass{vs, ps, {{fx::StateKind::Literal, 0, d3d::rs::kCullMode, 0}}, {}};
  b.AddTechnique({kNearPassBlockA.technique, {pass, pass}});
  b.AddTechnique({kFarPassBlockA.technique, {pass, pass}});
  return b.Build();
}

std::vector<uint8_t> ViewQuadEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kQuadVertexCode, kQuadVertex);
  const int32_t corner = b.AddShader(d3d::ShaderStage::Vertex, kCornerVertexCode, kCornerVertex);
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kQuadPixelCode, kColourPixel);
  b.AddTechnique({kViewQuadTechnique, {{vs, ps, {}, {}}}});
  b.AddTechnique({kViewQuadCornerColourTechnique, {{corner, ps, {}, {}}}});
  return b.Build();
}

std::vector<uint8_t> TexturedQuadEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kTexturedVertexCode, kTexturedVertex);
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kTexturedPixelCode, kTexturedPixel);
  const fx::PassSpec pass{vs, ps, {}, {}};
  b.AddTechnique({kTexturedQuadTechnique, {pass}});
  // The filter pass's six techniques draw the same textured quad.
  for (const char* name : kFilterTechniques) b.AddTechnique({name, {pass}});
  // The three- and four-texture materials' passes.
  const int32_t rect = b.AddShader(d3d::ShaderStage::Pixel, kScreenRectPixelCode, kScreenRectPixel);
  const int32_t combine = b.AddShader(d3d::ShaderStage::Pixel, kCombinePixelCode, kCombinePixel);
  b.AddTechnique({kScreenRectTechnique, {{vs, rect, {}, {}}}});
  b.AddTechnique({kCombineTechnique, {{vs, combine, {}, {}}}});
  return b.Build();
}

std::vector<uint8_t> LineEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kLineVertexCode, kLineVertex);
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kQuadPixelCode, kColourPixel);
  b.AddTechnique({kLinePassName, {{vs, ps, {}, {}}}});
  return b.Build();
}

std::vector<uint8_t> CopyEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kCopyVertexCode, kCopyVertex);
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kCopyPixelCode, kCopyPixel);
  b.AddTechnique({kCopyPassTechnique, {{vs, ps, {}, {}}}});
  return b.Build();
}

std::vector<uint8_t> ModelEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kModelVertexCode, ModelVertex(false));
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kModelPixelCode, ModelPixel(false));
  const int32_t shadedVs = b.AddShader(d3d::ShaderStage::Vertex, kShadedModelVertexCode, ModelVertex(true));
  const int32_t shadedPs = b.AddShader(d3d::ShaderStage::Pixel, kShadedModelPixelCode, ModelPixel(true));
  b.AddVector("worldViewProj", fx::RegisterFile::VertexFloat, SharedMaterialRegister("worldViewProj"), 4,
              true);
  b.AddVector("materialColour", fx::RegisterFile::PixelFloat, SharedMaterialRegister("materialColour"));
  // Passes by the begin flags: bit 0 the node's mode word, bit 1 the
  // shadow maps on (the receiving passes).
  const fx::PassSpec plain{vs, ps, {}, {}}, shaded{shadedVs, shadedPs, {}, {}};
  b.AddTechnique({"opaque", {plain, plain, shaded, shaded}});
  return b.Build();
}

// The effects' game effect: the same pass for the effect sets' two drawing
// variants.
std::vector<uint8_t> ParticleEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kParticleVertexCode, kParticleVertex);
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kParticlePixelCode, kTexturedPixel);
  b.AddTechnique({kEffectPassNameA, {{vs, ps, {}, {}}}});
  b.AddTechnique({kEffectPassNameB, {{vs, ps, {}, {}}}});
  return b.Build();
}

}  // namespace

std::vector<uint8_t> SampleEffectArchive() {
  std::vector<fixtures::ResourceSetEntrySpec> effects = {{kMaterialBindingNameA, ViewQuadEffect()},
                                                         {kMaterialBindingNameB, TexturedQuadEffect()},
                                                         {kLineEffectName, LineEffect()},
                                                         {kPostEffectParameterName, CopyEffect()},
                                                         {kSharedMaterialName, ModelEffect()},
                                                         {kCtrpTextureParameterName, ParticleEffect()},
                                                         {kStageFigureEffectName, StageFigureEffect()}};
  for (fixtures::ResourceSetEntrySpec& effect : SampleRenderServiceEffects())
    effects.push_back(std::move(effect));
  for (fixtures::ResourceSetEntrySpec& effect : SampleScreenTintEffects())
    effects.push_back(std::move(effect));
  for (fixtures::ResourceSetEntrySpec& effect : SampleBloomEffects()) effects.push_back(std::move(effect));
  return fixtures::WriteResourceSet(effects);
}

std::vector<SampleQuadPass> SampleQuadPasses() {
  return {{kMaterialBindingNameA, kViewQuadTechnique, false},
          {kMaterialBindingNameB, kTexturedQuadTechnique, true}};
}

}  // namespace sample_data
