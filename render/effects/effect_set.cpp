/*
 * Loads a pack of effect definitions into an array of items, then updates and draws them through
 * two handlers. The constructor builds the file name and either loads resident contents at once,
 * requests a background load that returns through OnData, or marks the set ready without items.
 * Both handlers test ready, the item count and the array before they touch an item. The active
 * byte links them: the frame update moves an item from 1 to 2 once its effect reports a state, the
 * drawing handles items at 2 and returns them to 0 when that state is 0 again.
 */
#include "render/effects/effect_set.h"

#include <cmath>
#include <cstring>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/foundation/pack_entry.h"
#include "engine/math/matrix.h"
#include "engine/math/saturating_truncate.h"
#include "engine/text/string_utils.h"
#include "render/effects/ctrp/effect_renderer.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_ports.h"
#include "render/effects/effect_slot_manager.h"

EffectFileSource* gEffectFileSource = nullptr;
EffectRenderPort* gEffectRenderPort = nullptr;
EffectDrawSettings* gEffectDrawSettings = nullptr;

namespace {

uint32_t ResolveHeap(int32_t heapIndex) { return heapIndex < 0 ? LastHeapIndex() : uint32_t(heapIndex); }

// Fills the item at position itemCount, which the caller advances only afterwards. The
// definition's own allocations run in mode 0, apart from the unpacked buffers the caller takes
// from the top of the heap, and the caller's mode is put back at the end. The identity base matrix
// gives the item a defined placement before one is set.
void LoadEffectSetItemDefinition(EffectSet* set, const uint8_t* data, uint32_t size, int32_t heapIndex) {
  uint32_t fromTop = GetThreadAllocFromTop();
  SetHeapAllocMode(0);
  set->items[set->itemCount].LoadDataFile(data, size, uint32_t(heapIndex));
  Matrix4 identity;
  MatrixIdentity(&identity);
  set->items[set->itemCount].SetEffectBaseMatrix(identity);
  SetHeapAllocMode(fromTop ? 1 : 0);
}

void AttachEffectSetItemGraphics(EffectSet* set, const uint8_t* graphics, uint32_t graphicsSize) {
  uint32_t c = set->itemCount;
  int32_t link = set->graphicsLink[c];
  // A link of -1 means the item has graphics of its own, built into the resource at its position.
  // Otherwise the link is an item position: with graphicsLink[7] at 2, item 7 uses the resources
  // of item 2.
  if (link == -1) {
    if (gEffectRenderPort) gEffectRenderPort->BuildGraphicsResource(set, c, graphics, graphicsSize);
    set->items[c].BindEffectResources(&set->graphics[c]);
  } else if (link >= 0 && uint32_t(link) < kEffectSetMaxItems) {
    // The index data names the item whose graphics this one shares; a link
    // to an item the set does not hold shares nothing.
    if (set->items && uint32_t(link) < HeapArrayCount(set->items))
      set->items[c].ShareEffectResources(set->items[link]);
  }
}

}  // namespace

void FillEffectSetDescriptor(EffectSetDescriptor* d, uint32_t kind, int32_t number, uint16_t size,
                             int32_t frameGroup, int32_t jobGroup, int32_t heapIndex) {
  std::memset(d, 0, sizeof *d);
  d->kind = kind;
  d->number = number;
  d->size = size;
  d->frameGroup = frameGroup;
  d->jobGroup = jobGroup;
  d->heapIndex = heapIndex;
}

