/*
 * Hands the entries of a loaded pack to a fixed table of binding functions. The resource handle's
 * completion calls OnData, which runs the bindings before the handle is marked ready, so a
 * non-zero ready word means they have finished.
 */
#include "engine/files/part_bundle.h"

#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"

PartBundle::PartBundle(const PartBundleEntry* parts, int32_t partCount)
    : parts(parts), partCount(partCount) {}

void PartBundleLoad(PartBundle* bundle, const char* packName) {
  if (bundle != nullptr) ResourceHandleLoad(bundle, packName, nullptr);
}

// Done here and not left to the base class: a running completion calls the virtual OnData, which
// needs the derived object still whole.
PartBundle::~PartBundle() { ResourceHandleDestroy(this); }

uint32_t PartBundle::OnData(uint8_t* buffer, uint32_t size) {
  BindPackParts(this, buffer, size);
  // Any answer but 1 lets ResourceHandleOnLoaded set ready.
  return 0;
}

void BindPackParts(const PartBundle* bundle, const uint8_t* data, uint32_t size) {
  if (bundle == nullptr || bundle->parts == nullptr) return;
  PachHandle pack;
  if (data != nullptr && size != 0) PachOpen(&pack, data, size, 0);
  ScopedThreadHeap onDefaultHeap{0};
  for (int32_t i = 0; i < bundle->partCount; ++i) {
    const PartBundleEntry& part = bundle->parts[i];
    if (part.bind == nullptr) continue;
    // Without data each binding still runs, with null and 0.
    const int32_t index = data != nullptr && size != 0 ? PachFindEntry(&pack, part.key) : -1;
    if (index < 0) {
      part.bind(nullptr, 0);
    } else {
      part.bind(PachEntryData(&pack, index), PachEntrySize(&pack, index));
    }
  }
  if (data != nullptr && size != 0) PachRelease(&pack);
}

uint32_t PartBundleLoaded(const PartBundle* bundle) { return bundle != nullptr ? bundle->ready.load() : 0; }
