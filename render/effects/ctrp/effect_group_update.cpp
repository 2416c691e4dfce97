/*
 * Advances one effect group by a frame and keeps its items in order between frames.
 * UpdateEffectGroup first serves a pending start or reset request, then retires expired items,
 * runs the elements phase by phase, moves the items and decides whether the group has finished.
 * Items live in a fixed store with optional side channels, and a zero lifetime marks a free slot.
 * State is held in a read set and a write set: requests and the running state are taken from the
 * read set, while the frame counter and the finished mark advance in the write set.
 */
#include "render/effects/ctrp/effect_group_update.h"

#include <cmath>
#include <cstring>

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/effect_arith.h"
#include "render/effects/ctrp/effect_operations.h"

namespace {

constexpr uint32_t kEmissionKind = 0;

void ResetItemValues(EffectItem* item) {
  std::memset(static_cast<void*>(item), 0, sizeof *item);
  item->scaleX = 1.0f;
  item->scaleY = 1.0f;
  item->opacity = 0xFF;
  item->resourceIndex = 0xFF;
  item->previousPosition.w = 1.0f;
  item->velocity.w = 1.0f;
  item->position.w = 1.0f;
  // With the lifetime at 0 the slot is free, and the highest possible age lets EmitItems take it
  // at once whatever reuse delay up to 65535 applies.
  item->age = 0xFFFF;
  item->lifetime = 0;
  MatrixIdentity(&item->matrix);
}

}  // namespace

// Kinds outside the table, and kinds whose entry is 0, share the default phase.
// DispatchElementUpdate later ignores those outside the table.
uint32_t PhaseForKind(uint32_t kind) {
  const uint32_t phase = kind < kCtrpKindCount ? kCtrpKindPhases[kind] : 0;
  return phase == 0 ? kCtrpDefaultPhase : phase;
}

// The last frame is included: an item with lifetime 3 is still live at age 3, until the next
// UpdateEffectGroup sets its lifetime to 0.
bool IsItemLive(uint16_t lifetime, uint16_t age) { return lifetime != 0 && age <= lifetime; }

// Channels are optional arrays with one entry per item. Channel 6 is cleared to 0xFF bytes and the
// others to zero; ClearItemStoreChannels must keep to the same rule.
void ClearItemChannels(EffectItemStore* store, uint32_t index) {
  for (uint32_t c = 0; c < kCtrpChannelCount; ++c) {
    if (store->channels[c] == nullptr) continue;
    const uint32_t size = kCtrpChannelItemBytes[c];
    std::memset(static_cast<uint8_t*>(store->channels[c]) + size_t(index) * size, c == 6 ? 0xFF : 0, size);
  }
}

void ResetItemSlot(EffectItemStore** storeRef, uint32_t index) {
  EffectItemStore* store = *storeRef;
  ResetItemValues(&store->items[index]);
  ClearItemChannels(store, index);
}

uint32_t GetItemReuseDelay(const EffectGroup* group, uint32_t index) {
  const int32_t* delays = ItemDelayChannel(group->itemStore);
  return delays == nullptr ? 0 : uint32_t(delays[index]);
}

// Null when the store has no matrix channel, so callers must test the result.
Matrix4* GetItemMatrix(const EffectGroup* group, uint32_t index) {
  Matrix4* matrices = ItemMatrixChannel(group->itemStore);
  return matrices == nullptr ? nullptr : matrices + index;
}

void ClearItemStoreChannels(EffectItemStore* store, uint32_t n) {
  if (n == 0) return;
  for (uint32_t c = 0; c < kCtrpChannelCount; ++c)
    if (store->channels[c] != nullptr)
      std::memset(store->channels[c], c == 6 ? 0xFF : 0, size_t(n) * kCtrpChannelItemBytes[c]);
}

// The count comes from the owner's record, so the items and every present channel must hold
// itemCapacity entries.
void ResetItemStore(EffectItemStore** storeRef) {
  EffectItemStore* store = *storeRef;
  const uint32_t n = store->owner->record->header.itemCapacity;
  if (store->items != nullptr)
    for (uint32_t k = 0; k < n; ++k) ResetItemValues(&store->items[k]);
  ClearItemStoreChannels(store, n);
}

