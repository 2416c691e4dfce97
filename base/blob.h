// Bounds-checked access to loaded bytes with the byte order spelled out.
//
// Everything that comes from a file, a save or a peer is read through these:
// a ByteView never reads outside its bytes, and a ByteReader turns any
// overrun into a sticky failure that the caller checks once at the end.
// Fixed-size record images (std::array) use the Load/Store helpers, whose
// offsets are known at compile time or checked by the record's own code.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// Raw loads and stores on pointers the caller has already bounds-checked.

inline uint16_t LoadBE16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t LoadBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint64_t LoadBE64(const uint8_t* p) { return (uint64_t(LoadBE32(p)) << 32) | LoadBE32(p + 4); }
inline uint16_t LoadLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t LoadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t LoadLE64(const uint8_t* p) {
  return uint64_t(LoadLE32(p)) | (uint64_t(LoadLE32(p + 4)) << 32);
}
inline float LoadBEFloat(const uint8_t* p) { return std::bit_cast<float>(LoadBE32(p)); }
inline float LoadLEFloat(const uint8_t* p) { return std::bit_cast<float>(LoadLE32(p)); }

inline void StoreBE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
inline void StoreBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
inline void StoreBE64(uint8_t* p, uint64_t v) {
  StoreBE32(p, uint32_t(v >> 32));
  StoreBE32(p + 4, uint32_t(v));
}
inline void StoreLE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void StoreLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline void StoreLE64(uint8_t* p, uint64_t v) {
  StoreLE32(p, uint32_t(v));
  StoreLE32(p + 4, uint32_t(v >> 32));
}
inline void StoreBEFloat(uint8_t* p, float v) { StoreBE32(p, std::bit_cast<uint32_t>(v)); }
inline void StoreLEFloat(uint8_t* p, float v) { StoreLE32(p, std::bit_cast<uint32_t>(v)); }

// ---------------------------------------------------------------------------
// ByteView: a non-owning window on bytes that knows its size.

class ByteView {
 public:
  constexpr ByteView() = default;
  constexpr ByteView(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
  ByteView(std::span<const uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}
  ByteView(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}
  template <size_t N>
  ByteView(const std::array<uint8_t, N>& bytes) : data_(bytes.data()), size_(N) {}

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const uint8_t* begin() const { return data_; }
  const uint8_t* end() const { return data_ + size_; }

  // True when [offset, offset + count) lies inside the view; safe against overflow.
  bool Has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }

  // The sub-range, or nothing when it does not fit.
  std::optional<ByteView> Sub(size_t offset, size_t count) const {
    if (!Has(offset, count)) return std::nullopt;
    return ByteView(data_ + offset, count);
  }
  // Everything from offset on (empty when offset is past the end).
  ByteView From(size_t offset) const {
    if (offset >= size_) return ByteView();
    return ByteView(data_ + offset, size_ - offset);
  }

  std::optional<uint8_t> U8(size_t off) const {
    if (!Has(off, 1)) return std::nullopt;
    return data_[off];
  }
  std::optional<uint16_t> BE16(size_t off) const { return Load<uint16_t>(off, LoadBE16); }
  std::optional<uint32_t> BE32(size_t off) const { return Load<uint32_t>(off, LoadBE32); }
  std::optional<uint64_t> BE64(size_t off) const { return Load<uint64_t>(off, LoadBE64); }
  std::optional<uint16_t> LE16(size_t off) const { return Load<uint16_t>(off, LoadLE16); }
  std::optional<uint32_t> LE32(size_t off) const { return Load<uint32_t>(off, LoadLE32); }
  std::optional<uint64_t> LE64(size_t off) const { return Load<uint64_t>(off, LoadLE64); }
  std::optional<float> BEFloat(size_t off) const { return Load<float>(off, LoadBEFloat); }
  std::optional<float> LEFloat(size_t off) const { return Load<float>(off, LoadLEFloat); }

  // A zero-terminated text starting at off, at most maxLen bytes long; the
  // text ends at the view's end when no terminator is found.
  std::string_view CString(size_t off, size_t maxLen = SIZE_MAX) const {
    if (off >= size_) return {};
    size_t limit = std::min(maxLen, size_ - off);
    const void* zero = std::memchr(data_ + off, 0, limit);
    size_t len = zero ? size_t(static_cast<const uint8_t*>(zero) - (data_ + off)) : limit;
    return std::string_view(reinterpret_cast<const char*>(data_ + off), len);
  }

