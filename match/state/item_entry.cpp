/*
 * Loads one item's packs in phases and owns what comes out of them: phase 0 fills the part
 * records, phase 1 the base images of the variant records, phases 2 to 5 one layer image each per
 * record. SetItemEntryPhase drops old data and asks the owner's pack loader; the delivery returns
 * through OnResourceLoaded to OnItemPackLoaded, which fills the entry under the owner's lock.
 * ItemSerial ties the two ends together: resetting, clearing or assigning an entry raises it, and
 * a delivery for an older serial is dropped. AssignItemEntry moves owned blocks instead of copying
 * them.
 */
#include "match/state/item_entry.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/text/string_utils.h"
#include "match/state/state_data.h"
#include "match/state/state_module_base.h"
#include "render/appearance/appearance_snapshot.h"

namespace {

// Taking the pointer by reference lets it be nulled here, so releasing the same record twice frees
// its block once.
void FreePlain(uint8_t*& block) {
  if (block) HeapFree(block, kAllocPlain);
  block = nullptr;
}

void FreeHolder(TgaFileHolder*& holder) {
  if (!holder) return;
  ReleaseHeldBlocks(holder);
  HeapFree(holder, kAllocObject);
  holder = nullptr;
}

bool PartIndexValid(int32_t k) { return k >= 0 && k < kItemEntryParts; }

// The holder procedure: the slot's old holder goes; a new one holds entry
// `index` of the view and its image (the slot stays empty when it cannot be
// allocated).
void LoadHolder(TgaFileHolder*& slot, const PachHandle* view, int32_t index) {
  FreeHolder(slot);
  void* memory = AllocHeapBlock(uint32_t(sizeof(TgaFileHolder)), kAllocObject);
  if (!memory) return;
  auto* holder = new (memory) TgaFileHolder();
  LoadTgaFileHolder(holder, view, index);
  slot = holder;
}

// 0 stands for no category: StartRequest refuses it, so an entry without an item loads nothing.
uint8_t ItemCategory(const ItemEntry* entry) {
  return entry->Item ? entry->Item[ItemRecordLayout::kCategory] : 0;
}
// Item words are stored big-endian; a missing item reads as kNoItemId, which StartRequest refuses
// too.
uint16_t ItemWord(const ItemEntry* entry, size_t offset) {
  return entry->Item ? LoadBE16(entry->Item + offset) : ItemRecordLayout::kNoItemId;
}

// Answers 1 when a request went out. The refusals come before the first write to the entry's
// request fields, so a refused request leaves Phase, Variant and the flags as they were.
uint32_t StartRequest(ItemEntry* entry, uint16_t pack, const char* format, uint32_t phase, uint32_t variant) {
  const uint8_t category = ItemCategory(entry);
  if (category == 0 || pack == ItemRecordLayout::kNoItemId) return 0;
  StateModuleBase* owner = entry->Owner;
  if (!owner || !owner->PackLoader) {
    // Without a pack loader the module cannot load; it stays unloaded.
    if (owner && !owner->missingObjectsLogged) {
      EngineLog().warn("game state: a module without its pack loader cannot load item packs");
      owner->missingObjectsLogged = 1;
    }
    return 0;
  }
  char name[state_data::kPackNameSize];
  FormatItemPackName(name, sizeof name, format, category, pack);
  // All of this is set before the loader is called, because OnItemPackLoaded reads it to know what
  // arrived. There is one Phase, one Variant and one RequestSerial per entry, so they describe the
  // latest request only.
  entry->Variant = variant;
  entry->Phase = phase;
  entry->PhaseRequested[phase] = 1;
  entry->RequestSerial = entry->ItemSerial;
  LoadNotifyingResourceHandle(owner->PackLoader, entry, name, nullptr);
  return 1;
}

// The destination's pointers are overwritten without being freed, so the caller must have released
// them first, as AssignItemEntry does. Afterwards the source no longer names the moved blocks,
// which leaves them one owner.
void MovePartRecord(PartRecord& dest, PartRecord& src) {
  dest.PackedData = src.PackedData;
  dest.PackedSize = src.PackedSize;
  dest.AltPackedData = src.AltPackedData;
  dest.UnpackedData = src.UnpackedData;
  dest.UnpackedSize = src.UnpackedSize;
  dest.Block = src.Block;
  // The member's records go with it: the source no longer names them.
  dest.Member.count = std::exchange(src.Member.count, 0);
  dest.Member.valueEntries = std::exchange(src.Member.valueEntries, nullptr);
  src.PackedData = src.AltPackedData = src.UnpackedData = nullptr;
  src.PackedSize = src.UnpackedSize = 0;
  src.Block = PartBlock{};
}

// The base holders of a variant record in phase-1 order: base, detail,
// third and fourth image.
constexpr TgaFileHolder* SkinComponentEntry::*kBaseAssets[kVariantHolders] = {
    &SkinComponentEntry::baseImage, &SkinComponentEntry::detailImage, &SkinComponentEntry::thirdImage,
    &SkinComponentEntry::fourthImage};

void ForEachHolder(SkinComponentEntry& v, void (*f)(TgaFileHolder*&)) {
  for (TgaFileHolder* SkinComponentEntry::*h : kBaseAssets) f(v.*h);
  for (TgaFileHolder*& h : v.layerImages) f(h);
}

}  // namespace

