// The eight effect classes of the post-effect stage's list that belong to
// the post effects, in list order (indices 0 to 7). Each is built here in
// its least form: constructed with (object, stage), destroyed through its
// deleting destructor, and a draw that handles nothing (answers 0); what
// each effect draws is the post effects' own work.
#pragma once

#include <cstdint>

#include "render/effects/post/effect_base.h"

class ScreenFilterEffect : public EffectBase {  // index 0
 public:
  using EffectBase::EffectBase;
};
class SceneBlurEffect : public EffectBase {  // index 1
 public:
  using EffectBase::EffectBase;
};
class ScenePostProcessEffect : public EffectBase {  // index 2
 public:
  using EffectBase::EffectBase;
};
class CopyFilterEffect : public EffectBase {  // index 3
 public:
  using EffectBase::EffectBase;
};
class ViewMaterialEffect : public EffectBase {  // index 4
 public:
  using EffectBase::EffectBase;
};
class MaterialFillEffect : public EffectBase {  // index 5
 public:
  using EffectBase::EffectBase;
};
class ColourMatrixEffect : public EffectBase {  // index 6
 public:
  using EffectBase::EffectBase;
};
class ScreenOffsetEffect : public EffectBase {  // index 7
 public:
  using EffectBase::EffectBase;
};

// StageEffectInit0 ... StageEffectInit7: construct effect i of the list in
// memory of its class's size (kStageEffectClasses[i].size) for the stage.
EffectBase* StageEffectInit0(void* effect, PostEffectStage* stage);
EffectBase* StageEffectInit1(void* effect, PostEffectStage* stage);
EffectBase* StageEffectInit2(void* effect, PostEffectStage* stage);
EffectBase* StageEffectInit3(void* effect, PostEffectStage* stage);
EffectBase* StageEffectInit4(void* effect, PostEffectStage* stage);
EffectBase* StageEffectInit5(void* effect, PostEffectStage* stage);
EffectBase* StageEffectInit6(void* effect, PostEffectStage* stage);
EffectBase* StageEffectInit7(void* effect, PostEffectStage* stage);

struct StageEffectClass {
  uint32_t size;
  EffectBase* (*construct)(void* effect, PostEffectStage* stage);
};
inline constexpr uint32_t kStageEffectClassCount = 8;
extern const StageEffectClass kStageEffectClasses[kStageEffectClassCount];
