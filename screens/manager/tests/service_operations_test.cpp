// The service layer's operations on a flow object: the check before a
// request (the record store's flag, the settings block's service word, the
// statics status word, the flow argument), the begin of a request with and
// without the gated word, and the records sign-in check's three conditions.
#include "screens/manager/service_operations.h"

#include <gtest/gtest.h>

#include "base/blob.h"
#include "engine/core/thread_heap.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "render/display_timing.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/service_request.h"

namespace {

namespace md = manager_data;

// A flow object that records which of its operations began.
class RecordingFlow final : public DualHandlerBase {
 public:
  RecordingFlow() : DualHandlerBase(md::kFlowFrameGroup, md::kFlowJobGroup) {}
  void OnServiceRequestBegun(uint32_t argument) override {
    ++flowBegun;
    beganWith = argument;
  }
  void BeginRecordsOperation() override { ++recordsBegun; }
  int32_t flowBegun = 0;
  int32_t recordsBegun = 0;
  uint32_t beganWith = 0;
};

class ServiceOperationsTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreatePlayerRecordStore();
    CreateKeyedRecordRoot();
    // A profile was taken into use: the gated word counts.
    SetKeyedRecordStoreFlag(1);
    SetRecordStoreFlag(1);  // the records changed
    gPlayerRecordStore->settings.words[RecordStoreSettingsBlock::kServiceWord] = 7;
    SetStatus(5);
  }
  void TearDown() override {
    DestroyKeyedRecordRootSingleton();
    DestroyPlayerRecordStore();
    ManagerFixture::TearDown();
  }
  static void SetStatus(uint32_t value) {
    StoreBE32(GetRecordStoreStatics() + RecordStaticsLayout::kStatusWord, value);
  }
  static uint32_t Status() { return LoadBE32(GetRecordStoreStatics() + RecordStaticsLayout::kStatusWord); }
  static void AskRecords(uint8_t value) {
    GetRecordStoreStatics()[RecordStaticsLayout::kDefaultSettings + md::kStoredRulesRecordsByte] = value;
  }
  static uint32_t ServiceWord() {
    return gPlayerRecordStore->settings.words[RecordStoreSettingsBlock::kServiceWord];
  }
  void Gate(uint32_t value) { root_->head.words[RootHeadWord::kGated] = value; }

  RecordingFlow flow_;
};

TEST_F(ServiceOperationsTest, TheCheckResetsTheStoresRequestStateAndTheArgument) {
  flow_.argument = 9;
  ServiceRequestCheck(&flow_);
  EXPECT_EQ(GetRecordStoreChangedFlag(), md::kServiceRecordStoreFlagWord != 0 ? 1u : 0u);
  EXPECT_EQ(ServiceWord(), 0u);
  EXPECT_EQ(Status(), 0u);
  EXPECT_EQ(flow_.argument, 0u);
}

// The status word the check clears and the sign-in check tests is the
// statics' changed mark, which the match outcome and the unlocks set: a
// change to the records asks for the records operation. The obtained-item
// registry further on in the statics is left as it is.
TEST_F(ServiceOperationsTest, TheStatusWordIsTheStaticsChangedMarkAndTheItemRegistryIsKept) {
  static_assert(RecordStaticsLayout::kStatusWord == RecordStaticsLayout::kChangedWord);
  uint8_t* statics = GetRecordStoreStatics();
  uint8_t* registry = statics + RecordStoreInitLayout::kObtainedItems;
  for (size_t i = 0; i < 64; ++i) registry[i] = 0xFF;  // sixteen free pairs
  StoreBE32(statics + RecordStaticsLayout::kChangedWord, 1);
  ServiceRequestCheck(&flow_);
  EXPECT_EQ(LoadBE32(statics + RecordStaticsLayout::kChangedWord), 0u);
  for (size_t i = 0; i < 64; ++i) ASSERT_EQ(registry[i], 0xFF) << i;
  // With the store's flag clear, the changed mark alone lets the records
  // operation begin.
  SetRecordStoreFlag(0);
  AskRecords(1);
  StoreBE32(statics + RecordStaticsLayout::kChangedWord, 1);
  CheckRecordsSignIn(&flow_);
  EXPECT_EQ(flow_.recordsBegun, 1);
  EXPECT_EQ(LoadBE32(statics + RecordStaticsLayout::kChangedWord), 0u);
}

