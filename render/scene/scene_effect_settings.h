// The scene effect settings: the one block of render settings that the post
// effects read (each group with an enable word its effect tests before it
// runs), the stage parts and the layout code reset the centred effect group
// of, and screens and match control switch. Created by the render service
// hub (render/services/render_service_hub.h) and published in
// gSceneEffectSettings; read without a lock.
//
// C0 and C1 below are the general constants one and zero (kMatrixOne,
// kMatrixZero); K1 to K14 are the kSceneEffect constants of scene_data.h,
// in the order it lists them. Words marked "not set" are not written by
// InitSceneEffectSettings: they keep what the allocation held. The field numbers count the block's 32-bit
// fields from 1.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/resources/handle_table.h"

// Fields 52-62: the group of the centred effect.
struct CentredEffectGroup {
  int32_t enable;     // 52: its effect runs only while non-zero (0)
  float firstValue;   // C1
  float centreX;      // half the display width
  float centreY;      // half the display height
  float secondValue;  // C0
  int32_t red;        // 255
  int32_t green;      // 255
  int32_t blue;       // 255
  int32_t wordA;      // 0
  int32_t wordB;      // 0
  int32_t subStep;    // 62: its effect runs an extra step while non-zero (1)
};

inline constexpr uint32_t kSceneEffectGroupCount = 3;
inline constexpr uint32_t kSceneEffectGroupFloats = 8;

struct SceneEffectSettings {
  int32_t stageEnable;  // 1: the post-effect stage runs nothing while 0 (1)
  int32_t integerA;     // 2 (1)
  int32_t integerB;     // 3 (0)
  float scalarsA[2];    // 4-5 (K1, K2)
  // 6-29, each {K3, C1, K4, K5, C1, K4, K5, C1}.
  float groups[kSceneEffectGroupCount][kSceneEffectGroupFloats];
  float scalarsB[3];               // 30-32 (K6, K7, K8)
  float scalarsC[2];               // 33-34 (C1, C1)
  uint32_t wordsA[2];              // 35-36 (0)
  float scalarsD[2];               // 37-38 (C1, C0)
  int32_t integerC;                // 39 (0)
  int32_t switchA;                 // 40 (1): its effect runs when it equals 1; screens set it
  int32_t switchB;                 // 41 (0)
  int32_t integerD;                // 42 (0)
  float scalarsE[4];               // 43-46 (K9, C0, K10, C1)
  uint32_t wordB;                  // 47 (0)
  int32_t switchC;                 // 48 (0)
  float scalarsF[3];               // 49-51 (K11, K12, C1)
  CentredEffectGroup centred;      // 52-62
  int32_t switchD;                 // 63 (0)
  uint32_t wordC;                  // 64: not set
  uint32_t wordsD[3];              // 65-67 (0)
  int32_t switchE;                 // 68 (0)
  int32_t switchF;                 // 69 (0): match control sets it
  float scalarG;                   // 70 (C0)
  uint32_t wordsE[2];              // 71-72: not set
  float scalarsH[4];               // 73-76 (C1)
  int32_t offsetEnable;            // 77 (0): the screen offset effect's switch
  float offsetPixels;              // 78 (C0): its offset in pixels
  uint32_t wordF;                  // 79 (0)
  int32_t compositeEnable;         // 80 (0): the screen composite effect's switch
  HandleRef compositeTextures[3];  // 81-86: the textures it draws with
  uint32_t wordsG[2];              // 87-88: not set
  float compositeConstant[4];      // 89-92 (K13, K14, K14, K3)
  int32_t switchG;                 // 93 (0): screens set it
  uint32_t wordH;                  // 94: not set
  uint32_t wordsI[9];              // 95-103 (0)
  uint32_t wordJ;                  // 104: not set
  uint32_t wordsK[8];              // 105-112 (0)
  uint32_t wordL;                  // 113: not set
  uint32_t wordsM[2];              // 114-115 (0)
  uint32_t wordN;                  // 116: not set
  uint32_t wordO;                  // 117 (0)
  uint32_t wordsP[3];              // 118-120: not set
};

// Null while absent (before the hub and after its destruction).
extern std::atomic<SceneEffectSettings*> gSceneEffectSettings;

// Clears the three handle records (key word, then resolved word), then
// stores every default, the centred effect group's included. Works on the
// block as the allocation gave it; answers the block.
SceneEffectSettings* InitSceneEffectSettings(void* block);
// The centred effect group's defaults only. The centre is half the
// renderer's display width and height, each taken as a signed integer and
// halved toward zero (1281 gives 640); without a renderer it is 0.
void ResetCentredEffect(SceneEffectSettings* block);