void BuildEffectSetFileName(char* name, uint32_t nameSize, const EffectSetDescriptor& d) {
  const char* first = nullptr;
  const char* alternative = nullptr;
  switch (d.kind) {
    case kEffectSetFx:
    case kEffectSetFxShared:
      first = kEffectFileFx;
      alternative = kEffectFileFxAlt;
      break;
    case kEffectSetStage:
      first = kEffectFileStage;
      alternative = kEffectFileStageAlt;
      break;
    case kEffectSetCharacter:
      first = kEffectFileCharacter;
      alternative = kEffectFileCharacterAlt;
      break;
    case kEffectSetMenu:
      first = kEffectFileMenu;
      break;
    case kEffectSetEvent:
      first = kEffectFileEvent;
      break;
    case kEffectSetCommon: {
      uint32_t mode = gEffectFileSource ? gEffectFileSource->GameMode() : 0;
      FormatString(name, nameSize, "%s",
                   mode == kEffectModeSecondCommon ? kEffectFileCommonSecond : kEffectFileCommon);
      return;
    }
    default:
      // Kinds without a file still get a terminated name, as the constructor looks the name up
      // whatever the kind.
      if (nameSize > 0) name[0] = 0;
      return;
  }
  FormatString(name, nameSize, first, d.number);
  if (!alternative) return;
  // The alternative is formatted into its own buffer first, so name keeps the regular file name
  // unless the directory index knows the alternative.
  char alt[64];
  if (FormatString(alt, sizeof alt, alternative, d.number) >= 0 && gEffectFileSource &&
      gEffectFileSource->LookupFileByName(alt))
    FormatString(name, nameSize, alternative, d.number);
}

// Must run before the items are loaded, since AttachEffectSetItemGraphics reads the links it
// writes. A record whose first 16-bit word is 0 is skipped. The floats at offsets 4 and 8 are the
// item and its link: 7.0 and 2.0 set graphicsLink[7] to 2. Only the item position is range checked
// here; the link is checked where it is used.
void ReadEffectSetIndex(EffectSet* set, const uint8_t* data, uint32_t size) {
  ByteView view(data, size);
  uint32_t n = view.U8(0).value_or(0);
  for (uint32_t i = 0; i < n; ++i) {
    // Record 1 starts at 2 + 36 = 38 and needs bytes 38 to 73, so it counts only when the data
    // holds at least 74 bytes.
    size_t at = 2 + size_t(i) * kEffectIndexRecordSize;
    // The count is the file's word; only records whose bytes are there count.
    if (!view.Has(at, kEffectIndexRecordSize)) break;
    if (LoadLE16(data + at) == 0) continue;
    int32_t a = TruncateSaturating(LoadLEFloat(data + at + 4));
    int32_t b = TruncateSaturating(LoadLEFloat(data + at + 8));
    if (a < 0 || a >= int32_t(kEffectSetMaxItems)) continue;
    set->graphicsLink[a] = b;
  }
}