ItemEntry::ItemEntry(uint32_t index, StateModuleBase* owner, uint8_t* item, uint32_t withCopies)
    : Index(index), Owner(owner), Item(item) {
  // The item record is the appearance descriptor: the same 100 bytes.
  static_assert(sizeof(AppearanceDescriptor) == ItemRecordLayout::kSize);
  // Points at the same bytes as Item, so a change of the item record shows here without a copy.
  descriptor = reinterpret_cast<const AppearanceDescriptor*>(item);
  // Argument 0 keeps the caller's item record as it is.
  ResetItemEntry(this, 0);
  // Without these copies the two catalogue setters do nothing for this entry.
  if (withCopies != 0) {
    CatalogueItemCopy = static_cast<uint8_t*>(NewObjectBlock(CatalogueItemLayout::kSize));
    CatalogueExtraCopy = static_cast<uint8_t*>(NewObjectBlock(CatalogueExtraLayout::kSize));
    if (CatalogueItemCopy) std::memset(CatalogueItemCopy, 0, CatalogueItemLayout::kSize);
    if (CatalogueExtraCopy) std::memset(CatalogueExtraCopy, 0, CatalogueExtraLayout::kSize);
  }
}

// Item is not freed here, since the entry was only given a pointer to it.
ItemEntry::~ItemEntry() {
  if (CatalogueExtraCopy) HeapFree(CatalogueExtraCopy, kAllocObject);
  if (CatalogueItemCopy) HeapFree(CatalogueItemCopy, kAllocObject);
  CatalogueExtraCopy = CatalogueItemCopy = nullptr;
  ReleaseVariantAssets(this);
  ReleasePartRecords(this);
  // ReleasePartRecords leaves the Member arrays alone, so they are destroyed here.
  for (int32_t k = kItemEntryParts - 1; k >= 0; --k) {
    DestroyNodeValueArray(&PartRecords[k].Member);
    ReleasePartBlock(&PartRecords[k].Block);
  }
}

void ItemEntry::OnResourceLoaded(const uint8_t* data, uint32_t size) { OnItemPackLoaded(this, data, size); }

ItemEntry* ConstructItemEntry(void* memory, uint32_t index, StateModuleBase* owner, uint8_t* item,
                              uint32_t withCopies) {
  return memory ? new (memory) ItemEntry(index, owner, item, withCopies) : nullptr;
}

void DestroyItemEntry(ItemEntry* entry) {
  if (entry) entry->~ItemEntry();
}

ItemEntry* DeleteItemEntry(ItemEntry* entry, uint32_t flags) { return DeleteHeapObject(entry, flags); }

ItemEntry* NewItemEntry(uint32_t index, StateModuleBase* owner, uint8_t* item, uint32_t withCopies) {
  void* memory = AllocHeapBlock(uint32_t(sizeof(ItemEntry)), kAllocObject);
  return ConstructItemEntry(memory, index, owner, item, withCopies);
}

