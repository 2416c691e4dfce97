/*
 * Turns fighters' action changes into sounds in two phases: tracking writes flags into the
 * per-slot records, and the later passes consume those flags and keep the cue handles.
 * UpdateActorSoundTable must run tracking first, because the other passes read its change flags,
 * and the crowd pass before the timed loops, because it sets their triggers for the same frame.
 * Reactions move crowdLevel, crowdSmoothed follows it slowly, and UpdateCrowdLoops turns the
 * result into loop volumes. A handle of kNoCue marks an empty slot. A stop also silences the crowd
 * and timed loops until StartActorSoundTable lifts the hold.
 */
#include "match/sound/actor_sound_table.h"

#include <algorithm>
#include <cstring>

#include "engine/boot/boot_data.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/stage/stage_flags.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/fighter_data.h"
#include "match/sound/cue_player.h"
#include "match/sound/event_cues.h"
#include "match/sound/sound_system.h"
#include "match/tasks/match_state_words.h"
#include "match/tasks/scene_hold.h"
#include "match/tasks/task_glms.h"
#include "render/display_timing.h"
#include "sdk/crt/crt.h"

namespace bd = boot_data;

namespace {

// Indexed in the order trigA to trigF, which must match the triggers array in
// PlayActorTriggerCues.
constexpr int32_t kTrigCues[6] = {30083, 30084, 30085, 30086, 30087, 30090};
constexpr int32_t kLoopCueA = 30091, kLoopCueB = 30092, kLoopCueC = 30093;
// These are selection keys, not cue ids: PlaySelected resolves them through the bank set for a
// given actor.
constexpr uint32_t kKeyLoopD = 401, kKeyLoopDStart = 403, kRiseKey = 300, kFallKey = 301;
// A zero means that loop has no cue and is not started, so a crowd setting with more than six
// loops has silent upper bands.
constexpr int32_t kCrowdCuesPlain[kCrowdLoopLimit] = {40117, 40097, 40098, 40099, 40100, 40101, 0, 0, 0, 0};
constexpr int32_t kCrowdCuesFlagged[kCrowdLoopLimit] = {40117, 40102, 40103, 40104, 40105, 40106, 0, 0, 0, 0};
// Step n is passed once the actor's sub-state is above entry n, so step 1 needs a sub-state of at
// least 3.
constexpr uint32_t kVoiceThresholds[4] = {0, 2, 4, 6};
constexpr uint32_t kVoiceStepWords[4] = {12, 13, 14, 15};
// The counter runs from 0 to 5 before it wraps, so the smoothed level moves one unit every sixth
// update. Climbing from 40 to 50 takes sixty updates.
constexpr uint32_t kSmoothingTicks = 5;

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The crowd's idle and hold counters step by 2 on these displays, so they last about as long in
// real time. The smoothing counter and the loop timers step by 1 at either rate.
bool IsHalfRateDisplay() {
  const uint32_t rate = gDisplayTiming.frameRate;
  return rate == 30 || rate == 25;
}

// Forgets the handles without stopping their cues, so callers must silence them first. The handles
// are set after the memset because an empty one is kNoCue.
void ClearRecord(ActorSoundRecord& r) {
  std::memset(&r, 0, sizeof r);
  r.loopA = r.loopB = r.loopC = r.loopD = kNoCue;
  for (TimedLoop& t : r.timedLoops) t.handle = kNoCue;
  r.voiceHandles[0] = r.voiceHandles[1] = kNoCue;
}

// The handle is emptied even when there is no sound system, so a later pass does not act on a
// stale one.
void StopHandle(uint32_t& handle) {
  if (handle == kNoCue) return;
  if (SoundSystem* s = GetSoundSystem()) SystemStopCue(s, handle, 1);
  handle = kNoCue;
}

// Leaves crowdActive at 1 and does not touch the levels or the crowd handles, which the callers
// set themselves. A crowdHold of -1 means no hold, which lets the crossfade run.
void ClearCrowdWords(ActorSoundTable* t) {
  t->crowdEdge = 0;
  t->crowdFlag = 0;
  t->crowdSwitch = 0;
  t->crowdActive = 1;
  t->crowdIdleTicks = 0;
  t->crowdHold = -1;
  t->crowdStepTicks = 0;
  t->crowdWordD = 0;
}

// The cap keeps loop indexes inside the cue tables and crowdHandles, which have kCrowdLoopLimit
// entries. A zero or negative count gives no loops.
uint32_t LoopCount(const CrowdSetting* c) {
  return c->loopCount > 0 ? std::min<uint32_t>(uint32_t(c->loopCount), kCrowdLoopLimit) : 0;
}

int32_t BaseLevel(const CrowdSetting* c) { return c->parameters[kCrowdBaseLevelWord]; }

// While this is true, a hit raises the crowd by parameter word 9 and triggers timed loop 3 in
// place of its ordinary response.
bool OpponentSpecial(const Actor* actor) {
  return actor->opponent != nullptr && IsActionId27xx(actor->opponent) != 0;
}

// Without a bank set the result is kNoCue, so callers can store it in a handle directly.
uint32_t PlaySelected(SoundSystem* s, uint32_t key, Actor* actor) {
  if (s->bankSet == nullptr) return kNoCue;
  return SystemPlayCue(s, SelectCue(s->bankSet, key, actor));
}

int32_t RandomPick(int32_t even, int32_t odd) { return (crt::rand() & 1) == 0 ? even : odd; }

}  // namespace

