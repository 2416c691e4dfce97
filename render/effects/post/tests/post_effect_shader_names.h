// The shader parameter names the post effects bind by name, for the suites
// and the benchmarks that load a shader library with every one of them.
#pragma once

#include <vector>

#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/services/services_data.h"
#include "render/views/views_data.h"

// The shader parameter names of every post effect, the composite's and the
// two material classes'.
inline const std::vector<const char*>& PostEffectShaderNames() {
  static const std::vector<const char*> names = {
      kScreenOffsetParameterName,
      kScreenFilterParameterName,
      kColourMatrixParameterName,
      kCopyFilterParameterName,
      kViewMaterialParameterName,
      kSceneBlurDownsampleName,
      kSceneBlurBlurName,
      kBloomDownsampleName,
      kBloomBlurName,
      kBloomMeasureName,
      kBloomAdaptName,
      kAnimatedPhaseParameterName,
      kMaterialBindingNameA,
      kMaterialBindingNameB,
  };
  return names;
}