void ResetItemEntry(ItemEntry* entry, uint32_t reinitItem) {
  if (!entry) return;
  // The entry owns what it still names: an entry whose contents moved to
  // another one names nothing, anything else would be lost here.
  ReleaseVariantAssets(entry);
  ReleasePartRecords(entry);
  for (uint32_t& w : entry->PhaseRequested) w = 0;
  for (auto& w : entry->PhaseLoaded) w.store(0, std::memory_order_relaxed);
  // The first five words of each variant record: size, position, texture index.
  for (SkinComponentEntry& v : entry->components) v.width = v.height = v.x = v.y = v.textureIndex = 0;
  for (PartRecord& p : entry->PartRecords) {
    p.AltPackedData = nullptr;
    p.Block = PartBlock{};
    ClearNodeValueArray(&p.Member);
  }
  // Writes into the item record the entry was given, so it is done only on request.
  if (reinitItem != 0) InitItemRecord(entry->Item);
  entry->LinkFlag = 0;
  entry->LinkIndex = -1;
  // Cuts off a request under way: asked at serial 5, its delivery finds 6 and is dropped.
  ++entry->ItemSerial;
}

// Lighter than ResetItemEntry: the item record, the link and the Member arrays stay.
void ClearItemEntry(ItemEntry* entry) {
  if (!entry) return;
  ReleaseVariantAssets(entry);
  ReleasePartRecords(entry);
  ClearAllPhaseFlags(entry);
  ++entry->ItemSerial;
}

void SetItemEntryRecord(ItemEntry* entry, const uint8_t* record) {
  if (!entry) return;
  CopySlotRecord(entry->Item, record);
  // The loaded data belonged to the previous item. The phases count as not requested again, so the
  // caller has to ask for the new item's packs.
  ClearItemEntry(entry);
}

// Moves src into dest. The order matters: dest's own blocks are released before its pointers are
// overwritten, and src's pointers are nulled after they are taken. src keeps its item record, its
// link and its phase flags.
void AssignItemEntry(ItemEntry* dest, ItemEntry* src) {
  // An entry assigned to itself would release the data it is about to take.
  if (!dest || !src || dest == src) return;
  CopyStateModuleBaseFields(dest->Owner, src->Owner);
  ReleaseVariantAssets(dest);
  ReleasePartRecords(dest);
  for (PartRecord& p : dest->PartRecords) {
    ClearNodeValueArray(&p.Member);
    ReleasePartBlock(&p.Block);
  }
  dest->Phase = src->Phase;
  for (int32_t p = 0; p < kItemEntryPhases; ++p) {
    // Acquire pairs with the release store in OnItemPackLoaded, so a 1 read here comes with the
    // contents written before it.
    const uint32_t loaded = src->PhaseLoaded[p].load(std::memory_order_acquire);
    dest->PhaseLoaded[p].store(loaded, std::memory_order_relaxed);
    // A request still under way belongs to the source's old contents: its
    // delivery is dropped, so the destination asks again.
    dest->PhaseRequested[p] = loaded ? src->PhaseRequested[p] : 0;
  }
  CopySlotRecord(dest->Item, src->Item);
  for (int32_t k = 0; k < kItemEntryParts; ++k) MovePartRecord(dest->PartRecords[k], src->PartRecords[k]);
  for (int32_t k = 0; k < kItemEntryVariantRecords; ++k) {
    dest->components[k] = src->components[k];
    ForEachHolder(src->components[k], [](TgaFileHolder*& h) { h = nullptr; });
  }
  if (src->CatalogueItemCopy) SetCatalogueItemCopy(dest, src->CatalogueItemCopy);
  if (src->CatalogueExtraCopy) SetCatalogueExtraCopy(dest, src->CatalogueExtraCopy);
  dest->LinkIndex = src->LinkIndex;
  dest->LinkFlag = src->LinkFlag;
  // Both entries changed contents, so a request under way for either one is dropped on delivery.
  ++dest->ItemSerial;
  ++src->ItemSerial;
}