ActorSoundTable::ActorSoundTable(uint32_t heap) : heapCategory(heap) {
  // Every handle must be emptied before the stop below, which would otherwise pass uninitialised
  // values to the sound system as playing cues.
  for (ActorSoundRecord& r : records) ClearRecord(r);
  for (uint32_t& h : crowdHandles) h = kNoCue;
  StopActorSoundTable(this);
}

uint32_t StartActorSoundTable(ActorSoundTable* t) {
  t->enabled = 1;
  StopActorSoundTable(t);
  // This has to follow the stop, which raises crowdHeld. In the other order the crowd would stay
  // silent after a start.
  t->crowdHeld = 0;
  return 1;
}

uint32_t StopActorSoundTable(ActorSoundTable* t) {
  for (ActorSoundRecord& r : t->records) {
    // A new handle field in the record must be added to this list: ClearRecord then forgets the
    // handles, and a cue left out here could no longer be stopped.
    for (uint32_t* h : {&r.loopA, &r.loopB, &r.loopC, &r.loopD, &r.timedLoops[0].handle,
                        &r.timedLoops[1].handle, &r.timedLoops[2].handle, &r.timedLoops[3].handle,
                        &r.timedLoops[4].handle, &r.voiceHandles[0], &r.voiceHandles[1]}) {
      StopHandle(*h);
    }
    ClearRecord(r);
  }
  ClearCrowdWords(t);
  if (const CrowdSetting* c = CurrentCrowdSetting()) {
    if (GetSoundSystem() != nullptr) {
      for (uint32_t i = 0; i < LoopCount(c); ++i) StopHandle(t->crowdHandles[i]);
    }
    // Both levels take the base value, so the smoothed one has nothing to catch up with at the
    // next start.
    t->crowdSmoothed = t->crowdLevel = BaseLevel(c);
  }
  // The fight's end stops the crowd, and without this hold the crowd
  // routine would start its quiet loop again the next frame (the table stays
  // enabled and the stage's crowd setting stays loaded) and play on through
  // the result screens and the menus. Stopped, the crowd and the timed loops
  // keep silent until the next start.
  t->crowdHeld = 1;
  return 1;
}

void ResetActorSoundTable(ActorSoundTable* t) {
  t->enabled = 0;
  t->crowdActive = 0;
  // The cues are stopped all together here, not handle by handle, so the lines below only need to
  // empty the handles.
  if (SoundSystem* s = GetSoundSystem()) StopAllCues(s, 1);
  for (ActorSoundRecord& r : t->records) ClearRecord(r);
  for (uint32_t& h : t->crowdHandles) h = kNoCue;
  ClearCrowdWords(t);
  if (const CrowdSetting* c = CurrentCrowdSetting()) t->crowdSmoothed = t->crowdLevel = BaseLevel(c);
}

