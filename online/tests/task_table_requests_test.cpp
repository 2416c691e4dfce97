// Requests on the library's own tasks (no scripted ones), as the game runs
// them: the session address exchange (kind 6) takes the title's address and
// the ranked word from the title address task, waits while the address is
// being acquired and ends with the task's mapped failure when the network
// stack needs help; the system request of kind 32 reaches the task kind
// that has no operation and ends with its mapped code.
#include <gtest/gtest.h>

#include <cstring>

#include "online/managers/user_manager.h"
#include "online/request_payloads.h"
#include "online/requests/service_requests.h"
#include "online/requests/session_address_request.h"
#include "online/services/member_registry.h"
#include "online/services/task_table.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tasks/online_task.h"
#include "online/tasks/title_address_task.h"
#include "online/tests/online_session_support.h"
#include "runtime/xapi/xnet.h"

namespace {

class TaskTableRequestsTest : public ::testing::Test {
 protected:
  TaskTableRequestsTest() : lib_("Godwit", 0x0009000000000C9Aull, 9) {
    zorn::xapi::ResetNetForTests();
    lib_.Start();
    service_ = GetSessionServices();
    GetMemberRegistry()->ranked = 1;
    online_test::DescribeHostSession(&record_.session, lib_.address, 4);
    record_.session.address.address.port = 1234;
    record_.word = 1;
  }
  ~TaskTableRequestsTest() override {
    lib_.Stop();
    OnlineInstance::Default().Enter();
    zorn::xapi::ResetNetForTests();
  }
  // The library's update (which steps its tasks), then the request.
  uint32_t Step(RequestBase* request) {
    lib_.Frame();
    return request->RequestStep();
  }

  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  SessionServices* service_ = nullptr;
  IdSessionRecord record_;
};

TEST_F(TaskTableRequestsTest, KindSixTakesTheTitlesAddressAndTheRankedWord) {
  ASSERT_NE(lib_.CreateSession(), nullptr);
  SessionAddressRequest request(&record_);
  request.taskService = service_;
  for (int i = 0; i < 12 && request.step != 3; ++i) Step(&request);
  ASSERT_EQ(request.step, 3);
  XNADDR own;
  ASSERT_NE(XNetGetTitleXnAddr(&own), kXnAddrPending);
  EXPECT_EQ(std::memcmp(request.address.address.block, own.bytes, sizeof(own.bytes)), 0);
  EXPECT_EQ(request.address.address.port, kPeerAddressDefaultPort);
  EXPECT_EQ(record_.session.address.address.port, 1234u);  // the session's own address comes back
  EXPECT_EQ(record_.words[0], 1u);                         // the ranked word
  EXPECT_EQ(service_->ListedTaskCount(), 0u);              // taking the reply ended the task
}

TEST_F(TaskTableRequestsTest, KindSixWaitsForTheAddressAndEndsWhenTheStackNeedsHelp) {
  ASSERT_NE(lib_.CreateSession(), nullptr);
  zorn::xapi::SetTitleAddressFlagsForTests(kXnAddrPending);
  SessionAddressRequest request(&record_);
  request.taskService = service_;
  for (int i = 0; i < 6; ++i) Step(&request);
  EXPECT_EQ(request.step, 2);  // waiting for the task
  EXPECT_EQ(request.lifecyclePhase, kRequestStateWorking);
  EXPECT_EQ(service_->ListedTaskCount(), 1u);
  zorn::xapi::SetTitleAddressFlagsForTests(kXnAddrKnown | kXnAddrTroubleshoot);
  for (int i = 0; i < 12 && request.lifecyclePhase < kRequestStateSucceeded; ++i) Step(&request);
  EXPECT_EQ(request.lifecyclePhase, kRequestStateEnded);
  EXPECT_EQ(request.status,
            request.FilterFinalStatus(request.RequestMapReplyCode(kTaskResultNetworkTrouble)));
  EXPECT_NE(request.status, 0u);
  EXPECT_EQ(record_.words[0], 0u);  // no reply: no result word
}

TEST_F(TaskTableRequestsTest, KindThirtyTwoEndsWithTheCodeOfATaskKindWithoutOperation) {
  ElementListPayload type11;
  type11.ownerWord = 64;
  SessionSequenceRequest request(&type11);
  request.taskService = service_;
  uint32_t state = 0;
  for (int i = 0; i < 8 && state < kRequestStateSucceeded; ++i) state = Step(&request);
  EXPECT_EQ(state, kRequestStateEnded);
  EXPECT_EQ(request.status, request.FilterFinalStatus(request.RequestMapReplyCode(kTaskResultNotCreated)));
  EXPECT_NE(request.status, 0u);
  EXPECT_EQ(service_->ListedTaskCount(), 0u);
}

}  // namespace