void ReleaseVariantAssets(ItemEntry* entry) {
  if (!entry) return;
  for (SkinComponentEntry& v : entry->components) ForEachHolder(v, FreeHolder);
}

// Member and AltPackedData are not touched; Member has its own clear and destroy calls.
void ReleasePartRecord(PartRecord* record) {
  if (!record) return;
  FreePlain(record->PackedData);
  record->PackedSize = 0;
  FreePlain(record->UnpackedData);
  record->UnpackedSize = 0;
  ReleasePartBlock(&record->Block);
}

void ReleasePartRecords(ItemEntry* entry) {
  if (!entry) return;
  for (PartRecord& p : entry->PartRecords) ReleasePartRecord(&p);
}

// Mode 0 frees only the packed copy, mode 1 the packed and unpacked data and the part block. Other
// modes do nothing.
void ReleaseEntrySlot(ItemEntry* entry, int32_t k, int32_t mode) {
  if (!entry || !PartIndexValid(k)) return;
  PartRecord& p = entry->PartRecords[k];
  if (mode == 0) {
    FreePlain(p.PackedData);
    p.PackedSize = 0;
  } else if (mode == 1) {
    ReleasePartRecord(&p);
  }
}

void ReleaseEntryBuffer(ItemEntry* entry, int32_t k) {
  if (!entry || !PartIndexValid(k)) return;
  FreePlain(entry->PartRecords[k].UnpackedData);
  entry->PartRecords[k].UnpackedSize = 0;
}

void ReleaseAllPackedData(ItemEntry* entry, int32_t keep) {
  if (!entry || keep != 0) return;
  for (PartRecord& p : entry->PartRecords) {
    FreePlain(p.PackedData);
    p.PackedSize = 0;
  }
}

void ReleaseAllUnpackedData(ItemEntry* entry) {
  if (!entry) return;
  for (PartRecord& p : entry->PartRecords) {
    FreePlain(p.UnpackedData);
    p.UnpackedSize = 0;
  }
}

void ReleaseAllPartBlocks(ItemEntry* entry) {
  if (!entry) return;
  for (PartRecord& p : entry->PartRecords) ReleasePartBlock(&p.Block);
}

int32_t HasPackedData(const ItemEntry* entry) {
  if (!entry) return 0;
  for (const PartRecord& p : entry->PartRecords)
    if (p.PackedData) return 1;
  return 0;
}

PartRecord* GetPartRecord(ItemEntry* entry, int32_t k) {
  return entry && PartIndexValid(k) ? &entry->PartRecords[k] : nullptr;
}

SkinComponentEntry* GetVariantRecord(ItemEntry* entry, int32_t k) { return GetComponentEntry(entry, k); }

uint32_t IsPhaseRequested(const ItemEntry* entry, int32_t phase) {
  return entry && phase >= 0 && phase < kItemEntryPhases ? entry->PhaseRequested[phase] : 0;
}

// When this answers 1, whatever the phase loaded is visible to the calling thread as well.
uint32_t IsPhaseLoaded(const ItemEntry* entry, int32_t phase) {
  return entry && phase >= 0 && phase < kItemEntryPhases
             ? entry->PhaseLoaded[phase].load(std::memory_order_acquire)
             : 0;
}

void ClearPhaseFlags(ItemEntry* entry, int32_t phase) {
  if (!entry || phase < 0 || phase >= kItemEntryPhases) return;
  entry->PhaseRequested[phase] = 0;
  entry->PhaseLoaded[phase].store(0, std::memory_order_relaxed);
}

void ClearAllPhaseFlags(ItemEntry* entry) {
  for (int32_t p = 0; p < kItemEntryPhases; ++p) ClearPhaseFlags(entry, p);
}

uint8_t* GetCatalogueItemCopy(ItemEntry* entry) { return entry ? entry->CatalogueItemCopy : nullptr; }

void SetCatalogueItemCopy(ItemEntry* entry, const uint8_t* source) {
  if (entry && entry->CatalogueItemCopy && source)
    std::memmove(entry->CatalogueItemCopy, source, CatalogueItemLayout::kSize);
}

