// An item entry: the asset set of one item record of a state module. It
// loads its item's packs in six phases (0: the eight part records; 1: the
// four base holders of the seven variant records; 2..5: one variant holder
// each) through the module's pack loader, which calls the entry back when a
// pack has arrived. The record itself lies in the module's source (the
// state record block), not in the entry.
//
// Threads: requests are made on the thread of the module's run; the pack
// loader delivers on the I/O thread. The entry's contents are changed only
// under the module lock (StateModuleBase::lock), and `PhaseLoaded[p]` is
// released after the phase's assets are in place. An item change bumps the
// entry's item serial: a delivery for a request made before the change is
// dropped, so it never writes the old item's assets into the new item.
#pragma once

#include <atomic>
#include <cstdint>

#include "match/motion/part_assets.h"
#include "render/appearance/appearance_snapshot.h"
#include "render/appearance/rig_support.h"
#include "render/appearance/skin_support.h"

class StateModuleBase;
struct PachHandle;

inline constexpr int32_t kItemEntryPhases = 6;
inline constexpr uint32_t kNoPhase = 6;
inline constexpr int32_t kItemEntryParts = 8;
// The variant records are the appearance record's skin components: seven,
// each with four base holders and four variant (layer) holders.
inline constexpr int32_t kItemEntryVariantRecords = int32_t(kSkinComponentCount);
inline constexpr int32_t kVariantHolders = int32_t(kSkinLayerCount);
// The index of the state module's temporary entry.
inline constexpr uint32_t kTemporaryEntryIndex = 100;

// The part record is the drawing side's part descriptor: its first two
// words, PackedData (pack entry 2000 + k as stored, plain block, kind 0) and
// PackedSize, are the descriptor's data the rig copies, and its Member
// (a NodeValueArray, pack entry 2400 + k: node value records) holds the
// part's chain points.
struct PartRecord : PartDescriptor {
  uint8_t* AltPackedData = nullptr;
  uint8_t* UnpackedData = nullptr;  // pack entry 2300 + k unpacked (kind 0)
  uint32_t UnpackedSize = 0;
  PartBlock Block;
};

// The entry is the drawing side's appearance record and participant entry:
// its descriptor is its item record (set with the item, which the entry
// keeps for its life), and its seven variant records are the record's
// components (SkinComponentEntry: the words are the component's size,
// position and texture index, the base assets its base, detail, third and
// fourth images, the variant assets its layer images). The skin composes
// them (ComposeSkin); the snapshot handler reads the descriptor.
class ItemEntry : public NotifyingResourceListener, public AppearanceRecord {
 public:
  // ConstructItemEntry: index, owner and item (also the descriptor); phase none; the part
  // records' blocks cleared and members empty; no catalogue copies, link
  // -1 and flag 0; ResetItemEntry (0); with withCopies, a 60-byte catalogue
  // item copy and a 40-byte extra copy (single objects of the current heap).
  ItemEntry(uint32_t index, StateModuleBase* owner, uint8_t* item, uint32_t withCopies);
  // DestroyItemEntry: the copies, the variant assets, the part records,
  // then the members and blocks from part 7 down to 0.
  ~ItemEntry() override;
  // OnItemPackLoaded.
  void OnResourceLoaded(const uint8_t* data, uint32_t size) override;

  uint32_t Index;
  StateModuleBase* Owner;
  uint32_t Phase = kNoPhase;
  uint32_t Variant = 0;
  uint32_t PhaseRequested[kItemEntryPhases] = {};
  std::atomic<uint32_t> PhaseLoaded[kItemEntryPhases] = {};
  uint8_t* Item;
  PartRecord PartRecords[kItemEntryParts];
  uint8_t* CatalogueItemCopy = nullptr;
  uint8_t* CatalogueExtraCopy = nullptr;
  int32_t LinkIndex = -1;
  uint32_t LinkFlag = 0;
  // Serials of the item's contents and of the outstanding request.
  uint32_t ItemSerial = 0;
  uint32_t RequestSerial = 0;
};

ItemEntry* ConstructItemEntry(void* memory, uint32_t index, StateModuleBase* owner, uint8_t* item,
                              uint32_t withCopies);
void DestroyItemEntry(ItemEntry* entry);
ItemEntry* DeleteItemEntry(ItemEntry* entry, uint32_t flags);
// A new entry on the calling thread's current heap (kind 1), or null.
ItemEntry* NewItemEntry(uint32_t index, StateModuleBase* owner, uint8_t* item, uint32_t withCopies);

