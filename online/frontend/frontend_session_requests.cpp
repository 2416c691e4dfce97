/*
 * Starts the online library's session, search and record requests, and converts between the front
 * end's plain records and the library's descriptors and property records. A typical request
 * refuses while user 0's slot is busy, fetches the root and the target list, clears the list and
 * hands the library's handle to `BeginUserSlot`. The results arrive in shared lists, which the
 * read functions copy out once the slot is free again. The two service operations and the plain
 * count queries use no slot.
 */
#include "online/frontend/frontend_session_requests.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/record_classes.h"
#include "online/frontend/user_record_table.h"
#include "online/root/online_alloc.h"
#include "online/root/online_root.h"
#include "online/session/session_peer_manager.h"
#include "online/values/typed_value_record.h"
#include "runtime/xapi/xconfig.h"

namespace {

namespace fd = frontend_data;

// The record-array request's kind and the library's no-storage code.
constexpr uint32_t kRecordArrayKind = 36;
constexpr uint32_t kRecordArrayNoStorage = 0x10000001;
// The id request's kind (a finished handle stands for a list already had).
constexpr uint32_t kIdRequestKind = 38;

// One slot carries the requests started here, so this test keeps a second one from starting over
// the first. Many readers ask it too, because a running request may still be filling the list they
// would read.
bool SessionRequestUserZeroBusy() { return IsUserSlotBusy(fd::kLibraryUser) != 0; }

// The slot's target word; the table has one per slot.
bool SessionRequestSlotTarget(uint32_t slot, uint32_t* target) {
  // Only slots 0 and 1 have a target; for any other slot the target is left as it was and the
  // caller gives up.
  if (slot >= 2) return false;
  *target = fd::kPerUserWordTable[slot];
  return true;
}

// The player count a descriptor carries: by property slot 0, the first or
// second count word; 2 for any other mode.
int32_t DescriptorPlayerCount(GameSessionDescriptor* descriptor) {
  // Modes 1 and 2 read field B and mode 3 reads field C, the same choice `ReadListedDescriptor`
  // makes for `entries[3]`.
  const int32_t mode = GetMappedDescriptorField(descriptor, 0);
  if (mode == 1 || mode == 2) return int32_t(OnlineGetFieldB(descriptor));
  if (mode == 3) return int32_t(OnlineGetFieldC(descriptor));
  return 2;
}

// The first float follows the player count; the second is fixed, the value `SessionFloatForCount`
// gives for 4 players.
void HandSessionFloats(OnlineRoot* root, int32_t count) {
  root->ApiSetUserFloatA(SessionFloatForCount(count));
  root->ApiSetUserFloatB(fd::kSessionFloatC);
}

// The settings image's offsets.
constexpr size_t kSettingsImageSourceIndex = 0;
constexpr size_t kSettingsImageWords = 4;
// The 18 setting words take 72 bytes after the source index, so the name starts at 76, the 64-bit
// value at 92, the two words at 100 and 104 and the floats at 108. The image therefore needs 120
// bytes, which the assertion below checks against the record length.
constexpr size_t kSettingsImageName = kSettingsImageWords + 18 * 4;
constexpr size_t kSettingsImageValue64 = kSettingsImageName + 16;
constexpr size_t kSettingsImageWordA = kSettingsImageValue64 + 8;
constexpr size_t kSettingsImageWordB = kSettingsImageWordA + 4;
constexpr size_t kSettingsImageFloats = kSettingsImageWordB + 4;
static_assert(kSettingsImageFloats + 3 * 4 <= fd::kSetupRecordLength);

}  // namespace

// The image must have room for the full record length, since all of it is zeroed first; bytes no
// field covers are then always 0. Numbers are stored big-endian, so the layout does not depend on
// the processor. `ReadSettingsImage` uses the same offsets, so the two must change together.
void WriteSettingsImage(const OnlineUserRecord* s, uint8_t* image) {
  std::memset(image, 0, fd::kSetupRecordLength);
  StoreBE32(image + kSettingsImageSourceIndex, uint32_t(s->id));
  for (uint32_t k = 0; k < 18; ++k) StoreBE32(image + kSettingsImageWords + 4 * k, uint32_t(s->entries[k]));
  std::memcpy(image + kSettingsImageName, s->name, sizeof(s->name));
  StoreBE64(image + kSettingsImageValue64, s->xuid);
  StoreBE32(image + kSettingsImageWordA, uint32_t(s->answered));
  StoreBE32(image + kSettingsImageWordB, uint32_t(s->available));
  StoreBEFloat(image + kSettingsImageFloats, s->ranking);
  StoreBEFloat(image + kSettingsImageFloats + 4, s->floatB);
  StoreBEFloat(image + kSettingsImageFloats + 8, s->floatC);
}

