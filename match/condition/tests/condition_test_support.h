// Two fighters with their condition, character parameters, 'lMoG', 'GLMS'
// and 'PDST' tasks, the game data's condition tables, and a 60 Hz display.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/task_jdgp.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/flow_statics.h"
#include "match/motion/task_lmog.h"
#include "match/steps/style_caption.h"
#include "match/tasks/task_glms.h"
#include "match/tasks/task_pdst.h"
#include "match/tests/fighter_test_support.h"
#include "render/display_timing.h"

namespace condition_test {

// Builds the fixed world the condition tests run in: ConditionData fills small tables with round
// numbers, Fighter builds one actor with its tasks, and ConditionTest publishes the tables through
// gSlotDataTables and makes two fighters each other's opponent. The 'CHP' tasks come last, through
// MakeChp, once the tables and both opponents are in place. kCategory ties the two sides together:
// the records carry it and each actor's kindId is derived from it.
inline constexpr int32_t kCategory = 3;  // the fighters' id / 100

// The game data's condition tables for the tests.
struct ConditionData {
  ConditionData() {
    for (int32_t i = 0; i < 3; ++i) {
      levels[i] = {};
      levels[i].costScale = 2.0f + float(i);  // rows 0, 1, 2: 2, 3, 4
      levels[i].levelFactor = 0.5f * float(i + 1);
      levels[i].thresholdScale = 2.0f;
      levels[i].entryWord = 70u + uint32_t(i);
      levels[i].fatigueFactor = 0.5f;
    }
    // Thresholds of a 400 condition: 40, 80, 160 (A) and 20, 100, 200 (B).
    gradeA[0] = 0.1f;
    gradeA[1] = 0.2f;
    gradeA[2] = 0.4f;
    for (float& f : gradeB) f = 0.0f;
    // The nonzero entries sit five apart, at 6, 11 and 16; a lookup that lands on another index
    // reads 0 and so gives a threshold of 0.
    gradeB[6] = 0.05f;
    gradeB[11] = 0.25f;
    gradeB[16] = 0.5f;
    pauses[0] = {{1.0f, 2.0f, 50.0f, 100.0f, 100.0f}, 0.0f, 0.0f};
    // Jitter bytes that give every remainder by 8 and wrap past 255.
    for (uint32_t i = 0; i < 256; ++i) jitter[i] = uint8_t(i * 37u + 5u);
    for (StyleTableRow& row : styles) row = {0, 0, {0, 0, 0}, 0};
    for (uint32_t code = 0; code < 32; ++code) {
      styles[code].factor = int16_t(100 + code);  // 0.1 + code / 1000
      styles[code].captionId = int16_t(500 + code);
    }
    coefficients[0] = 0.25f;
    coefficients[3] = 0.5f;
    coefficients[4] = 0.5f;
    coefficients[5] = 1.0f;
    for (int32_t s = 0; s < 2; ++s) {
      ConditionRecord& r = records[s];
      std::memset(&r, 0, sizeof r);
      r.category = kCategory;
      r.slot = s;
      for (int32_t i = 0; i < kChpPartCount; ++i) {
        // The four filled parts add up to the 400 condition the thresholds above are worked from;
        // every other part holds 0.
        r.parts[i].value = i == 0 || i == 2 || i == 3 || i == 4 ? 100.0f : 0.0f;
        r.parts[i].gaugeShare = 10.0f;
        r.parts[i].wordA = uint32_t(i);
        r.parts[i].valueA = 20.0f;
        r.parts[i].valueB = 10.0f;
        r.parts[i].words[5] = uint32_t(100 + i);
      }
      // rate 0, 1, 2, 3, 5, 6, 7
      const float rates[7] = {2.0f, 4.0f, 0.5f, 0.25f, 3.0f, 30.0f, 15.0f};
      // The values go in as one block, so from rate 5 on the array place is one less than the rate
      // number: rate 5 is r.rates[4], 3.0.
      std::memcpy(r.rates, rates, sizeof rates);
      r.dataWordA = 9;
      r.dataWordB = 2;  // level-table entry 2: row 1
    }
    // These pointers lead back into this same object, so a copy of ConditionData would still point
    // at the original's tables.
    tables.levelRates = &levelTable;
    tables.gradeTableA = &gradeTableA;
    tables.gradeTableB = &gradeTableB;
    tables.pauseTable = &pauseTable;
    tables.pauseJitterTable = &jitterTable;
    tables.styleTable = &styleTable;
    tables.recoveryCoefficients = &coefficientTable;
    tables.conditionRecords = &recordTable;
  }

