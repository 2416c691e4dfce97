// The 'AG2D' player: an instance plays one asset (ui/ag2d/ag2d_asset.h).
// It holds the asset holder it is bound to, one channel record per channel
// (filled by the evaluators each update), one attached object per entry of
// the asset with an active word each, the placement of its root channels,
// the colour that tints everything it draws, and its time model.
//
// A screen constructs the instance, binds an asset (Ag2dBindAsset), sizes
// the entry tables to the asset's entry count and attaches its own objects;
// then, each frame, Ag2dUpdate, Ag2dDraw and Ag2dInstanceStep
// (ag2d_player.h). The instance's memory is its owner's; the channel
// records and entry tables are the instance's; the attached objects stay
// their creators'.
//
// Channel records keep their descriptor and key cursor as offsets into the
// bound image (0: none), never as addresses.
//
// An instance belongs to its owner's thread; nothing locks.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct Ag2dAssetHolder;

// Colour bytes 0-3 (byte 3 the alpha), a 16-bit field, the signed pair.
struct Ag2dColourBlock {
  uint8_t bytes[4];
  uint16_t field;
  int8_t signedPair[2];
};
static_assert(sizeof(Ag2dColourBlock) == 8);

// Four bytes, then a float.
struct Ag2dExtraBlock {
  uint8_t bytes[4];
  float value;
};

struct Ag2dChannelRecord {
  Matrix4 localMatrix;  // the channel's own transform (the bind pose)
  Matrix4 worldMatrix;  // the local transform carried by the root or parent transform
  float position[2];
  float rotation;         // in the asset's angle unit
  uint32_t rotationWord;  // the word after the rotation: not read by the player
  float scale[2];
  Ag2dColourBlock cornerColours[4];
  uint32_t keyFlags[2];  // word 0: 0x1 per-corner colours, 0x2 curved position; word 1: the key word
  float valuePairA[2];
  float valuePairB[2];
  float valuePairC[2];
  Ag2dExtraBlock extraBlock;
  uint32_t channelData;  // the descriptor's channelData; the key cursor of a track channel
  uint32_t descriptor;   // offset of the channel's descriptor; 0: none
};

// The objects a screen attaches to the entries of an instance (material
// objects of the render layer in the game). Ag2dDraw writes the fields and
// calls the two operations; Ag2dInstanceStep calls Step.
class Ag2dEntryObject {
 public:
  Ag2dEntryObject() = default;
  virtual ~Ag2dEntryObject();
  // Called by Ag2dInstanceStep for every active entry that has an object.
  virtual void Step();
  // The entry's intParamB, the channel's position x, y and the instance's depth.
  virtual void SetPosition(int32_t param, float x, float y, float depth);
  // Vertex 0 to 3 and four colour components (R, G, B, A), copied during the call.
  virtual void SetVertexColour(uint32_t vertex, const int32_t* colour);

  int32_t colour[4] = {255, 255, 255, 255};  // R, G, B, A (0 to 255)
  float pairC[2] = {};
  Matrix4 matrix{};  // row vectors, translation in the last row
  int8_t signedPair[2] = {};
  uint8_t extraBytes[4] = {};
  float extraFloat = 0.0f;
  float pairsAB[4] = {};     // pair A x, y, pair B x, y
  float parameters[2] = {};  // intParamA and intParamB as floats
};

// The source of an instance's tables when its owner supplies one.
class Ag2dAllocator {
 public:
  virtual ~Ag2dAllocator();
  virtual void* Allocate(uint32_t bytes) = 0;
  virtual void Free(void* block) = 0;  // null allowed
};

struct Ag2dInstance {
  Ag2dAssetHolder* holder = nullptr;         // the bound asset; null: unbound
  Ag2dEntryObject** entryObjects = nullptr;  // one object per entry; null: none
  uint32_t* entryActive = nullptr;           // one word per entry; non-zero: stepped
  int32_t entryCount = 0;                    // length of both entry tables
  Ag2dChannelRecord* channels = nullptr;     // one record per channel
  int32_t channelCount = 0;
  Vector4 rootPosition{0.0f, 0.0f, 0.0f, 1.0f};  // added to every root channel; z is the draw depth
  Vector4 rootScale{1.0f, 1.0f, 1.0f, 1.0f};     // scales every root channel
  int32_t colour[4] = {255, 255, 255, 255};      // multipliers 0-255 of colour bytes 0-3
  float time = 0.0f;                             // current time in frames
  float step = 1.0f;                             // frames added by each update
  int32_t endFrame = 0;
  int32_t loop = 0;                    // non-zero: restart whenever the time passes endFrame
  int32_t finished = 0;                // 1 once a non-looping play has come to rest
  int32_t playLimit = -1;              // plays of a non-looping instance; 1 or less: one
  int32_t playCount = 0;               // passes of endFrame since the last reset
  Ag2dAllocator* allocator = nullptr;  // null: the engine heap
};

// Every field to its construction value, then the entry tables sized to n.
void Ag2dInstanceConstruct(Ag2dInstance* instance, int32_t n, Ag2dAllocator* allocator);
// Frees the tables and unbinds; may run twice. The other fields stay.
void Ag2dInstanceDestroy(Ag2dInstance* instance);
// Both entry tables sized to n (cleared objects, active words 1) unless n
// is the count already; a failed allocation leaves entryCount 0.
void Ag2dResizeEntryTables(Ag2dInstance* instance, int32_t n);
// Attaches an object to entry i; an index outside the tables is ignored.
void Ag2dSetEntryObject(Ag2dInstance* instance, int32_t i, Ag2dEntryObject* object);
Ag2dEntryObject* Ag2dGetEntryObject(const Ag2dInstance* instance, int32_t i);
// Step of every active entry's object; nothing while unbound.
void Ag2dInstanceStep(Ag2dInstance* instance);
// finished, playCount and time to 0, then Ag2dRewindChannels.
void Ag2dResetInstance(Ag2dInstance* instance);
// Every record's cursor back on its descriptor's channelData (bound magic
// layout only).
void Ag2dRewindChannels(Ag2dInstance* instance);
// time = t limited to 0..endFrame (a NaN is stored).
void Ag2dSetTime(Ag2dInstance* instance, float t);

// The records' own allocation and release (the bind's): an array of n
// records, each cleared with identity matrices, or null.
Ag2dChannelRecord* Ag2dAllocChannelRecords(Ag2dInstance* instance, int32_t n);
void Ag2dFreeChannelRecords(Ag2dInstance* instance);
