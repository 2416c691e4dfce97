// A part bundle: a resource that loads one named pack and, once the pack
// has arrived, hands each part of a fixed table the pack's entry under the
// part's key (the entry's bytes and size, or null and 0 when the pack has
// no such entry). The bytes are the pack's: a binding that keeps them
// copies them.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

using PartBindFn = void (*)(const uint8_t* data, uint32_t size);

struct PartBundleEntry {
  uint16_t key;
  uint16_t spare;
  PartBindFn bind;
};

class PartBundle : public ResourceHandle {
 public:
  // Keeps the table; PartBundleLoad starts the pack's load once the whole
  // object is built (a completion may come at once, on another thread).
  PartBundle(const PartBundleEntry* parts, int32_t partCount);
  // PartBundleDtor: a load still under way is cancelled first.
  ~PartBundle() override;
  // Binds the parts; answers 0 (the bundle is then loaded).
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  const PartBundleEntry* parts;
  int32_t partCount;
};

// PartBundleInit's load: starts loading the named pack into the bundle.
void PartBundleLoad(PartBundle* bundle, const char* packName);
// Opens the blob as a pack without taking it and, on heap 0, calls each
// part's binding with its entry (a part without a binding is skipped).
void BindPackParts(const PartBundle* bundle, const uint8_t* data, uint32_t size);
// The bundle's loaded word: non-zero once its pack arrived (or could not be
// read); 0 for a null bundle.
uint32_t PartBundleLoaded(const PartBundle* bundle);
