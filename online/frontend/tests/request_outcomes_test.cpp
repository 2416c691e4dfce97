// How a failed request becomes an outcome class and a message number: the
// default from the code, the kind's own where its table names the code, and
// a layer error over both.
#include "online/frontend/request_outcomes.h"

#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/service/operation_registry.h"

namespace {

TEST(RequestOutcomes, CodesAndKindsGiveTheirClassAndMessage) {
  struct Case {
    uint32_t code, kind, resultWord;
    bool layerError;
    uint32_t outcomeClass, message;
  };
  const Case cases[] = {
      {0, 0, 0, false, 6, 30200},           {0x10000001, 13, 0, false, 6, 30200},
      {0x10000004, 0, 0, false, 2, 30200},  {0x20000003, 0, 0, false, 3, 30202},
      {0x20000002, 0, 0, false, 3, 30203},  {0x40000009, 0, 0, false, 7, 30200},
      {0x2000000E, 0, 0, false, 1, 30200},  {0x10000006, 13, 0, false, 3, 30204},
      {0x40000007, 16, 0, false, 3, 30205}, {0x10000009, 16, 1, false, 3, 30206},
      {0x10000009, 17, 0, false, 2, 30200}, {0x40000003, 18, 0, false, 3, 30203},
      {0x10000009, 18, 5, false, 3, 30207}, {0x20000004, 18, 0, false, 4, 30203},
      {0x20000003, 18, 0, false, 5, 30202}, {0x40000001, 36, 0, false, 2, 30200},
      {0x40000007, 40, 0, false, 3, 30208}, {0x40000008, 42, 0, false, 8, 30203},
      {0x40000004, 55, 0, false, 9, 30201}, {0x20000003, 18, 0, true, 1, 30200},
      {0x40000001, 36, 0, true, 1, 30200},  {0x2000000B, 0, 0, false, 3, 30611},
      {0x2000000B, 18, 0, false, 3, 30611},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code << " kind " << std::dec << c.kind);
    const FailureOutcome o = ClassifyRequestFailure(c.code, c.kind, c.resultWord, c.layerError);
    EXPECT_EQ(o.outcomeClass, c.outcomeClass);
    EXPECT_EQ(o.message, c.message);
  }
}

class RequestSettleTest : public ::testing::Test {
 protected:
  RequestSettleTest() : heaps_(size_t(8) << 20, frontend_data::kOnlineHeapCategory, 256) {
    OnlineLayerCreate();
  }
  ~RequestSettleTest() override { OnlineLayerDestroy(1); }
  engine_test::ArenaHeaps heaps_;
};

// Without the library a pending request fails at once with code 0.
TEST_F(RequestSettleTest, WithoutTheLibraryAPendingRequestFailsWithTheDefaults) {
  ASSERT_NE(gFrontEndState, nullptr);
  EXPECT_EQ(gFrontEndState->outcomes[1].message, kInitialOutcomeMessage);
  OperationRecord handle;
  handle.id = 3;
  handle.kind = 18;
  handle.resultCode = 0x20000003;
  ASSERT_EQ(BeginUserSlot(1, handle), 1u);
  EXPECT_EQ(CallRootEntryForUser(gFrontEndState, 1), -1);
  EXPECT_EQ(GetUserSlotState(1), uint32_t(kUserSlotFailed));
  EXPECT_EQ(gFrontEndState->outcomes[1].outcomeClass, 6u);
  EXPECT_EQ(gFrontEndState->outcomes[1].hasOutcome, 1u);
  EXPECT_EQ(gFrontEndState->outcomes[1].message, 30200u);
  // Asked again it answers the same.
  EXPECT_EQ(CallRootEntryForUser(gFrontEndState, 1), -1);
}

// The steps of the classification one by one: without the library there is
// no kind to dispatch on and the code is 0; a layer error while online makes
// the code 0x2000000E and silences every kind handler.
TEST_F(RequestSettleTest, TheClassificationStepsWithoutTheLibraryAndWithALayerError) {
  FrontEndState* state = gFrontEndState;
  ASSERT_NE(state, nullptr);
  OperationRecord handle;
  handle.kind = 18;
  handle.resultCode = 0x20000003;
  ASSERT_EQ(BeginUserSlot(2, handle), 1u);
  state->outcomes[2].message = 1;
  DefaultFailureMessage(state, 2);
  EXPECT_EQ(state->outcomes[2].message, 30200u);
  EXPECT_EQ(DispatchFailureByKind(state, 2), 0u);
  for (const uint32_t kind : {13u, 16u, 18u, 35u, 38u, 42u, 54u}) {
    EXPECT_EQ(FailureForKind(state, 2, kind), 0u);
    EXPECT_EQ(FailureForKind(nullptr, 2, kind), 0u);
    EXPECT_EQ(FailureForKind(state, kOutcomeUsers, kind), 0u);
  }
  state->stateWord = kOnlineRunning;
  gOnlineLayer->error = 1;
  EXPECT_EQ(HasOnlineLayerError(state), 1u);
  RecordRequestFailure(state, 2);
  EXPECT_EQ(state->outcomes[2].outcomeClass, 1u);
  EXPECT_EQ(state->outcomes[2].message, 30200u);
  EXPECT_EQ(FailureForKind(state, 2, 18), 0u);
  gOnlineLayer->error = 0;
  DefaultFailureMessage(nullptr, 0);
  RecordRequestFailure(state, kOutcomeUsers);  // no such user: nothing written
}

}  // namespace
