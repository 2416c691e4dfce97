/*
 * Begins the pre-fight introduction and, separately, hands the render thread the address of a
 * static record once the hook is due. The due test only reads state, and setting the hook is a
 * step of its own.
 */
#include "match/steps/intro_start.h"

#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "match/arena/bout/arena_scene_reset.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/stage/stage_builder.h"
#include "match/fighter/forwarders.h"
#include "match/sound/cue_state_service.h"
#include "match/steps/cope_handlers.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/match_intro.h"
#include "match/steps/match_step_data.h"
#include "online/online_session.h"
#include "render/render_hook.h"
#include "render/render_thread.h"

StaticRenderHookRecord StaticRenderHook;

uintptr_t StaticRenderHookAddress() { return reinterpret_cast<uintptr_t>(&StaticRenderHook); }

void FlagOnlineSessionSampledInput() {
  // The root is tested before its part is read, and the session's presence before the write to it.
  if (gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode != 0 && IsOnlineSessionObjectPresent() == 1)
    gOnlineSessionObject->useSampledInput = 1;
}

void StartIntroPresentation(void* /*object*/) {
  // The word is also 0 without a game root, so the scene is reset then too.
  if (NetworkMatchWord() == 0) ResetArenaScene(1);  // ArenaSceneUpdate
  // Without a current introduction there is nothing to begin.
  if (CurrentMatchIntro != nullptr) {
    BeginMatchIntro(CurrentMatchIntro);
    EngineLog().debug(LOGLINE_MATCH_INTRO_BEGUN "{}", ScriptFrameNote());
  }
  SetCopeTasksActive(0);
  FlagOnlineSessionSampledInput();
  if (CueStateService* service = GetCueService()) SetCueState(service, kIntroCueState);
  FacadeCallA();
  // Only attribute value 1 picks the alternative code; any other value takes the normal one.
  const uint32_t code = ReadSceneAttribute() == 1 ? kIntroFacadeCodeAlt : kIntroFacadeCode;
  FacadeSelect(1, code, 1);
}

int32_t IsRenderHookDue() {
  // A non-zero hook is still in place, so another is not due.
  if (GetRenderHook(gRenderThread.load()) != 0) return 0;
  if (GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode) != kRenderHookSequence) return 0;
  // `bootRegistryHold`: the boot registry's first word.
  const BootRegistryObject* registry = gBootRegistryObject;
  // A missing registry holds nothing back; only an existing one with a non-zero first word does.
  if (registry != nullptr && registry->head != 0) return 0;
  return 1;
}

// Sets the hook without testing, so ask IsRenderHookDue first.
void SetRenderHook() { SetRenderObjectWordA(gRenderThread.load(), StaticRenderHookAddress()); }

void FinishWithRenderHook(void* object, void (*finish)(void* object)) {
  // Runs before the due test, so whatever it changes there counts; a null finish still reaches the
  // test.
  if (finish != nullptr) finish(object);
  if (IsRenderHookDue() == 1) SetRenderHook();
}
