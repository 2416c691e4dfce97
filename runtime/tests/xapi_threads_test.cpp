// Console threads, events, critical sections and alertable waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "runtime/tests/host_thread_refusal.h"
#include "runtime/xapi/xcritical_section.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"

namespace {

// Shared by a test and the thread it starts. `ran` and `id` are atomic and can be read while the
// thread lives; `localWord` is plain and may be read only after a wait on the thread has returned.
struct ThreadProbe {
  std::atomic<int> ran{0};
  std::atomic<uint32_t> id{0};
  void* localWord = nullptr;
};

// The argument must be a ThreadProbe that outlives the thread. The local word is saved before it
// is overwritten, and the 42 comes back as the thread's exit code.
DWORD ProbeBody(void* argument) {
  auto* probe = static_cast<ThreadProbe*>(argument);
  probe->id = GetCurrentThreadId();
  probe->localWord = GetThreadLocalWord();  // starts out null on every thread
  SetThreadLocalWord(probe);
  probe->ran = 1;
  return 42;
}

TEST(XapiThreads, SuspendedThreadsHaveIdsAndRunOnResume) {
  ThreadProbe probe;
  SetThreadLocalWord(&probe);  // this thread's word is not the new thread's
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0x10000, &ProbeBody, &probe, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  // A thread handle is signalled when its thread ends, so the time-out together with `ran` at 0
  // shows that the body has not started.
  EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
  EXPECT_EQ(probe.ran.load(), 0);
  DWORD code = 0;
  EXPECT_EQ(GetExitCodeThread(thread, &code), TRUE);
  EXPECT_EQ(code, STILL_ACTIVE);
  // ResumeThread returns the suspend count from before the call: 1 here, which drops to 0 and lets
  // the body run.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(probe.id.load(), id);
  EXPECT_EQ(probe.localWord, nullptr);
  EXPECT_EQ(GetThreadLocalWord(), &probe);
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(CloseHandle(thread), TRUE);
  // The word outlives the test on this thread, so it must not keep pointing at the dead probe.
  SetThreadLocalWord(nullptr);
}

TEST(XapiThreads, ProcessorsZeroToFiveAndPriorities) {
  DWORD id = 0;
  ThreadProbe probe;
  // Created suspended, so that the thread cannot end before its processor and priority are set.
  HANDLE thread = CreateThread(nullptr, 0, &ProbeBody, &probe, CREATE_SUSPENDED, &id);
  for (DWORD p = 0; p < 6; ++p) EXPECT_NE(SetThreadProcessor(thread, p), 0xFFFFFFFFu) << p;
  // Processor 6 is refused and the last accepted one, 5, stays in force.
  EXPECT_EQ(SetThreadProcessor(thread, 6), 0xFFFFFFFFu);
  EXPECT_EQ(GetThreadProcessor(thread), 5u);
  EXPECT_EQ(SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL), TRUE);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ABOVE_NORMAL);
  EXPECT_EQ(SetThreadPriority(nullptr, 0), FALSE);
  // The body writes to `probe`, so the thread has to finish before this scope ends.
  ResumeThread(thread);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

// ExitThread does not come back, so the exit code is 7 although nothing is returned. The store
// comes first to prove that the body ran.
DWORD ExitingBody(void* argument) {
  static_cast<std::atomic<int>*>(argument)->store(1);
  ExitThread(7);
}