 private:
  template <typename T, typename F>
  std::optional<T> Load(size_t off, F load) const {
    if (!Has(off, sizeof(T))) return std::nullopt;
    return load(data_ + off);
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// ---------------------------------------------------------------------------
// ByteReader: a cursor over a ByteView. Reads past the end yield zero and
// leave the reader failed; check ok() once after a group of reads.

class ByteReader {
 public:
  explicit ByteReader(ByteView view, size_t offset = 0) : view_(view), pos_(offset) {
    if (offset > view.size()) failed_ = true;
  }

  bool ok() const { return !failed_; }
  size_t pos() const { return pos_; }
  size_t remaining() const { return failed_ ? 0 : view_.size() - pos_; }
  ByteView view() const { return view_; }

  void Seek(size_t offset) {
    if (offset > view_.size()) {
      failed_ = true;
      return;
    }
    pos_ = offset;
  }
  void Skip(size_t count) { Take(count); }

  uint8_t U8() {
    const uint8_t* p = Take(1);
    return p ? *p : 0;
  }
  int8_t S8() { return int8_t(U8()); }
  uint16_t BE16() { return Read<uint16_t>(LoadBE16); }
  uint32_t BE32() { return Read<uint32_t>(LoadBE32); }
  uint64_t BE64() { return Read<uint64_t>(LoadBE64); }
  int16_t SBE16() { return int16_t(BE16()); }
  int32_t SBE32() { return int32_t(BE32()); }
  float BEFloat() { return Read<float>(LoadBEFloat); }
  uint16_t LE16() { return Read<uint16_t>(LoadLE16); }
  uint32_t LE32() { return Read<uint32_t>(LoadLE32); }
  uint64_t LE64() { return Read<uint64_t>(LoadLE64); }
  int16_t SLE16() { return int16_t(LE16()); }
  int32_t SLE32() { return int32_t(LE32()); }
  float LEFloat() { return Read<float>(LoadLEFloat); }

  // count bytes as a view (empty and failed when they are not there).
  ByteView Bytes(size_t count) {
    const uint8_t* p = Take(count);
    return p ? ByteView(p, count) : ByteView();
  }
  void Bytes(void* out, size_t count) {
    const uint8_t* p = Take(count);
    if (p)
      std::memcpy(out, p, count);
    else if (count)
      std::memset(out, 0, count);
  }
  // A fixed-width text field; the text stops at the first zero byte.
  std::string FixedString(size_t width) {
    ByteView b = Bytes(width);
    return std::string(b.CString(0));
  }

 private:
  const uint8_t* Take(size_t count) {
    if (failed_ || !view_.Has(pos_, count)) {
      failed_ = true;
      return nullptr;
    }
    const uint8_t* p = view_.data() + pos_;
    pos_ += count;
    return p;
  }
  template <typename T, typename F>
  T Read(F load) {
    const uint8_t* p = Take(sizeof(T));
    return p ? load(p) : T{};
  }

  ByteView view_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// ---------------------------------------------------------------------------
// ByteWriter: appends fields in an explicit byte order (fixture writers,
// saves, messages) or patches fields already written.

class ByteWriter {
 public:
  ByteWriter() = default;
  explicit ByteWriter(std::vector<uint8_t>& out) : ext_(&out) {}

  std::vector<uint8_t>& bytes() { return ext_ ? *ext_ : own_; }
  const std::vector<uint8_t>& bytes() const { return ext_ ? *ext_ : own_; }
  size_t size() const { return bytes().size(); }
  std::vector<uint8_t> Take() { return std::move(bytes()); }

  void U8(uint8_t v) { bytes().push_back(v); }
  void BE16(uint16_t v) { StoreBE16(Grow(2), v); }
  void BE32(uint32_t v) { StoreBE32(Grow(4), v); }
  void BE64(uint64_t v) { StoreBE64(Grow(8), v); }
  void BEFloat(float v) { StoreBEFloat(Grow(4), v); }
  void LE16(uint16_t v) { StoreLE16(Grow(2), v); }
  void LE32(uint32_t v) { StoreLE32(Grow(4), v); }
  void LE64(uint64_t v) { StoreLE64(Grow(8), v); }
  void LEFloat(float v) { StoreLEFloat(Grow(4), v); }
  void Bytes(const void* data, size_t count) {
    if (count) std::memcpy(Grow(count), data, count);
  }
  void Bytes(ByteView v) { Bytes(v.data(), v.size()); }
  void Zeros(size_t count) { bytes().resize(bytes().size() + count, 0); }
  // Text padded with zeros (or cut) to exactly width bytes.
  void FixedString(std::string_view text, size_t width) {
    uint8_t* p = Grow(width);
    std::memset(p, 0, width);
    std::memcpy(p, text.data(), std::min(width, text.size()));
  }
  void AlignTo(size_t alignment) {
    while (alignment && size() % alignment) U8(0);
  }

  // Patch an already written field; false when it is not inside the bytes.
  bool PatchBE32(size_t off, uint32_t v) {
    return Patch(off, 4, [&](uint8_t* p) { StoreBE32(p, v); });
  }
  bool PatchLE32(size_t off, uint32_t v) {
    return Patch(off, 4, [&](uint8_t* p) { StoreLE32(p, v); });
  }
  bool PatchBE16(size_t off, uint16_t v) {
    return Patch(off, 2, [&](uint8_t* p) { StoreBE16(p, v); });
  }
  bool PatchLE16(size_t off, uint16_t v) {
    return Patch(off, 2, [&](uint8_t* p) { StoreLE16(p, v); });
  }

 private:
  uint8_t* Grow(size_t count) {
    auto& b = bytes();
    size_t at = b.size();
    b.resize(at + count);
    return b.data() + at;
  }
  template <typename F>
  bool Patch(size_t off, size_t count, F store) {
    auto& b = bytes();
    if (off > b.size() || count > b.size() - off) return false;
    store(b.data() + off);
    return true;
  }

  std::vector<uint8_t> own_;
  std::vector<uint8_t>* ext_ = nullptr;
};

// ---------------------------------------------------------------------------
// FourCC tags: the first character is the most significant byte, so a tag
// reads the same in a big-endian dump ('SUBM' == 0x5355424D).

constexpr uint32_t FourCC(const char (&tag)[5]) {
  return (uint32_t(uint8_t(tag[0])) << 24) | (uint32_t(uint8_t(tag[1])) << 16) |
         (uint32_t(uint8_t(tag[2])) << 8) | uint32_t(uint8_t(tag[3]));
}

inline std::string FourCCText(uint32_t tag) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) s[i] = char((tag >> (24 - 8 * i)) & 0xFF);
  return s;
}
