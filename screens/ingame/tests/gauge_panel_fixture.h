// The in-game flow's world with a text table of six slots over texts by id
// and a fighter gauge panel on the game's statics, for the gauge panel's
// suites.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/text/text_table.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/tests/flow_test_support.h"

// Texts by id, as the text table's registry finds them.
class MapTexts : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t id) override {
    auto it = texts.find(id);
    return it != texts.end() ? it->second.c_str() : nullptr;
  }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }
  std::map<uint32_t, std::string> texts;
};

class GaugePanelFixture : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    table_ = std::make_unique<TextTable>(0, "test", 6, 0);
    table_->registry = &texts_;
    table_->slots[3] = 0;
    panel_ = std::make_unique<FighterGaugePanel>(GetGameStatics());
  }
  void TearDown() override {
    panel_.reset();
    table_.reset();
    FlowTest::TearDown();
  }

  MapTexts texts_;
  std::unique_ptr<TextTable> table_;
  std::unique_ptr<FighterGaugePanel> panel_;
};
