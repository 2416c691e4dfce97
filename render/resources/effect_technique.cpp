/*
 * Unpacks the effect archive, finds effect parameters and techniques by name, and applies a
 * technique's pass to the device. BuildEffectParameterIndex must run first: it fills the name and
 * handle tables that FindEffectParameter, and through it SetEffectVectorByName, search. Both ways
 * of beginning a pass meet in BeginTechnique, which records the active technique in the effect
 * record and lets ApplyEffectPass set shaders and states. The pass stays active in that record
 * until EndEffectPass. Handles tie the parts together: the top 14 bits are an index, and for
 * parameters bit 0 chooses between shared and local tables.
 */
#include "render/resources/effect_technique.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/text/string_utils.h"
#include "sdk/d3d/d3d_device.h"

// Set by EffectArchiveInit and cleared by the archive's destructor, but only while it still names
// that archive.
std::atomic<EffectArchive*> gEffectArchive{nullptr};

namespace {

// Byte masks of the dirty bits: bit position 0 is the most significant bit.
constexpr uint8_t kDirtyMask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
// Room for 1024 dirty bits in each block, local or shared.
constexpr uint32_t kDirtyBlockBytes = 128;
// Matches the 14 bits a handle keeps for its index.
constexpr int32_t kMaxIndexedParameters = 0x3FFF;
// A name range whose last index is at most this (nine names) is sorted by insertion.
constexpr ptrdiff_t kNameSortInsertionLast = 8;

// Compares all 16 bytes, including those behind the terminating zero. Both sides must be full
// 16-byte buffers padded alike, or equal words will not match.
bool NameEquals(const char* a, const char* b) { return std::memcmp(a, b, 16) == 0; }

// The constant low bits make even the handle of technique 0 non-zero, which leaves 0 free to mean
// not found. Index 2 gives 0xBFFFC, and shifting right by 18 gives back 2.
uint32_t TechniqueHandle(uint32_t index) { return (index << 18) | 0x3FFFC; }

// The word holds a slot number and a flag that picks the shared or the local pool. Null means that
// pool does not exist, and the caller must test for it.
fx::ValueSlot* ValueSlotOf(const fx::EffectRecord* e, uint32_t valueWord) {
  uint32_t slot = valueWord & fx::kValueSlotMask;
  if (valueWord & fx::kValueShared)
    return e->sharedValues && *e->sharedValues ? *e->sharedValues + slot : nullptr;
  return e->localValues ? e->localValues + slot : nullptr;
}

// Words are marked in pairs of 16 bytes, an odd count rounding up: 3 words set 32 bytes and leave
// 96 clear. Twenty words would need 10 groups, but the cap of 8 keeps the write inside the block.
void MarkAllDirty(uint8_t* block, uint32_t wordCount) {
  std::memset(block, 0, kDirtyBlockBytes);
  uint32_t groups = std::min<uint32_t>((wordCount + 1) / 2, kDirtyBlockBytes / 16);
  std::memset(block, 0xFF, size_t(groups) * 16);
}

// All checks come before the first write, so a refused call leaves the previous technique and pass
// as they were. Handle 0 decodes to index 0 and so starts the first technique.
bool BeginTechnique(GameEffect* game, uint32_t handle, uint32_t pass, uint32_t commit) {
  fx::EffectRecord* e = game ? game->effect : nullptr;
  if (!e || e->techniqueCount == 0) return false;
  uint32_t index = (handle >> 18) & 0x3FFF;
  if (index >= e->techniqueCount) return false;
  fx::Technique* technique = e->techniques[index];
  if (!technique || pass >= technique->passCount) return false;
  e->flags = 0;
  e->lastEndedPass = nullptr;
  e->activeTechniqueHandle = handle;
  e->activeTechnique = technique;
  ApplyEffectPass(e, technique->passes[pass]);
  if (commit) fx::EffectCommit(e);
  return true;
}

}  // namespace

EffectArchive::~EffectArchive() {
  EffectArchive* self = this;
  gEffectArchive.compare_exchange_strong(self, nullptr);
}

// Builds the archive in storage the caller provides and keeps only entry 0 of the pack. If that
// entry is missing or cannot be extracted, data is null and size 0, yet the archive is still
// published, so users must test data.
EffectArchive* EffectArchiveInit(EffectArchive* archive, const uint8_t* blob, uint32_t blobSize, uint32_t) {
  new (archive) EffectArchive();
  ScopedThreadHeap heap(LastHeapIndex());
  PachHandle pack;
  PachOpen(&pack, blob, blobSize, 0);
  int32_t entry = PachFindEntry(&pack, 0);
  archive->data = entry >= 0 ? PachExtractEntry(&pack, entry) : nullptr;
  // The size is asked for while the pack is still open; PachRelease comes only after this.
  archive->size = (entry >= 0 && archive->data) ? PachEntryUnpackedSize(&pack, entry) : 0;
  gEffectArchive.store(archive);
  PachRelease(&pack);
  return archive;
}

