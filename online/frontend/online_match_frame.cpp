/*
 * Runs one frame of an online match: it sets the paused flag, advances the match clock, and then
 * trades 32-bit words with the other participants as session values. OnlineFrontEndFrame drives
 * the other steps in a fixed order, because later ones read flags that earlier ones set in the
 * session. The end handshake acts once matchEnded is set, the result handshake only while it is
 * clear. Progress is kept in the OnlineMatchSession, so a publish or read that failed is tried
 * again on a later exchange frame.
 */
#include "online/frontend/online_match_frame.h"

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_match_link.h"
#include "online/frontend/online_match_machines.h"
#include "online/frontend/online_match_session.h"
#include "online/root/online_log.h"

namespace mt = match_data;

namespace {

uint32_t FrameParticipants(const OnlineMatchSession* session) {
  // Bounds the loops below, so a participantCount above kMaxParticipants cannot index past the
  // participants array.
  return session->participantCount < kMaxParticipants ? session->participantCount : kMaxParticipants;
}

uint32_t PublishWord(uint32_t id, uint32_t word) {
  uint8_t bytes[mt::kSessionValueBytes];
  // Big-endian on the wire, matched by LoadBE32 in ReadWord, so the byte order of the machine does
  // not matter.
  StoreBE32(bytes, word);
  return GetOnlineMatchLink()->WriteSessionValue(id, bytes, mt::kSessionValueBytes);
}

// 1 and the value when participant i's value was read in full.
uint32_t ReadWord(uint32_t id, uint32_t key, uint32_t* word) {
  uint8_t bytes[mt::kSessionValueBytes] = {};
  // Only an exact 1 counts as success. On anything else *word keeps the caller's value, which
  // CollectResultAcks relies on.
  if (GetOnlineMatchLink()->ReadSessionValue(id, key, bytes, mt::kSessionValueBytes) != 1) return 0;
  *word = LoadBE32(bytes);
  return 1;
}

// The word this side publishes for the local participant idx.
uint32_t PublishedInputWord(const OnlineMatchSession* session, uint32_t idx) {
  uint32_t word = 0;
  if (session->useSampledInput != 0 && idx < kMaxParticipants) word = session->participants[idx].sampledInput;
  // Suppression wins over sampled input: 0 is still published as a word, so the publish itself is
  // not skipped.
  return session->inputSuppressed != 0 ? 0 : word;
}

bool LocalActorPresent(const OnlineMatchSession* session) {
  // The sign test must come first, since the cast would turn -1 into a huge index. HasActor is
  // asked only for an index below participantCount.
  return session->localRecord >= 0 && uint32_t(session->localRecord) < session->participantCount &&
         GetOnlineMatchLink()->HasActor(session->localRecord) != 0;
}

// The words each exchange frame read for the participants, by the match
// clock: what the fighters are given this frame (debug).
void TraceExchange(const OnlineMatchSession* session) {
  const MatchParticipant& a = session->participants[0];
  const MatchParticipant& b = session->participants[1];
  OnlineLog().debug(LOGLINE_ONLINE_MATCH_EXCHANGE "{}: {:#010x} ({}) {:#010x} ({})", session->clock,
                    a.receivedInput, a.inputState, b.receivedInput, b.inputState);
}

}  // namespace

uint32_t IsOnlineMatchWordSet() {
  // The root is tested before its part is fetched, and the conditional covers the whole &&
  // expression, so the result is 0 or 1.
  return GetGameRoot() != nullptr && GetGameRootPart()->onlineSessionWord != 0 ? 1 : 0;
}

void OnlineFrontEndFrame(OnlineMatchSession* session) {
  if (session == nullptr || IsOnlineMatchWordSet() == 0) return;
  OnlineMatchLink* link = GetOnlineMatchLink();
  if (link->GameModeWord() != 1) return;
  if (session->state != kMatchRunning) {
    // Before the running state the match is held unless the local participant is gone; in states
    // past it the flag is cleared. The clock stands still in both cases.
    session->paused = session->state < kMatchRunning && IsLocalParticipantGone(session) == 0 ? 1 : 0;
    return;
  }
  // With others still in the match, a non-zero service state stops the frame here, before the
  // clock and the exchange.
  if (IsAloneInMatch(session) == 0 && link->IsOnlineServiceStateF() != 0) {
    session->paused = IsLocalParticipantGone(session) != 0 ? 0 : 1;
    return;
  }
  session->paused = 0;
  if (IsLocalParticipantGone(session) != 0) return;
  AdvanceMatchClock(session);
  // The clock already runs while the start is held. With sceneStarted set and startFrames at 0,
  // the first frame counts to 1 and stays paused; the second counts to 2, clears the flag and goes
  // on to the exchange.
  session->paused = 1;
  if (session->sceneStarted != 0) ++session->startFrames;
  if (session->startFrames >= 2) session->paused = 0;
  if (session->paused != 0) return;
  if (link->IsNetworkCoreF() == 0) PublishInputWordFallback(session);
  PublishEndFlag(session);
  ReceiveInputWords(session);
  CollectEndValues(session);
  PublishResultFlag(session);
  CollectResultFlags(session);
  CollectResultAcks(session);
  TraceExchange(session);
}