uint32_t ReadSettingsImage(const uint8_t* data, uint32_t size, OnlineUserRecord* s) {
  // The size must match exactly; a shorter or longer block is refused before the record is
  // touched.
  if (data == nullptr || size != fd::kSetupRecordLength) return 0;
  s->id = int32_t(LoadBE32(data + kSettingsImageSourceIndex));
  for (uint32_t k = 0; k < 18; ++k) s->entries[k] = int32_t(LoadBE32(data + kSettingsImageWords + 4 * k));
  std::memcpy(s->name, data + kSettingsImageName, sizeof(s->name));
  // The name bytes come from outside and may fill the whole field, so the last one is forced to be
  // the terminator.
  s->name[sizeof(s->name) - 1] = '\0';
  s->xuid = LoadBE64(data + kSettingsImageValue64);
  s->answered = int32_t(LoadBE32(data + kSettingsImageWordA));
  s->available = int32_t(LoadBE32(data + kSettingsImageWordB));
  s->ranking = LoadBEFloat(data + kSettingsImageFloats);
  s->floatB = LoadBEFloat(data + kSettingsImageFloats + 4);
  s->floatC = LoadBEFloat(data + kSettingsImageFloats + 8);
  return 1;
}

float SessionFloatForCount(int32_t count) {
  switch (count) {
    case 2:
      return fd::kSessionFloatA;
    case 3:
      return fd::kSessionFloatB;
    case 4:
      return fd::kSessionFloatC;
    // Any count outside 2 to 4, including 0 and negative ones, gets the last value.
    default:
      return fd::kSessionFloatD;
  }
}

// --- Session descriptor requests -------------------------------------------

void FillDescriptorFromSettings(const OnlineUserRecord* s, GameSessionDescriptor* d) {
  const int32_t mode = s->entries[0];
  SetMappedDescriptorField(d, 0, mode);
  // The player count from `entries[3]` goes to one field and the other is zeroed. For a mode other
  // than 1 to 3 neither field is written, so a listed descriptor keeps what it had.
  if (mode == 1 || mode == 2) {
    OnlineSetFieldA(d, uint32_t(s->entries[3]));
    OnlineSetFieldB(d, 0);
  } else if (mode == 3) {
    OnlineSetFieldB(d, uint32_t(s->entries[3]));
    OnlineSetFieldA(d, 0);
  }
  SetMappedDescriptorField(d, 1, s->entries[1]);
  d->ReplyState = uint32_t(s->answered);
  d->ReplyHasData = uint32_t(s->available);
  d->ReplyValue = s->ranking;
  SetDescriptorU64Property(d, s->xuid);
  // The settings are shifted by two here: entries 4 to 8 go to mapped fields 2 to 6, so
  // `entries[6]` lands in field 4. From 9 on, entry and field numbers agree. Fields 7 and 8 are
  // not written by either loop.
  for (uint32_t k = 0; k < 5; ++k) SetMappedDescriptorField(d, 2 + k, s->entries[4 + k]);
  for (uint32_t k = 9; k <= 17; ++k) SetMappedDescriptorField(d, k, s->entries[k]);
}

void FillListedDescriptor(const OnlineUserRecord* settings, uint32_t index) {
  SessionDescriptorList* list = GetSessionDescriptorList();
  if (list == nullptr) return;
  (void)list->Count();
  // The entry is changed in place, so a later read or join of the same index sees the new
  // settings.
  if (GameSessionDescriptor* entry = list->ElementAt(index)) FillDescriptorFromSettings(settings, entry);
}