// Stops no cue and keeps every handle. With enabled at 0 the frame update returns before any pass
// runs.
void ClearSoundTableSwitches(ActorSoundTable* t) {
  t->enabled = 0;
  t->crowdActive = 0;
}

// A non-zero value makes each crowd update begin as engaged, so idle ticks do not build up. It
// lasts until it is set again or a stop or reset clears it.
void SetCrowdSwitch(ActorSoundTable* t, uint32_t value) {
  if (t != nullptr) t->crowdSwitch = value;
}

uint32_t UpdateActorSoundTable(ActorSoundTable* t) {
  if (t->enabled == 0) return 0;
  TrackActorActions(t);
  UpdateCrowdSounds(t);
  UpdateTimedLoops(t);
  PlayActorTriggerCues(t);
  return 1;
}

uint32_t TrackActorActions(ActorSoundTable* t) {
  if (t->enabled == 0) return 0;
  uint32_t anyCrowdWord = 0;
  const uint32_t staticsHold = GetGameStatics()->U32(GameStaticsLayout::kHoldWord);
  const bool roundOver = RoundTimeElapsed();
  for (uint32_t i = 0; i < kActorSoundSlots; ++i) {
    ActorSoundRecord& r = t->records[i];
    Actor* actor = GetActorTableEntry(int32_t(i));
    if (actor == nullptr || actor->statusRecord.bodyPresent == 0) {
      // The later passes skip a slot that is not live. The record keeps its last action, so when a
      // body returns, the change test compares with the action from before the gap.
      r.live = 0;
      continue;
    }
    // The start and the stops clear the records: a fighter's sounds are
    // named once each time they begin to follow it.
    if (r.live == 0)
      EngineLog().debug(LOGLINE_ACTOR_SOUND_FOLLOWED_ACTION({}, {}) "{}", i, actor->actionId,
                        ScriptFrameNote());
    r.live = 1;
    // The old values have to move over before the new ones are read, or no change would be seen.
    // After a clear they are 0, so the first non-zero action counts as a change.
    r.prevAction = r.action;
    r.prevActionState = r.actionState;
    r.prevActionParam = r.actionParam;
    r.action = actor->actionId;
    r.actionState = actor->actionSubState;
    r.actionParam = actor->actionParam;
    r.actionChanged = r.action != r.prevAction ? 1 : 0;
    r.stateChanged = r.actionState != r.prevActionState ? 1 : 0;

    if (TaskGLMS* glms = GetTaskGLMS(&actor->taskRoot)) {
      // The task's state word and retrigger word are row 0's.
      r.trigF = 0;
      const int32_t u = int32_t(glms->rows[0].currentState);
      bool skip = false;
      // An unchanged state counts as new only if the same-state flag is set, and reading the flag
      // clears it. A state that stays at 3 thus raises trigF again once per flag.
      if (u == r.glmsLast) {
        const uint32_t retrigger = glms->rows[0].sameStateFlag;
        glms->rows[0].sameStateFlag = 0;
        skip = retrigger == 0;
      }
      if (!skip) {
        if (u == 3 || u == 4) r.trigF = 1;
        r.glmsLast = u;
      }
    }

    // These flags live for one update. The rise and fall key triggers are not cleared here because
    // PlayActorTriggerCues clears them when it plays them, and keepLoopB and keepLoopC must
    // outlast the update.
    r.trigA = r.trigB = r.trigC = r.trigD = r.trigE = 0;
    r.trigLoopA = r.trigLoopB = r.trigLoopC = r.trigLoopD = 0;
    r.keepLoopD = 0;

    const bool loopD = staticsHold == 0 && !roundOver && SceneHoldWord == 0 && TestActorWordB(actor) != 0;
    if (loopD) {
      // The latch turns a condition that lasts many frames into a single start, and it drops once
      // the condition fails so that the next time starts afresh.
      if (r.latchLoopD == 0) r.trigLoopD = r.keepLoopD = r.latchLoopD = 1;
      if (actor->holdWordC != 0) r.trigLoopD = 1;
    } else {
      r.keepLoopD = 0;
      r.latchLoopD = 0;
    }

    // The rise key is triggered when the actor's word is first seen set, the fall key when it is
    // seen clear again. A global hold or the round's end alone gives no fall key, because that
    // branch tests the word itself.
    if (staticsHold == 0 && !roundOver && TestActorWordA(actor) != 0) {
      if (r.latchRiseKey == 0) r.latchRiseKey = r.trigRiseKey = 1;
      r.holdRiseKey = 0;
    } else if (r.latchRiseKey != 0 && TestActorWordA(actor) == 0 && r.holdRiseKey == 0) {
      r.latchRiseKey = 0;
      r.trigFallKey = 1;
    }

    // Loop D or a change of action cuts this pair short. In a throw, or when already held, the
    // latch survives and holdRiseKey blocks the fall key until the word is next seen set.
    // Otherwise all four flags are cleared, and a word that is still set can trigger the rise key
    // anew on the next update.
    if (r.latchRiseKey != 0 && (r.latchLoopD != 0 || r.actionChanged != 0)) {
      if (IsThrowAction(actor, ThrowSide::kFirst) != 0 || IsThrowAction(actor, ThrowSide::kSecond) != 0 ||
          r.holdRiseKey != 0) {
        r.holdRiseKey = 1;
        r.trigRiseKey = 0;
      } else {
        r.holdRiseKey = r.latchRiseKey = r.trigFallKey = r.trigRiseKey = 0;
      }
    }

    if (r.actionChanged != 0) {
      const int32_t a = r.action;
      if (a == kActionRepeat) r.trigLoopB = r.keepLoopB = 1;
      if (a == kActionRepeatSecond) r.trigE = 1;
      if (a == kActionGuardGroupSecond.first || a == kActionGuardGroupThird.first) r.trigA = r.trigB = 1;
      if (a == kActionGuardGroupSecond.last || a == kActionGuardGroupThird.last) r.trigA = r.trigC = 1;
      if (a == 9200 || a == 9201) {
        r.trigLoopC = r.keepLoopC = 1;
        anyCrowdWord = 1;
      }
      // Leaving the action withdraws the keep flag, and PlayActorTriggerCues then stops the loop
      // in this same update.
      if (r.prevAction == kActionRepeat) r.keepLoopB = 0;
      if (r.prevAction == 9200 || r.prevAction == 9201) r.keepLoopC = 0;
    }
    if (actor->crowdWord != 0) anyCrowdWord = 1;
    const uint32_t k = actor->soundParams != nullptr ? actor->soundParams->loopKeepWord : 0;
    // Loop A starts on leaving kActionRepeatSecond, not on entering it, and then lasts while the
    // keep word is non-zero. An actor without soundParams counts as 0, which ends the loop.
    if (k != 0 && r.prevAction == kActionRepeatSecond && r.actionChanged != 0) r.trigLoopA = 1;
    r.keepLoopA = k;
  }
  t->crowdEdge = 0;
  // The edge lasts one update and marks a change in either direction. Actions 9200 and 9201 count
  // only on the update they begin, so without an actor's crowdWord the flag falls again on the
  // next one.
  if (t->crowdFlag != anyCrowdWord) {
    t->crowdFlag = anyCrowdWord;
    t->crowdEdge = 1;
  }
  return 1;
}

