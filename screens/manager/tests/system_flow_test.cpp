// The system flows on the storage manager (performed on the test thread as
// its thread would) and the console's scripted screens: per flow a table of
// scripts giving the result, the declined and device-lost words, the
// messages in order, the storage requests in order, and the hold bits clear
// at the end; failing screens and listener closes end; a start during a
// flow is refused.
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/tests/system_flow_fixture.h"

namespace md = manager_data;

namespace {

// Runs flow code 1 against an empty device. In the third row the answers 1, 1, 0, 0 mean: do not
// save, go back, create the data, close the saved notice. Going back does not repeat the first
// question; the flow continues straight to the device selector.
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
      {"new saved data",
       {0, 0, 0},
       false,
       1,
       {md::kMsgSaveGameQuestion, md::kMsgNoSaveCreateQuestion, md::kMsgGameSaved},
       {106, 100, 101}},
      {"no, then leave without saving",
       {1, 0},
       false,
       0,
       {md::kMsgSaveGameQuestion, md::kMsgGameNotSavedGoOn},
       {}},
      {"no, then back to saving",
       {1, 1, 0, 0},
       false,
       1,
       {md::kMsgSaveGameQuestion, md::kMsgGameNotSavedGoOn, md::kMsgNoSaveCreateQuestion, md::kMsgGameSaved},
       {106, 100, 101}},
      {"the selector cancelled, then leave",
       {0, 0},
       true,
       0,
       {md::kMsgSaveGameQuestion, md::kMsgGameNotSavedGoOn},
       {106}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    // Saved files, device list and chosen device are all wiped per row. Otherwise a row following
    // a successful save would find that data and get the overwrite question instead of the create
    // question.
    std::filesystem::remove_all(dir_ / "user");
    xa::ResetStorageDevices();
    manager_->deviceId = 0;
    xa::DeviceSelectorScript selector;
    // A cancelled selector stops the chain after request 106, so neither the search (100) nor the
    // write (101) is posted.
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
    ExpectSeen(o, k.messages, k.requests);
    if (k.result == 1) {
      // Exactly the image's bytes were written.
      EXPECT_EQ(ReadMainSave(), CurrentImage());
    }
  }
}

// A save of the game counts as under way (a close lets it finish) from its
// start, through its notices and its question, until its write has been
// performed, and no longer after it (its saved box aside); while its
// question is up it waits for the player. Another flow is no save.
TEST_F(SystemFlowTest, ASaveIsUnderWayUntilItsWriteWasPerformed) {
  // Code 2 goes without the device selector, so a device has to be chosen beforehand.
  manager_->deviceId = xa::kDefaultStorageDeviceId;
  {
    // The free-space flow is started but never stepped; the inner scope destroys its controller
    // before the save begins, so that it cannot affect the checks below.
    SystemFlowController other;
    ASSERT_EQ(StartFreeSpaceFlow(&other, 16), 1u);
    EXPECT_EQ(SavedGameWriteUnderWay(), 0u);
  }
  SystemFlowController c;
  EXPECT_EQ(SavedGameWriteUnderWay(), 0u);
  ASSERT_EQ(StartSystemFlow(&c, 2), 1u);
  bool written = false;
  bool waitedForThePlayer = false;
  // Run cannot be used here, since the under-way word has to be compared before every step. This
  // loop repeats its work for a flow without a hub: perform the request, press A on odd frames,
  // poll the screens, step the flow.
  for (int frame = 0; frame < kFrameLimit && c.flowCode != 0; ++frame) {
    // Checked at the top of the frame, before any request is performed. When request 101 is
    // performed in frame n, frame n still expects 1 and frame n + 1 expects 0, although the flow
    // is then still showing its saved notice.
    EXPECT_EQ(SavedGameWriteUnderWay(), written ? 0u : 1u) << "frame " << frame;
    if (!written && SavedGameWriteWaitsForPlayer() != 0) waitedForThePlayer = true;
    if (manager_->pending.load() != 0) {
      // The code is read before the request runs, and the flag latches, so a later request cannot
      // turn it back.
      written = written || manager_->requestCode == 101;
      manager_->RunPendingRequest();
    }
    XINPUT_GAMEPAD pad;
    pad.wButtons = frame % 2 != 0 ? XINPUT_GAMEPAD_A : WORD{0};
    xa::SetScriptedPad(0, pad);
    xa::PollSystemUi();
    DispatchSystemFlow(&c);
  }
  EXPECT_TRUE(written);
  EXPECT_TRUE(waitedForThePlayer);  // "no saved game: create one?"
  EXPECT_EQ(c.result, 1u);
  EXPECT_EQ(SavedGameWriteUnderWay(), 0u);
  EXPECT_EQ(SavedGameWriteWaitsForPlayer(), 0u);
}

