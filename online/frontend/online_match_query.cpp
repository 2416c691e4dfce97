/*
 * Answers the fighter side's numbered queries from the state of the online session and carries the
 * input words between the fighters and the network. Queries that need no session are settled
 * first, then the session's progress picks one of two rules: before the exchange runs, most listed
 * codes are held at 0; after it, unpaused queries mostly go back to the caller's own rule. The
 * gate words are switched as queries pass from one phase to the other. The local word is published
 * in the frame-work query, and received words are applied in a separate one.
 */
#include "online/frontend/online_match_query.h"

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_match_frame.h"
#include "online/frontend/online_match_link.h"
#include "online/frontend/online_match_machines.h"
#include "online/frontend/online_match_session.h"
#include "online/root/online_log.h"

namespace mt = match_data;

namespace {

// These codes answer 0 without touching the gate words; the codes in the next list answer 0 only
// after the gate words have been cleared.
bool IsAnswerZeroBeforeExchange(uint32_t code) {
  switch (code) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 24:
    case 25:
    case 27:
      return true;
    default:
      return false;
  }
}

bool IsHandledZeroWhileGated(uint32_t code) {
  switch (code) {
    case 2:
    case 3:
    case 4:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 30:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint32_t OnlineMatchQuery(OnlineMatchSession* session, uint32_t code, uint32_t argument, uint32_t* handled) {
  uint32_t ignored = 0;
  // Points at a local when the caller passes null, so the writes below need no test.
  uint32_t* h = handled != nullptr ? handled : &ignored;
  *h = 1;
  OnlineMatchLink* link = GetOnlineMatchLink();
  if (code == mt::kQueryFrameWork) {
    if (gFrontEndState != nullptr) {
      // Reports half the value, rounded down and cut to 16 bits: 9 gives 4.
      link->ReportFrameTiming(link->IsSlowFrame(), (link->GetNetworkCoreB() >> 1) & 0xFFFFu);
      if (link->IsNetworkCoreF() != 0) SampleAndPublishInputWord(session);
    }
    return argument;
  }
  if (code == mt::kQueryAlwaysOne) return 1;
  if (code == mt::kQueryAlwaysZero) return 0;
  if (session == nullptr) {
    *h = 0;
    return 0;
  }
  // The exchange counts as running from kMatchRunning on, the leave and end states included, once
  // two start frames have passed.
  if (session->state >= kMatchRunning && session->startFrames >= 2) {
    // Sets the gate words once per change of phase. The flag starts at 1, so this happens only
    // after a query of the earlier phase has cleared it.
    if (session->gateFlagsSet == 0) {
      link->SetGateWords(1);
      session->gateFlagsSet = 1;
    }
    if (session->paused == 0) {
      // The words are applied as a side effect; the answer still follows the rule below, so the
      // caller may go on to its offline rule.
      if (code == mt::kQueryApplyInput) ApplyInputWords(session);
      if (link->SecondModeFlag() != 0) return argument;
      *h = 0;
      return 0;
    }
    // While paused the other codes answer 0 and count as handled, which keeps the offline rule
    // from running.
    return code == mt::kQueryPausedArgument ? argument : 0;
  }
  // With no partner to wait for, the argument is handed back unchanged instead of being held at 0.
  if (IsAloneInMatch(session) != 0 || IsLocalParticipantGone(session) != 0) return argument;
  if (IsAnswerZeroBeforeExchange(code)) return 0;
  link->SetGateWords(0);
  session->gateFlagsSet = 0;
  if (IsHandledZeroWhileGated(code)) return 0;
  *h = 0;
  return 0;
}

void SampleAndPublishInputWord(OnlineMatchSession* session) {
  if (session == nullptr || IsOnlineMatchWordSet() == 0) return;
  OnlineMatchLink* link = GetOnlineMatchLink();
  if (link->GameModeWord() != 1 || session->state != kMatchRunning || session->paused != 0 ||
      IsAloneInMatch(session) != 0)
    return;
  const int32_t local = session->localRecord;
  if (local < 0 || uint32_t(local) >= session->participantCount || link->HasActor(local) == 0) return;
  // The participant comes from the library's index, while the actor is chosen by the local record;
  // the two numbers need not agree.
  const uint32_t idx = link->GetLibraryIndexB();
  MatchParticipant* p = idx < kMaxParticipants ? &session->participants[idx] : nullptr;
  if (p != nullptr) {
    // Cleared first, so a missing object or an excluded actor publishes 0 and not the word of an
    // earlier frame.
    p->sampledInput = 0;
    if (link->HasCopeObject(local) != 0 && link->IsActorExcluded(local) == 0)
      p->sampledInput = link->SampleActorInput(local);
  }
  uint32_t word = p != nullptr && session->useSampledInput != 0 ? p->sampledInput : 0;
  // Suppressed input is still published, as 0, so the write below happens either way.
  if (session->inputSuppressed != 0) word = 0;
  uint8_t bytes[mt::kSessionValueBytes];
  StoreBE32(bytes, word);
  const uint32_t published = link->WriteSessionValue(mt::kInputValueId, bytes, mt::kSessionValueBytes);
  OnlineLog().debug(LOGLINE_ONLINE_MATCH_INPUT "{:#010x} at {}{}", word, session->clock,
                    published != 0 ? "" : " not published");
}

void ApplyInputWords(OnlineMatchSession* session) {
  if (session == nullptr) return;
  OnlineMatchLink* link = GetOnlineMatchLink();
  const uint32_t count =
      session->participantCount < kMaxParticipants ? session->participantCount : kMaxParticipants;
  // When the network side is active and the partner is present, sampling belongs to
  // SampleAndPublishInputWord, and this pass only leaves the sample at 0.
  const bool holdSample = IsAloneInMatch(session) == 0 && link->IsNetworkCoreF() != 0;
  for (uint32_t i = 0; i < count; ++i) {
    MatchParticipant& p = session->participants[i];
    const int32_t c = p.image.recordIndex;
    p.sampledInput = 0;
    if (c < 0 || link->HasActor(c) == 0 || link->IsActorExcluded(c) != 0 || link->HasCopeObject(c) == 0 ||
        link->ActorControllerIndex(c) != c)
      continue;
    if (!holdSample) p.sampledInput = session->inputSuppressed != 0 ? 0 : link->CurrentInterpreterValue(c);
    // A received word of 0 is applied too; only its log line is left out.
    link->ApplyInterpreterValue(c, p.receivedInput);
    if (p.receivedInput != 0)
      OnlineLog().debug("online match: fighter {} takes {:#010x} at {}", c, p.receivedInput, session->clock);
  }
}
