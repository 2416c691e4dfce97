// Texts and values of the game data that the effect module uses. Chosen
// once here; tests read them from here.
#pragma once

#include <cstdint>

// Effect set file names by descriptor kind (each but kind 3 takes the
// descriptor's number); kind 3 picks the second form in mode 2.
inline constexpr char kEffectFileT0[] = "effect\\fx%03d.pac";        // kinds 0 and 1
inline constexpr char kEffectFileT2[] = "effect\\stage%03d.pac";     // kind 2
inline constexpr char kEffectFileT3[] = "effect\\common.pac";        // kind 3
inline constexpr char kEffectFileT3Mode2[] = "effect\\common2.pac";  // kind 3 in mode 2
inline constexpr char kEffectFileT5[] = "effect\\chara%03d.pac";     // kind 5
inline constexpr char kEffectFileT6[] = "effect\\menu%03d.pac";      // kind 6
inline constexpr char kEffectFileT7[] = "effect\\event%03d.pac";     // kind 7
// Alternative names, used when the directory index holds them.
inline constexpr char kEffectFileAltT0[] = "effect\\fx%03d_hd.pac";
inline constexpr char kEffectFileAltT2[] = "effect\\stage%03d_hd.pac";
inline constexpr char kEffectFileAltT5[] = "effect\\chara%03d_hd.pac";

// The game's mode word that selects the second kind-3 name.
inline constexpr uint32_t kEffectModeSecondCommon = 2;

// Shader, parameter and pass names of the effect drawing.
inline constexpr char kEffectShaderName[] = "effect";
inline constexpr char kEffectParamNameA[] = "effectPassA";
inline constexpr char kEffectParamNameB[] = "effectPassB";
inline constexpr char kEffectPassNameA[] = "normal";
inline constexpr char kEffectPassNameB[] = "fogged";
// Drawing settings: the float parameter of draw modes other than 0.
inline constexpr float kEffectDrawParam = 1.0f;
inline constexpr uint32_t kEffectConstantsParamStart = 211;
inline constexpr uint32_t kEffectConstantsMatrixStart = 207;

// The system services' descriptor of slot 0.
inline constexpr uint32_t kBootEffectKind = 3;
inline constexpr uint32_t kBootEffectFrameGroup = 30;
inline constexpr uint32_t kBootEffectJobGroup = 39;
inline constexpr int32_t kBootEffectHeap = 40;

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
