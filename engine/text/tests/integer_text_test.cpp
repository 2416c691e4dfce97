/*
 * Pins down the text FormatInteger writes: digits grouped by commas, an optional plus for positive
 * values, an optional symbol in front, and an empty text when the whole does not fit. Format runs
 * a call into a buffer full of 'x' and compares the answer with strlen, so a wrong length shows
 * up. SymbolBank stands in for the registry behind gTextTable, which supplies the symbol.
 */
#include "engine/text/integer_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "engine/text/tests/text_test_heaps.h"
#include "engine/text/text_table.h"
#include "engine/text/text_table_data.h"

namespace {

class SymbolBank : public RecordBlockRegistry {
 public:
  std::string symbol;
  const char* FindByKey(int32_t key, uint32_t id) override {
    // An empty symbol is reported as a missing text (null), so one bank covers both cases. It
    // answers key 2 alone, the value the test puts into slots[2].
    return key == 2 && id == kIntegerSymbolTextId && !symbol.empty() ? symbol.c_str() : nullptr;
  }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }
};

std::string Format(int64_t v, uint32_t symbol = 0, uint32_t plus = 0, uint32_t capacity = 32,
                   int32_t* len = nullptr) {
  char buf[64];
  std::memset(buf, 'x', sizeof buf);
  int32_t n = FormatInteger(buf, capacity, v, symbol, plus);
  if (len) *len = n;
  EXPECT_EQ(size_t(n), std::strlen(buf));
  return buf;
}

TEST(FormatIntegerTest, Grouping) {
  struct Case {
    int64_t value;
    uint32_t plus;
    const char* text;
  } cases[] = {
      {0, 0, "0"},
      {0, 1, "0"},
      {999, 0, "999"},
      {1000, 0, "1,000"},
      {123456, 0, "123,456"},
      {1234567, 0, "1,234,567"},
      {-1234, 0, "-1,234"},
      {42, 1, "+42"},
      {-42, 1, "-42"},
      {2147483647, 0, "2,147,483,647"},
      {-2147483648LL, 0, "-2,147,483,648"},
      {INT64_MIN, 0, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.value, 0, c.plus), c.text);
  int32_t len = 0;
  Format(-1234, 0, 0, 32, &len);
  EXPECT_EQ(len, 6);
}

TEST(FormatIntegerTest, SmallBuffersAreNeverOverrun) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  // "1,000" needs 6 bytes with its terminator.
  EXPECT_EQ(FormatInteger(buf, 6, 1000, 0, 0), 5);
  EXPECT_STREQ(buf, "1,000");
  std::memset(buf, 'x', sizeof buf);
  // One byte short is refused whole: just the terminator is written, and bytes 1 to 7 keep their
  // 'x'.
  EXPECT_EQ(FormatInteger(buf, 5, 1000, 0, 0), 0);
  EXPECT_STREQ(buf, "");
  for (int i = 1; i < 8; ++i) EXPECT_EQ(buf[i], 'x');
  EXPECT_EQ(FormatInteger(buf, 0, 1, 0, 0), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(FormatInteger(nullptr, 16, 1, 0, 0), 0);
  // Capacity 1 holds only the terminator.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(FormatInteger(buf, 1, 7, 0, 0), 0);
  EXPECT_EQ(buf[0], 0);
}

TEST(FormatIntegerTest, SymbolComesFirst) {
  TextTestHeaps heaps;
  SymbolBank bank;
  CreateTextTable();
  gTextTable->registry = &bank;
  gTextTable->slots[2] = 2;
  // Without the symbol text no symbol is written (the fallback is empty).
  EXPECT_EQ(Format(-5, 1, 0), "-5");
  // The literal is split because a hex escape takes every hex digit after it, and the E that
  // follows is one.
  bank.symbol =
      "\xE2\x82\xAC"
      "EUR";  // the euro sign is the first character
  EXPECT_EQ(Format(-1234, 1, 0), "\xE2\x82\xAC-1,234");
  EXPECT_EQ(Format(42, 1, 1), "\xE2\x82\xAC+42");
  int32_t len = 0;
  Format(1000, 1, 0, 32, &len);
  EXPECT_EQ(len, 8);
  // A symbol that no longer fits is refused with the rest.
  EXPECT_EQ(Format(1000, 1, 0, 8), "");
  // The table points at bank, a local, so it is destroyed before bank goes out of scope.
  DestroyTextTable();
}

}  // namespace
