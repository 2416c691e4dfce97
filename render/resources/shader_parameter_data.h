// Names of the shader parameter tables: the eleven shader names and the
// parameter names the render passes and the motion code look up.
#pragma once

#include <cstdint>

// One table row as written in source; Fill turns it into a ShaderParameter with a padded name. For
// example {"alphaTest", 192, 1, 1, 5} is the single register 192 for both vertex and pixel floats,
// in value form 1: a float 0.5 stands for (0.5, 0, 0, 0).
struct ShaderParameterSource {
  // At most 15 characters, which "highlightParams" uses in full; Fill cuts longer names, and a
  // full-length key would then no longer match.
  const char* name;
  // Numbered separately for floats, bools and samplers, so worldViewProj, useSkinning and baseMap
  // can all be 0. For samplers this is the sampler number.
  uint16_t reg;
  // Consecutive registers starting at reg; the sampler rows have 0.
  uint16_t count;
  uint32_t valueForm;
  // A ShaderParameterKind value; it decides which register file reg refers to.
  uint32_t kind;
};

// Searched before any shader's own table, so a name here hides the same name there. Ranges often
// touch: toneCurve covers 171 to 182 and windParams starts at 183, so raising a count can run into
// the next row. The bool rows end at 23, and the shader tables start theirs at 24. In each table
// the declared size must match the rows: a spare element would have a null name, which Fill would
// pass to strncpy.
inline constexpr ShaderParameterSource kCommonShaderParameters[51] = {
    {"worldViewProj", 0, 4, 0, 5},  {"worldMatrix", 8, 4, 0, 5},    {"lightDirection", 16, 3, 0, 5},
    {"lightColour", 19, 3, 0, 5},   {"lightAmbient", 22, 3, 0, 5},  {"specularParams", 25, 3, 0, 5},
    {"rimParams", 28, 3, 0, 5},     {"skinMatrixA", 31, 6, 0, 5},   {"skinMatrixB", 37, 6, 0, 5},
    {"skinMatrixC", 43, 6, 0, 5},   {"fogRange", 49, 1, 0, 1},      {"texMatrix0", 50, 4, 0, 1},
    {"texMatrix1", 54, 4, 0, 1},    {"texMatrix2", 58, 4, 0, 1},    {"texMatrix3", 62, 4, 0, 1},
    {"viewMatrix", 66, 4, 0, 1},    {"timeParams", 70, 1, 0, 1},    {"uvScroll", 71, 1, 0, 1},
    {"eyePosition", 72, 1, 0, 5},   {"depthParams", 73, 1, 0, 5},   {"boneMatrices", 74, 84, 0, 1},
    {"fogColour", 159, 1, 0, 3},    {"useSkinning", 0, 1, 0, 2},    {"useFog", 1, 1, 0, 2},
    {"useLighting", 2, 1, 0, 2},    {"useTexMatrix", 3, 1, 0, 2},   {"boolSetA", 4, 4, 0, 6},
    {"boolSetB", 8, 4, 0, 6},       {"boolSetC", 12, 4, 0, 6},      {"boolSetD", 16, 4, 0, 6},
    {"boolSetE", 20, 4, 0, 6},      {"shadowBias", 160, 1, 0, 5},   {"shadowScale", 161, 1, 0, 5},
    {"shadowFade", 162, 1, 0, 5},   {"shadowColour", 163, 1, 0, 3}, {"glowColour", 164, 1, 0, 3},
    {"glowParams", 165, 1, 0, 3},   {"shadowMatrix", 166, 4, 0, 1}, {"toneParams", 170, 1, 0, 3},
    {"toneCurve", 171, 12, 0, 3},   {"windParams", 183, 1, 0, 1},   {"waveParams", 184, 1, 0, 1},
    {"bendParams", 185, 1, 0, 1},   {"pulseParams", 186, 1, 0, 1},  {"flashParams", 187, 1, 0, 1},
    {"scrollParams", 188, 1, 0, 1}, {"alphaTest", 192, 1, 1, 5},    {"alphaRef", 213, 1, 0, 1},
    {"cameraRange", 214, 1, 0, 1},  {"blendParams", 217, 1, 0, 1},  {"outlineParams", 218, 1, 0, 5},
};

// Registers 189 to 191 lie in the gap the common table leaves between scrollParams (188) and
// alphaTest (192); 200 to 202 are free there too.
inline constexpr ShaderParameterSource kFighterSkinParameters[9] = {
    {"materialColour", 200, 1, 0, 3},  {"materialAlpha", 201, 1, 1, 3},   {"materialMode", 202, 1, 2, 3},
    {"highlightColour", 189, 1, 0, 5}, {"highlightParams", 190, 1, 0, 5}, {"highlightPower", 191, 1, 1, 3},
    {"baseMap", 0, 0, 0, 7},           {"detailMap", 1, 0, 0, 7},         {"fighterMaskMap", 2, 0, 0, 7},
};