void PublishInputWordFallback(OnlineMatchSession* session) {
  // Alone there is nobody to send to; ReceiveInputWords then takes the sampled input directly.
  if (IsAloneInMatch(session) != 0 || !LocalActorPresent(session)) return;
  const uint32_t idx = GetOnlineMatchLink()->GetLibraryIndexB();
  PublishWord(mt::kInputValueId, PublishedInputWord(session, idx));
}

void ReceiveInputWords(OnlineMatchSession* session) {
  OnlineMatchLink* link = GetOnlineMatchLink();
  const bool alone = IsAloneInMatch(session) != 0;
  for (uint32_t i = 0; i < FrameParticipants(session); ++i) {
    MatchParticipant& p = session->participants[i];
    const int32_t c = p.image.recordIndex;
    // Cleared first, so a failed read leaves state 0 with word 0 instead of last frame's input.
    // State 1 means a word was obtained, 2 that the participant has no record.
    p.inputState = 0;
    p.receivedInput = 0;
    if (c < 0) {
      p.inputState = 2;
      continue;
    }
    if (uint32_t(c) >= session->participantCount || link->HasActor(c) == 0 || link->IsActorExcluded(c) != 0 ||
        link->HasCopeObject(c) == 0 || link->ActorControllerIndex(c) != c)
      continue;
    if (alone && c == session->localRecord) {
      p.inputState = 1;
      p.receivedInput = p.sampledInput;
      continue;
    }
    uint32_t word = 0;
    // Keyed by the participant's slot, not by the loop index i. When not alone, the local word
    // comes back through the session value as well.
    if (ReadWord(mt::kInputValueId, uint32_t(p.image.slot), &word) == 0) continue;
    p.inputState = 1;
    p.receivedInput = word;
    // Reached only after the local participant's own word was read, so the toggle flips at most
    // once per matching entry and frame, and again on each frame that both pad queries hold.
    if (c == session->localRecord && link->LocalPadQueryA() != 0 && link->LocalPadQueryB() != 0) {
      if (session->peerToggleEnabled != 0) session->peerToggle = session->peerToggle == 0 ? 1 : 0;
      ApplyPeerToggle(session);
    }
  }
}

void ApplyPeerToggle(OnlineMatchSession* session) {
  if (session->peerToggleEnabled == 0) return;
  OnlineMatchLink* link = GetOnlineMatchLink();
  const uint32_t l = FindParticipantIndex(session, session->localRecord);
  // If the local participant is not found within the array, u is -1 and the comparison below runs
  // against that.
  const int32_t u = l < kMaxParticipants ? session->participants[l].image.recordIndexCopy : -1;
  for (uint32_t i = 0; i < FrameParticipants(session); ++i) {
    if (i == l) continue;
    const uint32_t wanted =
        session->peerToggle != 0 && session->participants[i].image.recordIndexCopy != u ? 1 : 0;
    const uint32_t flag = link->GetPeerRecordFlag(i);
    // The link is called only when the flag has to change. Any non-zero flag counts as set: flag 2
    // with wanted 1 makes no call.
    if ((flag != 0 && wanted == 0) || (flag == 0 && wanted == 1)) link->SetPeerRecordFlag(wanted, i);
  }
}

uint32_t SetEndValue(OnlineMatchSession*) { return PublishWord(mt::kEndFlagValueId, 1); }

uint32_t ReadEndValue(OnlineMatchSession*, uint32_t i) {
  uint32_t word = 0;
  // The result tells whether a value could be read; the word itself is dropped, so its presence
  // alone signals the end.
  return ReadWord(mt::kEndFlagValueId, i, &word);
}

