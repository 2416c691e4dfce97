#include <gtest/gtest.h>

#include <thread>

#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xapi_types.h"

namespace {

using namespace zorn::xapi;

struct Probe : KernelObject {
  explicit Probe(bool* destroyed) : destroyed(destroyed) {}
  ~Probe() override { *destroyed = true; }
  bool* destroyed;
};

TEST(XapiHandles, CloseReleasesAndStaleHandlesFail) {
  bool destroyed = false;
  HANDLE h = InsertHandle(std::make_shared<Probe>(&destroyed));
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_NE(LookupHandleAs<Probe>(h), nullptr);
  EXPECT_EQ(CloseHandle(h), TRUE);
  EXPECT_TRUE(destroyed);
  SetLastError(0);
  EXPECT_EQ(CloseHandle(h), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HANDLE next = InsertHandle(std::make_shared<KernelObject>());
  EXPECT_NE(next, h);  // handles are not reused
  CloseHandle(next);
}

TEST(XapiThreads, IdsAreNonZeroAndDistinct) {
  uint32_t mine = CurrentThreadId();
  uint32_t other = 0;
  std::thread([&] { other = CurrentThreadId(); }).join();
  EXPECT_NE(mine, 0u);
  EXPECT_NE(other, 0u);
  EXPECT_NE(mine, other);
  EXPECT_EQ(mine, CurrentThreadId());
}

TEST(XapiApc, RoutinesRunOnTheIssuingThreadInOrder) {
  std::vector<int> order;
  uint32_t self = CurrentThreadId();
  std::thread producer([&] {
    QueueApc(self, [&] { order.push_back(1); });
    QueueApc(self, [&] { order.push_back(2); });
  });
  producer.join();
  EXPECT_EQ(WaitForApcs(1000), 2);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(WaitForApcs(1), 0);  // nothing queued: time-out
}

TEST(XapiInjection, CountsDown) {
  InjectError("ReadFile", ERROR_CRC, 2);
  EXPECT_EQ(TakeInjectedError("ReadFile"), ERROR_CRC);
  EXPECT_EQ(TakeInjectedError("ReadFile"), ERROR_CRC);
  EXPECT_EQ(TakeInjectedError("ReadFile"), 0u);
  EXPECT_EQ(TakeInjectedError("WriteFile"), 0u);
}

}  // namespace
