/*
 * Builds a stage's parts from its pack: ring and ropes, object models, collision shapes and
 * animation objects. BuildArenaParts runs these in order, and the order matters, because the model
 * loop fills the records and nodes first and the animation pass then marks and reads those same
 * records. Entries are found by key, and a missing one skips its part without stopping the build.
 * Results are kept in the stage's own tables or appended to its task list, while collision is also
 * published through the global gArenaCollision.
 */
#include "match/arena/stage/arena_parts.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/part_object.h"
#include "match/arena/stage/stage_loaders.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/task_gstg.h"
#include "match/collision/task_trip.h"
#include "match/fighter/record_ops.h"
#include "match/pack_entries.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/task_tags.h"
#include "match/tasks/stage_anim_object.h"

namespace {

// Reads one decimal number and moves p past it. Blanks and commas count as separators, and a sign
// needs a digit straight after it. On failure p stays at the text that could not be read, so a
// caller's loop ends there.
bool ReadInt(const char*& p, const char* end, int32_t* out) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ',')) ++p;
  const char* start = p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p >= end || *p < '0' || *p > '9') {
    p = start;
    return false;
  }
  int64_t value = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    // The cap sits one above INT32_MAX so that -2147483648 still reads exactly, and capping at
    // each digit keeps long digit runs from overflowing 64 bits. A positive 3000000000 is capped
    // here and then lowered to 2147483647.
    if (value > 0x80000000LL) value = 0x80000000LL;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  *out = int32_t(value);
  return true;
}

}  // namespace

int32_t IsListedPartName(const char* name) {
  if (name == nullptr) return 0;
  // The match is exact, including case.
  for (const char* listed : kListedPartNames)
    if (std::strcmp(listed, name) == 0) return 1;
  return 0;
}

int32_t ScanAnimObjectPairs(ByteView text, int32_t* ids, int32_t* values) {
  // The text buffer holds 511 characters and a terminator.
  size_t length = std::min<size_t>(text.size(), kAnimTextBytes - 1);
  const char* p = reinterpret_cast<const char*>(text.data());
  const char* end = p != nullptr ? p + length : p;
  // The text ends at its first zero byte, even when the entry is longer.
  if (const void* zero = p != nullptr ? std::memchr(p, 0, length) : nullptr)
    end = static_cast<const char*>(zero);
  int32_t fields = 0;
  int32_t numbers[2 * kStageAnimPairLimit];
  while (fields < 2 * kStageAnimPairLimit && p != nullptr && ReadInt(p, end, &numbers[fields])) ++fields;
  // A number without a partner is dropped: "3, 1, 7, 2, 9" gives the pairs (3, 1) and (7, 2). Both
  // output arrays need room for kStageAnimPairLimit values.
  int32_t pairs = fields / 2;
  for (int32_t i = 0; i < pairs; ++i) {
    ids[i] = numbers[2 * i];
    values[i] = numbers[2 * i + 1];
  }
  return pairs;
}

