// The eight effect classes of the post-effect stage's list that belong to
// the post effects, in list order (indices 0 to 7), and their
// constructors. Index 8, the composite, is the render-context layer's
// AnimatedPhaseEffect (render/services/post_effect_stage.h), whose draw is
// DrawScreenCompositeEffect (screen_rect_effects.h).
#pragma once

#include <cstdint>

#include "render/effects/post/colour_matrix_effect.h"  // 6
#include "render/effects/post/copy_filter_effect.h"    // 3
#include "render/effects/post/effect_base.h"
#include "render/effects/post/material_fill_effect.h"       // 5
#include "render/effects/post/scene_blur_effect.h"          // 1
#include "render/effects/post/scene_post_process_effect.h"  // 2
#include "render/effects/post/screen_rect_effects.h"        // 0 and 7
#include "render/effects/post/view_material_effect.h"       // 4

// InitScreenFilterEffect ... InitScreenOffsetEffect: construct effect i of the list in
// memory of its class's size (kStageEffectClasses[i].size) for the stage.
EffectBase* InitScreenFilterEffect(void* effect, PostEffectStage* stage);
EffectBase* InitSceneBlurEffect(void* effect, PostEffectStage* stage);
EffectBase* InitScenePostProcessEffect(void* effect, PostEffectStage* stage);
EffectBase* InitCopyFilterEffect(void* effect, PostEffectStage* stage);
EffectBase* InitViewMaterialEffect(void* effect, PostEffectStage* stage);
EffectBase* InitMaterialFillEffect(void* effect, PostEffectStage* stage);
EffectBase* InitColourMatrixEffect(void* effect, PostEffectStage* stage);
EffectBase* InitScreenOffsetEffect(void* effect, PostEffectStage* stage);

struct StageEffectClass {
  uint32_t size;
  EffectBase* (*construct)(void* effect, PostEffectStage* stage);
};
inline constexpr uint32_t kStageEffectClassCount = 8;
extern const StageEffectClass kStageEffectClasses[kStageEffectClassCount];
