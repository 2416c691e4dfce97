// What leaves the library for a peer: a MessageBuffer, a fixed frame of two
// 1152-byte blocks with their lengths, a class byte (the kind byte of the
// session peer manager's messages) and a send option word (its reliable
// word, 1 by default). The session peer manager prepares its messages in a
// two-block service message (TypedMessage = TypedMessage, whose first
// block starts with the 32-bit message type; ChunkMessage = ChunkMessage,
// whose first block starts with the 12-byte chunk header) and copies the
// finished message into a MessageBuffer for sending.
//
// Lengths are checked: no block length above 1152 is stored, and only the
// given number of bytes is copied from a source.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMessageBlockBytes = 1152;

class MessageBuffer {
 public:
  MessageBuffer();                                       // MessageBufferCtor
  virtual ~MessageBuffer();                              // MessageBaseDtor
  MessageBuffer(const MessageBuffer& other);             // MessageBufferCopyCtor
  MessageBuffer& operator=(const MessageBuffer& other);  // MessageBufferAssign

  uint8_t first[kMessageBlockBytes];
  uint16_t firstLength = 0;
  uint8_t second[kMessageBlockBytes];
  uint16_t secondLength = 0;
  uint8_t classByte = 0;    // the kind byte
  uint32_t sendOption = 1;  // the reliable word
};

void MessageBufferCtor(MessageBuffer* buffer);
// Both blocks zero, lengths 0, class byte 0, send option 1.
void MessageBufferClear(MessageBuffer* buffer);
// 1 when either block ends up with a non-zero length.
uint32_t MessageBufferInit(MessageBuffer* buffer, const uint8_t* first, uint32_t firstLength,
                           const uint8_t* second, uint32_t secondLength, uint8_t classByte,
                           uint32_t sendOption);
uint32_t MessageBufferAssign(MessageBuffer* buffer, const MessageBuffer* other);
// Zero-fills the block; copies `length` bytes when both are non-zero. 1, or
// 0 (block cleared) for a length above 1152.
uint32_t MessageBufferSetFirst(MessageBuffer* buffer, const void* data, uint32_t length);
uint32_t MessageBufferSetSecond(MessageBuffer* buffer, const void* data, uint32_t length);
void MessageBaseDtor(MessageBuffer* buffer);
void MessageBufferDeletingDtor(MessageBuffer* buffer, uint32_t flags);

// A two-block service message with a header of kHeader bytes.
template <uint32_t kHeader>
class ServiceMessage {
 public:
  static constexpr uint32_t kHeaderBytes = kHeader;
  static constexpr uint32_t kMaxPayload = kMessageBlockBytes - kHeader;
  ServiceMessage();
  virtual ~ServiceMessage() = default;
  ServiceMessage(const ServiceMessage&) = delete;
  ServiceMessage& operator=(const ServiceMessage&) = delete;

  uint8_t first[kMessageBlockBytes];
  uint8_t second[kMessageBlockBytes];
  int32_t payloadLength = 0;  // first block length minus the header
  uint32_t secondLength = 0;
};
using TypedMessage = ServiceMessage<4>;
using ChunkMessage = ServiceMessage<12>;

template <uint32_t X>
void ServiceMessageClear(ServiceMessage<X>* message);
// n above the largest payload: 0, unchanged. Null or 0: first block zeroed,
// payload length 0. Else the bytes after the header.
template <uint32_t X>
uint32_t ServiceMessageSetPayload(ServiceMessage<X>* message, const void* source, uint32_t n);
template <uint32_t X>
uint8_t* ServiceMessagePayload(ServiceMessage<X>* message);
template <uint32_t X>
uint32_t ServiceMessagePayloadLength(const ServiceMessage<X>* message);
// A whole first block, header included: n above 1152 or below the header is
// refused (0, unchanged).
template <uint32_t X>
uint32_t ServiceMessageSetRaw(ServiceMessage<X>* message, const void* source, uint32_t n);
template <uint32_t X>
uint32_t ServiceMessageRawLength(const ServiceMessage<X>* message);
// The first block, or null when the raw length is 0.
template <uint32_t X>
uint8_t* ServiceMessageRaw(ServiceMessage<X>* message);
template <uint32_t X>
uint32_t ServiceMessageSetSecond(ServiceMessage<X>* message, const void* source, uint32_t n);
template <uint32_t X>
uint32_t ServiceMessageSetSecondKeep(ServiceMessage<X>* message, const void* source, uint32_t n);
template <uint32_t X>
uint8_t* ServiceMessageSecond(ServiceMessage<X>* message);

// The second block's length.
inline uint32_t ServiceMessageSecondLength(const TypedMessage* m) { return m->secondLength; }
inline uint32_t ServiceMessageSecondLength(const ChunkMessage* m) { return m->secondLength; }

// TypedMessage forms.
uint32_t TypedMessageType(const TypedMessage* message);
void TypedMessageSetType(TypedMessage* message, uint32_t type);
uint32_t TypedMessageSetBody(TypedMessage* message, const void* data, uint32_t length);
uint32_t TypedMessageSetExtra(TypedMessage* message, const void* data, uint32_t length);
uint8_t* TypedMessageData(TypedMessage* message);
uint32_t TypedMessageLength(const TypedMessage* message);
uint8_t* TypedMessageExtraData(TypedMessage* message);
uint32_t TypedMessageExtraLength(const TypedMessage* message);
