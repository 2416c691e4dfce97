#include "ui/ag2d/ag2d_asset.h"

#include "engine/core/engine_heap.h"
#include "engine/foundation/heap_new.h"

using namespace ag2d_layout;
namespace F = ag2d_flags;

// ----- the image view -----

Ag2dImage::Ag2dImage(const uint8_t* data, uint32_t size) : view_(data, size) {
  magic_ = view_.Has(0, 4) && LoadBE32(view_.data()) == kMagic;
}

Ag2dImage::Ag2dImage(const Ag2dAssetHolder* holder)
    : Ag2dImage(holder ? holder->data : nullptr, holder ? holder->size : 0) {}

int32_t Ag2dImage::EndFrame() const { return SWord(magic_ ? kEndFrame : kLegacyEndFrame); }
int32_t Ag2dImage::NameCount() const { return SWord(magic_ ? kNameCount : kLegacyNameCount); }
uint32_t Ag2dImage::NameTable() const { return Word(magic_ ? kNameTable : kLegacyNameTable); }
int32_t Ag2dImage::EntryCount() const { return SWord(magic_ ? kEntryCount : kLegacyEntryCount); }
uint32_t Ag2dImage::EntryTable() const { return Word(magic_ ? kEntryTable : kLegacyEntryTable); }
int32_t Ag2dImage::ChannelCount() const { return SWord(magic_ ? kChannelCount : kLegacyChannelCount); }
uint32_t Ag2dImage::DescriptorTable() const {
  return Word(magic_ ? kDescriptorTable : kLegacyDescriptorTable);
}

// ----- validation -----

