// The content and item flows on the storage manager: device selection and
// listing per content kind, content requests, writes and reads, items stored
// and removed, the item delete and re-save, the load flow, the verified
// save, and each request's start words.
#include "screens/manager/manager_data.h"
#include "screens/manager/tests/system_flow_fixture.h"

namespace md = manager_data;

namespace {

// One scripted run: the statuses the storage manager is to answer, the words the flow must end
// with, and the messages and request numbers it must produce. The last three members have defaults
// so that rows can leave them off. They are filled by position, so a row that wants quiet must
// also write useSelector and aux, as the one ending in 0, 0, 1 does. A test reads just the members
// it needs: the device test below looks at neither deviceLost nor quiet.
struct StorageFlowCase {
  const char* name;
  int32_t code;
  // Maps a request number to the status it ends with: {109, 18} lets request 109 end with status
  // 18.
  std::map<uint32_t, uint32_t> results;
  uint32_t result, declined, deviceLost;
  std::vector<uint32_t> messages;
  std::vector<uint32_t> requests;
  uint32_t useSelector = 0;
  uint32_t aux = 0;
  uint32_t quiet = 0;
};

// Two steps are played through, a selection and then a listing. Selection status 18 goes on, 19
// ends as declined, and 20 ends as failed with declined still 0. Listing status 21 gives result 1
// and 22 gives 0. Without the selector the selection is request 109; with it the request is 106,
// or 107 when a size such as 1000 is given.
TEST_F(SystemFlowTest, DeviceSelectionAndListingForTheFourContentKinds) {
  // This is 16 short of 2^32 and more than the scripted device has free. Flow 21 therefore stops
  // after its selection: 107 answers 18, yet listing request 125 is not made and a message is
  // shown.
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
    ScriptCase(k.results);
    UseDevice(6);
    SystemFlowController c;
    // The third kind alone takes a size at its start. Code 27 goes through the default branch, so
    // a row with a new code would start the fourth kind unless it gets a case of its own.
    switch (k.code) {
      case 8:
        ASSERT_EQ(StartFirstContentDeviceSelect(&c, 0, 0), 1u);
        break;
      case 14:
        ASSERT_EQ(StartSecondContentDeviceSelect(&c, 0, 0), 1u);
        break;
      case 21:
        ASSERT_EQ(StartThirdContentDeviceSelect(&c, 0, 0, k.aux), 1u);
        break;
      default:
        ASSERT_EQ(StartFourthContentDeviceSelect(&c, 0, 0), 1u);
        break;
    }
    // Set between the start and the first dispatch. The rows that leave it at 0 are the ones that
    // expect request 109.
    c.useSelector = k.useSelector;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.declined, k.declined);
    ExpectSeen(o, k.messages, k.requests);
    EXPECT_EQ(manager_->deviceId, 6u);
    EXPECT_EQ(c.device, 6u);
  }
}

// Request 106 is first run by hand to learn which device the selector answers with. The manager
// then gets that id plus 100, so the two can be told apart afterwards: the flow keeps the chosen
// id in its own device word, while the manager has its earlier one back.
TEST_F(SystemFlowTest, ADeviceChosenInTheSelectorStaysTheFlowsDevice) {
  ASSERT_EQ(StorageRequest(manager_.get(), 106, 0), 1u);
  manager_->RunPendingRequest();
  const uint32_t chosen = manager_->deviceId;
  ASSERT_NE(chosen, 0u);
  manager_->deviceId = chosen + 100;  // the device before the flow
  SystemFlowController c;
  ASSERT_EQ(StartSecondContentDeviceSelect(&c, 0, 0), 1u);
  c.useSelector = 1;
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.requests, (std::vector<uint32_t>{106, 118}));
  EXPECT_EQ(c.device, chosen);
  EXPECT_EQ(manager_->deviceId, chosen + 100);
}

