#include "render/views/material.h"

namespace {

void InitMaterial(Material* material) {
  *material = Material{};
  for (int32_t& c : material->colour) c = 255;
  material->resource = HandleRef{0, nullptr};
  material->parametersBound = 1;
}

}  // namespace

void BindMaterialParameters(Material* material) { InitMaterial(material); }

void MaterialInitE0B0(Material* material) { InitMaterial(material); }

void MaterialDestroyBase(Material* material) { material->parametersBound = 0; }

void MaterialDtorA(Material* material) { MaterialDestroyBase(material); }

void MaterialDtorB(Material* material) {
  material->resource = HandleRef{0, nullptr};
  MaterialDestroyBase(material);
}
