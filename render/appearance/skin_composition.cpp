// The skin composition: the components of an appearance record painted
// into the skin's eight work textures. Pass 1 paints each component's
// palette image into a full-size texture (skin_painter.cpp); passes 2 to 4
// copy the detail, third and fourth images into the half- and quarter-size
// textures at the scaled position.
#include <algorithm>
#include <cstring>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/text/string_utils.h"
#include "render/appearance/character_skin.h"
#include "render/resources/texture_object.h"
#include "runtime/xapi/xtime.h"

// Running total of milliseconds spent in ComposeSkin. Relaxed additions are enough because the
// counter orders no other data.
std::atomic<uint64_t> gSkinComposeTicks{0};

namespace {

// A locked work texture and the part of it a component at (x, y) may
// cover: its pitch and what fits to the right and below.
struct Target {
  TextureObject* texture = nullptr;
  uint8_t* destination = nullptr;
  uint32_t pitch = 0;
  uint32_t roomX = 0, roomY = 0;
};

// Returns with the texture locked, or with a null texture and no lock held. Callers test texture
// alone and must call Unlock once for each target that has one.
Target LockTarget(CharacterSkin* skin, uint32_t index, uint32_t x, uint32_t y) {
  Target t;
  t.texture = GetSkinTexture(skin, 1, index, 0);
  if (t.texture == nullptr) return t;
  auto* texels = static_cast<uint8_t*>(t.texture->LockTextureBits());
  if (texels == nullptr) {
    t.texture = nullptr;
    return t;
  }
  // The pitch counts texels, not bytes, so each address computed from it is multiplied by 4.
  t.pitch = t.texture->textureWidth;
  // Mended: a component placed outside the texture paints nothing.
  if (x >= t.pitch || y >= t.texture->textureHeight) {
    // The lock is already held here and the caller will see a null texture, so it has to be
    // released now.
    t.texture->UnlockTexture();
    t.texture = nullptr;
    return t;
  }
  // With a pitch of 512, a component at (16, 2) starts 4 * (1024 + 16) = 4160 bytes into the
  // texture.
  t.destination = texels + 4 * (size_t(t.pitch) * y + x);
  // x is below the pitch here, so the room is at least 1 and the subtraction can't wrap. At x =
  // 500 of 512, 12 texels remain.
  t.roomX = t.pitch - x;
  t.roomY = t.texture->textureHeight - y;
  return t;
}

void Unlock(const Target& t) {
  if (t.texture) t.texture->UnlockTexture();
}

// Names the painted component, its layers and its first and last texels as
// the work texture holds them (alpha, red, green, blue).
void LogPaintedComponent(const SkinComponentEntry& entry, int32_t i, const Target& t) {
  // An empty component has no last texel: height - 1 below would go negative and point before the
  // destination.
  if (entry.width == 0 || entry.height == 0) return;
  uint32_t layers = 0;
  for (const TgaFileHolder* layer : entry.layerImages) layers += GetHeldImage(layer) != nullptr;
  // For 10 x 3 texels at a pitch of 256 this is 4 * (2 * 256 + 9) = 2084 bytes past the first. It
  // stays inside the texture because PaintSkinComponent passes the clipped size.
  const uint8_t* last = t.destination + 4 * (size_t(entry.height - 1) * t.pitch + entry.width - 1);
  EngineLog().debug(LOGLINE_SKIN_PAINTED_LAYERS({}, {}, {}, {}) LOGLINE_SKIN_FIRST_TEXEL
                    "{:08X}" LOGLINE_SKIN_LAST_TEXEL "{:08X}",
                    i, entry.width, entry.height, layers, LoadBE32(t.destination), LoadBE32(last));
}

void Fail(char* message, const char* text) {
  if (message) CopyStringSafe(message, int32_t(kSkinMessageBytes), text);
}

// Writes a 32-bit source texel into the destination with its bytes reversed.
void Reversed(uint8_t* d, const uint8_t* s) {
  // Bytes 11 22 33 44 become 44 33 22 11, which turns a TGA texel stored blue, green, red, alpha
  // into the work texture's alpha-first order.
  d[0] = s[3];
  d[1] = s[2];
  d[2] = s[1];
  d[3] = s[0];
}

// A 32-bit image copied whole (as far as the target's room), each texel's
// bytes reversed; `missing` is the message when there is no image.
uint32_t CopyWholeImage(TgaImage* image, uint8_t* destination, uint32_t pitch, uint32_t width,
                        uint32_t height, char* message, const char* missing) {
  if (image == nullptr) {
    Fail(message, missing);
    return 0;
  }
  uint8_t* texels = LockTgaPixels(image);
  if (texels == nullptr || HeldImageTexelBytes(image) != 4) {
    return 0;
  }
  // The smaller size bounds both sides: reads stay within the image and writes within the target's
  // room. Source rows advance by the image's own width, destination rows by the pitch.
  const uint32_t w = std::min<uint32_t>(width, image->header.width),
                 h = std::min<uint32_t>(height, image->header.height);
  for (uint32_t r = 0; r < h; ++r)
    for (uint32_t c = 0; c < w; ++c)
      Reversed(destination + 4 * (size_t(r) * pitch + c), texels + 4 * (size_t(r) * image->header.width + c));
  return 1;
}

// Expands the one-byte third image through its palette. When keyed, a texel whose palette alpha is
// not above kKeyedPaletteAlpha is skipped, so what the texture already holds there stays visible.
uint32_t CopyPalette(uint8_t* destination, uint32_t pitch, uint32_t width, uint32_t height,
                     const SkinComponentEntry& entry, char* message, bool keyed) {
  TgaImage* third = GetHeldImage(entry.thirdImage);
  if (third == nullptr) {
    Fail(message, kSkinMessageNoThird);
    return 0;
  }
  uint8_t* texels = LockTgaPixels(third);
  uint8_t* palette = LockTgaPalette(third);
  uint32_t result = 0;
  if (texels == nullptr || palette == nullptr || HeldImageTexelBytes(third) != 1) {
    Fail(message, kSkinMessageThirdMissing);
  } else {
    const uint32_t w = std::min<uint32_t>(width, third->header.width),
                   h = std::min<uint32_t>(height, third->header.height);
    for (uint32_t r = 0; r < h; ++r)
      for (uint32_t c = 0; c < w; ++c) {
        // Each index selects a four-byte entry with alpha first; index 5 reads bytes 20 to 23.
        // Entries are copied unreversed, unlike the texels of 32-bit images.
        const uint8_t* p = palette + 4 * texels[size_t(r) * third->header.width + c];
        if (!keyed || p[0] > kKeyedPaletteAlpha) std::memcpy(destination + 4 * (size_t(r) * pitch + c), p, 4);
      }
    result = 1;
  }
  return result;
}

// A copy pass's walk: visit(i, target, entry, message) for every component
// whose flag is set and whose images are held, its target locked.
template <typename Visit>
void ForEachLockedComponent(CharacterSkin* skin, uint32_t indexOffset, uint32_t shift,
                            TgaFileHolder* SkinComponentEntry::*second, Visit visit) {
  AppearanceRecord* record = skin->appearanceRecord;
  if (record == nullptr) return;
  for (uint32_t i = 0; i < kSkinComponentCount; ++i) {
    if (skin->componentFlags[i] == 0) continue;
    // A copy of the entry, so visitors work on a snapshot and the record stays unchanged.
    const SkinComponentEntry entry = record->components[i];
    char message[kSkinMessageBytes];
    message[0] = 0;
    // Mended: a holder without an image counts as no holder.
    if (GetHeldImage(entry.baseImage) == nullptr || GetHeldImage(entry.*second) == nullptr) continue;
    // The offset picks the pass's pair of textures and the shift scales the position. In the
    // quarter pass (offset 4, shift 2) a component of texture 1 at (130, 64) goes to texture 5 at
    // (32, 16).
    const Target t = LockTarget(skin, entry.textureIndex + indexOffset, uint32_t(entry.x) >> shift,
                                uint32_t(entry.y) >> shift);
    if (t.texture == nullptr) continue;
    visit(i, t, entry, message);
    Unlock(t);
  }
}

// Pass 2, 3 or 4 for every component whose flag is set.
template <typename Copy>
void CopyPass(CharacterSkin* skin, uint32_t indexOffset, uint32_t shift,
              TgaFileHolder* SkinComponentEntry::*second, Copy copy) {
  // Passes the target's whole room as width and height, not the entry's size; the copy functions
  // then limit it to the size of their image.
  ForEachLockedComponent(skin, indexOffset, shift, second,
                         [&](uint32_t, const Target& t, const SkinComponentEntry& entry, char* message) {
                           copy(skin, t.destination, t.pitch, t.roomX, t.roomY, entry, message);
                         });
}

}  // namespace

