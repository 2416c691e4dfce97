// The system flows on the storage manager (performed on the test thread as
// its thread would) and the console's scripted screens: per flow a table of
// scripts giving the result, the declined and device-lost words, the
// messages in order, the storage requests in order, and the hold bits clear
// at the end; failing screens and listener closes end; a start during a
// flow is refused.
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
#include "flow/manager/hmcl_task.h"
#include "flow/manager/manager_data.h"
#include "flow/manager/save_image.h"
#include "flow/manager/system_flow_controller.h"
#include "flow/manager/system_flow_requests.h"
#include "flow/manager/tests/manager_test_support.h"
#include "match/sound/record_host.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xui.h"
#include "tools/fixtures/save_image_writer.h"
#include "ui/services/system_service_hub.h"

namespace {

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

  void SetUp() override {
    ManagerFixture::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("gorvane_flows_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    zorn::HostRoots roots;
    roots.gameData = dir_ / "game";
    roots.userData = dir_ / "user";
    xa::SetRoots(roots);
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
    HmclRootParams params{int32_t(HeapIndex44()), 0, 1};
    CreateHmclRoot(1, &params);
    AttachHmclTask(params.heapIndex, md::kTaskFrameGroup, md::kTaskJobGroup, 1);
    task_ = GetHmclTask();
    task_->modePanel->availableWord = 0;
    RequestHmclState(12);
    task_->stateMachine.FrameRun();
    RequestHmclMode(3, 1);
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
      SetRequestHubChoice(hub_, answer == 0 ? 1 : 0);
      PumpServiceWait(hub_, 1);
    }
    if (hub_->state != 2) hubAnswered_ = false;
  }

  static void Answer(const std::vector<int>& buttons) {
    for (int b : buttons) xa::QueueMessageBoxAnswer({b, 2});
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

TEST_F(SystemFlowTest, TheSaveFlowAsksSelectsFindsAndWritesTheImage) {
  struct Case {
    const char* name;
    std::vector<int> buttons;
    bool cancelSelector;
    uint32_t result;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
  };
  const Case cases[] = {
      {"new saved data", {0, 0, 0}, false, 1, {30108, 30111, 30106}, {106, 100, 101}},
      {"no, then leave without saving", {1, 0}, false, 0, {30108, 30107}, {}},
      {"no, then back to saving", {1, 1, 0, 0}, false, 1, {30108, 30107, 30111, 30106}, {106, 100, 101}},
      {"the selector cancelled, then leave", {0, 0}, true, 0, {30108, 30107}, {106}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    std::filesystem::remove_all(dir_ / "user");
    xa::ResetStorageDevices();
    manager_->deviceId = 0;
    xa::DeviceSelectorScript selector;
    if (k.cancelSelector) selector.answer = xa::DeviceSelectorScript::Answer::Cancel;
    xa::SetDeviceSelectorScript(selector);
    gPlayerRecordStore->headWords[0] = 0x5A;
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.declined, 0u);
    EXPECT_EQ(o.deviceLost, 0u);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    if (k.result == 1) {
      // Exactly the image's bytes were written.
      EXPECT_EQ(ReadMainSave(), CurrentImage());
    }
  }
}

TEST_F(SystemFlowTest, SavingOverExistingDataAsksFirstAndCodeTwoAsksNothing) {
  Answer({0, 0, 0});
  {
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
    ASSERT_EQ(Run(&c).result, 1u);
  }
  const uint32_t device = manager_->deviceId;
  ASSERT_NE(device, 0u);
  gPlayerRecordStore->headWords[3] = 0x33;
  {
    SystemFlowController c;
    Answer({0, 0, 0});
    ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, 1u);
    EXPECT_EQ(o.messages, (std::vector<uint32_t>{30108, 30109, 30106}));
    EXPECT_EQ(o.requests, (std::vector<uint32_t>{106, 100, 101}));
    EXPECT_EQ(ReadMainSave(), CurrentImage());
  }
  {
    // Declining the overwrite and then leaving writes nothing.
    gPlayerRecordStore->headWords[3] = 0x44;
    SystemFlowController c;
    Answer({0, 1, 0});
    ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, 0u);
    EXPECT_EQ(o.messages, (std::vector<uint32_t>{30108, 30109, 30107}));
    EXPECT_EQ(o.requests, (std::vector<uint32_t>{106, 100}));
    EXPECT_NE(ReadMainSave(), CurrentImage());
  }
  {
    // Code 2 saves on the chosen device without a question.
    gPlayerRecordStore->headWords[3] = 0x55;
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 2), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, 1u);
    EXPECT_EQ(o.messages, (std::vector<uint32_t>{30106}));
    EXPECT_EQ(o.requests, (std::vector<uint32_t>{100, 101}));
    EXPECT_EQ(ReadMainSave(), CurrentImage());
    EXPECT_EQ(manager_->deviceId, device);
  }
}

TEST_F(SystemFlowTest, TheSignInCheckEndsForEveryScript) {
  struct Case {
    const char* name;
    bool signedIn;
    xa::SigninScript screen;
    const char* failingApi;  // fails on every call when set
    std::vector<int> buttons;
    uint32_t result;
    std::vector<uint32_t> messages;
    int screens;
  };
  const Case cases[] = {
      {"signed in already", true, {}, nullptr, {}, 1, {}, 0},
      {"signs in on the screen", false, {3, 0}, nullptr, {}, 1, {}, 1},
      {"backs out, then gives up", false, {2, -1}, nullptr, {0, 0}, 0, {30116, 30115}, 1},
      {"backs out, then tries again and signs in", false, {2, -1}, nullptr, {1}, 0, {30116}, 2},
      {"the screen never opens", false, {}, "XShowSigninUI", {0, 0}, 0, {30116, 30115}, 0},
      {"the listener never closes", false, {2, -1}, "CloseHandle", {0, 0}, 0, {30116, 30115}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    xa::ClearInjectedErrors();
    xa::SetSigninState(0, k.signedIn ? eXUserSigninState_SignedInLocally : eXUserSigninState_NotSignedIn);
    xa::SetSigninScript(k.screen);
    if (k.failingApi != nullptr) xa::InjectError(k.failingApi, ERROR_FUNCTION_FAILED, 1 << 20);
    if (hub_ == nullptr) CreateHub();
    ResetRequestHub(hub_);
    hubAnswered_ = false;
    hubAnswers_ = k.buttons;
    SystemFlowController c;
    ASSERT_EQ(StartSignInCheckFlow(&c), 1u);
    if (std::string(k.name) == "backs out, then tries again and signs in") {
      // The second screen signs the user in.
      Outcome o;
      for (int f = 0; f < kFrameLimit && c.flowCode != 0 && xa::SigninScreenCount() < 1; ++f) {
        xa::PollSystemUi();
        DispatchSystemFlow(&c);
      }
      xa::SetSigninScript({2, 0});
      o = Run(&c);
      ExpectEnded(c, o);
      EXPECT_EQ(o.result, 1u);
      EXPECT_EQ(xa::SigninScreenCount(), k.screens);
      continue;
    }
    const Outcome o = Run(&c);
    xa::ClearInjectedErrors();
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, std::vector<uint32_t>{});
    EXPECT_EQ(xa::SigninScreenCount(), k.screens);
  }
}