uint32_t BeginRequestFromSettings(FrontEndState* state, const OnlineUserRecord* settings) {
  if (SessionRequestUserZeroBusy()) return 0;
  GameSessionDescriptor descriptor;
  FillDescriptorFromSettings(settings, &descriptor);
  OnlineSetFieldF(&descriptor, fd::kCreateDescriptorFlags);
  // Stored before the root is looked up, so the settings stay current even when the library is
  // absent. A call refused because the slot is busy leaves the earlier settings alone.
  if (state != nullptr) state->sessionSettings = *settings;
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr) return 0;
  // The host's records in use are its own player count, as a join's are
  // the listed session's.
  if (OnlineLobby* lobby = GetGlobalContextEntry())
    lobby->SetLobbyRecordCount(uint32_t(settings->entries[3]));
  gLobbyAuthorityWord = 0;  // host once this create succeeds
  HandSessionFloats(root, settings->entries[3]);
  uint8_t image[fd::kSetupRecordLength];
  WriteSettingsImage(settings, image);
  return BeginUserSlot(fd::kLibraryUser,
                       root->ApiBeginNewSession(&descriptor, image, fd::kSetupRecordLength));
}

// With `fieldsOnly` non-zero only the reply values, the two rates and entries 2 and 3 are
// refreshed; the id, name, XUID and remaining settings stay as the caller had them. On a 0 answer
// the record is untouched.
uint32_t ReadListedDescriptor(OnlineUserRecord* s, uint32_t index, uint32_t fieldsOnly) {
  SessionDescriptorList* list = GetSessionDescriptorList();
  if (list == nullptr || index >= list->Count()) return 0;
  GameSessionDescriptor* entry = list->ElementAt(index);
  if (entry == nullptr) return 0;  // a used count beyond the storage
  // The copy is built in raw storage, so nothing destroys it automatically. The explicit
  // destructor call at the end is required, and a return added in between would skip it.
  alignas(GameSessionDescriptor) unsigned char memory[sizeof(GameSessionDescriptor)];
  GameSessionDescriptor* d = GameSessionDescriptorCopy(memory, entry);
  s->answered = int32_t(d->ReplyState);
  s->available = int32_t(d->ReplyHasData);
  s->ranking = d->ReplyValue;
  s->floatB = d->ReplyRateA;
  s->floatC = d->ReplyRateB;
  const int32_t mode = GetMappedDescriptorField(d, 0);
  const bool firstPair = mode == 1 || mode == 2;
  // Modes 1 and 2 take fields D and B, mode 3 takes E and C. Any other mode gives 0 and 2: a
  // descriptor with mode 0 ends with `entries[2]` = 0 and `entries[3]` = 2.
  s->entries[2] = firstPair ? int32_t(OnlineGetFieldD(d)) : mode == 3 ? int32_t(OnlineGetFieldE(d)) : 0;
  s->entries[3] = firstPair ? int32_t(OnlineGetFieldB(d)) : mode == 3 ? int32_t(OnlineGetFieldC(d)) : 2;
  if (fieldsOnly == 0) {
    // The id becomes the position in the list, so it holds only until the list is cleared or
    // searched again.
    s->id = int32_t(index);
    FillSetupRecordFromDescriptor(s, d);
  }
  d->~GameSessionDescriptor();
  return 1;
}

// Joins a listed session. The index must come from the current list, and the checks run before any
// lobby or state value is changed, so a 0 from them leaves everything as it was.
uint32_t BeginRequestForListedDescriptor(FrontEndState* state, uint32_t index) {
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  SessionDescriptorList* list = GetSessionDescriptorList();
  if (root == nullptr || list == nullptr || index >= list->Count()) return 0;
  GameSessionDescriptor* entry = ListedDescriptorAt(list, index);
  if (entry == nullptr) return 0;
  alignas(GameSessionDescriptor) unsigned char memory[sizeof(GameSessionDescriptor)];
  // The local copy serves only to work out the player count; the library is given the listed entry
  // itself.
  GameSessionDescriptor* local = GameSessionDescriptorCopy(memory, entry);
  const int32_t count = DescriptorPlayerCount(local);
  if (OnlineLobby* lobby = GetGlobalContextEntry()) lobby->SetLobbyRecordCount(uint32_t(count));
  gLobbyAuthorityWord = 0;  // a joining console is not the host
  // The full read makes the joined session's settings the current ones, which `RunUserServiceOpA`
  // later sends.
  if (state != nullptr) ReadListedDescriptor(&state->sessionSettings, index, 0);
  HandSessionFloats(root, count);
  // A join sends no settings image, unlike a create. The answer is kept in a variable because the
  // copy must still be destroyed before returning.
  const uint32_t recorded = BeginUserSlot(fd::kLibraryUser, root->ApiBeginNewSessionB(entry, nullptr, 0));
  local->~GameSessionDescriptor();
  return recorded;
}

