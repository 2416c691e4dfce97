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
inline constexpr uint32_t kPeerControlExtraBase = 16;  // a PeerControlWithData's own bytes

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

using InputNoneMessage = PeerMessageOf<4>;
using InputDataMessage = PeerMessageOf<5>;
using RelayMessage = PeerMessageOf<6>;
using PeerControlBare = PeerMessageOf<8>;
using PeerControlWord = PeerMessageOf<12>;
using PeerControlWide = PeerMessageOf<20>;
// A kind-16 control message and the bytes that follow it (at most 255 - 16).
class PeerControlWithData : public PeerMessageOf<16 + 239> {
 public:
  static constexpr uint32_t kWireBytes = 16;  // without the extra bytes
};

// Each constructor writes the class, the size and the defaults; the bytes
// not listed (the control messages' 16-bit field among them) are left as
// the storage holds them.
InputNoneMessage* MakeInputNoneMessage(InputNoneMessage* m);
InputDataMessage* MakeInputDataMessage(InputDataMessage* m);
RelayMessage* MakeRelayMessage(RelayMessage* m);
PeerControlBare* MakeHelloControl(PeerControlBare* m);
PeerControlWord* MakeAckControl(PeerControlWord* m);
PeerControlWord* MakeDelayControl(PeerControlWord* m);
PeerControlBare* MakeRestartControl(PeerControlBare* m);
PeerControlBare* MakeFinishControl(PeerControlBare* m);
PeerControlBare* MakeFinishAckControl(PeerControlBare* m);
PeerControlWord* MakeLeaveControl(PeerControlWord* m);
PeerControlBare* MakeReadyControl(PeerControlBare* m);
PeerControlWord* MakeReportControl(PeerControlWord* m);
PeerControlBare* MakeGoControl(PeerControlBare* m);
PeerControlWord* MakeKeepAliveControl(PeerControlWord* m);
PeerControlWord* MakeStopControl(PeerControlWord* m);
PeerControlWide* MakeSwitchControl(PeerControlWide* m);
PeerControlWide* MakeJoinRequestControl(PeerControlWide* m);
PeerControlWithData* MakeJoinGrantControl(PeerControlWithData* m);
PeerControlWithData* MakeGameDataControl(PeerControlWithData* m);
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
void SetPeerControlExtra(PeerControlWithData* m, uint8_t n);
// Copies a whole wire image of the message's size from source.
void LoadPeerMessage(InputNoneMessage* m, const uint8_t* source);
void LoadPeerMessage(InputDataMessage* m, const uint8_t* source);
void LoadPeerMessage(RelayMessage* m, const uint8_t* source);
void LoadPeerMessage(PeerControlBare* m, const uint8_t* source);
void LoadPeerMessage(PeerControlWord* m, const uint8_t* source);
void LoadPeerMessage(PeerControlWithData* m, const uint8_t* source);
void LoadPeerMessage(PeerControlWide* m, const uint8_t* source);