// The same name can differ by shader: highlightColour is vertex only here (kind 1) but vertex and
// pixel for the skin (kind 5), so a row found for one shader must not be reused for another.
inline constexpr ShaderParameterSource kFighterHairParameters[9] = {
    {"materialColour", 200, 1, 0, 3}, {"materialAlpha", 201, 1, 1, 3},   {"materialMode", 202, 1, 2, 3},
    {"hairShift", 203, 1, 0, 1},      {"highlightColour", 189, 1, 0, 1}, {"highlightParams", 190, 1, 0, 1},
    {"highlightPower", 191, 1, 1, 3}, {"baseMap", 0, 0, 0, 7},           {"detailMap", 1, 0, 0, 7},
};

// Serves both "stagemain" and "stageprop". Several rows share registers: crowdMapB, crowdMapC and
// grimeMap are all sampler 7, and lightProbe covers pixel registers 233 to 244, which include
// wetColour to wetBias (234 to 237) and puddleParams (240). Setting one of these replaces part of
// the other. puddleScale to puddleFade (241 to 244) are vertex registers and do not collide with
// it.
inline constexpr ShaderParameterSource kStageParameters[52] = {
    {"groundParams", 219, 1, 0, 5},    {"sheenColour", 220, 1, 0, 3},     {"sheenScale", 221, 1, 0, 1},
    {"sheenBias", 222, 1, 0, 1},       {"sheenPower", 223, 1, 0, 1},      {"fresnelColour", 224, 1, 0, 3},
    {"fresnelParams", 225, 1, 0, 3},   {"fresnelPower", 226, 1, 0, 3},    {"envTint", 227, 1, 0, 3},
    {"envParams", 228, 1, 0, 3},       {"envBias", 229, 1, 0, 3},         {"envPower", 230, 1, 0, 3},
    {"lightProbe", 233, 12, 0, 3},     {"bounceColour", 245, 1, 0, 3},    {"bounceParams", 246, 1, 0, 3},
    {"bounceScale", 247, 1, 0, 3},     {"reflectStrength", 216, 1, 0, 3}, {"reflectTint", 215, 1, 0, 3},
    {"occlusionParams", 212, 1, 0, 3}, {"materialColour", 200, 1, 0, 3},  {"materialAlpha", 201, 1, 1, 3},
    {"materialMode", 202, 1, 2, 3},    {"useNormalMap", 24, 1, 0, 4},     {"useSpecularMap", 25, 1, 0, 4},
    {"emissiveColour", 203, 1, 0, 3},  {"highlightColour", 189, 1, 0, 3}, {"highlightParams", 190, 1, 0, 3},
    {"highlightPower", 191, 1, 1, 3},  {"baseMap", 0, 0, 0, 7},           {"detailMap", 1, 0, 0, 7},
    {"normalMap", 2, 0, 0, 7},         {"specularMap", 3, 0, 0, 7},       {"reflectionMap", 4, 0, 0, 7},
    {"lightMap", 5, 0, 0, 7},          {"crowdMapA", 6, 0, 0, 7},         {"crowdMapB", 7, 0, 0, 7},
    {"crowdMapC", 7, 0, 0, 7},         {"grimeColour", 231, 1, 0, 3},     {"grimeParams", 232, 1, 0, 3},
    {"useReflection", 26, 1, 0, 4},    {"shadowMap", 15, 0, 0, 7},        {"wetColour", 234, 1, 0, 3},
    {"wetParams", 235, 1, 0, 3},       {"wetScale", 236, 1, 0, 3},        {"wetBias", 237, 1, 0, 3},
    {"noiseMap", 8, 0, 0, 7},          {"grimeMap", 7, 0, 0, 7},          {"puddleParams", 240, 1, 0, 3},
    {"puddleScale", 241, 1, 0, 1},     {"puddleBias", 242, 1, 0, 1},      {"puddleTint", 243, 1, 0, 1},
    {"puddleFade", 244, 1, 0, 1},
};

// Each row equals the row of the same name in kStageParameters. Other stage names, such as
// lightMap, are not found for this shader.
inline constexpr ShaderParameterSource kStageFloorParameters[14] = {
    {"materialColour", 200, 1, 0, 3},  {"materialAlpha", 201, 1, 1, 3},   {"materialMode", 202, 1, 2, 3},
    {"useNormalMap", 24, 1, 0, 4},     {"useSpecularMap", 25, 1, 0, 4},   {"emissiveColour", 203, 1, 0, 3},
    {"highlightColour", 189, 1, 0, 3}, {"highlightParams", 190, 1, 0, 3}, {"highlightPower", 191, 1, 1, 3},
    {"baseMap", 0, 0, 0, 7},           {"detailMap", 1, 0, 0, 7},         {"normalMap", 2, 0, 0, 7},
    {"specularMap", 3, 0, 0, 7},       {"reflectionMap", 4, 0, 0, 7},
};