// The blocks build on each other: the first save creates the data that the later ones find, and
// each block changes one store byte so that the device's contents can be told from the store's.
TEST_F(SystemFlowTest, SavingOverExistingDataAsksFirstAndCodeTwoAsksNothing) {
  Answer({0, 0, 0});
  {
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
    ASSERT_EQ(Run(&c).result, 1u);
  }
  const uint32_t device = manager_->deviceId;
  // A zero id would mean that the first save chose no device, and the check at the end that code 2
  // keeps the device would prove nothing.
  ASSERT_NE(device, 0u);
  // Without a new value the earlier save would already equal the current image, and the comparison
  // would hold even if nothing had been written.
  gPlayerRecordStore->headWords[3] = 0x33;
  {
    SystemFlowController c;
    Answer({0, 0, 0});
    ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, 1u);
    EXPECT_EQ(o.messages,
              (std::vector<uint32_t>{md::kMsgSaveGameQuestion, md::kMsgSaveOverQuestion, md::kMsgGameSaved}));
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
    EXPECT_EQ(o.messages, (std::vector<uint32_t>{md::kMsgSaveGameQuestion, md::kMsgSaveOverQuestion,
                                                 md::kMsgGameNotSavedGoOn}));
    EXPECT_EQ(o.requests, (std::vector<uint32_t>{106, 100}));
    // The device still holds the image with 0x33 at this byte while the store now has 0x44, so a
    // difference shows that the declined overwrite left the old data in place.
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
    EXPECT_EQ(o.messages, (std::vector<uint32_t>{md::kMsgGameSaved}));
    // No request 106: the device chosen by the first save is reused. The search (100) still runs,
    // but finding data raises no overwrite question.
    EXPECT_EQ(o.requests, (std::vector<uint32_t>{100, 101}));
    EXPECT_EQ(ReadMainSave(), CurrentImage());
    EXPECT_EQ(manager_->deviceId, device);
  }
}

