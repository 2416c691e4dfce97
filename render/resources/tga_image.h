// Images in the layout of the TGA format: an 18-byte header, a pixel buffer
// and an optional colour map. A TgaImage either wraps a TGA file held in its
// holder's buffer (it keeps offsets into that buffer) or is set over buffers
// its caller owns; an OwnedTgaImage allocates and owns its buffers from a
// size and a surface format code. The header is held in native order; a
// file's is little-endian.
#pragma once

#include <cstdint>
#include <span>

#include "render/resources/graphics_object.h"

struct PachHandle;

inline constexpr uint32_t kTgaHeaderBytes = 18;
inline constexpr uint8_t kTgaColourMapped = 1;
inline constexpr uint8_t kTgaTrueColour = 2;
inline constexpr uint8_t kTgaRightToLeft = 0x10;  // descriptor bit 4
inline constexpr uint8_t kTgaTopDown = 0x20;      // descriptor bit 5
// Surface formats BuildTgaHeader knows: 8-bit single channel (a colour-
// mapped image with 256 32-bit entries) and two 32-bit four-channel ones.
inline constexpr uint32_t kTgaFormatIndexed8 = 0x4900102;
inline constexpr uint32_t kTgaFormatArgb32 = 0x18280086;
inline constexpr uint32_t kTgaFormatArgb32B = 0x18280186;

struct TgaHeader {
  uint8_t idLength = 0;
  uint8_t colourMapType = 0;
  uint8_t imageType = kTgaTrueColour;
  uint16_t colourMapFirst = 0;
  uint16_t colourMapLength = 0;
  uint8_t colourMapEntryBits = 0;
  uint16_t xOrigin = 0;
  uint16_t yOrigin = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t pixelDepth = 32;
  uint8_t descriptor = 0;
};

// The header's 18 file bytes (little-endian) and back.
TgaHeader ReadTgaHeader(const uint8_t* bytes);
void WriteTgaHeader(const TgaHeader& header, uint8_t* bytes);

class TgaImage : public GraphicsObject {
 public:
  // ConstructTgaImage / ConstructTgaImageWithFlags.
  explicit TgaImage(uint32_t flipOnAttach = 0, uint32_t swapPalette = 0)
      : flipOnAttach(flipOnAttach), swapPalette(swapPalette) {}
  ~TgaImage() override = default;

  // AttachTgaFile: wraps the file held in `file` (the holder keeps the
  // buffer; the image keeps offsets into it). The header, the id field, the
  // colour map and the pixels must all lie in the file, with four bytes a
  // pixel for a true-colour flip and four bytes an entry for a palette
  // swap; otherwise the image stays empty and the answer is 0. With flip on
  // attach the pixels are reordered to top-left origin, and with swap
  // palette each palette entry's four bytes are reversed.
  virtual int32_t AttachTgaFile(int32_t id, std::span<uint8_t> file, uint32_t userWord);
  // ReleaseTgaImageBuffers: no pixels, no palette, both lock words 0.
  virtual void Release();

  // InitIndexedTgaImage: the header of an 8-bit colour-mapped image (256
  // entries of 32 bits) over the caller's buffers, which the image does not
  // own.
  void InitIndexedTgaImage(int32_t id, uint8_t* pixels, uint8_t* palette, uint16_t width, uint16_t height,
                           uint32_t userWord);

  uint8_t* Pixels() const;
  uint8_t* Palette() const;
  // Bytes of the pixel buffer / palette as the header describes them.
  uint32_t PixelBytes() const;
  uint32_t PaletteBytes() const;

  TgaHeader header;
  uint32_t flipOnAttach;
  uint32_t swapPalette;

 protected:
  // Either offsets into the attached file, or the caller's (or owned)
  // buffers; -1: none.
  std::span<uint8_t> file_;
  int64_t pixelOffset_ = -1;
  int64_t paletteOffset_ = -1;
  uint8_t* pixels_ = nullptr;
  uint8_t* palette_ = nullptr;
};

class OwnedTgaImage : public TgaImage {
 public:
  OwnedTgaImage() = default;
  ~OwnedTgaImage() override;
  // CreateOwnedTgaImage: width, height and format from the description
  // (words 1, 2 and 3); the header from BuildTgaHeader; 64-byte aligned,
  // zeroed pixel and palette buffers (none for a zero size or a failed
  // allocation).
  void CreateOwnedTgaImage(const uint32_t description[4]);
  // ReleaseOwnedTgaImage: the owned buffers freed, then the plain release.
  void Release() override;

  uint32_t ownsBuffers = 0;
};

// LockTgaPixels / LockTgaPalette: the lock word set, the buffer answered.
uint8_t* LockTgaPixels(TgaImage* image);
uint8_t* LockTgaPalette(TgaImage* image);
uint8_t* GetTgaPixels(const TgaImage* image);
// The header for a format and size; copied to destination when given.
TgaHeader BuildTgaHeader(TgaHeader* destination, uint32_t format, uint16_t width, uint16_t height);
// Reorders the pixels to top-left origin (one byte a pixel for a colour-
// mapped image, else four), on the last heap; the descriptor stays.
void FlipTgaImageToTopLeft(TgaImage* image);
// DeleteTgaImage: destructor, then bit 0 of flags frees the object.
TgaImage* DeleteTgaImage(TgaImage* image, uint32_t flags);

// The TGA file holder: the image over the loaded file, the file's bytes and
// their size. The item entries keep their images in such holders.
struct TgaFileHolder {
  TgaImage* image = nullptr;
  uint8_t* fileBuffer = nullptr;  // plain kind
  uint32_t fileSize = 0;
};
// What the holder held released, then pack entry `index` unpacked (within
// its size) and wrapped as an image that flips on attach and swaps its
// palette. A buffer or image the heap cannot give stays null, and the steps
// that need it are skipped.
void LoadTgaFileHolder(TgaFileHolder* holder, const PachHandle* pack, int32_t index);
// The buffer freed and the image deleted; fileSize stays.
void ReleaseHeldBlocks(TgaFileHolder* holder);