TEST_F(SystemFlowTest, AStartDuringAFlowIsRefusedAndTheRunningFlowGoesOn) {
  SystemFlowController c;
  Answer({0, 0, 0});
  ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
  // Let it reach the storage manager with its buffer and hold bit.
  for (int f = 0; f < 200 && hold_ == 0; ++f) {
    if (manager_->pending.load() != 0) manager_->RunPendingRequest();
    xa::PollSystemUi();
    DispatchSystemFlow(&c);
  }
  ASSERT_NE(hold_, 0u);
  const uint32_t step = c.flowStep;
  uint8_t* buffer = c.buffer;
  EXPECT_EQ(StartSystemFlow(&c, 3), 0u);
  EXPECT_EQ(StartSignInCheckFlow(&c), 0u);
  EXPECT_EQ(StartFlowCode8(&c, 0, 100), 0u);
  EXPECT_EQ(StartFlow38(&c, 0, 1), 0u);
  EXPECT_EQ(c.flowCode, 1);
  EXPECT_EQ(c.flowStep, step);
  EXPECT_EQ(c.buffer, buffer);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 1u);
  // Codes outside 1..42 start nothing.
  EXPECT_EQ(StartSystemFlow(&c, 0), 0u);
  EXPECT_EQ(StartSystemFlow(&c, md::kMaxFlowCode + 1), 0u);
  EXPECT_EQ(c.flowCode, 0);
}

TEST_F(SystemFlowTest, TheFlowHeapIsSetAndTheOldOneAnswered) {
  SystemFlowController c;
  EXPECT_EQ(c.bufferHeap, int32_t(LastHeapIndex()));
  EXPECT_EQ(SetSystemFlowHeap(&c, 1), int32_t(LastHeapIndex()));
  EXPECT_EQ(c.bufferHeap, 1);
  EXPECT_EQ(SetSystemFlowHeap(&c, 2), 1);
  EXPECT_EQ(SetSystemFlowHeap(nullptr, 2), 0);
}

TEST_F(SystemFlowTest, AFlowWithoutRoomForItsBufferEndsWithResultZero) {
  // An owner whose data do not fit the flow heap.
  class HugeOwner final : public SystemFlowController {
   public:
    uint32_t LoadSize() override { return 0x7FFFFFF0u; }
  } c;
  ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 0u);
  EXPECT_EQ(o.requests, std::vector<uint32_t>{});
}

}  // namespace

namespace {

TEST_F(SystemFlowTest, StorageCommandsEndOnEveryResult) {
  struct Case {
    uint32_t storageResult;
    uint32_t result;
    uint32_t deviceLost;
    std::vector<uint32_t> messages;
  };
  const Case cases[] = {
      {9, 1, 0, {}},
      {10, 0, 0, {md::kItemFallbackText}},
      {13, 0, 1, {md::kItemFallbackText}},
      // The command's other endings go as a failure instead of holding the flow.
      {6, 0, 0, {md::kItemFallbackText}},
      {7, 0, 0, {md::kItemFallbackText}},
      {8, 0, 0, {md::kItemFallbackText}},
  };
  for (int32_t code : {38, 39}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << "code " << code << " result " << k.storageResult);
      const uint32_t request = code == 38 ? 110 : 111;
      scriptedResults_ = {{request, k.storageResult}};
      SystemFlowController c;
      if (code == 38) {
        ASSERT_EQ(StartFlow38(&c, 0, 4321), 1u);
      } else {
        ASSERT_EQ(StartSystemFlow(&c, 39), 1u);
        c.storageCommand = 4321;
      }
      const Outcome o = Run(&c);
      ExpectEnded(c, o);
      EXPECT_EQ(manager_->seekOffset, 4321);
      EXPECT_EQ(o.result, k.result);
      EXPECT_EQ(o.deviceLost, k.deviceLost);
      EXPECT_EQ(o.declined, 0u);
      EXPECT_EQ(o.messages, k.messages);
      EXPECT_EQ(o.requests, std::vector<uint32_t>{request});
    }
  }
  // Unscripted: the seek on no open content fails, and the flow still ends.
  scriptedResults_.clear();
  SystemFlowController c;
  ASSERT_EQ(StartFlow38(&c, 0, 8), 1u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 0u);
}

