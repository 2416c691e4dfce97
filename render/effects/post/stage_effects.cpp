/*
 * Gives the stage a table from which it can build its effects without naming their classes: an
 * entry holds the bytes to allocate and the function that constructs the object there.
 */
#include "render/effects/post/stage_effects.h"

#include <new>

// Placement new must not be given null, so null memory returns null and no constructor runs. The
// memory has to fit the class in size and alignment.
EffectBase* InitScreenFilterEffect(void* e, PostEffectStage* s) {
  return e ? new (e) ScreenFilterEffect(s) : nullptr;
}
EffectBase* InitSceneBlurEffect(void* e, PostEffectStage* s) {
  return e ? new (e) SceneBlurEffect(s) : nullptr;
}
EffectBase* InitScenePostProcessEffect(void* e, PostEffectStage* s) {
  return e ? new (e) ScenePostProcessEffect(s) : nullptr;
}
EffectBase* InitCopyFilterEffect(void* e, PostEffectStage* s) {
  return e ? new (e) CopyFilterEffect(s) : nullptr;
}
EffectBase* InitViewMaterialEffect(void* e, PostEffectStage* s) {
  return e ? new (e) ViewMaterialEffect(s) : nullptr;
}
EffectBase* InitMaterialFillEffect(void* e, PostEffectStage* s) {
  return e ? new (e) MaterialFillEffect(s) : nullptr;
}
EffectBase* InitColourMatrixEffect(void* e, PostEffectStage* s) {
  return e ? new (e) ColourMatrixEffect(s) : nullptr;
}
EffectBase* InitScreenOffsetEffect(void* e, PostEffectStage* s) {
  return e ? new (e) ScreenOffsetEffect(s) : nullptr;
}

// Position is identity here: entry i is effect i of the stage's list. Taking sizeof keeps the size
// right when a class gains fields.
const StageEffectClass kStageEffectClasses[kStageEffectClassCount] = {
    {sizeof(ScreenFilterEffect), &InitScreenFilterEffect},
    {sizeof(SceneBlurEffect), &InitSceneBlurEffect},
    {sizeof(ScenePostProcessEffect), &InitScenePostProcessEffect},
    {sizeof(CopyFilterEffect), &InitCopyFilterEffect},
    {sizeof(ViewMaterialEffect), &InitViewMaterialEffect},
    {sizeof(MaterialFillEffect), &InitMaterialFillEffect},
    {sizeof(ColourMatrixEffect), &InitColourMatrixEffect},
    {sizeof(ScreenOffsetEffect), &InitScreenOffsetEffect},
};