// The messages of this flow go through the request hub, so the buttons are queued in hubAnswers_
// and not with the console's message boxes.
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
      {"backs out, then gives up",
       false,
       {2, -1},
       nullptr,
       {0, 0},
       0,
       {md::kMsgNotSignedInGoOn, md::kMsgNoDeviceGoOn},
       1},
      {"backs out, then tries again and signs in",
       false,
       {2, -1},
       nullptr,
       {1},
       0,
       {md::kMsgNotSignedInGoOn},
       2},
      {"the screen never opens",
       false,
       {},
       "XShowSigninUI",
       {0, 0},
       0,
       {md::kMsgNotSignedInGoOn, md::kMsgNoDeviceGoOn},
       0},
      {"the listener never closes",
       false,
       {2, -1},
       "CloseHandle",
       {0, 0},
       0,
       {md::kMsgNotSignedInGoOn, md::kMsgNoDeviceGoOn},
       1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    xa::ClearInjectedErrors();
    xa::SetSigninState(0, k.signedIn ? eXUserSigninState_SignedInLocally : eXUserSigninState_NotSignedIn);
    xa::SetSigninScript(k.screen);
    // The count of 1,048,576 is far beyond the 5000-frame limit, so the call keeps failing for as
    // long as the flow can run.
    if (k.failingApi != nullptr) xa::InjectError(k.failingApi, ERROR_FUNCTION_FAILED, 1 << 20);
    if (hub_ == nullptr) CreateHub();
    // One hub serves all rows. It is reset along with hubAnswered_; a flag left set by the
    // previous row would make HubFrame pass over the first question of this one.
    ResetRequestHub(hub_);
    hubAnswered_ = false;
    hubAnswers_ = k.buttons;
    SystemFlowController c;
    ASSERT_EQ(StartSignInCheckFlow(&c), 1u);
    if (std::string(k.name) == "backs out, then tries again and signs in") {
      // The second screen signs the user in.
      Outcome o;
      // Steps the flow by hand until the first sign-in screen has been counted, then swaps the
      // script. The first screen therefore backs out and the second, reached by answering 1 to the
      // notice, signs in. The hub is not driven here, so its question waits for Run.
      for (int f = 0; f < kFrameLimit && c.flowCode != 0 && xa::SigninScreenCount() < 1; ++f) {
        xa::PollSystemUi();
        DispatchSystemFlow(&c);
      }
      xa::SetSigninScript({2, 0});
      o = Run(&c);
      ExpectEnded(c, o);
      // The expected result for this row is stated here and not taken from the table; the number
      // of screens still comes from the table.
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
  // Step and buffer address are remembered to show that a refused start neither rewinds the
  // running flow nor replaces its buffer.
  const uint32_t step = c.flowStep;
  uint8_t* buffer = c.buffer;
  EXPECT_EQ(StartSystemFlow(&c, 3), 0u);
  EXPECT_EQ(StartSignInCheckFlow(&c), 0u);
  EXPECT_EQ(StartFirstContentDeviceSelect(&c, 0, 100), 0u);
  EXPECT_EQ(StartStorageCommandFlow(&c, 0, 1), 0u);
  EXPECT_EQ(c.flowCode, 1);
  EXPECT_EQ(c.flowStep, step);
  EXPECT_EQ(c.buffer, buffer);
  // The flow is finished from where it stood and must still succeed, which shows that the four
  // refused starts left no trace in it.
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 1u);
  // Codes outside 1..42 start nothing.
  EXPECT_EQ(StartSystemFlow(&c, 0), 0u);
  EXPECT_EQ(StartSystemFlow(&c, md::kMaxFlowCode + 1), 0u);
  EXPECT_EQ(c.flowCode, 0);
}

// Setting the heap answers the index that was in force before, so a caller can restore it: first
// the last heap, then 1. A null controller answers 0.
TEST_F(SystemFlowTest, TheFlowHeapIsSetAndTheOldOneAnswered) {
  SystemFlowController c;
  EXPECT_EQ(c.bufferHeap, int32_t(LastHeapIndex()));
  EXPECT_EQ(SetSystemFlowHeap(&c, 1), int32_t(LastHeapIndex()));
  EXPECT_EQ(c.bufferHeap, 1);
  EXPECT_EQ(SetSystemFlowHeap(&c, 2), 1);
  EXPECT_EQ(SetSystemFlowHeap(nullptr, 2), 0);
}

// The owner that deletes its controller through the base's deleting
// destructor runs the controller's whole destructor: the buffer it held is
// given back and the storage manager no longer lists into it.
TEST_F(SystemFlowTest, TheDeletingDestructorEndsTheWholeController) {
  // Bit 0 of the flags decides whether the destructor also frees the memory. The controller has to
  // be torn down in both cases.
  for (const uint32_t flags : {1u, 0u}) {
    SCOPED_TRACE(flags);
    // The controller is built in a block from the engine's heap because flag 1 makes the deleting
    // destructor return that block itself; a local object could not be used for that.
    void* memory = AllocHeapBlock(uint32_t(sizeof(SystemFlowController)), kAllocObject);
    ASSERT_NE(memory, nullptr);
    auto* c = new (memory) SystemFlowController();
    AllocateFlowBuffer(c, c->bufferHeap);
    ASSERT_NE(c->buffer, nullptr);
    // The manager now points into the controller's own contentList. If the destructor left that
    // pointer in place, it would refer to destroyed memory.
    StorageSetSlotTable(manager_.get(), &c->contentList);
    EXPECT_EQ(DualHandlerDeletingDtor(c, flags), c);
    EXPECT_EQ(manager_->slotTable, nullptr);
    if ((flags & 1) == 0) HeapFree(memory, kAllocObject);  // flag 0 leaves the memory to its owner
  }
  EXPECT_EQ(DualHandlerDeletingDtor(nullptr, 1), nullptr);
}