TEST_F(SystemFlowTest, TheContentUpdateReportsAndAlwaysEndsThroughRequest140) {
  struct Case {
    const char* name;
    std::map<uint32_t, uint32_t> results;
    uint32_t result;
    uint32_t deviceLost;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
  };
  const Case cases[] = {
      {"updated", {{120, 9}, {124, 15}, {140, 9}}, 1, 0, {30168}, {120, 124, 140}},
      {"updated after a repair", {{120, 11}, {124, 15}, {140, 9}}, 1, 0, {30168}, {120, 124, 140}},
      {"gone at the open", {{120, 13}, {140, 9}}, 0, 1, {30102}, {120, 140}},
      {"failed at the open", {{120, 10}, {140, 9}}, 0, 0, {30103}, {120, 140}},
      {"gone at the removal", {{120, 9}, {124, 17}, {140, 9}}, 0, 1, {30102}, {120, 124, 140}},
      {"failed at the removal", {{120, 9}, {124, 16}, {140, 9}}, 0, 0, {30103}, {120, 124, 140}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    scriptedResults_ = k.results;
    manager_->deviceId = 5;
    SystemFlowController c;
    c.device = 9;
    ASSERT_EQ(StartFlow20(&c, 0, 3), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    EXPECT_EQ(manager_->deviceId, 5u) << "the device is switched back";
    EXPECT_EQ(manager_->slotNumber, 3);
    EXPECT_STREQ(manager_->slotName, md::kContentUpdateName);
  }
}

TEST_F(SystemFlowTest, TheFreeSpaceCheckAsksTheDeviceAndReportsTheMissingSize) {
  CreateHub();
  // The device's free bytes as the (scripted) device check leaves them.
  manager_->deviceData.ulDeviceFreeBytes = uint64_t(64) << 20;
  const uint64_t free = StorageGetDeviceFreeBytes(manager_.get());
  ASSERT_GE(free, CalcContentSize(manager_.get(), 1000));
  ASSERT_LT(free, CalcContentSize(manager_.get(), 0xFFFFFFF0u));
  struct Case {
    const char* name;
    bool selector;
    uint32_t deviceResult;
    uint32_t bytes;
  };
  const Case cases[] = {
      {"fits, checked silently", false, StorageDeviceChosen, 1000},
      {"fits, through the selector", true, StorageDeviceChosen, 1000},
      {"too large", false, StorageDeviceChosen, 0xFFFFFFF0u},
      {"selection refused", true, StorageSelectionCancelled, 1000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetRequestHub(hub_);
    hub_->textId = kServiceNoText;
    hubAnswered_ = false;
    scriptedResults_ = {{107, k.deviceResult}, {109, k.deviceResult}};
    SystemFlowController c;
    ASSERT_EQ(StartFlow37(&c, k.bytes), 1u);
    if (k.selector) c.useSelector = 1;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.requests, std::vector<uint32_t>{k.selector ? 107u : 109u});
    const bool fits = free >= CalcContentSize(manager_.get(), k.bytes);
    const bool chosen = k.deviceResult == StorageDeviceChosen;
    EXPECT_EQ(o.result, chosen && fits ? 1u : 0u);
    // The message goes to the hub (the flow does not wait for its showing).
    EXPECT_EQ(hub_->textId, chosen && !fits ? int32_t(md::kItemFallbackText) : kServiceNoText);
  }
}

TEST_F(SystemFlowTest, Requests138And139RunOneStepPerCall) {
  SystemFlowController c;
  c.settled = 0;
  // 139 waits while the manager is busy with another request.
  ASSERT_EQ(StorageRequest(manager_.get(), 105, 0), 1u);
  RunStorageRequest139(&c);
  EXPECT_EQ(c.flowStep, 0u);
  manager_->RunPendingRequest();
  RunStorageRequest139(&c);
  EXPECT_EQ(c.flowStep, 1u);
  EXPECT_EQ(manager_->requestCode, 139u);
  RunStorageRequest139(&c);
  EXPECT_EQ(c.flowStep, 1u);  // still busy
  manager_->status.store(9);
  manager_->pending.store(0);
  RunStorageRequest139(&c);
  RunStorageRequest139(&c);
  EXPECT_EQ(c.flowStep, 3u);
  EXPECT_EQ(c.flowCode, 0);
  EXPECT_EQ(IsFlowSettled(&c), 1u);
  // 138 posts at once.
  c.flowStep = 0;
  c.settled = 0;
  RunStorageRequest138(&c);
  EXPECT_EQ(c.flowStep, 1u);
  EXPECT_EQ(manager_->requestCode, 138u);
  manager_->pending.store(0);
  for (int i = 0; i < 3; ++i) RunStorageRequest138(&c);
  EXPECT_EQ(c.flowStep, 3u);
  EXPECT_EQ(c.settled, 1u);
}

}  // namespace

namespace {

// A saved-data image of the store filled with a pattern, and the store
// changed afterwards, so that a load shows in the store.
// `stampMask`: the content keys the image says it needs (none installed in
// these tests, so any key makes the load's consistency check fail).
std::vector<uint8_t> PatternImage(uint8_t seed, uint32_t stampMask = 0) {
  PlayerRecordStoreData* store = gPlayerRecordStore;
  for (size_t i = 0; i < store->headWords.size(); ++i) store->headWords[i] = uint8_t(seed + i);
  for (auto& p : store->players) p.data()[SaveImageLayout::kPlayerInUseByte] = 0;
  uint8_t* statics = GetRecordStoreStatics();
  for (size_t i = 0; i < SaveImageLayout::kSection2Size; ++i) statics[i] = uint8_t(seed ^ (i * 3));
  StoreBE32(statics + RecordStaticsLayout::kServiceWords, stampMask);
  StoreBE32(statics + RecordStaticsLayout::kServiceWords + 4, 1);
  std::vector<uint8_t> image(SaveImageLength());
  BuildSaveImageInto(image.data());
  store->headWords[0] = uint8_t(seed + 99);
  statics[5] = uint8_t(seed + 98);
  return image;
}

std::vector<uint8_t> StoreImage() {
  std::vector<uint8_t> image(SaveImageLength());
  BuildSaveImageInto(image.data());
  return image;
}

TEST_F(SystemFlowTest, TheLoadAsksReadsAppliesAndReportsEachEnding) {
  struct Case {
    const char* name;
    uint32_t readResult;
    int damage;  // -1: the image as built; else a changed byte at this offset
    std::vector<int> buttons;
    uint32_t result;
    uint32_t deviceLost;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
    bool applied;
  };
  const Case cases[] = {
      {"loaded", 9, -1, {0, 0}, 1, 0, {30178, 30112}, {106, 103}, true},
      {"no to the question", 9, -1, {1}, 0, 0, {30178}, {106}, false},
      {"one changed byte, then no", 9, 4000, {0, 0, 1}, 0, 0, {30178, 30121, 30178}, {106, 103, 106}, false},
      {"read failed, then no", 10, -1, {0, 0, 1}, 0, 0, {30178, 30118, 30178}, {106, 103, 106}, false},
      {"damaged on the device, then no",
       11,
       -1,
       {0, 0, 1},
       0,
       0,
       {30178, 30121, 30178},
       {106, 103, 106},
       false},
      {"not found, then no", 12, -1, {0, 0, 1}, 0, 0, {30178, 30119, 30178}, {106, 103, 106}, false},
      {"device gone, then no", 13, -1, {0, 0, 1}, 0, 1, {30178, 30120, 30178}, {106, 103, 106}, false},
      {"another ending, then no", 6, -1, {0, 0, 1}, 0, 0, {30178, 30118, 30178}, {106, 103, 106}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    const std::vector<uint8_t> image = PatternImage(uint8_t(k.readResult * 7));
    readBytes_ = image;
    if (k.damage >= 0) readBytes_[size_t(k.damage)] ^= 0x10;
    const std::vector<uint8_t> before = StoreImage();
    scriptedResults_ = {{106, StorageDeviceChosen}, {103, k.readResult}};
    root_->head.words[RootHeadWord::kLoadedData] = 0;
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 3), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    EXPECT_EQ(StoreImage(), k.applied ? image : before);
    EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedData], k.applied ? 1u : 0u);
  }
  // The selector refused: the flow ends without a question.
  scriptedResults_ = {{106, StorageSelectionCancelled}};
  SystemFlowController c;
  ASSERT_EQ(StartSystemFlow(&c, 3), 1u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 0u);
  EXPECT_EQ(o.messages, std::vector<uint32_t>{});
}

TEST_F(SystemFlowTest, ALoadFailingTheConsistencyCheckKeepsTheStoreAndAppliesOnlyItsOptions) {
  CreateSystemServiceHub();
  CreateRecordHost(0);
  ASSERT_NE(gRecordHost, nullptr);
  const std::vector<uint8_t> image = PatternImage(40, 1u << 4);
  readBytes_ = image;
  // The options already stored differ from the image's.
  uint8_t* settings = GetRecordStoreStatics() + RecordStaticsLayout::kDefaultSettings;
  const uint8_t stored[3] = {3, 4, 5};
  settings[md::kOptionByteSlot0] = stored[0];
  settings[md::kOptionByteSlot1] = stored[1];
  settings[md::kOptionByteSlots23] = stored[2];
  const std::vector<uint8_t> before = StoreImage();
  ASSERT_NE(before, image);
  for (uint32_t slot = 0; slot < 4; ++slot) SetPercentSlot(gRecordHost, slot, 0);
  scriptedResults_ = {{106, StorageDeviceChosen}, {103, StorageReadDone}};
  Answer({0, 0});
  SystemFlowController c;
  ASSERT_EQ(StartSystemFlow(&c, 3), 1u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 1u);
  EXPECT_EQ(c.loadOutcome, 3u);
  EXPECT_EQ(o.messages, (std::vector<uint32_t>{30178, 30176}));
  // Nothing stored is lost: the refused image never reaches the store.
  EXPECT_EQ(StoreImage(), before);
  const auto pct = [](uint8_t byte) {
    return uint32_t(int32_t(float(byte) * md::kOptionScaleA * md::kOptionScaleB));
  };
  const uint32_t expected[4] = {pct(stored[0]), pct(stored[1]), pct(stored[2]), pct(stored[2])};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gRecordHost->userPercent[i], expected[i]) << i;
  DestroyRecordHost();
  DestroySystemServiceHubSingleton();
}

