// Materials: screen views with their shader parameters bound, built in
// place by the code that draws them and destroyed when it is done.
#pragma once

#include <cstdint>

#include "render/views/screen_view.h"

struct Material : ScreenView {
  uint32_t parametersBound;  // 1 from construction until destruction
};

// Builds a plain material in place (opaque white, no resource) and binds
// its parameters.
void BindMaterialParameters(Material* material);
// Builds a material in place that shows a resource (opaque white, nothing
// bound to show yet) and binds its parameters.
void MaterialInitE0B0(Material* material);
// What both destructors end with: the parameters are unbound.
void MaterialDestroyBase(Material* material);
// Destructor of a material built by BindMaterialParameters.
void MaterialDtorA(Material* material);
// Destructor of a material built by MaterialInitE0B0: drops the resource
// reference first.
void MaterialDtorB(Material* material);
