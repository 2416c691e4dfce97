#include "screens/frontend/front_end_sequence.h"

#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/id_records.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/root_parts.h"
#include "engine/records/unlock_notices.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/category_ids.h"
#include "match/actors/param_record.h"
#include "match/fighter/facade_cues.h"
#include "match/flow_statics.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "match/steps/front_end_services.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/manager/states/hmcl_category_menu.h"
#include "screens/manager/states/hmcl_item_menu.h"
#include "screens/manager/states/menu_state_object.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/manager/states/sign_in_prompt.h"
#include "screens/manager/system_flow_requests.h"
#include "screens/profile/profile_manager.h"
#include "screens/record_screen/record_screen.h"
#include "screens/records/persistent_records.h"
#include "screens/services/entry_record_table.h"

uint32_t* gTitleModeSixFlag = nullptr;

namespace {

constexpr uint32_t kFrontEndGameMode = 7;
constexpr int32_t kLeaveJobGroup = 89;
constexpr int32_t kLeaveKind = 1;
constexpr int32_t kFacadeCueA = 70175;
constexpr int32_t kFacadeCueB = 70176;
constexpr int32_t kNoCategory = 100;

FrontEndSequenceCreators gCreators{};

// The step the trace last named: each new step is logged once, when the
// frame that runs it begins (a player's path through the menus).
int32_t gTracedFrontEndStep = -1;

FrontEndLink* Link() { return gFrontEndLinkHolder != nullptr ? gFrontEndLinkHolder->link : nullptr; }

// The scene job factory the sequence part starts with: the front end's
// scene. It makes no job, so the part is idle after its first step. A front
// end that was left (the link's flag set) took its stage side down with it:
// the scene comes up again with its opening at the start, so that step 1
// finishes the overlay the leaving sequence kept and brings the stage up.
class FrontEndSequenceCompanion final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t) override {
    FrontEndLink* link = Link();
    if (link != nullptr && link->linkFlag != 0) {
      link->linkState = 0;
      link->linkFlag = 0;
    }
    return nullptr;
  }
};

int32_t RecordStoreFirstWord() {
  const uint8_t* base = GetRecordStoreBase();
  return base != nullptr ? int32_t(LoadBE32(base)) : 512;
}

void SetLinkFlag() {
  if (FrontEndLink* link = Link()) link->linkFlag = 1;
}

void DeleteOwned(FrontEndSequence* s, int32_t i) { ReleaseOwnedObject(&s->owned[i]); }

void Leave(FrontEndSequence* s, int32_t nextMode, PlayerPick pick) {
  StartOverlay(gOverlayAnim, kLeaveJobGroup, kLeaveKind);
  SetLinkFlag();
  s->step = kFrontEndModeSwitch;
  s->nextMode = nextMode;
  s->pick = pick;
}

void SetRootSlotCategory(int32_t category) {
  if (SlotData* slot = GetRootSlot(0)) {
    slot->SetU32(SlotDataLayout::kVariantCode, uint32_t(CategoryEntryOffset(category, 0, 1)));
  }
}

void AwaitLink(FrontEndSequence* s) {
  if (gFrontEndLinkHolder != nullptr) s->step = kFrontEndAwaitLinkReady;
}

void AwaitLinkReady(FrontEndSequence* s) {
  if (gFrontEndLinkHolder == nullptr || CallSlot5OfHeld(gFrontEndLinkHolder) != kFrontEndLinkReady) return;
  FrontEndLink* link = Link();
  if (IsLinkStateReady(link) != 0) {
    // Mended: without the system services (the player went on without a
    // storage device, or without signing in) the front end went straight
    // to the mode menu, where no player record could fight; it takes the
    // road a player with services takes, the new player's screens when
    // there is no record, and the services' gate skips every save on it.
    // A record store no profile was read into asks for the player's press
    // first (the sign-in prompt), then goes on the same way.
    if (GetRecordStoreFlag() == 0) {
      s->step = kFrontEndSignInPrompt;
      return;
    }
    RefreshRecordStore();
    s->step = kFrontEndServiceCheck;
    return;
  }
  if (s->entryKind == 0) return;
  if (s->entryArg == 3) {
    link->linkState = 0;
    s->choices[1] = 6;
    s->step = kFrontEndOpenRecordList;
  } else {
    FinishOverlay(gOverlayAnim);
    link->linkState = 3;
  }
}

