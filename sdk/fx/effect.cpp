/*
 * Loads a big-endian effect file into an effect record and sends changed parameter values to the
 * device. CreateEffect parses the file and checks that its parameters fit before it touches the
 * pool or the device; then it places the parameters, creates the shaders, builds the techniques
 * and assembles the record. Values live in 16-byte slots, and each parameter has a dirty bit at
 * its index plus one. EffectCommit drains those bits into register uploads, the effect's own first
 * and then the pool's. A pool is shared by pointer, so it must stay alive while its effects are in
 * use.
 */
#include "sdk/fx/effect.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "sdk/fx/effect_builder.h"

namespace fx {

namespace {

// One bit per parameter in a 128-byte dirty block; bit 0 is never used, so
// that no parameter handle is 0 (the handle of "no parameter").
constexpr uint32_t kMaxDirtyBits = 1023;
// Counts local and shared parameters of one file together; ParametersFit applies the dirty-bit
// limit to each sort separately.
constexpr uint32_t kMaxParameters = 4096;
constexpr uint32_t kMaxShaders = 256;
constexpr uint32_t kMaxTechniques = 1024;
constexpr uint32_t kMaxPasses = 64;
constexpr uint32_t kMaxStates = 1024;
constexpr uint32_t kMaxValueWords = 1024;
// A descriptor keeps the first slot in 16 bits, so slot numbers must stay within that.
constexpr uint32_t kMaxSlots = 0xFFFF;

// Relaxed ordering is enough for a lone value, but readers must not take it as a signal that other
// memory is ready.
std::atomic<uint32_t> gGlobalPoolFlag{0};

struct Binding {
  RegisterFile file = RegisterFile::None;
  uint16_t reg = 0;
  uint16_t count = 0;
  // Index into the values of whichever owns the parameter, the effect or the pool; set when the
  // parameter is placed, not when it is read.
  uint32_t firstSlot = 0;
  // Kept so that a later effect naming the same shared parameter can be checked for an equal size.
  uint16_t sizeWords = 0;
};

// Marks the groups of four registers that an upload touches, group 0 in the top bit. Registers 6
// to 8 (first 6, count 3) lie in groups 1 and 2, which sets bits 62 and 61.
uint64_t GroupMask(uint32_t first, uint32_t count) {
  // A zero count must leave here, since first + count - 1 would wrap around for register 0.
  if (first >= 256 || count == 0) return 0;
  uint32_t a = first / 4;
  // The clamp to 255 keeps the group at 63 or below, so the shift is never negative.
  uint32_t last = std::min<uint32_t>(first + count - 1, 255) / 4;
  uint64_t mask = 0;
  for (uint32_t g = a; g <= last; ++g) mask |= uint64_t(1) << (63 - g);
  return mask;
}

// Sends one parameter's value, from its first slot on, to the registers its binding names.
// ReadParameter has already made sure that the count stays inside both the register file and the
// value.
void Upload(d3d::Device* device, const Binding& b, const ValueSlot* slots) {
  if (!device || !slots) return;
  const ValueSlot* v = slots + b.firstSlot;
  const float* floats = reinterpret_cast<const float*>(v->bytes);
  const uint32_t* words = reinterpret_cast<const uint32_t*>(v->bytes);
  switch (b.file) {
    case RegisterFile::VertexFloat:
      device->SetVertexShaderConstantF(b.reg, floats, b.count, GroupMask(b.reg, b.count));
      break;
    case RegisterFile::PixelFloat:
      device->SetPixelShaderConstantF(b.reg, floats, b.count, GroupMask(b.reg, b.count));
      break;
    case RegisterFile::BothFloat:
      device->SetVertexShaderConstantF(b.reg, floats, b.count, GroupMask(b.reg, b.count));
      device->SetPixelShaderConstantF(b.reg, floats, b.count, GroupMask(b.reg, b.count));
      break;
    case RegisterFile::VertexBool:
      device->SetVertexShaderConstantB(b.reg, words, b.count);
      break;
    case RegisterFile::PixelBool:
      device->SetPixelShaderConstantB(b.reg, words, b.count);
      break;
    case RegisterFile::BothBool:
      device->SetVertexShaderConstantB(b.reg, words, b.count);
      device->SetPixelShaderConstantB(b.reg, words, b.count);
      break;
    // These have no constant registers, so a dirty bit of such a parameter is cleared without
    // anything being sent.
    case RegisterFile::None:
    case RegisterFile::Sampler:
      break;
  }
}

// Visits the set bits of the first wordCount 64-bit words (most significant
// bit first), clears them and calls fn with each bit number.
template <typename F>
void DrainDirty(uint8_t* block, uint32_t wordCount, F fn) {
  // Sixteen words are the whole 128-byte block, so a larger count cannot run past it.
  uint32_t bytes = std::min<uint32_t>(wordCount, 16) * 8;
  for (uint32_t i = 0; i < bytes; ++i) {
    uint8_t v = block[i];
    if (!v) continue;
    // Cleared before the calls, so a bit of this byte that is set again meanwhile survives for the
    // next drain. Going byte by byte also makes the numbering independent of the host's byte
    // order: 0x40 in byte 1 is bit 9.
    block[i] = 0;
    for (uint32_t bit = 0; bit < 8; ++bit)
      if (v & (0x80u >> bit)) fn(i * 8 + bit);
  }
}

struct ParsedParameter {
  std::string name;
  uint8_t cls, t, u, rows, columns;
  uint16_t elementCount;
  uint8_t flagField;
  uint16_t extension;
  // Has an effect only when a pool is given; without one the parameter is placed as a local one.
  bool shared;
  Binding binding;
  std::vector<uint32_t> words;
};

// Packs a parameter into two words. The first holds the type fields, whose layout depends on cls,
// and the second holds the value's word count above its first slot: 16 words at slot 5 give
// 0x00100005.
ParameterDescriptor MakeDescriptor(const ParsedParameter& p, uint32_t firstSlot) {
  uint32_t w0 = p.cls & 3u;
  if (p.cls == 0) {
    w0 |= uint32_t(p.t & 3u) << 2;
    w0 |= uint32_t(p.u & 7u) << 4;
    // Stored less one so that 1 to 4 fit two bits; 4 rows and 4 columns give 0x780 from this line
    // and the next.
    w0 |= uint32_t((p.rows - 1) & 3u) << 7;
    w0 |= uint32_t((p.columns - 1) & 3u) << 9;
  } else {
    w0 |= uint32_t(p.elementCount & 0x3FFFu) << 2;
  }
  w0 |= uint32_t(p.flagField & 0x1Fu) << 16;
  w0 |= uint32_t(p.extension & 0x7FFu) << 21;
  uint32_t w1 = (uint32_t(p.words.size()) << 16) | (firstSlot & 0xFFFFu);
  return {w0, w1};
}

// Fills slots four words at a time, so word 6 lands in the second slot at byte 8. The slots must
// exist already, as nothing is resized here.
void StoreWords(ValueSlot* slots, uint32_t firstSlot, const std::vector<uint32_t>& words) {
  for (size_t i = 0; i < words.size(); ++i)
    std::memcpy(slots[firstSlot + i / 4].bytes + (i % 4) * 4, &words[i], 4);
}

// Rounds up to whole slots: 5 words take 2.
uint32_t SlotsFor(size_t words) { return uint32_t((words + 3) / 4); }

}  // namespace

// Shared parameters of all effects made with this pool. Names, descriptors, extensions and
// bindings are parallel arrays by parameter index and must grow together; values go by slot.
// Parameters are only added, so an index or slot once handed out stays valid.
struct ParameterPool {
  alignas(128) uint8_t dirty[128] = {};
  // A deque because names keeps pointers to its strings: adding to the end of a deque does not
  // move them, while a growing vector would.
  std::deque<std::string> nameStore;
  std::vector<const char*> names;
  std::vector<ParameterDescriptor> descriptors;
  std::vector<ValueSlot> values;
  std::vector<uint16_t> extensions;
  std::vector<Binding> bindings;  // by parameter index; dirty bit = index + 1
  // Stable addresses the effects point at; refreshed whenever the arrays grow.
  const char** nameArray = nullptr;
  ParameterDescriptor* descriptorArray = nullptr;
  ValueSlot* valueArray = nullptr;
  uint16_t* extensionArray = nullptr;
  // Effect records copy this when they are made, but EffectCommit reads it here and so also covers
  // parameters added later.
  uint32_t dirtyWordCount = 0;