// Forgets the contents without releasing them (phase flags, holders, part
// records' fields and blocks cleared, members emptied; with reinitItem the
// item record is initialised); link -1, flag 0; Phase and Variant stay.
void ResetItemEntry(ItemEntry* entry, uint32_t reinitItem);
// Releases the variant assets and part records and clears every phase flag.
void ClearItemEntry(ItemEntry* entry);
// The record copied into the entry's item, then ClearItemEntry.
void SetItemEntryRecord(ItemEntry* entry, const uint8_t* record);
// Moves src's contents into dest: dest releases what it held, takes src's
// phase, flags, item record, part records, variant records, catalogue
// copies and links; src gives up its buffers and blocks (it names none of
// them afterwards). Index, Owner and Variant stay; the owners' module
// fields are copied (CopyStateModuleBaseFields) as the module's
// bookkeeping requires.
void AssignItemEntry(ItemEntry* dest, ItemEntry* src);

// Releasing.
void ReleaseVariantAssets(ItemEntry* entry);
void ReleasePartRecords(ItemEntry* entry);
void ReleasePartRecord(PartRecord* record);
// Mode 0 frees part k's packed data; mode 1 releases part record k; others nothing.
void ReleaseEntrySlot(ItemEntry* entry, int32_t k, int32_t mode);
void ReleaseEntryBuffer(ItemEntry* entry, int32_t k);
void ReleaseAllPackedData(ItemEntry* entry, int32_t keep);
void ReleaseAllUnpackedData(ItemEntry* entry);
void ReleaseAllPartBlocks(ItemEntry* entry);

// Queries and setters (k and phase are checked: outside their range the
// queries answer 0 and the setters do nothing).
int32_t HasPackedData(const ItemEntry* entry);
PartRecord* GetPartRecord(ItemEntry* entry, int32_t k);
// Variant record k: the appearance record's component k (GetComponentEntry).
SkinComponentEntry* GetVariantRecord(ItemEntry* entry, int32_t k);
uint32_t IsPhaseRequested(const ItemEntry* entry, int32_t phase);
uint32_t IsPhaseLoaded(const ItemEntry* entry, int32_t phase);
void ClearPhaseFlags(ItemEntry* entry, int32_t phase);
void ClearAllPhaseFlags(ItemEntry* entry);
uint8_t* GetCatalogueItemCopy(ItemEntry* entry);
void SetCatalogueItemCopy(ItemEntry* entry, const uint8_t* source);
void SetCatalogueExtraCopy(ItemEntry* entry, const uint8_t* source);
int32_t GetLinkIndex(const ItemEntry* entry);
void SetLinkIndex(ItemEntry* entry, int32_t value);
uint32_t GetLinkFlag(const ItemEntry* entry);
void SetLinkFlag(ItemEntry* entry, uint32_t value);
// The held graphics object's two count words: its image's width and height
// (0 without one).
uint32_t HeldObjectCountA(const TgaFileHolder* holder);
uint32_t HeldObjectCountB(const TgaFileHolder* holder);

// Pack loading.
//
// Releases what the phase held and requests its pack: 1 when a load was
// started, 0 when there is nothing to load (or the phase is outside 0..5).
uint32_t SetItemEntryPhase(ItemEntry* entry, int32_t phase, int32_t variant);
uint32_t RequestPhase0Pack(ItemEntry* entry);
uint32_t RequestPhase1Pack(ItemEntry* entry, int32_t alternative);
uint32_t RequestVariantPack(ItemEntry* entry, int32_t variant);
// The delivery (I/O thread): the phase's loader on a view of the data, on
// the owner's module heap; then the phase counts as loaded. Empty data (a
// pack that could not be read) loads nothing and still counts as loaded,
// with a log line, so the pass goes on. A delivery for an item that changed
// since its request is dropped.
void OnItemPackLoaded(ItemEntry* entry, const uint8_t* data, uint32_t size);
void LoadPartRecords(ItemEntry* entry, const PachHandle* view);
void LoadPartUnpacked(ItemEntry* entry, const PachHandle* view, int32_t k, PartRecord* record);
void LoadVariantBaseAssets(ItemEntry* entry, const PachHandle* view);
void LoadVariantAssets(ItemEntry* entry, const PachHandle* view);
// The name of a phase's pack for (category, pack number).
void FormatItemPackName(char* out, uint32_t size, const char* format, uint32_t category, uint32_t pack);
