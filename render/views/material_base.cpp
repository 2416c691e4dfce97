/*
 * Fills the four channels and the parameter vector from default tables, and copies the same fields
 * between objects one by one, so a destination keeps its own header words.
 */
#include "render/views/material_base.h"

#include "render/render_data.h"

MaterialBase::MaterialBase() {
  for (uint32_t k = 0; k < kMaterialChannelCount; ++k) channels[k] = kMaterialChannelDefaults[k];
  parameterVector = kMaterialVectorDefault;
}

MaterialBase::~MaterialBase() = default;

void CopyMaterialParams(MaterialBase* destination, const MaterialBase* source) {
  if (destination == nullptr || source == nullptr) return;
  for (uint32_t k = 0; k < kMaterialChannelCount; ++k) destination->channels[k] = source->channels[k];
  destination->parameterVector = source->parameterVector;
}