TEST_F(SystemFlowTest, TheSilentSignInLoadNeedsExactlyOneUser) {
  struct Case {
    const char* name;
    std::vector<int> signedIn;
    std::map<uint32_t, uint32_t> results;
    int damage;
    uint32_t result;
    std::vector<uint32_t> requests;
  };
  const std::map<uint32_t, uint32_t> good = {
      {108, StorageDeviceChosen}, {103, StorageReadDone}, {131, 21}, {138, 9}};
  auto with = [&](uint32_t request, uint32_t result) {
    auto r = good;
    r[request] = result;
    return r;
  };
  const Case cases[] = {
      {"one user", {2}, good, -1, 1, {108, 103, 131, 138}},
      {"two users", {0, 2}, good, -1, 0, {}},
      {"nobody", {}, good, -1, 0, {}},
      {"no usable device", {1}, with(108, StorageSelectionCancelled), -1, 0, {108}},
      {"read failed", {1}, with(103, StorageReadFailed), -1, 0, {108, 103}},
      {"one changed byte", {1}, good, 9000, 0, {108, 103}},
      {"listing failed", {1}, with(131, 22), -1, 0, {108, 103, 131}},
      {"record block failed", {1}, with(138, 10), -1, 0, {108, 103, 131, 138}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (DWORD u = 0; u < 4; ++u) xa::SetSigninState(u, eXUserSigninState_NotSignedIn);
    for (int u : k.signedIn) xa::SetSigninState(DWORD(u), eXUserSigninState_SignedInLocally);
    const std::vector<uint8_t> image = PatternImage(uint8_t(k.requests.size() * 11 + 1));
    readBytes_ = image;
    if (k.damage >= 0) readBytes_[size_t(k.damage)] ^= 0x22;
    scriptedResults_ = k.results;
    for (uint32_t w : {RootHeadWord::kActiveUser, RootHeadWord::kLoadedUser, RootHeadWord::kAutoLoad,
                       RootHeadWord::kLoadedData}) {
      root_->head.words[w] = 0;
    }
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 5), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.requests, k.requests);
    EXPECT_EQ(o.messages, std::vector<uint32_t>{});  // a silent flow
    if (k.result == 1) {
      const uint32_t user = uint32_t(k.signedIn[0]);
      EXPECT_EQ(root_->head.words[RootHeadWord::kActiveUser], user);
      EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedUser], user);
      EXPECT_EQ(root_->head.words[RootHeadWord::kAutoLoad], 1u);
      EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedData], 1u);
      // The store holds the image apart from the bytes the profile writes.
      std::vector<uint8_t> loaded = StoreImage();
      const size_t statics = SaveImageLayout::kSection2;
      EXPECT_EQ(0, std::memcmp(loaded.data() + SaveImageLayout::kSection1,
                               image.data() + SaveImageLayout::kSection1, SaveImageLayout::kSection1Size));
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded[statics + RecordStaticsLayout::kUserFlagBytes + i], c.userFlags[i]);
      }
      EXPECT_EQ(loaded[statics + RecordStaticsLayout::kUserOptionByte], c.userFlag);
    } else {
      EXPECT_EQ(root_->head.words[RootHeadWord::kActiveUser], 0xFFFFFFFFu);
      EXPECT_EQ(root_->head.words[RootHeadWord::kAutoLoad], 0u);
      EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedData], 0u);
    }
  }
  root_->head.words[RootHeadWord::kActiveUser] = 0;
}

}  // namespace

namespace {

TEST_F(SystemFlowTest, TheTwoWriteSaveReportsEachEndingAndOffersRetryOrLeave) {
  struct Case {
    const char* name;
    int32_t code;
    uint32_t altTexts;
    bool slotInUse;
    bool roomy;
    std::map<uint32_t, uint32_t> changed;  // endings other than written
    std::vector<int> buttons;
    uint32_t result, declined, deviceLost;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
  };
  const Case cases[] = {
      {"saved", 33, 0, false, true, {}, {0, 0, 0}, 1, 0, 0, {30163, 30160, 30106}, {132, 135, 134, 101}},
      {"saved over a slot in use",
       33,
       0,
       true,
       true,
       {},
       {0, 0, 0},
       1,
       0,
       0,
       {30162, 30160, 30106},
       {132, 135, 134, 101}},
      {"the other texts",
       33,
       1,
       false,
       true,
       {},
       {0, 0, 0},
       1,
       0,
       0,
       {30163, 30155, 30155},
       {132, 135, 134, 101}},
      {"no question for 34", 34, 0, false, true, {}, {0, 0}, 1, 0, 0, {30160, 30106}, {132, 135, 134, 101}},
      {"no, then leave", 33, 0, false, true, {}, {1, 0}, 0, 1, 0, {30163, 30107}, {}},
      {"device gone at the create",
       33,
       0,
       false,
       true,
       {{132, 7}},
       {0, 0, 0},
       0,
       1,
       1,
       {30163, 30102, 30107},
       {132, 140}},
      {"create failed",
       33,
       0,
       false,
       true,
       {{132, 6}},
       {0, 0, 0},
       0,
       1,
       0,
       {30163, 30103, 30107},
       {132, 140}},
      {"device full at the write",
       33,
       0,
       false,
       true,
       {{135, 8}},
       {0, 0, 0},
       0,
       1,
       0,
       {30163, 30104, 30107},
       {132, 135, 140}},
      {"device full at the create",
       33,
       0,
       false,
       true,
       {{132, 8}},
       {0, 0, 0},
       0,
       1,
       0,
       {30163, 30103, 30107},
       {132, 140}},
      {"close failed",
       33,
       0,
       false,
       true,
       {{134, 6}},
       {0, 0, 0},
       0,
       1,
       0,
       {30163, 30103, 30107},
       {132, 135, 134, 140}},
      {"device gone at the image",
       33,
       0,
       false,
       true,
       {{101, 7}},
       {0, 0, 0, 0},
       0,
       1,
       1,
       {30163, 30160, 30102, 30107},
       {132, 135, 134, 101}},
      {"no room", 33, 0, false, false, {}, {0, 0}, 0, 1, 0, {30104, 30107}, {140}},
      {"no room, then no: the check again",
       33,
       0,
       false,
       false,
       {},
       {0, 1, 0, 0},
       0,
       1,
       0,
       {30104, 30107, 30104, 30107},
       {140, 140}},
  };
  std::vector<uint8_t> data(3000, 0x6B);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    scriptedResults_ = {{132, StorageWritten},
                        {135, StorageWritten},
                        {134, StorageWritten},
                        {101, StorageWritten},
                        {140, StorageReadDone}};
    for (const auto& [request, ending] : k.changed) scriptedResults_[request] = ending;
    manager_->deviceId = 3;
    manager_->deviceData.ulDeviceFreeBytes = k.roomy ? uint64_t(64) << 20 : 0;
    Answer(k.buttons);
    SystemFlowController c;
    c.device = 7;
    c.contentList.present[4] = k.slotInUse ? 1 : 0;
    ASSERT_EQ(StartFlow33or34(&c, 0, 4, data.data(), uint32_t(data.size()), "SAVE A", 11, 12, k.altTexts,
                              k.code == 34 ? 1 : 0, 13, 0, 0),
              1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.declined, k.declined);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    EXPECT_EQ(manager_->deviceId, 3u) << "the device is switched back";
    if (!k.requests.empty() && k.requests[0] == 132) {
      EXPECT_EQ(manager_->slotNumber, 4);
      EXPECT_STREQ(manager_->slotName, "SAVE A");
      EXPECT_EQ(manager_->prefixMode, 11u);
      EXPECT_EQ(manager_->prefixVariant, 12u);
      EXPECT_EQ(manager_->directRequested, 13u);
    }
  }
}

TEST_F(SystemFlowTest, TheTwoWriteSaveWritesExactlyTheImage) {
  // A device chosen with its data read, as a device-select flow leaves it.
  ASSERT_EQ(StorageRequest(manager_.get(), 107, 0), 1u);
  manager_->RunPendingRequest();
  ASSERT_EQ(manager_->status.load(), uint32_t(StorageDeviceChosen));
  const uint32_t device = manager_->deviceId;
  gPlayerRecordStore->headWords[5] = 0x77;
  std::vector<uint8_t> data(5000, 0x2C);
  Answer({0, 0, 0});
  SystemFlowController c;
  c.device = device;
  ASSERT_EQ(StartFlow33or34(&c, 0, 1, data.data(), uint32_t(data.size()), "SAVE B", 0, 0, 0, 0, 0, 0, 0), 1u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 1u);
  EXPECT_EQ(o.requests, (std::vector<uint32_t>{132, 135, 134, 101}));
  EXPECT_EQ(ReadMainSave(), CurrentImage());
}

}  // namespace

