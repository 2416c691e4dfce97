// The 'S4AT' event runner on synthetic and truncated streams: the walk, the
// opcode filter, one-record walks, hooks, the gate, terminal opcodes, the
// call form of each opcode, the motion pace of opcode 14, and streams whose
// records run past their end (read from exact-size buffers, so that an
// over-read shows under AddressSanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match/events/events_data.h"
#include "match/events/s4at_event_runner.h"
#include "match/events/tests/s4at_test_support.h"

namespace {

using fixtures::S4atEventSpec;
using fixtures::WriteS4atEventStream;
using s4at_test::S4atTest;

// A receiver that logs what the runner calls, with the arguments of each
// call form.
class LoggingS4at : public TaskS4AT {
 public:
  explicit LoggingS4at(TaskBase* list) : TaskS4AT(list) {}
  void OnEventRecord(EventRecord record) override {
    log.push_back("record " + std::to_string(record.opcode()));
  }
  int32_t IsS4atEventAllowed(int32_t opcode) override {
    log.push_back("gate " + std::to_string(opcode));
    return TaskS4AT::IsS4atEventAllowed(opcode);
  }
  int32_t OnNoOperation(EventRecord) override { return Log("plain 0"); }
  int32_t OnRequestAction(EventRecord) override { return Log("plain 1"); }
  int32_t OnRaiseControlFlag(EventRecord) override { return Log("plain 7"); }
  int32_t OnActionById(Actor* a, int32_t id) override {
    return Log("id 49 " + Who(a) + " " + std::to_string(id));
  }
  int32_t OnPassPartner(EventRecord) override {
    Log("plain 54");
    return answer54;
  }
  int32_t OnContact(Actor* a, EventRecord r) override { return Log("character 67 " + Who(a) + Op(r)); }
  int32_t OnLook(Actor* a, uint8_t x, uint8_t y, uint8_t z) override {
    return Log("bytes 139 " + Who(a) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(z));
  }
  int32_t OnLookAlt(Actor* a, uint8_t x) override {
    return Log("byte 140 " + Who(a) + " " + std::to_string(x));
  }
  int32_t OnOpenActorOperation(Actor* a, EventRecord r) override { return Log("open " + Who(a) + Op(r)); }
  int32_t OnOpenOperation(EventRecord r) override { return Log("open plain" + Op(r)); }

  int32_t Log(const std::string& s) {
    log.push_back(s);
    return 1;
  }
  std::string Who(const Actor* a) const {
    if (a == nullptr) return "null";
    if (a == character) return "character";
    if (a == actor) return "actor";
    return "other";
  }
  static std::string Op(EventRecord r) { return " op" + std::to_string(r.opcode()); }

  std::vector<std::string> log;
  int32_t answer54 = 1;
};

using Log = std::vector<std::string>;

class RunnerTest : public S4atTest {
 protected:
  RunnerTest() {
    // The character is a second actor, so the forms can be told apart.
    logging_ = std::make_unique<LoggingS4at>(&actor_.taskRoot);
    logging_->character = &other_;
    lengths_ = std::vector<uint8_t>(kS4atRecordLengths.begin(), kS4atRecordLengths.end());
    phaseRate = kFloatOne;
    phaseRateFrames = 0;
  }
  ~RunnerTest() override { ResetS4atEventHooks(); }

  // The walk over an exact-size copy of the stream.
  int32_t Walk(const std::vector<uint8_t>& stream, int32_t filter = -1, int32_t all = 1,
               int32_t length = -1) {
    auto exact = std::make_unique<uint8_t[]>(stream.size());
    std::copy(stream.begin(), stream.end(), exact.get());
    return logging_->RunS4atEvents(length < 0 ? int32_t(stream.size()) : length, exact.get(), lengths_.data(),
                                   filter, all);
  }

