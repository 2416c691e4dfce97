#include "screens/set_b/scene/holder_entries.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/slots/slot_types.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/slot_rule_checks.h"

namespace {

SlotStatsRecord* Stats(void* out) { return static_cast<SlotStatsRecord*>(out); }

// The behaviour every entry shares: the selection's value is the entry's
// kind (its slot), and Prepare takes whether the entry holds a candidate
// for this frame's figures.
class HolderEntryBase : public ParamHolderEntry {
 public:
  explicit HolderEntryBase(int32_t k) { entryClass = k; }
  void Select(int32_t value) override { kind = value; }
  void Prepare() override { comparing_ = HasCandidate(); }
  int32_t CompareMode() override { return comparing_ ? 0 : 1; }

 protected:
  virtual bool HasCandidate() { return false; }

 private:
  bool comparing_ = false;
};

// Candidate index 1 of the views that show one item (the item id).
constexpr int32_t kItemCandidate = 1;
// The owned-item view: ids 2 and 3 are the held and the selected owned
// entry (the slot-rule checks' check ids 0 and 1); the id view's level is
// id 4.
constexpr int32_t kHeldCheck = 0, kSelectedCheck = 1;
constexpr int32_t kHeldId = 2, kSelectedId = 3;

class StateSetEntry final : public HolderEntryBase {
 public:
  StateSetEntry() : HolderEntryBase(0) {}
  void FillFigures(void* a, void* b, int32_t) override { EvalStateSlots(Stats(a), Stats(b)); }
};

class PlayerRecordEntry final : public HolderEntryBase {
 public:
  PlayerRecordEntry() : HolderEntryBase(1) {}
  void FillFigures(void* a, void* b, int32_t) override { EvalPlayerSlots(this, Stats(a), Stats(b), 0); }
};

class LevelledIdEntry final : public HolderEntryBase {
 public:
  LevelledIdEntry() : HolderEntryBase(2) {}
  void FillFigures(void* a, void* b, int32_t variant) override {
    CheckSlotRulesWithId(this, Stats(a), Stats(b), variant == 0 ? kHeldCheck : kSelectedCheck);
  }

 protected:
  bool HasCandidate() override { return ids[kHeldId] >= 0; }
};

class OwnedItemEntry final : public HolderEntryBase {
 public:
  OwnedItemEntry() : HolderEntryBase(3) {}
  // An owned entry fits the slot when it exists and was bought for it.
  int32_t Check(int32_t slot, int32_t entryIndex) override {
    const uint8_t* entry = entryIndex >= 0 ? IdTableEntry(entryIndex) : nullptr;
    return entry != nullptr && int32_t(LoadBE16(entry)) == slot ? 1 : 0;
  }
  void FillFigures(void* a, void* b, int32_t variant) override {
    // The held entry already is in the record: variant 0 is the record.
    if (variant == 0 || !HasCandidate()) {
      CheckSlotRules(this, Stats(a), Stats(b));
    } else {
      CheckSlotRulesWithItem(this, Stats(a), Stats(b), kSelectedCheck);
    }
  }

 protected:
  bool HasCandidate() override {
    return ids[kSelectedId] != ids[kHeldId] && Check(kind, ids[kSelectedId]) != 0;
  }
};

class StateCandidateEntry final : public HolderEntryBase {
 public:
  StateCandidateEntry() : HolderEntryBase(4) {}
  void FillFigures(void* a, void* b, int32_t variant) override {
    if (variant == 0 || !HasCandidate()) {
      EvalStateSlots(Stats(a), Stats(b));
    } else {
      EvalStateSlotsWithCandidate(this, Stats(a), Stats(b), kItemCandidate);
    }
  }

 protected:
  bool HasCandidate() override { return ids[kItemCandidate] >= 0; }
};

class ListedItemEntry final : public HolderEntryBase {
 public:
  ListedItemEntry() : HolderEntryBase(5) {}
  void FillFigures(void* a, void* b, int32_t variant) override {
    EvalPlayerSlots(this, Stats(a), Stats(b), variant != 0 && HasCandidate() ? kItemCandidate : 0);
  }

 protected:
  bool HasCandidate() override { return ids[kItemCandidate] >= 0; }
};

}  // namespace

ParamHolderEntry* NewHolderEntry(int32_t k) {
  switch (k) {
    case 0:
      return NewHeapObject<StateSetEntry>();
    case 1:
      return NewHeapObject<PlayerRecordEntry>();
    case 2:
      return NewHeapObject<LevelledIdEntry>();
    case 3:
      return NewHeapObject<OwnedItemEntry>();
    case 4:
      return NewHeapObject<StateCandidateEntry>();
    default:
      return NewHeapObject<ListedItemEntry>();
  }
}