// Two shapes run here. A content request (11, 17, 24, 30) ends after its one request even when it
// fails, while a write or read that fails is followed by request 140. Status 7 on a write and 13
// on a read also set deviceLost, but the same 13 answered to content request 134 is a plain
// failure.
TEST_F(SystemFlowTest, ContentRequestsWritesAndReadsReportFailuresAndClose) {
  // Success depends on the kind of transfer: status 5 completes the writes 12 and 31, and status 9
  // completes the read 13. The last row therefore answers a read with 5 and expects a failure.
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
    ScriptCase(k.results);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, k.code), 1u);
    // StartSystemFlow takes just the code, so the buffer, the length and the command word are
    // filled in before the first dispatch. The flow gets a bare pointer into data, which has to
    // outlive Run.
    c.transferBuffer = data.data();
    c.transferLength = uint32_t(data.size());
    c.storageCommand = 77;
    c.quiet = k.quiet;
    // The manager is shared by the rows, so the 77 left by flow 18 or 19 would otherwise still be
    // there when a later row expects 0.
    manager_->seekOffset = 0;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    ExpectSeen(o, k.messages, k.requests);
    // The second kind hands the command word to the manager.
    EXPECT_EQ(manager_->seekOffset, (k.code == 18 || k.code == 19) ? 77 : 0);
  }
}

// The flow is stepped by hand rather than through Run, so that the request stays pending long
// enough to look at hold_. The bit is set while pending is 1 and gone after the first dispatch
// that finds it 0.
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
  // The status is stored before pending drops: once pending reads 0, the flow goes on from
  // whatever status it finds.
  manager_->status.store(StorageReadDone);
  manager_->pending.store(0);
  DispatchSystemFlow(&c);
  EXPECT_EQ(hold_, 0u);
  const Outcome o = Run(&c);
  ExpectEnded(c, o);
  EXPECT_EQ(o.result, 1u);
}

// The store codes are 9, 15, 22 and 28, the remove codes 10, 16, 23 and 29. A store into an
// occupied slot asks first if the confirm word is set: button 0 goes on to the store, and button 1
// ends as declined without a request. With the word at 0 the store runs unasked. The failing rows,
// the one without room included, have request 140 last.
TEST_F(SystemFlowTest, ItemsAreStoredAndRemovedInFourFamilies) {
  struct Case {
    const char* name;
    int32_t code;
    std::map<uint32_t, uint32_t> results;
    // present marks the slot as occupied beforehand, confirm becomes the controller's gate word,
    // and roomy goes to UseDevice to settle the free space.
    bool present, confirm, roomy;
    uint32_t quiet;
    std::vector<int> buttons;
    uint32_t result, declined, deviceLost;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
  };
  // The rows share this one number, so their message lists tell how many boxes came up, not which
  // text each one had.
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
    ScriptCase(k.results);
    UseDevice(4, k.roomy);
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, k.code), 1u);
    // The flow's device is 8 while the manager stands on 4, so the flow has to switch over and
    // back; the check after the run wants 4 again.
    c.device = 8;
    c.slot = 5;
    c.byteCount = 2000;
    c.gate = k.confirm ? 1 : 0;
    c.quiet = k.quiet;
    // Three different values show where each word lands in the manager: 21 in prefixMode, 22 in
    // prefixVariant and 23 in directRequested.
    c.storageParams[0] = 21;
    c.storageParams[1] = 22;
    c.storageParams[2] = 23;
    std::snprintf(c.displayName, sizeof c.displayName, "ITEM");
    c.contentList.present[5] = k.present ? 1 : 0;
    // The old name is written even when present is 0, so it is the present word, not the name,
    // that makes the slot count as occupied.
    std::snprintf(c.contentList.names[5], sizeof c.contentList.names[5], "OLD ITEM");
    // The remove commands hold the bit while they run, except code 16's.
    bool held = false;
    // Steps by hand until a request is pending or the flow has ended, with 50 frames as the limit,
    // because hold_ must be read before Run completes the request. The system UI is polled ahead
    // of each dispatch so that a question box can be answered on the way.
    for (int f = 0; f < 50 && c.flowCode != 0 && manager_->pending.load() == 0; ++f) {
      xa::PollSystemUi();
      DispatchSystemFlow(&c);
    }
    // held stays false when no request came up, as in the declined row, and is not checked there.
    if (manager_->pending.load() != 0) held = (hold_ & (1u << md::kHoldStorage)) != 0;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.declined, k.declined);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    // The messages since the case began (some open before the run above).
    std::vector<uint32_t> messages;
    for (const auto& box : xa::RecordedMessageBoxes()) {
      // The text starts with one letter followed by the message number, so the parse begins at the
      // second character: T24999 gives 24999.
      messages.push_back(uint32_t(std::strtoul(box.text.c_str() + 1, nullptr, 10)));
    }
    EXPECT_EQ(messages, k.messages);
    EXPECT_EQ(o.requests, k.requests);
    EXPECT_EQ(manager_->deviceId, 4u) << "the device is switched back";
    // Rows with no request (declined) or with 140 first (no room) ended before the item's words
    // went to the manager, whose fields may still hold those of an earlier row.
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

