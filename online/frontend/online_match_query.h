// The fighter side's entry into the online match: its numbered queries go
// here first while the match is online. Code 0 carries the game thread's
// online work of the frame (the frame-timing report, the local input
// word), code 8 applies the received input words to the fighters.
#pragma once

#include <cstdint>

struct OnlineMatchSession;

// Writes 1 into *handled when the answer is final, 0 when the caller uses
// its offline rule.
uint32_t OnlineMatchQuery(OnlineMatchSession* session, uint32_t code, uint32_t argument, uint32_t* handled);
void SampleAndPublishInputWord(OnlineMatchSession* session);
void ApplyInputWords(OnlineMatchSession* session);