  LevelRateRow levels[3];
  float gradeA[3];
  float gradeB[17];
  ConditionPauseRow pauses[1];
  uint8_t jitter[256];
  StyleTableRow styles[32];
  float coefficients[6] = {};
  ConditionRecord records[2];
  SlotDataTable<LevelRateRow> levelTable{0, 3, levels};
  SlotDataTable<float> gradeTableA{0, 3, gradeA};
  SlotDataTable<float> gradeTableB{0, 17, gradeB};
  SlotDataTable<ConditionPauseRow> pauseTable{0, 1, pauses};
  SlotDataTable<uint8_t> jitterTable{0, 256, jitter};
  SlotDataTable<StyleTableRow> styleTable{0, 32, styles};
  SlotDataTable<float> coefficientTable{0, 6, coefficients};
  SlotDataTable<ConditionRecord> recordTable{0, 2, records};
  SlotDataTables tables;
};

// The style factor of code k in the tests' style table.
inline float StyleFactorOf(uint32_t code) { return float(int16_t(100 + code)) * kStyleFactorScale; }

// One fighter and its tasks.
struct Fighter {
  // The id comes to 307, which divided by 100 gives the records' category 3. The zeroed blocks
  // leave the style code at 0 until SetStyle.
  explicit Fighter(int32_t slot) {
    actor.kindId = kCategory * 100 + 7;
    actor.slotIndex = slot;
    actor.tableIndex = slot;
    uint8_t params[kCproParamBytes] = {};
    uint8_t words[kCproWordTableBytes] = {};
    cpro = std::make_unique<TaskCPRO>(&actor, params, words);
    actor.taskLinks[kTaskLinkCPRO] = cpro.get();
    lmog = std::make_unique<TasklMoG>(&actor);
    actor.taskLinks[kTaskLinklMoG] = lmog.get();
    glms = std::make_unique<TaskGLMS>(&actor);
    TaskAppend(&actor.taskRoot, glms.get());
    pdst = std::make_unique<TaskPDST>(&actor);
    TaskAppend(&actor.taskRoot, pdst.get());
  }
  // Tasks go in the reverse of the order they were made; lmog and cpro follow as members. The
  // actor is declared first so that it outlives the tasks built on its address.
  ~Fighter() {
    chp.reset();
    pdst.reset();
    glms.reset();
  }
  void MakeChp() {
    chp = std::make_unique<TaskCHP>(&actor, 0);
    actor.taskLinks[kTaskLinkCHP] = chp.get();
  }
  // Keeps the 32-bit code and its byte in the parameter block in step; the byte holds just the low
  // eight bits, so codes should stay below 256.
  void SetStyle(uint32_t code) {
    cpro->styleCode = code;
    cpro->paramsBase[kCproStyleCodeByte] = uint8_t(code);
  }

  Actor actor;
  std::unique_ptr<TaskCPRO> cpro;
  std::unique_ptr<TasklMoG> lmog;
  std::unique_ptr<TaskGLMS> glms;
  std::unique_ptr<TaskPDST> pdst;
  std::unique_ptr<TaskCHP> chp;
};

class ConditionTest : public fighter_test::FighterTest {
 protected:
  ConditionTest() {
    SetFrameRateConstants(60);
    gSlotDataTables = &data_.tables;
    gStyleCaption = {};
    CurrentRoundIndex = 0;
    MatchClockFrames = 0;
    GetGameStatics()->SetU32(GameStaticsLayout::kHoldWord, 0);
    pauseJitterCursor = 0;
    SetActorTableEntry(0, &a_.actor);
    SetActorTableEntry(1, &b_.actor);
    a_.actor.opponent = &b_.actor;
    b_.actor.opponent = &a_.actor;
    // Made here and not in Fighter's constructor, which runs before this body has set
    // gSlotDataTables and the opponents.
    a_.MakeChp();
    b_.MakeChp();
  }
  ~ConditionTest() override {
    // This body runs before the members are destroyed, so the tables are withdrawn while data_
    // still exists and no later test is left with a dangling pointer.
    gSlotDataTables = nullptr;
    gStyleCaption = {};
    ResetRandomForTests();
  }

  ConditionData data_;
  Fighter a_{0};
  Fighter b_{1};
};

}  // namespace condition_test