namespace {

// The stage's 'TRIP' task published to the collision pass: as its one
// collision object, and with the index data's 120 cells as the banded
// regions (a directory entry is two 16-bit words, first index and count).
void PublishStageCollision(TaskgSTG* stage) {
  // Withdrawn before anything is rebuilt, so a stage left without a 'TRIP' task does not stay
  // published with old pointers. Another stage's collision is left in place.
  if (gArenaCollision == &stage->collision) gArenaCollision = nullptr;
  TaskBase* member = stage->tripShapeTask[0];
  if (member == nullptr || member->tag != kTagTRIP) return;
  auto* trip = static_cast<TaskTRIP*>(member);
  stage->collision = ArenaCollision{};
  stage->collisionObject = ArenaCollisionObject{};
  stage->collisionObject.ownerId = kStageRegionOwnerId;
  stage->collisionObject.regions = trip;
  stage->collisionObjects[0] = &stage->collisionObject;
  stage->collisionList = ArenaCollisionList{stage->collisionObjects, 1, 0};
  stage->collision.objects = &stage->collisionList;
  const uint8_t* directory = stage->tripIndexData[0];
  const uint8_t* lists = stage->tripIndexDataB[0];
  const uint32_t bytes = stage->tripIndexBytes[0];
  // The bands need both tables. Without them the collision still carries its one object, and the
  // band fields keep the values of the fresh ArenaCollision.
  if (directory != nullptr && lists != nullptr && bytes > kShapeSecondTableOffset) {
    for (int32_t c = 0; c < kArenaBands; ++c) {
      uint16_t words[2];
      std::memcpy(words, directory + 4 * c, sizeof words);  // already in the machine's order
      stage->collisionBands[c] = ArenaBand{words[0], words[1]};
    }
    stage->collision.bands = stage->collisionBands;
    stage->collision.indexArray = reinterpret_cast<const uint16_t*>(lists);
    // The count is in 16-bit indices: 100 bytes past the offset make 50.
    stage->collision.indexCount = (bytes - kShapeSecondTableOffset) / 2;
    stage->collision.staticRegions = trip;
  }
  // Published last, when all the fields it leads to are filled in.
  gArenaCollision = &stage->collision;
}

}  // namespace

void BuildTripShapes(TaskgSTG* stage, const PachHandle* pack) {
  int32_t shapes = PresentPackEntry(pack, kShapeDataKey);
  if (shapes >= 0) {
    std::vector<uint8_t> bytes = UnpackedPackEntryAt(pack, shapes);
    if (!bytes.empty()) {
      if (TaskTRIP* task = NewTaskTRIP(bytes.data(), uint32_t(bytes.size()))) {
        const Vector4& c = task->boundElement.centre;
        EngineLog().debug(LOGLINE_STAGE_TRIP_REGIONS({}) "{:.0f} of ({:.0f}, {:.0f}, {:.0f})",
                          task->regionCount, task->boundElement.size, c.x, c.y, c.z);
        stage->tripShapeTask[0] = task;
        stage->Append(stage->tripShapeTask[0]);
      }
    }
  }
  // Cleared before the lookup, so that each early return below publishes a stage without index
  // tables.
  stage->tripIndexDataB[0] = nullptr;
  stage->tripIndexData[0] = nullptr;
  stage->tripIndexBytes[0] = 0;
  int32_t index = PresentPackEntry(pack, kShapeIndexKey);
  if (index < 0) return PublishStageCollision(stage);
  uint32_t size = PachEntryUnpackedSize(pack, index);
  uint8_t* data = PachExtractEntry(pack, index);
  if (data == nullptr) return PublishStageCollision(stage);
  // Converts the little-endian words to the machine's order in place, which lets the collision
  // code read them directly. Testing k + 1 against the size leaves an odd last byte alone and
  // copes with a size of 0.
  for (uint32_t k = 0; k + 1 < size; k += 2) {
    uint16_t value = LoadLE16(data + k);
    std::memcpy(data + k, &value, 2);
  }
  // The stage keeps this buffer, and the bands' index array points into it, so it has to outlive
  // the published collision.
  stage->tripIndexData[0] = data;
  // Data too short for the second table has none (it would start past the end).
  stage->tripIndexDataB[0] = size > kShapeSecondTableOffset ? data + kShapeSecondTableOffset : nullptr;
  stage->tripIndexBytes[0] = size;
  PublishStageCollision(stage);
}

void BuildRingParts(TaskgSTG* stage, const PachHandle* pack) {
  LoadRingModels(stage, pack);
  stage->ringBuilt = 0;
  // The models are loaded first because this test looks for the ring model; without one neither
  // the ring nor the ropes are made, and ringBuilt stays 0.
  if (stagePartTable == nullptr || stagePartTable->ringModel == nullptr) return;
  // Switched off at once: the stage may be built while frames run, and the
  // stage's switches turn them on with the rest of it.
  if (TaskRING* ring = NewHeapObject<TaskRING>()) {
    SetRingUpdateEnabled(ring, 0);
    SetRingDrawEnabled(ring, 0);
    stage->Append(ring);
  }
  if (TaskROPE* rope = NewHeapObject<TaskROPE>()) {
    SetRopeUpdateEnabled(rope, 0);
    SetRopeDrawEnabled(rope, 0);
    stage->Append(rope);
  }
  // Set once the ring model is there, even if one of the two allocations above failed.
  stage->ringBuilt = 1;
}

