/*
 * Reads, writes and builds TGA headers and gives one view of an image whose bytes lie in a loaded
 * file, in a caller's buffers or in buffers of its own. AttachTgaFile checks that palette and
 * pixels fit in the file, stores offsets, then reorders pixels and palette bytes when asked.
 * Pixels and Palette choose between offsets and plain pointers, so the lock and flip functions
 * work with either. LoadTgaFileHolder runs the path from pack entry to image; the holder must keep
 * its buffer for as long as the image is read.
 */
#include "render/resources/tga_image.h"

#include <algorithm>
#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"

namespace {

// A clear top-down bit means the first stored row is the bottom one, so rows trade places from
// both ends towards the middle. In a bottom-up, left-to-right image of four rows, row 0 swaps with
// row 3 and row 1 with row 2.
void FlipPixels(uint8_t* pixels, const TgaHeader& h, uint32_t bytesPerPixel) {
  const bool rightToLeft = (h.descriptor & kTgaRightToLeft) != 0;
  const bool bottomUp = (h.descriptor & kTgaTopDown) == 0;
  if (!rightToLeft && !bottomUp) return;
  const int64_t width = h.width;
  const int64_t height = h.height;
  const int64_t xStep = rightToLeft ? -1 : 1;
  const int64_t rowStep = bottomUp ? -1 : 1;
  int64_t sourceRow = bottomUp ? height - 1 : 0;
  const int64_t sourceColumn = rightToLeft ? width - 1 : 0;
  int64_t destination = 0;
  // Each pass settles two rows of a bottom-up image, so going on to the full height would swap
  // them back.
  for (int64_t row = 0; row < height / 2; ++row) {
    int64_t source = sourceRow * width + sourceColumn;
    for (int64_t x = 0; x < width; ++x) {
      std::swap_ranges(pixels + destination * bytesPerPixel, pixels + (destination + 1) * bytesPerPixel,
                       pixels + source * bytesPerPixel);
      ++destination;
      source += xStep;
    }
    sourceRow += rowStep;
  }
}

}  // namespace

// Needs 18 readable bytes. Fields are loaded one by one because the file packs a 16-bit value at
// the odd offset 3, which a padded struct would not match.
TgaHeader ReadTgaHeader(const uint8_t* b) {
  TgaHeader h;
  h.idLength = b[0];
  h.colourMapType = b[1];
  h.imageType = b[2];
  h.colourMapFirst = LoadLE16(b + 3);
  h.colourMapLength = LoadLE16(b + 5);
  h.colourMapEntryBits = b[7];
  h.xOrigin = LoadLE16(b + 8);
  h.yOrigin = LoadLE16(b + 10);
  h.width = LoadLE16(b + 12);
  h.height = LoadLE16(b + 14);
  h.pixelDepth = b[16];
  h.descriptor = b[17];
  return h;
}

void WriteTgaHeader(const TgaHeader& h, uint8_t* b) {
  b[0] = h.idLength;
  b[1] = h.colourMapType;
  b[2] = h.imageType;
  StoreLE16(b + 3, h.colourMapFirst);
  StoreLE16(b + 5, h.colourMapLength);
  b[7] = h.colourMapEntryBits;
  StoreLE16(b + 8, h.xOrigin);
  StoreLE16(b + 10, h.yOrigin);
  StoreLE16(b + 12, h.width);
  StoreLE16(b + 14, h.height);
  b[16] = h.pixelDepth;
  b[17] = h.descriptor;
}

// An attached file wins over plain pointers, which are used only while the offset is negative.
uint8_t* TgaImage::Pixels() const {
  if (pixelOffset_ >= 0) return file_.data() + pixelOffset_;
  return pixels_;
}

uint8_t* TgaImage::Palette() const {
  if (paletteOffset_ >= 0) return file_.data() + paletteOffset_;
  return palette_;
}

// Counts whole bytes a pixel, so a depth of 0 gives 0 and CreateOwnedTgaImage then allocates no
// pixels.
uint32_t TgaImage::PixelBytes() const {
  return uint32_t(header.width) * header.height * (header.pixelDepth / 8u);
}

uint32_t TgaImage::PaletteBytes() const {
  return uint32_t(header.colourMapEntryBits / 8u) * header.colourMapLength;
}

