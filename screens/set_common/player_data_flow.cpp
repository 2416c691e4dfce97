/*
 * Runs three small state machines, for choosing and loading a player record, saving the player's
 * data and checking the sign-in. A Start method sets the kind and first state, StepActiveFlow
 * advances that machine one step per frame run, and its waits poll the embedded controller until
 * the operation settles. Instances share the current player through gScreenSetFlowWords, but own
 * their states and working record. A load goes from the saved block through the working record to
 * the state module; a save first brings the player record and saved block up to date from the
 * state block, then requests the write.
 */
#include "screens/set_common/player_data_flow.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/math/saturating_truncate.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/state_records.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/category_ids.h"
#include "match/actors/actor.h"
#include "match/state/game_state_singleton.h"
#include "match/state/participant_state_block.h"
#include "match/state/source_item_loader.h"
#include "match/state/state_data.h"
#include "match/state/state_director.h"
#include "screens/manager/service_operations.h"
#include "screens/manager/system_flow_requests.h"
#include "screens/profile/profile_manager.h"

namespace scd = screen_set_common_data;

// The PlayerDataFlow instances work on these same words, so a player chosen through one instance
// is the player another loads or saves.
ScreenSetFlowWords gScreenSetFlowWords;

namespace {

constexpr uint32_t kRecordBytes = scd::kStateRecordBytes;

int32_t ReadWord(const int32_t* word) { return word != nullptr ? *word : 0; }
void WriteWord(int32_t* word, int32_t value) {
  if (word != nullptr) *word = value;
}

// The saved-data block of the controller's player copied into the record.
void CopySavedBlock(PlayerDataFlow* flow, int32_t player) {
  // With no saved block the working record keeps its earlier contents, either the initialised ones
  // or those of the last load.
  if (const uint8_t* saved = GetPlayerSavedData(player))
    std::memcpy(flow->record.data(), saved, kRecordBytes);
}

// The saved-data block of a record in use must pass the load's check of
// the saved game: the record that came in from the boot's zeroed store has
// no stored header, and no step before the save stamps its checksum, so a
// named player's save would be refused on the next start. The stored
// header's first three words and the checksum are written here.
void StampSavedStateRecord(uint8_t* saved) {
  RecordRef<kRecordBytes> r(saved);
  // For w = 0, 1, 2 the words land 0, 4 and 8 bytes past kHeaderWords. They are written before the
  // checksum is computed, so the header does not change after it.
  for (size_t w = 0; w < 3; ++w)
    r.SetU32(PlayerStateRecordLayout::kHeaderWords + 4 * w, PlayerStateRecordLayout::kHeaderStart[w]);
  ComputePlayerStateRecordChecksum(saved, 1);
}

// The game root's record player word (the front end's current player).
void SetRecordPlayer(int32_t player) {
  if (gGameRoot != nullptr) gGameRoot->head.words[RootHeadWord::kCurrentPlayer] = uint32_t(player);
}

// The category offset of the root's slot entry 0 (its fifth word).
void SetRootCategoryOffset(int32_t player) {
  if (SlotData* slot = GetRootSlot(0))
    slot->SetU32(SlotDataLayout::kVariantCode, uint32_t(CategoryEntryOffset(player, 0, 1)));
}

}  // namespace

void PlayerDataFlowController::OnServiceRequestBegun(uint32_t) { RequestQuietSave(this); }
void PlayerDataFlowController::BeginRecordsOperation() { RequestQuietSave(this); }

PlayerDataFlow::PlayerDataFlow()
    : ManagerFramePart(HandlerGroup(scd::kFlowFrameGroup)), ManagerJobPart(HandlerGroup(scd::kFlowJobGroup)) {
  InitPlayerStateRecord(record.data());
}

PlayerDataFlow::~PlayerDataFlow() = default;

