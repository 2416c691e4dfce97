/*
 * Manages the memory and playback state of one player instance: its two parallel entry tables, its
 * channel records and its time. Construction clears the pointers and counts before sizing the
 * entry tables, because the resize compares against the current count and frees what the fields
 * point to. Every table comes from the instance's allocator or, without one, from the engine heap,
 * and goes back the same way. Resetting pairs a time of zero with rewound key cursors, so that
 * both start over together.
 */
#include "ui/ag2d/ag2d_instance.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"
#include "ui/ag2d/ag2d_asset.h"

Ag2dEntryObject::~Ag2dEntryObject() = default;
// The base operations do nothing, so a derived object overrides just those it needs; Ag2dDraw
// still writes the plain fields.
void Ag2dEntryObject::Step() {}
void Ag2dEntryObject::SetPosition(int32_t, float, float, float) {}
void Ag2dEntryObject::SetVertexColour(uint32_t, const int32_t*) {}

Ag2dAllocator::~Ag2dAllocator() = default;

namespace {

// A block for count items of itemBytes: from the allocator, else an array
// block of the current heap; a size that does not fit 32 bits fails.
void* AllocTable(Ag2dInstance* instance, int32_t count, uint32_t itemBytes) {
  if (count < 0) return nullptr;
  // Widened before multiplying, so the size test sees the true product: 0x20000000 items of 8
  // bytes give 0x100000000, which 32 bits would wrap to 0.
  const uint64_t bytes = uint64_t(uint32_t(count)) * itemBytes;
  if (bytes > 0xFFFFFFFFu) return nullptr;
  if (instance->allocator) return instance->allocator->Allocate(uint32_t(bytes));
  return NewArrayBlock(uint32_t(bytes));
}

// Picks the release by the allocator set now, so that field must not change while a table is held.
void FreeTable(Ag2dInstance* instance, void* table) {
  if (instance->allocator)
    instance->allocator->Free(table);
  else if (table)
    HeapFree(table, kAllocArray);
}

// No image and no entry or channel tables (their blocks freed or never
// made).
void ForgetTables(Ag2dInstance* instance) {
  instance->holder = nullptr;
  instance->entryObjects = nullptr;
  instance->entryActive = nullptr;
  instance->channels = nullptr;
  instance->entryCount = 0;
  instance->channelCount = 0;
}

}  // namespace

void Ag2dInstanceConstruct(Ag2dInstance* instance, int32_t n, Ag2dAllocator* allocator) {
  // Set first, since the resize at the end already allocates through it.
  instance->allocator = allocator;
  ForgetTables(instance);
  instance->time = 0.0f;
  instance->step = 1.0f;
  instance->endFrame = 0;
  instance->loop = 0;
  instance->finished = 0;
  instance->playCount = 0;
  instance->playLimit = -1;
  instance->rootPosition = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  instance->rootScale = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
  for (int32_t& c : instance->colour) c = 255;
  Ag2dResizeEntryTables(instance, n);
}

void Ag2dInstanceDestroy(Ag2dInstance* instance) {
  if (instance->allocator) {
    instance->allocator->Free(instance->entryObjects);
    instance->allocator->Free(instance->entryActive);
    instance->allocator->Free(instance->channels);
  } else {
    if (instance->entryObjects) HeapFree(instance->entryObjects, kAllocArray);
    if (instance->entryActive) HeapFree(instance->entryActive, kAllocArray);
    if (instance->channels) HeapFree(instance->channels, kAllocArray);
  }
  // Nulled pointers are what make a second run harmless: it finds nothing left to free.
  ForgetTables(instance);
}

