// The nine-part frame: a stretchable rectangle of nine drawables (four
// corners, four edges, a centre) whose corners keep their size while the
// edges and the centre stretch with the frame. Each part is a textured
// drawable of one page of a texture set, or an untextured one, or absent,
// as the frame's layout record says. The 2D layer builds six frames per 2D
// object and sets position, size, colours, opacity, anchor and mirroring
// before it lays a frame out.
//
// Parts are numbered row by row: 0 top left, 1 top, 2 top right, 3 left, 4
// centre, 5 right, 6 bottom left, 7 bottom, 8 bottom right.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

class AlignedView;

inline constexpr uint32_t kFrameParts = 9;
// Texture indices of a layout record other than page indices.
inline constexpr int32_t kFramePartNone = -1;
inline constexpr int32_t kFramePartPlain = -2;

// One layout record of the 2D asset data.
struct FrameLayoutRecord {
  float widths[kFrameParts];
  float heights[kFrameParts];
  int32_t textureIndices[kFrameParts];  // a page index, kFramePartNone or kFramePartPlain
};
// Bytes of a stored record: 27 big-endian words.
inline constexpr uint32_t kFrameLayoutRecordBytes = 27 * 4;

// Reads the whole records of a stored layout table (big-endian) into out,
// at most capacity of them; answers the count read. Bytes after the last
// whole record are not read.
uint32_t ReadFrameLayoutTable(const uint8_t* data, uint32_t size, FrameLayoutRecord* out, uint32_t capacity);

class NinePartFrame {
 public:
  // NinePartFrameInit: colours from resource record 0, defaults, and, when
  // layoutIndex is below layoutCount, the parts of that record; a texture
  // index outside the pageCount page handles makes no part.
  NinePartFrame(int32_t layoutIndex, const HandleRef* pages, uint32_t pageCount,
                const FrameLayoutRecord* layouts, uint32_t layoutCount);
  // NinePartFrameDtor: every part deleted.
  virtual ~NinePartFrame();
  NinePartFrame(const NinePartFrame&) = delete;
  NinePartFrame& operator=(const NinePartFrame&) = delete;

  // A textured drawable of the page (with the screen view set-up), or null
  // without room.
  virtual AlignedView* NinePartFrameCreateTexturedPart(HandleRef page);
  // An untextured drawable, or null without room.
  virtual AlignedView* NinePartFrameCreatePlainPart();

  uint32_t unusedWords[3] = {};
  int32_t borderColour[4];
  int32_t centreColour[4];
  float position[4];  // x, y, z; the fourth is not used
  float rotation[4];  // x, y, z of the parts' rotation; the fourth is not used
  AlignedView* parts[kFrameParts] = {};
  int32_t layoutIndex = 0;
  int32_t anchorMode = 0;  // 1..4: the position is a corner of the frame
  int32_t mirrorFlag = 0;  // 1: the columns are reversed
  float width, height;
  float scaleX, scaleY;
  int32_t frameOpacity;
  float partWidths[kFrameParts] = {};
  float partHeights[kFrameParts] = {};
};

// Positions, stretches and colours the parts (see nine_part_frame.cpp).
void NinePartFrameLayout(NinePartFrame* frame);
// The deleting destructor (bit 0 of flags frees the frame).
void NinePartFrameDelete(NinePartFrame* frame, uint32_t flags);
