// The lockstep manager's peer messages: small objects holding their own wire
// image {u8 class 0..11, u8 size, u16 field (bit 15 a flag the receiver
// takes), class bytes}, big-endian, built on the stack, copied out and
// destroyed. The wire-image operations read received bytes without building
// an object (through local copies: the bytes need not be aligned).
#pragma once

#include <cstdint>

inline constexpr uint8_t kPeerMessageClassCount = 12;  // classes 0..11
inline constexpr uint8_t kPeerMessageUnknownClass = 255;
inline constexpr uint8_t kPeerControlClass = 10;
inline constexpr uint32_t kPeerControlExtraBase = 16;  // a PeerControl16's own bytes

class PeerMessage {
 public:
  PeerMessage() = default;
  PeerMessage(const PeerMessage&) = delete;
  PeerMessage& operator=(const PeerMessage&) = delete;
  virtual ~PeerMessage() = default;  // PeerMessageDestroy
  // The first wire byte.
  virtual uint8_t* Wire() = 0;
  virtual void Unused() {}
  uint32_t Size() { return Wire()[1]; }
};

template <uint32_t kBytes>
class PeerMessageOf : public PeerMessage {
 public:
  static constexpr uint32_t kWireBytes = kBytes;
  uint8_t* Wire() override { return wire; }
  uint8_t wire[kBytes];
};

using PeerMessage2 = PeerMessageOf<4>;
using PeerMessage5 = PeerMessageOf<5>;
using PeerMessage8 = PeerMessageOf<6>;
using PeerControl8 = PeerMessageOf<8>;
using PeerControl12 = PeerMessageOf<12>;
using PeerControl20 = PeerMessageOf<20>;
// A kind-16 control message and the bytes that follow it (at most 255 - 16).
class PeerControl16 : public PeerMessageOf<16 + 239> {
 public:
  static constexpr uint32_t kWireBytes = 16;  // without the extra bytes
};

// Each constructor writes the class, the size and the defaults; the bytes
// not listed (the control messages' 16-bit field among them) are left as
// the storage holds them.
PeerMessage2* MakePeerMessage2(PeerMessage2* m);
PeerMessage5* MakePeerMessage5(PeerMessage5* m);
PeerMessage8* MakePeerMessage8(PeerMessage8* m);
PeerControl8* MakePeerControl0(PeerControl8* m);
PeerControl12* MakePeerControl1(PeerControl12* m);
PeerControl12* MakePeerControl2(PeerControl12* m);
PeerControl8* MakePeerControl3(PeerControl8* m);
PeerControl8* MakePeerControl4(PeerControl8* m);
PeerControl8* MakePeerControl5(PeerControl8* m);
PeerControl12* MakePeerControl6(PeerControl12* m);
PeerControl8* MakePeerControl7(PeerControl8* m);
PeerControl12* MakePeerControl8(PeerControl12* m);
PeerControl8* MakePeerControl9(PeerControl8* m);
PeerControl12* MakePeerControl10(PeerControl12* m);
PeerControl12* MakePeerControl11(PeerControl12* m);
PeerControl20* MakePeerControl13(PeerControl20* m);
PeerControl20* MakePeerControl14(PeerControl20* m);
PeerControl16* MakePeerControl15(PeerControl16* m);
PeerControl16* MakePeerControl16(PeerControl16* m);
// The wire size of control code `code` (0 for code 12 and codes above 16,
// which have no message).
uint32_t PeerControlSize(uint32_t code);
// Builds control code `code` at `wire` (room for PeerControlSize(code)
// bytes): the constructor's bytes copied out. 0 for a code without one.
uint32_t WritePeerControl(uint32_t code, uint8_t* wire);

// Messages own nothing: the end of a stack message's use (its C++ destructor
// runs at the end of its scope).
void PeerMessageDestroy(PeerMessage* m);
// Destroys the message; with bit 0 of the flags, frees it.
void PeerMessageDelete(PeerMessage* m, uint32_t flags);

// Wire-image operations.
inline uint8_t PeerMessageClassOf(uint8_t classByte) {
  return classByte < kPeerMessageClassCount ? classByte : kPeerMessageUnknownClass;
}
uint8_t PeekPeerMessageClass(const uint8_t* wire);
uint16_t PeekPeerMessageField(const uint8_t* wire);
uint32_t PeekPeerMessageCode(const uint8_t* wire);
uint16_t PeerMessageField(const uint8_t* wire);
// 0x8000 when bit 15 of the field was set, else 0; the bit is cleared.
uint16_t TakePeerMessageFlag(uint8_t* wire);
void SetPeerMessageClass(uint8_t* wire, uint8_t classByte);

void SetPeerControlWord(PeerMessage* m, uint16_t value);
// The extra byte count at offset 8 and 16 + n as the size; n at most 239.
void SetPeerControlExtra(PeerControl16* m, uint8_t n);
// Copies a whole wire image of the message's size from source.
void LoadPeerMessage(PeerMessage2* m, const uint8_t* source);
void LoadPeerMessage(PeerMessage5* m, const uint8_t* source);
void LoadPeerMessage(PeerMessage8* m, const uint8_t* source);
void LoadPeerMessage(PeerControl8* m, const uint8_t* source);
void LoadPeerMessage(PeerControl12* m, const uint8_t* source);
void LoadPeerMessage(PeerControl16* m, const uint8_t* source);
void LoadPeerMessage(PeerControl20* m, const uint8_t* source);