TEST_F(SystemFlowTest, AFlowWithoutRoomForItsBufferEndsWithResultZero) {
  // An owner whose data do not fit the flow heap.
  class HugeOwner final : public SystemFlowController {
   public:
    // Nearly 2 GiB (2,147,483,632 bytes), so the allocation of the load buffer cannot succeed.
    uint32_t LoadSize() override { return 0x7FFFFFF0u; }
  } c;
  // The start is accepted all the same. The missing memory comes to light while the flow runs,
  // which must then end with result 0 before posting any storage request.
  ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 0u);
  EXPECT_EQ(o.requests, std::vector<uint32_t>{});
}

TEST_F(SystemFlowTest, StorageCommandsEndOnEveryResult) {
  struct Case {
    uint32_t storageResult;
    uint32_t result;
    uint32_t deviceLost;
    std::vector<uint32_t> messages;
  };
  // Among these endings 9 is the one that gives result 1, and 13 is the one that also raises
  // deviceLost. Both the lost device and the plain failures show the same text.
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
      // The two codes differ in the request they post, 110 for 38 and 111 for 39; every ending is
      // expected to be handled alike.
      const uint32_t request = code == 38 ? 110 : 111;
      scriptedResults_ = {{request, k.storageResult}};
      SystemFlowController c;
      if (code == 38) {
        ASSERT_EQ(StartStorageCommandFlow(&c, 0, 4321), 1u);
      } else {
        ASSERT_EQ(StartSystemFlow(&c, 39), 1u);
        // StartSystemFlow takes no command value, so for code 39 it is filled in between the start
        // and the first step. Code 38 receives it through its start function.
        c.storageCommand = 4321;
      }
      const Outcome o = Run(&c);
      ExpectEnded(c, o);
      // The scripted ending replaces the request's work, so the offset found here was handed to
      // the manager by the flow itself before the request was performed.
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
  ASSERT_EQ(StartStorageCommandFlow(&c, 0, 8), 1u);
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
  // Request 120 opens, 124 removes and 140 closes the sequence. Endings 9 and 11 of the open both
  // lead on to 124, where 15 is the success. A failed open skips 124, as in {120, 13}: requests
  // 120 and 140, device lost.
  const Case cases[] = {
      {"updated", {{120, 9}, {124, 15}, {140, 9}}, 1, 0, {md::kMsgContentRead}, {120, 124, 140}},
      {"updated after a repair",
       {{120, 11}, {124, 15}, {140, 9}},
       1,
       0,
       {md::kMsgContentRead},
       {120, 124, 140}},
      {"gone at the open", {{120, 13}, {140, 9}}, 0, 1, {md::kMsgDeviceRemoved}, {120, 140}},
      {"failed at the open", {{120, 10}, {140, 9}}, 0, 0, {md::kMsgDeviceUnusable}, {120, 140}},
      {"gone at the removal",
       {{120, 9}, {124, 17}, {140, 9}},
       0,
       1,
       {md::kMsgDeviceRemoved},
       {120, 124, 140}},
      {"failed at the removal",
       {{120, 9}, {124, 16}, {140, 9}},
       0,
       0,
       {md::kMsgDeviceUnusable},
       {120, 124, 140}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    scriptedResults_ = k.results;
    // The manager's device (5) and the controller's (9) differ on purpose; with equal ids the
    // check that the flow puts the manager's device back would hold even without a switch.
    manager_->deviceId = 5;
    SystemFlowController c;
    c.device = 9;
    ASSERT_EQ(StartContentUpdateFlow(&c, 0, 3), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    ExpectSeen(o, k.messages, k.requests);
    EXPECT_EQ(manager_->deviceId, 5u) << "the device is switched back";
    EXPECT_EQ(manager_->slotNumber, 3);
    EXPECT_STREQ(manager_->slotName, md::kContentUpdateName);
  }
}

TEST_F(SystemFlowTest, TheFreeSpaceCheckAsksTheDeviceAndReportsTheMissingSize) {
  CreateHub();
  // The device's free bytes as the (scripted) device check leaves them.
  manager_->deviceData.ulDeviceFreeBytes = kRoomyDeviceBytes;
  const uint64_t free = StorageGetDeviceFreeBytes(manager_.get());
  // Makes sure the sizes used below fall on the intended sides of the 64 MiB set above: content of
  // 1000 bytes fits, and content of almost 4 GiB does not.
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
    // Puts the hub's text at the no-message value, so that a text left by the previous row cannot
    // pass for one posted by this flow.
    hub_->textId = kServiceNoText;
    hubAnswered_ = false;
    // Both requests get the same ending, so the script does not decide which one is used; the
    // outcome's request list shows it.
    scriptedResults_ = {{107, k.deviceResult}, {109, k.deviceResult}};
    SystemFlowController c;
    ASSERT_EQ(StartFreeSpaceFlow(&c, k.bytes), 1u);
    // Set after the start and before the first step. It makes the flow post 107 in place of the
    // silent 109.
    if (k.selector) c.useSelector = 1;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.requests, std::vector<uint32_t>{k.selector ? 107u : 109u});
    const bool fits = free >= CalcContentSize(manager_.get(), k.bytes);
    const bool chosen = k.deviceResult == StorageDeviceChosen;
    // Success needs both a chosen device and enough room. With the selection refused the result is
    // 0 too, but no message is posted, because the size was not the reason.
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
  RunRecordDeleteRequest(&c);
  EXPECT_EQ(c.flowStep, 0u);
  manager_->RunPendingRequest();
  RunRecordDeleteRequest(&c);
  EXPECT_EQ(c.flowStep, 1u);
  EXPECT_EQ(manager_->requestCode, 139u);
  RunRecordDeleteRequest(&c);
  EXPECT_EQ(c.flowStep, 1u);  // still busy
  // Ends the request by hand, status first and pending last, since a cleared pending word tells
  // the flow that the status can be read.
  manager_->status.store(9);
  manager_->pending.store(0);
  // One call takes the step from 1 to 2 and the next from 2 to 3, where the flow code is cleared
  // and the flow counts as settled.
  RunRecordDeleteRequest(&c);
  RunRecordDeleteRequest(&c);
  EXPECT_EQ(c.flowStep, 3u);
  EXPECT_EQ(c.flowCode, 0);
  EXPECT_EQ(IsFlowSettled(&c), 1u);
  // 138 posts at once.
  c.flowStep = 0;
  c.settled = 0;
  RunRecordCheckRequest(&c);
  EXPECT_EQ(c.flowStep, 1u);
  EXPECT_EQ(manager_->requestCode, 138u);
  manager_->pending.store(0);
  for (int i = 0; i < 3; ++i) RunRecordCheckRequest(&c);
  EXPECT_EQ(c.flowStep, 3u);
  EXPECT_EQ(c.settled, 1u);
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
  // A failed load returns to the beginning, not to a plain exit. With answers 0, 0, 1 the player
  // accepts, closes the failure notice and declines the repeated question, which is why 106 stands
  // on both sides of 103. The read ending selects the notice, and just 13 sets deviceLost.
  const Case cases[] = {
      {"loaded", 9, -1, {0, 0}, 1, 0, {md::kMsgLoadSaveQuestion, md::kMsgGameLoaded}, {106, 103}, true},
      {"no to the question", 9, -1, {1}, 0, 0, {md::kMsgLoadSaveQuestion}, {106}, false},
      {"one changed byte, then no",
       9,
       4000,
       {0, 0, 1},
       0,
       0,
       {md::kMsgLoadSaveQuestion, md::kMsgSaveDamaged, md::kMsgLoadSaveQuestion},
       {106, 103, 106},
       false},
      {"read failed, then no",
       10,
       -1,
       {0, 0, 1},
       0,
       0,
       {md::kMsgLoadSaveQuestion, md::kMsgLoadFailedBackupNext, md::kMsgLoadSaveQuestion},
       {106, 103, 106},
       false},
      {"damaged on the device, then no",
       11,
       -1,
       {0, 0, 1},
       0,
       0,
       {md::kMsgLoadSaveQuestion, md::kMsgSaveDamaged, md::kMsgLoadSaveQuestion},
       {106, 103, 106},
       false},
      {"not found, then no",
       12,
       -1,
       {0, 0, 1},
       0,
       0,
       {md::kMsgLoadSaveQuestion, md::kMsgNoSaveOnDevice, md::kMsgLoadSaveQuestion},
       {106, 103, 106},
       false},
      {"device gone, then no",
       13,
       -1,
       {0, 0, 1},
       0,
       1,
       {md::kMsgLoadSaveQuestion, md::kMsgDeviceRemovedWhileLoading, md::kMsgLoadSaveQuestion},
       {106, 103, 106},
       false},
      {"another ending, then no",
       6,
       -1,
       {0, 0, 1},
       0,
       0,
       {md::kMsgLoadSaveQuestion, md::kMsgLoadFailedBackupNext, md::kMsgLoadSaveQuestion},
       {106, 103, 106},
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    // The seed varies with the read ending, for example 9 * 7 = 63. PatternImage alters the store
    // after building the image, so the two differ before the load and an applied image can be
    // recognised.
    const std::vector<uint8_t> image = PatternImage(uint8_t(k.readResult * 7));
    readBytes_ = image;
    // The read still reports success in that row, so the flow has to discover the changed byte
    // from the image itself.
    if (k.damage >= 0) readBytes_[size_t(k.damage)] ^= 0x10;
    // Taken after PatternImage, which writes to the store; taken earlier, it would not match an
    // untouched store at the end.
    const std::vector<uint8_t> before = StoreImage();
    scriptedResults_ = {{106, StorageDeviceChosen}, {103, k.readResult}};
    // Cleared per row, as a successful load sets it to 1 and the failing rows must leave it at 0.
    root_->head.words[RootHeadWord::kLoadedData] = 0;
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 3), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    ExpectSeen(o, k.messages, k.requests);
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
  // The options of a load end up as percentages in the record host, which must therefore exist
  // before the flow runs.
  CreateSoundSystem(0);
  ASSERT_NE(gRecordHost, nullptr);
  // The mask 1 << 4 makes the image ask for a content key that is not installed. The bytes
  // themselves are intact, so it is the consistency check that refuses the image, not the damage
  // check.
  const std::vector<uint8_t> image = PatternImage(40, 1u << 4);
  readBytes_ = image;
  // The options already stored differ from the image's.
  uint8_t* settings = GetRecordStoreStatics() + RecordStaticsLayout::kDefaultSettings;
  const uint8_t stored[3] = {3, 4, 5};
  settings[md::kOptionByteFirstLevel] = stored[0];
  settings[md::kOptionByteSecondLevel] = stored[1];
  settings[md::kOptionByteLaterLevels] = stored[2];
  // Taken after the three option bytes are written, so that they belong to the state the refused
  // load must preserve.
  const std::vector<uint8_t> before = StoreImage();
  ASSERT_NE(before, image);
  // Starts the percentages at 0, so the values compared at the end must have been set during this
  // flow.
  for (uint32_t slot = 0; slot < 4; ++slot) SetPercentSlot(gRecordHost, slot, 0);
  scriptedResults_ = {{106, StorageDeviceChosen}, {103, StorageReadDone}};
  Answer({0, 0});
  SystemFlowController c;
  ASSERT_EQ(StartSystemFlow(&c, 3), 1u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  // The result is 1 even though the image was refused; loadOutcome 3 and the mismatch message are
  // what set this ending apart from a real load.
  EXPECT_EQ(o.result, 1u);
  EXPECT_EQ(c.loadOutcome, 3u);
  EXPECT_EQ(o.messages, (std::vector<uint32_t>{md::kMsgLoadSaveQuestion, md::kMsgSaveMismatch}));
  // Nothing stored is lost: the refused image never reaches the store.
  EXPECT_EQ(StoreImage(), before);
  const auto pct = [](uint8_t byte) {
    return uint32_t(int32_t(float(byte) * md::kOptionScaleA * md::kOptionScaleB));
  };
  // Three bytes feed four slots: 3 goes to slot 0, 4 to slot 1, and 5 to both slots 2 and 3. They
  // are the bytes already stored, not those of the image.
  const uint32_t expected[4] = {pct(stored[0]), pct(stored[1]), pct(stored[2]), pct(stored[2])};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gRecordHost->userPercent[i], expected[i]) << i;
  DestroySoundSystem();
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
  // Changes one ending of the successful script, so that each failing row shows how far the chain
  // 108, 103, 131, 138 gets before it stops.
  auto with = [&](uint32_t request, uint32_t result) { return Replaced(good, request, result); };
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
    // Signs out the four users first, because the sign-ins of the previous row would otherwise add
    // to the count this flow depends on.
    for (DWORD u = 0; u < 4; ++u) xa::SetSigninState(u, eXUserSigninState_NotSignedIn);
    for (int u : k.signedIn) xa::SetSigninState(DWORD(u), eXUserSigninState_SignedInLocally);
    const std::vector<uint8_t> image = PatternImage(uint8_t(k.requests.size() * 11 + 1));
    readBytes_ = image;
    // The read reports success but the image is altered, so the flow must stop after 103 and never
    // reach the listing, 131.
    if (k.damage >= 0) readBytes_[size_t(k.damage)] ^= 0x22;
    scriptedResults_ = k.results;
    for (uint32_t w : {RootHeadWord::kActiveUser, RootHeadWord::kLoadedUser, RootHeadWord::kAutoLoad,
                       RootHeadWord::kLoadedData}) {
      // Zero differs from the 0xFFFFFFFF expected for the active user after a failure, so that
      // value must have been written by the flow.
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
      // The user's index is stored, not a count: with user 2 signed in alone, both words become 2.
      EXPECT_EQ(root_->head.words[RootHeadWord::kActiveUser], user);
      EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedUser], user);
      EXPECT_EQ(root_->head.words[RootHeadWord::kAutoLoad], 1u);
      EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedData], 1u);
      // The store holds the image apart from the bytes the profile writes.
      std::vector<uint8_t> loaded = StoreImage();
      const size_t statics = SaveImageLayout::kStatics;
      EXPECT_EQ(0,
                std::memcmp(loaded.data() + SaveImageLayout::kStoreBlock,
                            image.data() + SaveImageLayout::kStoreBlock, SaveImageLayout::kStoreBlockSize));
      for (int i = 0; i < 4; ++i) {
        // These bytes are expected to come from the controller's copy of the profile, so they are
        // left out of the comparison with the image and checked one by one.
        EXPECT_EQ(loaded[statics + RecordStaticsLayout::kUserFlagBytes + i], c.userFlags[i]);
      }
      EXPECT_EQ(loaded[statics + RecordStaticsLayout::kUserOptionByte], c.userFlag);
    } else {
      EXPECT_EQ(root_->head.words[RootHeadWord::kActiveUser], 0xFFFFFFFFu);
      EXPECT_EQ(root_->head.words[RootHeadWord::kAutoLoad], 0u);
      EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedData], 0u);
    }
  }
  // The last row fails and leaves 0xFFFFFFFF here; user 0 is put back before the fixture is taken
  // down.
  root_->head.words[RootHeadWord::kActiveUser] = 0;
}