  Actor other_;
  std::unique_ptr<LoggingS4at> logging_;
  std::vector<uint8_t> lengths_;
};

TEST_F(RunnerTest, EmptyAndUnknownStreamsCallNothing) {
  // An opcode of length 0 ends the walk before anything is called.
  EXPECT_EQ(Walk({6, 1, 1}), 1);
  EXPECT_TRUE(logging_->log.empty());
  // A stream of no bytes (or a negative count) is not read at all.
  const uint8_t one = kS4atOpNoOperation;
  EXPECT_EQ(logging_->RunS4atEvents(0, &one, lengths_.data(), -1, 1), 1);
  EXPECT_EQ(logging_->RunS4atEvents(-4, &one, lengths_.data(), -1, 1), 1);
  EXPECT_EQ(logging_->RunS4atEvents(8, nullptr, lengths_.data(), -1, 1), 1);
  EXPECT_EQ(logging_->RunS4atEvents(1, &one, nullptr, -1, 1), 1);
  EXPECT_TRUE(logging_->log.empty());
}

TEST_F(RunnerTest, WalksEveryRecordInOrder) {
  const auto stream = WriteS4atEventStream({{0, {}}, {7, {}}, {0, {}}});
  EXPECT_EQ(Walk(stream), 1);
  EXPECT_EQ(logging_->log, (Log{"record 0", "gate 0", "plain 0", "record 7", "gate 7", "plain 7", "record 0",
                                "gate 0", "plain 0"}));
}

TEST_F(RunnerTest, FilterLetsOneOpcodeThroughAndStepsOverTheRest) {
  const auto stream = WriteS4atEventStream({{0, {}}, {7, {}}, {kS4atOpLook, {1, 2, 3}}, {7, {}}});
  EXPECT_EQ(Walk(stream, 7), 1);
  EXPECT_EQ(logging_->log, (Log{"record 7", "gate 7", "plain 7", "record 7", "gate 7", "plain 7"}));
}

TEST_F(RunnerTest, OneRecordWhenNotAllRecords) {
  const auto stream = WriteS4atEventStream({{0, {}}, {7, {}}});
  EXPECT_EQ(Walk(stream, -1, 0), 1);
  EXPECT_EQ(logging_->log, (Log{"record 0", "gate 0", "plain 0"}));
  // A record skipped by the filter is the one record looked at.
  logging_->log.clear();
  EXPECT_EQ(Walk(stream, 7, 0), 1);
  EXPECT_TRUE(logging_->log.empty());
}

TEST_F(RunnerTest, TerminalOpcodesEndTheWalkWithZero) {
  const auto stream = WriteS4atEventStream({{0, {}}, {1, {5}}, {7, {}}});
  EXPECT_EQ(Walk(stream), 0);
  EXPECT_EQ(logging_->log, (Log{"record 0", "gate 0", "plain 0", "record 1", "gate 1", "plain 1"}));
  // Opcode 54 ends it with its operation's answer.
  for (int32_t answer : {0, 1, 7}) {
    logging_->log.clear();
    logging_->answer54 = answer;
    EXPECT_EQ(Walk(WriteS4atEventStream({{54, {2}}, {7, {}}})), answer);
    EXPECT_EQ(logging_->log.back(), "plain 54");
  }
}

// Each opcode reaches its operation in its own call form.
TEST_F(RunnerTest, CallForms) {
  // Plain data: g++ 12 warns (maybe-uninitialized) on a table of vectors.
  struct Case {
    uint8_t opcode;
    uint8_t operandCount;
    uint8_t operands[3];
    const char* call;
  };
  static constexpr Case cases[] = {
      {44, 0, {}, "open character op44"},
      {46, 0, {}, "open character op46"},
      {67, 0, {}, "character 67 character op67"},
      {74, 0, {}, "character 67 character op74"},
      {229, 0, {}, "character 67 character op229"},
      {96, 0, {}, "open actor op96"},
      {156, 0, {}, "open null op156"},
      {88, 0, {}, "open plain op88"},
      {141, 0, {}, "open plain op141"},
      {49, 2, {0x34, 0x12}, "id 49 character 4660"},
      {139, 3, {9, 8, 7}, "bytes 139 character 9 8 7"},
      {140, 1, {200}, "byte 140 character 200"},
  };
  for (const Case& c : cases) {
    logging_->log.clear();
    S4atEventSpec record;
    record.opcode = c.opcode;
    record.operands.assign(c.operands, c.operands + c.operandCount);
    Walk(WriteS4atEventStream({record}));
    ASSERT_FALSE(logging_->log.empty());
    EXPECT_EQ(logging_->log.back(), c.call);
  }
  // 49 is terminal too.
  logging_->log.clear();
  EXPECT_EQ(Walk(WriteS4atEventStream({{49, {}}, {0, {}}})), 0);
  EXPECT_EQ(logging_->log.size(), 3u);
}

// Opcodes 230 to 255 reach OnEventRecord and the gate but no operation.
TEST_F(RunnerTest, HighOpcodesReachOnlyRecordAndGate) {
  for (uint32_t op = kS4atFirstUnhandledOpcode; op < kS4atOpcodeCount; ++op) lengths_[op] = 2;
  std::vector<uint8_t> stream;
  for (uint32_t op = kS4atFirstUnhandledOpcode; op < kS4atOpcodeCount; ++op) {
    stream.push_back(uint8_t(op));
    stream.push_back(0);
  }
  EXPECT_EQ(Walk(stream), 1);
  Log expected;
  for (uint32_t op = kS4atFirstUnhandledOpcode; op < kS4atOpcodeCount; ++op) {
    expected.push_back("record " + std::to_string(op));
    expected.push_back("gate " + std::to_string(op));
  }
  EXPECT_EQ(logging_->log, expected);
}

TEST_F(RunnerTest, GateKeepsRecordsFromTheOperations) {
  logging_->gateState = 2;
  EXPECT_EQ(Walk(WriteS4atEventStream({{0, {}}, {1, {}}, {7, {}}})), 1);
  EXPECT_EQ(logging_->log, (Log{"record 0", "gate 0", "record 1", "gate 1", "record 7", "gate 7"}));
}

TEST(S4atGate, OpcodesAGateStateLetsThrough) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  TaskS4AT task(nullptr);
  const std::set<int32_t> partial = {1, 2, 3, 4, 10, 48, 50, 51, 52, 53, 54, 55, 71, 89, 90, 110, 192, 193};
  for (int32_t gate : {0, 1, 2, 3, -1}) {
    task.gateState = gate;
    for (int32_t op = -1; op < 256; ++op) {
      const int32_t expected = gate == 0 ? 1 : gate == 2 ? 0 : (partial.count(op) != 0 ? 1 : 0);
      EXPECT_EQ(task.IsS4atEventAllowed(op), expected) << "gate " << gate << " opcode " << op;
    }
  }
  // The cases the gate is known by: 5 and 49 refused, 48 and 50 let through,
  // 192 and 193 through, 191 and 194 not.
  task.gateState = 1;
  for (int32_t op : {5, 49, 191, 194, 0}) EXPECT_EQ(task.IsS4atEventAllowed(op), 0) << op;
  for (int32_t op : {48, 50, 192, 193}) EXPECT_EQ(task.IsS4atEventAllowed(op), 1) << op;
}