namespace {

struct StorageFlowCase {
  const char* name;
  int32_t code;
  std::map<uint32_t, uint32_t> results;
  uint32_t result, declined, deviceLost;
  std::vector<uint32_t> messages;
  std::vector<uint32_t> requests;
  uint32_t useSelector = 0;
  uint32_t aux = 0;
  uint32_t quiet = 0;
};

TEST_F(SystemFlowTest, DeviceSelectionAndListingForTheFourContentKinds) {
  const uint32_t kBig = 0xFFFFFFF0u;
  const StorageFlowCase cases[] = {
      {"8 checked silently", 8, {{109, 18}, {112, 21}}, 1, 0, 0, {}, {109, 112}},
      {"14 through the selector", 14, {{106, 18}, {118, 21}}, 1, 0, 0, {}, {106, 118}, 1},
      {"27 selection refused", 27, {{106, 19}}, 0, 1, 0, {}, {106}, 1},
      {"27 selection failed", 27, {{106, 20}}, 0, 0, 0, {}, {106}, 1},
      {"21 without a size", 21, {{109, 18}, {125, 21}}, 1, 0, 0, {}, {109, 125}},
      {"21 with room", 21, {{107, 18}, {125, 21}}, 1, 0, 0, {}, {107, 125}, 1, 1000},
      {"21 without room", 21, {{107, 18}}, 0, 0, 0, {md::kItemFallbackText}, {107}, 1, kBig},
      {"8 listing failed", 8, {{109, 18}, {112, 22}}, 0, 0, 0, {}, {109, 112}},
  };
  for (const StorageFlowCase& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    scriptedResults_ = k.results;
    manager_->deviceId = 6;
    manager_->deviceData.ulDeviceFreeBytes = uint64_t(64) << 20;
    SystemFlowController c;
    switch (k.code) {
      case 8:
        ASSERT_EQ(StartFlowCode8(&c, 0, 0), 1u);
        break;
      case 14:
        ASSERT_EQ(StartFlowCode14(&c, 0, 0), 1u);
        break;
      case 21:
        ASSERT_EQ(StartFlow21(&c, 0, 0, k.aux), 1u);
        break;
      default:
        ASSERT_EQ(StartFlow27(&c, 0, 0), 1u);
        break;
    }
    c.useSelector = k.useSelector;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.declined, k.declined);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    EXPECT_EQ(manager_->deviceId, 6u);
    EXPECT_EQ(c.device, 6u);
  }
}

TEST_F(SystemFlowTest, ADeviceChosenInTheSelectorStaysTheFlowsDevice) {
  ASSERT_EQ(StorageRequest(manager_.get(), 106, 0), 1u);
  manager_->RunPendingRequest();
  const uint32_t chosen = manager_->deviceId;
  ASSERT_NE(chosen, 0u);
  manager_->deviceId = chosen + 100;  // the device before the flow
  SystemFlowController c;
  ASSERT_EQ(StartFlowCode14(&c, 0, 0), 1u);
  c.useSelector = 1;
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.requests, (std::vector<uint32_t>{106, 118}));
  EXPECT_EQ(c.device, chosen);
  EXPECT_EQ(manager_->deviceId, chosen + 100);
}

TEST_F(SystemFlowTest, ContentRequestsWritesAndReadsReportFailuresAndClose) {
  const StorageFlowCase cases[] = {
      {"11 done", 11, {{115, 5}}, 1, 0, 0, {}, {115}},
      {"17 done", 17, {{121, 9}}, 1, 0, 0, {}, {121}},
      {"24 failed", 24, {{128, 6}}, 0, 0, 0, {md::kItemFallbackText}, {128}},
      {"30 failed", 30, {{134, 13}}, 0, 0, 0, {md::kItemFallbackText}, {134}},
      {"12 written", 12, {{116, 5}}, 1, 0, 0, {}, {116}},
      {"18 device gone", 18, {{122, 7}, {140, 9}}, 0, 0, 1, {md::kItemFallbackText}, {122, 140}},
      {"25 failed", 25, {{129, 6}, {140, 9}}, 0, 0, 0, {md::kItemFallbackText}, {129, 140}},
      {"31 written", 31, {{135, 5}}, 1, 0, 0, {}, {135}},
      {"13 read", 13, {{117, 9}}, 1, 0, 0, {}, {117}},
      {"19 device gone", 19, {{123, 13}, {140, 9}}, 0, 0, 1, {md::kItemFallbackText}, {123, 140}},
      {"26 failed quietly", 26, {{130, 10}, {140, 9}}, 0, 0, 0, {}, {130, 140}, 0, 0, 1},
      {"32 failed", 32, {{136, 10}, {140, 9}}, 0, 0, 0, {md::kItemFallbackText}, {136, 140}},
      {"32 read is not a write", 32, {{136, 5}, {140, 9}}, 0, 0, 0, {md::kItemFallbackText}, {136, 140}},
  };
  std::vector<uint8_t> data(64, 0x3D);
  for (const StorageFlowCase& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    scriptedResults_ = k.results;
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, k.code), 1u);
    c.transferBuffer = data.data();
    c.transferLength = uint32_t(data.size());
    c.storageCommand = 77;
    c.quiet = k.quiet;
    manager_->seekOffset = 0;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    // The second kind hands the command word to the manager.
    EXPECT_EQ(manager_->seekOffset, (k.code == 18 || k.code == 19) ? 77 : 0);
  }
}

TEST_F(SystemFlowTest, Flow19HoldsTheStorageBitOnlyWhileItsRequestRuns) {
  std::vector<uint8_t> data(16);
  SystemFlowController c;
  ASSERT_EQ(StartSystemFlow(&c, 19), 1u);
  c.transferBuffer = data.data();
  c.transferLength = uint32_t(data.size());
  DispatchSystemFlow(&c);
  DispatchSystemFlow(&c);
  ASSERT_EQ(manager_->pending.load(), 1u);
  EXPECT_NE(hold_ & (1u << md::kHoldStorage), 0u);
  manager_->status.store(StorageReadDone);
  manager_->pending.store(0);
  DispatchSystemFlow(&c);
  EXPECT_EQ(hold_, 0u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 1u);
}

}  // namespace