// The bools are ordered differently from the stage: useReflection is 24 here and 26 there,
// useNormalMap 25 against 24. Samplers move as well: specularMap is 2 here and 3 there.
inline constexpr ShaderParameterSource kCrowdParameters[18] = {
    {"reflectStrength", 216, 1, 0, 3}, {"reflectTint", 215, 1, 0, 3},     {"materialColour", 200, 1, 0, 3},
    {"materialAlpha", 201, 1, 1, 3},   {"materialMode", 202, 1, 2, 3},    {"useReflection", 24, 1, 0, 4},
    {"useNormalMap", 25, 1, 0, 4},     {"useSpecularMap", 26, 1, 0, 4},   {"emissiveColour", 203, 1, 0, 3},
    {"highlightColour", 189, 1, 0, 5}, {"highlightParams", 190, 1, 0, 5}, {"highlightPower", 191, 1, 1, 3},
    {"baseMap", 0, 0, 0, 7},           {"detailMap", 1, 0, 0, 7},         {"specularMap", 2, 0, 0, 7},
    {"shadowMap", 3, 0, 0, 7},         {"reflectionMap", 4, 0, 0, 7},     {"lightMap", 5, 0, 0, 7},
};

// crowdWaveA to crowdDim take vertex registers 203 to 211, one float each in value form 1. Other
// shaders use 203 for other things, such as hairShift or emissiveColour.
inline constexpr ShaderParameterSource kRingRopeParameters[20] = {
    {"materialColour", 200, 1, 0, 3},  {"materialAlpha", 201, 1, 1, 3},   {"materialMode", 202, 1, 2, 3},
    {"crowdWaveA", 203, 1, 1, 1},      {"crowdWaveB", 204, 1, 1, 1},      {"crowdWaveC", 205, 1, 1, 1},
    {"crowdWaveD", 206, 1, 1, 1},      {"crowdSway", 207, 1, 1, 1},       {"crowdSpread", 208, 1, 1, 1},
    {"crowdCycle", 209, 1, 1, 1},      {"crowdFlash", 210, 1, 1, 1},      {"crowdDim", 211, 1, 1, 1},
    {"highlightColour", 189, 1, 0, 1}, {"highlightParams", 190, 1, 0, 1}, {"highlightPower", 191, 1, 1, 3},
    {"baseMap", 0, 0, 0, 7},           {"detailMap", 1, 0, 0, 7},         {"crowdPalette", 2, 0, 0, 7},
    {"crowdAtlas", 3, 0, 0, 7},        {"crowdMask", 4, 0, 0, 7},
};

inline constexpr ShaderParameterSource kRingMatParameters[8] = {
    {"materialColour", 200, 1, 0, 3},  {"materialAlpha", 201, 1, 1, 3},   {"materialMode", 202, 1, 2, 3},
    {"highlightColour", 189, 1, 0, 1}, {"highlightParams", 190, 1, 0, 1}, {"highlightPower", 191, 1, 1, 3},
    {"baseMap", 0, 0, 0, 7},           {"detailMap", 1, 0, 0, 7},
};

// Register 203 takes a whole vector for the vertex shader, while 204 and 205 are single floats for
// the pixel shader. shadowMap is sampler 2 here, but 3 for the crowd and 15 for the stage.
inline constexpr ShaderParameterSource kShadowParameters[9] = {
    {"materialColour", 200, 1, 0, 3}, {"materialAlpha", 201, 1, 1, 3}, {"materialMode", 202, 1, 2, 3},
    {"matPattern", 203, 1, 0, 1},     {"matWear", 204, 1, 1, 3},       {"matLogoParams", 205, 1, 1, 3},
    {"baseMap", 0, 0, 0, 7},          {"matDetailMap", 1, 0, 0, 7},    {"shadowMap", 2, 0, 0, 7},
};

// Has no material rows, so materialColour is not found for this shader; the common names still
// are.
inline constexpr ShaderParameterSource kScreenQuadParameters[1] = {
    {"screenSource", 0, 0, 0, 7},
};

// alphaRef repeats the common row with the same values, so the common-first search gives the same
// answer.
inline constexpr ShaderParameterSource kEffectSpriteParameters[9] = {
    {"materialColour", 200, 1, 0, 3},  {"materialAlpha", 201, 1, 1, 3},   {"materialMode", 202, 1, 2, 3},
    {"highlightColour", 189, 1, 0, 1}, {"highlightParams", 190, 1, 0, 1}, {"highlightPower", 191, 1, 1, 3},
    {"baseMap", 0, 0, 0, 7},           {"detailMap", 1, 0, 0, 7},         {"alphaRef", 213, 1, 0, 1},
};

// Shader names 1 to 11 select tables 1 to 10 (names 3 and 4 both table 3).
inline constexpr const char* kShaderNames[11] = {"fighterskin", "fighterhair", "stagemain",   "stageprop",
                                                 "stagefloor",  "crowd",       "ringrope",    "ringmat",
                                                 "shadow",      "screenquad",  "effectsprite"};
// Parallel to kShaderNames and counted from 1, so the lookup subtracts 1. "stagefloor" at index 4
// gives table 4, which is shader[3], kStageFloorParameters. A new shader needs an entry in both
// arrays and a Fill line in GetTables.
inline constexpr int kShaderNameTable[11] = {1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10};