// The chain is open (133), delete (137) and save (101). A failure at the open or the delete closes
// with 140 and skips the save, while a failure at the save ends right there. A lost device has its
// own status at each step: 13 at the open, 17 at the delete and 7 at the save. Statuses 12 at the
// open and 6 at the save are plain failures.
TEST_F(SystemFlowTest, ThePlayersItemIsDeletedAndTheGameSavedAgain) {
  struct Case {
    const char* name;
    int32_t code;
    std::map<uint32_t, uint32_t> results;
    // {0, 0} agrees to the question and then closes the final message; {1} refuses the question,
    // after which no second box comes.
    std::vector<int> buttons;
    uint32_t result, declined, deviceLost;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
    // False in the declined row alone: once the player agrees, the record is cleared even if the
    // open, the delete or the save then fails.
    bool cleared;
  };
  const std::map<uint32_t, uint32_t> good = {{133, 9}, {137, 15}, {101, 5}, {140, 9}};
  // Takes the script in which every step succeeds and changes one answer: with(137, 17) keeps the
  // open at 9 and lets the delete report a lost device.
  auto with = [&](uint32_t request, uint32_t result) { return Replaced(good, request, result); };
  const Case cases[] = {
      {"35 done",
       35,
       good,
       {0, 0},
       1,
       0,
       0,
       {md::kMsgDeleteContentQuestion, md::kMsgPlayerSaved},
       {133, 137, 101},
       true},
      {"36 done",
       36,
       good,
       {0, 0},
       1,
       0,
       0,
       {md::kMsgDeleteAllContentQuestion, md::kMsgPlayerSaved},
       {133, 137, 101},
       true},
      {"declined", 35, good, {1}, 0, 1, 0, {md::kMsgDeleteContentQuestion}, {}, false},
      {"device gone at the open",
       35,
       with(133, 13),
       {0, 0},
       0,
       0,
       1,
       {md::kMsgDeleteContentQuestion, md::kMsgDeviceRemovedContentUnchanged},
       {133, 140},
       true},
      {"open failed",
       35,
       with(133, 12),
       {0, 0},
       0,
       0,
       0,
       {md::kMsgDeleteContentQuestion, md::kMsgContentNotChanged},
       {133, 140},
       true},
      {"device gone at the delete",
       36,
       with(137, 17),
       {0, 0},
       0,
       0,
       1,
       {md::kMsgDeleteAllContentQuestion, md::kMsgDeviceRemovedContentUnchanged},
       {133, 137, 140},
       true},
      {"save failed",
       35,
       with(101, 6),
       {0, 0},
       0,
       0,
       0,
       {md::kMsgDeleteContentQuestion, md::kMsgDeviceUnusable},
       {133, 137, 101},
       true},
      {"device gone at the save",
       35,
       with(101, 7),
       {0, 0},
       0,
       0,
       1,
       {md::kMsgDeleteContentQuestion, md::kMsgDeviceRemoved},
       {133, 137, 101},
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptCase(k.results);
    manager_->deviceId = 4;
    uint8_t* record = GetPlayerRecord(2);
    ASSERT_NE(record, nullptr);
    // The fill makes a cleared record visible through its first byte. It is renewed in each row
    // because an earlier row may have cleared the same record.
    std::memset(record, 0xEE, PlayerRecordLayout::kSize);
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, k.code), 1u);
    c.device = 8;
    // This has to be the number of the record filled above, since the last check of the loop looks
    // at that record.
    c.slot = 2;
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    ExpectOutcome(o, k);
    EXPECT_EQ(manager_->deviceId, 4u);
    EXPECT_EQ(record[0] != 0xEE, k.cleared);
  }
}