uint32_t BeginPropertyListRequest(const OnlineEntryRecord* values) {
  if (SessionRequestUserZeroBusy()) return 0;
  SessionDescriptorList* list = GetSessionDescriptorList();
  // The earlier results are released before the root is checked, so they may be gone even when
  // this call answers 0.
  if (list != nullptr) list->ReleaseElements();
  GamePropertyList search;
  ResetGamePropertyList(&search);
  // Entry k goes to mapped list field k, without the shift the descriptor settings have.
  for (uint32_t k = 0; k < fd::kSearchListFieldCount; ++k) SetMappedListField(&search, k, values->entries[k]);
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr || list == nullptr) return 0;
  list->Clear();
  // The library keeps its own copy of the values; the list is what it sizes
  // and fills.
  return BeginUserSlot(fd::kLibraryUser, root->ApiBeginSessionSearch(&search, list, fd::kSearchResultCount));
}

uint32_t BeginHandoffRequest() {
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  SessionDescriptorList* list = GetSessionDescriptorList();
  if (root == nullptr || list == nullptr) return 0;
  // The results go into the same list as a plain search's, so the count, read and join functions
  // work on them unchanged.
  list->Clear();
  return BeginUserSlot(fd::kLibraryUser, root->ApiBeginSessionSearchWithBlock(GetHandoffObject(), list));
}

// --- Id-list and record requests -------------------------------------------

uint32_t BeginIdRequest(uint32_t slot, uint64_t id, uint32_t further) {
  // There are three ways on from here. With `further` set, the further list is read anew; slot 0
  // whose side word is set is answered without the library; otherwise the slot's own list is read
  // and its side word set. Slot 1 never takes the shortcut, so it is read on each call.
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  uint32_t target = 0;
  if (root == nullptr || !SessionRequestSlotTarget(slot, &target)) return 0;
  GameRecordList* list = nullptr;
  if (further != 0) {
    list = GetFurtherPlayerObject();
  } else if (slot != 1 && GetUserTableSideWord(int32_t(slot)) != 0) {
    // The slot's list is had already: a finished request, success.
    OperationRecord done;
    // This handle is made here and already finished, and goes into the slot like one from the
    // library. The caller can therefore wait for its outcome in the usual way.
    done.id = 0xFFFFFFFFu;
    done.state = kOperationFinished;
    done.kind = kIdRequestKind;
    return BeginUserSlot(fd::kLibraryUser, done);
  } else {
    list = GetTablePlayerObject(int32_t(slot));
    SetUserTableSideWord(int32_t(slot), 1);
  }
  if (list == nullptr) return 0;
  list->Clear();
  // The read asks for a single id, wrapped in a list because that is the form `ApiBeginStatsRead`
  // takes.
  const Id64 listed(id);
  const IdList ids(&listed);
  return BeginUserSlot(fd::kLibraryUser, root->ApiBeginStatsRead(target, &ids, list));
}

uint32_t BeginIdPairRequest(uint32_t slot, uint64_t value, uint32_t word) {
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  GameRecordList* list = GetRecordListObject();
  uint32_t target = 0;
  if (root == nullptr || list == nullptr || !SessionRequestSlotTarget(slot, &target)) return 0;
  // The results go to the shared record list, not to a player list, and replace what an earlier
  // read left there. `GetRecordListCount` and `ReadListedRecord` give them out.
  list->Clear();
  const IdList pair(value, word);
  return BeginUserSlot(fd::kLibraryUser, root->ApiBeginStatsRead(target, &pair, list));
}

