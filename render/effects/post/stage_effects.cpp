#include "render/effects/post/stage_effects.h"

#include <new>

EffectBase* StageEffectInit0(void* e, PostEffectStage* s) {
  return e ? new (e) ScreenFilterEffect(s) : nullptr;
}
EffectBase* StageEffectInit1(void* e, PostEffectStage* s) { return e ? new (e) SceneBlurEffect(s) : nullptr; }
EffectBase* StageEffectInit2(void* e, PostEffectStage* s) {
  return e ? new (e) ScenePostProcessEffect(s) : nullptr;
}
EffectBase* StageEffectInit3(void* e, PostEffectStage* s) {
  return e ? new (e) CopyFilterEffect(s) : nullptr;
}
EffectBase* StageEffectInit4(void* e, PostEffectStage* s) {
  return e ? new (e) ViewMaterialEffect(s) : nullptr;
}
EffectBase* StageEffectInit5(void* e, PostEffectStage* s) {
  return e ? new (e) MaterialFillEffect(s) : nullptr;
}
EffectBase* StageEffectInit6(void* e, PostEffectStage* s) {
  return e ? new (e) ColourMatrixEffect(s) : nullptr;
}
EffectBase* StageEffectInit7(void* e, PostEffectStage* s) {
  return e ? new (e) ScreenOffsetEffect(s) : nullptr;
}

const StageEffectClass kStageEffectClasses[kStageEffectClassCount] = {
    {sizeof(ScreenFilterEffect), &StageEffectInit0},     {sizeof(SceneBlurEffect), &StageEffectInit1},
    {sizeof(ScenePostProcessEffect), &StageEffectInit2}, {sizeof(CopyFilterEffect), &StageEffectInit3},
    {sizeof(ViewMaterialEffect), &StageEffectInit4},     {sizeof(MaterialFillEffect), &StageEffectInit5},
    {sizeof(ColourMatrixEffect), &StageEffectInit6},     {sizeof(ScreenOffsetEffect), &StageEffectInit7},
};
