// The engine state match control's tests run in: the game manager's
// fixture (heaps, dispatcher, game root, texts), the record store, the
// unlock store with flag ids that are always set, the cue service, the
// request hub, the menu entry holder with a menu record table made by the
// tools' writer, and creators of the follow-up sequences that only count.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/sequence.h"
#include "engine/records/player_record_store.h"
#include "engine/records/unlock_store.h"
#include "match/cue_service.h"
#include "match/flow_statics.h"
#include "screens/manager/resource_slot_loader.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/match_control/banner_panel.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_control.h"
#include "screens/match_control/match_session.h"
#include "screens/match_control/menu_presenter.h"
#include "screens/services/service_phase_handler.h"
#include "tools/fixtures/menu_record_writer.h"
#include "ui/input/vibration_module.h"

namespace match_test {

// Flag ids of the test's unlock store: 5 is always set, 6 is defined and
// clear.
inline constexpr int32_t kFlagOn = 5;
inline constexpr int32_t kFlagOff = 6;

// What the follow-up sequences' creators were asked for, in order.
struct CreatorLog {
  std::vector<int32_t> calls;  // 2, 3 (value 3), 36 (value 6), 4 (front end)
};
inline CreatorLog gCreatorLog;

// A menu record of group `group` with a direct value (flag 0x10): the
// value is params[2] + params[0].
inline fixtures::MenuFileRecordSpec Entry(int32_t key, int32_t group, int32_t value, uint16_t switches = 0,
                                          int32_t flagId = kFlagOn) {
  fixtures::MenuFileRecordSpec r;
  r.key = key;
  r.groupKey = group;
  r.kind = 1;
  r.tag = 0;
  r.flagId = flagId;
  r.limitLow = 0;
  r.limitHigh = 0;
  r.options = 0x4;
  r.params[0] = value;
  r.switches = switches;
  return r;
}

class MatchFixture : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreatePlayerRecordStore();
    unlocks_.idTable.resize(16);
    unlocks_.idCount = 16;
    unlocks_.idTable[kFlagOn].defined = 1;
    unlocks_.idTable[kFlagOn].defaultFlags = 0x8;
    unlocks_.idTable[kFlagOff].defined = 1;
    gUnlockStore = &unlocks_;
    gCueService = &cues_;
    gCreatorLog.calls.clear();
    MatchSequenceCreators creators;
    creators.createScreenTableSequence = [] { gCreatorLog.calls.push_back(2); };
    creators.createIntroTransition = [] { gCreatorLog.calls.push_back(3); };
    creators.createOnlineMenuTransitionOnSequenceHeap = [] { gCreatorLog.calls.push_back(36); };
    creators.returnToMainFrontEnd = [] { gCreatorLog.calls.push_back(4); };
    SetMatchSequenceCreators(creators);
    MatchExitCode = 0;
    ClearReturnSelection();
    MatchIntroActive = 0;
    MatchHoldWord = 0;
    GameModeWord = 0;
    for (uint32_t i = 0; i < 8; ++i) SetControllerWordA(i, 1);
  }

  void TearDown() override {
    LeaveSequence();
    if (gMatchMenuControl != nullptr) MatchMenuControlDelete(gMatchMenuControl, 1);
    gMatchMenuControl = nullptr;
    DeleteBannerPanel();
    DestroyScratchRecordBlock();
    SetMatchSequenceCreators(MatchSequenceCreators{});
    gCueService = nullptr;
    gUnlockStore = nullptr;
    DestroyPlayerRecordStore();
    MatchExitCode = 0;
    ClearReturnSelection();
    MatchIntroActive = 0;
    MatchHoldWord = 0;
    ManagerFixture::TearDown();
  }

  // The menu entry holder's slot 0 loaded with the records.
  void LoadMenuTable(const std::vector<fixtures::MenuFileRecordSpec>& records) {
    if (gResourceSlotLoader == nullptr) CreateResourceSlotLoader(3, int32_t(LastHeapIndex()));
    ResourceSlotEntry& entry = gResourceSlotLoader->entry;
    if (entry.object == nullptr) entry.object = NewHeapObject<ResourceSlotObject>();
    ASSERT_NE(entry.object, nullptr);
    const std::vector<uint8_t> pack = fixtures::WriteMenuRecordPack(records);
    LoadPackRecordSet(&entry.object->entries, pack.data(), uint32_t(pack.size()));
    entry.state = ResourceSlotEntry::kLoaded;
  }

  // A menu control in the given sequence id (0: none current).
  MatchMenuControl* MakeControl() {
    CreateMatchMenuControl();
    return gMatchMenuControl;
  }

  // Makes a sequence with the id current (deleted with the fixture).
  void EnterSequence(int32_t id) { sequence_ = std::make_unique<Sequence>(id); }
  void LeaveSequence() { sequence_.reset(); }

  uint32_t LastCue() const { return cues_.lastRequestId; }
  uint32_t CueCount() const { return cues_.requestCount; }

  UnlockStore unlocks_;
  CueStateService cues_;
  std::unique_ptr<Sequence> sequence_;
};

}  // namespace match_test