// Drops references and frees nothing. The header stays, so PixelBytes can be non-zero while Pixels
// is null.
void TgaImage::Release() {
  file_ = {};
  pixelOffset_ = paletteOffset_ = -1;
  pixels_ = palette_ = nullptr;
  pixelsLocked = 0;
  paletteLocked = 0;
}

// Releasing first means a refused file leaves no pixels or palette; header, index and sizes keep
// their earlier values until every check has passed.
int32_t TgaImage::AttachTgaFile(int32_t id, std::span<uint8_t> file, uint32_t userWord) {
  Release();
  ByteView view(file.data(), file.size());
  if (!view.Has(0, kTgaHeaderBytes)) return 0;
  const TgaHeader h = ReadTgaHeader(file.data());
  uint64_t at = kTgaHeaderBytes + uint64_t(h.idLength);  // the id field is skipped
  int64_t paletteAt = -1;
  const bool mapped = h.colourMapType == 1;
  // Sizes are worked out in 64 bits so that products of the 16-bit header fields cannot wrap
  // before the range checks.
  const uint64_t paletteBytes = uint64_t(h.colourMapEntryBits / 8u) * h.colourMapLength;
  if (mapped) {
    if (!view.Has(at, paletteBytes)) return 0;
    paletteAt = int64_t(at);
    at += paletteBytes;
  }
  const uint64_t pixelCount = uint64_t(h.width) * h.height;
  uint64_t pixelBytes = pixelCount * (h.pixelDepth / 8u);
  // The flip reads one byte a pixel of a colour-mapped image, else four.
  if (flipOnAttach != 0) pixelBytes = std::max(pixelBytes, pixelCount * (mapped ? 1u : 4u));
  if (!view.Has(at, pixelBytes)) return 0;
  // swapPalette has an effect only together with flipOnAttach.
  const bool swap = flipOnAttach != 0 && swapPalette != 0 && mapped && h.colourMapLength != 0;
  // The reversal walks four bytes an entry: 256 entries of 24 bits take 768 bytes, short of the
  // 1024 needed, so such a file is refused.
  if (swap && 4u * uint64_t(h.colourMapLength) > paletteBytes) return 0;
  header = h;
  file_ = file;
  paletteOffset_ = paletteAt;
  pixelOffset_ = int64_t(at);
  index = id;
  textureWidth = imageWidth = h.width;
  textureHeight = imageHeight = h.height;
  kind = userWord;
  if (flipOnAttach == 0) return 1;
  // Must follow the assignments above, since it finds the pixels and their layout through the
  // image's own fields.
  FlipTgaImageToTopLeft(this);
  if (swap) {
    uint8_t* entry = Palette();
    for (uint32_t i = 0; i < h.colourMapLength; ++i, entry += 4) std::reverse(entry, entry + 4);
  }
  return 1;
}

// Through the virtual Release an OwnedTgaImage first frees its own buffers and clears ownsBuffers,
// so the caller's pointers stored below are not freed later. The descriptor stays 0, which
// FlipPixels takes as bottom-up.
void TgaImage::InitIndexedTgaImage(int32_t id, uint8_t* pixels, uint8_t* palette, uint16_t width,
                                   uint16_t height, uint32_t userWord) {
  Release();
  header = TgaHeader{};
  header.colourMapType = 1;
  header.imageType = kTgaColourMapped;
  header.colourMapLength = 256;
  header.colourMapEntryBits = 32;
  header.width = width;
  header.height = height;
  header.pixelDepth = 8;
  index = id;
  textureWidth = imageWidth = width;
  textureHeight = imageHeight = height;
  kind = userWord;
  pixels_ = pixels;
  palette_ = palette;
}

// Inside a destructor the call resolves to this class's Release; the base destructor would not
// free the buffers.
OwnedTgaImage::~OwnedTgaImage() { Release(); }

void OwnedTgaImage::CreateOwnedTgaImage(const uint32_t description[4]) {
  const uint16_t width = uint16_t(description[1]);
  const uint16_t height = uint16_t(description[2]);
  textureWidth = imageWidth = width;
  textureHeight = imageHeight = height;
  kind = 0;
  ownsBuffers = 1;
  BuildTgaHeader(&header, description[3], width, height);
  // Sizes come from the header just built: 64 by 32 indexed asks for 2048 pixel and 1024 palette
  // bytes, a 32-bit format for 8192 and no palette. An unknown format gets neither buffer.
  const uint32_t pixelBytes = PixelBytes();
  const uint32_t paletteBytes = PaletteBytes();
  if (pixelBytes != 0) {
    pixels_ = static_cast<uint8_t*>(HeapAllocAligned(pixelBytes, 64, kAllocPlain));
    if (pixels_ != nullptr) std::memset(pixels_, 0, pixelBytes);
  }
  if (paletteBytes != 0) {
    palette_ = static_cast<uint8_t*>(HeapAllocAligned(paletteBytes, 64, kAllocPlain));
    if (palette_ != nullptr) std::memset(palette_, 0, paletteBytes);
  }
}