// The selection is request 106, the read 103 and, for new data, the save 101. New data are offered
// when the read ends with 12 (nothing saved) or 11 (damaged), and also when it ends well with 9
// but the bytes do not hold up. Without a sign-in the flow makes no request at all.
TEST_F(SystemFlowTest, TheLoadFlowSignsInSelectsReadsAndMakesNewDataWhenAsked) {
  struct Case {
    const char* name;
    bool signedIn;
    std::map<uint32_t, uint32_t> results;
    // -1 leaves the image whole; another value is the index of the byte in which one bit is
    // flipped.
    int damage;
    // Makes the image with the flag 1 << 4 and gives the row a system service hub for the time it
    // runs.
    bool inconsistent;
    std::vector<int> buttons;
    uint32_t result;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
    bool loaded;  // the image's store sections were applied
  };
  const std::map<uint32_t, uint32_t> good = {{106, 18}, {103, 9}, {101, 5}};
  auto with = [&](uint32_t request, uint32_t result) { return Replaced(good, request, result); };
  const Case cases[] = {
      {"loaded", true, good, -1, false, {0}, 1, {md::kMsgGameLoaded}, {106, 103}, true},
      {"nothing saved: new data",
       true,
       with(103, 12),
       -1,
       false,
       {0, 0},
       1,
       {md::kMsgNoSaveCreateQuestion, md::kMsgSaveCreated},
       {106, 103, 101},
       false},
      {"damaged: new data",
       true,
       good,
       7000,
       false,
       {0, 0},
       1,
       {md::kMsgSaveDamagedCreateQuestion, md::kMsgSaveCreated},
       {106, 103, 101},
       false},
      {"damaged on the device: new data",
       true,
       with(103, 11),
       -1,
       false,
       {0, 0},
       1,
       {md::kMsgSaveDamagedCreateQuestion, md::kMsgSaveCreated},
       {106, 103, 101},
       false},
      {"no device, then leave", true, with(106, 19), -1, false, {0}, 0, {md::kMsgNoDeviceGoOn}, {106}, false},
      {"not signed in, then leave",
       false,
       good,
       -1,
       false,
       {0, 0},
       0,
       {md::kMsgNotSignedInGoOn, md::kMsgNoDeviceGoOn},
       {},
       false},
      {"inconsistent: repaired",
       true,
       good,
       -1,
       true,
       {0},
       1,
       {md::kMsgSaveMismatchRepairQuestion},
       {106, 103},
       true},
      {"inconsistent: declined",
       true,
       good,
       -1,
       true,
       {1, 0},
       0,
       {md::kMsgSaveMismatchRepairQuestion, md::kMsgSaveNotLoadedNothingSaved},
       {106, 103},
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xa::ResetSystemUiForTests();
    xa::SetSigninState(0, k.signedIn ? eXUserSigninState_SignedInLocally : eXUserSigninState_NotSignedIn);
    // Users 1 to 3 stay signed out, so user 0 alone decides whether the flow finds a sign-in.
    for (DWORD u = 1; u < 4; ++u) xa::SetSigninState(u, eXUserSigninState_NotSignedIn);
    if (k.inconsistent) CreateSystemServiceHub();
    // The seed comes from the lengths of the row's lists: two requests and one message give 2 x 13
    // + 1 = 27. An image equal to what the store already holds would make a row that loads nothing
    // look loaded. The declined row, with seed 28, therefore differs from the repaired row before
    // it, with 27.
    const std::vector<uint8_t> image =
        PatternImage(uint8_t(k.requests.size() * 13 + k.messages.size()), k.inconsistent ? 1u << 4 : 0);
    readBytes_ = image;
    // Flips bit 3 in the copy that the read hands out. The image itself stays whole for the
    // comparison after the run, and the read status stays 9, so the flow has to find the damage in
    // the bytes.
    if (k.damage >= 0) readBytes_[size_t(k.damage)] ^= 0x08;
    // Taken after the image is made and before the flow starts: this is the state that a row
    // loading nothing must leave in the store sections.
    const std::vector<uint8_t> before = StoreImage();
    scriptedResults_ = k.results;
    manager_->deviceData.ulDeviceFreeBytes = kRoomyDeviceBytes;
    // The root is shared by the rows, and a 1 left by an earlier one would hide a flow that did
    // not set the word.
    root_->head.words[RootHeadWord::kLoadedData] = 0;
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 4), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    ExpectSeen(o, k.messages, k.requests);
    const std::vector<uint8_t> after = StoreImage();
    // The verdict rests on the bytes from kStoreBlock up to kStatics; the rest of the image is not
    // compared.
    const bool sectionOneLoaded =
        std::equal(after.begin() + SaveImageLayout::kStoreBlock, after.begin() + SaveImageLayout::kStatics,
                   image.begin() + SaveImageLayout::kStoreBlock);
    EXPECT_EQ(sectionOneLoaded, k.loaded);
    if (!k.loaded) {
      EXPECT_TRUE(std::equal(after.begin() + SaveImageLayout::kStoreBlock,
                             after.begin() + SaveImageLayout::kStatics,
                             before.begin() + SaveImageLayout::kStoreBlock));
    }
    // The word becomes 1 in the rows that create a new save as well as in the plain load. After a
    // repaired load it stays 0, although that row also ends with result 1.
    EXPECT_EQ(root_->head.words[RootHeadWord::kLoadedData], (k.result == 1 && !k.inconsistent) ? 1u : 0u);
    // The hub is a singleton, so it is taken down here and the next inconsistent row can create
    // its own.
    if (k.inconsistent) DestroySystemServiceHubSingleton();
  }
  xa::SetSigninState(0, eXUserSigninState_SignedInLocally);
}