EffectArchive* EffectArchiveDelete(EffectArchive* archive, uint32_t flags) {
  // The unpacked data is freed by the shader library, not here.
  return DeleteHeapObject(archive, flags);
}

// Expands the packed descriptor into separate words. Nothing is checked here: the handle must be
// non-zero and belong to this effect, since its index goes straight into the tables.
void GetEffectParameterDesc(const fx::EffectRecord* e, uint32_t h, EffectParameterDesc* out) {
  uint32_t i = h >> 18;
  bool shared = h & 1;
  const fx::ParameterDescriptor* descriptors = shared ? *e->sharedDescriptors : e->localDescriptors;
  const char* const* names = shared ? *e->sharedNames : e->localNames;
  const fx::ParameterDescriptor d = descriptors[i];
  uint32_t cls = d.typeWord & 3;
  std::memset(out, 0, sizeof *out);
  out->name = names[i];
  out->words[1] = cls;
  if (cls == 0) {
    // The last two fields are stored less one. A typeWord of 0x18C has class 0, t = 3 and u = 0,
    // so words 2 to 5 become 3, 4, 4 and 1.
    uint32_t t = (d.typeWord >> 2) & 3, u = (d.typeWord >> 4) & 7;
    out->words[2] = t;
    out->words[3] = t == 3 ? u + 4 : u;
    out->words[4] = ((d.typeWord >> 7) & 3) + 1;
    out->words[5] = ((d.typeWord >> 9) & 3) + 1;
    out->words[6] = 0;
  } else {
    out->words[2] = 5;
    out->words[3] = 9;
    out->words[4] = 1;
    out->words[5] = 1;
    out->words[6] = (d.typeWord >> 2) & 0x3FFF;
  }
  if (e->descriptorExtensionFlag == 0)
    out->words[7] = 0;
  else if (shared)
    out->words[7] = (*e->sharedExtensionValues)[i];
  else
    out->words[7] = d.typeWord >> 21;
  // The handle's shared bit is merged into the five flag bits, so the description also tells which
  // table it came from.
  out->words[8] = ((d.typeWord >> 16) & 0x1F) | (h & 1);
  // The upper half is multiplied by 4 and the lower half is the value slot: 0x00040007 gives 16
  // here and slot 7 in SetEffectVectorByName.
  out->words[9] = (d.valueSizeAndSlot >> 16) * 4;
}

// Sorts in place with last pointing at the final name, not one past it. A null pointer or a range
// of one name returns at once.
void SortEffectParameterNames(char (*first)[16], char (*last)[16]) {
  // Names equal under the compare (they differ only after their zero) keep
  // the order this exact sort leaves them in, and the handle mapping depends
  // on that order: so the sort is this one, not a library sort.
  using Name = std::array<char, 16>;
  auto less = [](const Name& a, const Name& b) { return std::strncmp(a.data(), b.data(), 16) < 0; };
  if (!first || !last || last <= first) return;
  Name* lo = reinterpret_cast<Name*>(first);
  Name* hi = reinterpret_cast<Name*>(last);
  while (hi > lo) {
    ptrdiff_t m = hi - lo;  // index of the range's last name
    if (m <= kNameSortInsertionLast) {
      // A name moves only past strictly greater ones, so equal names keep their order within this
      // step.
      for (Name* i = lo + 1; i <= hi; ++i) {
        Name moving = *i;
        Name* j = i;
        for (; j > lo && less(moving, *(j - 1)); --j) *j = *(j - 1);
        *j = moving;
      }
      return;
    }
    // Copied, because the swaps may move the original. It is never the range's first name: with
    // ten names m is 9 and the pivot is index 5. That makes left advance at least once, so [left,
    // hi] is always shorter than the range and the loop ends.
    const Name pivot = lo[m / 2 + 1];
    Name* left = lo;
    Name* right = hi;
    for (;;) {
      while (less(*left, pivot)) ++left;
      while (less(pivot, *right)) --right;
      // When both scans meet on one name, left stays there and that name falls into the upper
      // part.
      if (left >= right) break;
      std::swap(*left, *right);
      ++left;
      --right;
    }
    // [lo, left - 1] and [left, hi]: the smaller part recursively, the
    // larger in this loop, so the depth stays logarithmic.
    if (left - lo < hi - left + 1) {
      SortEffectParameterNames(reinterpret_cast<char(*)[16]>(lo), reinterpret_cast<char(*)[16]>(left - 1));
      lo = left;
    } else {
      SortEffectParameterNames(reinterpret_cast<char(*)[16]>(left), reinterpret_cast<char(*)[16]>(hi));
      hi = left - 1;
    }
  }
}