void SetCatalogueExtraCopy(ItemEntry* entry, const uint8_t* source) {
  if (entry && entry->CatalogueExtraCopy && source)
    std::memmove(entry->CatalogueExtraCopy, source, CatalogueExtraLayout::kSize);
}

int32_t GetLinkIndex(const ItemEntry* entry) { return entry ? entry->LinkIndex : -1; }
void SetLinkIndex(ItemEntry* entry, int32_t value) {
  if (entry) entry->LinkIndex = value;
}
uint32_t GetLinkFlag(const ItemEntry* entry) { return entry ? entry->LinkFlag : 0; }
void SetLinkFlag(ItemEntry* entry, uint32_t value) {
  if (entry) entry->LinkFlag = value;
}

uint32_t HeldObjectCountA(const TgaFileHolder* holder) { return GetHeldImageWidth(holder); }
uint32_t HeldObjectCountB(const TgaFileHolder* holder) { return GetHeldImageHeight(holder); }

void FormatItemPackName(char* out, uint32_t size, const char* format, uint32_t category, uint32_t pack) {
  FormatString(out, size, format, category, pack);
}

// Clears the phase's flags, drops the data it will replace and asks for the pack; 1 means a
// request went out. For phases above 1 only variant picks the pack, and the request sets phase 2 +
// variant, so the two arguments have to agree: phase 4 goes with variant 2.
uint32_t SetItemEntryPhase(ItemEntry* entry, int32_t phase, int32_t variant) {
  if (!entry || phase < 0 || phase >= kItemEntryPhases) return 0;
  entry->PhaseRequested[phase] = 0;
  entry->PhaseLoaded[phase].store(0, std::memory_order_relaxed);
  if (phase == 0) {
    ReleasePartRecords(entry);
    return RequestPhase0Pack(entry);
  }
  if (phase == 1) {
    // Frees the layer images of the later phases too, not only the base images.
    ReleaseVariantAssets(entry);
    // The alternative pack is asked for only when the first one could not be requested.
    return RequestPhase1Pack(entry, 0) != 0 ? 1 : (RequestPhase1Pack(entry, 1) != 0 ? 1 : 0);
  }
  // Nothing is freed first: LoadHolder replaces an old layer image when the new one arrives.
  return RequestVariantPack(entry, variant) != 0 ? 1 : 0;
}

uint32_t RequestPhase0Pack(ItemEntry* entry) {
  if (!entry) return 0;
  return StartRequest(entry, ItemWord(entry, ItemRecordLayout::kPhase0Pack), state_data::kPackNameFormatA, 0,
                      entry->Variant);
}

uint32_t RequestPhase1Pack(ItemEntry* entry, int32_t alternative) {
  if (!entry || alternative < 0 || alternative > 1) return 0;
  return StartRequest(entry, ItemWord(entry, ItemRecordLayout::kPhase1Pack + 2 * size_t(alternative)),
                      state_data::kPackNameFormatB, 1, entry->Variant);
}

uint32_t RequestVariantPack(ItemEntry* entry, int32_t variant) {
  if (!entry || variant < 0 || variant >= kVariantHolders) return 0;
  // Variant 3 reads the id at kSubIds + 6 and is delivered as phase 5.
  return StartRequest(entry, ItemWord(entry, ItemRecordLayout::kSubIds + 2 * size_t(variant)),
                      state_data::kPackNameFormatC, uint32_t(2 + variant), uint32_t(variant));
}