void Ag2dResizeEntryTables(Ag2dInstance* instance, int32_t n) {
  // An equal count keeps the attached objects and active words; any other count drops them all,
  // with nothing copied over.
  if (n == instance->entryCount) return;
  FreeTable(instance, instance->entryObjects);
  FreeTable(instance, instance->entryActive);
  instance->entryObjects = nullptr;
  instance->entryActive = nullptr;
  if (n != 0) {
    void* objects = AllocTable(instance, n, sizeof(Ag2dEntryObject*));
    void* active = objects ? AllocTable(instance, n, sizeof(uint32_t)) : nullptr;
    // A negative n ends here too, because AllocTable refuses it.
    if (!objects || !active) {
      // Neither field may keep a block: the one that was had goes back.
      FreeTable(instance, objects);
      instance->entryCount = 0;
      return;
    }
    instance->entryObjects = static_cast<Ag2dEntryObject**>(objects);
    instance->entryActive = static_cast<uint32_t*>(active);
  }
  // With n at 0 both tables are null and neither loop runs.
  for (int32_t i = 0; i < n; ++i) instance->entryActive[i] = 1;
  for (int32_t i = 0; i < n; ++i) instance->entryObjects[i] = nullptr;
  instance->entryCount = n;
}

void Ag2dSetEntryObject(Ag2dInstance* instance, int32_t i, Ag2dEntryObject* object) {
  // An index outside the tables would write past them: it is ignored.
  if (!instance->entryObjects || i < 0 || i >= instance->entryCount) return;
  // The object held before is overwritten, not deleted, as its creator owns it; null detaches.
  instance->entryObjects[i] = object;
}

Ag2dEntryObject* Ag2dGetEntryObject(const Ag2dInstance* instance, int32_t i) {
  if (!instance->entryObjects || i < 0 || i >= instance->entryCount) return nullptr;
  return instance->entryObjects[i];
}

void Ag2dInstanceStep(Ag2dInstance* instance) {
  if (!instance->holder || !instance->entryObjects || !instance->entryActive) return;
  for (int32_t i = 0; i < instance->entryCount; ++i)
    if (Ag2dEntryObject* object = instance->entryObjects[i]; object && instance->entryActive[i] != 0)
      object->Step();
}

void Ag2dResetInstance(Ag2dInstance* instance) {
  instance->finished = 0;
  instance->playCount = 0;
  instance->time = 0.0f;
  Ag2dRewindChannels(instance);
}

void Ag2dRewindChannels(Ag2dInstance* instance) {
  if (!instance->holder || !instance->channels) return;
  const Ag2dImage image(instance->holder);
  // The legacy evaluator searches its keys by time on every update, so its records have no cursor
  // to put back.
  if (!image.Magic()) return;
  for (int32_t i = 0; i < instance->channelCount; ++i) {
    Ag2dChannelRecord& record = instance->channels[i];
    if (record.descriptor != 0)
      record.channelData = image.Word(record.descriptor + ag2d_layout::kChannelData);
  }
}

void Ag2dSetTime(Ag2dInstance* instance, float t) {
  // With endFrame 60, a t of 75 is stored as 60 and a t of -2 as 0.
  const float end = float(instance->endFrame);
  if (t < 0.0f)
    instance->time = 0.0f;
  else if (t > end)
    instance->time = end;
  else
    instance->time = t;
}

Ag2dChannelRecord* Ag2dAllocChannelRecords(Ag2dInstance* instance, int32_t n) {
  // The block is not attached here: the caller stores it in channels and sets channelCount to
  // match.
  void* block = AllocTable(instance, n, sizeof(Ag2dChannelRecord));
  if (!block) return nullptr;
  auto* records = static_cast<Ag2dChannelRecord*>(block);
  // Records start cleared with identity matrices, also those an owner's
  // allocator gives.
  for (int32_t i = 0; i < n; ++i) {
    // Clearing leaves descriptor at 0, which marks a record as unbound, so rewinding and the
    // legacy evaluator skip it.
    Ag2dChannelRecord* record = new (&records[i]) Ag2dChannelRecord{};
    MatrixIdentity(&record->localMatrix);
    MatrixIdentity(&record->worldMatrix);
  }
  return records;
}

void Ag2dFreeChannelRecords(Ag2dInstance* instance) {
  FreeTable(instance, instance->channels);
  // channelCount keeps its value, so code that walks the records has to test the pointer as well
  // as the count.
  instance->channels = nullptr;
}