// The index is emptied first, so after a failure lookups find nothing, although effect and
// techniqueCount stay set. Existing tables are overwritten without being freed, so the caller must
// deal with them beforehand.
bool BuildEffectParameterIndex(GameEffect* game, fx::EffectRecord* e) {
  game->effect = e;
  game->parameterNames = nullptr;
  game->parameterHandles = nullptr;
  game->parameterCount = 0;
  game->techniqueCount = e ? e->techniqueCount : 0;
  if (!e) return false;
  // A count too large for a signed integer turns negative and is caught by the same test.
  int32_t n = int32_t(e->parameterCount);
  if (n < 0 || n > kMaxIndexedParameters) {
    EngineLog().error("effect: {} parameters cannot be indexed", e->parameterCount);
    return false;
  }
  // An effect without parameters is a success with null tables; FindEffectParameter tests for
  // that.
  if (n == 0) return true;
  auto* names = static_cast<char(*)[16]>(AllocHeapBlock(uint32_t(n) * 16, kAllocArray));
  auto* handles = static_cast<uint32_t*>(AllocHeapBlock(uint32_t(n) * 4, kAllocArray));
  if (!names || !handles) {
    EngineLog().error("effect: no memory for the index of {} parameters", n);
    HeapFree(names, kAllocArray);
    HeapFree(handles, kAllocArray);
    return false;
  }
  // A parameter whose handle is 0 keeps this all-zero name and therefore sorts to the front.
  std::memset(names, 0, size_t(n) * 16);
  for (int32_t i = 0; i < n; ++i) {
    uint32_t h = e->parameterHandles[i];
    handles[i] = h;
    if (h) {
      EffectParameterDesc desc;
      GetEffectParameterDesc(e, h, &desc);
      Name16 copy;
      CopyName16(&copy, desc.name);
      std::memcpy(names[i], copy.text, 16);
    }
  }
  game->parameterNames = names;
  game->parameterHandles = handles;
  game->parameterCount = n;

  // Sort the names and carry each handle to its name's new place.
  std::vector<std::array<char, 16>> copyNames(static_cast<size_t>(n));
  // The sort moves names only, so the old order of names and handles is kept to match them up
  // afterwards.
  std::vector<uint32_t> copyHandles(handles, handles + n);
  std::memcpy(copyNames.data(), names, size_t(n) * 16);
  SortEffectParameterNames(&names[0], &names[n - 1]);
  for (int32_t i = 0; i < n; ++i) {
    int32_t lo = 0, hi = n - 1;
    while (lo <= hi) {
      int32_t mid = (lo + hi) / 2;
      // Equality takes all 16 bytes, while the direction comes from the sort's own compare. Names
      // b, a with handles 10, 20 sort to a, b: b is found at place 1, which gets 10, and a at
      // place 0, which gets 20. Fully identical names reach the same place, where the later handle
      // stays.
      if (std::memcmp(names[mid], copyNames[i].data(), 16) == 0) {
        handles[mid] = copyHandles[i];
        break;
      }
      if (std::strncmp(copyNames[i].data(), names[mid], 16) < 0)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
  }
  return true;
}

// A linear search that returns the first match. It does not depend on the sort order, and 0 stands
// for not found.
uint32_t FindEffectParameter(const GameEffect* game, const char name[16]) {
  if (!game || game->parameterCount <= 0 || !game->parameterNames) return 0;
  for (int32_t i = 0; i < game->parameterCount; ++i)
    if (NameEquals(game->parameterNames[i], name)) return game->parameterHandles[i];
  return 0;
}

// Besides index and shared bit, the handle holds the dirty bit's place: bits 4 to 17 are the byte
// and bits 1 to 3 the bit. Handle 0x140034 means local descriptor 5, byte 3, mask 0x20. Four
// floats are always copied, whatever size the descriptor gives.
void SetEffectVectorByName(GameEffect* game, const char name[16], const float value[4]) {
  uint32_t h = FindEffectParameter(game, name);
  if (!h || !game->effect) return;
  fx::EffectRecord* e = game->effect;
  bool shared = h & 1;
  const fx::ParameterDescriptor* descriptors = shared ? *e->sharedDescriptors : e->localDescriptors;
  const fx::ParameterDescriptor& d = descriptors[h >> 18];
  uint32_t byte = (h >> 4) & 0x3FFF;
  // This return also skips the value, so such a parameter stays unchanged.
  if (byte >= kDirtyBlockBytes) return;  // a dirty bit outside the block is not set
  uint8_t* dirty = shared ? e->sharedDirty : e->localDirty;
  dirty[byte] |= kDirtyMask[(h >> 1) & 7];
  fx::ValueSlot* slots = shared ? *e->sharedValues : e->localValues;
  if (slots) std::memcpy(slots[d.valueSizeAndSlot & 0xFFFF].bytes, value, 16);
}

// Techniques without a record or a name are passed over but still count, so the handle holds the
// true index.
uint32_t FindEffectTechnique(const fx::EffectRecord* e, const char* name) {
  if (!e || !name) return 0;
  for (uint32_t i = 0; i < e->techniqueCount; ++i) {
    const char* t = e->techniques[i] ? e->techniques[i]->name : nullptr;
    if (t && std::strcmp(t, name) == 0) return TechniqueHandle(i);
  }
  return 0;
}

bool BeginEffectPassByName(GameEffect* game, const char* technique, uint32_t pass, uint32_t commit) {
  if (!game || !game->effect) return false;
  // An unknown name begins the first technique, as the game expects.
  return BeginTechnique(game, FindEffectTechnique(game->effect, technique), pass, commit);
}

bool BeginEffectPassByIndex(GameEffect* game, uint32_t technique, uint32_t pass, uint32_t commit) {
  if (!game || !game->effect) return false;
  // Unlike the lookup by name, a bad index does not fall back to the first technique. A bad pass
  // number is refused later, in BeginTechnique, without a log line.
  if (technique >= game->effect->techniqueCount) {
    EngineLog().error("effect '{}': technique {} of {} does not exist", game->name, technique,
                      game->effect->techniqueCount);
    return false;
  }
  return BeginTechnique(game, TechniqueHandle(technique), pass, commit);
}

// Converting NaN or an out-of-range float to an integer is undefined in C++, so those cases are
// settled first. The upper limit rounds to 2147483648.0f as a float, so every value that passes
// fits. The rest is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
int32_t FloatStateToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return int32_t(0x80000000u);
  return int32_t(v);
}