// Modes 1 and 7 give 1; modes 0 and 8 give 0.
uint32_t IsPaintedSkinMode(uint32_t mode) { return mode >= 1 && mode <= 7 ? 1 : 0; }

void ComposeSkin(CharacterSkin* skin, AppearanceRecord* record, uint32_t mode) {
  if (skin == nullptr) return;
  // Counted before any check, so requests that return early are included.
  skin->composeRequests.fetch_add(1, std::memory_order_relaxed);
  if (record == nullptr || record->descriptor == nullptr) return;
  // This is the record's own mode, separate from the mode argument: this one decides whether and
  // how components are painted, the argument decides which components take part.
  if (record->descriptor->Mode() == 0) return;
  // All flags are set first because the modes below only clear some; flags left from an earlier
  // composition must not carry over.
  for (uint32_t& flag : skin->componentFlags) flag = 1;
  skin->compositionMode = mode;
  if (mode == 0) {
    for (int i : {1, 3, 4}) skin->componentFlags[i] = 0;
  } else if (mode == 1) {
    for (int i : {0, 2, 5, 6}) skin->componentFlags[i] = 0;
  } else if (mode >= kSkinCompositionModes) {
    return;
  }
  const uint32_t start = GetTickCount();
  // The painter and the copy passes take the record from the skin, so it must be stored before the
  // first of them runs.
  skin->appearanceRecord = record;
  for (int32_t i = 0; i < int32_t(kSkinComponentCount); ++i)
    if (skin->componentFlags[i]) PaintSkinComponent(skin, i);
  CopySkinHalfDetailPass(skin);
  CopySkinQuarterPass(skin);
  CopySkinHalfFourthPass(skin);
  // The unsigned 32-bit difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
  // 0x10 gives 32 ms.
  gSkinComposeTicks.fetch_add(uint32_t(GetTickCount() - start), std::memory_order_relaxed);
}