PlayerDataFlow* ConstructPlayerDataFlow(void* memory) {
  // The object is built in the caller's memory, which must be large enough and aligned for a
  // PlayerDataFlow; null memory gives null.
  return memory != nullptr ? new (memory) PlayerDataFlow() : nullptr;
}

PlayerDataFlow* DeletePlayerDataFlow(PlayerDataFlow* flow, uint32_t flags) {
  return DeleteHeapObject(flow, flags);
}

int32_t PlayerDataFlow::StepActiveFlow() {
  // The machines not picked keep their state words, so the queries can still tell how an earlier
  // flow ended.
  switch (activeKind) {
    case kKindSelect:
      return StepSelectFlow();
    case kKindSave:
      return StepSaveFlow();
    case kKindSignIn:
      return StepSignInFlow();
    default:
      return 0;
  }
}

uint32_t PlayerDataFlow::IsAnyFlowRunningFromJob() {
  // The selection is left out here: a select flow running alone gives 0, though IsFlowBusy gives
  // 1.
  const uint32_t save = IsSaveFlowRunning();
  return save != 0 ? save : IsSignInFlowRunning();
}

// The last step of a flow does not put the kind back to kKindNone, so this is not the opposite of
// IsFlowBusy: after a finished save both answer 0.
uint32_t PlayerDataFlow::IsFlowIdle() { return activeKind == kKindNone ? 1 : 0; }

uint32_t PlayerDataFlow::IsFlowBusy() {
  return IsSaveFlowRunning() != 0 || IsSignInFlowRunning() != 0 || IsSelectFlowRunning() != 0 ? 1 : 0;
}

uint32_t PlayerDataFlow::IsSaveFlowRunning() {
  return saveState != kSaveNone && IsSaveFlowFinished() == 0 ? 1 : 0;
}
uint32_t PlayerDataFlow::IsSignInFlowRunning() {
  return signInState != kSignInNone && IsSignInFlowFinished() == 0 ? 1 : 0;
}
uint32_t PlayerDataFlow::IsSelectFlowRunning() {
  // A selection awaiting the player's choice does not count as running, so IsFlowBusy lets a save
  // start meanwhile. The kind is then kKindSave, and ChooseRecord answers 0.
  return selectState != kSelectNone && IsSelectFlowWaiting() == 0 && IsSelectFlowEnded() == 0 ? 1 : 0;
}
uint32_t PlayerDataFlow::IsSaveFlowFinished() { return saveState == kSaveFinished ? 1 : 0; }
uint32_t PlayerDataFlow::IsSignInFlowFinished() {
  return signInState == kSignInEnded || signInState == kSignInChecked ? 1 : 0;
}
uint32_t PlayerDataFlow::IsSelectFlowWaiting() { return selectState == kSelectAwaitChoice ? 1 : 0; }
uint32_t PlayerDataFlow::IsSelectFlowEnded() {
  return selectState >= kSelectEnded && selectState <= kSelectLoaded ? 1 : 0;
}
uint32_t PlayerDataFlow::IsSelectFlowLoaded() { return selectState == kSelectLoaded ? 1 : 0; }

uint32_t IsSaveFlowClosing(const PlayerDataFlow* flow) {
  // The range 6 to 10 includes kSaveFinished, so a save that succeeded answers 1 here too.
  return flow != nullptr && flow->saveState >= PlayerDataFlow::kSaveClosing &&
                 flow->saveState <= PlayerDataFlow::kSaveFinished
             ? 1
             : 0;
}
int32_t GetFlowArgument(const PlayerDataFlow* flow) { return flow != nullptr ? flow->flowArgument : 0; }
int32_t GetRecordActive(const PlayerDataFlow* flow, int32_t i) {
  return flow != nullptr && i >= 0 && i < 7 ? flow->recordActive[i] : 0;
}
int32_t GetRecordAux(const PlayerDataFlow* flow, int32_t i) {
  return flow != nullptr && i >= 0 && i < 7 ? flow->recordAux[i] : 0;
}
int32_t GetRecordPresent(const PlayerDataFlow* flow, int32_t i) {
  return flow != nullptr && i >= 0 && i < 7 ? flow->recordPresent[i] : 0;
}