// Marks the constants dirty, sets the shaders, then the render and sampler states, and records the
// pass last. The shared block is left alone when both the global pool flag and the effect's
// sharedBlockFlag are set.
void ApplyEffectPass(fx::EffectRecord* e, fx::Pass* pass) {
  if (!e || !pass) return;
  MarkAllDirty(e->localDirty, e->localDirtyWordCount);
  if (!(fx::GlobalPoolFlag() && e->sharedBlockFlag) && e->sharedDirty)
    MarkAllDirty(e->sharedDirty, e->sharedDirtyWordCount);
  d3d::Device* device = e->device;
  fx::SetPassShaders(device, pass->shaderBlock);
  // Entries lie in the order integers, floats, literals, so the index alone tells the kind. With
  // counts 2, 1 and 1, entries 0 and 1 are read from slots as they are, entry 2 is converted from
  // float, and entry 3 is the word itself. A missing slot gives 0.
  auto valueOf = [&](uint32_t index, uint32_t integerCount, uint32_t floatCount, uint32_t word) -> uint32_t {
    if (index >= integerCount + floatCount) return word;  // literal
    fx::ValueSlot* slot = ValueSlotOf(e, word);
    if (!slot) return 0;
    if (index < integerCount) {
      uint32_t v;
      std::memcpy(&v, slot->bytes, 4);
      return v;
    }
    // The number is converted, not its bit pattern: a stored 1.0 reaches the device as 1.
    float f;
    std::memcpy(&f, slot->bytes, 4);
    return uint32_t(FloatStateToInt(f));
  };
  if (const fx::RenderStateBlock* rs = pass->renderStates; rs && device) {
    uint32_t count = rs->integerCount + rs->floatCount + rs->literalCount;
    for (uint32_t i = 0; i < count; ++i)
      device->SetRenderState(rs->entries[i].selector,
                             valueOf(i, rs->integerCount, rs->floatCount, rs->entries[i].value));
  }
  if (const fx::SamplerStateBlock* ss = pass->samplerStates; ss && device) {
    uint32_t count = ss->integerCount + ss->floatCount + ss->literalCount;
    for (uint32_t i = 0; i < count; ++i)
      device->SetSamplerState(ss->entries[i].sampler, ss->entries[i].selector,
                              valueOf(i, ss->integerCount, ss->floatCount, ss->entries[i].value));
  }
  e->activePass = pass;
  e->activeShaderBlock = pass->shaderBlock;
}

// Only the bookkeeping changes; shaders and states stay set on the device. The ended pass is
// remembered in lastEndedPass until the next BeginTechnique clears it.
void EndEffectPass(GameEffect* game) {
  if (!game || !game->effect) return;
  fx::EffectRecord* e = game->effect;
  e->lastEndedPass = e->activePass;
  e->activePass = nullptr;
  EndEffectTechnique(e);
}

// Test activeTechnique, not the handle, to see whether a technique is running: a handle of 0 would
// also decode to the first one.
void EndEffectTechnique(fx::EffectRecord* e) {
  if (!e) return;
  e->activeTechnique = nullptr;
  e->activeTechniqueHandle = 0;
}
