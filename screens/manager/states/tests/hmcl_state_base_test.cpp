/*
 * Drives ChangeTaskState and ChangeTaskStateAndSettle on an object that logs its virtual calls, so
 * the tests check both the ids left behind and the order of the calls. The log keeps currentState
 * as it was at the moment of a call, which tells whether that call came before or after the new id
 * was written.
 */
#include "screens/manager/states/hmcl_state_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/manager/tests/manager_test_support.h"

namespace {

// One call of operation 2 (enter) or 4 (notice), with the current state
// the object held when it was made.
struct Call {
  int32_t operation;
  int32_t argument;
  int32_t currentAtCall;
  bool operator==(const Call&) const = default;
};

class RecordingState final : public HmclStateBase {
 public:
  RecordingState() : HmclStateBase(0, 0) {}
  void EnterState(int32_t stateId) override { calls.push_back({2, stateId, currentState}); }
  void ChangeNotice(int32_t flag) override { calls.push_back({4, flag, currentState}); }
  std::vector<Call> calls;
};

using ChangeTaskStateTest = manager_test::ManagerFixture;

TEST_F(ChangeTaskStateTest, ProtocolAsATable) {
  struct Case {
    const char* what;
    int32_t settled, current, phase, request;
    int32_t currentAfter;
    std::vector<Call> calls;
  };
  // Two rows show the order. With 3 current and 5 requested, phase 0 logs the notice with 5, so
  // the id was written first; phase 1 logs the enter with 3 and then the notice with 5, so the
  // write falls between them.
  const Case cases[] = {
      {"first request on a never-settled object", 0, 0, 0, 5, 5, {{2, 5, 5}, {4, 1, 5}}},
      {"first request while the object was changed once already", 0, 3, 0, 5, 5, {{2, 5, 5}, {4, 1, 5}}},
      {"a change from the settled state, no transition", 3, 3, 0, 5, 5, {{4, 0, 5}}},
      {"a change while a transition runs enters it first", 3, 3, 1, 5, 5, {{2, 5, 3}, {4, 0, 5}}},
      {"a second change in the same frame", 3, 4, 0, 5, 5, {{4, 0, 5}}},
      {"a second change in the same frame while closing", 3, 4, 2, 5, 5, {{2, 5, 4}, {4, 0, 5}}},
      {"back to the settled state notices with the old id", 3, 4, 1, 3, 3, {{4, 1, 4}}},
      {"the settled id on a settled object does nothing visible", 3, 3, 0, 3, 3, {}},
      {"the id already current does nothing", 3, 5, 1, 5, 5, {}},
  };
  for (const Case& c : cases) {
    RecordingState state;
    state.settledState = c.settled;
    state.currentState = c.current;
    state.phase = c.phase;
    ChangeTaskState(&state, c.request);
    EXPECT_EQ(state.currentState, c.currentAfter) << c.what;
    // A request leaves the settled id alone in these rows, even when it names that id again.
    EXPECT_EQ(state.settledState, c.settled) << c.what;
    EXPECT_EQ(state.calls, c.calls) << c.what;
  }
}

TEST_F(ChangeTaskStateTest, SettlingTakesTheNewStateAtOnce) {
  RecordingState state;
  ChangeTaskStateAndSettle(&state, 7);
  EXPECT_EQ(state.settledState, 7);
  EXPECT_EQ(state.currentState, 7);
  const std::vector<Call> first = {{2, 7, 7}, {4, 1, 7}};
  EXPECT_EQ(state.calls, first);
  // With 7 settled, the change to 9 logs just the notice with argument 0; the enter call belongs
  // to the first change.
  state.calls.clear();
  ChangeTaskStateAndSettle(&state, 9);
  EXPECT_EQ(state.settledState, 9);
  const std::vector<Call> second = {{4, 0, 9}};
  EXPECT_EQ(state.calls, second);
  ChangeTaskState(nullptr, 1);  // no object: nothing
}

}  // namespace