void DispatchElementUpdate(EffectElement* e) {
  if (e->kindId < kCtrpKindCount) kEffectUpdateOperations[e->kindId](e);
}

// Puts the group back to its first frame. The counter, idle byte and state bits are written to
// both sets, so neither keeps values from the earlier run.
void StartEffectGroup(EffectGroup* g) {
  EffectGroupRecord* d = g->record;
  d->positionOffset = {0.0f, 0.0f, 0.0f, 1.0f};
  MatrixIdentity(&d->emissionFrame);
  d->textureRect[0] = 0.0f;
  d->textureRect[1] = 1.0f;
  d->textureRect[2] = 0.0f;
  d->textureRect[3] = 1.0f;
  const EffectStateSet& r = ReadSet(g);
  const EffectStateSet& w = WriteSet(g);
  r.userWord->store(0);
  w.frameCounter->store(0);
  r.frameCounter->store(0);
  w.stateWord->fetch_and(~kGroupOrientAlongMotion);
  r.stateWord->fetch_and(~kGroupOrientAlongMotion);
  if (d->elements != nullptr)
    for (uint32_t j = 0; j < d->header.elementCount; ++j) ResetEffectElement(&d->elements[j]);
  ResetItemStore(&g->itemStore);
  d->rectPending = 1;
  w.idleByte->store(1);
  r.idleByte->store(1);
  constexpr uint32_t kInert = kGroupEmissionStopped | kGroupFinished;
  // A reset leaves the group cleared but inert, and UpdateEffectGroup then returns early; other
  // requests clear the same two bits so that it can play.
  if (r.requestByte->load() == kGroupRequestReset) {
    w.stateWord->fetch_or(kInert);
    r.stateWord->fetch_or(kInert);
  } else {
    w.stateWord->fetch_and(~kInert);
    r.stateWord->fetch_and(~kInert);
  }
  // Cleared last, since the kind of request is read just above; left set, it would restart the
  // group on the next update.
  r.requestByte->store(0);
}

void UpdateEffectGroup(EffectGroup* g) {
  // Served before the state is read, so a start or reset already counts in this update.
  if (ReadSet(g).requestByte->load() != 0) StartEffectGroup(g);
  const uint32_t state = ReadSet(g).stateWord->load();
  if ((state & kGroupRunning) == 0 || (state & kGroupFinished) != 0) return;
  EffectGroupRecord* d = g->record;
  EffectItemStore* store = g->itemStore;
  const uint32_t capacity = d->header.itemCapacity;

  uint32_t anyLive = 0;
  for (uint32_t k = 0; k < capacity; ++k) {
    EffectItem& item = store->items[k];
    if (item.lifetime == 0) continue;
    item.previousPosition = item.position;
    anyLive = 1;
    // Expired items are retired before the elements run, so an emission can reuse their slots in
    // the same frame. They still set anyLive, which puts off the finish by one update.
    if (item.age >= item.lifetime) {
      item.lifetime = 0;
      item.opacity = 0;
    }
  }

  const EffectStateSet& w = WriteSet(g);
  // The phase loop is the outer one: all elements of phase 1 run before any of phase 2, whatever
  // their order in the file.
  for (uint32_t phase = 1; phase <= 4; ++phase) {
    for (uint32_t j = 0; d->elements != nullptr && j < d->header.elementCount; ++j) {
      EffectElement* e = &d->elements[j];
      // Stopping the emission skips only the emitters; other elements go on working on the items
      // still alive.
      if ((w.stateWord->load() & kGroupEmissionStopped) != 0 && e->kindId == kEmissionKind) continue;
      if (PhaseForKind(e->kindId) != phase) continue;
      const uint32_t f = w.frameCounter->load();
      // The window is half open: wordA 0 and wordB 10 run on frames 0 to 9. The counter is loaded
      // again for each element because an operation can change it through SetFrame.
      if (!(e->wordA <= f && f < e->wordB) || e->enabled == 0) continue;
      DispatchElementUpdate(e);
    }
  }

  // Runs after all phases, so this frame's velocities take effect at once and an item emitted now
  // ends the frame at age 1.
  MoveItems(&g->itemStore);

  uint32_t pending = 0;
  // An emission whose window has not begun counts as pending too, which keeps a group with a late
  // emitter from finishing early.
  for (uint32_t j = 0; d->elements != nullptr && j < d->header.elementCount; ++j)
    if (d->elements[j].kindId == kEmissionKind && w.frameCounter->load() < d->elements[j].wordB) pending = 1;
  const bool busy = anyLive != 0 || pending != 0;
  const uint8_t idle = w.idleByte->load();
  // StartEffectGroup sets the idle byte to 1, and the finished bit is set only on the change from
  // busy to idle. A group that has not yet been busy is therefore not marked finished.
  if (idle != 0 && busy) {
    w.idleByte->store(0);
  } else if (idle == 0 && !busy) {
    w.idleByte->store(1);
    w.stateWord->fetch_or(kGroupFinished);
  }
  w.frameCounter->fetch_add(1);
}