uint32_t PlayerDataFlow::StartSelectFlow() {
  // The flows share one controller with one settled word and one result word, so a second flow
  // started now could disturb what the first is polling.
  if (IsFlowBusy() != 0) return 0;
  activeKind = kKindSelect;
  selectState = kSelectStart;
  flowArgument = 0;
  return 1;
}

uint32_t PlayerDataFlow::StartSaveFlow(int32_t argument) {
  if (IsFlowBusy() != 0) return 0;
  activeKind = kKindSave;
  // The save enters at state 3, past the prepare pair 1 and 2, so its first step already builds
  // the profile and requests the write.
  saveState = kSaveBegin;
  flowArgument = argument;
  return 1;
}

uint32_t PlayerDataFlow::StartSignInFlow() {
  if (IsFlowBusy() != 0) return 0;
  activeKind = kKindSignIn;
  signInState = kSignInStart;
  flowArgument = 0;
  return 1;
}

uint32_t FinishSaveFlow(PlayerDataFlow* flow) {
  if (flow == nullptr) return 0;
  // Ends the save without using the controller: the hook still brings the records in memory up to
  // date, then the state goes straight to its end.
  flow->BeforeSaveHook();
  flow->saveState = PlayerDataFlow::kSaveFinished;
  return 1;
}

uint32_t PlayerDataFlow::ChooseRecord(int32_t player) {
  // A choice is taken only while the list waits for one. The player word has to be set before the
  // next step, which copies the saved block of the player that word names.
  if (activeKind != kKindSelect || selectState != kSelectAwaitChoice) return 0;
  SetControllerAuxWord(1);
  SetControllerPlayer(player);
  SetControllerNameIndex(0);
  SetRootCategoryOffset(GetControllerPlayer());
  SetRecordPlayer(player);
  selectState = kSelectCopySaved;
  return 1;
}

uint32_t PlayerDataFlow::PrepareRecordUse(int32_t player) {
  // The player is made current at once, with no flow state touched. The auxiliary word is 0 here
  // and 1 in ChooseRecord.
  SetControllerAuxWord(0);
  SetControllerPlayer(player);
  SetControllerNameIndex(0);
  StateModuleStep(screen_set_common_data::kNewRecordCode, 0, 1);
  EquipTemplateItems(GetPlayerRecord(player), screen_set_common_data::kNewRecordCode);
  return 1;
}

uint32_t PlayerDataFlow::LoadPlayerRecordCopy(int32_t) {
  // Does in one call what the select flow spreads over several steps, but without its
  // CheckPlayerStateRecord step. The argument is unused; the controller's player word decides
  // whose block is copied.
  CopySavedBlock(this, GetControllerPlayer());
  RecordLoadedHook();
  selectState = kSelectLoaded;
  return 1;
}

uint32_t PlayerDataFlow::IsControllerRecordPresent() { return GetRecordPresent(this, GetControllerPlayer()); }

uint32_t PlayerDataFlow::SaveArgumentHook() { return uint32_t(flowArgument); }
void PlayerDataFlow::BeforeSaveHook() { CreatePlayerProfile(this); }
void PlayerDataFlow::SaveSucceededHook() { NotifyProfileWritten(this); }
// A failed save keeps the profile-changed word: the data are still unsaved.
void PlayerDataFlow::SaveFailedHook() {}
void PlayerDataFlow::RecordLoadedHook() { CommitPlayerRecord(this); }

void CommitPlayerRecord(PlayerDataFlow* flow) {
  if (flow == nullptr) return;
  // The loaded record replaces the state, so changes noted before it no longer count as unsaved.
  flow->SetProfileChanged(0);
  const int32_t i = flow->GetControllerPlayer();
  const int32_t w = flow->GetControllerNameIndex();
  LoadStateRecord21IntoState(GetPlayerRecord(i), flow->record.data(), i, w);
}

