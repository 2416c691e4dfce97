// The online session screen's test fixture: the screen over a scripted
// session table, profile manager and front-end words.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/param_record.h"
#include "match/scene_load_director.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/lobby_wire.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "online/tests/library_in_session.h"
#include "render/display_timing.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/frontend/busy_indicator.h"
#include "screens/frontend/countdown_display.h"
#include "screens/frontend/fade_element.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/hub_questions.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/player_record_session.h"
#include "screens/frontend/screens/online_session_screen.h"
#include "screens/frontend/tests/overlay_scene.h"
#include "screens/frontend/tests/scripted_record_screen.h"
#include "screens/frontend/timed_banner.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/profile/profile_handler.h"
#include "screens/profile/profile_manager.h"
#include "screens/record_screen/record_screen.h"
#include "screens/record_screen/record_screen_session.h"
#include "screens/service_request.h"
#include "ui/draw2d/tests/draw2d_call_log.h"

namespace md = manager_data;
namespace fd = frontend_data;

class PartyProfile final : public ProfileHandler {
 public:
  int32_t GetPartyMemberCount() override {
    ++memberAsks;
    return members;
  }
  int32_t GetPartySessionMemberCount() override { return inSession; }
  int32_t members = 0;
  int32_t inSession = 0;
  int32_t memberAsks = 0;
};

class OnlineSessionScreenTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    task_ = GetHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    // The caption's, the banner's and the countdown's overlay scene (the
    // display hub's slot 1).
    ASSERT_NO_FATAL_FAILURE(overlay_test::InstallAsLoadedScene(overlay_));
    ClearDraw2DObjectCalls();
    // The lobby: both records in use and joined, this machine on record 0;
    // the requests the screen's list places stand for do not go out until a
    // test lets them.
    table_.lobby.localUserSlot = 0;
    table_.SetCounts(2, 2);
    table_.Join(0, "", 0, 0);
    table_.Join(1, "", 1, 1);
    for (const uint32_t id : {lobby_wire::kJoin, lobby_wire::kUnchoose, lobby_wire::kLock,
                              lobby_wire::kUnlock, lobby_wire::kCommit, lobby_wire::kUncommit})
      Refuse(id);
    SetGlobalContextEntry(&table_.lobby);
    EnsurePlayerRecordSession();
    ASSERT_NE(gPlayerRecordSession, nullptr);
  }
  void TearDown() override {
    FreeOnlineSideObject();
    DestroyPlayerRecordSession();
    SetGlobalContextEntry(nullptr);
    gFrontEndCommandObject = nullptr;
    if (gDisplaySlotHub != nullptr) gDisplaySlotHub->slotObject[1] = nullptr;
    if (gProfileManager != nullptr) {
      gProfileManager->handler = nullptr;
      DestroyProfileManager();
    }
    ManagerFixture::TearDown();
  }
  void UseProfile() {
    CreateProfileManager(0, 0, 0, GetThreadHeap());
    ASSERT_NE(gProfileManager, nullptr);
    DeleteHeapObject(gProfileManager->handler, 1);
    gProfileManager->handler = &profile_;
  }
  int32_t Routed() const { return task_->stateMachine.currentState; }
  std::vector<int32_t> DrawnNodes() {
    std::vector<int32_t> nodes;
    for (const Draw2DCall& c : Draw2DObjectCalls()) nodes.push_back(c.nodeIndex);
    return nodes;
  }
  overlay_test::OverlayScene overlay_;
  RecordScreenLayer layer_;
  // Opens the session (state 0) and gives its record screen the parts it
  // draws with: the session's own participant entry, null when missing.
  RecordEntry* OpenSessionEntry(OnlineSessionScreen* s) {
    s->OpenSessionRecordScreen();
    if (gPlayerRecordSession->screen == nullptr) {
      ADD_FAILURE() << "the session has no record screen";
      return nullptr;
    }
    GiveRecordScreenParts(gPlayerRecordSession->screen, &layer_, gPlayerRecordSession->entryId);
    return RecordScreenFindEntry(gPlayerRecordSession->screen, gPlayerRecordSession->entryId);
  }
  // Shows the hub's message and answers it.
  void AnswerHub(int32_t choice) {
    for (int i = 0; i < 1000 && gRequestHub->state != 2; ++i) HubFrame();
    SetServiceChoice(choice);
    PumpServiceWait(gRequestHub, 1);
    for (int i = 0; i < 1000 && gRequestHub->state != 5; ++i) HubFrame();
  }
  void HubFrame() {
    gRequestHub->ObjectFrameRun();
    task_->stateMachine.FrameRun();
  }
  void SetSessionFlag(uint32_t value) { GetGameRootPart()->words[GameRootPart::kOperationVariant] = value; }
  void Allow(uint32_t id) { table_.link.refused.erase(id); }
  void Refuse(uint32_t id) { table_.link.refused.insert(id); }
  void Let(uint32_t id, int32_t answer) { answer != 0 ? Allow(id) : Refuse(id); }
  // Both records at one state: 9 holds the data level (the session is
  // ready), 16 the lock level (the countdown runs on), 19 the committed one
  // (the roster is ready); 4 holds none of them.
  void AllAt(uint32_t state) {
    table_.SetState(0, state);
    table_.SetState(1, state);
  }
  // The record the last Join claimed (its slot word).
  uint32_t JoinSlotWord() const {
    uint32_t slot = 0xFFFFFFFFu;
    for (const online_test::LobbySentMessage& m : table_.link.tried)
      if (m.id == lobby_wire::kJoin) slot = LoadBE32(m.bytes.data() + lobby_wire::kSlotWord);
    return slot;
  }

  TaskHMCl* task_ = nullptr;
  online_test::InstalledLobby table_;
  PartyProfile profile_;
  ListStatePanel* panel_ = nullptr;
};