// Thirty frames without a signed-in user leave the flow in code 6 with the prompt word at 1. Once
// user 0 is signed in, the same controller goes on to the end without a new start.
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
  EXPECT_EQ(o.messages, std::vector<uint32_t>{md::kMsgGameLoaded});
  // Without the gated word the automatic load starts nothing.
  root_->head.words[RootHeadWord::kGated] = 0;
  SystemFlowController d;
  EXPECT_EQ(StartAutoLoadFlow(&d), 0u);
  EXPECT_EQ(d.flowCode, 0);
  root_->head.words[RootHeadWord::kGated] = 1;
}

// The listing (131) and the check (138) come before a save. If nothing differs, the flow ends with
// result 1, no message and no save request. A failed listing stops before the check, and status 13
// at the check sets deviceLost.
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
      {"listing failed", {{131, 22}}, 0, 0, {md::kMsgDeviceUnusable}, {131}},
      {"device gone at the check", {{131, 21}, {138, 13}}, 0, 1, {md::kMsgDeviceRemoved}, {131, 138}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptCase(k.results);
    Answer({0});
    SystemFlowController c;
    ASSERT_EQ(StartVerifiedSaveFlow(&c), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, k.deviceLost);
    ExpectSeen(o, k.messages, k.requests);
  }
}

