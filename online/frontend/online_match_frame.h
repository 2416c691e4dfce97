// The online match's per-frame routine, run by the between-frame callback
// while the game thread waits at the frame barrier: the paused flag, the
// match clock, and from the second frame after the scene start the
// exchange of session values (16 the input word; 128, 129 and 136 the end
// handshake).
#pragma once

#include <cstdint>

struct OnlineMatchSession;

// The online word of the game root part: the current match is online.
uint32_t IsOnlineMatchWordSet();

void OnlineFrontEndFrame(OnlineMatchSession* session);
void PublishInputWordFallback(OnlineMatchSession* session);
void PublishEndFlag(OnlineMatchSession* session);
void ReceiveInputWords(OnlineMatchSession* session);
void ApplyPeerToggle(OnlineMatchSession* session);
void CollectEndValues(OnlineMatchSession* session);
void PublishResultFlag(OnlineMatchSession* session);
void CollectResultFlags(OnlineMatchSession* session);
void CollectResultAcks(OnlineMatchSession* session);
uint32_t SetEndValue(OnlineMatchSession* session);
uint32_t ReadEndValue(OnlineMatchSession* session, uint32_t i);