void OnItemPackLoaded(ItemEntry* entry, const uint8_t* data, uint32_t size) {
  if (!entry || !entry->Owner) return;
  StateModuleBase* owner = entry->Owner;
  MutexRecordLock guard(&owner->lock);
  if (entry->RequestSerial != entry->ItemSerial) return;  // the item changed since the request
  // Not an early return: the empty view gives the loads nothing, and the phase is still marked
  // loaded, so nobody goes on waiting for it.
  if (!data || size == 0)
    EngineLog().warn("game state: the pack of phase {} of item entry {}" LOGLINE_FILE_NOT_READ
                     "; the phase loads nothing",
                     entry->Phase, entry->Index);
  PachHandle view;
  PachOpen(&view, data, data ? size : 0, 0);
  {
    ScopedThreadHeap heap(uint32_t(owner->ModuleHeap));
    switch (entry->Phase) {
      case 0:
        LoadPartRecords(entry, &view);
        break;
      case 1:
        LoadVariantBaseAssets(entry, &view);
        break;
      case 2:
      case 3:
      case 4:
      case 5:
        LoadVariantAssets(entry, &view);
        break;
      default:
        break;
    }
  }
  // Set last, after the contents, because IsPhaseLoaded lets other threads use them from then on.
  if (entry->Phase < kNoPhase) entry->PhaseLoaded[entry->Phase].store(1, std::memory_order_release);
  entry->Variant = 0;
  PachRelease(&view);
}

// Part k has one key in each group, base key + k. The packed entry leads: without it the part's
// unpacked data and Member values are not looked for either.
void LoadPartRecords(ItemEntry* entry, const PachHandle* view) {
  for (int32_t k = 0; k < kItemEntryParts; ++k) {
    const int32_t index = PachFindEntry(view, state_data::kPartPackedKey + uint32_t(k));
    if (index < 0) continue;
    const uint8_t* bytes = PachEntryData(view, index);
    const uint32_t size = PachEntrySize(view, index);
    if (!bytes) continue;
    // An empty entry still gets a one-byte block, so a non-null PackedData means the part is
    // present.
    auto* copy = static_cast<uint8_t*>(AllocHeapBlock(size ? size : 1, kAllocPlain));
    if (!copy) continue;
    std::memcpy(copy, bytes, size);
    PartRecord& record = entry->PartRecords[k];
    FreePlain(record.PackedData);
    record.PackedData = copy;
    record.PackedSize = size;
    LoadPartUnpacked(entry, view, k, &record);
    LoadNodeValueArray(&record.Member, view, state_data::kPartMemberKey + uint32_t(k));
  }
}

// A missing entry leaves the record as it is. The extracted block passes to the record, which
// frees it later through FreePlain.
void LoadPartUnpacked(ItemEntry*, const PachHandle* view, int32_t k, PartRecord* record) {
  const int32_t index = PachFindEntry(view, state_data::kPartUnpackedKey + uint32_t(k));
  if (index < 0 || !PachEntryData(view, index)) return;
  const uint32_t size = PachEntrySize(view, index);
  uint8_t* data = PachExtractEntry(view, index);
  FreePlain(record->UnpackedData);
  record->UnpackedData = data;
  record->UnpackedSize = data ? size : 0;
}

void LoadVariantBaseAssets(ItemEntry* entry, const PachHandle* view) {
  for (int32_t k = 0; k < kItemEntryVariantRecords; ++k) {
    SkinComponentEntry& record = entry->components[k];
    const int32_t first = PachFindEntry(view, state_data::kBaseAssetKeys[0] + uint32_t(k));
    // The base image decides: without it the record's detail, third and fourth images are skipped.
    if (first < 0) continue;
    LoadHolder(record.*kBaseAssets[0], view, first);
    for (int32_t h = 1; h < kVariantHolders; ++h) {
      const int32_t index = PachFindEntry(view, state_data::kBaseAssetKeys[size_t(h)] + uint32_t(k));
      if (index >= 0) LoadHolder(record.*kBaseAssets[h], view, index);
    }
    CopySkinColourPreset(nullptr, k, &record);
  }
}

// One pack carries one variant for all records: variant 2 fills layerImages[2] of each record k
// that has an entry. A variant out of range falls back to 0, which keeps the index inside the
// array.
void LoadVariantAssets(ItemEntry* entry, const PachHandle* view) {
  const uint32_t v = entry->Variant < uint32_t(kVariantHolders) ? entry->Variant : 0;
  for (int32_t k = 0; k < kItemEntryVariantRecords; ++k) {
    const int32_t index = PachFindEntry(view, state_data::kVariantAssetKey + uint32_t(k));
    if (index >= 0) LoadHolder(entry->components[k].layerImages[v], view, index);
  }
}
