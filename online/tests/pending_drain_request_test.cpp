// The requests that run no task: kind 53 waits for the operation kinds its
// record lists (every kind from 3 to 103 but the body's own), and kind 52
// checks the user's sign-in information, the network link and, once the
// task service is ready, the sign-in state; its status filter.
#include "online/requests/pending_drain_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/request_payloads.h"
#include "online/service/operation_params.h"
#include "online/service/operation_registry.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnet.h"

namespace {

class PendingDrainRequestTest : public ::testing::Test {
 protected:
  PendingDrainRequestTest() : lib_("Stint", 0x0009000000000CDDull, 12) {
    lib_.Start();
    registry_ = GetOperationRegistry();
  }
  ~PendingDrainRequestTest() override {
    zorn::xapi::SetEthernetLinkUp(true);
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }
  uint32_t Run(RequestBase* request, int limit = 6) {
    uint32_t state = 0;
    for (int i = 0; i < limit && state < kRequestStateSucceeded; ++i)
      state = online_test::StepWithTasks(request);
    return state;
  }

  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  OperationRegistry* registry_ = nullptr;
  SessionServices service_;
};

TEST_F(PendingDrainRequestTest, TheListHoldsEveryKindButTheBodysOwn) {
  PendingDrainParams params;
  ASSERT_EQ(PendingDrainParamsPrepare(&params, 14), 1u);
  EXPECT_EQ(params.typeCode, kBytePoolPayloadType);
  std::vector<uint32_t> kinds;
  uint32_t kind = 0;
  for (uint32_t i = 0; BytePoolPayloadAt(&params, i, &kind); ++i) kinds.push_back(kind);
  EXPECT_EQ(kinds.size(), 100u);
  EXPECT_EQ(kinds.front(), 3u);
  EXPECT_EQ(kinds.back(), 103u);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 14u), 0);
}

TEST_F(PendingDrainRequestTest, KindFiftyThreeWaitsForTheListedKinds) {
  PendingDrainParams params;
  ASSERT_EQ(PendingDrainParamsPrepare(&params, 14), 1u);
  OperationRecord own = OperationRegistryRegister(registry_, 14);  // the body's own kind does not hold it
  OperationRecord other = OperationRegistryRegister(registry_, 20);
  PendingDrainRequest request(&params);
  EXPECT_EQ(Run(&request), kRequestStateWorking);
  OperationRegistryFinish(registry_, &other, 0, 0);
  OperationRegistryIsPending(registry_, &other);
  OperationRegistryIsPending(registry_, &other);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  OperationRegistryFinish(registry_, &own, 0, 0);
  OperationRegistryIsPending(registry_, &own);
  OperationRegistryIsPending(registry_, &own);
  // An empty list finishes at once; a record of another type is refused.
  PendingDrainParams empty;
  PendingDrainRequest none(&empty);
  EXPECT_EQ(Run(&none, 4), kRequestStateSucceeded);  // built, started, polled once, over
  WordListPayload wrong;
  PendingDrainRequest refused(&wrong);
  EXPECT_EQ(Run(&refused), kRequestStateEnded);
  EXPECT_EQ(refused.status, kRequestStatusUnusable);
}

TEST_F(PendingDrainRequestTest, KindFiftyTwoChecksTheUser) {
  WordListPayload record;
  record.userIndex = 0;
  // The information read, its flag clear: not signed in to the service.
  {
    SignInCheckRequest request(&record);
    request.taskService = &service_;
    EXPECT_EQ(Run(&request), kRequestStateEnded);
    EXPECT_EQ(request.status, kSignInCheckNotSignedIn);
  }
  // The information cannot be read: the link decides.
  zorn::xapi::SetEthernetLinkUp(false);
  zorn::xapi::InjectError("XamUserGetSigninInfo", 5);
  {
    SignInCheckRequest request(&record);
    request.taskService = &service_;
    EXPECT_EQ(Run(&request), kRequestStateEnded);
    EXPECT_EQ(request.status, 0x10000008u);  // the no-link status through the filter
  }
  zorn::xapi::SetEthernetLinkUp(true);
  struct Row {
    DWORD signinState;
    uint32_t status;
  };
  for (const Row& row : {Row{2, 0}, Row{1, kSignInCheckSignedOut}}) {
    zorn::xapi::InjectError("XamUserGetSigninInfo", 5);
    zorn::xapi::SetSigninStateSilently(0, row.signinState);
    SignInCheckRequest request(&record);
    request.taskService = &service_;
    service_.readyWord = 0;  // not ready: the request waits
    EXPECT_EQ(Run(&request), kRequestStateWorking) << row.signinState;
    service_.readyWord = 1;
    EXPECT_EQ(Run(&request), row.status == 0 ? kRequestStateSucceeded : kRequestStateEnded)
        << row.signinState;
    EXPECT_EQ(request.status, row.status) << row.signinState;
  }
  zorn::xapi::SetSigninStateSilently(0, 2);
  TextListPayload wrong;
  SignInCheckRequest refused(&wrong);
  EXPECT_EQ(Run(&refused), kRequestStateEnded);
  EXPECT_EQ(refused.status, kRequestStatusUnusable);
}

TEST_F(PendingDrainRequestTest, TheFactoryAndTheFilter) {
  PendingDrainParams params;
  OnlineOperation a;
  EXPECT_NE(dynamic_cast<PendingDrainRequest*>(CreateOnlineRequest(&a, 53, &params)), nullptr);
  OnlineOperation b;
  EXPECT_NE(dynamic_cast<SignInCheckRequest*>(CreateOnlineRequest(&b, 52, &params)), nullptr);
  struct Row {
    uint32_t in, out;
  };
  const uint32_t g = kRequestGenericFailure;
  const Row rows[] = {{0x10000001, 0x10000001}, {0x1000000B, g},          {0x20000001, g},
                      {0x20000006, g},          {0x20000008, 0x20000008}, {0x2000000A, g},
                      {0x2000000C, 0x2000000C}, {0x40000004, 0x40000004}, {0x40000005, g},
                      {0x40000007, 0x40000007}, {0x40000009, g},          {0, g}};
  for (const Row& row : rows) EXPECT_EQ(SignInCheckMapStatus(row.in), row.out) << std::hex << row.in;
}

}  // namespace