// A notice of the service check is shown: back to the check once the hub
// is done with it (closed by the player, or idle).
void AwaitServiceNotice(FrontEndSequence* s) {
  if (gRequestHub == nullptr || gRequestHub->Done() != 0) s->step = kFrontEndServiceCheck;
}

void AwaitRecords(FrontEndSequence* s) {
  if (IsFlowSettled(&s->flow) != 0) s->step = kFrontEndChooseMenu;
}

void ChooseMenu(FrontEndSequence* s) {
  if (CountActivePlayerRecords() == 0) {
    s->step = kFrontEndNewPlayer;
  } else if (s->entryArg == 1) {
    s->step = kFrontEndBuildSecondMenu;
  } else if (s->entryArg == 5 || s->entryArg == 6) {
    s->step = kFrontEndBuildTopMenu;
  } else {
    s->step = kFrontEndBuildModeMenu;
  }
}

void LeaveForNewPlayer(FrontEndSequence* s) {
  if ((gRequestHub != nullptr && gRequestHub->remainingTime != 0) || gFrontEndLinkHolder == nullptr) return;
  Leave(s, kFrontEndToScreenSetB, PlayerPick{PlayerPick::kSetBVariant, 0});
}

void Relaunch(FrontEndSequence* s) {
  if (gFrontEndLinkHolder == nullptr) return;
  SetLinkFlag();
  s->nextMode = kFrontEndToRelaunch;
  RequestHmclState(0);
  ResetHmclTargets();
  s->step = kFrontEndModeSwitch;
}

void BuildTopMenu(FrontEndSequence* s) {
  DeleteOwned(s, 5);
  {
    ScopedThreadHeap onHeap{LastHeapIndex()};
    s->owned[5] = NewHeapObject<PlayerRecordChooser>(int32_t(LastHeapIndex()), s->entryArg == 6 ? 2 : 1, 0);
  }
  s->step = kFrontEndTopMenu;
}

void Waiting(FrontEndSequence*) {}

// The sign-in prompt, built on the step's first frame and kept while the
// step lasts; once it has closed (a profile taken into use marked the
// record store) the front end goes on as a signed-in one does. A failed
// allocation tries again on the next frame.
void RunSignInPrompt(FrontEndSequence* s) {
  StateObject*& slot = s->owned[kFrontEndSignInPromptSlot];
  auto* prompt = dynamic_cast<SignInPrompt*>(slot);
  if (prompt == nullptr) {
    DeleteOwned(s, kFrontEndSignInPromptSlot);
    ScopedThreadHeap onHeap{LastHeapIndex()};
    slot = NewHeapObject<SignInPrompt>();
    return;
  }
  if (prompt->IsFinished() == 0) return;
  DeleteOwned(s, kFrontEndSignInPromptSlot);
  RefreshRecordStore();
  s->step = kFrontEndServiceCheck;
}

// The four-item settings menu.
void BuildSettingsMenu(FrontEndSequence* s) {
  DeleteOwned(s, 7);
  {
    ScopedThreadHeap onHeap{LastHeapIndex()};
    s->owned[7] =
        NewHeapObject<MenuStateObject>(int32_t(LastHeapIndex()), 3, GetActiveUser(GetGameRoot()), 1, 0);
  }
  s->step = kFrontEndSettingsMenu;
}

// The four-item menu's answer. A completed settings page leaves
// for mode 8 with the two entries of the statics built; a left menu goes
// back to the mode menu.
void TakeSettingsMenuAnswer(FrontEndSequence* s) {
  auto* menu = dynamic_cast<MenuStateObject*>(s->owned[7]);
  // No menu to ask (its allocation failed): build it again.
  if (menu == nullptr) {
    s->step = kFrontEndBuildSettingsMenu;
    return;
  }
  if (menu->IsFinished() == 0) return;
  if (menu->IsConfirmed() == 0) {
    DeleteOwned(s, 7);
    s->step = kFrontEndBuildModeMenu;
    return;
  }
  if (gFrontEndLinkHolder == nullptr) return;
  if (const uint8_t* statics = GetRecordStoreStatics()) {
    BuildEntryA(gActorRecordTableHolder, 0, LoadBE16(statics + RecordStaticsLayout::kMenuEntryIdA), nullptr);
    BuildEntryA(gActorRecordTableHolder, 1, LoadBE16(statics + RecordStaticsLayout::kMenuEntryIdB), nullptr);
  }
  const bool records = AreSystemServicesUsable(GetGameRoot()) != 0 && CountActivePlayerRecords() != 0;
  SetRootSlotCategory(records ? RecordStoreFirstWord() : kNoCategory);
  SetLinkFlag();
  s->nextMode = kFrontEndToFrontEnd;
  s->step = kFrontEndModeSwitch;
}

