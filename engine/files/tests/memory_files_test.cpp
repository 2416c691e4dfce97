/*
 * Registers byte arrays under file names and reaches them both by direct lookup and through the
 * file service port. Registration adds to a table that outlives a test, so each test removes its
 * own ids at the end.
 */
#include "engine/files/memory_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/files/file_service_port.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"

namespace {

TEST(MemoryFilesTest, RegisteredBytesAreOpenedReadAndSizedThroughTheFileService) {
  // Five bytes past a full sector make the file end in a partial one, which the reads and the seek
  // below rely on.
  std::vector<uint8_t> bytes(files_data::kSectorSize + 5);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  const uint32_t id = RegisterMemoryFile(nullptr, bytes.data(), uint32_t(bytes.size()), "dlc0:/Data/A.bin");
  ASSERT_NE(id, 0u);
  EXPECT_NE(LookupFileByName("dlc0:\\data\\a.bin", nullptr), 0);
  EXPECT_EQ(FileSizeByName("dlc0:\\data\\a.bin"), bytes.size());

  FileServicePort* port = GetFileServicePort();
  void* file = port->Open("DLC0:\\DATA\\A.BIN", 4, 511);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(port->Size(file), bytes.size());
  std::vector<uint8_t> read(3 * files_data::kSectorSize);
  uint32_t got = 0;
  EXPECT_EQ(port->ReadSectors(file, read.data(), 1, &got), 1u);
  EXPECT_EQ(got, files_data::kSectorSize);
  // Two sectors are asked for but the file ends first: the call still returns 1, and only the byte
  // count shows the short read.
  EXPECT_EQ(port->ReadSectors(file, read.data() + got, 2, &got), 1u);  // 5 bytes left
  EXPECT_EQ(got, 5u);
  read.resize(bytes.size());
  EXPECT_EQ(read, bytes);
  port->Seek(file, 1, 0, 0);
  EXPECT_EQ(port->ReadSectors(file, read.data(), 1, &got), 1u);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(port->Status(file), kFileServiceFinished);
  port->Close(file);

  UnregisterMemoryFiles(id, id);
  EXPECT_EQ(LookupFileByName("dlc0:\\data\\a.bin", nullptr), 0);
  EXPECT_EQ(port->Open("dlc0:\\data\\a.bin", 4, 511), nullptr);
}

TEST(MemoryFilesTest, ARunOfRegistrationsIsRemovedByItsFirstAndLastId) {
  const uint8_t byte = 1;
  const uint32_t before = MemoryFileCount();
  const uint32_t a = RegisterMemoryFile(nullptr, &byte, 1, "a");
  const uint32_t b = RegisterMemoryFile(nullptr, &byte, 1, "b");
  const uint32_t c = RegisterMemoryFile(nullptr, &byte, 1, "c");
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
  EXPECT_EQ(RegisterMemoryFile(nullptr, &byte, 1, ""), 0u);
  EXPECT_EQ(RegisterMemoryFile(nullptr, &byte, 1, nullptr), 0u);
  // The ids are given last first, and both a and b still go while c stays.
  UnregisterMemoryFiles(b, a);
  EXPECT_EQ(FindMemoryFile("a", nullptr), 0u);
  EXPECT_EQ(FindMemoryFile("b", nullptr), 0u);
  MemoryFileView view;
  EXPECT_EQ(FindMemoryFile("c", &view), 1u);
  // The view points at the registered byte itself, not at a copy, so the caller's data must
  // outlive its registration.
  EXPECT_EQ(view.data, &byte);
  UnregisterMemoryFiles(c, c);
  EXPECT_EQ(MemoryFileCount(), before);
}

}  // namespace