void LoadEffectSet(EffectSet* set, const uint8_t* data, uint32_t size) {
  // A second delivery replaces the items: the item positions count from 0
  // again so that they stay inside the new array.
  if (set->items) ReleaseEffectSetRecords(set);
  set->itemCount = 0;
  ScopedThreadHeap scope(ResolveHeap(set->descriptor.heapIndex));
  int32_t heapIndex = int32_t(ResolveHeap(set->descriptor.heapIndex));
  SetHeapAllocMode(0);
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  if (pack.hasMagic && pack.count == 0) {
    PachRelease(&pack);
    return;
  }
  uint32_t n;
  int32_t indexEntry = PachFindEntry(&pack, kEffectSetIndexKey);
  if (indexEntry >= 0) {
    uint32_t fromTop = GetThreadAllocFromTop();
    SetHeapAllocMode(1);
    // The entry before the index holds the highest item key, so the array is one longer than that
    // key. With keys 0, 1, 5 and 16000 the index is entry 3, the key before it is 5, and n becomes
    // 6. Using the last key here would count the index itself as an item.
    n = indexEntry > 0 ? uint32_t(PachEntryKey(&pack, indexEntry - 1)) + 1 : 1;
    if (uint8_t* index = PachExtractEntry(&pack, indexEntry)) {
      ReadEffectSetIndex(set, index, PachEntryUnpackedSize(&pack, indexEntry));
      HeapFree(index, kAllocPlain);
    }
    SetHeapAllocMode(fromTop ? 1 : 0);
  } else {
    n = uint32_t(PachLastKey16(&pack)) + 1;
  }
  // The per-item arrays of the set have 255 elements, so a larger key must not raise the count
  // beyond that.
  if (n > kEffectSetMaxItems) n = kEffectSetMaxItems;
  set->items = HeapNewArray<DataFileLoader>(n);
  // The item array was allocated in mode 0 because it stays; the nested packs and unpacked buffers
  // below are temporary and come from the top of the heap.
  SetHeapAllocMode(1);
  if (set->items) {
    for (uint32_t u = 0; u < n; ++u) {
      int32_t entry = PachFindEntry(&pack, u);
      PachHandle* nested = entry >= 0 ? PachExtractNestedPack(&pack, entry) : nullptr;
      if (!nested) {
        // A missing key still uses up its position, so that an item's index equals its key: with
        // keys 0 and 2, position 1 stays unloaded and key 2 lands at index 2.
        ++set->itemCount;
        continue;
      }
      int32_t defIndex = PachFindEntry(nested, 0);
      int32_t gfxIndex = PachFindEntry(nested, 1);
      uint8_t* definition = defIndex >= 0 ? PachExtractEntry(nested, defIndex) : nullptr;
      uint8_t* graphics = gfxIndex >= 0 ? PachExtractEntry(nested, gfxIndex) : nullptr;
      uint32_t defSize = definition ? PachEntryUnpackedSize(nested, defIndex) : 0;
      uint32_t gfxSize = graphics ? PachEntryUnpackedSize(nested, gfxIndex) : 0;
      LoadEffectSetItemDefinition(set, definition, defSize, heapIndex);
      if (gEffectRenderPort) gEffectRenderPort->RegisterGraphicsItem(&set->items[set->itemCount]);
      AttachEffectSetItemGraphics(set, graphics, gfxSize);
      // The unpacked data and the nested pack go before the next item is read, so the heap holds
      // the temporary blocks of one item at a time.
      HeapFree(definition, kAllocPlain);
      HeapFree(graphics, kAllocPlain);
      PachDeleteHandle(nested);
      ++set->itemCount;
    }
  }
  SetHeapAllocMode(0);
  set->ready = 1;
  PachRelease(&pack);
  uint32_t loaded = 0;
  for (uint32_t i = 0; set->items != nullptr && i < set->itemCount; ++i)
    if (set->items[i].ready.load() != 0) ++loaded;
  EngineLog().debug(LOGLINE_EFFECT_SET({}) "{} item positions, {} effects loaded", set->fileName,
                    set->itemCount, loaded);
}

uint32_t OnEffectSetFileLoaded(EffectSet* set, const uint8_t* data, uint32_t size) {
  LoadEffectSet(set, data, size);
  return 0;
}

uint32_t EffectSet::OnData(uint8_t* buffer, uint32_t size) {
  // The buffer can be freed only after the load has returned, because the pack is read from it
  // directly.
  uint32_t result = OnEffectSetFileLoaded(this, buffer, size);
  if (ownsLoadedBuffer) HeapFree(buffer, kAllocPlain);
  return result;
}