TEST_F(ServiceOperationsTest, TheCheckWithoutAStoreOnlyClearsTheArgument) {
  DestroyPlayerRecordStore();
  flow_.argument = 9;
  ServiceRequestCheck(&flow_);
  EXPECT_EQ(flow_.argument, 0u);
  RecordStoreSettingsBlock dummy;
  RecordStoreSettingsBlock* dummyCell = &dummy;
  RecordStoreSettingsBlock** cell = &dummyCell;
  EXPECT_EQ(GetSettingsBlockCell(&cell), 1);
  EXPECT_EQ(cell, nullptr);
  EXPECT_EQ(GetSettingsBlockCell(nullptr), 0);
}

TEST_F(ServiceOperationsTest, ABeginWithTheGateStartsTheFlowWithTheNewArgument) {
  flow_.settled = flow_.result = flow_.declined = flow_.deviceLost = 1;
  ServiceRequestBegin(&flow_, 4);
  EXPECT_EQ(flow_.flowBegun, 1);
  EXPECT_EQ(flow_.beganWith, 4u);
  EXPECT_EQ(flow_.argument, 4u);  // stored after the check cleared it
  EXPECT_EQ(flow_.settled, 0u);
  EXPECT_EQ(flow_.result, 0u);
  EXPECT_EQ(flow_.declined, 0u);
  EXPECT_EQ(flow_.deviceLost, 0u);
  EXPECT_EQ(Status(), 0u);
}

TEST_F(ServiceOperationsTest, ABeginWithoutTheGateEndsAtOnce) {
  Gate(0);
  flow_.settled = 0;
  flow_.result = flow_.declined = 1;
  ServiceRequestBegin(&flow_, 4);
  EXPECT_EQ(flow_.flowBegun, 0);
  EXPECT_EQ(flow_.settled, 1u);
  EXPECT_EQ(flow_.result, 0u);
  EXPECT_EQ(flow_.declined, 1u);  // result B keeps its value
  EXPECT_EQ(flow_.argument, 4u);
}

// The records operation begins only when the stored rules ask for it, the
// store's flag or else the status word is set, and the gate is open.
TEST_F(ServiceOperationsTest, TheRecordsSignInCheckBeginsOnlyWhenEverythingAllowsIt) {
  struct Case {
    uint8_t asked;
    uint32_t storeFlag;
    uint32_t status;
    uint32_t gate;
    bool begins;
  };
  const Case cases[] = {
      {0, 1, 1, 1, false}, {1, 0, 0, 1, false}, {1, 1, 0, 1, true}, {1, 0, 3, 1, true}, {1, 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    RecordingFlow flow;
    flow.argument = 6;
    flow.result = flow.declined = 1;
    flow.deviceLost = 1;
    AskRecords(c.asked);
    SetRecordStoreFlag(c.storeFlag);
    SetStatus(c.status);
    Gate(c.gate);
    CheckRecordsSignIn(&flow);
    SCOPED_TRACE(testing::Message() << int(c.asked) << c.storeFlag << c.status << c.gate);
    EXPECT_EQ(flow.recordsBegun, c.begins ? 1 : 0);
    EXPECT_EQ(flow.flowBegun, 0);
    EXPECT_EQ(flow.deviceLost, 0u);
    EXPECT_EQ(flow.result, 0u);
    EXPECT_EQ(flow.declined, 0u);
    // The check runs only on the way to the operation.
    EXPECT_EQ(flow.argument, c.begins ? 0u : 6u);
    EXPECT_EQ(Status(), c.begins ? 0u : c.status);
    EXPECT_EQ(flow.settled, c.begins ? 0u : 1u);
  }
}

}  // namespace

namespace {

// The posters run the hub's operation on the last heap and give the thread
// its heap back; the timed message lasts five seconds of display frames.
TEST_F(ServiceOperationsTest, PostersUseTheLastHeapAndTimeTheirMessages) {
  CreateRequestHub(md::kRequestHubJobGroup);
  for (uint32_t rate : {60u, 50u}) {
    gDisplayTiming.frameRate = rate;
    CloseRequestHubDialog(gRequestHub);
    SetThreadHeap(0);
    IssueServiceRequest(30200, nullptr);
    EXPECT_EQ(GetThreadHeap(), 0u);
    EXPECT_EQ(gRequestHub->remainingTime, int32_t(5 * rate));
    EXPECT_EQ(IsServiceMessageShowing(), 1);
    CloseRequestHubDialog(gRequestHub);
    EXPECT_EQ(IsServiceMessageShowing(), 0);
    ServiceRequestCall(30200, nullptr);
    EXPECT_EQ(gRequestHub->remainingTime, kServiceDefaultDisplayTime);
  }
  DestroyRequestHub();
  EXPECT_EQ(IsServiceMessageShowing(), 0);
}

}  // namespace