  // Must run after the arrays have grown, since growth can move their storage and leave these
  // pointers stale.
  void Refresh() {
    nameArray = names.data();
    descriptorArray = descriptors.data();
    valueArray = values.data();
    extensionArray = extensions.data();
    // The extra 1 is for the unused bit 0: 63 parameters fit one word, 64 need two.
    dirtyWordCount = uint32_t((bindings.size() + 1 + 63) / 64);
  }
  // Exact match by linear search. The position found also indexes bindings and descriptors; -1
  // means the name is absent.
  int32_t Find(const std::string& name) const {
    for (size_t i = 0; i < nameStore.size(); ++i)
      if (nameStore[i] == name) return int32_t(i);
    return -1;
  }
};

// Owns the storage that an EffectRecord points into. Objects whose addresses are taken sit in
// deques, so adding more does not move them.
struct EffectPrivate {
  // Borrowed: ReleaseEffect leaves it alone.
  ParameterPool* pool = nullptr;
  std::deque<std::string> nameStore;
  std::vector<const char*> names;
  std::vector<ParameterDescriptor> descriptors;
  std::vector<ValueSlot> values;
  std::vector<uint32_t> handles;
  std::vector<Binding> bindings;  // local, by index; dirty bit = index + 1
  std::vector<d3d::Shader*> shaders;
  std::deque<std::string> techniqueNames;
  std::deque<Technique> techniques;
  std::vector<Technique*> techniquePointers;
  std::deque<Pass> passes;
  std::deque<std::vector<Pass*>> passPointers;
  std::deque<ShaderBlock> shaderBlocks;
  std::deque<RenderStateBlock> renderBlocks;
  std::deque<SamplerStateBlock> samplerBlocks;
  std::deque<std::vector<StateEntry>> renderEntries;
  std::deque<std::vector<SamplerStateEntry>> samplerEntries;
  // Stand-ins for the shared arrays of an effect made without a pool.
  alignas(128) uint8_t noPoolDirty[128] = {};
  // These stay null; the record takes their addresses, so its pointers to arrays can be followed
  // once even without a pool.
  ParameterDescriptor* noPoolDescriptors = nullptr;
  ValueSlot* noPoolValues = nullptr;
  const char** noPoolNames = nullptr;
  uint16_t* noPoolExtensions = nullptr;
};

uint32_t GlobalPoolFlag() { return gGlobalPoolFlag.load(std::memory_order_relaxed); }
void SetGlobalPoolFlag(uint32_t value) { gGlobalPoolFlag.store(value, std::memory_order_relaxed); }

HRESULT CreatePool(ParameterPool** pool) {
  if (!pool) return d3d::kErrorFail;
  *pool = new ParameterPool();
  return d3d::kOk;
}

// The pool keeps no count of its users, so effects made with it must no longer be in use.
void ReleasePool(ParameterPool* pool) { delete pool; }

namespace {

// A 16-bit length followed by that many bytes; an empty name is accepted. An embedded zero byte is
// refused because names are handed out as C strings and would be cut short there.
bool ReadName(ByteReader& r, std::string& out) {
  uint16_t len = r.BE16();
  if (!r.ok() || len > kMaxNameLength) return false;
  ByteView b = r.Bytes(len);
  if (!r.ok()) return false;
  out.assign(reinterpret_cast<const char*>(b.data()), len);
  return out.find('\0') == std::string::npos;
}

// Reads one parameter and refuses values that later steps could not hold or upload, so those steps
// do not check again.
bool ReadParameter(ByteReader& r, ParsedParameter& p) {
  if (!ReadName(r, p.name)) return false;
  p.cls = r.U8();
  p.t = r.U8();
  p.u = r.U8();
  p.rows = r.U8();
  p.columns = r.U8();
  p.elementCount = r.BE16();
  p.flagField = r.U8();
  p.extension = r.BE16();
  p.shared = r.U8() != 0;
  // Held as a raw byte until it has been compared with the last enumerator, so the later cast
  // yields a value within the enum's range.
  uint8_t file = r.U8();
  p.binding.reg = r.BE16();
  p.binding.count = r.BE16();
  uint16_t sizeWords = r.BE16();
  if (!r.ok()) return false;
  // These limits equal the field widths in MakeDescriptor, so its masks cut nothing off.
  if (p.cls > 3 || p.t > 3 || p.u > 7 || p.flagField > 0x1F || p.extension > 0x7FF) return false;
  if (p.cls == 0 && (p.rows < 1 || p.rows > 4 || p.columns < 1 || p.columns > 4)) return false;
  if (p.elementCount > 0x3FFF) return false;
  if (file > uint8_t(RegisterFile::Sampler)) return false;
  if (sizeWords == 0 || sizeWords > kMaxValueWords) return false;
  p.binding.file = RegisterFile(file);
  p.binding.sizeWords = sizeWords;
  p.words.resize(sizeWords);
  for (auto& w : p.words) w = r.BE32();
  if (!r.ok()) return false;
  switch (p.binding.file) {
    case RegisterFile::VertexFloat:
    case RegisterFile::PixelFloat:
    case RegisterFile::BothFloat:
      // Every uploaded register must have its four words in the value.
      if (uint32_t(p.binding.reg) + p.binding.count > d3d::kFloatRegisterCount) return false;
      // Compared after rounding up to whole slots: 6 words occupy 2 slots and can feed 2
      // registers, but not 3.
      if (uint32_t(p.binding.count) * 4 > SlotsFor(sizeWords) * 4) return false;
      break;
    case RegisterFile::VertexBool:
    case RegisterFile::PixelBool:
    case RegisterFile::BothBool:
      if (uint32_t(p.binding.reg) + p.binding.count > d3d::kBoolRegisterCount) return false;
      // A bool register takes one word, and here there is no rounding up.
      if (p.binding.count > sizeWords) return false;
      break;
    case RegisterFile::Sampler:
      if (p.binding.reg >= d3d::kSamplerCount) return false;
      break;
    case RegisterFile::None:
      break;
  }
  return true;
}

struct ParsedState {
  uint8_t kind;
  uint16_t sampler;
  uint32_t selector;
  // The value itself for a literal, otherwise a parameter's index in the file.
  uint32_t value;
};

// Reads one list of render or sampler states and sorts it by kind. The sort is stable, so file
// order holds within a kind, and the three counts made in BuildTechniques mark where each run
// ends.
bool ReadStates(ByteReader& r, bool samplerStates, uint32_t parameterCount, std::vector<ParsedState>& out) {
  uint32_t n = r.BE32();
  if (!r.ok() || n > kMaxStates) return false;
  out.resize(n);
  for (auto& s : out) {
    s.kind = r.U8();
    if (samplerStates) {
      s.sampler = r.BE16();
      // Only 16 bits for sampler states, so BuildTechniques can narrow the selector without loss.
      s.selector = r.BE16();
    } else {
      s.sampler = 0;
      s.selector = r.BE32();
    }
    s.value = r.BE32();
    if (!r.ok() || s.kind > uint8_t(StateKind::Literal)) return false;
    // Lets BuildTechniques index the parameter places without a further check.
    if (s.kind != uint8_t(StateKind::Literal) && s.value >= parameterCount) return false;
    if (samplerStates && s.sampler >= d3d::kSamplerCount) return false;
  }
  // Grouped by kind: integer parameters, float parameters, literals.
  std::stable_sort(out.begin(), out.end(),
                   [](const ParsedState& a, const ParsedState& b) { return a.kind < b.kind; });
  return true;
}

// The effect record over its laid-out parameters, techniques and passes
// (`impl`, which it takes), reading shared values from the pool when there
// is one.
EffectRecord* MakeEffectRecord(d3d::Device* device, ParameterPool* pool, std::unique_ptr<EffectPrivate> impl,
                               uint32_t techniqueCount, uint32_t parameterCount) {
  auto* e = new EffectRecord();
  std::memset(e->localDirty, 0, sizeof e->localDirty);
  if (pool) {
    e->sharedDirty = pool->dirty;
    // The address of the pool's pointer, not the array itself: when another effect makes the pool
    // grow, Refresh updates the pointer and this record sees the new array.
    e->sharedDescriptors = &pool->descriptorArray;
    e->sharedDirtyWordCount = pool->dirtyWordCount;
    e->sharedValues = &pool->valueArray;
    e->sharedExtensionValues = &pool->extensionArray;
    e->sharedNames = &pool->nameArray;
    e->sharedBlockFlag = 1;
  } else {
    e->sharedDirty = impl->noPoolDirty;
    e->sharedDescriptors = &impl->noPoolDescriptors;
    e->sharedDirtyWordCount = 0;
    e->sharedValues = &impl->noPoolValues;
    e->sharedExtensionValues = &impl->noPoolExtensions;
    e->sharedNames = &impl->noPoolNames;
    e->sharedBlockFlag = 0;
  }
  // Direct pointers are enough for the local arrays, which do not grow once the effect has been
  // laid out.
  e->localDescriptors = impl->descriptors.data();
  e->localDirtyWordCount = uint32_t((impl->bindings.size() + 1 + 63) / 64);
  e->localValues = impl->values.data();
  e->techniques = impl->techniquePointers.data();
  e->activeTechnique = nullptr;
  e->activeTechniqueHandle = 0;
  e->techniqueCount = techniqueCount;
  e->activePass = nullptr;
  e->activeShaderBlock = nullptr;
  e->lastEndedPass = nullptr;
  e->descriptorExtensionFlag = 1;
  e->localNames = impl->names.data();
  e->parameterHandles = impl->handles.data();
  e->parameterCount = parameterCount;
  e->flags = 0;
  e->device = device;
  // Ownership passes to the record last, after the reads through impl; ReleaseEffect deletes it.
  e->impl = impl.release();
  return e;
}

struct ParsedShader {
  uint32_t stage, code;
  std::string glsl;
};
struct ParsedPass {
  int32_t vs, ps;
  std::vector<ParsedState> rs, ss;
};
struct ParsedTechnique {
  std::string name;
  std::vector<ParsedPass> passes;
};
// An effect file as read, before anything is laid out or made.
struct ParsedEffect {
  std::vector<ParsedShader> shaders;
  std::vector<ParsedParameter> params;
  std::vector<ParsedTechnique> techniques;
};

bool ReadShaders(ByteReader& r, bool glsl, std::vector<ParsedShader>& out) {
  const uint32_t shaderCount = r.BE32();
  if (!r.ok() || shaderCount > kMaxShaders) return false;
  out.resize(shaderCount);
  for (auto& s : out) {
    s.stage = r.BE32();
    s.code = r.BE32();
    if (!r.ok() || s.stage > 1) return false;
    if (glsl) {
      const uint32_t length = r.BE32();
      // Checking against the bytes that remain, before the copy, keeps a false length from causing
      // a large allocation.
      if (!r.ok() || length > kMaxGlslBytes || length > r.remaining()) return false;
      const ByteView text = r.Bytes(length);
      if (!r.ok()) return false;
      s.glsl.assign(reinterpret_cast<const char*>(text.data()), text.size());
    }
  }
  return true;
}

// A pass names its shaders by index (-1 for none) and its states' values by
// parameter.
bool ReadTechniques(ByteReader& r, uint32_t shaderCount, uint32_t parameterCount,
                    std::vector<ParsedTechnique>& out) {
  const uint32_t techniqueCount = r.BE32();
  if (!r.ok() || techniqueCount > kMaxTechniques) return false;
  out.resize(techniqueCount);
  for (auto& t : out) {
    if (!ReadName(r, t.name)) return false;
    uint32_t passCount = r.BE32();
    if (!r.ok() || passCount > kMaxPasses) return false;
    t.passes.resize(passCount);
    for (auto& pass : t.passes) {
      pass.vs = int32_t(r.BE32());
      pass.ps = int32_t(r.BE32());
      // Read as signed, so 0xFFFFFFFF in the file is the -1 for no shader.
      if (!r.ok() || pass.vs < -1 || pass.vs >= int32_t(shaderCount) || pass.ps < -1 ||
          pass.ps >= int32_t(shaderCount))
        return false;
      if (!ReadStates(r, false, parameterCount, pass.rs) || !ReadStates(r, true, parameterCount, pass.ss))
        return false;
    }
  }
  return true;
}

// Shaders and parameters come before techniques because passes refer to both by index and are
// checked against their counts.
bool ParseEffect(ByteView data, ParsedEffect* out) {
  ByteReader r(data);
  const uint32_t magic = r.BE32();
  if ((magic != kEffectMagic && magic != kEffectMagicGlsl) || !r.ok()) return false;
  if (!ReadShaders(r, magic == kEffectMagicGlsl, out->shaders)) return false;
  const uint32_t parameterCount = r.BE32();
  if (!r.ok() || parameterCount > kMaxParameters) return false;
  out->params.resize(parameterCount);
  for (auto& p : out->params)
    if (!ReadParameter(r, p)) return false;
  return ReadTechniques(r, uint32_t(out->shaders.size()), parameterCount, out->techniques);
}

// Whether the parameters fit: the local ones in the effect's dirty bits and
// slots, the new shared ones in the pool's (a shared one already in the
// pool must have its size). Gives the local ones' slot count.
bool ParametersFit(const std::vector<ParsedParameter>& params, const ParameterPool* pool,
                   uint32_t* localSlots) {
  // Changes nothing; its counting must follow the same rules as PlaceParameters, or the slots
  // given out there would not match those reserved.
  uint32_t slots = 0, localCount = 0;
  for (const auto& p : params) {
    if (p.shared && pool) {
      int32_t at = pool->Find(p.name);
      if (at >= 0 && pool->bindings[at].sizeWords != p.binding.sizeWords) return false;
      continue;
    }
    ++localCount;
    slots += SlotsFor(p.words.size());
  }
  if (localCount > kMaxDirtyBits || slots > kMaxSlots) return false;
  if (pool) {
    uint32_t newShared = 0, newSharedSlots = 0;
    std::vector<std::string> added;
    for (const auto& p : params) {
      if (!p.shared || pool->Find(p.name) >= 0) continue;
      // A shared name repeated in the file counts once, since PlaceParameters finds it in the pool
      // the second time.
      if (std::find(added.begin(), added.end(), p.name) != added.end()) continue;
      added.push_back(p.name);
      ++newShared;
      newSharedSlots += SlotsFor(p.words.size());
    }
    if (pool->bindings.size() + newShared > kMaxDirtyBits || pool->values.size() + newSharedSlots > kMaxSlots)
      return false;
  }
  *localSlots = slots;
  return true;
}

// Where each parameter's value lives: its first slot, in the pool or in the
// effect.
struct ParameterPlaces {
  // By file index, as states name their parameters, and not by local or pool index.
  std::vector<uint32_t> slotOf;
  std::vector<bool> sharedOf;
};

// Lays the parameters out: local ones in the effect, shared ones in the
// pool (added there the first time any effect names them); each gets its
// handle.
ParameterPlaces PlaceParameters(const std::vector<ParsedParameter>& params, ParameterPool* pool,
                                uint32_t localSlots, EffectPrivate* impl) {
  const uint32_t parameterCount = uint32_t(params.size());
  ParameterPlaces places{std::vector<uint32_t>(parameterCount), std::vector<bool>(parameterCount)};
  // Sized in full up front, so the array does not move while it is being filled.
  impl->values.resize(localSlots, ValueSlot{});
  uint32_t nextSlot = 0;
  impl->handles.resize(parameterCount);
  for (uint32_t i = 0; i < parameterCount; ++i) {
    const auto& p = params[i];
    if (p.shared && pool) {
      int32_t at = pool->Find(p.name);
      if (at < 0) {
        at = int32_t(pool->bindings.size());
        uint32_t first = uint32_t(pool->values.size());
        pool->values.resize(first + SlotsFor(p.words.size()), ValueSlot{});
        // Only the effect that first names a shared parameter sets its starting value; later ones
        // take the pool's current value and ignore their own.
        StoreWords(pool->values.data(), first, p.words);
        pool->nameStore.push_back(p.name);
        pool->names.push_back(pool->nameStore.back().c_str());
        pool->descriptors.push_back(MakeDescriptor(p, first));
        pool->extensions.push_back(p.extension);
        Binding b = p.binding;
        b.firstSlot = first;
        pool->bindings.push_back(b);
        pool->Refresh();
      }
      places.slotOf[i] = pool->bindings[at].firstSlot;
      places.sharedOf[i] = true;
      // The handle holds the index from bit 18, the dirty bit number from bit 1, and 1 in the
      // lowest bit for shared. Pool index 2 gives 0x80007. Dirty bit numbers stop at 1023, so they
      // stay clear of the index.
      impl->handles[i] = (uint32_t(at) << 18) | ((uint32_t(at) + 1) << 1) | 1u;
      continue;
    }
    // Counts local parameters only, so it falls behind the file index i once a shared one has been
    // placed.
    uint32_t local = uint32_t(impl->bindings.size());
    uint32_t first = nextSlot;
    nextSlot += SlotsFor(p.words.size());
    StoreWords(impl->values.data(), first, p.words);
    impl->nameStore.push_back(p.name);
    impl->names.push_back(impl->nameStore.back().c_str());
    impl->descriptors.push_back(MakeDescriptor(p, first));
    Binding b = p.binding;
    b.firstSlot = first;
    impl->bindings.push_back(b);
    places.slotOf[i] = first;
    places.sharedOf[i] = false;
    // As above with the lowest bit clear; the first local parameter gets handle 2.
    impl->handles[i] = (local << 18) | ((local + 1) << 1);
  }
  return places;
}

// The techniques and their passes: each pass's shaders, render-state and
// sampler-state blocks, a state's value a literal or the slot of its
// parameter.
void BuildTechniques(const std::vector<ParsedTechnique>& techniques, const ParameterPlaces& places,
                     EffectPrivate* impl) {
  // The word stored for a state: a literal as it is, or a slot number with a flag telling pool
  // slots from local ones.
  auto valueWord = [&](const ParsedState& s) -> uint32_t {
    if (s.kind == uint8_t(StateKind::Literal)) return s.value;
    return (places.sharedOf[s.value] ? kValueShared : 0u) | (places.slotOf[s.value] & kValueSlotMask);
  };
  for (const auto& t : techniques) {
    impl->techniqueNames.push_back(t.name);
    Technique& tech = impl->techniques.emplace_back();
    tech.name = impl->techniqueNames.back().c_str();
    auto& passPtrs = impl->passPointers.emplace_back();
    for (const auto& pp : t.passes) {
      ShaderBlock& sb = impl->shaderBlocks.emplace_back();
      // May also be null for a valid index, when there was no device or the device made no shader.
      sb.vertexShader = pp.vs >= 0 ? impl->shaders[pp.vs] : nullptr;
      sb.pixelShader = pp.ps >= 0 ? impl->shaders[pp.ps] : nullptr;
      auto& rsEntries = impl->renderEntries.emplace_back();
      RenderStateBlock& rb = impl->renderBlocks.emplace_back();
      for (const auto& s : pp.rs) {
        rsEntries.push_back({s.selector, valueWord(s)});
        if (s.kind == 0)
          ++rb.integerCount;
        else if (s.kind == 1)
          ++rb.floatCount;
        else
          ++rb.literalCount;
        // One bit for each selector / 4 below 128: selector 200 is number 50, thus word 1, bit 18.
        // A higher selector keeps its entry but sets no bit.
        if (s.selector / 4 < 128) rb.mask[(s.selector / 4) / 32] |= 1u << ((s.selector / 4) % 32);
      }
      // Taken only after the last push_back, because growth would move the entries.
      rb.entries = rsEntries.data();
      auto& ssEntries = impl->samplerEntries.emplace_back();
      SamplerStateBlock& ssb = impl->samplerBlocks.emplace_back();
      for (const auto& s : pp.ss) {
        ssEntries.push_back({s.sampler, uint16_t(s.selector), valueWord(s)});
        if (s.kind == 0)
          ++ssb.integerCount;
        else if (s.kind == 1)
          ++ssb.floatCount;
        else
          ++ssb.literalCount;
        // Each sampler has 32 bits: sampler 5 with selector 8 is bit 162, which is masks[1], word
        // 1, bit 2.
        uint32_t bit = s.sampler * 32 + (s.selector / 4) % 32;
        ssb.masks[bit / 128][(bit % 128) / 32] |= 1u << (bit % 32);
      }
      ssb.entries = ssEntries.data();
      Pass& pass = impl->passes.emplace_back();
      pass.shaderBlock = &sb;
      pass.renderStates = &rb;
      pass.samplerStates = &ssb;
      passPtrs.push_back(&pass);
    }
    tech.passes = passPtrs.data();
    tech.passCount = uint32_t(passPtrs.size());
    impl->techniquePointers.push_back(&tech);
  }
}

}  // namespace

HRESULT CreateEffect(d3d::Device* device, ByteView data, ParameterPool* pool, EffectRecord** effect) {
  if (!effect) return d3d::kErrorFail;
  *effect = nullptr;
  ParsedEffect parsed;
  // Both checks come before PlaceParameters, because what that adds to the pool is not taken back.
  if (!ParseEffect(data, &parsed)) return d3d::kErrorFail;
  uint32_t localSlots = 0;
  if (!ParametersFit(parsed.params, pool, &localSlots)) return d3d::kErrorFail;

  auto impl = std::make_unique<EffectPrivate>();
  impl->pool = pool;
  const ParameterPlaces places = PlaceParameters(parsed.params, pool, localSlots, impl.get());
  for (const auto& s : parsed.shaders) {
    // A null shader is still pushed, to keep the positions in line with the indices that passes
    // use. The shaders must be in place before BuildTechniques looks them up.
    d3d::Shader* shader = device ? device->CreateShader(d3d::ShaderStage(s.stage), s.code, s.glsl) : nullptr;
    impl->shaders.push_back(shader);
  }
  BuildTechniques(parsed.techniques, places, impl.get());

  *effect = MakeEffectRecord(device, pool, std::move(impl), uint32_t(parsed.techniques.size()),
                             uint32_t(parsed.params.size()));
  return d3d::kOk;
}

// Gives the shaders back to the device and frees the effect's storage. Shared parameters it
// brought into the pool stay there for other effects.
void ReleaseEffect(EffectRecord* effect) {
  if (!effect) return;
  EffectPrivate* impl = effect->impl;
  if (impl) {
    for (d3d::Shader* s : impl->shaders)
      if (s && effect->device) effect->device->Release(s);
  }
  delete impl;
  delete effect;
}

void EffectCommit(EffectRecord* effect) {
  if (!effect || !effect->impl) return;
  EffectPrivate* impl = effect->impl;
  d3d::Device* device = effect->device;
  DrainDirty(effect->localDirty, effect->localDirtyWordCount, [&](uint32_t bit) {
    // Bit 0 and bits past the last parameter are cleared by the drain but ignored here.
    if (bit >= 1 && bit - 1 < impl->bindings.size())
      Upload(device, impl->bindings[bit - 1], effect->localValues);
  });
  if (impl->pool) {
    ParameterPool* pool = impl->pool;
    // The pool's bits are common to its effects, so whichever effect commits first sends the
    // changed shared values and clears them for all.
    DrainDirty(pool->dirty, pool->dirtyWordCount, [&](uint32_t bit) {
      if (bit >= 1 && bit - 1 < pool->bindings.size())
        Upload(device, pool->bindings[bit - 1], pool->valueArray);
    });
  }
}

// A null shader in the block is passed on to the device, so a pass without one does not silently
// keep the previous pass's choice here.
void SetPassShaders(d3d::Device* device, const ShaderBlock* block) {
  if (!device || !block) return;
  device->SetVertexShader(block->vertexShader);
  device->SetPixelShader(block->pixelShader);
}

}  // namespace fx
