/*
 * Checks the handle table, thread ids, the per-thread queue of routines and the injected errors
 * through their direct functions. Injected errors are shared state keyed by the name of a call:
 * InjectError or a parsed text arms them and TakeInjectedError uses them up, so a test has to
 * drain or clear what it armed before another one starts.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xapi_types.h"

namespace {

using namespace zorn::xapi;

// Writes true through the caller's pointer when it is destroyed, so the flag must outlive the
// object.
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
  // Clearing the last error first shows that the code read below was set by the second close.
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
  // After the join both routines are queued, so a single wait can run the two and return 2. They
  // run on this thread, which is why `order` needs no lock.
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

TEST(XapiInjection, SkipsCallsBeforeFailing) {
  // Count 1, skip 2: two calls pass with 0, the third takes ERROR_CRC and the fourth finds nothing
  // left.
  InjectError("ReadFile", ERROR_CRC, 1, 2);
  EXPECT_EQ(TakeInjectedError("ReadFile"), 0u);
  EXPECT_EQ(TakeInjectedError("ReadFile"), 0u);
  EXPECT_EQ(TakeInjectedError("ReadFile"), ERROR_CRC);
  EXPECT_EQ(TakeInjectedError("ReadFile"), 0u);
}

// The process-level hook: each entry alone, then what it arms.
TEST(XapiInjection, EntriesOfTheTestVariable) {
  struct Case {
    const char* text;
    int armed;
    std::vector<DWORD> takes;  // answers of successive TakeInjectedError("CreateThread")
  };
  // Count defaults to 1 and skip to 0, so "CreateThread:8:1:2" answers 0, 0, 8, 0. An entry that
  // does not parse arms nothing but does not stop its neighbours: "bad,CreateThread:5" still arms
  // one.
  const Case cases[] = {
      {"CreateThread:8", 1, {8, 0}},
      {"CreateThread:8:2", 1, {8, 8, 0}},
      {"CreateThread:8:1:2", 1, {0, 0, 8, 0}},
      {"ReadFile:23,CreateThread:1627", 2, {1627, 0}},
      {"", 0, {0}},
      {"CreateThread", 0, {0}},
      {"CreateThread:", 0, {0}},
      {"CreateThread:0", 0, {0}},
      {"CreateThread:x", 0, {0}},
      {"CreateThread:8:0", 0, {0}},
      {"CreateThread:8:1:-1", 0, {0}},
      {"CreateThread:8:1:1:1", 0, {0}},
      {"CreateThread:99999999999", 0, {0}},
      {":8", 0, {0}},
      {"bad,CreateThread:5", 1, {5, 0}},
  };
  for (const Case& c : cases) {
    // The loop takes CreateThread errors only, so the ReadFile entry of one case would stay armed
    // into the next.
    ClearInjectedErrors();
    EXPECT_EQ(InjectErrorsFromText(c.text), c.armed) << c.text;
    for (size_t i = 0; i < c.takes.size(); ++i)
      EXPECT_EQ(TakeInjectedError("CreateThread"), c.takes[i]) << c.text << " #" << i;
    // The start-up refuses a text with an entry that arms nothing, naming it.
    const std::string fault = InjectErrorsFault(c.text);
    // The "bad," case needs its own test: it arms one entry, so the armed count alone would make
    // it look whole. The empty text arms nothing and is still accepted.
    const bool whole = std::string(c.text).find("bad,") == std::string::npos && (c.armed > 0 || !*c.text);
    EXPECT_EQ(fault.empty(), whole) << c.text << ": " << fault;
  }
  ClearInjectedErrors();
  EXPECT_EQ(InjectErrorsFault("garbage:::,ReadFile:23"),
            std::string(kInjectErrorsVariable) +
                "=garbage:::,ReadFile:23: the entry \"garbage:::\" is not api:error[:count[:skip]] (decimal "
                "numbers, error and count above 0)");
  // An empty entry between two commas is a fault, although an empty text is not.
  EXPECT_NE(InjectErrorsFault("ReadFile:23,,CreateThread:8"), "");
}

}  // namespace