void PaintSkinComponent(CharacterSkin* skin, int32_t i) {
  AppearanceRecord* record = skin->appearanceRecord;
  if (record == nullptr || i < 0 || uint32_t(i) >= kSkinComponentCount) return;
  // Taken by value because the size is clipped further down; the record keeps the full size for
  // later compositions.
  SkinComponentEntry entry = record->components[i];
  char message[kSkinMessageBytes];
  message[0] = 0;
  if (GetHeldImage(entry.baseImage) == nullptr) return;
  const Target t = LockTarget(skin, entry.textureIndex, entry.x, entry.y);
  if (t.texture == nullptr) {
    EngineLog().warn("skin: component {} at ({}, {}) lies outside its work texture {}; it is not painted", i,
                     entry.x, entry.y, entry.textureIndex);
    return;
  }
  // Mended: the component is clipped to the texture and to its base image,
  // whose rows it would otherwise read past their end.
  const uint32_t width = std::min<uint32_t>({entry.width, t.roomX, GetHeldImageWidth(entry.baseImage)});
  // A component 128 wide at x = 200 in a 256-texel texture has 56 texels of room, so its width
  // becomes 56. Height follows the same rule.
  const uint32_t height = std::min<uint32_t>({entry.height, t.roomY, GetHeldImageHeight(entry.baseImage)});
  if (width != entry.width || height != entry.height)
    EngineLog().warn(
        "skin: component {} of {} x {} texels is clipped to {} x {} by its base image ({} x {}) "
        "and its work texture",
        i, entry.width, entry.height, width, height, GetHeldImageWidth(entry.baseImage),
        GetHeldImageHeight(entry.baseImage));
  entry.width = uint16_t(width);
  entry.height = uint16_t(height);
  // Outside modes 1 to 7 nothing is painted, but the lock is still released below. The log reads
  // texels back through the target, so it has to run before Unlock.
  if (IsPaintedSkinMode(record->descriptor->Mode())) {
    PaintPaletteComponent(skin, entry, t.destination, message, t.pitch);
    LogPaintedComponent(entry, i, t);
  }
  Unlock(t);
}

