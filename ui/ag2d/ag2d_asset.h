// 'AG2D' assets: the binary image of one 2D animation (named entries that
// screens attach their objects to, one channel descriptor per animated
// element, the keys of each channel, the last frame) and the holder that
// owns or references one image.
//
// Two layouts exist. The magic layout begins with 'AG2D' and stores every
// multi-byte field big-endian; its 16-bit version selects the descriptor
// form (0: 128-byte descriptors with an inline short key pair; 1: 24-byte
// descriptors referencing a short or long key pair). The legacy layout has
// no magic, stores its fields little-endian and describes each channel by
// typed key tracks. Any first word other than 'AG2D' means legacy.
//
// The image stays byte for byte as loaded: no address is written into it
// and nothing is swapped. Offsets stay offsets from the start of the image
// and are resolved on every read through the bounds-checked views of
// base/blob.h (Ag2dImage); each layout is read in its own byte order. What
// the original fix-up did to the image is one validation pass here: every
// count, table, stride, key reference, parent index, track type, key and
// next-key index is checked against the image's size before the holder is
// marked prepared; an image that fails leaves the holder empty. Preparing
// the same image again validates it again and changes nothing.
//
// A holder belongs to the thread of the screen that made it; nothing locks.
#pragma once

#include <cstdint>

#include "base/blob.h"

// The layouts' fixed offsets and strides.
namespace ag2d_layout {

inline constexpr uint32_t kMagic = 0x41473244;  // 'AG2D' read big-endian
inline constexpr uint32_t kHeaderBytes = 48;
inline constexpr uint32_t kNameBytes = 16;
inline constexpr uint32_t kEntryBytes = 32;

// Magic header.
inline constexpr uint32_t kVersion = 8;  // u16
inline constexpr uint32_t kEndFrame = 12;
inline constexpr uint32_t kNameCount = 16;
inline constexpr uint32_t kNameTable = 20;
inline constexpr uint32_t kEntryCount = 24;
inline constexpr uint32_t kEntryTable = 28;
inline constexpr uint32_t kChannelCount = 32;
inline constexpr uint32_t kDescriptorTable = 36;

// Legacy header.
inline constexpr uint32_t kLegacyEntryCount = 16;
inline constexpr uint32_t kLegacyEntryTable = 20;
inline constexpr uint32_t kLegacyNameCount = 24;
inline constexpr uint32_t kLegacyNameTable = 28;
inline constexpr uint32_t kLegacyChannelCount = 32;
inline constexpr uint32_t kLegacyDescriptorTable = 40;
inline constexpr uint32_t kLegacyEndFrame = 44;

// Entry.
inline constexpr uint32_t kEntryParamA = 0;
inline constexpr uint32_t kEntryParamB = 4;
inline constexpr uint32_t kEntryNameIndex = 8;
inline constexpr uint32_t kEntryChannelIndex = 12;

// Magic descriptor.
inline constexpr uint32_t kDescriptorV0Bytes = 128;
inline constexpr uint32_t kDescriptorV1Bytes = 24;
inline constexpr uint32_t kDescriptorOtherBytes = 16;  // versions other than 0 and 1
inline constexpr uint32_t kAnimFlags = 0;
inline constexpr uint32_t kKind = 6;          // s16
inline constexpr uint32_t kParentIndex = 10;  // s16
inline constexpr uint32_t kChannelData = 12;
inline constexpr uint32_t kKeyForm = 16;         // v1, u8
inline constexpr uint32_t kKeyPairRef = 20;      // v1
inline constexpr uint32_t kInlineStartKey = 16;  // v0
inline constexpr uint32_t kInlineEndKey = 72;    // v0
inline constexpr uint32_t kInlinePosition =
    20;  // v0: the inline start key's position, as the track channel reads it

// Keys.
inline constexpr uint32_t kShortKeyBytes = 56;
inline constexpr uint32_t kLongKeyBytes = 108;
inline constexpr uint8_t kKeyFormShort = 0;
inline constexpr uint8_t kKeyFormLong = 1;
// Fields of both forms.
inline constexpr uint32_t kKeyFrame = 0;
inline constexpr uint32_t kKeyPosition = 4;
inline constexpr uint32_t kKeyRotation = 12;
inline constexpr uint32_t kKeyScale = 16;
inline constexpr uint32_t kKeyColour = 24;  // corner 0
// Short key.
inline constexpr uint32_t kShortSignedPair = 30;
inline constexpr uint32_t kShortExtraBytes = 32;
inline constexpr uint32_t kShortExtraFloat = 36;
inline constexpr uint32_t kShortPairA = 40;
inline constexpr uint32_t kShortPairB = 48;
// Long key.
inline constexpr uint32_t kLongSignedPair = 42;
inline constexpr uint32_t kLongExtraBytes = 44;
inline constexpr uint32_t kLongExtraFloat = 48;
inline constexpr uint32_t kLongPairA = 52;
inline constexpr uint32_t kLongPairB = 60;
inline constexpr uint32_t kLongPairC = 68;
inline constexpr uint32_t kLongAnchor = 76;
inline constexpr uint32_t kLongOutHandle = 84;
inline constexpr uint32_t kLongInHandle = 92;
inline constexpr uint32_t kLongKeyFlags = 100;
inline constexpr uint32_t kLongKeyWord = 104;

// Track keys of the magic layout's key tracks.
inline constexpr uint32_t kTrackKeyFrame = 0;
inline constexpr uint32_t kTrackKeyNext = 8;     // s32: words from the track's start; 0 or less: last key
inline constexpr uint32_t kTrackKeyValues = 12;  // the value words

// Legacy descriptor, track and key.
inline constexpr uint32_t kLegacyDescriptorBytes = 16;
inline constexpr uint32_t kLegacyTrackCount = 0;
inline constexpr uint32_t kLegacyParentIndex = 4;
inline constexpr uint32_t kLegacyTrackArray = 8;
inline constexpr uint32_t kTrackBytes = 16;
inline constexpr uint32_t kTrackFirstKey = 0;
inline constexpr uint32_t kTrackEnd = 4;
inline constexpr uint32_t kTrackType = 8;
inline constexpr uint32_t kLastTrackType = 16;
inline constexpr uint32_t kLegacyKeyBytes = 16;
inline constexpr uint32_t kLegacyKeyFrame = 8;

}  // namespace ag2d_layout

