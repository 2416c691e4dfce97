// Values of the file layer that live in the game's data rather than in the
// program, chosen once here with the reason for each.
#pragma once

#include <cstdint>

namespace files_data {

// Largest unpacked pack entry accepted; the game's biggest data sets are a
// few megabytes, so anything far beyond this is a damaged or hostile pack.
inline constexpr uint32_t kMaxUnpackedEntrySize = 128u * 1024 * 1024;

// Version word a 'ZLIB' entry must carry.
inline constexpr uint16_t kZlibEntryVersion = 0x1230;

// zlib's inflate state is served from two static slots of this size.
inline constexpr uint32_t kInflateStateSlotSize = 9520;

// Directory index files: names carry one of these marker texts; the disc
// layout the sample data and fixtures write uses ".arc" containers.
inline constexpr const char* kIndexFileMarker = ".arc";
inline constexpr const char* kIndexFileMarkerAlt = ".ARC";
// Prebuilt index image and the list of index files (two variants each,
// chosen by the boot code's start-up flag).
inline constexpr const char* kIndexImageName = "game:\\index.img";
inline constexpr const char* kIndexImageNameAlt = "game:\\index_alt.img";
inline constexpr const char* kIndexNameListName = "game:\\index.lst";
inline constexpr const char* kIndexNameListNameAlt = "game:\\index_alt.lst";
// Folder prefix joined to the listed names, and the two join formats.
inline constexpr const char* kIndexFolderPrefix = "game:\\";
inline constexpr const char* kIndexPathFormat = "%s%s";
inline constexpr const char* kIndexNameFormat = "%s";
// Node name of a prebuilt-image group whose listed name lacks the marker.
inline constexpr const char* kUnnamedGroupName = "";

// The index buffer set-up defaults.
inline constexpr uint32_t kIndexBufferSize = 65536;
inline constexpr uint32_t kIndexSectorBias = 8;
inline constexpr uint32_t kIndexFileReadSectors = 7;
inline constexpr uint32_t kIndexFileBufferSize = 14400;
inline constexpr uint32_t kIndexHeaderSize = 2048;
inline constexpr uint32_t kNameListSlots = 512;
inline constexpr uint32_t kNameListSlotSize = 64;
inline constexpr uint32_t kNameListTextSize = 6144;

// Sector and unit sizes of the disc layout.
inline constexpr uint32_t kSectorSize = 2048;
inline constexpr uint32_t kSizeUnit = 256;

// Files registered in memory at once: a content package registers one per
// pack segment, a few thousand at most; the cap keeps a hostile pack bounded.
inline constexpr uint32_t kMaxMemoryFiles = 65536;

// Request service defaults.
inline constexpr uint32_t kRequestRecordCount = 64;
inline constexpr uint32_t kDataCacheRecordCount = 32;
// A failing read is tried this many times before the disc is called damaged.
inline constexpr uint32_t kReadRetryLimit = 3;

// A package registry made without PackageRegistryInit keeps its list on
// heap 0 in chunks of this many nodes: registries hold a handful of packages.
inline constexpr uint32_t kPackageRegistryListHeap = 0;
inline constexpr uint32_t kPackageRegistryNodesPerChunk = 8;

// Relocatable data blocks: the chunk tags of the containers and their
// kinds. Kind -1 is skipped and kind 1 is a relocation table (the meanings
// the loader gives them); the tags and the data kinds are chosen here.
struct ChunkKindEntry {
  char tag[4];
  int32_t kind;
};
inline constexpr int32_t kChunkKindSkip = -1;
inline constexpr int32_t kChunkKindRelocations = 1;
inline constexpr ChunkKindEntry kChunkKinds[4] = {
    {{'P', 'A', 'D', ' '}, kChunkKindSkip},
    {{'R', 'E', 'L', 'O'}, kChunkKindRelocations},
    {{'D', 'A', 'T', 'A'}, 2},
    {{'M', 'T', 'R', 'L'}, 3},
};

// The stream release gives up after this many 1 ms attempts (30 s: far
// past any read the worker can be in the middle of).
inline constexpr uint32_t kStreamReleaseWaitLimitMs = 30000;

}  // namespace files_data