void NotifyProfileWritten(PlayerDataFlow* flow) {
  if (flow == nullptr) return;
  flow->SetProfileChanged(0);
  // With no controller attached the route word reads 0, so the achievements are still submitted.
  if (ReadWord(gScreenSetFlowWords.routeWord) == 1) return;
  const int32_t code = 2;
  SubmitProfileAchievements(gProfileManager, gGameRoot != nullptr ? gGameRoot->head.words[0] : 0, &code, 1);
}

int32_t ProfileMetric(float value) { return TruncateSaturating(value); }

void TakeDefaultActionTable(uint8_t* record, bool inUse) {
  if (record == nullptr) return;
  uint8_t* table = record + PlayerRecordLayout::kExtension;
  // A record in use whose stance (entry 0) is set has its own table.
  if (inUse && LoadBE16(table) != 0) return;
  // An entry is empty when its big-endian halfword is 0. A table starting 0, 5, 0 with defaults 3,
  // 7, 9 becomes 3, 5, 9; 128 bytes make 64 such entries.
  const uint8_t* defaults = GetRecordByIdChecked(state_data::kDefaultProfileRecordId);
  if (defaults == nullptr) return;
  // The moves a new player chose on the profile's lists before the first
  // save stay; every entry left empty takes the default one, so choosing a
  // stance does not cost the fighter its other moves.
  for (size_t v = 0; v < kActionTableBytes / 2; ++v)
    if (LoadBE16(table + 2 * v) == 0) StoreBE16(table + 2 * v, LoadBE16(defaults + 2 * v));
}

void CreatePlayerProfile(PlayerDataFlow* flow) {
  if (flow == nullptr) return;
  const int32_t i = flow->GetControllerPlayer();
  const int32_t w = flow->GetControllerNameIndex();
  (void)flow->GetControllerAuxWord();
  // The count has to be taken before SetPlayerRecord below, which can bring this record into use
  // and so hide that it was the first.
  if (CountActivePlayerRecords() == 0) {
    if (uint8_t* store = GetRecordStoreBase()) StoreBE32(store, uint32_t(i));
  }
  ParticipantStateBlock* s = GetParticipantStateBlock();
  // The profile name of name index w and the player are the state block's
  // current participant record already (its name is the one the profile
  // menu edits), so nothing is stored over them here: a default name of
  // index 0 would replace the player's own.
  (void)w;
  // The copy is reset first, so it is defined even when there is no current record. The state is
  // applied before the default table, so moves already chosen are nonzero by then and stay.
  PlayerRecord copy;
  ResetPlayerRecord(copy.data());
  if (const uint8_t* current = GetPlayerRecord(i))
    std::memcpy(copy.data(), current, PlayerRecordLayout::kSize);
  if (s != nullptr) ApplyStateToPlayerRecord(copy.data(), GetCurrentParticipantRecord(s));
  // Read before SetPlayerRecord, because only the change from inactive to active shows that the
  // record has just come into use.
  const bool wasActive = IsPlayerRecordActive(i) != 0;
  TakeDefaultActionTable(copy.data(), wasActive);
  SetPlayerRecord(i, copy.data());
  // A record that takes its first name comes into use: the front end's
  // road changes with it, so it is named in the log.
  if (!wasActive && IsPlayerRecordActive(i) != 0) {
    // The length is bounded by kNameSize, so a name filling the whole field without a terminator
    // is not read past its end.
    const char* name = reinterpret_cast<const char*>(GetPlayerRecord(i) + IdRecordLayout::kName);
    EngineLog().info(LOGLINE_PLAYER_RECORD_NAMED({}, {}), i,
                     std::string_view(name, strnlen(name, IdRecordLayout::kNameSize)));
  }
  RecordDataCompose(GetPlayerRecord(i));
  if (const Actor* actor = GetStateEntryBySlot(GetCurrentStateDirector())) {
    // The scaled value is truncated and its low 16 bits are stored: 1234.9 gives 1234, while 70000
    // wraps to 70000 - 65536 = 4464.
    const float v = actor->profileFloat * scd::kProfileScaleA * scd::kProfileScaleB;
    if (uint8_t* player = GetPlayerRecord(i))
      StoreBE16(player + IdRecordLayout::kScaledValue, uint16_t(uint32_t(ProfileMetric(v)) & 0xFFFFu));
  }
  SetRootCategoryOffset(i);
  SetRecordPlayer(i);
  SetIdFlagBits(36, 1);
  // Without a state block the player record is still stored above, but the saved block keeps its
  // old contents.
  if (s != nullptr) {
    if (uint8_t* saved = GetPlayerSavedData(i)) {
      // Stamped where it lives, so the record and its saved copy agree.
      StampSavedStateRecord(GetPlayerStateRecord(s));
      std::memcpy(saved, GetPlayerStateRecord(s), kRecordBytes);
    }
  }
}