RecordScreen* OwnedRecordScreen(FrontEndSequence* s) { return dynamic_cast<RecordScreen*>(s->owned[3]); }

// Steps 14 and 15: leave the menus for a record screen.
void OpenRecordScreen(FrontEndSequence* s, uint32_t nextSequenceCode, const RecordScreenParams& setup) {
  StartOverlay(gOverlayAnim, kLeaveJobGroup, kLeaveKind);
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, nextSequenceCode);
  ResetHmclTargets();
  RequestHmclState(1);
  DeleteOwned(s, 3);
  {
    ScopedThreadHeap onHeap{LastHeapIndex()};
    s->owned[3] = NewHeapObject<RecordScreen>(setup);
  }
  s->step = kFrontEndAwaitRecordScreen;
}

int32_t GameRootFirstWord() {
  const GameRoot* root = GetGameRoot();
  return root != nullptr ? int32_t(root->head.words[0]) : 0;
}

// The record screen of the records list (set-up record A).
void OpenRecordList(FrontEndSequence* s) {
  namespace md = manager_data;
  RecordScreenParams setup{{2, GameRootFirstWord(), 0, md::kRecordListScreenWords[0],
                            md::kRecordListScreenWords[1], 1, md::kRecordListScreenWords[2],
                            md::kRecordListScreenWords[3], md::kRecordListScreenWords[4], -1, -1, -1, -1,
                            -1}};
  OpenRecordScreen(s, md::kRecordListSequenceCode, setup);
}

// Back from a record screen to the menus, as the return ending does: the
// second menu, or the list menu when a list row was chosen.
void ReturnToMenus(FrontEndSequence* s) {
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, 0);
  s->step = s->choices[2] == -1 ? kFrontEndBuildSecondMenu : kFrontEndBuildListMenu;
}

// The list menu a record screen was opened from: the list menu when a list
// row was chosen, else the second menu.
HmclCategoryMenu* RecordMenu(FrontEndSequence* s) {
  return dynamic_cast<HmclCategoryMenu*>(s->choices[2] != -1 ? s->owned[2] : s->owned[1]);
}

// The record screen of the chosen list entry (set-up record B).
void OpenListRecord(FrontEndSequence* s) {
  HmclCategoryMenu* menu = RecordMenu(s);
  const int32_t entry = SelectedEntryRecordId(menu);
  // The stored category when its record can take the entry, else the first
  // player record that can.
  int32_t category = s->recordStoreWord;
  if (TestIdRecordState(category) == 0) {
    for (int32_t id = 0; id < 7; ++id) {
      if (IsValidCategory(id) != 0 && TestIdRecordState(id) != 0) {
        category = id;
        break;
      }
    }
  }
  RecordScreenParams setup{{1, GameRootFirstWord(), 0, GetModeEntryTitleText(entry),
                            GetModeEntryRequestText(entry), SelectedEntryOptionId(menu), entry, category,
                            s->chosenEntryValue, GetEntryListStatus(menu), GetEntryListCursor(menu),
                            SelectedEntryFlagWord(menu), SelectedEntryRecordWordA(menu),
                            SelectedEntryRecordWordB(menu)}};
  OpenRecordScreen(s, manager_data::kListRecordSequenceCode, setup);
}

// The apply ending, once the screen is done and the front end
// can be left.
void ApplyRecordScreen(FrontEndSequence* s) {
  RecordScreen* screen = OwnedRecordScreen(s);
  if (screen == nullptr) {
    ReturnToMenus(s);
    return;
  }
  if (RecordScreenEntry(screen) == 0) return;
  RecordScreenCommit(screen);
  if (gFrontEndLinkHolder == nullptr) return;
  SetLinkFlag();
  s->nextMode = kFrontEndToFightScene;
  s->step = kFrontEndModeSwitch;
  if (RecordScreenIsSingleLocal(screen) != 0) {
    uint8_t* base = GetRecordStoreBase();
    const int32_t kind = CategoryEntryKind(RecordMenu(s));
    if (base != nullptr && int32_t(LoadBE32(base + 4)) != kind) {
      StoreBE32(base + 4, uint32_t(kind));
      if (uint8_t* statics = GetRecordStoreStatics())
        StoreBE32(statics + RecordStaticsLayout::kChangedWord, 1);
    }
  }
  DeleteOwned(s, 3);
}