// Frees before the base release nulls the pointers; with the flag cleared as well, a second call
// frees nothing.
void OwnedTgaImage::Release() {
  if (ownsBuffers != 0) {
    if (pixels_ != nullptr) HeapFree(pixels_, kAllocPlain);
    if (palette_ != nullptr) HeapFree(palette_, kAllocPlain);
  }
  ownsBuffers = 0;
  TgaImage::Release();
}

// The lock is a flag, not a count, and is set even when there is no buffer.
uint8_t* LockTgaPixels(TgaImage* image) {
  if (image == nullptr) return nullptr;
  image->pixelsLocked = 1;
  return image->Pixels();
}

uint8_t* LockTgaPalette(TgaImage* image) {
  if (image == nullptr) return nullptr;
  image->paletteLocked = 1;
  return image->Palette();
}

uint8_t* GetTgaPixels(const TgaImage* image) { return image != nullptr ? image->Pixels() : nullptr; }

TgaHeader BuildTgaHeader(TgaHeader* destination, uint32_t format, uint16_t width, uint16_t height) {
  TgaHeader h{};
  // A default TgaHeader says 32-bit true colour, so both fields are cleared here; a format that
  // neither branch knows keeps type 0 and depth 0.
  h.imageType = 0;
  h.pixelDepth = 0;
  h.width = width;
  h.height = height;
  if (format == kTgaFormatIndexed8) {
    h.colourMapType = 1;
    h.imageType = kTgaColourMapped;
    h.colourMapLength = 256;
    h.colourMapEntryBits = 32;
    h.pixelDepth = 8;
  } else if (format == kTgaFormatArgb32 || format == kTgaFormatArgb32B) {
    h.imageType = kTgaTrueColour;
    h.pixelDepth = 32;
  }
  // Marked top-down, so FlipPixels returns at once for such an image.
  h.descriptor = kTgaTopDown;
  if (destination != nullptr) *destination = h;
  return h;
}

// Works in place and leaves the descriptor alone, so a second call on a bottom-up image puts the
// rows back in file order.
void FlipTgaImageToTopLeft(TgaImage* image) {
  if (image == nullptr || image->Pixels() == nullptr) return;
  ScopedThreadHeap heap(LastHeapIndex());
  FlipPixels(image->Pixels(), image->header, image->header.colourMapType == 1 ? 1u : 4u);
}

TgaImage* DeleteTgaImage(TgaImage* image, uint32_t flags) { return DeleteHeapObject(image, flags); }

void LoadTgaFileHolder(TgaFileHolder* holder, const PachHandle* pack, int32_t index) {
  if (holder == nullptr) return;
  ReleaseHeldBlocks(holder);
  holder->fileSize = PachEntryUnpackedSize(pack, index);
  holder->fileBuffer = static_cast<uint8_t*>(AllocHeapBlock(holder->fileSize, kAllocPlain));
  // Mended: the unpack is bounded by the buffer's size.
  if (holder->fileBuffer != nullptr) PachUnpackEntry(pack, holder->fileBuffer, index, holder->fileSize);
  holder->image = NewHeapObject<TgaImage>(1u, 1u);
  // The answer is not kept: a refused file leaves a non-null image whose Pixels is null.
  if (holder->image != nullptr && holder->fileBuffer != nullptr)
    holder->image->AttachTgaFile(index, std::span<uint8_t>(holder->fileBuffer, holder->fileSize), 0);
}

// The buffer can go before the image because the TgaImage destructor does not read the file's
// bytes.
void ReleaseHeldBlocks(TgaFileHolder* holder) {
  if (holder == nullptr) return;
  if (holder->fileBuffer != nullptr) HeapFree(holder->fileBuffer, kAllocPlain);
  holder->fileBuffer = nullptr;
  if (holder->image != nullptr) DeleteTgaImage(holder->image, 1);
  holder->image = nullptr;
}
