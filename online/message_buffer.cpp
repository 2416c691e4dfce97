/*
 * Fills, copies and reads two kinds of fixed two-block message: MessageBuffer, and the
 * ServiceMessage template, whose first block opens with a header of X bytes. MessageBuffer setters
 * go through one helper that wipes a block before filling it, while ServiceMessage setters check
 * the length first and leave the message alone when they refuse. ServiceMessage keeps its first
 * length without the header, so the raw functions add or subtract X where the payload functions do
 * not. The TypedMessage functions are the 4-byte-header case, with the type held big-endian in
 * that header.
 */
#include "online/message_buffer.h"

#include "base/blob.h"
#include "online/root/online_alloc.h"

// The two byte arrays have no default initialisers, so this call is what gives them defined
// contents.
MessageBuffer::MessageBuffer() { MessageBufferClear(this); }

MessageBuffer::~MessageBuffer() = default;

MessageBuffer::MessageBuffer(const MessageBuffer& other) {
  MessageBufferClear(this);
  MessageBufferAssign(this, &other);
}

MessageBuffer& MessageBuffer::operator=(const MessageBuffer& other) {
  MessageBufferAssign(this, &other);
  return *this;
}

void MessageBufferCtor(MessageBuffer* buffer) { MessageBufferClear(buffer); }

void MessageBufferClear(MessageBuffer* buffer) {
  OnlineMemZero(buffer->first, kMessageBlockBytes);
  OnlineMemZero(buffer->second, kMessageBlockBytes);
  buffer->firstLength = 0;
  buffer->secondLength = 0;
  buffer->classByte = 0;
  buffer->sendOption = 1;
}

// Clears first, so neither source may point into the buffer itself. Setter results are not passed
// on: with 2000 bytes for the first block and 10 for the second, the first stays empty, the second
// is stored and the result is 1.
uint32_t MessageBufferInit(MessageBuffer* buffer, const uint8_t* first, uint32_t firstLength,
                           const uint8_t* second, uint32_t secondLength, uint8_t classByte,
                           uint32_t sendOption) {
  MessageBufferClear(buffer);
  if (first != nullptr) MessageBufferSetFirst(buffer, first, firstLength);
  if (second != nullptr) MessageBufferSetSecond(buffer, second, secondLength);
  // Has to follow the clear, which puts the send option back to 1 and the class byte to 0.
  buffer->sendOption = sendOption;
  buffer->classByte = classByte;
  return buffer->firstLength != 0 || buffer->secondLength != 0 ? 1 : 0;
}

// Empty blocks are passed as null, so Init leaves them cleared. Copying a message with two empty
// blocks returns 0 even though its class byte and send option were copied.
uint32_t MessageBufferAssign(MessageBuffer* buffer, const MessageBuffer* other) {
  // Init wipes the destination before it reads the source, so a self-copy would erase the message.
  if (buffer == other) return 1;
  return MessageBufferInit(buffer, other->firstLength != 0 ? other->first : nullptr, other->firstLength,
                           other->secondLength != 0 ? other->second : nullptr, other->secondLength,
                           other->classByte, other->sendOption);
}

namespace {

// The wipe comes before the length check, so a refused call also loses the old contents. Null data
// with an acceptable length counts as success and leaves the block empty.
uint32_t SetBlock(uint8_t* block, uint16_t* blockLength, const void* data, uint32_t length) {
  OnlineMemZero(block, kMessageBlockBytes);
  *blockLength = 0;
  // A length beyond the block is refused, never kept beside 1152 bytes.
  if (length > kMessageBlockBytes) return 0;
  if (data != nullptr && length != 0) {
    OnlineMemCopy(block, data, length);
    *blockLength = uint16_t(length);
  }
  return 1;
}

}  // namespace

uint32_t MessageBufferSetFirst(MessageBuffer* buffer, const void* data, uint32_t length) {
  return SetBlock(buffer->first, &buffer->firstLength, data, length);
}

uint32_t MessageBufferSetSecond(MessageBuffer* buffer, const void* data, uint32_t length) {
  return SetBlock(buffer->second, &buffer->secondLength, data, length);
}

void MessageBaseDtor(MessageBuffer*) {}

// Bit 0 of flags decides who keeps the storage: set, it goes back through OnlineFree; clear, only
// the destructor runs and the memory stays with the caller.
void MessageBufferDeletingDtor(MessageBuffer* buffer, uint32_t flags) {
  if (buffer == nullptr) return;
  buffer->~MessageBuffer();
  if (flags & 1) OnlineFree(buffer);
}

// ---------------------------------------------------------------------------
// Two-block service messages

template <uint32_t X>
ServiceMessage<X>::ServiceMessage() {
  ServiceMessageClear(this);
}

template <uint32_t X>
void ServiceMessageClear(ServiceMessage<X>* message) {
  OnlineMemZero(message->first, kMessageBlockBytes);
  OnlineMemZero(message->second, kMessageBlockBytes);
  message->payloadLength = 0;
  message->secondLength = 0;
}

// The limit is the block less its header: 1148 bytes for a 4-byte header, 1140 for a 12-byte one.
template <uint32_t X>
uint32_t ServiceMessageSetPayload(ServiceMessage<X>* message, const void* source, uint32_t n) {
  if (n > ServiceMessage<X>::kMaxPayload) return 0;
  if (source == nullptr || n == 0) {
    // This zeroes the header as well, so a type or chunk header written before an empty payload
    // has to be written again.
    OnlineMemZero(message->first, kMessageBlockBytes);
    message->payloadLength = 0;
    return 1;
  }
  // The header in front is kept, and bytes of a longer earlier payload stay behind the new end, so
  // readers must go by payloadLength.
  OnlineMemCopy(message->first + X, source, n);
  message->payloadLength = int32_t(n);
  return 1;
}