// The record screen's ending.
void AwaitRecordScreenEnding(FrontEndSequence* s) {
  RecordScreen* screen = OwnedRecordScreen(s);
  // No screen (its allocation failed): nothing to wait for.
  if (screen == nullptr) {
    ReturnToMenus(s);
    return;
  }
  if (screen->phase == kRecordScreenApplyEnding) {
    RecordScreenAccept(screen);
    s->step = kFrontEndApplyRecordScreen;
  } else if (screen->phase == kRecordScreenReturnEnding) {
    RecordScreenBackOut(screen);
    FacadePlayCue(manager_data::kRecordReturnCue);
    s->step = kFrontEndLeaveRecordScreen;
  }
}

// Back to the menus with the screen's category.
void LeaveRecordScreen(FrontEndSequence* s) {
  RecordScreen* screen = OwnedRecordScreen(s);
  if (screen == nullptr) {
    ReturnToMenus(s);
    return;
  }
  if (RecordScreenEntry(screen) == 0) return;
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, 0);
  s->savedCategory = screen->selection[0];
  s->step = s->choices[2] == -1 ? kFrontEndBuildSecondMenu : kFrontEndBuildListMenu;
  if (gFrontEndLinkHolder != nullptr) StageLookupsAndFlow();
  DeleteOwned(s, 3);
}

// The eight-row second menu.
void BuildSecondMenu(FrontEndSequence* s) {
  if (IsOverlayActive(gOverlayAnim) != 0) return;
  DeleteOwned(s, 1);
  CategoryMenuSetup record;
  InitCategoryMenuSetup(&record);
  record.startRow = s->choices[1] != -1 ? s->choices[1] : 0;
  record.rowCount = manager_data::kSecondMenuRows;
  record.titleElement = manager_data::kSecondMenuTitle;
  for (int32_t k = 0; k < manager_data::kSecondMenuRows; ++k) {
    int32_t* columns[5] = {record.layoutRunA, record.layoutRunB, record.highlightParts, record.partnerParts,
                           record.targetIds};
    for (int32_t b = 0; b < 5; ++b) {
      const int32_t base = manager_data::kSecondMenuBlockBase[b];
      columns[b][k] = base < 0 ? -1 : base + k;
    }
  }
  int32_t* rowStates = record.rowStates;
  for (int32_t row = 0; row < manager_data::kSecondMenuRows; ++row) rowStates[row] = 0;
  for (int32_t i = 0; i < 4; ++i)
    rowStates[1 + i] = TestIdFlag(manager_data::kSecondMenuRowIds[i], 1) == 0 ? 1 : 0;
  // Mended: without the system services every row was refused as needing
  // a storage device, so no match could be played; the rows that lead to
  // a match (0 to 5) stay open (their results are not saved), the others
  // are refused as before.
  if (AreSystemServicesUsable(GetGameRoot()) == 0) {
    for (int32_t row : manager_data::kRowsNeedingServices) rowStates[row] = 2;
  }
  bool allLocked = true;
  for (int32_t id : manager_data::kListMenuIds) allLocked = allLocked && TestIdFlag(id, 1) == 0;
  if (allLocked) rowStates[5] = 3;
  {
    ScopedThreadHeap onHeap{LastHeapIndex()};
    s->owned[1] = NewHeapObject<HmclCategoryMenu>(record);
  }
  s->step = kFrontEndSecondMenu;
}

// The list menu's answer.
void TakeListMenuAnswer(FrontEndSequence* s) {
  auto* menu = dynamic_cast<HmclCategoryMenu*>(s->owned[2]);
  if (menu == nullptr) {
    s->step = kFrontEndBuildListMenu;
    return;
  }
  if (menu->Finished() == 0) return;
  if (menu->Accepted() == 0) {
    s->choices[2] = -1;
    s->step = kFrontEndBuildSecondMenu;
    return;
  }
  s->choices[2] = menu->Choice();
  if (s->choices[2] < 9) {
    s->chosenEntryValue = MenuResultValue(menu);
    s->step = kFrontEndOpenListRecord;
  }
}