// A call makes at most one transition, and a wait whose operation has not settled returns with the
// state unchanged. After ChooseRecord two steps are needed: one copies the saved block, the next
// checks and commits it.
int32_t PlayerDataFlow::StepSelectFlow() {
  const int32_t i = GetControllerPlayer();
  (void)GetControllerNameIndex();
  auto ended = [this] { return IsFlowSettled(&flowController) != 0; };
  auto ok = [this] { return GetFlowResult(&flowController) != 0; };
  switch (selectState) {
    case kSelectStart:
      selectState = kSelectListRecords;
      break;
    case kSelectAwaitCheck:
      if (!ended()) return 0;
      selectState = ok() ? kSelectListRecords : kSelectCheckFailed;
      break;
    case kSelectListRecords:
      selectState = kSelectAwaitChoice;
      for (int32_t k = 0; k < 7; ++k) {
        // The raw answer is kept in recordActive and reduced to 0 or 1 in recordPresent, so an
        // answer of 4 would be stored as 4 and 1.
        const int32_t a = IsPlayerRecordActive(k);
        recordActive[k] = a;
        recordAux[k] = 0;
        recordPresent[k] = a != 0 ? 1 : 0;
      }
      break;
    case kSelectCopySaved:
      CopySavedBlock(this, i);
      selectState = kSelectCheckRecord;
      break;
    case kSelectAwaitOpen:
      if (!ended()) return 0;
      if (!ok()) {
        selectState = kSelectReadFailed;
      } else {
        // The read fills the working record directly, so its contents count only once the later
        // waits have seen the read and the finish succeed.
        BeginFlowRead(&flowController, 1, record.data(), kRecordBytes);
        selectState = kSelectAwaitRead;
      }
      break;
    case kSelectAwaitRead:
      if (!ended()) return 0;
      if (!ok()) {
        selectState = kSelectReadFailed;
      } else {
        BeginFlowFinish(&flowController, 1);
        selectState = kSelectAwaitFinish;
      }
      break;
    case kSelectAwaitFinish:
      if (!ended()) return 0;
      selectState = ok() ? kSelectCheckRecord : kSelectReadFailed;
      break;
    case kSelectCheckRecord:
      // The check comes before the commit, so a refused record is not handed to the state module
      // by this step.
      if (CheckPlayerStateRecord(record.data()) != 0) {
        RecordLoadedHook();
        selectState = kSelectLoaded;
      } else {
        selectState = kSelectRecordRefused;
      }
      break;
    default:
      break;
  }
  return 0;
}

