// The render interface: the one object through which all drawing code
// reaches render state. Each member fetches the calling thread's render
// context (CurrentRenderContext) and calls one operation of it, or reads one
// of its shadow words; the context does the filtering and recording. No
// member caches a context, so the same drawing code runs on the game thread
// and on the job workers, each talking to its own context; no member locks.
//
// Every member takes the interface as its first argument (callers pass
// gRenderInterface); the renderer it holds is not needed to find the
// context. On a thread that has no context bound the members do nothing,
// the readers answer 0, and the first such call is logged.
//
// Each operation and the reader of the word it sets form a pair: after
// SetDepthEnable(v) DepthEnable answers v, unless the context ignored the
// call (the alpha blend, blend mode, alpha function and cull operations
// while the thread's lock word is set). Drawing code that changes words for
// a draw and puts them back does so through the guards below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct Renderer;
class RenderContext;

struct RenderInterface {
  Renderer* renderer;
};
// The renderer core's name for the same object.

// Published by InitRenderInterface; null before and after the renderer.
extern RenderInterface* gRenderInterface;

// The constructor, run once by the renderer construction on a one-word
// block after the device exists: stores the renderer, publishes the object
// and puts the device into the state the render contexts assume (the
// device calls are made at once, not recorded). Returns the block.
RenderInterface* InitRenderInterface(void* block, Renderer* renderer);

// Operations, each the context's operation of the same name
// (render_context.h; docs/glossary.md gives the documented offset names).
void SetAlphaBlendEnable(RenderInterface* ri, uint32_t value);
void SetAlphaTestEnable(RenderInterface* ri, uint32_t value);
void SetBlendMode(RenderInterface* ri, uint32_t mode);
void SetStencilEnable(RenderInterface* ri, uint32_t value);
void SetTwoSidedStencil(RenderInterface* ri, uint32_t value);
void SetStencilFunc(RenderInterface* ri, uint32_t face, uint32_t code);
void SetStencilOps(RenderInterface* ri, uint32_t face, uint32_t fail, uint32_t depthFail, uint32_t pass);
void SetStencilRef(RenderInterface* ri, uint32_t value);
void SetColorWrite(RenderInterface* ri, uint32_t on);
void SetColorWriteAlpha(RenderInterface* ri, uint32_t on);
void SetDepthWrite(RenderInterface* ri, uint32_t value);
void SetDepthEnable(RenderInterface* ri, uint32_t value);
void SetDepthFunc(RenderInterface* ri, uint32_t code);
void SetAlphaRef(RenderInterface* ri, uint32_t value);
void SetAlphaFunc(RenderInterface* ri, uint32_t code);
void SetCullEnable(RenderInterface* ri, uint32_t value);
void SetCullMode(RenderInterface* ri, uint32_t mode);
void SetViewportEnable(RenderInterface* ri, uint32_t value);
void SetScissorEnable(RenderInterface* ri, uint32_t value);
void SetPixelSamplerAddress(RenderInterface* ri, uint32_t sampler, uint32_t mode);
void SetPixelSamplerFilter(RenderInterface* ri, uint32_t sampler, uint32_t filter);
// The context's ResetState.
void ResetRenderState(RenderInterface* ri);

// Shadow-word readers: the word the operation of the same name sets.
uint32_t AlphaBlendEnable(RenderInterface* ri);
uint32_t AlphaTestEnable(RenderInterface* ri);
uint32_t BlendMode(RenderInterface* ri);
uint32_t AlphaFunc(RenderInterface* ri);
uint32_t AlphaRef(RenderInterface* ri);
uint32_t StencilEnable(RenderInterface* ri);
uint32_t DepthEnable(RenderInterface* ri);
uint32_t DepthWrite(RenderInterface* ri);
uint32_t DepthFunc(RenderInterface* ri);
uint32_t ColorWrite(RenderInterface* ri);
uint32_t ColorWriteAlpha(RenderInterface* ri);
uint32_t CullEnable(RenderInterface* ri);
uint32_t CullMode(RenderInterface* ri);

// The words a render-state guard saves and puts back: each the word the
// operation of the same name sets, the pixel-sampler ones an entry of their
// table.
enum class RenderWord : uint8_t {
  kAlphaBlendEnable,
  kAlphaTestEnable,
  kBlendMode,
  kAlphaFunc,
  kAlphaRef,
  kStencilEnable,
  kDepthEnable,
  kDepthWrite,
  kDepthFunc,
  kColorWrite,
  kColorWriteAlpha,
  kCullEnable,
  kCullMode,
  kPixelSamplerAddress,
  kPixelSamplerFilter,
};

// One word a ScopedRenderState holds: which word, the sampler of a
// pixel-sampler word, and whether it is put back only when it was non-zero
// (for a switch that a draw turns off only when it finds it on: the cull
// operations record every call, so a put-back call that is not made is a
// record less).
struct GuardedWord {
  constexpr GuardedWord() = default;
  constexpr GuardedWord(RenderWord w) : word(w) {}  // NOLINT: a guard lists plain words
  RenderWord word = RenderWord::kAlphaBlendEnable;
  uint8_t sampler = 0;
  bool onlyWhenOn = false;
};

