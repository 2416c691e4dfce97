// The effects of the scene post-process's bloom chain in the sample's
// effect archive, with the GLSL the GPU plug-in draws them with:
//   - the brightness measure: the quarter-size capture's log brightness
//     averaged over 3 x 3 taps into 64 x 64, then averaged down 4 x 4 at a
//     time to 16, 4 and 1, the last step taking the average back out of
//     the log: the scene's mean brightness;
//   - the adaptation: the level of the frame before moved towards the
//     measured one by the rate (the first frame takes the measure as it
//     is);
//   - the bright pass: the blurred quarter-size capture where it is
//     brighter than the stage's threshold, faded in above it;
//   - the blurs and streaks: the taps times their weights, the streak
//     directions merged with their shares;
//   - the composite: the frame with the fighters' glare and afterimage
//     (switch bit 5), the bloom's glow and streaks laid on it as a screen
//     blend (bit 1), the glow weaker in a brighter scene and stronger in a
//     darker one by the adapted level (bit 2), the frame's own exposure
//     moved towards the adapted level by register 33 (bit 3). The bloom
//     textures are an eighth of the screen: the composite reads them
//     bilinearly itself, as they are bound for point sampling.
#include <string>
#include <vector>

#include "render/effects/post/post_effect_data.h"
#include "sdk/fx/effect_builder.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {
namespace {

// Shader codes of these effects (the archive's other shaders count from
// 0x5A000001, 0x5A000101 and 0x5A000201).
enum BloomShaderCode : uint32_t {
  kBloomQuadVertexCode = 0x5A000301,
  kMeasureLogPixelCode,
  kMeasureAveragePixelCode,
  kMeasureFinalPixelCode,
  kAdaptPixelCode,
  kBrightPassPixelCode,
  kBloomBlurPixelCode,
  kStreakPixelCode,
  kSceneCompositeVertexCode,
  kStreakCombinePixelCode,                                                    // then one per direction count
  kSceneCompositePixelCode = kStreakCombinePixelCode + kStreakMaxDirections,  // then one per switch mask
};

// The screen rectangles: positions in target pixels (the quads switch the
// viewport off), texture coordinates as the rectangle gives them.
const char kBloomQuadVertex[] =
    "out vec2 vTexCoord;\n"
    "void main() {\n"
    "  vTexCoord = inTexCoord0.xy;\n"
    "  zornSetPosition(inPosition0);\n"
    "}\n";

// Brightness as the eye weighs the channels.
const char kLuma[] = "const vec3 kLuma = vec3(0.299, 0.587, 0.114);\n";

std::string MeasureLogPixel() {
  return std::string(kLuma) +
         "in vec2 vTexCoord;\n"
         "void main() {\n"
         "  float sum = 0.0;\n"
         "  for (int i = 0; i < 9; ++i)\n"
         "    sum += log(dot(texture(s0, vTexCoord + zornConst(i).xy).rgb, kLuma) + " +
         std::to_string(kSampleBloomLogFloor) +
         ");\n"
         "  float v = sum / 9.0;\n"
         "  zornWrite(vec4(v, v, v, 1.0));\n"
         "}\n";
}

// The 16 taps of registers 0-15 averaged; the last step leaves the log.
std::string MeasureAveragePixel(bool last) {
  return std::string(
             "in vec2 vTexCoord;\n"
             "void main() {\n"
             "  float sum = 0.0;\n"
             "  for (int i = 0; i < 16; ++i) sum += texture(s0, vTexCoord + zornConst(i).xy).r;\n"
             "  float v = sum / 16.0;\n") +
         (last ? "  v = exp(v);\n" : "") + "  zornWrite(vec4(v, v, v, 1.0));\n}\n";
}

// The level before (sampler 0, every texel the same) towards the measure
// (sampler 1's first texel) by the rate (register 7's x).
std::string AdaptPixel() {
  return "void main() {\n"
         "  float before = texture(s0, vec2(0.5)).r;\n"
         "  float now = texture(s1, vec2(0.5 / " +
         std::to_string(kBloomMeasureSize) +
         ".0)).r;\n"
         "  float v = before > 0.0 ? before + (now - before) * zornConst(7).x : now;\n"
         "  zornWrite(vec4(v, v, v, 1.0));\n"
         "}\n";
}

// The four taps of registers 0-3 averaged; what lies above the threshold
// (register 16's x) fades in up to full brightness, in its own hue.
std::string BrightPassPixel() {
  return std::string(kLuma) +
         "in vec2 vTexCoord;\n"
         "void main() {\n"
         "  vec3 c = vec3(0.0);\n"
         "  for (int i = 0; i < 4; ++i) c += texture(s0, vTexCoord + zornConst(i).xy).rgb;\n"
         "  c *= 0.25;\n"
         "  float t = clamp(zornConst(16).x, 0.0, 0.999);\n"
         "  zornWrite(vec4(c * smoothstep(t, 1.0, dot(c, kLuma)), 1.0));\n"
         "}\n";
}

// The taps of registers 0-15 times their weights (16-31); a kernel's
// unused taps weigh nothing. Also the streaks' eight samples.
const char kBloomBlurPixel[] =
    "in vec2 vTexCoord;\n"
    "void main() {\n"
    "  vec3 sum = vec3(0.0);\n"
    "  for (int i = 0; i < 16; ++i) sum += texture(s0, vTexCoord + zornConst(i).xy).rgb * zornConst(16 + "
    "i).rgb;\n"
    "  zornWrite(vec4(sum, 1.0));\n"
    "}\n";
const char kStreakPixel[] =
    "in vec2 vTexCoord;\n"
    "void main() {\n"
    "  vec3 sum = vec3(0.0);\n"
    "  for (int i = 0; i < 8; ++i) sum += texture(s0, vTexCoord + zornConst(i).xy).rgb * zornConst(16 + "
    "i).rgb;\n"
    "  zornWrite(vec4(sum, 1.0));\n"
    "}\n";

// The n direction textures (samplers 0 to n - 1) times their shares
// (registers 16 on).
std::string StreakCombinePixel(uint32_t n) {
  std::string body = "in vec2 vTexCoord;\nvoid main() {\n  vec3 c = vec3(0.0);\n";
  for (uint32_t d = 0; d < n; ++d)
    body += "  c += texture(s" + std::to_string(d) + ", vTexCoord).rgb * zornConst(" +
            std::to_string(16 + d) + ").rgb;\n";
  return body + "  zornWrite(vec4(c, 1.0));\n}\n";
}

// The composite's quad is given in target pixels over the viewport, from
// texture coordinates 0 to 1, so the position comes from those.
const char kSceneCompositeVertex[] =
    "out vec2 vTexCoord;\n"
    "void main() {\n"
    "  vTexCoord = inTexCoord0.xy;\n"
    "  zornSetPosition(vec4(inTexCoord0.x * 2.0 - 1.0, 1.0 - inTexCoord0.y * 2.0, 0.0, 1.0));\n"
    "}\n";

// A texture read between its texels, for the textures bound for point
// sampling.
const char kBilinear[] =
    "vec3 bilinear(sampler2D t, vec2 uv) {\n"
    "  vec2 size = vec2(textureSize(t, 0));\n"
    "  vec2 p = uv * size - 0.5;\n"
    "  vec2 f = fract(p);\n"
    "  vec2 at = (floor(p) + 0.5) / size;\n"
    "  vec2 d = 1.0 / size;\n"
    "  vec3 a = texture(t, at).rgb, b = texture(t, at + vec2(d.x, 0.0)).rgb;\n"
    "  vec3 c = texture(t, at + vec2(0.0, d.y)).rgb, e = texture(t, at + d).rgb;\n"
    "  return mix(mix(a, b, f.x), mix(c, e, f.x), f.y);\n"
    "}\n";

// The adapted level's pull on a quantity: the sample's mid brightness over
// the adapted level, kept within the range given.
std::string AdaptedPull(float low, float high) {
  return "clamp(" + std::to_string(kSampleBloomMidBrightness) + " / max(texture(s9, vec2(0.5)).r, 0.001), " +
         std::to_string(low) + ", " + std::to_string(high) + ")";
}

std::string SceneCompositePixel(uint32_t mask) {
  std::string body =
      std::string(kBilinear) + "in vec2 vTexCoord;\nvoid main() {\n  vec4 c = texture(s0, vTexCoord);\n";
  if (mask & 8)
    body += "  c.rgb *= mix(1.0, " + AdaptedPull(kSampleExposureRange[0], kSampleExposureRange[1]) +
            ", clamp(zornConst(33).x, 0.0, 1.0));\n";
  if (mask & 32)
    body +=
        "  vec4 a = texture(s10, vTexCoord), b = texture(s12, vTexCoord);\n"
        "  vec3 glare = a.rgb * (1.0 - a.a) + b.rgb * (1.0 - b.a);\n"
        "  c.rgb += glare * (zornConst(34).x * " +
        std::to_string(kSampleGlareShare) + ");\n";
  if (mask & 2) {
    body +=
        "  vec3 glow = bilinear(s7, vTexCoord) * zornConst(31).x + bilinear(s8, vTexCoord) * "
        "zornConst(31).y;\n";
    if (mask & 4)
      body += "  glow *= " + AdaptedPull(kSampleGlowAdaptRange[0], kSampleGlowAdaptRange[1]) + ";\n";
    body += "  c.rgb += clamp(glow, 0.0, 1.0) * (1.0 - clamp(c.rgb, 0.0, 1.0));\n";
  }
  return body + "  zornWrite(vec4(c.rgb, 1.0));\n}\n";
}

std::vector<uint8_t> MeasureEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kBloomQuadVertexCode, kBloomQuadVertex);
  b.AddTechnique(
      {kMeasureLogTechnique,
       {{vs, b.AddShader(d3d::ShaderStage::Pixel, kMeasureLogPixelCode, MeasureLogPixel()), {}, {}}}});
  b.AddTechnique(
      {kMeasureAverageTechnique,
       {{vs,
         b.AddShader(d3d::ShaderStage::Pixel, kMeasureAveragePixelCode, MeasureAveragePixel(false)),
         {},
         {}}}});
  b.AddTechnique({kMeasureFinalTechnique,
                  {{vs,
                    b.AddShader(d3d::ShaderStage::Pixel, kMeasureFinalPixelCode, MeasureAveragePixel(true)),
                    {},
                    {}}}});
  return b.Build();
}