void PublishEndFlag(OnlineMatchSession* session) {
  if (session->matchEnded == 0) return;
  if (IsAloneInMatch(session) != 0) {
    // Without peers the handshake completes at once and nothing is published.
    session->endValueSent = 1;
    session->allEnded = 1;
    return;
  }
  if (session->endValueSent != 0) return;
  // Stays 0 when the publish fails, which lets the next exchange frame try again.
  session->endValueSent = SetEndValue(session) != 0 ? 1 : 0;
  if (session->endValueSent != 0)
    OnlineLog().info(LOGLINE_ONLINE_MATCH_END_PUBLISHED({}) "{}", mt::kEndFlagValueId, session->clock);
}

void CollectEndValues(OnlineMatchSession* session) {
  if (IsAloneInMatch(session) != 0 || IsLocalParticipantGone(session) != 0 || session->matchEnded == 0 ||
      session->allEnded != 0)
    return;
  OnlineMatchLink* link = GetOnlineMatchLink();
  uint32_t seen = 0;
  for (uint32_t i = 0; i < FrameParticipants(session); ++i) {
    MatchParticipant& p = session->participants[i];
    if (p.endSeen == 0) {
      const bool reachable = link->IsParticipantReachable(i) != 0;
      // Latched once non-zero. An unreachable participant counts as ended, so one who left cannot
      // keep allEnded from being reached.
      p.endSeen = reachable ? ReadEndValue(session, i) : 1;
      if (p.endSeen != 0 && reachable)
        OnlineLog().info(LOGLINE_PARTICIPANT_ENDED({}, {}) "{}", i, mt::kEndFlagValueId, session->clock);
      else if (p.endSeen != 0)
        OnlineLog().info("online match: participant {} ended (unreachable) at {}", i, session->clock);
    }
    if (p.endSeen != 0) ++seen;
  }
  if (seen == session->participantCount) {
    session->allEnded = 1;
    OnlineLog().info(LOGLINE_EVERY_PARTICIPANT_ENDED "{}", session->clock);
  }
}

void PublishResultFlag(OnlineMatchSession* session) {
  // Sent once, after the end was reported and endPhase reached 2, and only while matchEnded is
  // still clear.
  if (session->matchEnded != 0 || session->endReported == 0 || session->resultFlagSent != 0 ||
      session->endPhase != 2)
    return;
  session->resultFlagSent = PublishWord(mt::kResultFlagValueId, 1) != 0 ? 1 : 0;
}

void CollectResultFlags(OnlineMatchSession* session) {
  if (session->matchEnded != 0) return;
  OnlineMatchLink* link = GetOnlineMatchLink();
  for (uint32_t i = 0; i < FrameParticipants(session); ++i) {
    if (link->IsParticipantReachable(i) == 0) continue;
    uint32_t word = 0;
    if (ReadWord(mt::kResultFlagValueId, i, &word) == 0) continue;
    // Bit i stands for participant i: flags read from 0 and 1 give mask 3. Bits are only added
    // here, never removed.
    session->resultReadMask |= 1u << i;
    session->resultMaskDirty = 1;
    session->participants[i].resultRead = 1;
  }
  // The dirty mark survives a failed publish, so the mask goes out on a later frame even if no
  // flag is read then.
  if (session->resultMaskDirty != 0 && PublishWord(mt::kResultMaskValueId, session->resultReadMask) != 0)
    session->resultMaskDirty = 0;
}

void CollectResultAcks(OnlineMatchSession* session) {
  if (session->matchEnded != 0 || session->resultFlagSent == 0) return;
  OnlineMatchLink* link = GetOnlineMatchLink();
  const uint32_t local = FindParticipantIndex(session, session->localRecord);
  // An index of 32 or more gives mask 0 instead of an invalid shift, and then no participant can
  // acknowledge.
  const uint32_t m = local < 32 ? 1u << local : 0;
  for (uint32_t i = 0; i < FrameParticipants(session); ++i) {
    // Presetting t to m makes an unreachable participant count as having acknowledged, while a
    // reachable one with a failed read is skipped. Example: local index 1 gives m = 2; a peer mask
    // of 3 contains that bit, a mask of 1 does not.
    uint32_t t = m;
    if (link->IsParticipantReachable(i) != 0 && ReadWord(mt::kResultMaskValueId, i, &t) == 0) continue;
    if ((t & m) == 0) continue;
    session->resultAckBits |= 1u << i;
    // Counts bits 0 and 1 only. Acknowledgements from both give bits 3 and count 2, which
    // completes a match of two.
    session->resultAckCount = (session->resultAckBits & 1u) + ((session->resultAckBits >> 1) & 1u);
    if (session->resultAckCount == session->participantCount) session->resultAcknowledged = 1;
  }
}