constexpr GuardedWord PixelSamplerAddressWord(uint8_t sampler) {
  GuardedWord w(RenderWord::kPixelSamplerAddress);
  w.sampler = sampler;
  return w;
}
constexpr GuardedWord PixelSamplerFilterWord(uint8_t sampler) {
  GuardedWord w(RenderWord::kPixelSamplerFilter);
  w.sampler = sampler;
  return w;
}
constexpr GuardedWord PutBackWhenOn(RenderWord word) {
  GuardedWord w(word);
  w.onlyWhenOn = true;
  return w;
}

// For one draw that changes render state for a while: saves the words given
// (reading records nothing) and puts them back on leaving, or at Restore,
// in the order given: each put-back is a record of the command stream (one
// that the change filter does not drop), so the order is the draw's to
// state. The draw changes the words itself, with the operations above,
// when and as far as it needs. Restore puts back at once (later calls and
// the destructor then do nothing), for a draw that does more after it; Keep
// leaves the words as the draw set them, for a draw that gives up part way
// and is documented to leave them so. Acts on the calling thread's context,
// as the members do.
class ScopedRenderState {
 public:
  static constexpr size_t kMaxWords = 8;

  template <typename... Words>
  explicit ScopedRenderState(Words... restoreOrder) : words_{GuardedWord(restoreOrder)...} {
    static_assert(sizeof...(Words) > 0 && sizeof...(Words) <= kMaxWords, "a guard holds 1 to 8 words");
    count_ = sizeof...(Words);
    Save();
  }
  ~ScopedRenderState();
  ScopedRenderState(const ScopedRenderState&) = delete;
  ScopedRenderState& operator=(const ScopedRenderState&) = delete;

  // The value the word had when the guard was made (0 for a word it does
  // not hold).
  uint32_t Saved(GuardedWord word) const;
  void Restore();
  void Keep() { restored_ = true; }

 private:
  void Save();

  GuardedWord words_[kMaxWords];
  uint32_t saved_[kMaxWords] = {};
  size_t count_ = 0;
  bool restored_ = false;
};

// The order in which a depth guard sets its two words and later puts them
// back. Each change is a render state record of its own, so the order is
// part of the command stream.
enum class DepthWordOrder : uint8_t { kWriteFirst, kEnableFirst };

// For one draw: saves the depth write and depth enable words, sets them to
// the given values and restores them on leaving, both times in the given
// order. Restore puts them back at once (later calls and the destructor
// then do nothing), for a draw that restores other states after the depth
// words. Unlike ScopedDepthOff it needs no published interface: like the
// members, it acts on the calling thread's context, so ScopedDepthState(0,
// 0) is the depth-off guard for drawing that runs without one.
class ScopedDepthState {
 public:
  ScopedDepthState(uint32_t write, uint32_t enable, DepthWordOrder order = DepthWordOrder::kWriteFirst);
  ~ScopedDepthState();
  ScopedDepthState(const ScopedDepthState&) = delete;
  ScopedDepthState& operator=(const ScopedDepthState&) = delete;
  void Restore();

 private:
  void Set(uint32_t write, uint32_t enable) const;

  uint32_t savedWrite_;
  uint32_t savedEnable_;
  DepthWordOrder order_;
  bool restored_ = false;
};

// For one draw: ScopedDepthState(0, 0) while the render interface is
// published, and nothing without it.
class ScopedDepthOff {
 public:
  ScopedDepthOff();
  ScopedDepthOff(const ScopedDepthOff&) = delete;
  ScopedDepthOff& operator=(const ScopedDepthOff&) = delete;

 private:
  std::optional<ScopedDepthState> guard_;
};

// For one draw: saves the depth enable word alone, sets it to the given
// value and restores it on leaving or at Restore, as ScopedDepthState; the
// depth write word is not touched. Acts on the calling thread's context.
class ScopedDepthEnable {
 public:
  explicit ScopedDepthEnable(uint32_t enable);
  ~ScopedDepthEnable();
  ScopedDepthEnable(const ScopedDepthEnable&) = delete;
  ScopedDepthEnable& operator=(const ScopedDepthEnable&) = delete;
  void Restore();

 private:
  uint32_t savedEnable_;
  bool restored_ = false;
};

// Entry i of the pixel-sampler filter (set by SetPixelSamplerFilter) and
// address (set by SetPixelSamplerAddress) tables. An index past the 16 entries answers 0 and is logged.
uint32_t PixelSamplerFilter(RenderInterface* ri, uint32_t i);
uint32_t PixelSamplerAddress(RenderInterface* ri, uint32_t i);

// One type-64 record with the four integers in this order.
void RenderContextScissorRect(RenderInterface* ri, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Both split words back to 64, nothing recorded; once per frame by the
// present step. The renderer core calls it RenderStateInterfaceEndFrame.
void RenderContextResetSplit(RenderInterface* ri);
// One type-3 record, no shadow word touched.
void RenderContextRawState(RenderInterface* ri, uint32_t state, uint32_t value);
// Stores the split pair and records one type-60 record (0, first, second).
void SetRenderSplitPair(RenderInterface* ri, uint32_t first, uint32_t second);
// Writes the current split pair to the two locations.
void GetRenderSplitPair(RenderInterface* ri, uint32_t* first, uint32_t* second);
