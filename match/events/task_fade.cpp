#include "match/events/task_fade.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "engine/math/math_types.h"
#include "match/events/events_data.h"
#include "match/fighter/action_request.h"
#include "match/task_tags.h"
#include "online/online_session.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "render/renderer.h"
#include "render/services/view_block.h"
#include "render/views/display_mode_object.h"
#include "render/views/material.h"
#include "render/views/views_data.h"

namespace {

// 32-bit wrapping arithmetic, as the counters of the ramp have it.
int32_t AddWrap(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

uint32_t ScaleForFiftyHertz(uint32_t frames) {
  return (frames * kFiftyHertzFrameNumerator) / kFiftyHertzFrameDenominator;
}

// Each byte position of start and target taken as 0..255 in single
// precision, target x t + start x (one - t), truncated back into its byte.
FadeColour InterpolateColour(FadeColour start, FadeColour target, float t) {
  Vector4 from{};
  Vector4 to{};
  for (int i = 0; i < 4; ++i) {
    from[i] = float((start >> (8 * i)) & 0xFF);
    to[i] = float((target >> (8 * i)) & 0xFF);
  }
  Vector4 out{};
  Vec4Lerp(&out, to, from, t);
  FadeColour packed = 0;
  for (int i = 0; i < 4; ++i) packed |= (uint32_t(int32_t(out[i])) & 0xFF) << (8 * i);
  return packed;
}

uint32_t Alpha(FadeColour colour) { return colour >> 24; }

// The online hold: the game runs on the online layer and the session holds
// the match.
bool OnlineHold() {
  const bool sharedFrame = gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode != 0;
  return sharedFrame && IsOnlineSessionObjectPresent() != 0 && OnlineSessionHoldWord() != 0;
}

// What one job run leaves to draw.
struct FadeFrame {
  bool draw = false;
  FadeColour colour = 0;
};

// The pulse step on the locked fields; answers the colour to draw.
FadeColour PulseStepLocked(TaskFADE* fade) {
  if (fade->holdCountdown != 0) {
    fade->holdCountdown = AddWrap(fade->holdCountdown, -1);
    return fade->currentColour;
  }
  FrameRamp& ramp = fade->ramp;
  StepFrameRamp(&ramp);
  const bool rising = ramp.rampDirection == 1;
  if ((rising && ramp.rampCounter >= ramp.rampLimit) || (!rising && ramp.rampCounter < 0)) {
    if (rising) {
      ramp.rampDirection = -1;
      ramp.rampCounter = int32_t(fade->durationFrames);
      ramp.rampLimit = int32_t(fade->durationFrames);
    } else {
      fade->pulseRepeats = AddWrap(fade->pulseRepeats, -1);
      if (fade->pulseRepeats > 0) {
        ramp.rampCounter = 0;
        ramp.rampDirection = 1;
        ramp.rampLimit = int32_t(fade->durationFrames);
      } else {
        fade->targetColour = fade->startColour;
        fade->currentColour = fade->startColour;
        fade->frameCounter = 0;
        fade->durationFrames = 0;
        fade->pulseMode = 0;
      }
    }
    fade->holdCountdown = fade->holdFrames;
  }
  if (fade->pulseMode != 0)
    fade->currentColour = InterpolateColour(fade->startColour, fade->targetColour, ramp.rampValue);
  return fade->currentColour;
}

// FadeJob's steps on the locked fields.
FadeFrame FadeStepLocked(TaskFADE* fade) {
  FadeFrame frame;
  if (fade->enabled == 0) return frame;
  if (OnlineHold()) return {true, fade->currentColour};
  if (fade->pulseMode != 0) return {true, PulseStepLocked(fade)};
  bool fadeEnd = false;
  const uint32_t counter = fade->frameCounter;
  const uint32_t duration = fade->durationFrames;
  if (counter == duration) {
    fade->currentColour = fade->targetColour;
    fade->frameCounter = duration + 1;
    fadeEnd = true;
  } else if (counter == duration + 1) {
    fade->frameCounter = duration + 2;
    fadeEnd = true;
  } else if (counter < duration) {
    const float t = float(counter) / float(duration);
    fade->currentColour = InterpolateColour(fade->startColour, fade->targetColour, t);
    fade->frameCounter = counter + 1;
  }
  if (Alpha(fade->currentColour) == 0 && !fadeEnd) return frame;
  return {true, fade->currentColour};
}

}  // namespace

FadeColour PackColour(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  return (uint32_t(alpha) << 24) | (uint32_t(blue) << 16) | (uint32_t(green) << 8) | uint32_t(red);
}

TaskFADE::TaskFADE() : TaskBase(kTagFADE), JobHandler(kFadeJobGroup, 1) {
  payload = static_cast<TaskBase*>(this);
  ramp.rampValue = kFloatZero;
  MutexInit(&fadeLock);
}

TaskFADE::~TaskFADE() { MutexRelease(&fadeLock); }

void TaskFADE::Run() { FadeJob(this); }

TaskFADE* ConstructTaskFADE(void* memory) { return memory != nullptr ? new (memory) TaskFADE() : nullptr; }

TaskFADE* DeleteTaskFADE(TaskFADE* fade, uint32_t flags) { return DeleteHeapObject(fade, flags); }

TaskFADE* GetTaskFADE(TaskBase* node) {
  TaskBase* found = FindTaskByTag(node, kTagFADE);
  return found != nullptr ? static_cast<TaskFADE*>(static_cast<TaskBase*>(found->payload)) : nullptr;
}

void StartColourFade(TaskFADE* fade, int32_t red, int32_t green, int32_t blue, int32_t alpha,
                     uint32_t frames) {
  if (fade == nullptr) return;
  MutexRecordLock lock(&fade->fadeLock);
  if (fade->enabled != 1) return;
  if (IsFiftyHertzDisplay() && frames > 1) frames = ScaleForFiftyHertz(frames);
  fade->durationFrames = frames;
  fade->startColour = fade->currentColour;
  fade->frameCounter = 0;
  fade->targetColour = PackColour(red, green, blue, alpha);
}

void StartPulseFade(TaskFADE* fade, int32_t red, int32_t green, int32_t blue, int32_t alpha,
                    uint32_t rampFrames, int32_t pulses, uint32_t pauseFrames) {
  if (fade == nullptr) return;
  MutexRecordLock lock(&fade->fadeLock);
  if (fade->enabled != 1) return;
  if (IsFiftyHertzDisplay()) {
    rampFrames = ScaleForFiftyHertz(rampFrames);
    pauseFrames = ScaleForFiftyHertz(pauseFrames);
  }
  fade->targetColour = PackColour(red, green, blue, alpha);
  fade->startColour = fade->currentColour;
  fade->frameCounter = 0;
  fade->durationFrames = 2 * rampFrames;
  fade->ramp.rampCounter = 0;
  fade->ramp.rampLimit = int32_t(2 * rampFrames);
  fade->ramp.rampDirection = 1;
  fade->pulseRepeats = pulses;
  fade->holdCountdown = 0;
  fade->holdFrames = int32_t(2 * pauseFrames);
  fade->pulseMode = 1;
}

void StepFrameRamp(FrameRamp* ramp) {
  const int32_t c = ramp->rampCounter;
  const int32_t t = ramp->rampLimit;
  if (c >= t) {
    ramp->rampValue = kFloatOne;
  } else if (c < 0) {
    ramp->rampValue = kFloatZero;
  } else {
    ramp->rampValue = float(c + 1) / float(AddWrap(t, 1));
  }
  ramp->rampCounter = AddWrap(c, ramp->rampDirection);
}

void FadeJob(TaskFADE* fade) {
  FadeFrame frame;
  {
    MutexRecordLock lock(&fade->fadeLock);
    frame = FadeStepLocked(fade);
  }
  if (frame.draw) DrawFadeOverlay(fade);
}

void StepFadePulse(TaskFADE* fade) {
  {
    MutexRecordLock lock(&fade->fadeLock);
    PulseStepLocked(fade);
  }
  DrawFadeOverlay(fade);
}

// The whole drawing of the fade: one quad over the screen in the current
// colour on the calling thread's render context, its render state saved and
// put back.
//
// It is drawn through what the render layer offers today: the depth words
// (saved, turned off and put back by ScopedDepthState), a plain material
// (a ShaderMaterial built in local storage), the display-mode words kept
// aside with CopyViewBlock and Copy32Bytes, and pass A (RunRenderPassJobA).
// The blend, cull and sampler settings of the fade (context operations 2,
// 3, 18, 19 and 27 with words 8, 12, 20 and 24) wait for the render
// context layer; they belong here when it comes. The material's vector
// operation with (C1, C1, C1) places the quad's pivot at its first corner:
// from the screen's origin the quad of the display's size covers the whole
// screen (about its centre it covered the top left quarter).
void DrawFadeOverlay(TaskFADE* fade) {
  FadeColour colour;
  {
    MutexRecordLock lock(&fade->fadeLock);
    colour = fade->currentColour;
  }
  ScopedDepthState depthOff(0, 0);

  alignas(ShaderMaterial) unsigned char storage[sizeof(ShaderMaterial)];
  ShaderMaterial* material = ShaderMaterialInit(storage);
  const int32_t red = int32_t(colour & 0xFF);
  const int32_t green = int32_t((colour >> 8) & 0xFF);
  const int32_t blue = int32_t((colour >> 16) & 0xFF);
  const int32_t alpha = int32_t(colour >> 24);
  if (alpha != 0) {
    const Renderer* renderer = gRenderer.load(std::memory_order_acquire);
    material->size.x = renderer != nullptr ? float(int32_t(renderer->targetWidth)) : 0.0f;
    material->size.y = renderer != nullptr ? float(int32_t(renderer->targetHeight)) : 0.0f;
    material->pivot[0] = kMatrixZero;
    material->pivot[1] = kMatrixZero;
    material->colour[0] = red;
    material->colour[1] = green;
    material->colour[2] = blue;
    material->colour[3] = alpha;
    uint32_t savedMode[8] = {};
    CopyViewBlock(savedMode);
    RunRenderPassJobA(material);
    if (DisplayMode* mode = gDisplayModeObject) Copy32Bytes(mode, savedMode);
  }
  MaterialViewDestroy(material);
}

void PackFadeColour(TaskFADE* fade, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  if (fade == nullptr) return;
  MutexRecordLock lock(&fade->fadeLock);
  fade->currentColour = PackColour(red, green, blue, alpha);
  fade->targetColour = 0;
  fade->startColour = 0;
  fade->frameCounter = 0;
  fade->durationFrames = 0;
  fade->pulseRepeats = 0;
  fade->holdCountdown = 0;
  fade->holdFrames = 0;
  fade->pulseMode = 0;
}

void EnableFade(TaskFADE* fade) {
  if (fade == nullptr) return;
  MutexRecordLock lock(&fade->fadeLock);
  fade->enabled = 1;
}

void DisableFade(TaskFADE* fade) {
  if (fade == nullptr) return;
  MutexRecordLock lock(&fade->fadeLock);
  fade->enabled = 0;
}
