// The match camera's script: its opcodes, run from an event's script, and
// the retargeting of the shot onto one fighter, a pair or the default.
#include "engine/core/global_task_list.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/actors/actor.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/stage_effect_command.h"
#include "match/camera/match_camera.h"
#include "match/camera/match_camera_data.h"
#include "match/events/blur_timing.h"
#include "match/events/task_blur.h"
#include "match/events/task_fade.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_intro.h"

// Runs a single opcode: the length passed on is the opcode's own table length, so the loop in
// RunCameraOpcodes ends after one pass. Answers 0 when that length is 0 or exceeds the bytes that
// remain. The opcode byte is read before the check, so p must be readable even when remaining is
// 0.
int32_t MatchCamera::OpcodeHandler(int32_t remaining, const uint8_t* p, const uint8_t* table) {
  const int32_t len = table[*p];
  if (len <= 0 || len > remaining) return 0;
  return RunCameraOpcodes(this, len, p, table);
}

// Walks the script bytes, advancing by each opcode's table length, and answers 1 once a script
// time opcode has run, else 0. An unknown opcode with a length is stepped over. With lengths 3 and
// 2, a remaining of 5 runs both; a remaining of 4 leaves 1 after the first, so the second is not
// run.
int32_t RunCameraOpcodes(MatchCamera* c, int32_t remaining, const uint8_t* p, const uint8_t* table) {
  // At script time 0 the camera snaps even when the bytes hold no snap opcode.
  if (c->eventRecord.scriptTime == 0.0f) c->snapFlag = 1;
  int32_t result = 0;
  const CameraScriptPorts& ports = gCameraScriptPorts;
  while (remaining > 0) {
    const uint8_t op = p[0];
    // A length of 0 has to end the walk, as p and remaining would never move on.
    const int32_t len = table[op];
    // An opcode longer than the bytes given is not read.
    if (len == 0 || len > remaining) return result;
    // Operand k of this opcode, or 0 from its table length on, so a short opcode takes zeros and
    // not the bytes of the next one.
    auto b = [&](int32_t k) -> uint8_t { return k < len ? p[k] : 0; };
    // Doubles a script alpha and caps it: 64 gives 128, 127 gives 254, and 128 or more gives 255.
    auto alpha = [&](uint8_t v) -> uint8_t { return v >= 128 ? 255 : uint8_t(2 * v); };
    switch (op) {
      case kCameraOpScriptTime:
        c->SetScriptTimeScaled(float(b(1)));
        result = 1;
        break;
      case kCameraOpScriptTimeLong:
        // The low byte comes first: operands 44 and 1 give 300.
        c->SetScriptTimeScaled(float(uint32_t(b(1)) + 256u * b(2)));
        result = 1;
        break;
      case kCameraOpShake:
        c->shakeFrames = b(1);
        c->shakeAmplitude = float(b(2)) * kShakeAmplitudeUnit;
        break;
      case kCameraOpColourFade:
        if (TaskFADE* fade = GetTaskFADE(GlobalTaskListFirst()))
          StartColourFade(fade, b(1), b(2), b(3), alpha(b(4)), b(5));
        break;
      case kCameraOpPulseFade:
        if (TaskFADE* fade = GetTaskFADE(GlobalTaskListFirst()))
          StartPulseFade(fade, b(1), b(2), b(3), alpha(b(4)), b(5), b(6), b(7));
        break;
      case kCameraOpBlurTiming:
        // The in-game effects' blur (the scene task list's 'BLUR' task), timed idle or running.
        if (TaskBLUR* blur = FindSceneBlurTask()) SetBlurTiming(blur, b(1), b(2));
        break;
      case kCameraOpStageEffect:
        // RefreshStageParts: the stage effect command, code and duration.
        RunStageEffectCommand(b(1), b(2));
        break;
      case kCameraOpRetarget:
        RetargetCamera(c, b(1), 0, 0);
        break;
      case kCameraOpRetargetTimed:
        RetargetCamera(c, b(1), b(2), 0);
        break;
      case kCameraOpSnap:
        c->snapFlag = 1;
        break;
      case kCameraOpReturnToDefault:
        ReturnCameraToDefault(c, b(1));
        break;
      case kCameraOpRetargetPair:
        RetargetCameraPair(c, b(1), b(2), 0);
        break;
      case kCameraOpRetargetAtBase:
        RetargetCamera(c, b(1), 0, 1);
        break;
      case kCameraOpRetargetTimedAtBase:
        RetargetCamera(c, b(1), b(2), 1);
        break;
      case kCameraOpRetargetPairAtBase:
        RetargetCameraPair(c, b(1), b(2), 1);
        break;
      case kCameraOpFlowCode:
        // Low codes go to the flowCode port when one is set. The two screen codes act only while
        // there is a current flow, and other codes do nothing.
        if (b(1) < kCameraScreenCodeFirst) {
          if (ports.flowCode != nullptr) ports.flowCode(b(1));
        } else if (b(1) == kCameraFlowCodeResultScreen) {
          if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().ForwardToResultScreen(flow);
        } else if (b(1) == kCameraFlowCodeWinnerScreen) {
          if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().SwitchToWinnerScreen(flow);
        }
        break;
      case kCameraOpIntroPlate:
        // The introduced fighter's info plate: 1 shows its next page, any
        // other code below 100 hides it; nothing outside an introduction.
        if (b(1) < kCameraScreenCodeFirst && CurrentMatchIntro != nullptr)
          SwitchIntroDisplay(CurrentMatchIntro, b(1));
        break;
      default:
        break;
    }
    remaining -= len;
    p += len;
  }
  return result;
}

