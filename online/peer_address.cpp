/*
 * Keeps a 36-byte address block and a 16-bit port together and sets, compares and serialises them.
 * The class members forward to the free functions, so both ways of calling give the same result.
 * PeerAddressWrite and PeerAddressRead mirror each other, block first and port second, and must be
 * changed together or written addresses no longer read back.
 */
#include "online/peer_address.h"

#include "base/blob.h"
#include "online/root/online_alloc.h"
#include "online/tagged_buffer.h"
#include "online/values/online_string.h"
#include "runtime/xapi/xnet.h"

PeerAddress::PeerAddress() { PeerAddressCtor(this); }

PeerAddress::PeerAddress(const uint8_t* source) {
  // Needed before the block is set: a null source is skipped there, and the source carries no
  // port, so the zero block and port 1000 come from here.
  PeerAddressCtor(this);
  PeerAddressSetBlock(this, source);
}

PeerAddress::PeerAddress(const PeerAddress& other) { PeerAddressCopy(this, &other); }

PeerAddress& PeerAddress::operator=(const PeerAddress& other) {
  PeerAddressCopy(this, &other);
  return *this;
}

PeerAddress::~PeerAddress() = default;

void PeerAddress::Clear() { PeerAddressClear(this); }

void PeerAddressCtor(PeerAddress* address) {
  OnlineMemZero(address->block, kPeerAddressBlockBytes);
  address->port = kPeerAddressDefaultPort;
}

void PeerAddressDtor(PeerAddress*) {}

void PeerAddressDeletingDtor(PeerAddress* address, uint32_t flags) {
  if (address == nullptr) return;
  address->~PeerAddress();
  if (flags & 1) OnlineFree(address);
}

void PeerAddressClear(PeerAddress* address) { PeerAddressCtor(address); }

void PeerAddressCopy(PeerAddress* destination, const PeerAddress* source) {
  if (destination == source) return;
  OnlineMemCopy(destination->block, source->block, kPeerAddressBlockBytes);
  destination->port = source->port;
}

void PeerAddressSetBlock(PeerAddress* address, const uint8_t* block) {
  if (block != nullptr) OnlineMemCopy(address->block, block, kPeerAddressBlockBytes);
}

// A null pointer keeps the current port. Otherwise the high byte comes first: bytes 03 E8 give
// 0x03E8, which is 1000.
void PeerAddressSetPort(PeerAddress* address, const uint8_t* bigEndianPort) {
  if (bigEndianPort != nullptr) address->port = LoadBE16(bigEndianPort);
}

uint16_t* PeerAddressPortField(PeerAddress* address) { return &address->port; }

uint32_t PeerAddressBlockEquals(const PeerAddress* address, const uint8_t* block) {
  return OnlineMemCompare(address->block, block, kPeerAddressBlockBytes) == 0 ? 1 : 0;
}

uint32_t PeerAddressEquals(const PeerAddress* address, const PeerAddress* other) {
  return PeerAddressBlockEquals(address, other->block) && address->port == other->port ? 1 : 0;
}

uint32_t PeerAddressWrite(const PeerAddress* address, TaggedBuffer* buffer) {
  if (!TaggedBufferWriteBlob(buffer, address->block, kPeerAddressBlockBytes)) return 0;
  return TaggedBufferWriteUInt16(buffer, address->port);
}

uint32_t PeerAddressRead(PeerAddress* address, TaggedBuffer* buffer) {
  // Read into a scratch copy: a message that fails at the port (or carries a
  // short block) leaves the address as it was.
  uint8_t block[kPeerAddressBlockBytes] = {};
  uint32_t length = 0;
  if (!TaggedBufferReadBlob(buffer, block, &length, kPeerAddressBlockBytes)) return 0;
  // The scratch tail would be zeros after a shorter blob, so a length of 35 is refused and not
  // taken for an address.
  if (length != kPeerAddressBlockBytes) return 0;
  uint16_t port = 0;
  if (!TaggedBufferReadUInt16(buffer, &port)) return 0;
  OnlineMemCopy(address->block, block, kPeerAddressBlockBytes);
  address->port = port;
  return 1;
}

void PeerAddressOnlineIpText(const PeerAddress* address, OnlineString* out) {
  char text[16] = {};
  IN_ADDR inAddress;
  // The longest dotted text is 15 characters and a terminator, which fills the 16 bytes above. The
  // load is big-endian: block bytes 01 02 03 04 at offset 4 become 0x01020304.
  inAddress.s_addr = LoadBE32(address->block + 4);
  out->Clear();
  out->allocationTag = 0;
  if (XNetInAddrToString(inAddress, text, sizeof text) != 0) return;
  OnlineString temporary(0);
  OnlineStringAssign(&temporary, text);
  OnlineStringCopy(out, &temporary);
}
