// The line reader: whitespace fields, ';' comments, field kinds.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/tests/test_heaps.h"
#include "match/sound/cue_state_data.h"
#include "match/tasks/text_table_reader.h"

namespace {

class TextLineReaderTest : public ::testing::Test {
 protected:
  // The text is kept in a member so that the pointer handed to the reader stays valid after Open
  // returns. A second Open in one test needs a DestroyTextTableReader first.
  void Open(const std::string& text, uint32_t capacity = 100) {
    text_ = text;
    ConstructTextTableReader(&reader_, reinterpret_cast<const uint8_t*>(text_.data()), uint32_t(text_.size()),
                             capacity);
  }
  void TearDown() override { DestroyTextTableReader(&reader_); }
  // Building a std::string from a null pointer is undefined, so a missing field is turned into a
  // visible marker.
  std::string Field(int32_t n) {
    const char* f = GetTextField(&reader_, n);
    return f != nullptr ? f : "<null>";
  }

  engine_test::ArenaHeaps heaps_{1u << 20};
  std::string text_;
  TextTableReader reader_;
};

// The comment line and the blank line are skipped but still counted, which is why lineNumber is 4
// after only two successful reads.
TEST_F(TextLineReaderTest, FourLinesGiveTwoFieldLinesThenTheEnd) {
  Open(" a b\r\n; a comment\r\n\r\n  c\td  ; note\r\n");
  ASSERT_EQ(ReadTextTableLine(&reader_), 2);
  EXPECT_EQ(Field(0), "a");
  EXPECT_EQ(Field(1), "b");
  ASSERT_EQ(ReadTextTableLine(&reader_), 2);
  EXPECT_EQ(Field(0), "c");
  EXPECT_EQ(Field(1), "d");
  EXPECT_EQ(reader_.lineNumber, 4u);
  EXPECT_EQ(ReadTextTableLine(&reader_), -1);
  EXPECT_EQ(Field(2), "<null>");
}

// The end of the text closes a line just as a break does; an empty text is at its end at once.
TEST_F(TextLineReaderTest, LastLineWithoutABreakAndAnEmptyText) {
  Open("x y z");
  EXPECT_EQ(ReadTextTableLine(&reader_), 3);
  EXPECT_EQ(ReadTextTableLine(&reader_), -1);
  DestroyTextTableReader(&reader_);
  Open("");
  EXPECT_EQ(ReadTextTableLine(&reader_), -1);
}

TEST_F(TextLineReaderTest, FieldKinds) {
  Open("0x1F 0b101 12 -7 abc 0xZ1 0x .5");
  ASSERT_EQ(ReadTextTableLine(&reader_), 8);
  EXPECT_EQ(GetTextFieldInt(&reader_, 0), 31);
  // A hex field has no float value, so it gives the same fallback, kCueLevelR, as a field that
  // does not exist.
  EXPECT_EQ(GetTextFieldFloat(&reader_, 0), kCueLevelR);
  EXPECT_EQ(GetTextFieldInt(&reader_, 1), 5);
  EXPECT_EQ(GetTextFieldInt(&reader_, 2), 12);
  EXPECT_EQ(GetTextFieldFloat(&reader_, 2), 12.0f);
  EXPECT_EQ(GetTextFieldInt(&reader_, 3), -7);
  EXPECT_EQ(reader_.fields[4].kind, kTextFieldPresent);
  EXPECT_EQ(GetTextFieldInt(&reader_, 4), 0);
  // The Z is no hex digit and adds nothing to the value, leaving 1.
  EXPECT_EQ(GetTextFieldInt(&reader_, 5), 1);
  EXPECT_EQ(reader_.fields[6].kind, 0x7u);
  EXPECT_EQ(GetTextFieldFloat(&reader_, 7), 0.5f);
  EXPECT_EQ(GetTextFieldInt(&reader_, 99), 0);
  EXPECT_EQ(GetTextFieldFloat(&reader_, -1), kCueLevelR);
}

// Decimal fields beyond 32 bits read as the nearest 32-bit value, as a
// 32-bit long's conversion gives them; they never wrap.
TEST_F(TextLineReaderTest, DecimalFieldsOutside32BitsSaturate) {
  struct Row {
    const char* text;
    int32_t value;
  };
  // The rows sit on and just past both limits. 4294967296 would wrap to 0 if cut to 32 bits, and
  // the 23-digit values do not fit 64 bits either.
  const Row rows[] = {
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"4294967296", INT32_MAX},
      {"99999999999999999999999", INT32_MAX},
      {"-99999999999999999999999", INT32_MIN},
      {"-0", 0},
  };
  std::string line;
  // The trailing space after the last number must not produce a ninth field.
  for (const Row& r : rows) line += std::string(r.text) + " ";
  Open(line);
  ASSERT_EQ(ReadTextTableLine(&reader_), int32_t(std::size(rows)));
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(GetTextFieldInt(&reader_, int32_t(i)), rows[i].value) << rows[i].text;
}

TEST_F(TextLineReaderTest, ACarriageReturnSwallowsTheNextByteAndDoubleByteSpacesSplit) {
  // The literal is split because a hex escape takes as many hex digits as follow: joined, \x40 and
  // d would be read as one escape. The bytes 81 40 are the Shift-JIS wide space.
  Open(
      "a\rXb c\x81\x40"
      "d");
  ASSERT_EQ(ReadTextTableLine(&reader_), 1);
  EXPECT_EQ(Field(0), "a");
  ASSERT_EQ(ReadTextTableLine(&reader_), 3);
  EXPECT_EQ(Field(0), "b");
  EXPECT_EQ(Field(2), "d");
}

// Fields are cut to 31 characters and the count to the capacity of 2. The next read starts at A,
// so nothing of the overlong line spills into it.
TEST_F(TextLineReaderTest, LongLinesFieldsAndCountsAreCut) {
  Open(std::string(40, 'q') + " " + std::string(600, 'r') + "\nA B C D", 2);
  ASSERT_EQ(ReadTextTableLine(&reader_), 2);
  EXPECT_EQ(Field(0).size(), 31u);
  EXPECT_EQ(Field(1).size(), 31u);
  ASSERT_EQ(ReadTextTableLine(&reader_), 2);
  EXPECT_EQ(Field(1), "B");
}

// A capacity above the maximum leaves the reader without a field array, and every read reports the
// end although text is present.
TEST_F(TextLineReaderTest, NoFieldArrayReadsTheEnd) {
  Open("a b", kTextFieldCapacityMax + 1);
  EXPECT_EQ(reader_.fields, nullptr);
  EXPECT_EQ(ReadTextTableLine(&reader_), -1);
}

}  // namespace