using StepHandler = void (*)(FrontEndSequence*);
constexpr StepHandler kSequenceStepTable[kFrontEndStepCount] = {
    &AwaitLink,                   // kFrontEndAwaitLink
    &AwaitLinkReady,              // kFrontEndAwaitLinkReady
    &FrontEndStateServiceCheck,   // kFrontEndServiceCheck
    &AwaitServiceNotice,          // kFrontEndServiceNotice
    &FrontEndStateStartRecords,   // kFrontEndStartRecords
    &AwaitRecords,                // kFrontEndAwaitRecords
    &ChooseMenu,                  // kFrontEndChooseMenu
    &LeaveForNewPlayer,           // kFrontEndNewPlayer
    &FrontEndStateBuildModeMenu,  // kFrontEndBuildModeMenu
    &FrontEndStateMainMenu,       // kFrontEndModeMenu
    &BuildSecondMenu,             // kFrontEndBuildSecondMenu
    &FrontEndStateMenuResult,     // kFrontEndSecondMenu
    &FrontEndStateBuildListMenu,  // kFrontEndBuildListMenu
    &TakeListMenuAnswer,          // kFrontEndListMenu
    &OpenRecordList,              // kFrontEndOpenRecordList
    &OpenListRecord,              // kFrontEndOpenListRecord
    &AwaitRecordScreenEnding,     // kFrontEndAwaitRecordScreen
    &ApplyRecordScreen,           // kFrontEndApplyRecordScreen
    &LeaveRecordScreen,           // kFrontEndLeaveRecordScreen
    &Relaunch,                    // kFrontEndRelaunch
    &RunSignInPrompt,             // kFrontEndSignInPrompt
    &BuildTopMenu,                // kFrontEndBuildTopMenu
    &ApplyTopMenuChoice,          // kFrontEndTopMenu
    &BuildSettingsMenu,           // kFrontEndBuildSettingsMenu
    &TakeSettingsMenuAnswer,      // kFrontEndSettingsMenu
    &SelectModeSequence,          // kFrontEndModeSwitch
    &Waiting,                     // kFrontEndIdle
};

}  // namespace

void SetFrontEndSequenceCreators(const FrontEndSequenceCreators& creators) { gCreators = creators; }

FrontEndSequence::FrontEndSequence(int32_t entryKind, int32_t entryArg)
    : Sequence(4), entryKind(entryKind), entryArg(entryArg) {
  gTracedFrontEndStep = -1;
  recordStoreWord = RecordStoreFirstWord();
  GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, 0);
  InitFrontEndCategory(this);
  if (entryKind != 3) {
    ScopedThreadHeap onHeap{0};
    SequencePartParams params{{1, 0, 1, 1}};
    if (SequencePart* part = NewHeapObject<SequencePart>(params)) {
      SetPendingFactory(part, NewHeapObject<FrontEndSequenceCompanion>());
    }
  }
  GameModeWord = kFrontEndGameMode;
  ScopedThreadHeap onLastHeap{LastHeapIndex()};
  if (gWorkingRecordBlock == nullptr) {
    // A plain block: it is freed without a destructor.
    gWorkingRecordBlock = static_cast<PersistentRecordBlock*>(
        AllocHeapBlock(uint32_t(sizeof(PersistentRecordBlock)), kAllocObject));
    InitPersistentRecordBlock(gWorkingRecordBlock);
  }
  if (GetFighterSlotController() == nullptr) CreateFighterSlotController(3, int32_t(LastHeapIndex()), 0);
  ForEachProfileHandlerEntry(gProfileManager, 0);
  FacadeSelect(1, kFacadeCueA, 1);
}

FrontEndSequence::~FrontEndSequence() {
  for (int32_t i = 0; i < 8; ++i) ReleaseOwnedObject(&owned[i]);
  if (GetFighterSlotController() != nullptr) DestroyFighterSlotController();
  if (gWorkingRecordBlock != nullptr) {
    HeapFree(gWorkingRecordBlock, kAllocObject);
    gWorkingRecordBlock = nullptr;
  }
  // Mode 3 hands the sequence part on to the sequence that follows.
  if (nextMode != kFrontEndToOnlineMenu && CurrentSequencePart != nullptr)
    DeleteHeapObject(CurrentSequencePart, 1);
  if (nextMode == kFrontEndToScreenSetA || nextMode == kFrontEndToNothing ||
      nextMode == kFrontEndToScreenSetB) {
    FacadeSelect(0, kFacadeCueA, 1);
    FacadeSelect(1, kFacadeCueB, 1);
  }
}

void FrontEndSequence::OnFrameStart() {
  CallHeldObjectSlotC(CurrentSequencePart);
  ScopedThreadHeap onHeap{0};
  SequencePartsStep(CurrentSequencePart);
  RunFrontEndStep(this);
}

void FrontEndSequence::OnAfterFrameGroups() { CallHeldObjectSlot(CurrentSequencePart); }