int32_t gHookCalls = 0;
const S4atHookContext* gHookContext = nullptr;
float gHookPosition[4] = {};
int32_t StopHook(TaskS4AT*, EventRecord, S4atHookContext* context) {
  ++gHookCalls;
  gHookContext = context;
  if (context != nullptr) std::copy(context->contextPosition, context->contextPosition + 4, gHookPosition);
  return 0;
}
int32_t GoOnHook(TaskS4AT*, EventRecord, S4atHookContext*) {
  ++gHookCalls;
  return 1;
}

TEST_F(RunnerTest, HooksTakeRecordsBeforeTheOperations) {
  gHookCalls = 0;
  S4atEventHookTable[7] = {&GoOnHook, 1, 1};
  EXPECT_EQ(Walk(WriteS4atEventStream({{7, {}}, {0, {}}})), 1);
  EXPECT_EQ(gHookCalls, 1);
  EXPECT_EQ(logging_->log, (Log{"record 7", "record 0", "gate 0", "plain 0"}));
  // A hook answering 0 stops the walk with 0, records following or not; the
  // context carries the actor's position.
  actor_.position = Vector4{1.0f, 2.0f, 3.0f, 1.0f};
  actor_.positionSource = &actor_.position;
  S4atEventHookTable[0] = {&StopHook, 5, 6};
  logging_->log.clear();
  EXPECT_EQ(Walk(WriteS4atEventStream({{0, {}}, {7, {}}})), 0);
  EXPECT_EQ(logging_->log, (Log{"record 0"}));
  EXPECT_NE(gHookContext, nullptr);
  EXPECT_EQ(gHookPosition[1], 2.0f);
  // Without an actor the context is null.
  logging_->actor = nullptr;
  Walk(WriteS4atEventStream({{0, {}}}));
  EXPECT_EQ(gHookContext, nullptr);
  // An entry needs both words; after the reset no hook is in use.
  S4atEventHookTable[0] = {&StopHook, 5, 0};
  logging_->log.clear();
  EXPECT_EQ(Walk(WriteS4atEventStream({{0, {}}})), 1);
  S4atEventHookTable[0] = {&StopHook, 5, 6};
  ResetS4atEventHooks();
  EXPECT_EQ(s4atHookTableReady, 1u);
  logging_->log.clear();
  EXPECT_EQ(Walk(WriteS4atEventStream({{0, {}}})), 1);
  EXPECT_EQ(logging_->log, (Log{"record 0", "gate 0", "plain 0"}));
}

TEST(S4atHookContext, InitialisationLeavesThePositionAlone) {
  S4atHookContext context;
  context.contextPosition[2] = 5.0f;
  context.contextWordA = 3;
  context.contextWords[3] = 4;
  context.untouchedWordsA[0] = 9;
  context.contextText[0] = 'x';
  InitS4atHookContext(&context);
  EXPECT_EQ(context.contextPosition[2], 5.0f);
  EXPECT_EQ(context.untouchedWordsA[0], 9u);
  EXPECT_EQ(context.contextWordA, 0u);
  EXPECT_EQ(context.contextWords[3], 0u);
  EXPECT_STREQ(context.contextText, kS4atDefaultContextText);
  EXPECT_STREQ(context.contextShortText, kS4atDefaultContextText);
}