namespace {

// The selection rules of match modes; false when nothing was chosen.
bool SelectActor(MatchCamera* c, uint32_t selector, bool pair) {
  // The relative rules start from the first framed actor, and without it even a slot rule chooses
  // nothing. A choice is written to modeActors; framedActors stay as they are.
  Actor* base = ActorAt(c->framedActors[0]);
  if (base == nullptr) return false;
  auto both = [c](const Actor* a) { c->modeActors[0] = c->modeActors[1] = a->slotIndex; };
  // The first actor in slots 0 to 8 on the side of other, passing over except; null when there is
  // none.
  auto sameSide = [](const Actor* other, const Actor* except) -> Actor* {
    for (int32_t k = 0; k < 9; ++k) {
      Actor* a = ActorAt(k);
      if (a != nullptr && a != except && a->side == other->side) return a;
    }
    return nullptr;
  };
  switch (selector) {
    case kCameraSelectBase:
      c->modeActors[0] = base->slotIndex;
      return true;
    case kCameraSelectTarget: {
      Actor* a = base->targetActor;
      // The opponent stands in for a missing target only in a single retarget; in a pair, this
      // rule then chooses nothing.
      if (a == nullptr && !pair) a = base->opponent;
      if (a == nullptr) return false;
      both(a);
      return true;
    }
    case kCameraSelectPartner: {
      Actor* a = sameSide(base, base);
      if (a == nullptr) return false;
      both(a);
      return true;
    }
    case kCameraSelectTargetPartner: {
      Actor* x = base->targetActor;
      if (x == nullptr) return false;
      Actor* a = sameSide(x, x);
      if (a == nullptr) return false;
      both(a);
      return true;
    }
    case kCameraSelectFirstRole:
      for (int32_t k = 0; k < 9; ++k) {
        Actor* a = ActorAt(k);
        if (a != nullptr && a->roleCode == 1) {
          both(a);
          return true;
        }
      }
      return false;
    case kCameraSelectSlotFirst:
    case kCameraSelectSlotLast: {
      if (pair) return false;
      // Slots count from the first slot selector, so kCameraSelectSlotFirst itself gives slot 0.
      Actor* a = ActorAt(int32_t(selector - kCameraSelectSlotFirst));
      if (a == nullptr) return false;
      // As with the base rule, only the first mode actor changes; the second keeps its value.
      c->modeActors[0] = a->slotIndex;
      return true;
    }
    default:
      return false;
  }
}

// The debug log's line of a retarget: what the camera frames now (the
// rule, or the pair's rules as 16 x first + second).
void LogFraming(const MatchCamera* c, const char* what, uint32_t rule) {
  EngineLog().debug(LOGLINE_MATCH_CAMERA_START
                    "{}" LOGLINE_CAMERA_BY_RULE({}) ", framing actors {} and {} (mode actors {} and {})",
                    what, rule, c->framedActors[0], c->framedActors[1], c->modeActors[0], c->modeActors[1]);
}

int32_t OrderOf(const MatchCamera* c, uint32_t selector) {
  // From 9 on the selector lies outside the order table, and the -1 is what RetargetCameraPair
  // tests for.
  return selector < 9 ? c->actorOrder[selector] : -1;
}

}  // namespace