namespace {

// Reactions from all slots add up in crowdLevel, which may leave its range here because the caller
// clamps it afterwards. The timed loop triggers set here are consumed by UpdateTimedLoops.
void ApplyReactions(ActorSoundTable* t, const CrowdSetting* c, uint32_t& engaged, SoundSystem* s) {
  const int32_t* p = c->parameters;
  for (uint32_t i = 0; i < kActorSoundSlots; ++i) {
    ActorSoundRecord& r = t->records[i];
    Actor* actor = GetActorTableEntry(int32_t(i));
    if (r.live == 0 || actor == nullptr || actor->reactionByte == 0) continue;
    const int32_t a = actor->actionId;
    const bool special = OpponentSpecial(actor);
    // This is tested on every update, so a long action keeps the crowd engaged throughout and not
    // just when it begins.
    if (a == kActionRepeat || IsInActionBlock(a, kActionPairedBlock) ||
        In(a, kActionTurnFirst, kActionTurnCountedLast) || IsActionInGuardBlock(actor) != 0 ||
        (IsHitReactionOrFromBehind(actor) != 0 && special)) {
      engaged = 1;
    }
    // Added on every update while the posture lasts, unlike the additions below, which are made
    // once per action change.
    if (actor->postureWord == 2) t->crowdLevel += p[5];
    if (r.actionChanged != 0) {
      const int32_t n = r.action;
      if (In(n, kActionGuardFirst, kActionHitFromBehind)) r.timedLoops[2].trigger = 1;
      if (n == kActionRepeat) t->crowdLevel += p[6];
      const auto hit = [&](int32_t word) {
        if (special) {
          t->crowdLevel += p[9];
          r.timedLoops[3].trigger = 1;
        } else {
          t->crowdLevel += p[word];
        }
      };
      if (IsHitReactionClassId(n, 1)) hit(2);
      if (IsHitReactionClassId(n, 2)) hit(3);
      if (IsHitReactionClassId(n, 3)) hit(4);
      if (IsHitReactionClassId(n, 4)) {
        if (special) {
          t->crowdLevel += p[9];
          r.timedLoops[3].trigger = 1;
        } else {
          t->crowdLevel += p[10];
          r.timedLoops[4].trigger = 1;
        }
        // A positive p[23] suspends the crossfade for that many ticks. With 90 at full rate, this
        // update's countdown leaves 89, the loops fade up when it reaches 0, and the crossfade
        // resumes at -1 one update later.
        t->crowdHold = p[23] > 0 ? p[23] : -1;
        if (p[23] > 0) {
          for (uint32_t l = 0; l < LoopCount(c); ++l)
            if (t->crowdHandles[l] != kNoCue) FadeCueDown(s, t->crowdHandles[l]);
          if (r.timedLoops[3].handle != kNoCue) FadeCueDown(s, r.timedLoops[3].handle);
        }
      }
      if (In(n, kActionTurnFirst, kActionTurnCountedLast)) {
        t->crowdLevel += p[8];
        r.timedLoops[1].trigger = 1;
      }
      if (IsInActionBlock(n, kActionPairedBlock)) {
        t->crowdLevel += p[7];
        if (special) r.timedLoops[3].trigger = 1;
      }
    }
    if (IsRepeatOrCountedKnockDown(actor) != 0) {
      r.voiceRequest = 1;
      r.voiceKind = 0;
    }
    // The step thresholds exist for steps 0 to 3: a later step stays.
    if (r.stateChanged != 0 && r.voiceRequest != 0 && r.voiceKind < 4) {
      // At most one step is taken per change of sub-state, even if it jumps past several
      // thresholds.
      if (kVoiceThresholds[r.voiceKind] < uint32_t(actor->actionSubState)) {
        if (IsRepeatOrCountedKnockDown(actor) == 0) r.voiceRequest = 0;
        t->crowdLevel += p[kVoiceStepWords[r.voiceKind]];
        r.voiceKind += 1;
        // The parity is tested after the increment, so the first step is silent and the second
        // raises the trigger.
        if (r.voiceKind % 2 == 0) r.voiceTrigger = 1;
      }
    }
    if (t->crowdHold == 0 && r.timedLoops[3].handle != kNoCue) FadeCueUp(s, r.timedLoops[3].handle);
  }
}

void UpdateCrowdLoops(ActorSoundTable* t, const CrowdSetting* c, SoundSystem* s) {
  const uint32_t n = LoopCount(c);
  if (n == 0) return;
  const int32_t* cues = GetStageFlagByte() == 0 ? kCrowdCuesPlain : kCrowdCuesFlagged;
  // Volumes are written only outside a hold. During the countdown the loops are left alone, so
  // that setting a volume does not disturb the fade.
  if (t->crowdHold < 0) {
    float w[kCrowdLoopLimit];
    // A loop whose band does not hold the level keeps this negative weight, fails the test below
    // and is stopped.
    for (uint32_t i = 0; i < n; ++i) w[i] = -bd::kWeightFull;
    const float level = float(t->crowdSmoothed);
    // The count is tested first because the second band's thresholds mean nothing when there is
    // only one loop.
    if (n == 1 || t->crowdSmoothed < c->thresholds[1][0]) {
      w[0] = bd::kWeightFull;
    } else {
      for (uint32_t i = 1; i < n; ++i) {
        const int32_t lo = c->thresholds[i][0], hi = c->thresholds[i][1], prevHi = c->thresholds[i - 1][1];
        if (t->crowdSmoothed >= lo && t->crowdSmoothed <= hi && t->crowdSmoothed > prevHi)
          w[i] = bd::kWeightFull;
        // Where two bands overlap, the loops share the full weight. With bands 0 to 40 and 30 to
        // 70 and a level of 35, loop 1 gets (35 - 30) / 10 = 0.5 and loop 0 the rest. At 50 only
        // loop 1 plays.
        if (t->crowdSmoothed >= lo && t->crowdSmoothed <= prevHi) {
          // A band that only touches the previous one hands over at once.
          const float span = float(prevHi - lo);
          w[i] = span != 0.0f ? (level - float(lo)) / span : bd::kWeightFull;
          w[i - 1] = bd::kWeightFull - w[i];
        }
      }
    }
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t& h = t->crowdHandles[i];
      if (w[i] > bd::kPercentScale && cues[i] != 0) {
        // A cue that has ended by itself is started again here, so the band stays audible as long
        // as its weight lasts.
        if (SystemIsCueActive(s, h) == 0) h = SystemPlayCue(s, cues[i]);
        if (h != kNoCue) SetCueVolume(s, h, SaturatingInt32(w[i] * bd::kLevelFull));
      } else if (h != kNoCue) {
        SystemStopCue(s, h, 0);
        h = kNoCue;
      }
    }
  } else if (t->crowdHold == 0) {
    for (uint32_t i = 0; i < n; ++i)
      if (t->crowdHandles[i] != kNoCue) FadeCueUp(s, t->crowdHandles[i]);
  }
}

}  // namespace