namespace {

TEST_F(SystemFlowTest, ItemsAreStoredAndRemovedInFourFamilies) {
  struct Case {
    const char* name;
    int32_t code;
    std::map<uint32_t, uint32_t> results;
    bool present, confirm, roomy;
    uint32_t quiet;
    std::vector<int> buttons;
    uint32_t result, declined, deviceLost;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
  };
  const uint32_t kMsg = md::kItemFallbackText;
  const Case cases[] = {
      {"9 stored", 9, {{113, 5}}, false, true, true, 0, {}, 1, 0, 0, {}, {113}},
      {"15 stored over an item after the question",
       15,
       {{119, 5}},
       true,
       true,
       true,
       0,
       {0},
       1,
       0,
       0,
       {kMsg},
       {119}},
      {"22 over an item, declined", 22, {}, true, true, true, 0, {1}, 0, 1, 0, {kMsg}, {}},
      {"28 over an item without the confirm word",
       28,
       {{132, 5}},
       true,
       false,
       true,
       0,
       {},
       1,
       0,
       0,
       {},
       {132}},
      {"9 device gone", 9, {{113, 7}, {140, 9}}, false, true, true, 0, {0}, 0, 0, 1, {kMsg}, {113, 140}},
      {"22 store failed", 22, {{126, 6}, {140, 9}}, false, true, true, 0, {0}, 0, 0, 0, {kMsg}, {126, 140}},
      {"28 no room", 28, {{140, 9}}, false, true, false, 0, {0}, 0, 0, 0, {kMsg}, {140}},
      {"10 removed", 10, {{114, 9}}, false, true, true, 0, {}, 1, 0, 0, {}, {114}},
      {"16 removed", 16, {{120, 9}}, false, true, true, 0, {}, 1, 0, 0, {}, {120}},
      {"23 device gone", 23, {{127, 13}, {140, 9}}, false, true, true, 0, {0}, 0, 0, 1, {kMsg}, {127, 140}},
      {"29 failed quietly", 29, {{133, 10}, {140, 9}}, false, true, true, 1, {}, 0, 0, 0, {}, {133, 140}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    scriptedResults_ = k.results;
    manager_->deviceId = 4;
    manager_->deviceData.ulDeviceFreeBytes = k.roomy ? uint64_t(64) << 20 : 0;
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, k.code), 1u);
    c.device = 8;
    c.slot = 5;
    c.byteCount = 2000;
    c.gate = k.confirm ? 1 : 0;
    c.quiet = k.quiet;
    c.storageParams[0] = 21;
    c.storageParams[1] = 22;
    c.storageParams[2] = 23;
    std::snprintf(c.displayName, sizeof c.displayName, "ITEM");
    c.contentList.present[5] = k.present ? 1 : 0;
    std::snprintf(c.contentList.names[5], sizeof c.contentList.names[5], "OLD ITEM");
    // The remove commands hold the bit while they run, except code 16's.
    bool held = false;
    for (int f = 0; f < 50 && c.flowCode != 0 && manager_->pending.load() == 0; ++f) {
      xa::PollSystemUi();
      DispatchSystemFlow(&c);
    }
    if (manager_->pending.load() != 0) held = (hold_ & (1u << md::kHoldStorage)) != 0;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.declined, k.declined);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    // The messages since the case began (some open before the run above).
    std::vector<uint32_t> messages;
    for (const auto& box : xa::RecordedMessageBoxes()) {
      messages.push_back(uint32_t(std::strtoul(box.text.c_str() + 1, nullptr, 10)));
    }
    EXPECT_EQ(messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    EXPECT_EQ(manager_->deviceId, 4u) << "the device is switched back";
    if (!k.requests.empty() && k.requests[0] != 140) {
      EXPECT_EQ(held, k.code != 16);
      EXPECT_EQ(manager_->slotNumber, 5);
      EXPECT_EQ(manager_->prefixVariant, 22u);
    }
    if (k.code % 2 == 1 && !k.requests.empty() && k.requests[0] != 140) {
      EXPECT_STREQ(manager_->slotName, "ITEM");
      EXPECT_EQ(manager_->prefixMode, 21u);
      EXPECT_EQ(manager_->directRequested, 23u);
    }
    if (k.present && k.confirm) {
      EXPECT_EQ(xa::RecordedMessageBoxes().front().text.find("T24999"), 0u);
    }
  }
}

TEST_F(SystemFlowTest, ThePlayersItemIsDeletedAndTheGameSavedAgain) {
  struct Case {
    const char* name;
    int32_t code;
    std::map<uint32_t, uint32_t> results;
    std::vector<int> buttons;
    uint32_t result, declined, deviceLost;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
    bool cleared;
  };
  const std::map<uint32_t, uint32_t> good = {{133, 9}, {137, 15}, {101, 5}, {140, 9}};
  auto with = [&](uint32_t request, uint32_t result) {
    auto r = good;
    r[request] = result;
    return r;
  };
  const Case cases[] = {
      {"35 done", 35, good, {0, 0}, 1, 0, 0, {30171, 30155}, {133, 137, 101}, true},
      {"36 done", 36, good, {0, 0}, 1, 0, 0, {30172, 30155}, {133, 137, 101}, true},
      {"declined", 35, good, {1}, 0, 1, 0, {30171}, {}, false},
      {"device gone at the open", 35, with(133, 13), {0, 0}, 0, 0, 1, {30171, 30170}, {133, 140}, true},
      {"open failed", 35, with(133, 12), {0, 0}, 0, 0, 0, {30171, 30173}, {133, 140}, true},
      {"device gone at the delete",
       36,
       with(137, 17),
       {0, 0},
       0,
       0,
       1,
       {30172, 30170},
       {133, 137, 140},
       true},
      {"save failed", 35, with(101, 6), {0, 0}, 0, 0, 0, {30171, 30103}, {133, 137, 101}, true},
      {"device gone at the save", 35, with(101, 7), {0, 0}, 0, 0, 1, {30171, 30102}, {133, 137, 101}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    scriptedResults_ = k.results;
    manager_->deviceId = 4;
    uint8_t* record = GetPlayerRecord(2);
    ASSERT_NE(record, nullptr);
    std::memset(record, 0xEE, PlayerRecordLayout::kSize);
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, k.code), 1u);
    c.device = 8;
    c.slot = 2;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.declined, k.declined);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    EXPECT_EQ(manager_->deviceId, 4u);
    EXPECT_EQ(record[0] != 0xEE, k.cleared);
  }
}

}  // namespace

namespace {

TEST_F(SystemFlowTest, TheLoadFlowSignsInSelectsReadsAndMakesNewDataWhenAsked) {
  struct Case {
    const char* name;
    bool signedIn;
    std::map<uint32_t, uint32_t> results;
    int damage;
    bool inconsistent;
    std::vector<int> buttons;
    uint32_t result;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
    bool loaded;  // the image's store sections were applied
  };
  const std::map<uint32_t, uint32_t> good = {{106, 18}, {103, 9}, {101, 5}};
  auto with = [&](uint32_t request, uint32_t result) {
    auto r = good;
    r[request] = result;
    return r;
  };
  const Case cases[] = {
      {"loaded", true, good, -1, false, {0}, 1, {30112}, {106, 103}, true},
      {"nothing saved: new data",
       true,
       with(103, 12),
       -1,
       false,
       {0, 0},
       1,
       {30111, 30114},
       {106, 103, 101},
       false},
      {"damaged: new data", true, good, 7000, false, {0, 0}, 1, {30122, 30114}, {106, 103, 101}, false},
      {"damaged on the device: new data",
       true,
       with(103, 11),
       -1,
       false,
       {0, 0},
       1,
       {30122, 30114},
       {106, 103, 101},
       false},
      {"no device, then leave", true, with(106, 19), -1, false, {0}, 0, {30115}, {106}, false},
      {"not signed in, then leave", false, good, -1, false, {0, 0}, 0, {30116, 30115}, {}, false},
      {"inconsistent: repaired", true, good, -1, true, {0}, 1, {30529}, {106, 103}, true},
      {"inconsistent: declined", true, good, -1, true, {1, 0}, 0, {30529, 30347}, {106, 103}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    xa::SetSigninState(0, k.signedIn ? eXUserSigninState_SignedInLocally : eXUserSigninState_NotSignedIn);
    for (DWORD u = 1; u < 4; ++u) xa::SetSigninState(u, eXUserSigninState_NotSignedIn);
    if (k.inconsistent) CreateSystemServiceHub();
    const std::vector<uint8_t> image =
        PatternImage(uint8_t(k.requests.size() * 13 + k.messages.size()), k.inconsistent ? 1u << 4 : 0);
    readBytes_ = image;
    if (k.damage >= 0) readBytes_[size_t(k.damage)] ^= 0x08;
    const std::vector<uint8_t> before = StoreImage();
    scriptedResults_ = k.results;
    manager_->deviceData.ulDeviceFreeBytes = uint64_t(64) << 20;
    root_->head.words[RootHeadWord::kLoadedData] = 0;
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 4), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    const std::vector<uint8_t> after = StoreImage();
    const bool sectionOneLoaded =
        std::equal(after.begin() + SaveImageLayout::kSection1, after.begin() + SaveImageLayout::kSection2,
                   image.begin() + SaveImageLayout::kSection1);
    EXPECT_EQ(sectionOneLoaded, k.loaded);
    if (!k.loaded) {
      EXPECT_TRUE(std::equal(after.begin() + SaveImageLayout::kSection1,
                             after.begin() + SaveImageLayout::kSection2,
                             before.begin() + SaveImageLayout::kSection1));
    }
    EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedData], (k.result == 1 && !k.inconsistent) ? 1u : 0u);
    if (k.inconsistent) DestroySystemServiceHubSingleton();
  }
  xa::SetSigninState(0, eXUserSigninState_SignedInLocally);
}

