// Texts and values of the game data that the effect module uses. Chosen
// once here; tests read them from here.
#pragma once

#include <cstdint>

// Effect set file names by descriptor kind (each but kind 3 takes the
// descriptor's number); kind 3 picks the second form in mode 2. The
// directory index's path form: a 4-character directory, then a name of at
// most 8 characters (a directory of 8-character names).
inline constexpr char kEffectFileFx[] = "EFCT/FX%03d";             // kinds 0 and 1
inline constexpr char kEffectFileStage[] = "EFCT/STG%03d";         // kind 2
inline constexpr char kEffectFileCommon[] = "EFCT/COMMON";         // kind 3
inline constexpr char kEffectFileCommonSecond[] = "EFCT/COMMON2";  // kind 3 in mode 2
inline constexpr char kEffectFileCharacter[] = "EFCT/CHR%03d";     // kind 5
inline constexpr char kEffectFileMenu[] = "EFCT/MENU%03d";         // kind 6
inline constexpr char kEffectFileEvent[] = "EFCT/EVT%03d";         // kind 7
// Alternative names, used when the directory index holds them.
inline constexpr char kEffectFileFxAlt[] = "EFCT/FX%03dHD";
inline constexpr char kEffectFileStageAlt[] = "EFCT/STG%03dHD";
inline constexpr char kEffectFileCharacterAlt[] = "EFCT/CHR%03dHD";

// The game's mode word that selects the second kind-3 name.
inline constexpr uint32_t kEffectModeSecondCommon = 2;

// Shader, parameter and pass names of the effect drawing. The shader is the
// effect quads' vertex declaration; both parameters are the game effect the
// renderers draw their quads through (its two passes the drawing variants).
inline constexpr char kEffectShaderName[] = "effect";
inline constexpr char kEffectParamNameA[] = "particle";
inline constexpr char kEffectParamNameB[] = "particle";
inline constexpr char kEffectPassNameA[] = "normal";
inline constexpr char kEffectPassNameB[] = "fogged";
// Drawing settings: the float parameter of draw modes other than 0.
inline constexpr float kEffectDrawParam = 1.0f;
inline constexpr uint32_t kEffectConstantsParamStart = 211;
inline constexpr uint32_t kEffectConstantsMatrixStart = 207;

// The system services' descriptor of slot 0 (on heap 40): the common set.
inline constexpr uint32_t kBootEffectSlot = 0;
inline constexpr uint32_t kBootEffectKind = 3;
inline constexpr int32_t kBootEffectNumber = 0;
inline constexpr uint16_t kBootEffectSize = 0;
inline constexpr int32_t kBootEffectFrameGroup = 30;
inline constexpr int32_t kBootEffectJobGroup = 39;

// The hit sparks: a hit starts one of the items 90 to 99 of slot 0's set,
// chosen at random.
inline constexpr uint32_t kSparkFirstItem = 90;
inline constexpr uint32_t kSparkItemCount = 10;

// Node names of the actor models that effect requests attach to.
inline constexpr char kStandardNodeRoot[] = "root";      // standard entry 1
inline constexpr char kStandardNodeGround[] = "foot_l";  // standard entry 16
// Named attach points: a node name and the attach code that selects it.
struct EffectNamedPoint {
  char name[16];
  uint32_t code;
};
inline constexpr EffectNamedPoint kEffectNamedPoints[18] = {
    {"head", 65},    {"neck", 66},    {"chest", 67},      {"waist", 68},      {"hand_l", 69}, {"hand_r", 70},
    {"elbow_l", 71}, {"elbow_r", 72}, {"shoulder_l", 73}, {"shoulder_r", 74}, {"knee_l", 75}, {"knee_r", 76},
    {"foot_l", 77},  {"foot_r", 78},  {"hip_l", 79},      {"hip_r", 80},      {"mouth", 81},  {"eye", 82},
};