void UpdateCrowdSounds(ActorSoundTable* t) {
  SoundSystem* s = GetSoundSystem();
  const CrowdSetting* c = CurrentCrowdSetting();
  if (s == nullptr || SceneHoldWord != 0 || t->crowdHeld != 0 || c == nullptr) return;
  const uint32_t n = LoopCount(c);
  // With crowdActive at 0 the levels freeze, but the loops below are still served from the last
  // smoothed level.
  if (t->crowdActive != 0) {
    uint32_t engaged = t->crowdSwitch;
    // Reactions count only while the first match word is non-zero. With both words at 0 the idle
    // count restarts on each update, and beginning an action from 9000 to 9099 triggers timed loop
    // 0.
    if (MatchStateWords[0] == 0) {
      if (MatchStateWords[1] == 0) {
        t->crowdIdleTicks = 0;
        for (uint32_t i = 0; i < kActorSoundSlots; ++i) {
          ActorSoundRecord& r = t->records[i];
          if (r.live != 0 && GetActorTableEntry(int32_t(i)) != nullptr && r.actionChanged != 0 &&
              In(r.action, 9000, 9099)) {
            r.timedLoops[0].trigger = 1;
          }
        }
      }
    } else {
      ApplyReactions(t, c, engaged, s);
    }
    // An engaged update pauses the idle count without resetting it. With parameter 22 at 120,
    // parameter 0 is added after 120 idle updates at full rate or 60 at half rate, and its sign
    // decides which way the crowd drifts.
    if (engaged == 0) {
      t->crowdIdleTicks += IsHalfRateDisplay() ? 2 : 1;
      if (int32_t(t->crowdIdleTicks) >= c->parameters[22]) {
        t->crowdIdleTicks = 0;
        t->crowdLevel += c->parameters[0];
      }
    }
    if (t->crowdHold >= 0) {
      t->crowdHold -= IsHalfRateDisplay() ? 2 : 1;
      if (t->crowdHold < -1) t->crowdHold = -1;  // the hold ends at -1 at either rate
    }
    if (n > 0) {
      const int32_t lo = c->thresholds[0][0], hi = c->thresholds[n - 1][1];
      // The bounds are put in order first because std::clamp requires the lower one not to exceed
      // the upper.
      t->crowdLevel = std::clamp(t->crowdLevel, std::min(lo, hi), std::max(lo, hi));
      const uint32_t was = t->crowdStepTicks;
      t->crowdStepTicks = was == kSmoothingTicks ? 0 : was + 1;
      if (was == kSmoothingTicks) {
        if (t->crowdSmoothed < t->crowdLevel) ++t->crowdSmoothed;
        if (t->crowdSmoothed > t->crowdLevel) --t->crowdSmoothed;
      }
      t->crowdSmoothed = std::clamp(t->crowdSmoothed, std::min(lo, hi), std::max(lo, hi));
    }
  }
  UpdateCrowdLoops(t, c, s);
}