namespace {

// A table of count records of stride bytes inside the image, after the
// header (an empty table is not read, wherever its offset points). Tables
// never start at offset 0, so a record's offset of 0 can mean none.
bool TableFits(const Ag2dImage& image, int32_t count, uint32_t table, uint32_t stride) {
  if (count < 0) return false;
  return count == 0 || (table >= kHeaderBytes && image.Has(table, uint64_t(uint32_t(count)) * stride));
}

// The header, the name table (every name terminated within its record) and
// the entry table, common to both layouts.
bool NamesAndEntriesFit(const Ag2dImage& image) {
  if (!image.Has(0, kHeaderBytes)) return false;
  const int32_t names = image.NameCount();
  const uint32_t nameTable = image.NameTable();
  if (!TableFits(image, names, nameTable, kNameBytes)) return false;
  for (int32_t n = 0; n < names; ++n) {
    const uint32_t at = nameTable + uint32_t(n) * kNameBytes;
    bool terminated = false;
    for (uint32_t k = 0; k < kNameBytes && !terminated; ++k) terminated = image.U8(at + k) == 0;
    if (!terminated) return false;
  }
  return TableFits(image, image.EntryCount(), image.EntryTable(), kEntryBytes) && image.ChannelCount() >= 0;
}

bool ParentFits(int32_t parent, int32_t channels) {
  return parent == -1 || (parent >= 0 && parent < channels);
}

// The value words a key of a version-0 track holds for the channel's flags.
uint32_t LinearTrackWords(uint32_t flags) {
  uint32_t n = 0;
  if (flags & F::kPosition) n += 2;
  if (flags & F::kRotation) n += 1;
  if (flags & F::kScale) n += 2;
  if (flags & F::kColour) n += 2;
  if (flags & F::kExtra) n += 2;
  if (flags & (F::kPairA | F::kPairB)) n += 4;
  return n;
}

// The value words the version-1 evaluation reads from a key pair whose
// current key has the key flags keyFlags (see ag2d_track.cpp).
uint32_t CurvedTrackWords(uint32_t flags, uint32_t keyFlags) {
  uint32_t n = 0;
  if (flags & F::kKeyFlagWords) n += 2;
  const uint32_t curvePairs =
      ((flags & F::kCurveEnd) ? 2 : 0) + ((flags & F::kOutHandle) ? 2 : 0) + ((flags & F::kInHandle) ? 2 : 0);
  if (keyFlags & F::kCurvedPosition) {
    if (flags & F::kPosition) n += 2;
    n += curvePairs;
  } else if (flags & F::kPosition) {
    n += 2 + curvePairs;
  }
  if (flags & F::kRotation) n += 1;
  if (flags & F::kScale) n += 2;
  if (flags & F::kColour) {
    n += 2;
    if (keyFlags & F::kPerCornerColours) {
      for (uint32_t corner : {F::kSecondCornerColour, F::kThirdCornerColour, F::kFourthCornerColour})
        if (flags & corner) n += 1;
    }
  }
  if (flags & F::kExtra) n += 2;
  if (flags & F::kPairA) n += 2;
  if (flags & F::kPairB) n += 2;
  if (flags & F::kPairC) n += 2;
  return n;
}

// A channel's key track: the chain of keys from the descriptor's
// channelData, each next key after the one before it, every key holding the
// value words its pair reads. channelFlags is the key flags word the
// evaluation uses when the keys carry none (the bind pose's).
bool KeyTrackFits(const Ag2dImage& image, uint32_t descriptor, uint16_t version, uint32_t channelFlags,
                  bool longStartKey) {
  const uint32_t flags = image.Word(descriptor + kAnimFlags);
  const uint32_t start = image.Word(descriptor + kChannelData);
  if (start < kHeaderBytes) return false;
  uint32_t key = start;
  for (;;) {
    if (!image.Has(key, kTrackKeyValues)) return false;
    uint32_t words = 0;
    if (version == 0) {
      words = LinearTrackWords(flags);
    } else {
      uint32_t keyFlags = channelFlags;
      if (flags & F::kKeyFlagWords) {
        if (!image.Has(key + kTrackKeyValues, 4)) return false;
        keyFlags = image.Word(key + kTrackKeyValues);
      }
      words = CurvedTrackWords(flags, keyFlags);
      // A curved key without all three curve pairs reads the missing ones
      // from the start key, taken as a long key.
      const uint32_t allCurve = F::kCurveEnd | F::kOutHandle | F::kInHandle;
      if ((keyFlags & F::kCurvedPosition) && (flags & allCurve) != allCurve && !longStartKey) return false;
    }
    const uint64_t valueBytes = uint64_t(words) * 4;
    if (!image.Has(uint64_t(key) + kTrackKeyValues, valueBytes)) return false;
    const int32_t next = image.SWord(key + kTrackKeyNext);
    if (next <= 0) return true;
    const uint64_t nextKey = uint64_t(start) + uint64_t(uint32_t(next)) * 4;
    // The chain only runs forward: the walk (and the cursor) always ends.
    if (nextKey <= key || !image.Has(nextKey, kTrackKeyValues) ||
        !image.Has(nextKey + kTrackKeyValues, valueBytes))
      return false;
    key = uint32_t(nextKey);
  }
}

}  // namespace

uint32_t Ag2dFixUpAsset(const Ag2dAssetHolder* holder) {
  const Ag2dImage image(holder);
  if (!image.Magic() || !NamesAndEntriesFit(image)) return 0;
  const uint16_t version = image.Version();
  const int32_t channels = image.ChannelCount();
  const uint32_t table = image.DescriptorTable();
  const uint32_t stride =
      version == 0 ? kDescriptorV0Bytes : (version == 1 ? kDescriptorV1Bytes : kDescriptorOtherBytes);
  if (!TableFits(image, channels, table, stride)) return 0;
  // Descriptors of other versions are never read (no descriptor is handed
  // out for them).
  if (version > 1) return 1;
  for (int32_t k = 0; k < channels; ++k) {
    const uint32_t d = table + uint32_t(k) * stride;
    if (!ParentFits(int16_t(image.BE16(d + kParentIndex)), channels)) return 0;
    const int16_t kind = int16_t(image.BE16(d + kKind));
    uint32_t channelFlags = 0;
    bool longStartKey = false;
    if (version == 1) {
      const uint8_t form = image.U8(d + kKeyForm);
      const uint32_t ref = image.Word(d + kKeyPairRef);
      // Only kind 2 reads the end key, which follows the start key.
      const uint32_t keys = kind == 2 ? 2 : 1;
      if (form == kKeyFormShort || form == kKeyFormLong) {
        const uint32_t keyBytes = form == kKeyFormShort ? kShortKeyBytes : kLongKeyBytes;
        if (ref < kHeaderBytes || !image.Has(ref, uint64_t(keyBytes) * keys)) return 0;
        if (form == kKeyFormLong) channelFlags = image.Word(ref + kLongKeyFlags);
      }
      longStartKey = ref >= kHeaderBytes && image.Has(ref, kLongKeyBytes);
    }
    if (kind > 2 && !KeyTrackFits(image, d, version, channelFlags, longStartKey)) return 0;
  }
  return 1;
}