template <uint32_t X>
uint8_t* ServiceMessagePayload(ServiceMessage<X>* message) {
  return message->payloadLength > 0 ? message->first + X : nullptr;
}

template <uint32_t X>
uint32_t ServiceMessagePayloadLength(const ServiceMessage<X>* message) {
  return message->payloadLength > 0 ? uint32_t(message->payloadLength) : 0;
}

template <uint32_t X>
uint32_t ServiceMessageSetRaw(ServiceMessage<X>* message, const void* source, uint32_t n) {
  // A block shorter than its header would leave a negative payload length.
  if (n > kMessageBlockBytes || n < X) return 0;
  OnlineMemCopy(message->first, source, n);
  // A 20-byte block with a 12-byte header stores 8; a block that is only a header stores 0.
  message->payloadLength = int32_t(n) - int32_t(X);
  return 1;
}

// A message with no payload still has its header: a cleared TypedMessage has raw length 4. The sum
// is taken in 64 bits because a negative payload length added to an unsigned X in 32 bits would
// wrap to a huge value.
template <uint32_t X>
uint32_t ServiceMessageRawLength(const ServiceMessage<X>* message) {
  const int64_t raw = int64_t(message->payloadLength) + X;
  return raw > 0 ? uint32_t(raw) : 0;
}

template <uint32_t X>
uint8_t* ServiceMessageRaw(ServiceMessage<X>* message) {
  return ServiceMessageRawLength(message) != 0 ? message->first : nullptr;
}

namespace {

// The two second-block setters differ only in whether emptying the block also
// zero-fills it.
template <uint32_t X>
uint32_t SetSecondBlock(ServiceMessage<X>* message, const void* source, uint32_t n, bool zeroWhenEmptied) {
  if (n > kMessageBlockBytes) return 0;
  if (source == nullptr || n == 0) {
    // Without the fill the old bytes remain in the block, but the zero length below makes
    // ServiceMessageSecond return null.
    if (zeroWhenEmptied) OnlineMemZero(message->second, kMessageBlockBytes);
    message->secondLength = 0;
    return 1;
  }
  OnlineMemCopy(message->second, source, n);
  message->secondLength = n;
  return 1;
}

}  // namespace

template <uint32_t X>
uint32_t ServiceMessageSetSecond(ServiceMessage<X>* message, const void* source, uint32_t n) {
  return SetSecondBlock(message, source, n, true);
}

template <uint32_t X>
uint32_t ServiceMessageSetSecondKeep(ServiceMessage<X>* message, const void* source, uint32_t n) {
  return SetSecondBlock(message, source, n, false);
}

template <uint32_t X>
uint8_t* ServiceMessageSecond(ServiceMessage<X>* message) {
  return message->secondLength != 0 ? message->second : nullptr;
}

// The template bodies are in this source file, so other files can link only against the header
// sizes instantiated here. A new size needs its own line below.
#define ONLINE_SERVICE_MESSAGE_INSTANCES(X)                                                    \
  template class ServiceMessage<X>;                                                            \
  template void ServiceMessageClear<X>(ServiceMessage<X>*);                                    \
  template uint32_t ServiceMessageSetPayload<X>(ServiceMessage<X>*, const void*, uint32_t);    \
  template uint8_t* ServiceMessagePayload<X>(ServiceMessage<X>*);                              \
  template uint32_t ServiceMessagePayloadLength<X>(const ServiceMessage<X>*);                  \
  template uint32_t ServiceMessageSetRaw<X>(ServiceMessage<X>*, const void*, uint32_t);        \
  template uint32_t ServiceMessageRawLength<X>(const ServiceMessage<X>*);                      \
  template uint8_t* ServiceMessageRaw<X>(ServiceMessage<X>*);                                  \
  template uint32_t ServiceMessageSetSecond<X>(ServiceMessage<X>*, const void*, uint32_t);     \
  template uint32_t ServiceMessageSetSecondKeep<X>(ServiceMessage<X>*, const void*, uint32_t); \
  template uint8_t* ServiceMessageSecond<X>(ServiceMessage<X>*);
ONLINE_SERVICE_MESSAGE_INSTANCES(4)
ONLINE_SERVICE_MESSAGE_INSTANCES(12)
#undef ONLINE_SERVICE_MESSAGE_INSTANCES

// ---------------------------------------------------------------------------
// TypedMessage

uint32_t TypedMessageType(const TypedMessage* message) { return LoadBE32(message->first); }

// Touches only the header, not the lengths. Call it after setting an empty body, since that zeroes
// the type.
void TypedMessageSetType(TypedMessage* message, uint32_t type) { StoreBE32(message->first, type); }

uint32_t TypedMessageSetBody(TypedMessage* message, const void* data, uint32_t length) {
  if (data == nullptr) {
    if (length > TypedMessage::kMaxPayload) return 0;
    OnlineMemZero(message->first, kMessageBlockBytes);
    message->payloadLength = 0;
    return 1;
  }
  return ServiceMessageSetPayload(message, data, length);
}

uint32_t TypedMessageSetExtra(TypedMessage* message, const void* data, uint32_t length) {
  return ServiceMessageSetSecond(message, data, length);
}

// Data and length both cover the 4-byte type as well as the body, so they can be handed on
// together as one block.
uint8_t* TypedMessageData(TypedMessage* message) { return ServiceMessageRaw(message); }

uint32_t TypedMessageLength(const TypedMessage* message) { return ServiceMessageRawLength(message); }

uint8_t* TypedMessageExtraData(TypedMessage* message) { return ServiceMessageSecond(message); }

uint32_t TypedMessageExtraLength(const TypedMessage* message) { return message->secondLength; }
