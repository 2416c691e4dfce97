/*
 * Two listeners are opened before two host threads post 200 notifications each, and both queues
 * must then hand out the same sequence, however the posts interleaved.
 */
#include <gtest/gtest.h>

#include <thread>

#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xnotify.h"

namespace {

using namespace zorn::xapi;

TEST(XamNotify, ConcurrentPostersGiveEveryListenerTheSameOrder) {
  HANDLE a = XNotifyCreateListener(XNOTIFY_SYSTEM);
  HANDLE b = XNotifyCreateListener(XNOTIFY_SYSTEM);
  std::thread t1([] {
    for (int i = 0; i < 200; ++i) PostNotification(XN_SYS_UI, i);
  });
  std::thread t2([] {
    for (int i = 0; i < 200; ++i) PostNotification(XN_SYS_SIGNINCHANGED, i);
  });
  t1.join();
  t2.join();
  for (int i = 0; i < 400; ++i) {
    DWORD ia = 0, ib = 0;
    uintptr_t pa = 0, pb = 0;
    ASSERT_TRUE(XNotifyGetNext(a, 0, &ia, &pa));
    ASSERT_TRUE(XNotifyGetNext(b, 0, &ib, &pb));
    // The listeners are compared with each other and not with a fixed list, because the scheduler
    // decides how t1 and t2 mix.
    ASSERT_EQ(ia, ib);
    ASSERT_EQ(pa, pb);
  }
  CloseHandle(a);
  CloseHandle(b);
}

}  // namespace