uint32_t BeginStoredIdRequest(uint32_t slot) {
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  GameRecordList* list = GetRecordListObject();
  OnlineArray* stored = GetStoredIdArray();
  uint32_t target = 0;
  if (root == nullptr || list == nullptr || stored == nullptr || !SessionRequestSlotTarget(slot, &target))
    return 0;
  // The ids come from the array `BeginStoredIdArrayRequest` fills, so that request has to finish
  // first. The collected array is separate from the stored one and is released below.
  Id64Array ids = CollectEntryIds(stored);
  list->Clear();
  OperationRecord handle;
  {
    // The inner scope ends the id list, which was built from the address of `ids`, before `ids` is
    // released. The handle is declared outside so that it outlives the scope.
    const IdList set(&ids);
    handle = root->ApiBeginStatsRead(target, &set, list);
  }
  RefVectorRelease(&ids);
  return BeginUserSlot(fd::kLibraryUser, handle);
}

// Starts the write and returns its handle without putting it in a slot; the callers do that. A
// count of 0 still starts a request, with a null list.
OperationRecord BeginRecordArrayRequest(OnlineRoot* root, uint32_t target, PayloadElement* const* records,
                                        uint32_t count) {
  if (count == 0) return root->ApiBeginStatsWriteList(target, nullptr, 0);
  PtrVector pointers;
  pointers.growthStep = fd::kRecordPointerStep;
  for (uint32_t k = 0; k < count; ++k) {
    // The vector copies an element from the address it is given, so the record pointer is put in a
    // variable first and that variable's address is passed.
    void* pointer = records[k];
    if (!PtrVectorPushBack(&pointers, &pointer)) {
      PtrVectorRelease(&pointers);
      // Without storage the library is not called. The failure travels as a finished handle with a
      // result code, so the caller's slot reports it as a failed request and no separate error
      // path is needed.
      OperationRecord failed;
      failed.state = kOperationFinished;
      failed.kind = kRecordArrayKind;
      failed.resultCode = kRecordArrayNoStorage;
      return failed;
    }
  }
  const OperationRecord handle =
      root->ApiBeginStatsWriteList(target, reinterpret_cast<PayloadElement* const*>(pointers.data), count);
  // The handle is already held by value, so the pointer vector can go; the records it pointed to
  // belong to the caller and are not freed.
  PtrVectorRelease(&pointers);
  return handle;
}

uint32_t BeginRecordWriteRequest(uint32_t slot, const OnlineRecord* records, uint32_t count) {
  // Checked before anything else because the count bounds both the local pointer array and the
  // table's records written in the loop.
  if (count > fd::kMaxRequestRecords) return 0;  // the table holds two records
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  GamePropertyRecordC* single = GetPropertyRecordArray();
  uint32_t target = 0;
  if (root == nullptr || single == nullptr || !SessionRequestSlotTarget(slot, &target)) return 0;
  PayloadElement* elements[fd::kMaxRequestRecords] = {};
  for (uint32_t k = 0; k < count; ++k) {
    // The records are converted into the table's own storage, so they remain there after this
    // function returns.
    PropertyRecordFromOnlineRecord(&single[k], &records[k]);
    elements[k] = &single[k];
  }
  return BeginUserSlot(fd::kLibraryUser, BeginRecordArrayRequest(root, target, elements, count));
}

// Writes id records to one fixed target, so no slot number is needed. Each record carries its user
// id, with the first value in field 0 and the second in field 1.
uint32_t BeginIdRecordRequest(const IdValueRecord* records, uint32_t count) {
  if (count > fd::kMaxRequestRecords) return 0;  // two local records at most
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr) return 0;
  GamePropertyRecordA locals[fd::kMaxRequestRecords];
  PayloadElement* elements[fd::kMaxRequestRecords] = {};
  for (uint32_t k = 0; k < count; ++k) {
    locals[k].Clear();
    SetRecordUserId(&locals[k], records[k].id64);
    SetRecordField(&locals[k], 0, records[k].firstValue);
    SetRecordField(&locals[k], 1, records[k].secondValue);
    elements[k] = &locals[k];
  }
  return BeginUserSlot(fd::kLibraryUser, BeginRecordArrayRequest(root, fd::kIdRecordTarget, elements, count));
}