std::vector<uint8_t> DownsampleEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kBloomQuadVertexCode, kBloomQuadVertex);
  const int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, kBrightPassPixelCode, BrightPassPixel());
  b.AddTechnique({kBloomDownsampleTechnique, {{vs, ps, {}, {}}}});
  return b.Build();
}

std::vector<uint8_t> BlurEffect() {
  fx::EffectBuilder b;
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kBloomQuadVertexCode, kBloomQuadVertex);
  const int32_t blur = b.AddShader(d3d::ShaderStage::Pixel, kBloomBlurPixelCode, kBloomBlurPixel);
  const int32_t streak = b.AddShader(d3d::ShaderStage::Pixel, kStreakPixelCode, kStreakPixel);
  b.AddTechnique({kBloomBlur2DTechnique, {{vs, blur, {}, {}}}});
  b.AddTechnique({kBloomBlur1DTechnique, {{vs, blur, {}, {}}}});
  b.AddTechnique({kStreakTechnique, {{vs, streak, {}, {}}}});
  // The combine is begun at pass n - 1 for n directions.
  fx::TechniqueSpec combine{kStreakCombineTechnique, {}};
  for (uint32_t n = 1; n <= kStreakMaxDirections; ++n)
    combine.passes.push_back(
        {vs,
         b.AddShader(d3d::ShaderStage::Pixel, kStreakCombinePixelCode + n - 1, StreakCombinePixel(n)),
         {},
         {}});
  b.AddTechnique(combine);
  return b.Build();
}

