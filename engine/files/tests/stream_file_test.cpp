/*
 * Takes one StreamFile through its whole life: refused calls while closed, create and write,
 * reopen, seek, read and destroy. The steps build on each other, as the read part needs the six
 * bytes written before it.
 */
#include "engine/files/stream_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;

TEST(StreamFile, OpenReadWriteSeekClose) {
  fs::path root = fixtures::MakeTempGameRoot("stream", fixtures::GameRootLayout::kGameOnly);
  fs::create_directories(root);

  StreamFile s;
  StreamFileInit(&s);
  uint64_t size = 0;
  EXPECT_EQ(StreamFileSize(&s, &size), kStreamSizeOfClosed);
  char buf[8];
  EXPECT_EQ(StreamFileRead(&s, buf, 1), kStreamFailed);
  EXPECT_EQ(StreamFileOpen(&s, "game:\\missing.bin", kStreamRead), kStreamFailed);
  ASSERT_EQ(StreamFileOpen(&s, "game:\\out.bin", kStreamCreate | kStreamWrite), kStreamDone);
  HANDLE first = s.handle;
  // A second open is refused and must not replace the handle, or the first would be lost.
  EXPECT_EQ(StreamFileOpen(&s, "game:\\out.bin", kStreamRead), kStreamAlreadyOpen);
  EXPECT_EQ(s.handle, first);
  uint32_t written = 0;
  EXPECT_EQ(StreamFileWrite(&s, "abcdef", 6, &written), kStreamDone);
  EXPECT_EQ(written, 6u);
  EXPECT_EQ(StreamFileClose(&s), kStreamDone);
  EXPECT_EQ(StreamFileClose(&s), kStreamDone);

  // The other letter case must find the same file.
  ASSERT_EQ(StreamFileOpen(&s, "game:\\OUT.BIN", kStreamRead), kStreamDone);
  EXPECT_EQ(StreamFileSize(&s, &size), kStreamDone);
  EXPECT_EQ(size, 6u);
  int64_t pos = 0;
  EXPECT_EQ(StreamFileSeek(&s, 7, 2, &pos), kStreamDone);  // unknown origin: from the start
  EXPECT_EQ(pos, 2);
  uint32_t got = 0;
  EXPECT_EQ(StreamFileRead(&s, buf, 8, &got), kStreamDone);
  // Eight bytes are asked for, but from position 2 of 6 only four remain; a short read still
  // counts as done.
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buf, 4), "cdef");
  StreamFileDestroy(&s);
  EXPECT_EQ(s.handle, INVALID_HANDLE_VALUE);
  // Paths cannot leave their volume.
  EXPECT_EQ(StreamFileOpen(&s, "game:\\..\\etc\\passwd", kStreamRead), kStreamFailed);
  fs::remove_all(root);
}