TEST(XapiThreads, ExitThreadEndsTheThreadWithItsCode) {
  std::atomic<int> reached{0};
  HANDLE thread = CreateThread(nullptr, 0, &ExitingBody, &reached, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(reached.load(), 1);
  CloseHandle(thread);
}

TEST(XapiThreads, AThreadTheHostCannotMakeIsANullHandleNotAnException) {
  ThreadProbe probe;
  // Starts as a value other than null, so the null checked below must come from CreateThread.
  HANDLE thread = INVALID_HANDLE_VALUE;
  {
    // The refusal lasts as long as this object: leaving the block lifts it, and the CreateThread
    // after the block can succeed.
    zorn::testing::HostRefusesThreads refuse;
    SetLastError(ERROR_SUCCESS);
    DWORD id = 0xDEAD;
    EXPECT_NO_THROW(thread = CreateThread(nullptr, 0, &ProbeBody, &probe, 0, &id));
    EXPECT_EQ(thread, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  }
  EXPECT_EQ(probe.ran.load(), 0);
  // The host makes threads again once it can.
  thread = CreateThread(nullptr, 0, &ProbeBody, &probe, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(XapiThreads, InjectedCreateThreadErrorsSkipThenFail) {
  zorn::xapi::ClearInjectedErrors();
  // Count 2, skip 1: call 0 passes, calls 1 and 2 fail, and call 3 finds the count used up.
  zorn::xapi::InjectError("CreateThread", ERROR_NOT_ENOUGH_MEMORY, 2, 1);
  std::vector<HANDLE> handles;
  std::vector<DWORD> errors;
  ThreadProbe probes[4];
  for (ThreadProbe& probe : probes) {
    // Reset before each call, so that errors[i] belongs to call i and not to the failure before
    // it.
    SetLastError(ERROR_SUCCESS);
    handles.push_back(CreateThread(nullptr, 0, &ProbeBody, &probe, 0, nullptr));
    errors.push_back(GetLastError());
  }
  // The first call is skipped, the next two fail, the last one works again.
  const bool made[] = {true, false, false, true};
  for (size_t i = 0; i < handles.size(); ++i) {
    EXPECT_EQ(handles[i] != nullptr, made[i]) << i;
    EXPECT_EQ(errors[i], made[i] ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY) << i;
    if (handles[i] == nullptr) continue;
    WaitForSingleObject(handles[i], INFINITE);
    CloseHandle(handles[i]);
  }
  // A failed call must not have started its body either.
  EXPECT_EQ(probes[1].ran.load() + probes[2].ran.load(), 0);
}

TEST(XapiEvents, ManualResetStaysSignalledUntilReset) {
  // The TRUE asks for manual reset: a successful wait leaves the event signalled, so two waits in
  // a row succeed. The FALSE after it is the initial state.
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, "Manual");
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
  // A closed handle is reported as a failure by both calls, not as a time-out.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_EQ(SetEvent(event), FALSE);
}

TEST(XapiEvents, AutoResetReleasesOneWaiterPerSignal) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      WaitForSingleObject(event, INFINITE);
      woken.fetch_add(1);
    });
  }
  // The next signal is sent only after the last one has been taken or the time is up. An
  // auto-reset event holds at most one pending signal, so a set on an event still signalled would
  // be lost.
  for (int i = 1; i <= 3; ++i) {
    SetEvent(event);
    // The limit ends the spin if a wake-up goes missing, and the check below then reports the
    // count.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (woken.load() < i && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(woken.load(), i);
  }
  for (auto& t : waiters) t.join();
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // every signal was consumed
  CloseHandle(event);
}