TEST_F(SystemFlowTest, TheAutomaticLoadWaitsForASignInAndUsesTheChosenDevice) {
  xa::SetSigninState(0, eXUserSigninState_NotSignedIn);
  for (DWORD u = 1; u < 4; ++u) xa::SetSigninState(u, eXUserSigninState_NotSignedIn);
  const std::vector<uint8_t> image = PatternImage(77);
  readBytes_ = image;
  scriptedResults_ = {{103, StorageReadDone}};
  manager_->deviceId = 2;
  Answer({0});
  SystemFlowController c;
  ASSERT_EQ(StartAutoLoadFlow(&c), 1u);
  for (int f = 0; f < 30; ++f) DispatchSystemFlow(&c);
  EXPECT_EQ(c.flowCode, 6);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kSignInPromptWord], 1u);
  xa::SetSigninState(0, eXUserSigninState_SignedInLocally);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 1u);
  EXPECT_EQ(o.requests, std::vector<uint32_t>{103});  // no selector: the device is chosen
  EXPECT_EQ(o.messages, std::vector<uint32_t>{30112});
  // Without the gated word the automatic load starts nothing.
  root_->head.words[RootHeadWord::kGated] = 0;
  SystemFlowController d;
  EXPECT_EQ(StartAutoLoadFlow(&d), 0u);
  EXPECT_EQ(d.flowCode, 0);
  root_->head.words[RootHeadWord::kGated] = 1;
}

}  // namespace

namespace {

TEST_F(SystemFlowTest, TheVerifiedSaveChecksTheStoredRecordsFirst) {
  struct Case {
    const char* name;
    std::map<uint32_t, uint32_t> results;
    uint32_t result, deviceLost;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
  };
  const Case cases[] = {
      {"nothing differs", {{131, 21}, {138, 9}}, 1, 0, {}, {131, 138}},
      {"listing failed", {{131, 22}}, 0, 0, {30103}, {131}},
      {"device gone at the check", {{131, 21}, {138, 13}}, 0, 1, {30102}, {131, 138}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    scriptedResults_ = k.results;
    Answer({0});
    SystemFlowController c;
    ASSERT_EQ(StartFlow40(&c), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
  }
}

}  // namespace

namespace {

TEST_F(SystemFlowTest, ASaveOnAnotherDeviceWarnsAndChecksTheStoredRecordsFirst) {
  struct Case {
    const char* name;
    std::map<uint32_t, uint32_t> results;
    std::vector<int> buttons;
    uint32_t result;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
  };
  const std::map<uint32_t, uint32_t> good = {{106, 18}, {100, 1}, {131, 21}, {138, 9}, {101, 5}};
  auto with = [&](uint32_t request, uint32_t result) {
    auto r = good;
    r[request] = result;
    return r;
  };
  const Case cases[] = {
      {"checked, then overwritten",
       good,
       {0, 0, 0, 0},
       1,
       {30108, 30169, 30109, 30106},
       {106, 100, 131, 138, 101}},
      {"the listing failed", with(131, 22), {0, 0, 0, 0}, 0, {30108, 30169, 30103, 30107}, {106, 100, 131}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    scriptedResults_ = k.results;
    manager_->deviceId = 4;
    manager_->deviceData.ulDeviceFreeBytes = uint64_t(64) << 20;
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
    c.deviceMustMatch = 1;
    c.device = 9;  // the device the saved data were loaded from
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
  }
}

}  // namespace

namespace {

// The request operations: the code each starts, the words it hands over,
// the choice and text rules, and the controller's refusal while a flow runs.
TEST_F(SystemFlowTest, EachRequestStartsItsFlowWithItsWords) {
  uint8_t buffer[8] = {};
  struct Case {
    const char* name;
    uint32_t (*request)(SystemFlowController*, uint8_t*);
    int32_t code;
    uint32_t hubMode, altTexts;
  };
  const Case cases[] = {
      {"1A", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow1A(c); }, 1, 1, 0},
      {"1B", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow1B(c); }, 1, 1, 1},
      {"2A", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow2A(c); }, 2, 1, 0},
      {"2B", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow2B(c); }, 2, 1, 1},
      {"3", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow3(c); }, 3, 1, 0},
      {"4", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow4(c); }, 4, 1, 0},
      {"5", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow5(c); }, 5, 1, 0},
      {"11", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow11(c, 1); }, 11, 1, 0},
      {"17", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow17(c, 0); }, 17, 0, 0},
      {"24", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow24(c, 1); }, 24, 1, 0},
      {"30", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow30(c, 0); }, 30, 0, 0},
      {"12", [](SystemFlowController* c, uint8_t* b) { return RequestSystemFlow12(c, 1, b, 8); }, 12, 1, 0},
      {"13", [](SystemFlowController* c, uint8_t* b) { return RequestSystemFlow13(c, 0, b, 8); }, 13, 0, 0},
      {"25", [](SystemFlowController* c, uint8_t* b) { return RequestSystemFlow25(c, 1, b, 8); }, 25, 1, 0},
      {"26", [](SystemFlowController* c, uint8_t* b) { return RequestSystemFlow26(c, 0, b, 8); }, 26, 0, 0},
      {"31", [](SystemFlowController* c, uint8_t* b) { return RequestSystemFlow31(c, 1, b, 8); }, 31, 1, 0},
      {"32", [](SystemFlowController* c, uint8_t* b) { return RequestSystemFlow32(c, 0, b, 8); }, 32, 0, 0},
      {"18", [](SystemFlowController* c, uint8_t* b) { return RequestSystemFlow18(c, 1, b, 8, 77); }, 18, 1,
       0},
      {"19", [](SystemFlowController* c, uint8_t* b) { return RequestSystemFlow19(c, 0, b, 8, 77); }, 19, 0,
       0},
      {"38", [](SystemFlowController* c, uint8_t*) { return RequestSystemFlow38(c, 1, 77); }, 38, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SystemFlowController c;
    c.flowStep = 9;  // left by an earlier flow
    c.hubMode = 1 - k.hubMode;
    c.altTexts = 1 - k.altTexts;
    c.deviceMustMatch = 1;
    ASSERT_EQ(k.request(&c, buffer), 1u);
    EXPECT_EQ(c.flowCode, k.code);
    EXPECT_EQ(c.flowStep, 0u);
    EXPECT_EQ(c.hubMode, k.hubMode);
    if (k.code <= 2) {
      EXPECT_EQ(c.altTexts, k.altTexts);
      // Only the two requests of flow 1 clear the device-must-match word.
      EXPECT_EQ(c.deviceMustMatch, k.code == 1 ? 0u : 1u);
    }
    const bool transfer = (k.code >= 12 && k.code <= 13) || (k.code >= 18 && k.code <= 19) ||
                          (k.code >= 25 && k.code <= 26) || (k.code >= 31 && k.code <= 32);
    if (transfer) {
      EXPECT_EQ(c.transferBuffer, buffer);
      EXPECT_EQ(c.transferLength, 8u);
    }
    if (k.code == 18 || k.code == 19 || k.code == 38) {
      EXPECT_EQ(c.storageCommand, 77u);
    }
  }
}

