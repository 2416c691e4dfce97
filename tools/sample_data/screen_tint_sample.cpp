// The effects behind the match menu's screen tint, with the GLSL the GPU
// plug-in draws them with:
//   - the scene blur: the frame's colour reduced to a quarter-size copy
//     (the average of the downsample's four taps) and blurred into a second
//     one (the Gaussian's taps times their weights);
//   - the colour matrix: the frame laid back over the screen, softened
//     towards its blurred copy by the amount and darkened towards the
//     colour by the colour's alpha (the tint's amount; 0 for a blur of the
//     fight, which only softens).
#include <string>
#include <vector>

#include "render/effects/post/post_effect_data.h"
#include "sdk/fx/effect_builder.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {
namespace {

// Shader codes of these effects (the archive's other shaders count from
// 0x5A000001 and 0x5A000101).
enum TintShaderCode : uint32_t {
  kTintQuadVertexCode = 0x5A000201,
  kBlurDownsamplePixelCode,
  kBlurGaussianPixelCode,
  kColourMatrixPixelCode,
};

// The screen rectangles: positions in target pixels (the quads switch the
// viewport off), texture coordinates from 0 to 1.
const char kTintQuadVertex[] =
    "out vec2 vTexCoord;\n"
    "void main() {\n"
    "  vTexCoord = inTexCoord0.xy;\n"
    "  zornSetPosition(inPosition0);\n"
    "}\n";

// The four taps of registers 0-3 around the point, each a quarter.
const char kBlurDownsamplePixel[] =
    "in vec2 vTexCoord;\n"
    "void main() {\n"
    "  vec4 sum = vec4(0.0);\n"
    "  for (int i = 0; i < 4; ++i) sum += texture(s0, vTexCoord + zornConst(i).xy);\n"
    "  zornWrite(vec4(sum.rgb * 0.25, 1.0));\n"
    "}\n";

// The taps of registers 0-15 times their weights (16-31); taps past the
// kernel's weigh nothing.
const char kBlurGaussianPixel[] =
    "in vec2 vTexCoord;\n"
    "void main() {\n"
    "  vec4 sum = vec4(0.0);\n"
    "  for (int i = 0; i < 16; ++i) sum += texture(s0, vTexCoord + zornConst(i).xy) * zornConst(16 + i);\n"
    "  zornWrite(vec4(sum.rgb, 1.0));\n"
    "}\n";

// The frame (sampler 0) and its blurred copy (sampler 1); register 0's x is
// the amount, register 1 the colour through the matrix. At the amount a the
// picture is softened by a towards the blurred copy, then darkened towards
// the colour by its alpha: the tint's alpha is its amount, a dim, warm,
// out-of-focus scene behind the menu at the tint's height; a blur's colour
// has alpha 0, the fight only softened.
const char kColourMatrixPixel[] =
    "in vec2 vTexCoord;\n"
    "void main() {\n"
    "  float a = clamp(zornConst(0).x, 0.0, 1.0);\n"
    "  vec3 sharp = texture(s0, vTexCoord).rgb;\n"
    "  vec3 soft = texture(s1, vTexCoord).rgb;\n"
    "  vec3 c = mix(sharp, soft, a);\n"
    "  zornWrite(vec4(mix(c, zornConst(1).rgb, clamp(zornConst(1).a, 0.0, 1.0)), 1.0));\n"
    "}\n";

std::vector<uint8_t> SinglePassEffect(const std::vector<const char*>& techniques, uint32_t pixelCode,
                                      const char* pixel) {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kTintQuadVertexCode, kTintQuadVertex);
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, pixelCode, pixel);
  for (const char* technique : techniques) b.AddTechnique({technique, {{vs, ps, {}, {}}}});
  return b.Build();
}

}  // namespace

std::vector<fixtures::ResourceSetEntrySpec> SampleScreenTintEffects() {
  // The blur mode stays at its default, the Gaussian: the box and tent
  // techniques are not in the sample.
  return {{kSceneBlurDownsampleName,
           SinglePassEffect({kSceneBlurDownsampleTechnique}, kBlurDownsamplePixelCode, kBlurDownsamplePixel)},
          {kSceneBlurBlurName,
           SinglePassEffect({kSceneBlurGaussianTechnique}, kBlurGaussianPixelCode, kBlurGaussianPixel)},
          {kColourMatrixParameterName,
           SinglePassEffect({kColourMatrixTechnique}, kColourMatrixPixelCode, kColourMatrixPixel)}};
}

}  // namespace sample_data
