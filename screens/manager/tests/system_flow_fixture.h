// The system flows' test fixture: the storage manager driven on the test
// thread, the console's scripted screens and the flows' outcomes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_indices.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "match/sound/record_host.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xui.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/save_image.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/manager/system_flow_requests.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/services/system_service_hub.h"
#include "tools/fixtures/save_image_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace md = manager_data;
namespace xa = zorn::xapi;

struct Outcome {
  uint32_t result = 0;
  uint32_t declined = 0;
  uint32_t deviceLost = 0;
  std::vector<uint32_t> messages;  // text ids of the message boxes in order
  std::vector<uint32_t> requests;  // storage requests in order
  int frames = 0;
};

class SystemFlowTest : public manager_test::ManagerFixture {
 protected:
  static constexpr int kFrameLimit = 5000;
  // Free space far beyond any content of these tests.
  static constexpr uint64_t kRoomyDeviceBytes = uint64_t(64) << 20;

  void SetUp() override {
    ManagerFixture::SetUp();
    dir_ = fixtures::MakeTempGameRoot(
        std::string("flows_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        fixtures::GameRootLayout::kSplit);
    xa::ResetStorageDevices();
    xa::SetDeviceSelectorScript({});
    xa::ResetSystemUiForTests();
    xa::SetSigninState(0, eXUserSigninState_SignedInLocally);
    config_ = storage_data::MakeDefaultStorageConfig();
    manager_.reset(CreateStorageManager(nullptr, config_.data()));
    ASSERT_EQ(gStorageManager, manager_.get());
    CreatePlayerRecordStore();
    gRecordStoreSideBlock = side_;
    gTitleControlWord = &hold_;
  }

  void TearDown() override {
    gTitleControlWord = nullptr;
    gRecordStoreSideBlock = nullptr;
    DestroyPlayerRecordStore();
    manager_.reset();
    xa::ClearInjectedErrors();
    xa::ResetSystemUiForTests();
    xa::ResetInputForTests();
    xa::SetSigninState(0, eXUserSigninState_SignedInLocally);
    std::filesystem::remove_all(dir_);
    ManagerFixture::TearDown();
  }

  // Frames until the flow ends: the storage request posted is performed, the
  // console's screens polled, one step of the flow run.
  Outcome Run(SystemFlowController* c) {
    Outcome o;
    const size_t boxesBefore = xa::RecordedMessageBoxes().size();
    for (; o.frames < kFrameLimit && c->flowCode != 0; ++o.frames) {
      if (manager_->pending.load() != 0) {
        const uint32_t code = manager_->requestCode;
        o.requests.push_back(code);
        auto scripted = scriptedResults_.find(code);
        if (scripted != scriptedResults_.end()) {
          // A scripted ending in place of the request's work.
          if (code == 103 && manager_->readBuffer != nullptr && !readBytes_.empty()) {
            std::memcpy(manager_->readBuffer, readBytes_.data(),
                        std::min<size_t>(readBytes_.size(), manager_->readSize));
          }
          manager_->status.store(scripted->second);
          manager_->pending.store(0);
        } else {
          manager_->RunPendingRequest();
        }
      }
      // The player takes the first button of a box the test queued no answer
      // for: A, pressed every other frame.
      XINPUT_GAMEPAD pad;
      pad.wButtons = o.frames % 2 != 0 ? XINPUT_GAMEPAD_A : WORD{0};
      xa::SetScriptedPad(0, pad);
      xa::PollSystemUi();
      if (hub_ != nullptr) HubFrame(&o);
      DispatchSystemFlow(c);
    }
    const auto boxes = xa::RecordedMessageBoxes();
    for (size_t i = boxesBefore; i < boxes.size(); ++i) {
      o.messages.push_back(uint32_t(std::strtoul(boxes[i].text.c_str() + 1, nullptr, 10)));
    }
    o.result = c->result;
    o.declined = c->declined;
    o.deviceLost = c->deviceLost;
    return o;
  }

  // The request hub of the game manager, for the flows that show their
  // messages through it; the user answers its questions in order.
  void CreateHub() {
    task_ = manager_test::CreateRestingHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    hub_ = gRequestHub;
  }
  void HubFrame(Outcome* o) {
    hub_->ObjectFrameRun();
    task_->stateMachine.FrameRun();
    if (hub_->state == 2 && !hubAnswered_) {
      hubAnswered_ = true;
      o->messages.push_back(uint32_t(hub_->textId));
      int answer = 0;
      if (!hubAnswers_.empty()) {
        answer = hubAnswers_.front();
        hubAnswers_.erase(hubAnswers_.begin());
      }
      // Button 0 is the hub's choice 1 (the first).
      SetServiceResultWord(hub_, answer == 0 ? 1 : 0);
      PumpServiceWait(hub_, 1);
    }
    if (hub_->state != 2) hubAnswered_ = false;
  }

  static void Answer(const std::vector<int>& buttons) {
    for (int b : buttons) xa::QueueMessageBoxAnswer({b, 2});
  }

  // One case of a table: the console's screens fresh, the storage endings
  // scripted.
  void ScriptCase(const std::map<uint32_t, uint32_t>& results) {
    xa::ResetSystemUiForTests();
    scriptedResults_ = results;
  }

  // The manager on `device`, with room for every content these flows write,
  // or with none.
  void UseDevice(uint32_t device, bool roomy = true) {
    manager_->deviceId = device;
    manager_->deviceData.ulDeviceFreeBytes = roomy ? kRoomyDeviceBytes : 0;
  }

  // What reached the player and the storage: the message boxes and the
  // storage requests, in order.
  // A case's whole ending: its result, declined and device-lost words, its
  // messages and its requests.
  template <class Case>
  static void ExpectOutcome(const Outcome& o, const Case& k) {
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.declined, k.declined);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    ExpectSeen(o, k.messages, k.requests);
  }
  // The scripted results with one request's result replaced.
  static std::map<uint32_t, uint32_t> Replaced(std::map<uint32_t, uint32_t> results, uint32_t request,
                                               uint32_t result) {
    results[request] = result;
    return results;
  }
  static void ExpectSeen(const Outcome& o, const std::vector<uint32_t>& messages,
                         const std::vector<uint32_t>& requests) {
    EXPECT_EQ(o.messages, messages);
    EXPECT_EQ(o.requests, requests);
  }

  // The saved data on the manager's device, or empty when it cannot be read.
  std::vector<uint8_t> ReadMainSave() {
    std::vector<uint8_t> bytes(SaveImageLength());
    StorageSetReadBuffer(manager_.get(), bytes.data(), uint32_t(bytes.size()));
    if (StorageRequest(manager_.get(), 103, 0) == 0) return {};
    manager_->RunPendingRequest();
    StorageSetReadBuffer(manager_.get(), nullptr, 0);
    if (manager_->status.load() != StorageReadDone) return {};
    return bytes;
  }

  std::vector<uint8_t> CurrentImage() {
    std::vector<uint8_t> image(SaveImageLength());
    BuildSaveImageInto(image.data());
    return image;
  }

  void ExpectEnded(const SystemFlowController& c, const Outcome& o) {
    EXPECT_LT(o.frames, kFrameLimit) << "the flow did not end";
    EXPECT_EQ(c.flowCode, 0);
    EXPECT_EQ(c.settled, 1u);
    EXPECT_EQ(c.buffer, nullptr);
    EXPECT_EQ(hold_, 0u) << "hold bits left set";
    EXPECT_EQ(c.listener, nullptr);
  }

  std::filesystem::path dir_;
  std::array<uint8_t, storage_data::kConfigSize> config_{};
  std::unique_ptr<StorageManager> manager_;
  uint8_t side_[28] = {};
  uint32_t hold_ = 0;
  TaskHMCl* task_ = nullptr;
  RequestHub* hub_ = nullptr;
  std::map<uint32_t, uint32_t> scriptedResults_;  // request -> its result
  std::vector<uint8_t> readBytes_;                // what a scripted read delivers
  bool hubAnswered_ = false;
  std::vector<int> hubAnswers_;
};

// A saved-data image of the store filled with a pattern, and the store
// changed afterwards, so that a load shows in the store.
// `stampMask`: the content keys the image says it needs (none installed in
// these tests, so any key makes the load's consistency check fail).
inline std::vector<uint8_t> PatternImage(uint8_t seed, uint32_t stampMask = 0) {
  PlayerRecordStoreData* store = gPlayerRecordStore;
  for (size_t i = 0; i < store->headWords.size(); ++i) store->headWords[i] = uint8_t(seed + i);
  for (auto& p : store->players) p.data()[SaveImageLayout::kPlayerInUseByte] = 0;
  uint8_t* statics = GetRecordStoreStatics();
  for (size_t i = 0; i < SaveImageLayout::kStaticsSize; ++i) statics[i] = uint8_t(seed ^ (i * 3));
  StoreBE32(statics + RecordStaticsLayout::kServiceWords, stampMask);
  StoreBE32(statics + RecordStaticsLayout::kServiceWords + 4, 1);
  std::vector<uint8_t> image(SaveImageLength());
  BuildSaveImageInto(image.data());
  store->headWords[0] = uint8_t(seed + 99);
  statics[5] = uint8_t(seed + 98);
  return image;
}

inline std::vector<uint8_t> StoreImage() {
  std::vector<uint8_t> image(SaveImageLength());
  BuildSaveImageInto(image.data());
  return image;
}
