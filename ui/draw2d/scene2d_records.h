// The records of a 2D scene as the scene reader fills them: nodes (element
// kinds, group placements and layers), elements (the nineteen values of the
// file record, names and the extension of long-record files), element
// groups and the word table. The build and draw steps add their run-time
// fields after the reader's.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "ui/draw2d/draw2d_data.h"

struct Scene2DElement;
class SpriteView;

// Node kinds that matter to loading.
inline constexpr uint32_t kScene2DNodePlaceGroup = 9;       // the first placement uses the group in place
inline constexpr uint32_t kScene2DNodePlaceGroupCopy = 10;  // every placement gets its own copy
inline constexpr uint32_t kScene2DNodeLayer = 11;           // a top-level group

struct Scene2DNode {
  uint32_t id = 0;
  uint32_t kind = 0;
  uint32_t groupIndex = 0;  // kinds 9, 10, 11: the group the node owns; other kinds: a per-kind value
  char name[64] = {};       // copied as stored, not terminated
  // Run-time fields of the build and the draw.
  int32_t childCount = 0;
  Vector4 translation{draw2d_data::kOriginConstant, draw2d_data::kOriginConstant,
                      draw2d_data::kOriginConstant, draw2d_data::kUnitConstant};
  Vector4 scale{draw2d_data::kUnitConstant, draw2d_data::kUnitConstant, draw2d_data::kUnitConstant,
                draw2d_data::kUnitConstant};
  Scene2DElement* children = nullptr;  // the first element of the node's group
  uint32_t hidden = 0;
  float colourFactors[4] = {draw2d_data::kUnitConstant, draw2d_data::kUnitConstant,
                            draw2d_data::kUnitConstant, draw2d_data::kUnitConstant};
  float textAlphaFactor = draw2d_data::kUnitConstant;
  uint32_t textAlphaMode = 0;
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
  float colour[4] = {};      // red, green, blue, alpha
  uint32_t spareValue = 0;   // value 14: carried, not drawn from
  float flagValue = 0.0f;    // flip bits 8 and 16 in short-record files
  int32_t nodeIndex = 0;     // 0 or more: a node of this scene; below 0: entry -index of the link's nodes
  uint32_t contentFlag = 0;  // above 0: content through the word table
  uint32_t contentWord = 0;  // index into the word table of the content key
  int32_t slotIndex = 0;     // filled by the build
  char shortName[16] = {};
  char longName[32] = {};
  uint32_t clipRect[4] = {};  // left, top, width, height (image elements)
  uint8_t flipByte = 0;       // 1 horizontal, 2 vertical, 3 both
  uint8_t layerNumber = 0;    // read as signed
  uint8_t spareByte = 0;
  uint8_t textStyle = 0;
  // Run-time fields of the build and the draw.
  Vector4 animatedOffset{draw2d_data::kOriginConstant, draw2d_data::kOriginConstant,
                         draw2d_data::kOriginConstant, draw2d_data::kUnitConstant};
  Vector4 animatedScale{draw2d_data::kUnitConstant, draw2d_data::kUnitConstant, draw2d_data::kUnitConstant,
                        draw2d_data::kUnitConstant};
  Scene2DNode* node = nullptr;  // the node definition the element places
  uint32_t hidden = 0;
  float tint[4] = {draw2d_data::kUnitConstant, draw2d_data::kUnitConstant, draw2d_data::kUnitConstant,
                   draw2d_data::kUnitConstant};
  const char* content = nullptr;  // from the object locator: a UTF-8 text
  SpriteView* attachedView = nullptr;
  float alphaOverride = draw2d_data::kDefaultAlphaOverride;
  int8_t caseMode = 0;
  uint8_t lineSpacing = 0;
  uint8_t fixedPitch = 0;
  int8_t variant = -1;
  int32_t contentId = -1;
  uint32_t numberShown = 0;
  int32_t numberValue = 0;
  uint32_t elementFlags = 0;
};

struct Scene2DGroup {
  int32_t elementCount = 0;
  Scene2DElement* firstElement = nullptr;  // into the element table
  int32_t firstIndex = 0;
};

// The word table: word-count values in file order.
using Scene2DWordTable = uint32_t;
