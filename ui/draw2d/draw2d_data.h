// Values of the animated 2D assets and the 2D drawing layer that the game
// data holds, chosen once here with the reason for each; the player
// (ui/ag2d/) and the 2D layer (ui/draw2d/) read them from here, and so do
// their tests. The values shared with the text layer (the origin and unit
// constants, the anchor fraction, the corner factor) are the text layer's
// own (ui/text/text_data.h): one value wherever a role is named.
#pragma once

#include <cstdint>
#include <numbers>

#include "ui/text/text_data.h"

namespace draw2d_data {

// ----- shared with the text layer -----

// The zero offset, no size and no flip.
inline constexpr float kOriginConstant = text_data::kOriginConstant;
// The neutral factor and the w component of points.
inline constexpr float kUnitConstant = text_data::kUnitConstant;
// The share of a size by which a point is shifted for anchoring and
// centring; also the factor of text metrics in the reduced display mode.
inline constexpr float kAnchorFraction = text_data::kAnchorFraction;
// Places the text object's corner points from its half extent.
inline constexpr float kCornerFactor = text_data::kCornerFactor;

// ----- the 2D layer -----

// Colour factors run 0..1 and view colour words 0..255.
inline constexpr float kColourScale = 255.0f;
// Element rotations are stored in degrees; views rotate in radians.
inline constexpr float kRotationFactor = std::numbers::pi_v<float> / 180.0f;
// Half a turn about one axis mirrors an image about the other.
inline constexpr float kFlipAngle = std::numbers::pi_v<float>;
// The size of a nine-slice piece until the data give one: a small border.
inline constexpr float kDefaultPieceSize = 16.0f;
// Below the origin constant: the element has no alpha override.
inline constexpr float kDefaultAlphaOverride = -1.0f;

// The eleven characters that open every 2D scene file.
inline constexpr char kScene2DSignature[] = "2DSCENEDATA";
inline constexpr uint32_t kScene2DSignatureLength = 11;
static_assert(sizeof(kScene2DSignature) == kScene2DSignatureLength + 1);
// The node id that kind-8 elements carry to use frame slot 0; the other
// slots follow one by one.
inline constexpr int32_t kFirstFrameSlotId = 8000;
// A scene entry is unpacked into whole blocks of this many bytes.
inline constexpr uint32_t kSceneBufferBlock = 2048;
// Group placements nest at most this deep: a group that places itself
// would otherwise be copied for ever.
inline constexpr int32_t kMaxGroupNesting = 32;
// Group instances one draw of an object may place: a group placed several
// times inside itself multiplies at each level, so depth alone does not
// bound the work. Far above any real scene's count.
inline constexpr int32_t kMaxGroupInstancesPerDraw = 4096;
// The text style of elements in short-record scene files.
inline constexpr uint8_t kShortRecordTextStyle = 4;
// How a text element shows its number: a plain signed decimal.
inline constexpr char kNumberFormat[] = "%d";

// The render-context states of 2D drawing: alpha blending and the alpha
// test on, the alpha function 1 with reference 0, sampler 0's filter 2.
inline constexpr uint32_t kContextAlphaBlend = 1;
inline constexpr uint32_t kContextAlphaTest = 1;
inline constexpr uint32_t kContextAlphaFunc = 1;
inline constexpr uint32_t kContextAlphaRef = 0;
inline constexpr uint32_t kContextSamplerFilter = 2;
// Flip bits of an element's flag value in short-record scenes.
inline constexpr int32_t kFlagFlipHorizontal = 8;
inline constexpr int32_t kFlagFlipVertical = 16;
// Element flags: the clip rectangle against the default display mode
// block; single-line text.
inline constexpr uint32_t kElementFlagDefaultDisplayClip = 4;
inline constexpr uint32_t kElementFlagSingleLine = 16;
// A kind-2 node with this id is a placeholder: nothing is drawn.
inline constexpr uint32_t kPlainQuadNodeId = 2001;
// A kind-12 node with this id ends the clip rectangle.
inline constexpr uint32_t kClipEndNodeId = 12001;

// ----- the 'AG2D' player -----

// K: a parent's colour byte times K is a unit multiplier (255 -> 1).
inline constexpr float kColourFactor = 1.0f / 255.0f;
// K2: asset rotations are stored in degrees; MatrixRotationZ takes radians.
inline constexpr float kAngleFactor = std::numbers::pi_v<float> / 180.0f;
// K3: the middle terms of a cubic Bezier curve weigh 3.
inline constexpr float kCurveWeight = 3.0f;
// W: the full alpha that stands for a track without colour.
inline constexpr float kWhiteLevel = 255.0f;
// KB: the product of two unit alphas back to a byte.
inline constexpr float kByteScale = 255.0f;
// Both floats of value pair C when a key carries none: no pair.
inline constexpr float kPairDefault = 0.0f;
// An entry's extra float is a fraction: anything above one is stored as one.
inline constexpr float kExtraFloatLimit = 1.0f;
// The extra float stored in its place.
inline constexpr float kExtraFloatCeiling = 1.0f;
// A legacy angle is wrapped into its range one turn at a time; angles of
// more than this many radians are first brought near the range in one step,
// so that the turn-by-turn wrap always ends.
inline constexpr float kLegacyAngleWrapLimit = 1024.0f;

}  // namespace draw2d_data
