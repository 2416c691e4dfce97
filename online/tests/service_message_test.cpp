// The service message's second block: the two setters refuse an oversized
// block, copy a given one, and differ only in what emptying leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/message_buffer.h"

namespace {

TEST(ServiceMessageSecondBlock, TheSettersCopyRefuseAndEmptyAsEachSays) {
  using Setter = uint32_t (*)(TypedMessage*, const void*, uint32_t);
  struct Case {
    const char* name;
    Setter set;
    bool zeroesWhenEmptied;
  };
  const Case cases[] = {
      {"SetSecond", ServiceMessageSetSecond<4>, true},
      {"SetSecondKeep", ServiceMessageSetSecondKeep<4>, false},
  };
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  const std::vector<uint8_t> oversized(kMessageBlockBytes + 1, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypedMessage message;
    ASSERT_EQ(c.set(&message, bytes.data(), uint32_t(bytes.size())), 1u);
    EXPECT_EQ(message.secondLength, bytes.size());
    ASSERT_EQ(ServiceMessageSecond(&message), message.second);
    EXPECT_EQ(std::memcmp(message.second, bytes.data(), bytes.size()), 0);

    // Too long: refused, the block and its length as they were.
    EXPECT_EQ(c.set(&message, oversized.data(), uint32_t(oversized.size())), 0u);
    EXPECT_EQ(message.secondLength, bytes.size());
    EXPECT_EQ(std::memcmp(message.second, bytes.data(), bytes.size()), 0);

    // Emptied by a null source and by a zero length alike.
    for (const void* source : {static_cast<const void*>(nullptr), static_cast<const void*>(bytes.data())}) {
      ASSERT_EQ(c.set(&message, bytes.data(), uint32_t(bytes.size())), 1u);
      EXPECT_EQ(c.set(&message, source, 0), 1u);
      EXPECT_EQ(message.secondLength, 0u);
      EXPECT_EQ(ServiceMessageSecond(&message), nullptr);
      EXPECT_EQ(message.second[0], c.zeroesWhenEmptied ? 0 : bytes[0]);
      EXPECT_EQ(message.second[4], c.zeroesWhenEmptied ? 0 : bytes[4]);
    }
  }
}

}  // namespace
