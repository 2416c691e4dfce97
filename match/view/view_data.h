// The view director's values that the game data fixes, each with why.
#pragma once

#include <cstdint>

#include "match/camera/camera_object.h"

// Capacity of the view-source and owned-object vectors: the sixteen sources
// a scene registers at most.
inline constexpr uint32_t kViewSourceCapacity = 16;
// Capacity of the owned-block vector.
inline constexpr uint32_t kOwnedBlockCapacity = 4;
// The frame handler groups of the director and of its late handler.
inline constexpr uint32_t kViewDirectorGroup = 5;
inline constexpr uint32_t kViewDirectorLateGroup = 30;
// The view value after construction: the field of view a fresh view record
// carries, so a frame without a source renders with the default lens.
inline constexpr float kInitialViewValue = kDefaultFieldOfView;
// The highest sequence number within a group (its lower 16 bits).
inline constexpr uint32_t kMaxViewSequence = 65535;
// The pose transition's eased factor e = c (1 + sin(a t - b)): a = pi,
// b = pi / 2, c = 0.5 rise from 0 at t = 0 to 1 at t = 1 with zero slope at
// both ends, so a change of view neither jumps nor stops abruptly.
inline constexpr float kPoseEaseA = 3.14159265f;
inline constexpr float kPoseEaseB = 1.57079633f;
inline constexpr float kPoseEaseC = 0.5f;
// How long the view eases from the old source's pose into a newly
// selected source's (frames): a third of a second at the display's 60 Hz,
// long enough not to read as a cut, short enough not to lag the action.
inline constexpr int32_t kViewSourceBlendFrames = 20;
// The part box mirror: -1 reflects a box in the plane x = 0 for the mirrored
// view.
inline constexpr float kPartMirrorFactor = -1.0f;
// The far distance of a part reference's frustum when the view-dependent
// refresh rebuilds it: negative takes the view's own far plane, since no
// narrower range is given for the parts.
inline constexpr float kPartReferenceFarDistance = -1.0f;
// The frustum's aspect ratios: the display's standard-definition 4:3 flag 0
// is the wide 16:9 screen, 1 the 4:3 screen.
inline constexpr float kFrustumAspectWide = 1.77777779f;
inline constexpr float kFrustumAspectStandard = 1.33333337f;
// The starting extremes of a refit: far beyond any coordinate of a scene.
inline constexpr float kRefitLarge = 1.0e30f;
inline constexpr float kRefitSmall = -1.0e30f;
// The view record's angle is the lens angle in radians already (a fresh
// record carries kDefaultFieldOfView): the projection takes it unscaled.
inline constexpr float kViewAngleScale = 1.0f;
// The render values go to the render context as the record holds them.
inline constexpr float kViewRenderValueScales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// The render-context modes of the view: the record's render values in use,
// or not.
inline constexpr uint32_t kViewRenderModeValues = 1;
inline constexpr uint32_t kViewRenderModePlain = 2;
// Where the view record keeps the correction stage's inputs: the enable
// words (render values, correction), the correction values' places.
inline constexpr int32_t kViewRenderValuesWord = 0;
inline constexpr int32_t kViewCorrectionWord = 1;
inline constexpr int32_t kViewCorrectionAngle = 0;
inline constexpr int32_t kViewCorrectionA = 1;
inline constexpr int32_t kViewCorrectionD = 2;