// animFlags bits and key flags.
namespace ag2d_flags {
inline constexpr uint32_t kPosition = 0x1;
inline constexpr uint32_t kScale = 0x2;
inline constexpr uint32_t kColour = 0x4;
inline constexpr uint32_t kRotation = 0x8;
inline constexpr uint32_t kExtra = 0x10;
inline constexpr uint32_t kPairA = 0x20;
inline constexpr uint32_t kPairB = 0x40;
inline constexpr uint32_t kPairC = 0x200;
inline constexpr uint32_t kSecondCornerColour = 0x400;
inline constexpr uint32_t kThirdCornerColour = 0x800;
inline constexpr uint32_t kFourthCornerColour = 0x1000;
inline constexpr uint32_t kCornerColours = kSecondCornerColour | kThirdCornerColour | kFourthCornerColour;
inline constexpr uint32_t kCurveEnd =
    0x2000;  // kind 2: the curve ends at the end key; tracks: anchors in the keys
inline constexpr uint32_t kOutHandle = 0x4000;      // tracks
inline constexpr uint32_t kInHandle = 0x8000;       // tracks
inline constexpr uint32_t kKeyFlagWords = 0x10000;  // tracks
// Key flags (word 0 of keyFlags).
inline constexpr uint32_t kPerCornerColours = 0x1;
inline constexpr uint32_t kCurvedPosition = 0x2;
}  // namespace ag2d_flags

struct Ag2dAssetHolder {
  uint32_t owned = 1;       // the holder allocated data and frees it
  uint32_t prepared = 0;    // the image passed its validation
  uint8_t* data = nullptr;  // the image
  uint32_t capacity = 0;    // bytes of the data block (set by screens that unpack into it)
  uint32_t size = 0;        // bytes of the image, against which it was validated
  // Legacy layout: 1 when the validation found every track's key frames in
  // non-decreasing order, so that a key search may stop at the first key
  // at or after the time.
  uint32_t keysInOrder = 0;
};

// A read-only view of a holder's image. Reads outside the image answer 0;
// after validation every read the player makes lies inside.
class Ag2dImage {
 public:
  Ag2dImage() = default;
  Ag2dImage(const uint8_t* data, uint32_t size);
  explicit Ag2dImage(const Ag2dAssetHolder* holder);