TEST_F(RunnerTest, OpcodeFourteenSetsTheMotionPace) {
  EXPECT_EQ(Walk(WriteS4atEventStream({{kS4atOpPhaseRate, {128, 30}}})), 1);
  EXPECT_EQ(phaseRate, 128.0f * kFixedStep);
  EXPECT_EQ(phaseRateFrames, 30);
  Walk(WriteS4atEventStream({{kS4atOpPhaseRate, {0, 5}}}));
  EXPECT_EQ(phaseRate, 0.0f);
  EXPECT_EQ(phaseRateFrames, 5);
}

TEST_F(RunnerTest, EventTargetIsClearedByEveryWalk) {
  logging_->eventTarget = &other_;
  Walk({6});
  EXPECT_EQ(logging_->eventTarget, nullptr);
}

// Streams cut short: a record longer than the bytes left is not read (the
// buffers are exact, so a read past them would show under ASan), and the
// records before it are handled.
TEST_F(RunnerTest, TruncatedStreamsStopBeforeTheShortRecord) {
  const auto whole = WriteS4atEventStream({{0, {}}, {kS4atOpLook, {1, 2, 3}}, {7, {}}});
  ASSERT_EQ(whole.size(), 1u + kS4atRecordLengths[kS4atOpLook] + 1u);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    logging_->log.clear();
    const std::vector<uint8_t> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
    EXPECT_EQ(Walk(part), 1) << cut;
    const size_t expectedRecords = cut >= 1 + kS4atRecordLengths[kS4atOpLook] ? 2 : cut >= 1 ? 1 : 0;
    EXPECT_EQ(std::count_if(logging_->log.begin(), logging_->log.end(),
                            [](const std::string& s) { return s.rfind("record", 0) == 0; }),
              std::ptrdiff_t(expectedRecords))
        << cut;
  }
  // A count larger than the buffer is the caller's fault; a count smaller
  // than the buffer is kept to.
  logging_->log.clear();
  EXPECT_EQ(Walk(whole, -1, 1, 3), 1);
  EXPECT_EQ(logging_->log, (Log{"record 0", "gate 0", "plain 0"}));
}

// The length table: every opcode with an operation in the runner's table has
// a length, every other opcode 0, and each operation's operand bytes fit.
TEST(S4atLengthTable, LengthsFollowTheRunnersOpcodes) {
  std::set<int> withOperation = {
      0,   7,   8,   13,  15,  16,  18,  21,  23,  26,  27,  32,  33,  34,  35,  36,  40,  41,  53,  56,
      57,  58,  65,  69,  70,  71,  76,  78,  79,  80,  81,  82,  84,  86,  87,  92,  94,  95,  107, 108,
      109, 111, 114, 117, 118, 122, 124, 141, 142, 143, 148, 149, 150, 151, 153, 154, 155, 162, 166, 167,
      171, 224, 225, 227, 228, 1,   2,   3,   4,   5,   10,  48,  50,  51,  52,  55,  88,  89,  90,  110,
      42,  43,  44,  45,  46,  62,  63,  66,  67,  68,  74,  75,  105, 120, 121, 125, 126, 137, 179, 229,
      96,  97,  98,  99,  100, 101, 102, 103, 134, 138, 173, 156, 157, 49,  54,  139, 140, 14};
  for (int op = 180; op <= 193; ++op) withOperation.insert(op);
  for (int op = 0; op < 256; ++op)
    EXPECT_EQ(kS4atRecordLengths[op] != 0, withOperation.count(op) != 0) << "opcode " << op;
  // The operands each operation reads (opcode included).
  const std::pair<int, int> needs[] = {
      {kS4atOpRequestActionWord, 5},
      {kS4atOpRequestMotionB, 5},
      {kS4atOpPhaseRate, 3},
      {kS4atOpPostCueAt, 10},
      {kS4atOpActionById, 3},
      {kS4atOpCmopParam, 6},
      {kS4atOpContact, 11},
      {kS4atOpTargetContact, 11},
      {kS4atOpClearContactTarget, 11},
      {kS4atOpIkOpponentChain, 4},
      {kS4atOpScriptCmopParams, 8},
      {kS4atOpSpawnCobl, 8},
      {kS4atOpLook, 4},
      {kS4atOpSubModelFollow, 4},
      {kS4atOpSetPendingTurn, 3},
  };
  for (const auto& [op, need] : needs) EXPECT_GE(kS4atRecordLengths[op], need) << "opcode " << op;
}

}  // namespace
