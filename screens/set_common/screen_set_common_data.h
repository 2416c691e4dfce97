// Values of the game's data that both screen sets read: the panels' button
// feedback mask, the fade and highlight constants, the colour scales, the
// keyframe curve constants and the player-data flow's words. The panels'
// buttons and navigation masks are the input block's (ui/input/input_data.h:
// the listener layout, the button handler table and the cursor button sets).
#pragma once

#include <cstdint>

namespace screen_set_common_data {

// The feedback mask (the input block's buttonMask) the profile menu
// restores: the block's own at construction, every button gives its
// feedback.
inline constexpr uint32_t kFullButtonMask = 0x00FF003F;

// The glow binding both controllers give their set's 2D scene
// (scene_glow_binding.h): an entry of this (lower-case) name draws with
// the pictures of these names, looked up in the set's own pictures; with
// the fourth among them four textures draw, else three.
inline constexpr char kGlowEntryName[] = "glow";
inline constexpr const char* kGlowPictureNames[4] = {"glow_a", "glow_b", "glow_c", "glow_d"};

// The scenes' shared steps: a counting step acts when its count passes
// this; the presented actor block's mode that presents the state's fighter;
// the device service's request words and the overlay display object's two
// parameters (the third is the frame rate the display timing keeps).
inline constexpr int32_t kSceneCountedFrames = 3;
inline constexpr int32_t kSceneActorBlockMode = 3;
inline constexpr int32_t kSceneDeviceRequestArgs[3] = {0, 2, 5};
inline constexpr uint32_t kSceneOverlayParamA = 18, kSceneOverlayParamB = 44;

// Fade values: a panel fades between zero and full over its default length
// (frames of 60 Hz); a level equal to zero is not drawn.
inline constexpr float kFadeZero = 0.0f;
inline constexpr float kFadeFull = 1.0f;
inline constexpr float kFadeDefaultLength = 15.0f;  // a quarter second, as the manager's fades

// Highlight pulse of the cursor row: key 0 of a panel's parameter table runs
// from dark to bright grey (integer grey levels) over 60 frames.
inline constexpr float kHighlightStart = 96.0f;
inline constexpr float kHighlightEnd = 255.0f;
inline constexpr int32_t kHighlightFrames = 60;
inline constexpr int32_t kFullGrey = 255;

// Colour scales: resource colour records are 0..255 and become tints of
// 0..1 (`TintScale`, the screens' `ColourChannelScale`); the bytes of packed
// colour words become the panels' colour components of 0..255 as they stand
// (`ColourByteScale`, the screens' K_in), the unit of the components' ranges.
inline constexpr float kTintScale = 1.0f / 255.0f;
inline constexpr float kColourByteScale = 1.0f;

// Keyframe channels: a segment shorter than this is taken as ended at once;
// the eased curve is A + (K2 - K1 r) r r (B - A) (the smooth step).
inline constexpr float kKeyDurationEpsilon = 1.0e-4f;
inline constexpr float kEaseCubeFactor = 2.0f;
inline constexpr float kEaseSquareFactor = 3.0f;
inline constexpr int32_t kKeyframeChannels = 10;
inline constexpr int32_t kLoopCountWrap = 0x7FFFFFFF;

// Player-data flow: the handler groups, the record size and the words it
// hands to the record store.
inline constexpr int32_t kFlowFrameGroup = 3;
inline constexpr int32_t kFlowJobGroup = 52;
inline constexpr uint32_t kStateRecordBytes = 1748;
inline constexpr uint32_t kStoreFlagWord = 1;  // the record store's flag: a profile is in use
// The profile figure: the actor's profile float in centimetres times these
// two (a float of metres to the stored tenths of a millimetre).
inline constexpr float kProfileScaleA = 100.0f;
inline constexpr float kProfileScaleB = 0.01f;
inline constexpr int32_t kDefaultProfileNameText = 13699;

// Model view: the constants of its link records and parameters, the motion
// state table and the weight of a motion state.
inline constexpr float kLinkInitialValue = 0.0f;
inline constexpr float kLinkInitialLast = 1.0f;
inline constexpr float kModelParamA = 1.0f;
inline constexpr float kModelParamB = 0.0f;
inline constexpr int32_t kModelViewGroup = 3;
inline constexpr int32_t kModelIdleAction = 1000;
inline constexpr int32_t kModelMotionStates = 4;
inline constexpr int32_t kModelMotionStateTable[kModelMotionStates] = {0, 3, 4, 5};
inline constexpr float kModelMotionWeight = 0.0f;

// Fade layers: the groups of their two handlers and the scale of the level
// (the fade's 0..1 value is the alpha as it stands).
inline constexpr int32_t kFadeLayerJobGroup = 7;
inline constexpr int32_t kFadeLayerFrameGroup = 3;
inline constexpr float kFadeLayerAlphaScale = 1.0f;

// The panel descriptor's defaults (both sets): the state-object, input and
// job groups of a fresh panel and the heap panels are made on.
inline constexpr int32_t kDescFrameGroup = 3, kDescParamArgA = 2, kDescJobGroup = 51, kDescHeap = 47;

// The kind word tables of the sets' controllers: a table of rows x words,
// every word 0 after a reset except two columns, which are -1 (no saved
// entry).
inline constexpr int32_t kKindWordReset = -1;

// The code a record started anew is prepared with: the state module's
// selection and the catalogue template whose items the record takes.
inline constexpr int32_t kNewRecordCode = 120;

// The scene state both sets enter once the shared display ending ran.
inline constexpr int32_t kStateAfterEndDisplay = 12;

// GetListSlotNameText's eleven words: the list slots' name text ids (slot 0 is
// the set's figure itself), in the front end's text range.
inline constexpr int32_t kListSlotNameTexts[11] = {13600, 13601, 13602, 13603, 13604, 13605,
                                                   13606, 13607, 13608, 13609, 13610};

}  // namespace screen_set_common_data