uint32_t FillLocalPlayerEntry(uint32_t slot, OnlineRecord* destination, uint32_t further) {
  if (SessionRequestUserZeroBusy()) return 0;
  GameRecordList* list = further != 0 ? GetFurtherPlayerObject() : GetTablePlayerObject(int32_t(slot));
  GamePropertyRecordA* entry = list != nullptr ? list->ElementAt(0) : nullptr;
  if (entry == nullptr) return 0;  // the list was never sized
  GameRoot* gameRoot = GetGameRoot();
  // Without a game root the user is -1 and both lookups below are skipped; the entry is then
  // returned as the list holds it.
  const int32_t user = gameRoot != nullptr ? int32_t(gameRoot->head.words[RootHeadWord::kActiveUser]) : -1;
  uint64_t xuid = 0;
  char name[16] = {};
  // Zero means success for both calls. They are independent: if one fails, the entry keeps its old
  // id or name while the other is still updated. The writes go to the list's entry itself, not
  // just to the destination.
  if (user >= 0 && XUserGetXUID(uint32_t(user), &xuid) == 0) SetRecordUserId(entry, xuid);
  if (user >= 0 && XUserGetName(uint32_t(user), name, sizeof(name)) == 0) {
    name[sizeof(name) - 1] = '\0';
    NamedPropertyRecordSetName(entry, name);
  }
  OnlineRecordFromPropertyRecord(entry, destination);
  return 1;
}

uint32_t ReadListedRecord(uint32_t index, OnlineRecord* destination) {
  if (SessionRequestUserZeroBusy()) return 0;
  GameRecordList* list = GetRecordListObject();
  if (list == nullptr || index >= list->Count()) return 0;
  GamePropertyRecordA* entry = list->ElementAt(index);
  if (entry == nullptr) return 0;  // a count beyond the storage
  // Reset only after all checks, so a 0 answer leaves the destination alone, and a reused record
  // carries nothing over from the row read before.
  ResetOnlineRecord(destination);
  OnlineRecordFromPropertyRecord(entry, destination);
  return 1;
}

// --- List and record operations --------------------------------------------

uint32_t FillPlayerListHead(uint32_t index, const OnlineRecord* record, uint32_t further) {
  if (SessionRequestUserZeroBusy()) return 0;
  GameRecordList* list = further != 0 ? GetFurtherPlayerObject() : GetTablePlayerObject(int32_t(index));
  // The record overwrites the first entry, the one `FillLocalPlayerEntry` reads back. A list
  // without that entry is not grown; the call answers 0.
  GamePropertyRecordA* head = list != nullptr ? list->ElementAt(0) : nullptr;
  if (head == nullptr) return 0;
  PropertyRecordFromOnlineRecord(head, record);
  return 1;
}

uint32_t GetRecordListCount() {
  // Here 0 can mean a busy slot as well as an empty list, so callers should wait for the request's
  // outcome before trusting the count.
  if (SessionRequestUserZeroBusy()) return 0;
  GameRecordList* list = GetRecordListObject();
  return list != nullptr ? list->Count() : 0;
}

uint32_t GetRecordListWord() {
  // The same holds for this word: 0 is also the answer while a request runs or without a list.
  if (SessionRequestUserZeroBusy()) return 0;
  GameRecordList* list = GetRecordListObject();
  return list != nullptr ? list->GetExtraWord() : 0;
}

void ReleasePlayerLists() {
  // While a request runs nothing is released and the caller is not told. The per-slot player lists
  // are not released here, so a list marked as had for slot 0 can still be used.
  if (SessionRequestUserZeroBusy()) return;
  if (GameRecordList* further = GetFurtherPlayerObject()) further->ReleaseElements();
  if (GameRecordList* records = GetRecordListObject()) records->ReleaseElements();
}

uint32_t ClearStoredIds() {
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineArray* stored = GetStoredIdArray();
  if (stored == nullptr) return 0;
  stored->Clear();
  return 1;
}

uint32_t GetStoredIdCount() {
  // There is no busy test here, so the count can be read during a request, when it may not be
  // final.
  OnlineArray* stored = GetStoredIdArray();
  return stored != nullptr ? stored->entries.count : 0;
}

uint32_t GetDescriptorListCount() {
  SessionDescriptorList* list = GetSessionDescriptorList();
  return list != nullptr ? list->Count() : 0;
}

uint32_t SessionEndFlagIfServiceOff() {
  OnlineRoot* root = RootServiceGet();
  // This function and the next differ only in the peer manager test, so at most one of them can
  // give the flag at a given moment. A 0 may mean that the flag is 0, that a request is pending or
  // that the service is in the other state.
  if (root == nullptr || GetSessionPeerManager() != nullptr) return 0;
  return AnyUserRequestPending(nullptr) == 0 ? GetUserRecordStatusWord(kSessionEndFlag) : 0;
}

