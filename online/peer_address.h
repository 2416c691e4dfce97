// PeerAddress: the address of a peer: the console network library's 36-byte
// address record of that peer (opaque but for bytes 4..7, an IPv4 address in
// network order) and a 16-bit port, 1000 in a new or cleared address.
#pragma once

#include <cstdint>

class OnlineString;
class TaggedBuffer;

inline constexpr uint32_t kPeerAddressBlockBytes = 36;
inline constexpr uint16_t kPeerAddressDefaultPort = 1000;

class PeerAddress {
 public:
  PeerAddress();                                     // PeerAddressCtor
  explicit PeerAddress(const uint8_t* block);        // PeerAddressCopyCtor: port 1000
  PeerAddress(const PeerAddress& other);             // PeerAddressCloneCtor
  PeerAddress& operator=(const PeerAddress& other);  // PeerAddressCopy
  virtual ~PeerAddress();                            // PeerAddressDtor
  // Second virtual operation: block zeroed, port 1000.
  virtual void Clear();

  uint8_t block[kPeerAddressBlockBytes];
  uint16_t port;
};

void PeerAddressCtor(PeerAddress* address);
void PeerAddressDtor(PeerAddress* address);
void PeerAddressDeletingDtor(PeerAddress* address, uint32_t flags);
void PeerAddressClear(PeerAddress* address);
void PeerAddressCopy(PeerAddress* destination, const PeerAddress* source);
void PeerAddressSetBlock(PeerAddress* address, const uint8_t* block);
// From a 16-bit big-endian port.
void PeerAddressSetPort(PeerAddress* address, const uint8_t* bigEndianPort);
uint16_t* PeerAddressPortField(PeerAddress* address);
uint32_t PeerAddressBlockEquals(const PeerAddress* address, const uint8_t* block);
uint32_t PeerAddressEquals(const PeerAddress* address, const PeerAddress* other);
// D2 24, the 36 block bytes, then the port as an unsigned 16-bit value.
uint32_t PeerAddressWrite(const PeerAddress* address, TaggedBuffer* buffer);
// A block of exactly 36 bytes, then the port; the address changes only when
// both were read.
uint32_t PeerAddressRead(PeerAddress* address, TaggedBuffer* buffer);
// The IPv4 address of bytes 4..7 as dotted text into `out` (which takes
// allocation tag 0); an empty string when the platform cannot convert it.
void PeerAddressOnlineIpText(const PeerAddress* address, OnlineString* out);