// On the console's own storage (nothing scripted): a record in use whose
// content the device does not hold is dropped, and the player is asked
// whether to save over; yes writes the store's image to the device and
// closes with the deletion of the unreadable record contents, no leaves the
// device as it was.
TEST_F(SystemFlowTest, TheVerifiedSaveWritesTheStoreOnlyWhenThePlayerAgrees) {
  struct Case {
    const char* name;
    int button;
    uint32_t result;
    std::vector<uint32_t> messages;
    std::vector<uint32_t> requests;
  };
  const Case cases[] = {
      {"saved over",
       0,
       1,
       {md::kMsgSaveOfAnotherPlayerQuestion, md::kMsgGameSaved},
       {131, 138, 100, 101, 139}},
      {"declined", 1, 0, {md::kMsgSaveOfAnotherPlayerQuestion}, {131, 138}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptCase({});
    UseDevice(xa::kDefaultStorageDeviceId);
    // The first row writes a save to this folder; left there, it would be found by the declined
    // row, which expects no main save at all.
    std::filesystem::remove_all(xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId));
    // Set anew in each row because the flow drops the record whether or not the player then agrees
    // to the save.
    gPlayerRecordStore->players[2].data()[SaveImageLayout::kPlayerInUseByte] = 1;
    Answer({k.button});
    SystemFlowController c;
    ASSERT_EQ(StartVerifiedSaveFlow(&c), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    EXPECT_EQ(o.deviceLost, 0u);
    ExpectSeen(o, k.messages, k.requests);
    // The device holds no content of the record: it is no longer in use.
    EXPECT_EQ(IsPlayerRecordActive(2), 0);
    if (k.result == 1) {
      // CurrentImage is taken after the flow, so the bytes on the device must already show record
      // 2 as dropped.
      EXPECT_EQ(ReadMainSave(), CurrentImage());
    } else {
      EXPECT_TRUE(ReadMainSave().empty());
    }
  }
}

// The manager stands on device 4 while the flow carries 9, so a warning follows the save question.
// The stored records are then listed (131) and checked (138) before the player is asked about
// saving over. A failed listing ends the flow before requests 138 and 101, so no save is written.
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
  auto with = [&](uint32_t request, uint32_t result) { return Replaced(good, request, result); };
  const Case cases[] = {
      {"checked, then overwritten",
       good,
       {0, 0, 0, 0},
       1,
       {md::kMsgSaveGameQuestion, md::kMsgDeviceChangedSavedOnNew, md::kMsgSaveOverQuestion,
        md::kMsgGameSaved},
       {106, 100, 131, 138, 101}},
      {"the listing failed",
       with(131, 22),
       {0, 0, 0, 0},
       0,
       {md::kMsgSaveGameQuestion, md::kMsgDeviceChangedSavedOnNew, md::kMsgDeviceUnusable,
        md::kMsgGameNotSavedGoOn},
       {106, 100, 131}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptCase(k.results);
    UseDevice(4);
    Answer(k.buttons);
    SystemFlowController c;
    ASSERT_EQ(StartSystemFlow(&c, 1), 1u);
    // RequestAskedSave would clear this word, so the test starts flow 1 by its code and sets the
    // word itself.
    c.deviceMustMatch = 1;
    c.device = 9;  // the device the saved data were loaded from
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, k.result);
    ExpectSeen(o, k.messages, k.requests);
  }
}