namespace {

struct TwoWriteSaveCase {
  const char* name;
  int32_t code;
  uint32_t altTexts;
  bool slotInUse;
  bool roomy;
  // Lists just the departures from a run in which everything succeeds; an empty map is a fully
  // successful storage.
  std::map<uint32_t, uint32_t> changed;  // endings other than written
  std::vector<int> buttons;
  uint32_t result, declined, deviceLost;
  std::vector<uint32_t> messages;
  std::vector<uint32_t> requests;
};

// A successful save posts 132 (create), 135 (write), 134 (close) and 101 (the image). A failure in
// the first three is followed by 140, a failure of 101 is not. Ending 8 depends on its place: at
// the write it is reported as missing space, at the create as an unusable device.
const TwoWriteSaveCase kTwoWriteSaveCases[] = {
    {"saved",
     33,
     0,
     false,
     true,
     {},
     {0, 0, 0},
     1,
     0,
     0,
     {md::kMsgEmptyPlaceQuestion, md::kMsgContentWritten, md::kMsgGameSaved},
     {132, 135, 134, 101}},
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
     {md::kMsgPlaceInUseQuestion, md::kMsgContentWritten, md::kMsgGameSaved},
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
     {md::kMsgEmptyPlaceQuestion, md::kMsgPlayerSaved, md::kMsgPlayerSaved},
     {132, 135, 134, 101}},
    {"no question for 34",
     34,
     0,
     false,
     true,
     {},
     {0, 0},
     1,
     0,
     0,
     {md::kMsgContentWritten, md::kMsgGameSaved},
     {132, 135, 134, 101}},
    {"no, then leave",
     33,
     0,
     false,
     true,
     {},
     {1, 0},
     0,
     1,
     0,
     {md::kMsgEmptyPlaceQuestion, md::kMsgGameNotSavedGoOn},
     {}},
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
     {md::kMsgEmptyPlaceQuestion, md::kMsgDeviceRemoved, md::kMsgGameNotSavedGoOn},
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
     {md::kMsgEmptyPlaceQuestion, md::kMsgDeviceUnusable, md::kMsgGameNotSavedGoOn},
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
     {md::kMsgEmptyPlaceQuestion, md::kMsgNoFreeSpace, md::kMsgGameNotSavedGoOn},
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
     {md::kMsgEmptyPlaceQuestion, md::kMsgDeviceUnusable, md::kMsgGameNotSavedGoOn},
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
     {md::kMsgEmptyPlaceQuestion, md::kMsgDeviceUnusable, md::kMsgGameNotSavedGoOn},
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
     {md::kMsgEmptyPlaceQuestion, md::kMsgContentWritten, md::kMsgDeviceRemoved, md::kMsgGameNotSavedGoOn},
     {132, 135, 134, 101}},
    {"no room",
     33,
     0,
     false,
     false,
     {},
     {0, 0},
     0,
     1,
     0,
     {md::kMsgNoFreeSpace, md::kMsgGameNotSavedGoOn},
     {140}},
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
     {md::kMsgNoFreeSpace, md::kMsgGameNotSavedGoOn, md::kMsgNoFreeSpace, md::kMsgGameNotSavedGoOn},
     {140, 140}},
};

}  // namespace

