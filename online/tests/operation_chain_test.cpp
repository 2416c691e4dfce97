// The request factory's kinds and the operation base's step: chains of
// requests, failures, delays, and the edge cases of the step.
#include <gtest/gtest.h>

#include <vector>

#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/requests/online_request.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/tests/online_test_support.h"

namespace {

// An operation whose body made its first request (of `first`) before it was
// attached, whose success makes the next request of `chain` (until it is
// used up), and which logs its reactions.
class ChainOperation : public OnlineOperation {
 public:
  uint32_t Start() override {
    log.push_back("start");
    return startAnswer ? 1 : 0;
  }
  uint32_t Success(uint32_t kind) override {
    log.push_back("success " + std::to_string(kind));
    if (makeNext && next < chain.size()) {
      CreateOnlineRequest(this, chain[next++], &payloadWord);
      return 0;
    }
    return finishOnSuccess ? 1 : 0;
  }
  uint32_t Failure(uint32_t kind, uint32_t* status) override {
    log.push_back("failure " + std::to_string(kind));
    *status = rewrite != 0 ? rewrite : *status;
    return 1;
  }
  void Finish() override { log.push_back("finish"); }

  uint32_t first = 7;  // a kind the scripted request still serves
  std::vector<uint32_t> chain;
  size_t next = 0;
  bool makeNext = true;
  bool finishOnSuccess = true;
  bool startAnswer = true;
  uint32_t rewrite = 0;
  uint32_t payloadWord = 0;
  std::vector<std::string> log;
};

class OperationChain : public ::testing::Test {
 protected:
  // The body: the first request, then the attachment.
  void Begin(ChainOperation* op) {
    ASSERT_NE(CreateOnlineRequest(op, op->first, &op->payloadWord), nullptr);
    op->state = kOperationStartRequested;
  }
  void Run(ChainOperation* op, int steps) {
    for (int i = 0; i < steps && op->state != kOperationDone; ++i) OnlineOperationStep(op);
  }
  online_test::OnlineHeapFixture fixture;
};

TEST_F(OperationChain, FactoryRefusesKindsWithoutAClass) {
  ChainOperation op;
  for (uint32_t kind : {0u, 54u, 0xFFFFFFFFu, 18u, 28u, 47u, 48u}) {
    op.status = 0;
    EXPECT_EQ(CreateOnlineRequest(&op, kind, nullptr), nullptr) << kind;
    EXPECT_EQ(op.status, kOnlineBadRequestKind) << kind;
    EXPECT_EQ(GetOnlineAllocTag(), 0u);
  }
  const uint32_t used = fixture.heap.usedBytes;
  EXPECT_EQ(CreateOnlineRequest(&op, 9, nullptr), nullptr);
  EXPECT_EQ(op.status, kOnlineNoStorage);
  EXPECT_EQ(fixture.heap.usedBytes, used);
  for (uint32_t k = 42; k <= 46; ++k) EXPECT_EQ(OnlineRequestKindMode(k), k - 42);
  for (uint32_t k = 34; k <= 36; ++k) EXPECT_EQ(OnlineRequestKindMode(k), k - 34);
  // Kinds 10 and 12: one class, told apart by the kind stored.
  ASSERT_NE(CreateOnlineRequest(&op, 10, &op.payloadWord), nullptr);
  EXPECT_EQ(op.requestKind, 10u);
  OperationReleaseRequest(&op);
  ASSERT_NE(CreateOnlineRequest(&op, 12, &op.payloadWord), nullptr);
  EXPECT_EQ(op.requestKind, 12u);
  EXPECT_EQ(op.payload, &op.payloadWord);
}

TEST_F(OperationChain, SuccessesChainRequestsUntilTheLastFinishes) {
  SetScriptedRequestOutcome(7, {2, 0, 0, {}});
  SetScriptedRequestOutcome(3, {1, 0, 0, {}});
  SetScriptedRequestOutcome(6, {3, 0, 0, {}});
  ChainOperation op;
  op.chain = {3, 6};
  Begin(&op);
  OnlineOperationStep(&op);  // the start
  EXPECT_EQ(op.state, kOperationRunning);
  Run(&op, 20);
  EXPECT_EQ(op.state, kOperationDone);
  EXPECT_EQ(op.log, (std::vector<std::string>{"start", "success 7", "success 3", "success 6", "finish"}));
  EXPECT_EQ(op.request, nullptr);
}

TEST_F(OperationChain, AFailureEndsTheChainWithItsRewrittenStatus) {
  SetScriptedRequestOutcome(7, {1, 0, 0, {}});
  SetScriptedRequestOutcome(3, {1, 0x80001234u, 77, {}});
  ChainOperation op;
  op.chain = {3, 6};
  op.rewrite = 0x40000008u;
  Begin(&op);
  Run(&op, 20);
  EXPECT_EQ(op.log, (std::vector<std::string>{"start", "success 7", "failure 3", "finish"}));
  EXPECT_EQ(op.status, 0x40000008u);
  EXPECT_EQ(op.value, 77u);
  EXPECT_EQ(ScriptedRequestCount(6), 0u);
}

TEST_F(OperationChain, StepEdgeCases) {
  {
    // A countdown of 3: three steps only count down, the fourth acts.
    ChainOperation op;
    op.state = kOperationStartRequested;
    op.delayCountdown = 3;
    for (int i = 0; i < 3; ++i) OnlineOperationStep(&op);
    EXPECT_TRUE(op.log.empty());
    EXPECT_EQ(op.delayCountdown, 0);
    OnlineOperationStep(&op);  // no request yet: done without a start
    EXPECT_EQ(op.state, kOperationDone);
    EXPECT_TRUE(op.log.empty());
  }
  {
    // A negative countdown acts at once; a failed start ends the operation.
    SetScriptedRequestOutcome(7, {});
    ChainOperation op;
    ASSERT_NE(CreateOnlineRequest(&op, 7, &op.payloadWord), nullptr);
    op.delayCountdown = -2;
    op.startAnswer = false;
    op.state = kOperationStartRequested;
    OnlineOperationStep(&op);
    EXPECT_EQ(op.state, kOperationDone);
    EXPECT_EQ(op.log, (std::vector<std::string>{"start"}));
  }
  {
    // A success that makes no next request and does not finish: the next
    // step ends the operation without the finish.
    SetScriptedRequestOutcome(7, {1, 0, 0, {}});
    ChainOperation op;
    op.makeNext = false;
    op.finishOnSuccess = false;
    Begin(&op);
    Run(&op, 10);
    EXPECT_EQ(op.state, kOperationDone);
    EXPECT_EQ(op.log, (std::vector<std::string>{"start", "success 7"}));
  }
  {
    ChainOperation op;
    op.completionCode = 9;
    EXPECT_EQ(op.Poll(), 1u);
  }
}

}  // namespace
