#include "engine/text/text_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/text_reader_data.h"

namespace trd = text_reader_data;

namespace {

struct Line {
  uint32_t kind;
  std::string key;
  std::string value;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{" << l.kind << ", \"" << l.key << "\", \"" << l.value << "\"}";
}

// Every line of the bytes (the buffer holds exactly them, so a read past
// the end shows under the address sanitizer).
std::vector<Line> ReadAll(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  TextReader reader;
  TextReaderOpen(&reader, bytes.empty() ? nullptr : bytes.data(), uint32_t(bytes.size()));
  std::vector<Line> lines;
  while (TextReaderNextLine(&reader)) {
    EXPECT_EQ(std::strlen(reader.value), reader.valueLength);
    lines.push_back({reader.lineKind, reader.key, reader.value});
  }
  EXPECT_EQ(reader.lineKind, TextLineNone);
  EXPECT_STREQ(reader.key, "");
  TextReaderThunk(&reader);
  return lines;
}

Line Only(const std::string& text) {
  auto lines = ReadAll(text);
  EXPECT_EQ(lines.size(), 1u) << text;
  return lines.empty() ? Line{} : lines[0];
}

}  // namespace

TEST(TextReader, LineKindsKeysAndValues) {
  const std::string longKey(trd::kMaxKeyBytes + 1, 'k');
  const std::string fullKey(trd::kMaxKeyBytes, 'k');
  struct Case {
    std::string text;
    Line line;
  } cases[] = {
      {" \t ", {TextLineEmpty, "", ""}},
      {"# a comment = 1", {TextLineComment, "", ""}},
      {"  #indented", {TextLineComment, "", ""}},
      {"entry", {TextLineEntry, "entry", ""}},
      {"\t entry  ", {TextLineEntry, "entry", ""}},
      {"package count=2 length=5", {TextLineHeader, "package", "count=2 length=5"}},
      {"package\tcount=2   length=5 \t", {TextLineHeader, "package", "count=2   length=5"}},
      {"package count=", {TextLineHeader, "package", "count="}},
      {"number=12", {TextLineKeyValue, "number", "12"}},
      {"  number = 12", {TextLineKeyValue, "number", "12"}},
      {"name=a b  c  ", {TextLineKeyValue, "name", "a b  c  "}},
      {"name=", {TextLineKeyValue, "name", ""}},
      {"name =\t", {TextLineKeyValue, "name", ""}},
      {"a=b=c", {TextLineKeyValue, "a", "b=c"}},
      {"package =x y", {TextLineKeyValue, "package", "x y"}},
      {"\xE5\x90\x8D=\xE5\x80\xA4", {TextLineKeyValue, "\xE5\x90\x8D", "\xE5\x80\xA4"}},
      {fullKey, {TextLineEntry, fullKey, ""}},
      {fullKey + "=v", {TextLineKeyValue, fullKey, "v"}},
      {"=x", {TextLineInvalid, "", ""}},
      {"  = x", {TextLineInvalid, "", ""}},
      {"package count", {TextLineInvalid, "", ""}},
      {"package count=2 =5", {TextLineInvalid, "", ""}},
      {"package count=2 " + longKey + "=1", {TextLineInvalid, "", ""}},
      {longKey, {TextLineInvalid, "", ""}},
      {longKey + "=v", {TextLineInvalid, "", ""}},
      {std::string("na\0me=x", 7), {TextLineInvalid, "", ""}},
      {std::string("name=x\0", 7), {TextLineInvalid, "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Only(c.text), c.line) << c.text;
}

TEST(TextReader, ProcessFindsTheKeywordsValue) {
  const std::string text =
      "package count=2 length=17 count=9 empty=\n"
      "length=4\n"
      "entry\n"
      "# count=3\n";
  std::vector<uint8_t> bytes(text.begin(), text.end());
  TextReader reader;
  TextReaderOpen(&reader, bytes.data(), uint32_t(bytes.size()));
  struct Ask {
    const char* keyword;
    const char* value;
  };
  const std::vector<std::vector<Ask>> perLine = {
      // The first of two equal attributes counts; names match whole.
      {{"count", "2"},
       {"length", "17"},
       {"empty", ""},
       {"coun", ""},
       {"counts", ""},
       {"package", ""},
       {nullptr, ""}},
      {{"length", "4"}, {"count", ""}, {"", ""}},
      {{"entry", ""}},
      {{"count", ""}},
  };
  for (size_t i = 0; i < perLine.size(); ++i) {
    ASSERT_EQ(TextReaderNextLine(&reader), 1u);
    for (const auto& a : perLine[i]) {
      const char* got = TextReaderProcess(&reader, a.keyword);
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, a.value) << "line " << i << " " << (a.keyword ? a.keyword : "(null)");
    }
  }
  EXPECT_EQ(TextReaderNextLine(&reader), 0u);
  EXPECT_STREQ(TextReaderProcess(&reader, "count"), "");
  TextReaderThunk(&reader);
  EXPECT_STREQ(TextReaderProcess(&reader, "count"), "");
  EXPECT_EQ(TextReaderNextLine(&reader), 0u);
}

TEST(TextReader, LineEndsAndByteOrderMark) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> keys;  // one per line read
  } cases[] = {
      {"no bytes", "", {}},
      {"LF, CR LF and lone CR", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"final end adds no line", "a\n", {"a"}},
      {"empty lines count", "a\n\n\r\n", {"a", "", ""}},
      {"CR CR LF is two ends", "a\r\r\nb", {"a", "", "b"}},
      {"mark skipped",
       "\xEF\xBB\xBF"
       "entry\nx",
       {"entry", "x"}},
      {"only the mark", "\xEF\xBB\xBF", {}},
      {"mark and an empty line", "\xEF\xBB\xBF\n", {""}},
      {"mark only at the very start", "x\n\xEF\xBB\xBFy", {"x", "\xEF\xBB\xBFy"}},
      {"part of a mark stays", "\xEF\xBBy", {"\xEF\xBBy"}},
  };
  for (const auto& c : cases) {
    auto lines = ReadAll(c.text);
    ASSERT_EQ(lines.size(), c.keys.size()) << c.what;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].key, c.keys[i]) << c.what << " line " << i;
  }
}

