/*
 * Runs the ring queue through scripts of pushes and pops, comparing the contents and the write
 * index with expected values, then checks the exact slot addresses in the owner's buffer. Elements
 * are two bytes wide, so a mistake in scaling by the element size shows up.
 */
#include "engine/containers/ring_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The queue's elements, oldest first, as characters of two-byte elements.
std::string Contents(const RingQueue& q) {
  std::string out;
  for (uint32_t i = 0; i < q.count; ++i) out += static_cast<const char*>(RingQueueAt(&q, i))[0];
  return out;
}

}  // namespace

// Scripts of pushes (a letter) and pops ('-') with the contents after them.
TEST(RingQueue, Scripts) {
  struct Case {
    const char* what;
    uint32_t capacity;
    bool buffer;
    std::string script;
    std::string contents;
    uint32_t writeIndex;
  } cases[] = {
      {"a full queue drops pushes", 3, true, "ABCD", "ABC", 0},
      {"pop then push wraps into the first slot", 3, true, "ABCD-E", "BCE", 1},
      {"pop on an empty queue", 3, true, "--A", "A", 1},
      {"drain and refill", 2, true, "AB--CD-E", "DE", 1},
      {"capacity 0 stays empty", 0, true, "AB-C", "", 0},
      {"no buffer stays empty", 4, false, "AB", "", 0},
  };
  for (const Case& c : cases) {
    // At least one element is allocated, so the case of capacity 0 still passes a real buffer and
    // tests the capacity alone.
    std::vector<char> buffer(2 * std::max<uint32_t>(c.capacity, 1), '.');
    RingQueue q;
    RingQueueInit(&q, c.buffer ? buffer.data() : nullptr, c.capacity, 2);
    // For "ABCD-E" with capacity 3, D is dropped, the pop removes A, and E goes into slot 0,
    // leaving writeIndex at 1.
    for (char op : c.script) {
      if (op == '-') {
        RingQueuePop(&q);
      } else {
        const char element[2] = {op, '!'};
        RingQueuePush(&q, element);
      }
      EXPECT_EQ(q.writeIndex, q.capacity ? (q.readIndex + q.count) % q.capacity : 0u) << c.what;
    }
    EXPECT_EQ(Contents(q), c.contents) << c.what;
    EXPECT_EQ(q.writeIndex, c.writeIndex) << c.what;
    EXPECT_EQ(RingQueueAt(&q, q.count), nullptr) << c.what;
    EXPECT_EQ(RingQueueFront(&q), q.count ? RingQueueAt(&q, 0) : nullptr) << c.what;
  }
}

TEST(RingQueue, SlotsLieInTheOwnersBuffer) {
  char buffer[6] = {};
  RingQueue q;
  RingQueueInit(&q, buffer, 3, 2);
  EXPECT_EQ(RingQueueFront(&q), nullptr);
  EXPECT_EQ(RingQueueAt(&q, 0), nullptr);
  // Each literal is a letter and its terminator, exactly the two bytes a push copies.
  for (const char* e : {"A", "B", "C"}) RingQueuePush(&q, e);
  RingQueuePop(&q);
  RingQueuePush(&q, "E");
  // B, C, E, and E lies in the first slot of the buffer.
  EXPECT_EQ(RingQueueAt(&q, 0), buffer + 2);
  EXPECT_EQ(RingQueueAt(&q, 1), buffer + 4);
  EXPECT_EQ(RingQueueAt(&q, 2), buffer);
  EXPECT_STREQ(static_cast<const char*>(RingQueueAt(&q, 2)), "E");
  EXPECT_EQ(RingQueueFront(&q), buffer + 2);
}