  bool Magic() const { return magic_; }
  bool Empty() const { return view_.empty(); }
  const ByteView& View() const { return view_; }
  bool Has(uint64_t offset, uint64_t count) const {
    return offset <= view_.size() && count <= view_.size() - offset;
  }

  // Multi-byte fields in the layout's own order (big-endian for the magic
  // layout, little-endian for the legacy one).
  // Inline: the evaluators read the image word by word.
  uint32_t Word(uint32_t offset) const {
    if (!Has(offset, 4)) return 0;
    const uint8_t* p = view_.data() + offset;
    return magic_ ? LoadBE32(p) : LoadLE32(p);
  }
  int32_t SWord(uint32_t offset) const { return int32_t(Word(offset)); }
  float Float(uint32_t offset) const {
    if (!Has(offset, 4)) return 0.0f;
    const uint8_t* p = view_.data() + offset;
    return magic_ ? LoadBEFloat(p) : LoadLEFloat(p);
  }
  // Big-endian fields whatever the layout (the magic layout's 16-bit
  // fields, the colour block's 16-bit field).
  uint32_t BE32(uint32_t offset) const { return Has(offset, 4) ? LoadBE32(view_.data() + offset) : 0; }
  float BEFloat(uint32_t offset) const { return Has(offset, 4) ? LoadBEFloat(view_.data() + offset) : 0.0f; }
  uint16_t BE16(uint32_t offset) const { return Has(offset, 2) ? LoadBE16(view_.data() + offset) : 0; }
  uint8_t U8(uint32_t offset) const { return Has(offset, 1) ? view_.data()[offset] : 0; }
  const char* Name(uint32_t offset) const { return reinterpret_cast<const char*>(view_.data() + offset); }

  // Header fields of either layout.
  int32_t EndFrame() const;
  int32_t NameCount() const;
  uint32_t NameTable() const;
  int32_t EntryCount() const;
  uint32_t EntryTable() const;
  int32_t ChannelCount() const;
  uint32_t DescriptorTable() const;
  uint16_t Version() const { return magic_ ? BE16(ag2d_layout::kVersion) : 0; }

 private:
  ByteView view_;
  bool magic_ = false;
};

// Loads size bytes from source into the holder: into destination when one
// is given (not owned; it must hold size bytes), else into a new array
// block (owned), then prepares it. A null source or size 0 does nothing; a
// block that cannot be had leaves the holder empty.
void Ag2dHolderLoad(Ag2dAssetHolder* holder, const uint8_t* source, uint32_t size, uint8_t* destination);
// Prepares the image of size bytes already in the holder's data (a screen
// that unpacked a pack entry into the holder's block): the validation of
// its layout, then the prepared flag; an image that fails is left unprepared.
void Ag2dAssetPrepare(Ag2dAssetHolder* holder, uint32_t size);
// Frees an owned block; data null, prepared, capacity and size 0; the owned
// flag keeps its value.
void Ag2dAssetRelease(Ag2dAssetHolder* holder);
// The validation passes (the magic layout's and the legacy layout's): 1 when
// the image is sound, else 0. The image is not changed.
uint32_t Ag2dFixUpAsset(const Ag2dAssetHolder* holder);
uint32_t Ag2dFixUpLegacyAsset(const Ag2dAssetHolder* holder);

// Queries; a holder whose prepared flag is 0 or whose data is null is empty.
bool Ag2dHolderEmpty(const Ag2dAssetHolder* holder);
int32_t Ag2dEntryCount(const Ag2dAssetHolder* holder);
// The entry's name index; -1 when the holder is empty or i is out of range.
int32_t Ag2dEntryNameIndex(const Ag2dAssetHolder* holder, int32_t i);
// The entry's name (NUL-terminated within its 16 bytes), or null.
const char* Ag2dEntryLookup(const Ag2dAssetHolder* holder, int32_t i);
// 1 when the entry's channel has per-corner colours, else 0.
int32_t Ag2dEntryUsesCornerColours(const Ag2dAssetHolder* holder, int32_t i);
// The offset of channel descriptor i of a magic-layout image (version 0 or
// 1), or 0 when there is none.
uint32_t Ag2dGetChannelDescriptor(const Ag2dImage& asset, int32_t i);
