// SessionParams, the parameters of a network session as the local member
// started or joined it: the fields, their reset and assignment (the
// struct's own copy); the session start fills them. The session key is
// never logged.
#pragma once

#include <cstdint>
#include <cstring>

#include "online/message_buffer.h"
#include "online/peer_address.h"

struct SessionParams {
  PeerAddress hostAddress;
  PeerAddress localAddress;
  uint32_t isHost = 0;
  uint32_t slotCount = 0;
  uint8_t sessionId[8] = {};
  uint8_t sessionKey[16] = {};
  uint8_t memberBlob[kMessageBlockBytes] = {};
  uint32_t memberBlobLength = 0;
  uint8_t requestBlob[kMessageBlockBytes] = {};
  uint32_t requestBlobLength = 0;

  // Both addresses, the id, the key and both blobs empty; not the host, no
  // slots.
  void Reset() {
    hostAddress.Clear();
    localAddress.Clear();
    isHost = 0;
    slotCount = 0;
    std::memset(sessionId, 0, sizeof sessionId);
    std::memset(sessionKey, 0, sizeof sessionKey);
    std::memset(memberBlob, 0, sizeof memberBlob);
    memberBlobLength = 0;
    std::memset(requestBlob, 0, sizeof requestBlob);
    requestBlobLength = 0;
  }
};
