// Sample game data of the fighters: placeholder fighters as item parts, one
// phase-0 item pack per fighter in the disc index under the name an item
// entry opens for it ("ITMA/" category, pack). Each pack's parts carry
// packed model data of one material, the part's own material of the
// category, with the draw set's override parameters (four tint colours
// and the level) at the fighter's colours.
#include <cstdio>
#include <string>
#include <vector>

#include "match/state/state_data.h"
#include "tools/fixtures/item_pack_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

// The material id of part k of the category, as the game state's material
// key table gives it.
uint32_t FighterPartMaterial(uint32_t category, uint32_t k) {
  for (const state_data::MaterialKey& key : state_data::kMaterialKeyTable)
    if (key.keyA == category && key.keyB == k) return key.materialId;
  return state_data::kDefaultMaterialId;
}

std::vector<uint8_t> FloatValues(std::initializer_list<float> values) {
  std::vector<uint8_t> out;
  for (float v : values) {
    const std::vector<uint8_t> f = fixtures::FloatValue(v);
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

}  // namespace

fixtures::ModelDataSpec SampleFighterPartModel(uint32_t fighter, uint32_t k) {
  fixtures::ModelDataSpec model;
  fixtures::MaterialSpec material;
  material.materialId = FighterPartMaterial(kSampleFighterCategory, k);
  // Fighter 0 in red, fighter 1 in blue; the parts darker one by one.
  const float shade = 1.0f - 0.2f * float(k);
  const float red = fighter == 0 ? shade : 0.2f, blue = fighter == 0 ? 0.2f : shade;
  for (int32_t p = 0; p < state_data::kOverrideParamCount; ++p) {
    const char* name = state_data::kOverrideParamTable[size_t(p)].name;
    material.params.push_back(fixtures::MaterialParamSpec{name, p == state_data::kLevelParam
                                                                    ? FloatValues({kSampleFighterLevel})
                                                                    : FloatValues({red, 0.2f, blue, 1.0f})});
  }
  model.materials.push_back(material);
  return model;
}

std::vector<uint8_t> SampleFighterPartPack(uint32_t fighter) {
  std::vector<fixtures::ItemPartSpec> parts;
  for (uint32_t k = 0; k < kSampleFighterParts; ++k) {
    fixtures::ItemPartSpec part;
    part.k = int32_t(k);
    part.model = SampleFighterPartModel(fighter, k);
    parts.push_back(part);
  }
  return fixtures::WriteItemPartPack(parts);
}

std::string SampleFighterPackName(uint32_t fighter) {
  char name[state_data::kPackNameSize];
  std::snprintf(name, sizeof name, state_data::kPackNameFormatA, unsigned(kSampleFighterCategory),
                unsigned(kSampleFighterPacks[fighter]));
  return name;
}

}  // namespace sample_data
