// The game's own index of its data files on the disc: groups of big-endian
// directory records in one image in memory, each group covered by a node.
// A lookup turns DIR/FILE into a FileLocation (first sector, size in
// 256-byte units, index-file number, the node that holds it).
//
// Every record the scan touches is checked against its node's bytes; a
// group ends at its separator (byte 0xFF) or at the end of its node, which
// covers the group's records and the 4-byte separator after them.
#pragma once

#include <cstdint>
#include <mutex>

struct DirectoryNode {
  char name[64];
  const uint8_t* recordsStart;
  uint32_t recordsLength;  // bytes of records; a 4-byte separator follows them
  DirectoryNode* prev;
  DirectoryNode* next;
};

struct DirectoryNodeList {
  DirectoryNode* head = nullptr;
  DirectoryNode* lastAdded = nullptr;
  uint32_t count = 0;
  uint32_t spare[2] = {0, 0};
};

struct FileLocation {
  uint32_t sector;
  uint32_t zero;
  uint32_t sizeUnits;
  uint16_t fileNumber;
  char path[22];
  DirectoryNode* node;
};

struct DirectoryIndexParams {
  uint8_t* bufferStart;
  uint32_t bufferSize;
  uint32_t sectorBias;
  uint32_t nodeHeap;
};

struct NameList;

class DirectoryIndex {
 public:
  virtual ~DirectoryIndex();

  std::recursive_mutex lock;
  uint8_t* bufferStart = nullptr;
  uint32_t bufferSize = 0;
  uint32_t sectorBias = 0;
  uint32_t nodeHeap = 0;
  uint8_t* imageStart = nullptr;
  uint8_t* writePosition = nullptr;
  uint8_t* bufferEnd = nullptr;
  uint32_t imageSize = 0;
  DirectoryNodeList* nodes = nullptr;
  NameList* nameList = nullptr;
};

// Record header bit fields of the in-memory (big-endian) layout.
struct DirectoryRecordHeader {
  uint32_t itemWords;
  uint32_t depth;
  uint32_t numeric;
  uint32_t kind;
  uint32_t spare;
};
DirectoryRecordHeader DecodeRecordHeader(uint32_t word);
uint32_t EncodeRecordHeader(const DirectoryRecordHeader& h);
inline constexpr uint32_t kDirectoryRecordHeaderSize = 12;
// The 0xFFFFFFFF word that ends each directory's records.
inline constexpr uint32_t kDirectorySeparatorSize = 4;

void DirectoryIndexInit(DirectoryIndex* index, const DirectoryIndexParams& params);
int32_t DirectoryIndexFind(DirectoryIndex* index, const char* path, FileLocation* location);
void DirectoryIndexSetWriteEnd(DirectoryIndex* index);
DirectoryNode* DirectoryIndexAddNode(DirectoryIndex* index, const uint8_t* recordsStart,
                                     uint32_t recordsLength, const char* name);
// Appends a node at the end of the list (the loaders' form); null on failure.
DirectoryNode* DirectoryIndexAppendNode(DirectoryIndex* index, const uint8_t* recordsStart,
                                        uint32_t recordsLength, const char* name);
void DirectoryIndexRemoveNode(DirectoryIndex* index, DirectoryNode* first, DirectoryNode* last);
void DirectoryIndexDestroy(DirectoryIndex* index);