// Turns the shot onto one selector. In match mode the selector is a rule for SelectActor and the
// duration is stored doubled; otherwise it indexes actorOrder, the result fills both framed slots
// and the duration is stored as given. A duration of 30 thus leaves 60 or 30 in eventWord. A flag
// of 1 also sends the height track to framingBase.
void RetargetCamera(MatchCamera* c, uint32_t selector, int32_t duration, int32_t flag) {
  c->framingState = flag;
  if (IsCameraMatchMode()) {
    if (ActorAt(c->framedActors[0]) == nullptr) return;
    SelectActor(c, selector, false);
    RestartCameraTracks(c, c->eventWord);
    c->eventWord = 2 * duration;
  } else {
    c->framedActors[0] = c->framedActors[1] = OrderOf(c, selector);
    c->eventWord = duration;
    RestartCameraTracks(c, duration);
  }
  c->pitchTrack.start = c->pitchTrack.end;
  // The start has to take the end's value before the end moves to framingBase; the other way round
  // both would be equal and the height would have no distance to cover.
  c->heightTrack.start = c->heightTrack.end;
  if (flag == 1) c->heightTrack.end = c->framingBase;
  LogFraming(c, LOGLINE_CAMERA_RETARGETED_WORDS, selector);
}

// Unlike RetargetCamera, this doubles the duration in either mode: 15 leaves 30 in eventWord.
void ReturnCameraToDefault(MatchCamera* c, int32_t duration) {
  c->framingState = 0;
  // In match mode the default actors overwrite these -1 values below, so they last only outside
  // it.
  if (c->clearPairOnDefault != 0) c->framedActors[0] = c->framedActors[1] = -1;
  c->eventWord = 2 * duration;
  c->pitchTrack.start = c->pitchTrack.end;
  c->heightTrack.start = c->heightTrack.end;
  RestartCameraTracks(c, c->eventWord);
  if (IsCameraMatchMode()) {
    c->framedActors[0] = c->modeActors[0] = c->defaultActors[0];
    c->framedActors[1] = c->modeActors[1] = c->defaultActors[1];
  }
  LogFraming(c, LOGLINE_CAMERA_DEFAULT_WORDS, 0);
}

// Frames two selectors at once. In match mode both rules run in turn, so where they write the same
// mode actor the second one's choice stays. Otherwise both index actorOrder, and a -1 falls back
// to a simpler shot: with a = -1 and b = 4, RetargetCamera frames actor 4 in both slots.
void RetargetCameraPair(MatchCamera* c, uint32_t selectorA, uint32_t selectorB, int32_t flag) {
  c->framingState = flag;
  RestartCameraTracks(c, c->eventWord);
  if (IsCameraMatchMode()) {
    if (ActorAt(c->framedActors[0]) == nullptr) return;
    SelectActor(c, selectorA, true);
    SelectActor(c, selectorB, true);
  } else {
    const int32_t a = OrderOf(c, selectorA);
    const int32_t b = OrderOf(c, selectorB);
    c->framedActors[0] = a;
    c->framedActors[1] = b;
    // This test comes first because the next one would also accept the case and retarget to a
    // selector that gives -1 again.
    if (a == -1 && b == -1) {
      ReturnCameraToDefault(c, 0);
      return;
    }
    if (a == -1) {
      RetargetCamera(c, uint32_t(selectorB), 0, flag);
      return;
    }
    if (b == -1) {
      RetargetCamera(c, uint32_t(selectorA), 0, flag);
      return;
    }
  }
  c->eventWord = 0;
  c->pitchTrack.start = c->pitchTrack.end;
  c->heightTrack.start = c->heightTrack.end;
  if (flag == 1) c->heightTrack.end = c->framingBase;
  RestartCameraTracks(c, 0);
  LogFraming(c, LOGLINE_CAMERA_PAIR_WORDS, selectorA * 16 + selectorB);
}