void RunFrontEndStep(FrontEndSequence* s) {
  if (s == nullptr || s->step < 0 || s->step >= kFrontEndStepCount) return;
  if (s->step != gTracedFrontEndStep) {
    EngineLog().debug(LOGLINE_FRONT_END_STEP({}) "{}", s->step, ScriptFrameNote());
    gTracedFrontEndStep = s->step;
  }
  kSequenceStepTable[s->step](s);
}

void InitFrontEndCategory(FrontEndSequence* s) {
  SlotData* slot = GetRootSlot(0);
  if (slot != nullptr) s->savedCategory = CategoryOfId(slot->U32(SlotDataLayout::kVariantCode));
  if (s->entryKind != 0 && s->entryKind != 8) return;
  const GameRoot* root = GetGameRoot();
  int32_t category;
  if (AreSystemServicesUsable(root) != 0) {
    if (CountActivePlayerRecords() == 0) return;
    category = RecordStoreFirstWord();
  } else {
    category = kNoCategory;
  }
  s->savedCategory = category;
  SetRootSlotCategory(category);
}

void ApplyTopMenuChoice(FrontEndSequence* s) {
  auto* menu = dynamic_cast<PlayerRecordChooser*>(s->owned[5]);
  // No menu to ask (a choice outside the four left none): build it again.
  if (menu == nullptr) {
    s->step = kFrontEndBuildTopMenu;
    return;
  }
  if (menu->IsFinished() == 0 || gFrontEndLinkHolder == nullptr) return;
  switch (menu->outcome) {
    case 1:
      Leave(s, kFrontEndToScreenSetB, PlayerPick{PlayerPick::kSetBVariant, menu->selectedRecord});
      break;
    case 2:
      Leave(s, kFrontEndToScreenSetA, PlayerPick{PlayerPick::kFirstInUse, menu->selectedRecord});
      break;
    case 3:
      Leave(s, kFrontEndToScreenSetB, PlayerPick{PlayerPick::kHintIfUsable, -1});
      ResolvePlayerIndex(&s->pick, s->savedCategory);
      break;
    case 4:
      s->step = kFrontEndBuildModeMenu;
      break;
    default:
      s->step = kFrontEndBuildTopMenu;
      break;
  }
  DeleteOwned(s, 5);
}

void ResolvePlayerIndex(PlayerPick* pick, int32_t hint) {
  if (pick == nullptr || pick->playerIndex != -1) return;
  auto first = [](bool inUse, int32_t fallback) {
    for (int32_t i = 0; i < 7; ++i) {
      if ((IsPlayerRecordActive(i) != 0) == inUse) return i;
    }
    return fallback;
  };
  const GameRoot* root = GetGameRoot();
  const int32_t current = root != nullptr ? int32_t(root->head.words[RootHeadWord::kCurrentPlayer]) : 0;
  switch (pick->mode) {
    case PlayerPick::kFirstFree:
      pick->playerIndex = first(false, 0);
      break;
    case PlayerPick::kFirstInUse:
      pick->playerIndex = first(true, 0);
      break;
    case PlayerPick::kHintIfUsable:
      if (hint >= 0 && hint < 7 && IsPlayerRecordActive(hint) != 0) {
        pick->playerIndex = hint;
      } else if (IsPlayerRecordActive(current) != 0) {
        pick->playerIndex = current;
      } else {
        pick->playerIndex = first(true, current);
      }
      break;
    default:
      pick->playerIndex = 0;
      break;
  }
}