EffectSet::EffectSet(const EffectSetDescriptor& d)
    : framePart(this, d.frameGroup), jobPart(this, d.jobGroup), descriptor(d) {
  std::memset(active, 0, sizeof active);
  std::memset(graphicsReady, 0, sizeof graphicsReady);
  std::memset(skipGraphicsCheck, 0, sizeof skipGraphicsCheck);
  // Four bytes of 0xFF make each link -1, so an item the index does not mention gets its own
  // graphics.
  std::memset(graphicsLink, 0xFF, sizeof graphicsLink);
  std::memset(startB, 1, sizeof startB);
  std::memset(startC, 1, sizeof startC);
  BuildEffectSetFileName(fileName, sizeof fileName, descriptor);
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!gEffectFileSource || !gEffectFileSource->LookupFileByName(fileName)) {
    // An unknown file counts as finished: the set is ready with an item count of 0, and both
    // handlers return early.
    ready = 1;
  } else if (gEffectFileSource->FindPreloadedFile(fileName, &data, &size)) {
    LoadEffectSet(this, data, size);
    // Released only after the load, which reads straight from the file service's contents.
    gEffectFileSource->ReleasePreloadedFile(fileName);
  } else {
    gEffectFileSource->RequestLoad(this, fileName);
  }
  if (gEffectRenderPort) {
    passParamA = gEffectRenderPort->FindParameterByName(kEffectParamNameA);
    passParamB = gEffectRenderPort->FindParameterByName(kEffectParamNameB);
    effectShader = gEffectRenderPort->FindShaderHandle(kEffectShaderName);
  }
}

EffectSet::~EffectSet() {
  // A delivery still under way would load into a set that is going: its
  // request is cancelled, and a running completion waited out, first. The
  // base's own destruction then finds nothing left to cancel.
  ResourceHandleDestroy(this);
  ReleaseEffectSetRecords(this);
  // The graphics resources, the job-handler part, the frame-handler part
  // and the resource-handle base follow as members and base, in that order.
}

// Can run again after a release, since the array pointer is cleared at the end. The item count is
// left as it was; LoadEffectSet resets it, and the handlers also test the pointer.
void ReleaseEffectSetRecords(EffectSet* set) {
  EffectRenderPort* port = gEffectRenderPort;
  // Every position of a full array, whatever the count and even without an
  // array: the loader only compares addresses.
  const uintptr_t records = reinterpret_cast<uintptr_t>(set->items);
  if (port) {
    for (uint32_t i = 0; i < kEffectSetMaxItems; ++i)
      port->CancelGraphicsLoad(records + i * sizeof(DataFileLoader));
  }
  if (set->items) {
    // The length comes from the array block and not from itemCount, so each constructed record is
    // destroyed, including positions that never received a definition.
    for (uint32_t i = HeapArrayCount(set->items); i > 0; --i) {
      DataFileLoader* record = &set->items[i - 1];
      // The registry compares addresses too: a record that goes leaves it, so
      // that a later record at the same address does not read as registered.
      if (port) port->UnregisterGraphicsItem(record);
      DestroyEffectRecord(record);
    }
    // The count sits in front of element 0, so the block the heap gave out begins kArrayCountBytes
    // before items.
    HeapFree(reinterpret_cast<uint8_t*>(set->items) - kArrayCountBytes, kAllocArray);
  }
  set->items = nullptr;
}

EffectSet* EffectSetDeletingDtor(EffectSet* set, uint32_t flags) {
  if (!set) return nullptr;
  set->~EffectSet();
  if (flags & 1) HeapDelete(set);
  return set;
}

void EffectSetFramePart::Run() { EffectSetFrameUpdate(owner_); }
void EffectSetJobPart::Run() { DrawEffectSet(owner_); }

void EffectSetFrameUpdate(EffectSet* set) {
  if (!set->ready || set->itemCount == 0 || !set->items) return;
  for (uint32_t i = 0; i < set->itemCount; ++i) {
    // An item with skipGraphicsCheck set is passed over entirely, so this update does not move it
    // from 1 to 2 either.
    if (!set->active[i] || set->skipGraphicsCheck[i]) continue;
    set->graphicsReady[i] =
        gEffectRenderPort && gEffectRenderPort->IsGraphicsItemRegistered(&set->items[i]) ? 1 : 0;
    // An item at 1 waits here until its effect reports a state. If it went to 2 earlier, the
    // drawing would read state 0 and clear it at once.
    if (set->active[i] == 1 && set->items[i].QueryEffectState() != 0) set->active[i] = 2;
  }
}

