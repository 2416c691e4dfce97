// Loading the directory index at start-up: a prebuilt image split into
// nodes by its separators, or every index file the name list names, each
// converted from its little-endian file layout and appended as a node.
// Every length, count and size read from these files is bounded; a file
// that breaks a bound is not loaded.
#pragma once

#include <cstdint>

class DirectoryIndex;

struct NameList {
  char names[512][64];
  uint32_t count;
};

// Converts file-layout records to the in-memory layout in place; false when
// a record does not fit the length or starts with the separator byte.
bool ConvertIndexRecords(uint8_t* records, uint32_t length);
// 1 when the index file was loaded and appended, 0 otherwise.
int32_t DirectoryIndexLoadFile(DirectoryIndex* index, const char* name, const uint8_t* buffer = nullptr);
void DirectoryIndexLoadListed(DirectoryIndex* index, const char* folderPrefix);
int32_t DirectoryIndexLoadImage(DirectoryIndex* index, const char* imageName);
void DirectoryIndexBuildNodes(DirectoryIndex* index, const char* folderPrefix);
void DirectoryIndexReadNameList(DirectoryIndex* index, const char* nameListName);
void DirectoryIndexFreeNameList(DirectoryIndex* index);
// The boot loader's sequence: the image when it can be read, else the
// listed index files. `alternative` picks the second file-name variant.
void DirectoryIndexLoadAtBoot(DirectoryIndex* index, bool alternative);
