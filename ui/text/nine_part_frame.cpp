// Layout of a nine-part frame, with W = width x scale x and H = height x
// scale y: the centre is W and H less part 0's width and height on both
// sides (never below the default); column 1 and row 1 stretch to it; the
// cells lie around the anchored centre by half their sizes; a mirrored
// frame shows each row reversed and turns its parts about y. The centre
// cell takes the centre colour, the others the border colour, and each
// part's opacity is its colour's times the frame opacity's share.
#include "ui/text/nine_part_frame.h"

#include <algorithm>
#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/resource_handle.h"
#include "engine/math/saturating_truncate.h"
#include "render/views/material.h"
#include "render/views/screen_view.h"
#include "ui/text/text_data.h"

using namespace text_data::frame_data;

namespace {

constexpr int kMirroredCells[kFrameParts] = {2, 1, 0, 5, 4, 3, 8, 7, 6};
constexpr uint32_t kCentreCell = 4;

void ColourFromRecord(int32_t out[4], const ResourceRecord* record) {
  for (int k = 0; k < 4; ++k) out[k] = int32_t(LoadLE32(record->bytes + 4 * k));
}

}  // namespace

uint32_t ReadFrameLayoutTable(const uint8_t* data, uint32_t size, FrameLayoutRecord* out, uint32_t capacity) {
  if (!data || !out) return 0;
  const uint32_t whole = size / kFrameLayoutRecordBytes;
  const uint32_t n = std::min(whole, capacity);
  for (uint32_t r = 0; r < n; ++r) {
    const uint8_t* p = data + size_t(r) * kFrameLayoutRecordBytes;
    for (uint32_t j = 0; j < kFrameParts; ++j) {
      out[r].widths[j] = LoadBEFloat(p + 4 * j);
      out[r].heights[j] = LoadBEFloat(p + 4 * (kFrameParts + j));
      out[r].textureIndices[j] = int32_t(LoadBE32(p + 4 * (2 * kFrameParts + j)));
    }
  }
  return n;
}

NinePartFrame::NinePartFrame(int32_t index, const HandleRef* pages, uint32_t pageCount,
                             const FrameLayoutRecord* layouts, uint32_t layoutCount) {
  ColourFromRecord(borderColour, GetResourceRecord(0));
  std::memcpy(centreColour, borderColour, sizeof borderColour);
  width = height = kDefault;
  position[0] = position[1] = position[2] = position[3] = kDefault;
  rotation[0] = rotation[1] = rotation[2] = rotation[3] = kDefault;
  scaleX = scaleY = kUnit;
  frameOpacity = kDefaultFrameOpacity;
  if (!layouts || index < 0 || uint32_t(index) >= layoutCount) return;
  layoutIndex = index;
  const FrameLayoutRecord& record = layouts[index];
  for (uint32_t j = 0; j < kFrameParts; ++j) {
    partWidths[j] = record.widths[j];
    partHeights[j] = record.heights[j];
    if (parts[j]) ViewObjectDelete(parts[j], 1);
    parts[j] = nullptr;
    const int32_t t = record.textureIndices[j];
    if (t == kFramePartPlain) {
      parts[j] = NinePartFrameCreatePlainPart();
      if (parts[j]) {
        parts[j]->size.x = partWidths[j];
        parts[j]->size.y = partHeights[j];
      }
    } else if (t >= 0 && pages && uint32_t(t) < pageCount) {
      // Indices are the layout data's: one outside the caller's pages names
      // no part.
      parts[j] = NinePartFrameCreateTexturedPart(pages[t]);
    }
  }
}

NinePartFrame::~NinePartFrame() {
  for (AlignedView*& part : parts) {
    if (part) ViewObjectDelete(part, 1);
    part = nullptr;
  }
}

AlignedView* NinePartFrame::NinePartFrameCreateTexturedPart(HandleRef page) {
  void* memory = AllocHeapBlock(sizeof(TexturedMaterial), kAllocObject);
  return memory ? TexturedMaterialInitWithView(memory, page) : nullptr;
}

AlignedView* NinePartFrame::NinePartFrameCreatePlainPart() {
  void* memory = AllocHeapBlock(sizeof(ShaderMaterial), kAllocObject);
  return memory ? ShaderMaterialInit(memory) : nullptr;
}

void NinePartFrameLayout(NinePartFrame* frame) {
  const float w = frame->width * frame->scaleX;
  const float h = frame->height * frame->scaleY;
  const float cw = std::max(w - frame->partWidths[0] * kBorderFactor, kDefault);
  const float ch = std::max(h - frame->partHeights[0] * kBorderFactor, kDefault);
  float x = frame->position[0], y = frame->position[1];
  const float z = frame->position[2];
  switch (frame->anchorMode) {
    case 1:
      x = x + w * kHalf;
      y = y + h * kHalf;
      break;
    case 2:
      x = x - w * kHalf;
      y = y + h * kHalf;
      break;
    case 3:
      x = x + w * kHalf;
      y = y - h * kHalf;
      break;
    case 4:
      x = x - w * kHalf;
      y = y - h * kHalf;
      break;
    default:
      break;
  }
  const bool mirrored = frame->mirrorFlag == 1;
  for (uint32_t cell = 0; cell < kFrameParts; ++cell) {
    const uint32_t j = mirrored ? uint32_t(kMirroredCells[cell]) : cell;
    AlignedView* part = frame->parts[j];
    if (!part) continue;
    const uint32_t column = cell % 3, row = cell / 3;
    part->ViewSetFloat(frame->rotation[0], mirrored ? kMirrorRotation : frame->rotation[1],
                       frame->rotation[2]);
    const float pw = frame->partWidths[j], ph = frame->partHeights[j];
    part->scale.x = column == 1 ? cw / pw : kUnit;
    part->scale.y = row == 1 ? ch / ph : kUnit;
    part->scale.z = kUnit;
    float px = x, py = y;
    if (column == 0) px = x - (pw + cw) * kHalf;
    if (column == 2) px = x + (pw + cw) * kHalf;
    if (row == 0) py = y - (ph + ch) * kHalf;
    if (row == 2) py = y + (ph + ch) * kHalf;
    part->SetViewPosition(px, py, z);
    const int32_t* colour = cell == kCentreCell ? frame->centreColour : frame->borderColour;
    std::memcpy(part->colour, colour, sizeof part->colour);
    part->colour[3] = TruncateSaturating(float(colour[3]) * (float(frame->frameOpacity) * kOpacityFactor));
  }
}

void NinePartFrameDelete(NinePartFrame* frame, uint32_t flags) { DeleteHeapObject(frame, flags); }