TEST_F(SystemFlowTest, TheTwoWriteSaveReportsEachEndingAndOffersRetryOrLeave) {
  std::vector<uint8_t> data(3000, 0x6B);
  for (const TwoWriteSaveCase& k : kTwoWriteSaveCases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    scriptedResults_ = {{132, StorageWritten},
                        {135, StorageWritten},
                        {134, StorageWritten},
                        {101, StorageWritten},
                        {140, StorageReadDone}};
    // Overrides single endings in the successful script set just above, so a row names no more
    // than the request that goes wrong.
    for (const auto& [request, ending] : k.changed) scriptedResults_[request] = ending;
    // A device that is not roomy has 0 free bytes. The space check then fails before any question
    // about the slot, and 140 is the sole request per attempt.
    UseDevice(3, k.roomy);
    Answer(k.buttons);
    SystemFlowController c;
    // Differs from the manager's device 3, so that the later check can tell whether the manager
    // was switched back.
    c.device = 7;
    // Marks the slot this save targets, number 4 in the call below; the mark selects between the
    // empty-place and the place-in-use question.
    c.contentList.present[4] = k.slotInUse ? 1 : 0;
    // The flow code is not passed directly: the flag after the alternative texts selects 34, which
    // skips the question about the slot.
    ASSERT_EQ(StartContentSaveFlow(&c, 0, 4, data.data(), uint32_t(data.size()), "SAVE A", 11, 12, k.altTexts,
                                   k.code == 34 ? 1 : 0, 13, 0, 0),
              1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    ExpectOutcome(o, k);
    EXPECT_EQ(manager_->deviceId, 3u) << "the device is switched back";
    // These fields are filled on the way to the create request. Rows that stop earlier, by
    // declining or for lack of room, would show values left by a preceding row.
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
  // The same device the manager is on, so the slot's content and the saved image go to one place
  // and ReadMainSave finds the image there.
  c.device = device;
  // No endings are scripted in this test, so the four requests do their real work; that makes the
  // byte comparison at the end meaningful.
  ASSERT_EQ(StartContentSaveFlow(&c, 0, 1, data.data(), uint32_t(data.size()), "SAVE B", 0, 0, 0, 0, 0, 0, 0),
            1u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 1u);
  EXPECT_EQ(o.requests, (std::vector<uint32_t>{132, 135, 134, 101}));
  EXPECT_EQ(ReadMainSave(), CurrentImage());
}

}  // namespace