uint32_t Ag2dFixUpLegacyAsset(const Ag2dAssetHolder* holder) {
  const Ag2dImage image(holder);
  if (image.Magic() || !NamesAndEntriesFit(image)) return 0;
  const int32_t channels = image.ChannelCount();
  const uint32_t table = image.DescriptorTable();
  if (!TableFits(image, channels, table, kLegacyDescriptorBytes)) return 0;
  for (int32_t k = 0; k < channels; ++k) {
    const uint32_t d = table + uint32_t(k) * kLegacyDescriptorBytes;
    if (!ParentFits(image.SWord(d + kLegacyParentIndex), channels)) return 0;
    const int32_t tracks = image.SWord(d + kLegacyTrackCount);
    if (tracks <= 0) continue;
    const uint32_t array = image.Word(d + kLegacyTrackArray);
    if (!TableFits(image, tracks, array, kTrackBytes)) return 0;
    for (int32_t t = 0; t < tracks; ++t) {
      const uint32_t track = array + uint32_t(t) * kTrackBytes;
      if (image.Word(track + kTrackType) > kLastTrackType) return 0;
      const uint32_t first = image.Word(track + kTrackFirstKey);
      const uint32_t end = image.Word(track + kTrackEnd);
      if (!image.Has(first, 0) || !image.Has(end, 0)) return 0;
      // Every key that starts before the end is read whole.
      if (first < end && !image.Has(first, (uint64_t(end - first) + kLegacyKeyBytes - 1) / kLegacyKeyBytes *
                                               kLegacyKeyBytes))
        return 0;
    }
  }
  return 1;
}

// ----- the holder -----

namespace {

// Of a validated legacy image: 1 when the frames of every track's keys
// never decrease.
uint32_t LegacyKeysInOrder(const Ag2dImage& image) {
  const int32_t channels = image.ChannelCount();
  const uint32_t table = image.DescriptorTable();
  for (int32_t k = 0; k < channels; ++k) {
    const uint32_t d = table + uint32_t(k) * kLegacyDescriptorBytes;
    const int32_t tracks = image.SWord(d + kLegacyTrackCount);
    const uint32_t array = image.Word(d + kLegacyTrackArray);
    for (int32_t t = 0; t < tracks; ++t) {
      const uint32_t track = array + uint32_t(t) * kTrackBytes;
      const uint32_t end = image.Word(track + kTrackEnd);
      uint32_t key = image.Word(track + kTrackFirstKey);
      if (key >= end) continue;
      int32_t frame = image.SWord(key + kLegacyKeyFrame);
      for (key += kLegacyKeyBytes; key < end; key += kLegacyKeyBytes) {
        const int32_t next = image.SWord(key + kLegacyKeyFrame);
        if (next < frame) return 0;
        frame = next;
      }
    }
  }
  return 1;
}

void Prepare(Ag2dAssetHolder* holder) {
  holder->prepared = 0;
  holder->keysInOrder = 0;
  const Ag2dImage image(holder);
  const uint32_t sound = image.Magic() ? Ag2dFixUpAsset(holder) : Ag2dFixUpLegacyAsset(holder);
  holder->prepared = sound;
  if (sound && !image.Magic()) holder->keysInOrder = LegacyKeysInOrder(image);
}

}  // namespace