void BuildArenaParts(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr || pack == nullptr) return;
  BuildRingParts(stage, pack);
  TaskLkCl* lkcl = ConstructTaskLkCl(AllocHeapBlock(uint32_t(sizeof(TaskLkCl)), kAllocObject));
  // A null result is stored as well, so lkclTask tells whether the task exists.
  stage->lkclTask = lkcl;
  if (lkcl != nullptr) stage->Append(lkcl);
  ScopedGraphicsDevice device;
  const auto load = gStageObjectModelLoader != nullptr ? gStageObjectModelLoader : LoadStageObjectModel;
  for (int32_t h = 0; h < kStageObjectCount; ++h) {
    // The object number h is both the pack key and the index into the stage's per-object tables.
    int32_t index = PresentPackEntry(pack, uint32_t(h));
    if (index < 0) continue;
    std::vector<uint8_t> bytes = UnpackedPackEntryAt(pack, index);
    if (!load(stage, h, bytes.data(), uint32_t(bytes.size()))) continue;
    // Reached only for objects whose model loaded, so missing or rejected entries keep the bit as
    // it was.
    stage->partRecords[h].flagsB |= 0x80;
    if ((stage->partRecords[h].flagsC & 0x10) && stage->partObjects != nullptr)
      InitPartObjectFromModel(&stage->partObjects[h], stage->nodeA[h]);
    stage->linkA[h] = MakeNodeLink(gNodeTreeHolderA, stage->nodeA[h]);
    stage->linkB[h] = MakeNodeLink(gNodeTreeHolderB, stage->nodeA[h]);
    // The listed name is looked up only for a node that got a link in neither tree.
    if (stage->linkA[h] == nullptr && stage->linkB[h] == nullptr && stage->nodeA[h] != nullptr) {
      const char* name =
          gStageNodePorts.modelName != nullptr ? gStageNodePorts.modelName(stage->nodeA[h]) : nullptr;
      stage->listedName[h] = uint32_t(IsListedPartName(name));
    }
  }
  BuildTripShapes(stage, pack);
  int32_t next = 0;
  // The table is filled without gaps: next moves on only when an object is made, so absent keys or
  // entries without usable pairs leave no hole.
  for (int32_t k = 0; k < kAnimObjectKeyCount && next < kStageObjectTableSize; ++k) {
    int32_t index = PresentPackEntry(pack, kAnimObjectFirstKey + uint32_t(k));
    if (index < 0) continue;
    std::vector<uint8_t> text = UnpackedPackEntryAt(pack, index);
    int32_t ids[kStageAnimPairLimit], values[kStageAnimPairLimit];
    int32_t found = ScanAnimObjectPairs(ByteView(text.data(), text.size()), ids, values);
    // Ids index the object records directly: pairs outside 0..398 are dropped.
    int32_t n = 0;
    for (int32_t i = 0; i < found; ++i) {
      if (ids[i] < 0 || ids[i] >= kStageObjectCount) continue;
      // Compacts in place, which works because n is never ahead of i. Ids 5, -1 and 400 leave just
      // 5, with its own value beside it.
      ids[n] = ids[i];
      values[n] = values[i];
      ++n;
    }
    if (n == 0) continue;
    for (int32_t i = 0; i < n; ++i) stage->partRecords[ids[i]].flagsA |= 0x80;
    // The first remaining id picks the job group for the whole object, whatever flags the other
    // ids carry.
    HandlerGroup group = (stage->partRecords[ids[0]].flagsA & 0x40) ? kAnimJobGroupLetterA : kAnimJobGroup;
    // Made switched off: the stage is switched on as a whole when it is built.
    StageAnimObject* object = NewHeapObject<StageAnimObject>(stage, n, ids, values, group, 0u);
    stage->objectTable[next++] = object;
  }
}