int32_t PlayerDataFlow::StepSaveFlow() {
  auto ended = [this] { return IsFlowSettled(&flowController) != 0; };
  auto ok = [this] { return GetFlowResult(&flowController) != 0; };
  switch (saveState) {
    case kSavePrepare:
      BeginFlowPrepare(&flowController, 1, kRecordBytes);
      saveState = kSaveAwaitPrepare;
      break;
    case kSaveAwaitPrepare:
      if (!ended()) return 0;
      saveState = ok() ? kSaveBegin : kSavePrepareFailed;
      break;
    case kSaveBegin: {
      flowController.argument = SaveArgumentHook();
      // The hook builds the player record and the saved block, so it must run before either branch
      // below begins the operation that saves them.
      BeforeSaveHook();
      (void)GetControllerPlayer();
      SetRecordStoreFlag(scd::kStoreFlagWord != 0 ? 1 : 0);
      const uint8_t* statics = GetRecordStoreStatics();
      if (statics != nullptr && statics[RecordStaticsLayout::kProfileOptionByte] != 0) {
        CheckRecordsSignIn(&flowController);
      } else {
        ServiceRequestBegin(&flowController, 0);
      }
      saveState = kSaveAwaitCheck;
      break;
    }
    case kSaveAwaitCheck:
      if (!ended()) return 0;
      // No new operation begins on this transition, so kSaveAwaitWrite polls the same controller
      // words on the next step.
      saveState = ok() ? kSaveAwaitWrite : kSaveWriteFailed;
      break;
    case kSaveAwaitWrite:
      if (!ended()) return 0;
      if (!ok()) {
        saveState = kSaveWriteFailed;
      } else {
        EngineLog().info(LOGLINE_PLAYER_DATA_SAVED);
        SaveSucceededHook();
        saveState = kSaveFinished;
      }
      break;
    case kSaveClosing:
    case kSavePrepareFailed:
    case kSaveWriteFailed:
    case kSaveFailed:
      // A failed save also ends in kSaveFinished, so that state alone does not tell whether the
      // data were written. The hooks differ: success clears the profile-changed word, failure
      // leaves it.
      EngineLog().info(LOGLINE_PLAYER_DATA_NOT_SAVED);
      SaveFailedHook();
      saveState = kSaveFinished;
      break;
    default:
      break;
  }
  return 0;
}

int32_t PlayerDataFlow::StepSignInFlow() {
  switch (signInState) {
    case kSignInStart:
      CheckRecordsSignIn(&flowController);
      signInState = kSignInAwaitCheck;
      break;
    case kSignInAwaitCheck:
      // Only the end of the operation is tested, not its result, so kSignInChecked means that the
      // check has ended.
      if (IsFlowSettled(&flowController) == 0) return 0;
      SetProfileChanged(0);
      signInState = kSignInChecked;
      break;
    default:
      break;
  }
  return 0;
}

// A missing word reads as 0, so callers cannot tell player 0 from an absent controller.
int32_t PlayerDataFlow::GetControllerPlayer() { return ReadWord(gScreenSetFlowWords.playerIndex); }
int32_t PlayerDataFlow::GetControllerNameIndex() { return ReadWord(gScreenSetFlowWords.nameIndex); }
int32_t PlayerDataFlow::GetControllerAuxWord() { return ReadWord(gScreenSetFlowWords.auxPlayerWord); }
int32_t PlayerDataFlow::GetProfileChanged() { return ReadWord(gScreenSetFlowWords.profileChanged); }
void PlayerDataFlow::SetControllerPlayer(int32_t value) { WriteWord(gScreenSetFlowWords.playerIndex, value); }
void PlayerDataFlow::SetControllerNameIndex(int32_t value) {
  WriteWord(gScreenSetFlowWords.nameIndex, value);
}
void PlayerDataFlow::SetControllerAuxWord(int32_t value) {
  WriteWord(gScreenSetFlowWords.auxPlayerWord, value);
}
// Without a controller the value is dropped, and a later GetProfileChanged answers 0.
void PlayerDataFlow::SetProfileChanged(int32_t value) {
  WriteWord(gScreenSetFlowWords.profileChanged, value);
}