void UpdateTimedLoops(ActorSoundTable* t) {
  SoundSystem* s = GetSoundSystem();
  const CrowdSetting* c = CurrentCrowdSetting();
  if (t->enabled == 0 || s == nullptr || SceneHoldWord != 0 || t->crowdHeld != 0 || c == nullptr) return;
  for (uint32_t i = 0; i < kActorSoundSlots; ++i) {
    ActorSoundRecord& r = t->records[i];
    Actor* actor = GetActorTableEntry(int32_t(i));
    if (r.live == 0 || actor == nullptr) continue;
    struct LoopCue {
      bool random;
      int32_t cue;
      uint32_t timerWord;
    };
    constexpr LoopCue kLoops[kTimedLoopCount] = {
        {true, 0, 8}, {true, 0, 8}, {false, 40129, 11}, {false, 40128, 9}, {true, 0, 10}};
    for (uint32_t l = 0; l < kTimedLoopCount; ++l) {
      TimedLoop& loop = r.timedLoops[l];
      if (loop.trigger == 0) continue;
      // The trigger is used up even if nothing plays, so a request made while the loop is busy is
      // dropped, not queued. The gate tested next is still the previous update's, so moving
      // between actions of the same group does not start the loop again.
      loop.trigger = 0;
      if (loop.gate == 0 && loop.handle == kNoCue) {
        loop.handle = SystemPlayCue(s, kLoops[l].random ? RandomPick(40124, 40123) : kLoops[l].cue);
        loop.timer = uint32_t(c->timers[kLoops[l].timerWord]);
      }
    }
    const int32_t a = actor->actionId;
    r.timedLoops[0].gate = In(a, 9000, 9099) ? 1 : 0;
    r.timedLoops[2].gate = In(a, kActionGuardFirst, kActionHitFromBehind) ? 1 : 0;
    r.timedLoops[3].gate = (In(a, kActionHitReactionFirst, kActionHitReactionLast) ||
                            (IsInActionBlock(a, kActionPairedBlock) && OpponentSpecial(actor)))
                               ? 1
                               : 0;
    r.timedLoops[4].gate = IsHitReactionClassId(a, 4) ? 1 : 0;
    for (TimedLoop& loop : r.timedLoops) {
      // The timer waits while the gate is up. With a timer of 30, a loop whose action lasts 50
      // updates ends on the 30th update after the action is left. Loop 1 is given no gate here, so
      // it counts down from its start.
      if (loop.timer != 0 && loop.gate == 0) --loop.timer;
      if (loop.handle != kNoCue && (t->crowdHold != -1 || loop.timer == 0)) {
        if (SystemIsCueActive(s, loop.handle) != 0) SystemStopCue(s, loop.handle, 0);
        loop.handle = kNoCue;
      }
    }
    if (r.voiceTrigger != 0) {
      r.voiceTrigger = 0;
      const int32_t cue = r.voiceKind == 4 ? RandomPick(40123, 40118) : RandomPick(40122, 40117);
      // The index is capped at the last timer word: a voiceKind of 2 reads word 14, and a higher
      // one never reads past the array.
      const uint32_t timerWord = 12 + std::min<uint32_t>(r.voiceKind, kCrowdTimerWords - 13);
      for (uint32_t v = 0; v < 2; ++v) {
        // Two voice cues may overlap. The first slot with a spent timer takes the new one, and if
        // both are running the request is dropped.
        if (r.voiceTimers[v] != 0) continue;
        r.voiceHandles[v] = SystemPlayCue(s, cue);
        r.voiceTimers[v] = uint32_t(c->timers[timerWord]);
        break;
      }
    }
    for (uint32_t v = 0; v < 2; ++v) {
      if (r.voiceTimers[v] != 0) --r.voiceTimers[v];
      if (r.voiceTimers[v] == 0 && r.voiceHandles[v] != kNoCue) {
        if (SystemIsCueActive(s, r.voiceHandles[v]) != 0) SystemStopCue(s, r.voiceHandles[v], 0);
        r.voiceHandles[v] = kNoCue;
      }
    }
  }
}

