/*
 * Exercises the console's system calls for notifications, launch data, configuration and messages.
 * Notifications are posted to the listeners of their area, and each listener drains its own queue.
 * Launch data is stored first and handed over when a title is launched, while message requests
 * either answer at once or pend until polled. Launch data, settings and recorded messages are
 * shared by the whole process, so those tests reset them before and after their checks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/blob.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnotify.h"

namespace {

using namespace zorn::xapi;

// A new listener of the system area starts with the sign-in state queued:
// taken first, so a test sees only what it posts.
void TakeStartNotice(HANDLE listener) {
  DWORD id = 0;
  uintptr_t param = 0;
  EXPECT_TRUE(XNotifyGetNext(listener, XN_SYS_SIGNINCHANGED, &id, &param));
}

TEST(XamNotify, ANewSystemListenerHearsTheSignInStateOnce) {
  // The queued notice reports the sign-in state, so it has to be known first: with user 0 signed
  // in, the parameter is 1.
  ResetConfigForTests();  // user 0 signed in
  HANDLE h = XNotifyCreateListener(XNOTIFY_SYSTEM);
  HANDLE live = XNotifyCreateListener(XNOTIFY_LIVE);
  DWORD id = 0;
  uintptr_t param = 0;
  // A filter of 0 takes the next notification whatever its id.
  ASSERT_TRUE(XNotifyGetNext(h, 0, &id, &param));
  EXPECT_EQ(id, XN_SYS_SIGNINCHANGED);
  EXPECT_EQ(param, 1u);
  EXPECT_FALSE(XNotifyGetNext(h, 0, &id, &param));
  EXPECT_EQ(PendingNotificationCount(live), 0u);
  CloseHandle(h);
  CloseHandle(live);
}

TEST(XamNotify, EveryListenerOfTheAreaGetsEveryNotificationInOrder) {
  HANDLE a = XNotifyCreateListener(XNOTIFY_SYSTEM);
  // Listens to two areas, yet gets one start notice: after TakeStartNotice removes it, the next
  // one read is the first posted here.
  HANDLE b = XamNotifyCreateListener(XNOTIFY_SYSTEM | XNOTIFY_LIVE);
  HANDLE live = XNotifyCreateListener(XNOTIFY_LIVE);
  ASSERT_NE(a, nullptr);
  TakeStartNotice(a);
  TakeStartNotice(b);
  PostNotification(XN_SYS_UI, 1);
  PostNotification(XN_SYS_SIGNINCHANGED, 3);
  PostNotification(XN_SYS_UI, 0);
  // Draining a must leave b's queue untouched, since b then has to return the same three in the
  // same order.
  for (HANDLE h : {a, b}) {
    DWORD id = 0;
    uintptr_t param = 99;
    ASSERT_TRUE(XNotifyGetNext(h, 0, &id, &param));
    EXPECT_EQ(id, XN_SYS_UI);
    EXPECT_EQ(param, 1u);
    ASSERT_TRUE(XNotifyGetNext(h, 0, &id, &param));
    EXPECT_EQ(id, XN_SYS_SIGNINCHANGED);
    EXPECT_EQ(param, 3u);
    ASSERT_TRUE(XNotifyGetNext(h, 0, &id, &param));
    EXPECT_EQ(param, 0u);
    EXPECT_FALSE(XNotifyGetNext(h, 0, &id, &param));
  }
  EXPECT_EQ(PendingNotificationCount(live), 0u);
  for (HANDLE h : {a, b, live}) CloseHandle(h);
}

TEST(XamNotify, FilterTakesOnlyThatIdAndKeepsTheRest) {
  HANDLE h = XNotifyCreateListener(XNOTIFY_SYSTEM);
  TakeStartNotice(h);
  PostNotification(XN_SYS_SIGNINCHANGED, 7);
  PostNotification(XN_SYS_UI, 5);
  DWORD id = 0;
  uintptr_t param = 0;
  // The filter reaches past the older sign-in notice to take the later one. That notice stays
  // queued, which is the count of 1 below.
  ASSERT_TRUE(XNotifyGetNext(h, XN_SYS_UI, &id, &param));
  EXPECT_EQ(id, XN_SYS_UI);
  EXPECT_EQ(param, 5u);
  EXPECT_FALSE(XNotifyGetNext(h, XN_SYS_UI, &id, &param));
  EXPECT_EQ(PendingNotificationCount(h), 1u);
  CloseHandle(h);
}

TEST(XamNotify, AListenerThatNeverDrainsKeepsTheNewestUpToTheLimit) {
  HANDLE listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  // The start notice is not taken here, because the overflow pushes it out too. Of limit + 5 posts
  // numbered from 0, the first five are dropped, so the oldest left carries 5 and the newest limit
  // + 4.
  const size_t posted = kNotificationQueueLimit + 5;
  for (size_t i = 0; i < posted; ++i) PostNotification(XN_SYS_UI, i);
  DWORD id = 0;
  uintptr_t param = 0;
  size_t taken = 0;
  uintptr_t first = 0;
  while (XNotifyGetNext(listener, 0, &id, &param)) {
    if (taken++ == 0) first = param;
  }
  EXPECT_EQ(taken, kNotificationQueueLimit);
  EXPECT_EQ(first, uintptr_t(posted - kNotificationQueueLimit));
  // The loop ends on a call that finds nothing, and that call must leave param alone for the last
  // value taken to be still here.
  EXPECT_EQ(param, uintptr_t(posted - 1));
  CloseHandle(listener);
}

TEST(XamNotify, BadHandlesAndEmptyMasksFail) {
  EXPECT_EQ(XNotifyCreateListener(0), nullptr);
  DWORD id = 0;
  EXPECT_FALSE(XNotifyGetNext(reinterpret_cast<HANDLE>(uintptr_t{0x4}), 0, &id, nullptr));
  HANDLE h = XNotifyCreateListener(XNOTIFY_SYSTEM);
  CloseHandle(h);
  PostNotification(XN_SYS_UI, 1);  // a closed listener hears nothing and costs nothing
  EXPECT_FALSE(XNotifyGetNext(h, 0, &id, nullptr));
}

TEST(XamLoader, LaunchDataRoundTripAndRelaunchHandler) {
  ResetLoaderForTests();
  // Starts at 5 so that the check for 0 proves the failing call wrote the size.
  DWORD size = 5;
  EXPECT_EQ(XamLoaderGetLaunchDataSize(&size), ERROR_NOT_FOUND);
  EXPECT_EQ(size, 0u);
  SetInitialLaunchData({1, 2, 3, 4});
  ASSERT_EQ(XamLoaderGetLaunchDataSize(&size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  uint8_t buffer[8] = {};
  // A buffer smaller than the data is no error: two of the four bytes are copied and buffer[2]
  // keeps its 0.
  EXPECT_EQ(XamLoaderGetLaunchData(buffer, 2), ERROR_SUCCESS);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[1], 2);
  EXPECT_EQ(buffer[2], 0);

  std::vector<uint8_t> handed;
  int calls = 0;
  // Launching calls the handler with the data set just before and then returns, so the test can go
  // on to check the recorded image name and count.
  SetRelaunchHandler([&](std::vector<uint8_t> data) {
    handed = std::move(data);
    ++calls;
  });
  const uint8_t next[3] = {9, 8, 7};
  EXPECT_EQ(XamLoaderSetLaunchData(next, 3), ERROR_SUCCESS);
  XamLoaderLaunchTitle("game:\\default.xex", 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(handed, (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(LastLaunchedImage(), "game:\\default.xex");
  EXPECT_EQ(LaunchTitleCount(), 1);
  ResetLoaderForTests();
}

TEST(XamLoader, OversizedLaunchDataIsRefused) {
  ResetLoaderForTests();
  // One byte over the limit. Neither this nor a null pointer with a nonzero size may leave
  // anything pending.
  std::vector<uint8_t> big(kMaxLaunchDataSize + 1, 1);
  EXPECT_EQ(XamLoaderSetLaunchData(big.data(), static_cast<DWORD>(big.size())), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(XamLoaderSetLaunchData(nullptr, 4), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(PendingLaunchData().empty());
  XamLoaderLaunchTitle(nullptr, 0);  // no handler: returns
  EXPECT_EQ(LaunchTitleCount(), 1);
  ResetLoaderForTests();
}

TEST(XamConfig, DefaultsAndOverrides) {
  ResetConfigForTests();
  XVIDEO_MODE mode;
  XGetVideoMode(&mode);
  EXPECT_EQ(mode.dwDisplayWidth, 1280u);
  EXPECT_EQ(mode.dwDisplayHeight, 720u);
  EXPECT_FALSE(mode.fIsInterlaced);
  EXPECT_TRUE(mode.fIsWideScreen);
  EXPECT_TRUE(mode.fIsHiDef);
  EXPECT_EQ(XGetGameRegion(), kDefaultGameRegion);
  EXPECT_EQ(XUserGetSigninState(0), eXUserSigninState_SignedInLocally);
  EXPECT_EQ(XUserGetSigninState(1), eXUserSigninState_NotSignedIn);
  // XUSER_MAX_COUNT is one past the last user index and reads as not signed in.
  EXPECT_EQ(XUserGetSigninState(XUSER_MAX_COUNT), eXUserSigninState_NotSignedIn);

  // Changes the mode that was read, so the other fields keep their defaults when it is set again.
  mode.dwDisplayHeight = 1080;
  mode.fIsInterlaced = TRUE;
  SetVideoMode(mode);
  SetGameRegion(0x0101);
  SetSigninState(0, eXUserSigninState_NotSignedIn);
  XVIDEO_MODE read;
  XGetVideoMode(&read);
  EXPECT_EQ(read.dwDisplayHeight, 1080u);
  EXPECT_TRUE(read.fIsInterlaced);
  EXPECT_EQ(XGetGameRegion(), 0x0101u);
  EXPECT_EQ(XUserGetSigninState(0), eXUserSigninState_NotSignedIn);
  ResetConfigForTests();
}

TEST(XamMisc, MessagesBreaksAndCacheSizeAreRecorded) {
  ResetMiscForTests();
  uint32_t words[2] = {2, 0};
  // With no overlapped record the call finishes at once, and it keeps the message's bytes for
  // RecordedMessages to return.
  EXPECT_EQ(XMsgStartIORequest(250, 0x70004, nullptr, words, sizeof(words)), ERROR_SUCCESS);
  auto messages = RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].component, 250u);
  EXPECT_EQ(messages[0].message, 0x70004u);
  ASSERT_EQ(messages[0].buffer.size(), 8u);
  uint32_t first = 0;
  std::memcpy(&first, messages[0].buffer.data(), 4);
  EXPECT_EQ(first, 2u);
  DbgBreakPoint();
  EXPECT_EQ(DbgBreakPointCount(), 1);
  EXPECT_EQ(FscSetCacheElementCount(0, 1024), ERROR_SUCCESS);
  EXPECT_EQ(FscCacheElementCount(), 1024u);
  ResetMiscForTests();
}

// The block carries the size between calls, so the order of the steps matters: the first scripted
// call writes the size needed into it, and the calls after it count as having enough room.
TEST(XamMisc, TheScriptedPreStartAnswersItsSizeThenPends) {
  ResetMiscForTests();
  uint8_t block[kXmsgSessionPreStartBlockBytes] = {};
  // Without a session service it is refused like every session message.
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, nullptr, block, sizeof block),
            kXmsgNoSessionService);
  SetSessionServiceScripted(true);
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, nullptr, block, sizeof block),
            ERROR_INSUFFICIENT_BUFFER);
  // The size is stored big-endian at byte 16 of the block, so it is read with LoadBE32, not
  // straight from memory.
  EXPECT_EQ(LoadBE32(block + 16), kScriptedPreStartBytes);
  // Room enough: a size query without a record is a bad call; with one it pends.
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, nullptr, block, sizeof block),
            ERROR_INVALID_PARAMETER);
  OVERLAPPED request{};
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, &request, block, sizeof block),
            ERROR_IO_PENDING);
  // The pending request is completed here, and Internal then holds its result.
  PollMessageRequests();
  EXPECT_EQ(request.Internal, ERROR_SUCCESS);
  // A short block is refused; a scripted size of 0 asks for nothing.
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, &request, block, 20),
            ERROR_INVALID_PARAMETER);
  // A needed size of 0 is met by the 0 stored in the block, so the answer is the one for a missing
  // record, not ERROR_INSUFFICIENT_BUFFER.
  SetScriptedPreStartSize(0);
  StoreBE32(block + 16, 0);
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, nullptr, block, sizeof block),
            ERROR_INVALID_PARAMETER);
  SetSessionServiceScripted(false);
  ResetMiscForTests();
}

}  // namespace