void SelectModeSequence(FrontEndSequence* s) {
  if (IsSequencePartIdle(CurrentSequencePart) == 0) return;
  const int32_t mode = s->nextMode;
  const int32_t saved = s->savedCategory;
  if (mode != kFrontEndToFightScene && (IsValidCategory(saved) == 0 || IsPlayerRecordActive(saved) != 0))
    SetRootSlotCategory(saved);
  if (mode == kFrontEndToRelaunch) {
    // The title control's flag is its launch mode (the fixed image first)
    // and the root part's is its relaunch word: together they make the
    // notification pump restart the game.
    if (gTitleModeSixFlag != nullptr) *gTitleModeSixFlag = 1;
    if (GameRootPart* part = GetGameRootPart()) part->relaunchModeWord = 1;
    s->step = kFrontEndIdle;
    return;
  }
  if (mode == kFrontEndToOnlineMenu || mode == kFrontEndToNothing || mode >= kFrontEndNoNextMode || mode < 0)
    return;
  // Everything the next sequence needs is read before FrontEndSequence goes.
  const PlayerPick pick = s->pick;
  const auto* items = dynamic_cast<const HmclItemMenu*>(s->owned[0]);
  const bool chosen = GetItemMenuChosenFlag(items) != 0;
  const bool confirmed = chosen && GetItemMenuConfirmedFlag(items) != 0;
  const FrontEndSequenceCreators creators = gCreators;
  ScopedThreadHeap onHeap{0};
  DeleteHeapObject(s, 1);
  // FrontEndSequence is gone: only the values read above are used from here.
  switch (mode) {
    case kFrontEndToScreenTable:
      if (creators.screenTable != nullptr) creators.screenTable();
      break;
    case kFrontEndToFightScene: {
      // The match's two sides as the scene load will find them: the root
      // slots' codes and the actor set-up records' figure ids.
      const SlotData* firstSlot = GetRootSlot(0);
      const SlotData* secondSlot = GetRootSlot(1);
      const ParamRecord* firstSide = FindParamRecord(ActorSetupTable, 0);
      const ParamRecord* secondSide = FindParamRecord(ActorSetupTable, 1);
      EngineLog().info(LOGLINE_FRONT_END_MATCH_CODES({}, {}) " set-up figures {} and {}",
                       firstSlot != nullptr ? int64_t(firstSlot->U32(SlotDataLayout::kVariantCode)) : -1,
                       secondSlot != nullptr ? int64_t(secondSlot->U32(SlotDataLayout::kVariantCode)) : -1,
                       firstSide != nullptr ? int64_t(firstSide->id) : -1,
                       secondSide != nullptr ? int64_t(secondSide->id) : -1);
      if (creators.fightScene != nullptr) creators.fightScene();
      break;
    }
    case kFrontEndToScreenSetA:
      if (creators.screenSetA != nullptr)
        creators.screenSetA(pick.mode == PlayerPick::kFirstFree ? 0 : 1, pick.playerIndex, 0);
      break;
    case kFrontEndToScreenSetB: {
      int32_t a = 0;
      int32_t b = 0;
      if (chosen) {
        a = 3;
        b = confirmed ? 3 : 2;
      } else if (pick.mode == PlayerPick::kSetBVariant) {
        a = 2;
        b = 1;
      }
      if (creators.screenSetB != nullptr) creators.screenSetB(pick.playerIndex, a, b);
      break;
    }
    case kFrontEndToSequenceSelect:
      if (creators.sequenceSelectMenu != nullptr) creators.sequenceSelectMenu();
      break;
    case kFrontEndToFrontEnd:
      if (void* memory = AllocHeapBlock(uint32_t(sizeof(FrontEndSequence)), kAllocObject))
        new (memory) FrontEndSequence(8, 0);
      break;
    default:
      break;
  }
}

void FrontEndStateServiceCheck(FrontEndSequence* s) {
  ServiceRequest request;
  InitServiceRequest(&request);
  // The record store's unlock notices, the first that has something to
  // announce filling the request.
  const bool notice = NextIdUnlockNotice(&request) != 0 || CollectItemUnlockNotice(&request) != 0 ||
                      CollectTableAUnlockNotice(&request) != 0;
  if (notice) {
    if (gRequestHub != nullptr) AcceptServiceRequest(gRequestHub, &request);
    FacadePlayCue(manager_data::kServiceNoticeCue);
    s->step = kFrontEndServiceNotice;
    return;
  }
  PumpServiceWait(gRequestHub, 0);
  if (gRequestHub != nullptr && IsStateObjectInTransition(gRequestHub) != 0) return;
  const uint8_t* statics = GetRecordStoreStatics();
  const bool changed = statics != nullptr && LoadBE32(statics + RecordStaticsLayout::kChangedWord) != 0;
  s->step = (s->entryKind == 1 && changed) ? kFrontEndStartRecords : kFrontEndChooseMenu;
}

void FrontEndFlowController::OnServiceRequestBegun(uint32_t) { RequestQuietSave(this); }
// The records operation saves the records a match or a menu changed, as the
// flow operation does: the quiet save without a question.
void FrontEndFlowController::BeginRecordsOperation() { RequestQuietSave(this); }

void FrontEndStateStartRecords(FrontEndSequence* s) {
  s->step = kFrontEndAwaitRecords;
  const uint8_t* statics = GetRecordStoreStatics();
  if (statics == nullptr || statics[RecordStaticsLayout::kNewDataByte] == 0) {
    ServiceRequestBegin(&s->flow, 0);
  } else {
    CheckRecordsSignIn(&s->flow);
  }
}

