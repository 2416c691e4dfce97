/*
 * Expands the constant parameter rows into tables with zero-padded names on the first lookup, then
 * answers from them by linear search. The common table is tried first, then the one table that the
 * shader name selects. The tables never change afterwards, which is why pointers into them can be
 * handed out.
 */
#include "render/resources/shader_parameter_table.h"

#include <cstring>
#include <vector>

#include "render/resources/shader_parameter_data.h"

namespace {

struct Tables {
  std::vector<ShaderParameter> common;
  std::vector<ShaderParameter> shader[10];
  char shaderNames[11][16];
};

template <size_t N>
std::vector<ShaderParameter> Fill(const ShaderParameterSource (&source)[N]) {
  std::vector<ShaderParameter> out(N);
  for (size_t i = 0; i < N; ++i) {
    ShaderParameter& p = out[i];
    std::memset(p.name, 0, 16);
    // Copies at most 15 characters into a zeroed buffer, so the name always ends in zero and its
    // padding matches a padded key.
    std::strncpy(p.name, source[i].name, 15);
    p.reg = source[i].reg;
    p.count = source[i].count;
    p.valueForm = source[i].valueForm;
    p.kind = source[i].kind;
  }
  return out;
}

// Filled once, before the first lookup returns, whichever thread asks first.
const Tables& GetTables() {
  static const Tables tables = [] {
    Tables t;
    t.common = Fill(kCommonShaderParameters);
    t.shader[0] = Fill(kFighterSkinParameters);
    t.shader[1] = Fill(kFighterHairParameters);
    t.shader[2] = Fill(kStageParameters);
    t.shader[3] = Fill(kStageFloorParameters);
    t.shader[4] = Fill(kCrowdParameters);
    t.shader[5] = Fill(kRingRopeParameters);
    t.shader[6] = Fill(kRingMatParameters);
    t.shader[7] = Fill(kShadowParameters);
    t.shader[8] = Fill(kScreenQuadParameters);
    t.shader[9] = Fill(kEffectSpriteParameters);
    for (int i = 0; i < 11; ++i) {
      std::memset(t.shaderNames[i], 0, 16);
      std::strncpy(t.shaderNames[i], kShaderNames[i], 15);
    }
    return t;
  }();
  return tables;
}

// Compares the padding too: stray bytes after a key's terminator make it miss.
const ShaderParameter* Search(const std::vector<ShaderParameter>& table, const char name[16]) {
  for (const ShaderParameter& p : table)
    if (std::memcmp(p.name, name, 16) == 0) return &p;
  return nullptr;
}

}  // namespace

const ShaderParameter* FindShaderParameter(const char shaderName[16], const char parameterName[16]) {
  if (!shaderName || !parameterName) return nullptr;
  const Tables& t = GetTables();
  // Common names are found even when the shader name is unknown.
  if (const ShaderParameter* p = Search(t.common, parameterName)) return p;
  for (int i = 0; i < 11; ++i)
    if (std::memcmp(t.shaderNames[i], shaderName, 16) == 0)
      return Search(t.shader[kShaderNameTable[i] - 1], parameterName);
  return nullptr;
}