// The request operations: the code each starts, the words it hands over,
// the choice and text rules, and the controller's refusal while a flow runs.
TEST_F(SystemFlowTest, EachRequestStartsItsFlowWithItsWords) {
  uint8_t buffer[8] = {};
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they all convert to this one pointer type; the requests
    // without a transfer ignore the buffer.
    uint32_t (*request)(SystemFlowController*, uint8_t*);
    int32_t code;
    // hubMode is 1 for the saves and loads, which take no argument for it, and follows the second
    // argument of the content requests and of 38. altTexts is compared for codes 1 and 2 alone.
    uint32_t hubMode, altTexts;
  };
  const Case cases[] = {
      {"1A", [](SystemFlowController* c, uint8_t*) { return RequestAskedSave(c); }, 1, 1, 0},
      {"1B", [](SystemFlowController* c, uint8_t*) { return RequestAskedSaveSecondTexts(c); }, 1, 1, 1},
      {"2A", [](SystemFlowController* c, uint8_t*) { return RequestQuietSave(c); }, 2, 1, 0},
      {"2B", [](SystemFlowController* c, uint8_t*) { return RequestQuietSaveSecondTexts(c); }, 2, 1, 1},
      {"3", [](SystemFlowController* c, uint8_t*) { return RequestAskedLoad(c); }, 3, 1, 0},
      {"4", [](SystemFlowController* c, uint8_t*) { return RequestPlainLoad(c); }, 4, 1, 0},
      {"5", [](SystemFlowController* c, uint8_t*) { return RequestSigninLoad(c); }, 5, 1, 0},
      {"11", [](SystemFlowController* c, uint8_t*) { return RequestFirstContentRequest(c, 1); }, 11, 1, 0},
      {"17", [](SystemFlowController* c, uint8_t*) { return RequestSecondContentRequest(c, 0); }, 17, 0, 0},
      {"24", [](SystemFlowController* c, uint8_t*) { return RequestThirdContentRequest(c, 1); }, 24, 1, 0},
      {"30", [](SystemFlowController* c, uint8_t*) { return RequestFourthContentRequest(c, 0); }, 30, 0, 0},
      {"12", [](SystemFlowController* c, uint8_t* b) { return RequestFirstContentWrite(c, 1, b, 8); }, 12, 1,
       0},
      {"13", [](SystemFlowController* c, uint8_t* b) { return RequestFirstContentRead(c, 0, b, 8); }, 13, 0,
       0},
      {"25", [](SystemFlowController* c, uint8_t* b) { return RequestThirdContentWrite(c, 1, b, 8); }, 25, 1,
       0},
      {"26", [](SystemFlowController* c, uint8_t* b) { return RequestThirdContentRead(c, 0, b, 8); }, 26, 0,
       0},
      {"31", [](SystemFlowController* c, uint8_t* b) { return RequestFourthContentWrite(c, 1, b, 8); }, 31, 1,
       0},
      {"32", [](SystemFlowController* c, uint8_t* b) { return RequestFourthContentRead(c, 0, b, 8); }, 32, 0,
       0},
      {"18", [](SystemFlowController* c, uint8_t* b) { return RequestSecondContentWrite(c, 1, b, 8, 77); },
       18, 1, 0},
      {"19", [](SystemFlowController* c, uint8_t* b) { return RequestSecondContentRead(c, 0, b, 8, 77); }, 19,
       0, 0},
      {"38", [](SystemFlowController* c, uint8_t*) { return RequestStorageCommand(c, 1, 77); }, 38, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SystemFlowController c;
    c.flowStep = 9;  // left by an earlier flow
    // Both words start at the opposite of what is expected, so a request that leaves them alone
    // fails: where hubMode 1 is expected, it starts at 0.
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
    // The transfers are the pairs 12/13, 18/19, 25/26 and 31/32. A new transfer code must be added
    // here, or its buffer and length go unchecked.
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

// The choice counts as zero or not zero: 0 gives the remove codes 10 and 23, while 1, -1 and 7
// alike give the store codes 9 and 22. For the delete and re-save, 0 gives 35 and the others give
// 36.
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
    ASSERT_EQ(RequestFirstContentStoreOrRemove(&a, 1, 5, k.choice, "SAVE 5", 2000, 21, 22, 23), 1u);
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
    ASSERT_EQ(RequestThirdContentStoreOrRemove(&b, 0, 2, k.choice, nullptr, 10, 0, 0, 0), 1u);
    EXPECT_EQ(b.flowCode, k.code2223);
    EXPECT_EQ(b.hubMode, 0u);
    EXPECT_STREQ(b.displayName, md::kContentFlowTextB);
    SystemFlowController d;
    // Stale values: this request takes no size and has to reset the count and the first word to 0.
    // The second word takes the argument 44, and the third is 1 for each of the four choices.
    d.byteCount = 99;
    d.storageParams[0] = 99;
    ASSERT_EQ(RequestItemDeleteResave(&d, 1, 3, 44, k.choice), 1u);
    EXPECT_EQ(d.flowCode, k.code3536);
    EXPECT_EQ(d.slot, 3);
    EXPECT_EQ(d.byteCount, 0u);
    EXPECT_EQ(d.storageParams[0], 0u);
    EXPECT_EQ(d.storageParams[1], 44u);
    EXPECT_EQ(d.storageParams[2], 1u);
  }
  // Without a text each operation names the item with its own default.
  SystemFlowController c;
  ASSERT_EQ(RequestFirstContentStoreOrRemove(&c, 0, 1, 1, nullptr, 1, 0, 0, 0), 1u);
  EXPECT_STREQ(c.displayName, md::kContentFlowTextA);
  EXPECT_STRNE(md::kContentFlowTextA, md::kContentFlowTextB);
  // A text that does not fit leaves no name, not the previous request's.
  c.flowCode = 0;
  // As many characters as the field has bytes, which leaves no room for the ending zero; the text
  // below is one shorter and just fits.
  const std::string tooLong(sizeof c.displayName, 'X');
  ASSERT_EQ(RequestFirstContentStoreOrRemove(&c, 0, 1, 1, tooLong.c_str(), 1, 0, 0, 0), 1u);
  EXPECT_STREQ(c.displayName, "");
  const std::string fits(sizeof c.displayName - 1, 'Y');
  c.flowCode = 0;
  ASSERT_EQ(RequestThirdContentStoreOrRemove(&c, 0, 1, 1, fits.c_str(), 1, 0, 0, 0), 1u);
  EXPECT_EQ(std::string(c.displayName), fits);
}