void FrontEndStateBuildModeMenu(FrontEndSequence* s) {
  if (IsOverlayActive(gOverlayAnim) != 0) return;
  DeleteOwned(s, 0);
  int32_t kind = 0;
  if (s->entryKind == 2) {
    kind = 1;
  } else if (s->entryKind == 3) {
    kind = 2;
  } else if (s->entryKind == 5) {
    kind = (s->entryArg == 5 || s->entryArg == 6) ? 1 : 7;
  }
  if (s->choices[0] != -1) kind = s->choices[0];
  {
    ScopedThreadHeap onHeap{LastHeapIndex()};
    s->owned[0] = NewHeapObject<HmclItemMenu>(kind);
  }
  s->step = kFrontEndModeMenu;
}

void FrontEndStateMainMenu(FrontEndSequence* s) {
  auto* menu = dynamic_cast<HmclItemMenu*>(s->owned[0]);
  if (menu == nullptr) {
    s->step = kFrontEndBuildModeMenu;
    return;
  }
  if (menu->Finished() == 0 || gFrontEndLinkHolder == nullptr) return;
  if (menu->Accepted() == 0) {
    SetLinkFlag();
    s->step = kFrontEndModeSwitch;
    s->nextMode = s->entryKind == 7 ? kFrontEndToSequenceSelect : kFrontEndToScreenTable;
    return;
  }
  const int32_t choice = menu->Choice();
  s->choices[0] = choice;
  switch (choice) {
    case 0:
      s->step = kFrontEndBuildSecondMenu;
      break;
    case 1:
      s->step = kFrontEndBuildTopMenu;
      break;
    case 2: {
      s->nextMode = kFrontEndToOnlineMenu;
      const auto create = gCreators.onlineMenuTransition;
      DeleteHeapObject(s, 1);
      // The sequence is gone: only the creator read above is used.
      if (create != nullptr) create();
      break;
    }
    case 5:
      s->step = kFrontEndBuildSettingsMenu;
      break;
    case 7:
      Leave(s, kFrontEndToScreenSetB, PlayerPick{PlayerPick::kHintIfUsable, -1});
      ResolvePlayerIndex(&s->pick, s->savedCategory);
      break;
    case 8:
      s->step = kFrontEndRelaunch;
      break;
    default:
      break;
  }
}

void FrontEndStateMenuResult(FrontEndSequence* s) {
  auto* menu = dynamic_cast<HmclCategoryMenu*>(s->owned[1]);
  if (menu == nullptr) {
    s->step = kFrontEndBuildSecondMenu;
    return;
  }
  if (menu->Finished() == 0) return;
  if (menu->Accepted() == 0) {
    s->choices[1] = -1;
    s->step = kFrontEndBuildModeMenu;
    return;
  }
  const int32_t choice = menu->Choice();
  s->choices[1] = choice;
  if (choice >= 0 && choice <= 4) {
    s->chosenEntryValue = MenuResultValue(menu);
    s->step = kFrontEndOpenListRecord;
  } else if (choice == 5) {
    s->step = kFrontEndBuildListMenu;
  } else if (choice == 6) {
    s->step = kFrontEndOpenRecordList;
  }
}

void FrontEndStateBuildListMenu(FrontEndSequence* s) {
  namespace md = manager_data;
  if (IsOverlayActive(gOverlayAnim) != 0) return;
  DeleteOwned(s, 2);
  CategoryMenuSetup record;
  InitCategoryMenuSetup(&record);
  record.panelElement = md::kListMenuHeader[0];
  record.titleElement = md::kListMenuHeader[1];
  record.rowCount = md::kListMenuEntries;
  record.startRow = s->choices[2] != -1 ? s->choices[2] : 0;
  for (int32_t k = 0; k < md::kListMenuEntries; ++k) {
    int32_t* columns[5] = {record.layoutRunA, record.layoutRunB, record.highlightParts, record.partnerParts,
                           record.targetIds};
    for (int32_t b = 0; b < 5; ++b) columns[b][k] = md::kListMenuBlockBase[b] + k;
    record.rowStates[k] = TestIdFlag(md::kListMenuIds[k], 1) == 0 ? md::kListMenuUnavailable : 0;
  }
  {
    ScopedThreadHeap onHeap{LastHeapIndex()};
    s->owned[2] = NewHeapObject<HmclCategoryMenu>(record);
  }
  s->step = kFrontEndListMenu;
}
