// Loading the directory index at start-up: a prebuilt image split into
// nodes by its separators, or every index file the name list names, each
// converted from its little-endian file layout and appended as a node.
// Every length, count and size read from these files is bounded; a file
// that breaks a bound is not loaded.
#pragma once

#include <cstdint>

class DirectoryIndex;
struct DirectoryNode;

struct NameList {
  char names[512][64];
  uint32_t count;
};

// Converts file-layout records to the in-memory layout in place; false when
// a record does not fit the length or starts with the separator byte.
bool ConvertIndexRecords(uint8_t* records, uint32_t length);
// 1 when the index file was loaded and appended, 0 otherwise (a file that
// cannot be opened, or read to the end of its records, is not).
int32_t DirectoryIndexLoadFile(DirectoryIndex* index, const char* name, const uint8_t* buffer = nullptr);
// The number of listed index files loaded and appended.
uint32_t DirectoryIndexLoadListed(DirectoryIndex* index, const char* folderPrefix);
// The listed index files that cannot be opened (not on the disc), as
// opposed to ones there that a load refused.
uint32_t CountAbsentListedIndexFiles(const DirectoryIndex* index, const char* folderPrefix);
int32_t DirectoryIndexLoadImage(DirectoryIndex* index, const char* imageName);
// The number of nodes appended, one per group of the image.
uint32_t DirectoryIndexBuildNodes(DirectoryIndex* index, const char* folderPrefix);
void DirectoryIndexReadNameList(DirectoryIndex* index, const char* nameListName);
void DirectoryIndexFreeNameList(DirectoryIndex* index);
// Whether the index file of a node built from a prebuilt image holds the
// records the image gives the node: null when it does, or when the file
// cannot be opened (a read of its files fails then); otherwise what differs,
// in words for the log. The image is read in place of the index files, so
// their own headers are the one word the disc says about itself.
const char* IndexFileImageMismatch(const DirectoryNode* node);
// The names of the name list that name an index file.
uint32_t CountListedIndexFiles(const NameList* list);
// What one boot load put into the index.
struct DirectoryIndexBootLoad {
  bool fromImage = false;    // the prebuilt image was read (else the listed files were tried)
  uint32_t indexFiles = 0;   // index files this load appended: groups of the image, or listed files loaded
  uint32_t listedFiles = 0;  // names of the name list that name an index file
};
// The boot loader's sequence: the image when it can be read, else the
// listed index files. `alternative` picks the second file-name variant.
DirectoryIndexBootLoad DirectoryIndexLoadAtBoot(DirectoryIndex* index, bool alternative);
