/*
 * Checks what ppc_trap writes to the "cpu" logger for each trap type. The fixture commits two
 * guest ranges and attaches a capture sink; a test places text in guest memory, passes its address
 * in r3 and its length in r4, then reads the sink. Logging must be configured first, since the
 * sink is attached to that configuration.
 */
#include "shell/ppc_trap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/log_capture_sink.h"
#include "runtime/logging.h"
#include "runtime/memory.h"
#include "shell/shell_log.h"

namespace {

using namespace zorn;

class PpcTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // At "trace" no level is filtered, so a silent trap type really logged nothing.
    Configure("trace");
    ASSERT_TRUE(memory.valid());
    ASSERT_TRUE(memory.Commit(0x82000000, 0x10000));
    ASSERT_TRUE(memory.Commit(0xE0000000, 0x10000));
  }
  void TearDown() override {
    LogConfig config = BuildLogConfig(nullptr, "info", {});
    config.console = false;
    InitLogging(config);
  }
  void Configure(const char* cpuLevel) {
    LogConfig config = BuildLogConfig(nullptr, "info", {{"cpu", cpuLevel}});
    config.console = false;
    ASSERT_TRUE(InitLogging(config));
    sink = std::make_shared<LogCaptureSink>();
    AddSink(sink);
  }
  void Put(uint32_t address, const char* text) {
    // Copies no terminating zero, so the length in r4 alone bounds the text. The address must lie
    // in a range SetUp committed.
    std::memcpy(memory.TranslateVirtual(address), text, std::strlen(text));
  }
  std::vector<CapturedLogLine> Lines() { return sink->Snapshot(); }

  Memory memory;
  std::shared_ptr<LogCaptureSink> sink;
  PPCContext ctx;
};

TEST_F(PpcTrapTest, TrapTypes) {
  Put(0x82000100, "hello world");
  Put(0xE0000010, "high range");
  struct Case {
    uint16_t type;
    uint32_t r3;
    uint64_t r4;
    bool logged;
    spdlog::level::level_enum level;
    const char* message;
  };
  // Worked lengths: 0x10005 keeps 0x0005, giving "hello"; 0x8200FFF0 + 0x20 ends at 0x82010010, 16
  // bytes past the commit, and the whole text is dropped, not shortened.
  const Case cases[] = {
      {0, 0, 0, true, spdlog::level::warn, "tw/td trap hit (type 0)"},
      {22, 0, 0, true, spdlog::level::warn, "tw/td trap hit (type 22)"},
      {20, 0x82000100, 11, true, spdlog::level::debug, "(service trap) hello world"},
      {26, 0x82000100, 5, true, spdlog::level::debug, "(service trap) hello"},  // no terminating zero needed
      {20, 0x82000100, 0x10005, true, spdlog::level::debug, "(service trap) hello"},  // low 16 bits of r4
      {20, 0xE0000010, 10, true, spdlog::level::debug, "(service trap) high range"},
      {20, 0x82000100, 0, true, spdlog::level::debug, "(service trap) "},
      {20, 0x90000000, 8, true, spdlog::level::debug, "(service trap) "},     // not committed: not read
      {20, 0x8200FFF0, 0x20, true, spdlog::level::debug, "(service trap) "},  // runs past the committed range
      {25, 0x82000100, 11, false, spdlog::level::trace, ""},
      {0xFFFF, 0, 0, true, spdlog::level::warn, "Unknown trap type 65535"},
      {1, 0, 0, true, spdlog::level::warn, "Unknown trap type 1"},
  };
  for (const Case& c : cases) {
    uint64_t before = sink->Total();
    ctx.r[3].u64 = 0xFFFFFFFF00000000ull | c.r3;  // only the low 32 bits are the address
    ctx.r[4].u64 = c.r4;
    ppc_trap(ctx, memory.virtual_membase(), c.type);
    if (!c.logged) {
      EXPECT_EQ(sink->Total(), before) << c.type;
      continue;
    }
    // Exactly one new line, so the last captured line below belongs to this call.
    ASSERT_EQ(sink->Total(), before + 1) << c.type;
    CapturedLogLine line = Lines().back();
    EXPECT_EQ(line.loggerName, "cpu");
    EXPECT_EQ(line.level, int(c.level));
    EXPECT_EQ(line.message, c.message);
  }
}

TEST_F(PpcTrapTest, ServiceTrapsAreQuietAboveDebug) {
  // Attaches a fresh sink, so the totals below count from zero.
  Configure("info");
  Put(0x82000100, "hidden");
  ctx.r[3].u64 = 0x82000100;
  ctx.r[4].u64 = 6;
  ppc_trap(ctx, memory.virtual_membase(), 20);
  ppc_trap(ctx, memory.virtual_membase(), 26);
  EXPECT_EQ(sink->Total(), 0u);
  // A warning still arrives, which shows the zero above came from the level and not from a
  // detached sink.
  ppc_trap(ctx, memory.virtual_membase(), 0);
  EXPECT_EQ(sink->Total(), 1u);
}

TEST_F(PpcTrapTest, NullBaseReadsNothing) {
  // This address is committed, so the empty text comes from the null base alone; the line itself
  // is still logged.
  ctx.r[3].u64 = 0x82000100;
  ctx.r[4].u64 = 4;
  ppc_trap(ctx, nullptr, 20);
  EXPECT_EQ(Lines().back().message, "(service trap) ");
}

}  // namespace
