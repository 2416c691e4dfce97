// The drawing module's source objects (`CreateDrawSource`): an object built
// from a data key with a scratch buffer, whose two outputs a draw object
// links into its render node and whose 180-byte elements it copies there.
// Here: the operations the draw objects call. Nothing in the game builds
// a source kind, so no factory is installed and no source is made.
#pragma once

#include <cstdint>

class DrawSource {
 public:
  virtual ~DrawSource() = default;
  // Output A (the node's first attached value) and output B (the number of
  // entries of its parameter table).
  virtual uint32_t SourceOpA() = 0;
  virtual int32_t SourceOpB() = 0;
  // Element count; non-zero once the elements are ready.
  virtual int32_t SourceOpC() = 0;
  virtual int32_t SourceOpD() = 0;
  // The links for outputs A and B (called with 0): the node's second
  // attached value and its parameter table.
  virtual uint32_t SourceOpE(int32_t which) = 0;
  virtual const uint32_t* SourceOpF(int32_t which) = 0;
  // The element data (called with 0).
  virtual const uint8_t* SourceOpG(int32_t which) = 0;
};

inline constexpr uint32_t kDrawSourceElementBytes = 180;

// (owner, word A, key, scratch, word B); the source is a heap object the
// caller deletes (its deleting destructor with 1).
using DrawSourceFactory = DrawSource* (*)(void* owner, uint32_t wordA, uint32_t key, uint8_t* scratch,
                                          uint32_t wordB);
inline DrawSourceFactory gDrawSourceFactory = nullptr;

inline DrawSource* CreateDrawSource(void* owner, uint32_t wordA, uint32_t key, uint8_t* scratch,
                                    uint32_t wordB) {
  return gDrawSourceFactory != nullptr ? gDrawSourceFactory(owner, wordA, key, scratch, wordB) : nullptr;
}
