// What a client's byte stream does to the session broker: the input is cut
// into frames by the broker's decoder and every frame is answered by a
// broker (two clients take turns by the frame's request id), as the server
// does. A reply always carries at least its status (a request the script
// holds gets none); a frame never comes out longer than the limit; the
// broker never holds a session of a client after both went away.
//
// Input: the stream's bytes.
#include <cstddef>
#include <cstdint>

#include "runtime/broker/broker_protocol.h"
#include "runtime/broker/session_broker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 16) return 0;
  broker::FrameDecoder decoder;
  broker::SessionBroker sessions(1);
  decoder.Append(data, size);
  broker::BrokerFrame frame;
  while (decoder.Next(&frame) == 1) {
    if (frame.body.size() + broker::kBrokerHeaderBytes > broker::kBrokerMaxFrameBytes) __builtin_trap();
    const broker::Bytes reply = sessions.Handle(frame.requestId & 1, frame.op, frame.body);
    if (!reply.empty() && reply.size() < 4) __builtin_trap();  // empty: held by the script
  }
  sessions.Disconnect(0);
  sessions.Disconnect(1);
  if (sessions.SessionCount() != 0) __builtin_trap();
  return 0;
}