TEST(XapiEvents, TwoSetsReleaseTwoSleepingWaiters) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> started{0};
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i) {
    waiters.emplace_back([&] {
      started.fetch_add(1);
      WaitForSingleObject(event, INFINITE);
      woken.fetch_add(1);
    });
  }
  while (started.load() < 2) std::this_thread::yield();
  // `started` is raised before the wait begins, so it shows only that the threads are about to
  // wait; the pause gives them time to block.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // both asleep
  // Without sleepers the second set would find the event still signalled and add nothing, leaving
  // one waiter stuck and the join below hanging.
  SetEvent(event);
  SetEvent(event);  // back to back: each releases one sleeper
  for (auto& t : waiters) t.join();
  EXPECT_EQ(woken.load(), 2);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(XapiCriticalSections, ReentrantWithTryEnter) {
  RTL_CRITICAL_SECTION section;
  RtlInitializeCriticalSectionAndSpinCount(&section, 1024);
  RtlEnterCriticalSection(&section);
  RtlEnterCriticalSection(&section);  // the holder enters again
  // A successful try counts as an entry too, so the section is now held three times and needs
  // three leaves.
  EXPECT_EQ(RtlTryEnterCriticalSection(&section), TRUE);
  BOOL otherGot = TRUE;
  // The try has to come from another thread, as the holder itself would get in again.
  std::thread([&] { otherGot = RtlTryEnterCriticalSection(&section); }).join();
  EXPECT_EQ(otherGot, FALSE);
  RtlLeaveCriticalSection(&section);
  RtlLeaveCriticalSection(&section);
  std::thread([&] { otherGot = RtlTryEnterCriticalSection(&section); }).join();
  EXPECT_EQ(otherGot, FALSE);  // still held once
  RtlLeaveCriticalSection(&section);
  std::thread([&] {
    otherGot = RtlTryEnterCriticalSection(&section);
    // The section belongs to the thread that entered it, so this thread gives it back before it
    // ends.
    RtlLeaveCriticalSection(&section);
  }).join();
  EXPECT_EQ(otherGot, TRUE);
}

TEST(XapiCriticalSections, ExcludeEachOtherUnderContention) {
  RTL_CRITICAL_SECTION section;
  RtlInitializeCriticalSection(&section);
  int counter = 0;  // guarded by the section only
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 5000; ++i) {
        RtlEnterCriticalSection(&section);
        ++counter;
        RtlLeaveCriticalSection(&section);
      }
    });
  }
  for (auto& t : threads) t.join();
  // 4 threads times 5000 rounds; an increment lost to a race would make the total smaller.
  EXPECT_EQ(counter, 20000);
}

TEST(XapiAlertableWaits, SleepExRunsCompletionsQueuedForTheThread) {
  // Not atomic: it is written before `ready` is set and read after `ready` is seen true, which
  // orders the two accesses.
  uint32_t sleeper = 0;
  std::atomic<uint32_t> ranOn{0};
  std::atomic<bool> ready{false};
  DWORD result = 0;
  std::thread thread([&] {
    sleeper = GetCurrentThreadId();
    ready = true;
    // With no time limit, a completion is what can end this sleep. One queued before the sleep
    // begins counts as well, since it stays in the queue.
    result = SleepEx(INFINITE, TRUE);
  });
  while (!ready.load()) std::this_thread::yield();
  // A completion routine queued for the sleeping thread runs on it.
  zorn::xapi::QueueApc(sleeper, [&] { ranOn = GetCurrentThreadId(); });
  thread.join();
  EXPECT_EQ(result, WAIT_IO_COMPLETION);
  EXPECT_EQ(ranOn.load(), sleeper);
  // Without a completion the sleep runs its time; a plain sleep runs none.
  EXPECT_EQ(SleepEx(5, TRUE), 0u);
  bool ranInPlainSleep = false;
  zorn::xapi::QueueApc(GetCurrentThreadId(), [&] { ranInPlainSleep = true; });
  // A sleep that is not alertable leaves the routine queued; the alertable one after it runs the
  // routine even with a time of 0 and says so in its result.
  EXPECT_EQ(SleepEx(1, FALSE), 0u);
  EXPECT_FALSE(ranInPlainSleep);
  EXPECT_EQ(SleepEx(0, TRUE), WAIT_IO_COMPLETION);
  EXPECT_TRUE(ranInPlainSleep);
}

TEST(XapiAlertableWaits, AlertableEventWaitReturnsForCompletions) {
  // Manual reset and not signalled, so the first infinite wait can end only through the queued
  // routine.
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  bool ran = false;
  zorn::xapi::QueueApc(GetCurrentThreadId(), [&] { ran = true; });
  EXPECT_EQ(WaitForSingleObjectEx(event, INFINITE, TRUE), WAIT_IO_COMPLETION);
  EXPECT_TRUE(ran);
  // With the queue empty and the event set, the same call now reports the object.
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObjectEx(event, INFINITE, TRUE), WAIT_OBJECT_0);
  CloseHandle(event);
}

}  // namespace
