// The flow's shared resource: the recorded option word, the counter's bits
// and a failed allocation.
#include "screens/ingame/flow_shared_resource.h"

#include "screens/ingame/tests/flow_test_support.h"

namespace {

class FlowSharedResourceTest : public FlowTest {
 protected:
  void TearDown() override {
    BootOptionTableGlobal = nullptr;
    FlowResourceBitCounterGlobal = nullptr;
    FlowTest::TearDown();
  }
};

TEST_F(FlowSharedResourceTest, TheLoadRecordsTheBootOptionWord) {
  const uint32_t options[10] = {7, 1};
  EXPECT_EQ(BootOptionFirstWord(), 0u);
  BootOptionTableGlobal = options;
  LoadFlowSharedResource();
  EXPECT_EQ(GetFlowOptionWord(), 7u);
  ReleaseTestScene();
  FlowListReset(&holder_);
  EXPECT_EQ(GetFlowOptionWord(), 0u);
  UseFlowLayouts(10);
  holder_.inGameFlow = flow_;
  // A full last heap: nothing is made and the word stays.
  const std::vector<void*> blocks = FillLastHeap();
  LoadFlowSharedResource();
  EXPECT_EQ(GetFlowOptionWord(), 0u);
  Release(blocks);
  FlowResourceHolderGlobal = nullptr;
  LoadFlowSharedResource();  // without a holder nothing is recorded
  EXPECT_EQ(GetFlowOptionWord(), 0u);
  FlowResourceHolderGlobal = &holder_;
}

TEST_F(FlowSharedResourceTest, EachResourceDoublesTheBusyWord) {
  FlowResourceBitCounter counter;
  FlowResourceBitCounterGlobal = &counter;
  alignas(FlowPackLoader) unsigned char memory[4][sizeof(FlowPackLoader)];
  const uint32_t expected[4] = {1, 2, 4, 1};
  counter.currentBit = 0;
  for (int i = 0; i < 3; ++i) {
    FlowPackLoader* r = ConstructFlowPackLoader(memory[i], kFlowSharedResourceName);
    EXPECT_EQ(counter.currentBit, expected[i]) << i;
    EXPECT_STREQ(r->name.text, kFlowSharedResourceName);
    r->~FlowPackLoader();
  }
  counter.currentBit = 0x80000000u;  // the doubling gives 0: back to 1
  FlowPackLoader* r = ConstructFlowPackLoader(memory[3], kFlowSharedResourceName);
  EXPECT_EQ(counter.currentBit, expected[3]);
  r->~FlowPackLoader();
}

}  // namespace