uint32_t SessionEndFlagIfServiceOn() {
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr || GetSessionPeerManager() == nullptr) return 0;
  return AnyUserRequestPending(nullptr) == 0 ? GetUserRecordStatusWord(kSessionEndFlag) : 0;
}

uint32_t BeginUserWordRequest(uint32_t user, const OnlineRecord* record) {
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  GamePropertyRecordC* single = GetPropertyRecordArray();
  uint32_t target = 0;
  // The target table has a word for users 0 and 1 only.
  if (root == nullptr || single == nullptr || !SessionRequestSlotTarget(user, &target)) return 0;
  // This is the first of the records `BeginRecordWriteRequest` also uses; the busy test above
  // keeps one write from overwriting the record of another that is still running.
  PropertyRecordFromOnlineRecord(single, record);
  return BeginUserSlot(fd::kLibraryUser, root->ApiBeginStatsWriteOne(target, single));
}

uint32_t BeginStoredIdArrayRequest() {
  if (SessionRequestUserZeroBusy()) return 0;
  OnlineRoot* root = RootServiceGet();
  OnlineArray* stored = GetStoredIdArray();
  if (root == nullptr || stored == nullptr) return 0;
  // The old ids are dropped before the request starts, so a failed request leaves no earlier list
  // to fall back on. The library adds at most `kStoredIdLimit` new ones.
  stored->Clear();
  return BeginUserSlot(fd::kLibraryUser, root->ApiBeginFriendList(0, 0, fd::kStoredIdLimit, stored));
}

uint32_t RunUserServiceOpA(FrontEndState* state) {
  OnlineRoot* root = RootServiceGet();
  // The answer 1 is also given when the operation could not run, so it does not prove that the
  // library took the settings. No slot is involved, and the library's answer is returned directly.
  if (root == nullptr || state == nullptr) return 1;
  uint8_t image[fd::kSetupRecordLength];
  WriteSettingsImage(&state->sessionSettings, image);
  return root->ApiUserServiceOpA(image, fd::kSetupRecordLength);
}

uint32_t RunUserServiceOpB(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  SessionDescriptorList* list = GetSessionDescriptorList();
  // As with the first operation, 1 is the answer when there is nothing to ask.
  if (root == nullptr || list == nullptr) return 1;
  return root->ApiUserServiceOpB(list, 1);
}

GameSessionDescriptor* ListedDescriptorAt(SessionDescriptorList* list, uint32_t index) {
  return list != nullptr ? list->ElementAt(index) : nullptr;
}

// Fills all 18 settings, the name and the XUID from a descriptor. The id, reply values and floats
// are not touched; `ReadListedDescriptor` sets those itself before calling this.
void FillSetupRecordFromDescriptor(OnlineUserRecord* s, GameSessionDescriptor* d) {
  const int32_t mode = GetMappedDescriptorField(d, 0);
  SetSetupSetting(s, 0, mode);
  SetSetupName(s, GetDescriptorHostName(d));
  s->xuid = GetDescriptorU64Property(d);
  SetSetupSetting(s, 1, GetMappedDescriptorField(d, 1));
  if (mode == 1 || mode == 2) {
    SetSetupSetting(s, 2, int32_t(OnlineGetFieldD(d)));
    SetSetupSetting(s, 3, int32_t(OnlineGetFieldB(d)));
  } else if (mode == 3) {
    SetSetupSetting(s, 2, int32_t(OnlineGetFieldE(d)));
    SetSetupSetting(s, 3, int32_t(OnlineGetFieldC(d)));
  } else {
    SetSetupSetting(s, 2, 0);
    // The count of 2 for other modes matches `DescriptorPlayerCount`; change both together.
    SetSetupSetting(s, 3, 2);
  }
  // Undoes the shift made in `FillDescriptorFromSettings`: field 2 returns to entry 4 and field 6
  // to entry 8, while fields 9 to 17 keep their numbers.
  for (uint32_t k = 2; k <= 6; ++k) SetSetupSetting(s, int32_t(k + 2), GetMappedDescriptorField(d, k));
  for (uint32_t k = 9; k <= 17; ++k) SetSetupSetting(s, int32_t(k), GetMappedDescriptorField(d, k));
}