void Ag2dHolderLoad(Ag2dAssetHolder* holder, const uint8_t* source, uint32_t size, uint8_t* destination) {
  if (!holder || !source || size == 0) return;
  Ag2dAssetRelease(holder);
  if (destination) {
    holder->owned = 0;
    holder->data = destination;
  } else {
    holder->data = static_cast<uint8_t*>(NewArrayBlock(size));
    holder->owned = 1;
    if (!holder->data) return;
  }
  CopyBytes(holder->data, source, size);
  holder->size = size;
  Prepare(holder);
}

void Ag2dAssetPrepare(Ag2dAssetHolder* holder, uint32_t size) {
  if (!holder) return;
  holder->size = holder->data ? size : 0;
  Prepare(holder);
}

void Ag2dAssetRelease(Ag2dAssetHolder* holder) {
  if (!holder) return;
  if (holder->owned && holder->data) HeapFree(holder->data, kAllocArray);
  holder->data = nullptr;
  holder->prepared = 0;
  holder->capacity = 0;
  holder->size = 0;
  holder->keysInOrder = 0;
}

bool Ag2dHolderEmpty(const Ag2dAssetHolder* holder) {
  return !holder || holder->prepared == 0 || holder->data == nullptr;
}

int32_t Ag2dEntryCount(const Ag2dAssetHolder* holder) {
  if (Ag2dHolderEmpty(holder)) return 0;
  return Ag2dImage(holder).EntryCount();
}

int32_t Ag2dEntryNameIndex(const Ag2dAssetHolder* holder, int32_t i) {
  if (Ag2dHolderEmpty(holder)) return -1;
  const Ag2dImage image(holder);
  if (i < 0 || i >= image.EntryCount()) return -1;
  return image.SWord(image.EntryTable() + uint32_t(i) * kEntryBytes + kEntryNameIndex);
}

const char* Ag2dEntryLookup(const Ag2dAssetHolder* holder, int32_t i) {
  const int32_t n = Ag2dEntryNameIndex(holder, i);
  if (n == -1) return nullptr;
  const Ag2dImage image(holder);
  if (n < 0 || n >= image.NameCount()) return nullptr;
  return image.Name(image.NameTable() + uint32_t(n) * kNameBytes);
}

int32_t Ag2dEntryUsesCornerColours(const Ag2dAssetHolder* holder, int32_t i) {
  if (Ag2dHolderEmpty(holder)) return 0;
  const Ag2dImage image(holder);
  if (i < 0 || i >= image.EntryCount()) return 0;
  const int32_t channel = image.SWord(image.EntryTable() + uint32_t(i) * kEntryBytes + kEntryChannelIndex);
  if (channel < 0 || channel >= image.ChannelCount()) return 0;
  if (image.Magic()) {
    const uint32_t d = Ag2dGetChannelDescriptor(image, channel);
    return d != 0 && (image.Word(d + kAnimFlags) & F::kCornerColours) ? 1 : 0;
  }
  const uint32_t d = image.DescriptorTable() + uint32_t(channel) * kLegacyDescriptorBytes;
  const int32_t tracks = image.SWord(d + kLegacyTrackCount);
  const uint32_t array = image.Word(d + kLegacyTrackArray);
  for (int32_t t = 0; t < tracks; ++t) {
    const uint32_t track = array + uint32_t(t) * kTrackBytes;
    if (image.Word(track + kTrackType) != 16) continue;
    // Only the first flag track counts.
    const uint32_t end = image.Word(track + kTrackEnd);
    for (uint32_t key = image.Word(track + kTrackFirstKey); key < end; key += kLegacyKeyBytes)
      if (image.Word(key) & F::kPerCornerColours) return 1;
    return 0;
  }
  return 0;
}

uint32_t Ag2dGetChannelDescriptor(const Ag2dImage& asset, int32_t i) {
  if (asset.Empty() || i < 0 || i >= asset.ChannelCount()) return 0;
  const uint16_t version = asset.Version();
  // Versions other than 0 and 1 have no descriptor form the player knows.
  if (version > 1) return 0;
  const uint32_t stride = version == 0 ? kDescriptorV0Bytes : kDescriptorV1Bytes;
  return asset.DescriptorTable() + uint32_t(i) * stride;
}