TEST(TextReader, TruncatedLastLineEndsAtTheBuffer) {
  const std::string whole = "length=2\nname=abcdef\n";
  for (size_t cut : {size_t(9), size_t(16), size_t(20)}) {
    auto lines = ReadAll(whole.substr(0, cut));
    ASSERT_FALSE(lines.empty()) << cut;
    EXPECT_EQ(lines.back(), (cut == 9 ? Line{TextLineKeyValue, "length", "2"}
                                      : Line{TextLineKeyValue, "name", whole.substr(14, cut - 14)}))
        << cut;
  }
  // A header cut inside an attribute name is no header.
  EXPECT_EQ(Only("package count=2 len").kind, uint32_t(TextLineInvalid));
}

TEST(TextReader, OversizeLinesAreSkippedWhole) {
  const std::string longest = "name=" + std::string(trd::kMaxLineBytes - 5, 'x');
  auto fits = ReadAll(longest + "\r\n");
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_EQ(fits[0].kind, uint32_t(TextLineKeyValue));
  EXPECT_EQ(fits[0].value.size(), trd::kMaxLineBytes - 5);
  auto lines = ReadAll(longest + "y\nentry\n" + std::string(3 * trd::kMaxLineBytes, '=') + "\rnumber=1");
  std::vector<Line> expected = {{TextLineTooLong, "", ""},
                                {TextLineEntry, "entry", ""},
                                {TextLineTooLong, "", ""},
                                {TextLineKeyValue, "number", "1"}};
  EXPECT_EQ(lines, expected);
}

TEST(TextReader, OpensOverRawMemoryAndWithoutText) {
  // The reader may come from a heap block that holds anything.
  auto storage = std::make_unique<unsigned char[]>(sizeof(TextReader));
  std::memset(storage.get(), 0xCD, sizeof(TextReader));
  auto* reader = reinterpret_cast<TextReader*>(storage.get());
  const char text[] = "entry\n";
  ASSERT_EQ(TextReaderOpen(reader, text, 6), reader);
  ASSERT_EQ(TextReaderNextLine(reader), 1u);
  EXPECT_EQ(reader->lineKind, uint32_t(TextLineEntry));
  TextReaderThunk(reader);

  TextReader none;
  TextReaderOpen(&none, nullptr, 100);
  EXPECT_EQ(TextReaderNextLine(&none), 0u);
  TextReaderThunk(&none);
  EXPECT_EQ(TextReaderOpen(nullptr, text, 6), nullptr);
  EXPECT_EQ(TextReaderNextLine(nullptr), 0u);
  EXPECT_STREQ(TextReaderProcess(nullptr, "entry"), "");
  TextReaderThunk(nullptr);
}

TEST(TextReader, ReadsThePackageTextForm) {
  const std::string text =
      "\xEF\xBB\xBF# two items\r\n"
      "package count=2 length=5\r\n"
      "entry\r\n"
      "number=1\r\n"
      "field1=0\r\n"
      "field2=0\r\n"
      "length=2\r\n"
      "name=ab\r\n"
      "\r\n"
      "entry\r\n"
      "number = 2\r\n"
      "field1 = 7\r\n"
      "field2 = 8\r\n"
      "length = 3\r\n"
      "name = xyz";
  std::vector<uint8_t> bytes(text.begin(), text.end());
  TextReader reader;
  TextReaderOpen(&reader, bytes.data(), uint32_t(bytes.size()));
  while (TextReaderNextLine(&reader) && reader.lineKind != TextLineHeader) {
  }
  ASSERT_EQ(reader.lineKind, uint32_t(TextLineHeader));
  EXPECT_STREQ(TextReaderProcess(&reader, trd::kPackageCountKeyword), "2");
  EXPECT_STREQ(TextReaderProcess(&reader, trd::kPackageNamesLengthKeyword), "5");
  std::vector<std::string> seen;
  while (TextReaderNextLine(&reader)) {
    if (reader.lineKind == TextLineEntry && std::strcmp(reader.key, trd::kPackageEntryKeyword) == 0)
      seen.push_back("entry");
    for (const char* k :
         {trd::kPackageItemNumberKeyword, trd::kPackageUserValueAKeyword, trd::kPackageUserValueBKeyword,
          trd::kPackageLengthKeyword, trd::kPackageNameKeyword})
      if (reader.lineKind == TextLineKeyValue && std::strcmp(reader.key, k) == 0)
        seen.push_back(std::string(k) + ":" + TextReaderProcess(&reader, k));
  }
  TextReaderThunk(&reader);
  const std::vector<std::string> expected = {"entry",    "number:1", "field1:0", "field2:0",
                                             "length:2", "name:ab",  "entry",    "number:2",
                                             "field1:7", "field2:8", "length:3", "name:xyz"};
  EXPECT_EQ(seen, expected);
}
