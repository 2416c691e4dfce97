// The listener lists and their attachment to the session services' current
// list, and the facade that creates the service managers with itself.
#include "online/listener_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/root/online_alloc.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"

namespace {

std::vector<void*> Members(const ListenerList& list) {
  std::vector<void*> out;
  for (auto* n = list.listeners.head; n != nullptr; n = n->next) out.push_back(n->value);
  return out;
}

class ListenerListTest : public ::testing::Test {
 protected:
  ~ListenerListTest() override {
    DestroySessionServices();
    SetOnlineAllocHook(OnlineHeapAllocHook);
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(ListenerListTest, AddKeepsEachObjectOnce) {
  ListenerList list;
  EXPECT_EQ(ListenerListAdd(&list, nullptr), 0u);
  EXPECT_EQ(ListenerListAdd(&list, &a_), 1u);
  EXPECT_EQ(ListenerListAdd(&list, &b_), 1u);
  EXPECT_EQ(ListenerListAdd(&list, &a_), 0u);
  EXPECT_EQ(Members(list), (std::vector<void*>{&a_, &b_}));
  EXPECT_EQ(list.listeners.count, 2u);
}

TEST_F(ListenerListTest, RemoveFromHeadTailAndMiddle) {
  ListenerList list;
  for (void* o : {static_cast<void*>(&a_), static_cast<void*>(&b_), static_cast<void*>(&c_)})
    ASSERT_EQ(ListenerListAdd(&list, o), 1u);
  EXPECT_EQ(ListenerListRemove(&list, &b_), 1u);
  EXPECT_EQ(Members(list), (std::vector<void*>{&a_, &c_}));
  EXPECT_EQ(ListenerListRemove(&list, &b_), 0u);
  EXPECT_EQ(ListenerListRemove(&list, nullptr), 0u);
  EXPECT_EQ(ListenerListRemove(&list, &c_), 1u);
  EXPECT_EQ(list.listeners.tail->value, &a_);
  // The only node: head, tail and count back at zero.
  EXPECT_EQ(ListenerListRemove(&list, &a_), 1u);
  EXPECT_EQ(list.listeners.head, nullptr);
  EXPECT_EQ(list.listeners.tail, nullptr);
  EXPECT_EQ(list.listeners.count, 0u);
}

TEST_F(ListenerListTest, AddWithoutStorageAddsNothing) {
  ListenerList list;
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(ListenerListAdd(&list, &a_), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(list.listeners.count, 0u);
}

TEST_F(ListenerListTest, TheFacadeCreatesTheServiceManagersOnce) {
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  NotificationHub* notificationHub = GetNotificationHub();
  ASSERT_NE(notificationHub, nullptr);
  EXPECT_EQ(CreateSessionServices(), sessionServices);
  EXPECT_EQ(GetNotificationHub(), notificationHub);
  DestroySessionServices();
  EXPECT_EQ(GetSessionServices(), nullptr);
  EXPECT_EQ(GetNotificationHub(), nullptr);
}

TEST_F(ListenerListTest, AFailedManagerLeavesNoFacade) {
  // The facade is allocated first, the manager second: refuse the second.
  static int calls;
  calls = 0;
  SetOnlineAllocHook([](uint32_t tag, uint32_t size, uint32_t alignment) -> void* {
    return ++calls == 2 ? nullptr : OnlineHeapAllocHook(tag, size, alignment);
  });
  EXPECT_EQ(CreateSessionServices(), nullptr);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(GetSessionServices(), nullptr);
  EXPECT_EQ(GetNotificationHub(), nullptr);
}

TEST_F(ListenerListTest, AttachMakesTheListCurrentUntilDetach) {
  ListenerList first;
  ListenerList second;
  EXPECT_EQ(ListenerAttach(&a_, &first), 0u);  // no manager
  ASSERT_NE(CreateSessionServices(), nullptr);
  NotificationHub* notificationHub = GetNotificationHub();
  EXPECT_EQ(ListenerAttach(&a_, nullptr), 0u);
  EXPECT_EQ(ListenerAttach(&a_, &first), 1u);
  EXPECT_EQ(notificationHub->currentList, &first);
  EXPECT_EQ(Members(first), (std::vector<void*>{&a_}));
  // Another list while one is current: refused, nothing added.
  EXPECT_EQ(ListenerAttach(&b_, &second), 0u);
  EXPECT_TRUE(Members(second).empty());
  ListenerDetach(&a_);
  EXPECT_EQ(notificationHub->currentList, nullptr);
  EXPECT_TRUE(Members(first).empty());
  ListenerDetach(&a_);  // nothing current: nothing happens

  // An object already in the list: the add fails, the list does not stay
  // current, yet the attachment answers 1.
  ASSERT_EQ(ListenerListAdd(&second, &b_), 1u);
  EXPECT_EQ(ListenerAttach(&b_, &second), 1u);
  EXPECT_EQ(notificationHub->currentList, nullptr);
  EXPECT_EQ(Members(second), (std::vector<void*>{&b_}));
}

}  // namespace