// Needs the position already moved and previousPosition still holding the place before the move.
void OrientItemAlongMotion(EffectItemStore** storeRef, uint32_t k) {
  EffectItemStore* store = *storeRef;
  Matrix4* matrices = ItemMatrixChannel(store);
  if (matrices == nullptr) return;
  const EffectItem& item = store->items[k];
  const Vector3 origin{0.0f, 0.0f, 0.0f};
  const float dx = item.position.x - item.previousPosition.x;
  const float dy = item.position.y - item.previousPosition.y;
  const float dz = item.position.z - item.previousPosition.z;
  const float yaw = YawBetweenPointsRaw(origin, Vector3{dx, dy, dz});
  const float h = std::sqrt(dx * dx + dz * dz);
  // The yaw function serves for the pitch by laying the climb out flat: a motion of (3, 5, 4) has
  // a horizontal length of 5 and is measured towards (5, 0, 5).
  const float pitch = YawBetweenPointsRaw(origin, Vector3{h, 0.0f, dy});
  Matrix4 y, z;
  MatrixRotationY(&y, yaw);
  MatrixRotationZ(&z, pitch * kCtrpMirrorFactor);
  SdkMatrixMultiply(&matrices[k], z, y);
}

void MoveItems(EffectItemStore** storeRef) {
  EffectItemStore* store = *storeRef;
  const EffectGroup* g = store->owner;
  const EffectGroupRecord* d = g->record;
  const uint32_t capacity = d->header.itemCapacity;
  const bool oriented = d->header.drawMode == 2;
  const bool alongMotion = oriented && (WriteSet(g).stateWord->load() & kGroupOrientAlongMotion) != 0;
  Matrix4* matrices = ItemMatrixChannel(store);
  for (uint32_t k = 0; k < capacity; ++k) {
    EffectItem& item = store->items[k];
    if (item.lifetime == 0) continue;
    item.position.x = item.position.x + item.velocity.x;
    item.position.y = item.position.y + item.velocity.y;
    item.position.z = item.position.z + item.velocity.z;
    item.angle = WrapAngleOnce(item.angle + item.angularVelocity);
    item.age = uint16_t(item.age + 1);
    // Must precede the read of matrices[k] below, or the item would be drawn with the last frame's
    // orientation.
    if (alongMotion) OrientItemAlongMotion(storeRef, k);
    Matrix4 s, z;
    MatrixScaling(&s, Vector3{item.scaleX, item.scaleY, 1.0f});
    MatrixRotationZ(&z, item.angle);
    SdkMatrixMultiply(&item.matrix, s, z);
    if (oriented) {
      Matrix4 base;
      if (matrices != nullptr)
        base = matrices[k];
      else
        MatrixIdentity(&base);
      SdkMatrixMultiply(&item.matrix, item.matrix, base);
    }
    // The translation is written after the products, so the orientation does not turn or scale the
    // position.
    item.matrix.at(3, 0) = item.position.x;
    item.matrix.at(3, 1) = item.position.y;
    item.matrix.at(3, 2) = item.position.z;
    item.matrix.at(3, 3) = oriented ? 1.0f : item.position.w;
  }
}