TEST_F(SystemFlowTest, ContentRequestsPickTheirCodeByChoiceAndNameTheItem) {
  struct Case {
    int32_t choice;
    int32_t code910, code2223, code3536;
  };
  const Case cases[] = {{0, 10, 23, 35}, {1, 9, 22, 36}, {-1, 9, 22, 36}, {7, 9, 22, 36}};
  manager_->deviceId = 4;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.choice);
    SystemFlowController a;
    ASSERT_EQ(RequestContentFlow9Or10(&a, 1, 5, k.choice, "SAVE 5", 2000, 21, 22, 23), 1u);
    EXPECT_EQ(a.flowCode, k.code910);
    EXPECT_EQ(a.hubMode, 1u);
    EXPECT_EQ(a.slot, 5);
    EXPECT_STREQ(a.displayName, "SAVE 5");
    EXPECT_EQ(a.byteCount, 2000u);
    EXPECT_EQ(a.storageParams[0], 21u);
    EXPECT_EQ(a.storageParams[1], 22u);
    EXPECT_EQ(a.storageParams[2], 23u);
    EXPECT_EQ(a.device, 4u) << "the manager's device, checked silently";
    EXPECT_EQ(a.useSelector, 0u);
    SystemFlowController b;
    ASSERT_EQ(RequestContentFlow22Or23(&b, 0, 2, k.choice, nullptr, 10, 0, 0, 0), 1u);
    EXPECT_EQ(b.flowCode, k.code2223);
    EXPECT_EQ(b.hubMode, 0u);
    EXPECT_STREQ(b.displayName, md::kContentFlowTextB);
    SystemFlowController d;
    d.byteCount = 99;
    d.storageParams[0] = 99;
    ASSERT_EQ(RequestContentFlow35Or36(&d, 1, 3, 44, k.choice), 1u);
    EXPECT_EQ(d.flowCode, k.code3536);
    EXPECT_EQ(d.slot, 3);
    EXPECT_EQ(d.byteCount, 0u);
    EXPECT_EQ(d.storageParams[0], 0u);
    EXPECT_EQ(d.storageParams[1], 44u);
    EXPECT_EQ(d.storageParams[2], 1u);
  }
  // Without a text each operation names the item with its own default.
  SystemFlowController c;
  ASSERT_EQ(RequestContentFlow9Or10(&c, 0, 1, 1, nullptr, 1, 0, 0, 0), 1u);
  EXPECT_STREQ(c.displayName, md::kContentFlowTextA);
  EXPECT_STRNE(md::kContentFlowTextA, md::kContentFlowTextB);
  // A text that does not fit leaves no name, not the previous request's.
  c.flowCode = 0;
  const std::string tooLong(sizeof c.displayName, 'X');
  ASSERT_EQ(RequestContentFlow9Or10(&c, 0, 1, 1, tooLong.c_str(), 1, 0, 0, 0), 1u);
  EXPECT_STREQ(c.displayName, "");
  const std::string fits(sizeof c.displayName - 1, 'Y');
  c.flowCode = 0;
  ASSERT_EQ(RequestContentFlow22Or23(&c, 0, 1, 1, fits.c_str(), 1, 0, 0, 0), 1u);
  EXPECT_EQ(std::string(c.displayName), fits);
}

TEST_F(SystemFlowTest, OwnerRequestsKeepTheMessageRoadAndRequestsWaitForTheRunningFlow) {
  SystemFlowController c;
  ASSERT_EQ(RequestSystemFlow11(&c, 1), 1u);
  // Every request is refused while flow 11 runs; its words stay.
  c.flowStep = 3;
  uint8_t buffer[4] = {};
  EXPECT_EQ(RequestSystemFlow41(&c), 0u);
  EXPECT_EQ(RequestSystemFlow1A(&c), 0u);
  EXPECT_EQ(RequestSystemFlow19(&c, 0, buffer, 4, 5), 0u);
  EXPECT_EQ(RequestContentFlow9Or10(&c, 0, 2, 1, "OTHER", 1, 2, 3, 4), 0u);
  EXPECT_EQ(RequestContentFlow35Or36(&c, 0, 2, 1, 1), 0u);
  EXPECT_EQ(c.flowCode, 11);
  EXPECT_EQ(c.flowStep, 3u);
  EXPECT_EQ(c.hubMode, 1u);
  EXPECT_EQ(c.transferBuffer, nullptr);
  EXPECT_STREQ(c.displayName, "");
  // Once it ended, flows 41 and 42 start and keep the message road.
  c.flowCode = 0;
  ASSERT_EQ(RequestSystemFlow41(&c), 1u);
  EXPECT_EQ(c.flowCode, 41);
  EXPECT_EQ(c.flowStep, 0u);
  EXPECT_EQ(c.hubMode, 1u);
  DispatchSystemFlow(&c);
  EXPECT_EQ(c.flowCode, 0) << "the owner's operation ends the flow";
  ASSERT_EQ(RequestSystemFlow42(&c), 1u);
  EXPECT_EQ(c.flowCode, 42);
  EXPECT_EQ(c.hubMode, 1u);
  EXPECT_EQ(RequestSystemFlow41(nullptr), 0u);
  EXPECT_EQ(RequestContentFlow22Or23(nullptr, 0, 0, 0, nullptr, 0, 0, 0, 0), 0u);
}

// A requested store and a requested read run through the storage manager
// with the request's words.
TEST_F(SystemFlowTest, RequestedFlowsRunTheirMachines) {
  scriptedResults_ = {{113, 5}};
  manager_->deviceId = 4;
  manager_->deviceData.ulDeviceFreeBytes = uint64_t(64) << 20;
  {
    SystemFlowController c;
    ASSERT_EQ(RequestContentFlow9Or10(&c, 0, 5, 1, nullptr, 2000, 21, 22, 23), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, 1u);
    EXPECT_EQ(o.requests, std::vector<uint32_t>{113});
    EXPECT_EQ(manager_->slotNumber, 5);
    EXPECT_STREQ(manager_->slotName, md::kContentFlowTextA);
    EXPECT_EQ(manager_->prefixMode, 21u);
    EXPECT_EQ(manager_->prefixVariant, 22u);
    EXPECT_EQ(manager_->directRequested, 23u);
  }
  scriptedResults_ = {{123, 9}};
  {
    std::vector<uint8_t> data(16);
    SystemFlowController c;
    ASSERT_EQ(RequestSystemFlow19(&c, 0, data.data(), uint32_t(data.size()), 77), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, 1u);
    EXPECT_EQ(o.requests, std::vector<uint32_t>{123});
    EXPECT_EQ(manager_->seekOffset, 77);
  }
}

}  // namespace
