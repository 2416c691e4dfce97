/*
 * Checks how CopyHmclText copies UTF-8 text by characters into a buffer limited in bytes, first
 * with a table of accepted inputs and then with refused ones.
 */
#include "screens/manager/states/hmcl_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A finished copy returns its characters plus one: skipping 2 of "abcdef" and taking 2 gives "cd"
// and 3. When room runs out the one is not added: capacity 4 holds "abc" and its terminator and
// returns 3. A two-byte character after "ab" would need 5 bytes, so it is left out whole and the
// result is 2.
TEST(CopyHmclTextTest, CopiesAsATable) {
  struct Case {
    const char* what;
    std::string source;
    uint32_t capacity;
    int32_t skip;
    int32_t maxChars;
    int32_t result;
    std::string dest;
  };
  const std::string e = "\xC3\xA9";  // a two-byte character
  const Case cases[] = {
      {"whole text", "abc", 16, 0, 10, 4, "abc"},
      {"limited by maxChars", "abcdef", 16, 0, 2, 3, "ab"},
      {"no limit", "abcdef", 16, 0, 0, 7, "abcdef"},
      {"skip characters first", "abcdef", 16, 2, 2, 3, "cd"},
      {"skip past the end", "ab", 16, 5, 2, 1, ""},
      {"empty source", "", 16, 0, 2, 1, ""},
      {"multi-byte characters count once", "a" + e + "b", 16, 0, 2, 3, "a" + e},
      {"skip a multi-byte character", e + "xy", 16, 1, 9, 3, "xy"},
      {"no room: the count so far", "abcdef", 4, 0, 10, 3, "abc"},
      {"no room for a two-byte character", "ab" + e, 4, 0, 10, 2, "ab"},
      {"a stray continuation byte becomes *", "a\x80z", 16, 0, 10, 4, "a*z"},
      {"a character cut by the terminator ends the text", std::string("a\xE3\x81"), 16, 0, 10, 2, "a"},
  };
  for (const Case& c : cases) {
    char dest[32];
    // The filler is not zero, so the terminator found below was written by the call.
    std::memset(dest, 'Q', sizeof dest);
    EXPECT_EQ(CopyHmclText(nullptr, dest, c.capacity, c.source.c_str(), c.skip, c.maxChars), c.result)
        << c.what;
    EXPECT_EQ(std::string(dest), c.dest) << c.what;
  }
}

// Null pointers give -1, while a bad lead byte in the skipped part or a capacity of 0 gives 0. One
// look at dest[0] covers all these calls, since none may write to it. The same stray byte is
// copied as * when it is not skipped.
TEST(CopyHmclTextTest, RefusedInputsLeaveDestAlone) {
  char dest[8];
  std::memset(dest, 'Q', sizeof dest);
  EXPECT_EQ(CopyHmclText(nullptr, nullptr, 8, "a", 0, 1), -1);
  EXPECT_EQ(CopyHmclText(nullptr, dest, 8, nullptr, 0, 1), -1);
  // An invalid lead byte met while skipping.
  EXPECT_EQ(CopyHmclText(nullptr, dest, 8,
                         "\x80"
                         "abc",
                         1, 1),
            0);
  // A destination of no bytes is not written.
  EXPECT_EQ(CopyHmclText(nullptr, dest, 0, "abc", 0, 1), 0);
  EXPECT_EQ(dest[0], 'Q');
  // A skip that ends inside a character cut by the terminator leaves "".
  EXPECT_EQ(CopyHmclText(nullptr, dest, 8, "\xE3\x81", 1, 1), 1);
  EXPECT_STREQ(dest, "");
}

}  // namespace