uint32_t PlayActorTriggerCues(ActorSoundTable* t) {
  SoundSystem* s = GetSoundSystem();
  if (s == nullptr) return 0;
  for (uint32_t i = 0; i < kActorSoundSlots; ++i) {
    ActorSoundRecord& r = t->records[i];
    Actor* actor = GetActorTableEntry(int32_t(i));
    if (r.live == 0 || actor == nullptr) continue;
    const uint32_t triggers[6] = {r.trigA, r.trigB, r.trigC, r.trigD, r.trigE, r.trigF};
    for (uint32_t k = 0; k < 6; ++k)
      if (triggers[k] != 0) SystemPlayCue(s, kTrigCues[k]);
    const auto restart = [&](uint32_t trig, uint32_t& loop, int32_t cue) {
      if (trig == 0) return;
      // The old cue has to be stopped before its handle is overwritten, or nothing could end that
      // loop by its handle later.
      if (loop != kNoCue) SystemStopCue(s, loop, 1);
      loop = SystemPlayCue(s, cue);
    };
    restart(r.trigLoopA, r.loopA, kLoopCueA);
    restart(r.trigLoopB, r.loopB, kLoopCueB);
    restart(r.trigLoopC, r.loopC, kLoopCueC);
    if (r.trigLoopD != 0) {
      if (r.loopD != kNoCue) SystemStopCue(s, r.loopD, 1);
      r.loopD = kNoCue;
      if (s->bankSet != nullptr) {
        // This handle is not kept, so the start cue runs out by itself while loopD tracks only the
        // loop.
        PlaySelected(s, kKeyLoopDStart, actor);
        r.loopD = PlaySelected(s, kKeyLoopD, actor);
      }
    }
    if (r.trigRiseKey != 0) {
      r.trigRiseKey = 0;
      PlaySelected(s, kRiseKey, actor);
    }
    if (r.trigFallKey != 0) {
      r.trigFallKey = 0;
      PlaySelected(s, kFallKey, actor);
    }
    // Runs after the restarts, so a loop needs its keep flag as well as its trigger to last beyond
    // this update.
    const auto end = [&](uint32_t keep, uint32_t& loop) {
      if (keep == 0 && loop != kNoCue) {
        SystemStopCue(s, loop, 1);
        loop = kNoCue;
      }
    };
    end(r.keepLoopA, r.loopA);
    end(r.keepLoopB, r.loopB);
    end(r.keepLoopC, r.loopC);
    end(r.keepLoopD, r.loopD);
  }
  return 1;
}
