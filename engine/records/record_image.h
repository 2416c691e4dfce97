// Fixed-size record images in the console's big-endian byte order.
//
// Records that are saved or sent to a peer keep their documented byte
// layout exactly; code reads and writes them through these typed accessors
// at named offsets, never through a struct cast. A record often lives inside
// a larger one (an id record inside a player record, a player record image
// inside a slot record), so RecordRef views N bytes wherever they are and
// RecordImage owns them. An access outside the record is a programming
// error: it stops the program rather than touch other memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "base/blob.h"

template <typename Derived, size_t N>
class RecordAccess {
 public:
  static constexpr size_t kSize = N;

  ByteView view() const { return ByteView(Base(), N); }
  std::span<uint8_t> span() { return {Base(), N}; }
  std::span<const uint8_t> span() const { return {Base(), N}; }

  uint8_t U8(size_t off) const { return *At(off, 1); }
  int8_t S8(size_t off) const { return int8_t(U8(off)); }
  uint16_t U16(size_t off) const { return LoadBE16(At(off, 2)); }
  int16_t S16(size_t off) const { return int16_t(U16(off)); }
  uint32_t U32(size_t off) const { return LoadBE32(At(off, 4)); }
  int32_t S32(size_t off) const { return int32_t(U32(off)); }

  void SetU8(size_t off, uint8_t v) { *At(off, 1) = v; }
  void SetS8(size_t off, int8_t v) { SetU8(off, uint8_t(v)); }
  void SetU16(size_t off, uint16_t v) { StoreBE16(At(off, 2), v); }
  void SetS16(size_t off, int16_t v) { SetU16(off, uint16_t(v)); }
  void SetU32(size_t off, uint32_t v) { StoreBE32(At(off, 4), v); }
  void SetS32(size_t off, int32_t v) { SetU32(off, uint32_t(v)); }

  std::span<uint8_t> Span(size_t off, size_t count) { return {At(off, count), count}; }
  std::span<const uint8_t> Span(size_t off, size_t count) const { return {At(off, count), count}; }

  void Fill(size_t off, size_t count, uint8_t value) {
    if (count) std::memset(At(off, count), value, count);
  }
  void Zero() { std::memset(Base(), 0, N); }
  void CopyIn(size_t off, std::span<const uint8_t> src) {
    if (!src.empty()) std::memmove(At(off, src.size()), src.data(), src.size());
  }
  void CopyOut(size_t off, std::span<uint8_t> dst) const {
    if (!dst.empty()) std::memmove(dst.data(), At(off, dst.size()), dst.size());
  }

  // A zero-terminated text field of `width` bytes; the text ends at the
  // field's end when no terminator is stored.
  std::string_view Text(size_t off, size_t width) const { return view().CString(off, width); }

 protected:
  uint8_t* Base() { return static_cast<Derived*>(this)->data(); }
  const uint8_t* Base() const { return static_cast<const Derived*>(this)->data(); }
  uint8_t* At(size_t off, size_t width) {
    if (off > N || width > N - off) std::abort();
    return Base() + off;
  }
  const uint8_t* At(size_t off, size_t width) const {
    if (off > N || width > N - off) std::abort();
    return Base() + off;
  }
};

// A view of N record bytes owned elsewhere.
template <size_t N>
class RecordRef : public RecordAccess<RecordRef<N>, N> {
 public:
  explicit RecordRef(uint8_t* bytes) : bytes_(bytes) {
    if (!bytes_) std::abort();
  }
  explicit RecordRef(std::span<uint8_t> bytes) : RecordRef(bytes.size() >= N ? bytes.data() : nullptr) {}
  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }

 private:
  uint8_t* bytes_;
};

// N record bytes owned by the object, zero when made.
template <size_t N>
class RecordImage : public RecordAccess<RecordImage<N>, N> {
 public:
  std::array<uint8_t, N> bytes{};

  uint8_t* data() { return bytes.data(); }
  const uint8_t* data() const { return bytes.data(); }
  RecordRef<N> ref() { return RecordRef<N>(bytes.data()); }
  bool operator==(const RecordImage&) const = default;
};