// A request looks at the running flow before it writes anything: while flowCode is 11 the answer
// is 0, and the hub mode, the buffer and the name stay as they were.
TEST_F(SystemFlowTest, OwnerRequestsKeepTheMessageRoadAndRequestsWaitForTheRunningFlow) {
  SystemFlowController c;
  ASSERT_EQ(RequestFirstContentRequest(&c, 1), 1u);
  // Every request is refused while flow 11 runs; its words stay.
  c.flowStep = 3;
  uint8_t buffer[4] = {};
  EXPECT_EQ(RequestSpareFlowA(&c), 0u);
  EXPECT_EQ(RequestAskedSave(&c), 0u);
  EXPECT_EQ(RequestSecondContentRead(&c, 0, buffer, 4, 5), 0u);
  EXPECT_EQ(RequestFirstContentStoreOrRemove(&c, 0, 2, 1, "OTHER", 1, 2, 3, 4), 0u);
  EXPECT_EQ(RequestItemDeleteResave(&c, 0, 2, 1, 1), 0u);
  EXPECT_EQ(c.flowCode, 11);
  EXPECT_EQ(c.flowStep, 3u);
  EXPECT_EQ(c.hubMode, 1u);
  EXPECT_EQ(c.transferBuffer, nullptr);
  EXPECT_STREQ(c.displayName, "");
  // Once it ended, flows 41 and 42 start and keep the message road.
  c.flowCode = 0;
  // This request takes no hub mode, so the 1 checked below is the one that the request for flow 11
  // left behind.
  ASSERT_EQ(RequestSpareFlowA(&c), 1u);
  EXPECT_EQ(c.flowCode, 41);
  EXPECT_EQ(c.flowStep, 0u);
  EXPECT_EQ(c.hubMode, 1u);
  DispatchSystemFlow(&c);
  EXPECT_EQ(c.flowCode, 0) << "the owner's operation ends the flow";
  ASSERT_EQ(RequestSpareFlowB(&c), 1u);
  EXPECT_EQ(c.flowCode, 42);
  EXPECT_EQ(c.hubMode, 1u);
  // A null controller is answered with 0, the same as a busy one.
  EXPECT_EQ(RequestSpareFlowA(nullptr), 0u);
  EXPECT_EQ(RequestThirdContentStoreOrRemove(nullptr, 0, 0, 0, nullptr, 0, 0, 0, 0), 0u);
}

// A requested store and a requested read run through the storage manager
// with the request's words.
TEST_F(SystemFlowTest, RequestedFlowsRunTheirMachines) {
  scriptedResults_ = {{113, 5}};
  UseDevice(4);
  {
    SystemFlowController c;
    ASSERT_EQ(RequestFirstContentStoreOrRemove(&c, 0, 5, 1, nullptr, 2000, 21, 22, 23), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, 1u);
    EXPECT_EQ(o.requests, std::vector<uint32_t>{113});
    EXPECT_EQ(manager_->slotNumber, 5);
    // The request passed no text, so the name that reaches the manager is the default of the first
    // kind.
    EXPECT_STREQ(manager_->slotName, md::kContentFlowTextA);
    EXPECT_EQ(manager_->prefixMode, 21u);
    EXPECT_EQ(manager_->prefixVariant, 22u);
    EXPECT_EQ(manager_->directRequested, 23u);
  }
  scriptedResults_ = {{123, 9}};
  {
    std::vector<uint8_t> data(16);
    SystemFlowController c;
    ASSERT_EQ(RequestSecondContentRead(&c, 0, data.data(), uint32_t(data.size()), 77), 1u);
    const Outcome o = Run(&c);
    ExpectEnded(c, o);
    EXPECT_EQ(o.result, 1u);
    EXPECT_EQ(o.requests, std::vector<uint32_t>{123});
    // The last argument of the read arrives as the manager's seek offset.
    EXPECT_EQ(manager_->seekOffset, 77);
  }
}

}  // namespace