EffectViewState& CurrentEffectView() {
  // Each thread's copy is set up on its first call, with an identity transform and four points at
  // the origin with w 1.
  thread_local EffectViewState view = [] {
    EffectViewState v;
    MatrixIdentity(&v.transform);
    for (Vector4& p : v.points) p = {0.0f, 0.0f, 0.0f, 1.0f};
    return v;
  }();
  return view;
}

void DrawEffectSet(EffectSet* set) {
  EffectRenderPort* port = gEffectRenderPort;
  if (!set->ready || set->itemCount == 0 || !set->items || !port || !port->HasRenderContext()) return;
  // Each drawing thread keeps its own view copy: two workers draw at once.
  EffectViewState& view = CurrentEffectView();
  Matrix4 second;
  port->ComputeView(&view.transform, &second, view.points);
  port->EmitShaderBindCommand(set->effectShader);
  // Without a settings object the mode is 0, so the other branch below can read the settings
  // without a null test.
  uint32_t mode = gEffectDrawSettings ? gEffectDrawSettings->drawMode : 0;
  const HandleRef& param = mode == 0 ? set->passParamA : set->passParamB;
  if (mode == 0) {
    port->EmitPassBegin(param, kEffectPassNameA);
  } else {
    port->EmitPassBegin(param, kEffectPassNameB);
    Vector4 drawParam{gEffectDrawSettings->drawParam, 0.0f, 0.0f, 0.0f};
    port->EmitShaderConstants(kEffectConstantsParamStart, &drawParam, 1);
    // The matrix is transposed in a copy and sent as four vectors, one per shader register.
    Matrix4 transposed = second;
    MatrixTransposeInPlace(&transposed);
    Vector4 rows[4];
    std::memcpy(rows, transposed.m, sizeof rows);
    port->EmitShaderConstants(kEffectConstantsMatrixStart, rows, 4);
    port->EmitObjectCall(1);
  }
  uint32_t drawn = 0;
  // The quad counter is a running total for this thread, so both the per-item test and the logged
  // figure work with differences.
  const uint64_t quadsBefore = EffectQuadsDrawnOnThisThread();
  for (uint32_t i = 0; i < set->itemCount; ++i) {
    if (set->active[i] != 2) continue;
    const uint64_t before = EffectQuadsDrawnOnThisThread();
    // An item missing from the graphics registry is not drawn, but its state is still checked
    // below, so a finished effect is cleared all the same.
    if (port->FindRegisteredGraphicsItem(&set->items[i]) >= 0) port->DrawEffectItem(&set->items[i]);
    if (EffectQuadsDrawnOnThisThread() != before) ++drawn;
    if (set->items[i].QueryEffectState() == 0) set->active[i] = 0;
  }
  // Ends the pass with the same parameter that began it; the reference was chosen once above for
  // that reason.
  port->EmitPassEnd(param);
  // Logs only when the number of drawn effects changes, which keeps a steady scene from writing a
  // line at every drawing.
  if (drawn != set->effectsDrawn) {
    set->effectsDrawn = drawn;
    EngineLog().debug(LOGLINE_EFFECT_SET({}) "{} effects drawn ({} quads)", set->fileName, drawn,
                      EffectQuadsDrawnOnThisThread() - quadsBefore);
  }
}

// Starts in draw mode 0, in which DrawEffectSet does not use drawParam. The global is not set
// here, so whoever creates the object has to install it.
EffectDrawSettings::EffectDrawSettings()
    : FrameHandler(0, 1), JobHandler(38, 1), drawParam(kEffectDrawParam) {}

EffectDrawSettings::~EffectDrawSettings() {
  // Clears the global only when it still points here, so destroying an older object leaves a newer
  // one installed.
  if (gEffectDrawSettings == this) gEffectDrawSettings = nullptr;
}
