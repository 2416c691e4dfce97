// The records of a 2D scene as the scene reader fills them: nodes (element
// kinds, group placements and layers), elements (the nineteen values of the
// file record, names and the extension of long-record files), element
// groups and the word table. The build and draw steps add their run-time
// fields after the reader's.
#pragma once

#include <cstdint>

// Node kinds that matter to loading.
inline constexpr uint32_t kScene2DNodePlaceGroup = 9;       // the first placement uses the group in place
inline constexpr uint32_t kScene2DNodePlaceGroupCopy = 10;  // every placement gets its own copy
inline constexpr uint32_t kScene2DNodeLayer = 11;           // a top-level group

struct Scene2DNode {
  uint32_t id = 0;
  uint32_t kind = 0;
  uint32_t groupIndex = 0;  // kinds 9, 10, 11: the group the node owns; other kinds: a per-kind value
  char name[64] = {};       // copied as stored, not terminated
};

struct Scene2DElement {
  uint32_t id = 0;  // the build derives the element's kind and first slot from it
  float positionX = 0.0f;
  float positionY = 0.0f;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  int32_t anchorMode = 0;
  float rotation = 0.0f;
  float depth = 0.0f;
  float colour[4] = {};        // red, green, blue, alpha
  uint32_t spareValue = 0;     // value 14: carried, not drawn from
  float flagValue = 0.0f;      // flip bits 8 and 16 in short-record files
  int32_t nodeIndex = 0;       // 0 or more: a node of this scene; below 0: entry -index of the link's nodes
  uint32_t contentFlag = 0;    // above 0: content through the word table
  uint32_t contentWord = 0;    // index into the word table of the content key
  int32_t slotIndex = 0;       // filled by the build
  char shortName[16] = {};
  char longName[32] = {};
  uint32_t clipRect[4] = {};   // left, top, width, height (image elements)
  uint8_t flipByte = 0;        // 1 horizontal, 2 vertical, 3 both
  uint8_t layerNumber = 0;     // read as signed
  uint8_t spareByte = 0;
  uint8_t textStyle = 0;
};

struct Scene2DGroup {
  int32_t elementCount = 0;
  Scene2DElement* firstElement = nullptr;  // into the element table
  int32_t firstIndex = 0;
};

// The word table: word-count values in file order.
using Scene2DWordTable = uint32_t;
