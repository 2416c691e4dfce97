// The content pack loader: a package's game data comes as one pack file,
// read whole into memory and cut into segments, each registered with the
// file system as an in-memory file under a path inside the package, named
// by the entry's catalog; and the bounded builder of such paths.
#pragma once

#include <cstdint>

struct ContentEntry;
struct ContentPackDescriptor;

// 1 when every segment of the pack file (the first name for selector 1, the
// second otherwise) was registered under its own name, else 0. A missing,
// unreadable or oversized file leaves the descriptor as it was; a segment
// without a name, a path that did not fit, or an image that runs past the
// bytes read releases everything again.
uint32_t LoadContentPack(ContentPackDescriptor* descriptor, ContentEntry* entry, int32_t selector);
// Unregisters the segments, frees the image; the descriptor ends empty.
void ReleaseContentPack(ContentPackDescriptor* descriptor);
// The path of `name` inside the entry's package into `destination`, always
// terminated; 1 when it fitted whole, 0 (nothing written for a size below
// 1 or an entry without a manager) otherwise.
uint32_t BuildEntryFilePath(const ContentEntry* entry, char* destination, uint32_t size, const char* name);

// One segment of a pack image.
struct ContentPackSegment {
  uint32_t offset = 0;
  uint32_t length = 0;
};
// Walks the image's segments over exactly `size` bytes, calling `visit`
// for every non-empty one (k counting from 0). 1 when the end marker was
// reached inside the bytes, 0 when a record or marker runs past them.
using ContentPackVisitor = void (*)(void* context, uint32_t k, ContentPackSegment segment);
uint32_t WalkContentPack(const uint8_t* image, uint32_t size, ContentPackVisitor visit, void* context);