// Copies a detail texel only where the base image's palette alpha is above kMaskedDetailAlpha, so
// the base acts as a stencil. The base is sampled at every second column and at a row step taken
// from the ratio of the two heights.
uint32_t CopyMaskedDetailImage(CharacterSkin*, uint8_t* destination, uint32_t pitch, uint32_t width,
                               uint32_t height, const SkinComponentEntry& entry, char* message) {
  TgaImage* base = GetHeldImage(entry.baseImage);
  TgaImage* detail = GetHeldImage(entry.detailImage);
  if (base == nullptr) {
    Fail(message, kSkinMessageNoBase);
    return 0;
  }
  if (detail == nullptr) {
    Fail(message, kSkinMessageNoDetail);
    return 0;
  }
  uint8_t* palette = LockTgaPalette(base);
  uint8_t* baseTexels = LockTgaPixels(base);
  uint8_t* detailTexels = LockTgaPixels(detail);
  uint32_t result = 0;
  // Mended: a detail image of no height would divide the row step by zero.
  if (palette && baseTexels && detailTexels && detail->header.height > 0 && HeldImageTexelBytes(base) == 1 &&
      HeldImageTexelBytes(detail) == 4) {
    const uint64_t baseTexelCount = uint64_t(base->header.width) * base->header.height;
    // A base of 256 x 256 over a detail image 128 high gives (256 / 128) * 256 = 512 texels, which
    // is two base rows for each detail row.
    const uint64_t rowStep = uint64_t(base->header.height / detail->header.height) * base->header.width;
    const uint32_t w = std::min<uint32_t>(width, detail->header.width),
                   h = std::min<uint32_t>(height, detail->header.height);
    for (uint32_t r = 0; r < h; ++r)
      for (uint32_t c = 0; c < w; ++c) {
        // With a row step of 512, detail texel (c = 5, r = 3) looks at base texel 3 * 512 + 10 =
        // 1546.
        const uint64_t at = r * rowStep + 2 * uint64_t(c);
        if (at >= baseTexelCount) break;  // mended: the base is not read past its end
        const uint8_t* p = palette + 4 * baseTexels[at];
        if (p[0] > kMaskedDetailAlpha)
          Reversed(destination + 4 * (size_t(r) * pitch + c),
                   detailTexels + 4 * (size_t(r) * detail->header.width + c));
      }
    result = 1;
  }
  return result;
}

// The unmasked form: the base image must be held, but its texels are not consulted and every
// detail texel within the room is copied.
uint32_t CopyDetailImage(CharacterSkin*, uint8_t* destination, uint32_t pitch, uint32_t width,
                         uint32_t height, const SkinComponentEntry& entry, char* message) {
  if (GetHeldImage(entry.baseImage) == nullptr) {
    Fail(message, kSkinMessageNoBase);
    return 0;
  }
  return CopyWholeImage(GetHeldImage(entry.detailImage), destination, pitch, width, height, message,
                        kSkinMessageNoDetail);
}

uint32_t CopyKeyedPaletteImage(CharacterSkin*, uint8_t* destination, uint32_t pitch, uint32_t width,
                               uint32_t height, const SkinComponentEntry& entry, char* message) {
  return CopyPalette(destination, pitch, width, height, entry, message, true);
}

uint32_t CopyPaletteImage(CharacterSkin*, uint8_t* destination, uint32_t pitch, uint32_t width,
                          uint32_t height, const SkinComponentEntry& entry, char* message) {
  return CopyPalette(destination, pitch, width, height, entry, message, false);
}

uint32_t CopyFourthImage(CharacterSkin*, uint8_t* destination, uint32_t pitch, uint32_t width,
                         uint32_t height, const SkinComponentEntry& entry, char* message) {
  return CopyWholeImage(GetHeldImage(entry.fourthImage), destination, pitch, width, height, message,
                        kSkinMessageNoFourth);
}

void CopySkinHalfDetailPass(CharacterSkin* skin) {
  const bool painted = skin->appearanceRecord && skin->appearanceRecord->descriptor &&
                       IsPaintedSkinMode(skin->appearanceRecord->descriptor->Mode());
  // In a painted mode the detail image is copied whole; otherwise the base image's alpha masks it.
  // Offset 2 and shift 1 select the half-size textures.
  CopyPass(skin, 2, 1, &SkinComponentEntry::detailImage, painted ? &CopyDetailImage : &CopyMaskedDetailImage);
}

void CopySkinQuarterPass(CharacterSkin* skin) {
  ForEachLockedComponent(skin, 4, 2, &SkinComponentEntry::thirdImage,
                         [&](uint32_t i, const Target& t, const SkinComponentEntry& entry, char* message) {
                           // Component 2 alone is keyed, so its low-alpha texels leave what
                           // components 0 and 1, visited earlier, put into the same texture.
                           if (i == 2)
                             CopyKeyedPaletteImage(skin, t.destination, t.pitch, t.roomX, t.roomY, entry,
                                                   message);
                           else
                             CopyPaletteImage(skin, t.destination, t.pitch, t.roomX, t.roomY, entry, message);
                         });
}

void CopySkinHalfFourthPass(CharacterSkin* skin) {
  CopyPass(skin, 6, 1, &SkinComponentEntry::detailImage, &CopyFourthImage);
}