// The composite's effect also holds the adaptation (they share the name).
std::vector<uint8_t> SceneCompositeEffect() {
  fx::EffectBuilder b;
  const int32_t quad = b.AddShader(d3d::ShaderStage::Vertex, kBloomQuadVertexCode, kBloomQuadVertex);
  b.AddTechnique({kAdaptTechnique,
                  {{quad, b.AddShader(d3d::ShaderStage::Pixel, kAdaptPixelCode, AdaptPixel()), {}, {}}}});
  const int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, kSceneCompositeVertexCode, kSceneCompositeVertex);
  // The pass is the switch mask. Bits 0 and 4 (the range blend and the
  // colour block) are not in the sample: their passes draw as the mask
  // without them.
  fx::TechniqueSpec composite{kCompositeTechnique, {}};
  std::vector<int32_t> shaders(kSampleSceneCompositeVariants, -1);
  for (uint32_t mask = 0; mask < kSampleSceneCompositeVariants; ++mask) {
    const uint32_t drawn = mask & ~(1u | 16u);
    if (shaders[drawn] < 0)
      shaders[drawn] =
          b.AddShader(d3d::ShaderStage::Pixel, kSceneCompositePixelCode + drawn, SceneCompositePixel(drawn));
    composite.passes.push_back({vs, shaders[drawn], {}, {}});
  }
  b.AddTechnique(composite);
  return b.Build();
}

}  // namespace

std::vector<fixtures::ResourceSetEntrySpec> SampleBloomEffects() {
  return {{kBloomMeasureName, MeasureEffect()},
          {kBloomDownsampleName, DownsampleEffect()},
          {kBloomBlurName, BlurEffect()},
          {kBloomAdaptName, SceneCompositeEffect()}};
}

}  // namespace sample_data
