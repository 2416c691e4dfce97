/*
 * Starts the session operations: each Begin function turns the caller's arguments into one
 * registered operation with one asynchronous request. All of them go through a BodyRun, which
 * notes running operations that conflict, registers the record, and ends in either a refusal with
 * a result code or an attached request. The parameter records live inside the SessionOperation
 * block, so the block has to outlast the request and passes to the registry once the request
 * exists. Shared state comes from the user manager and the session peer manager, whose gate,
 * session state and host words decide what may start. The last functions answer per-peer queries
 * through the session service object and prepare the drain payload.
 */
#include "online/service/operation_bodies.h"

#include <initializer_list>

#include "online/managers/user_manager.h"
#include "online/request_factory.h"
#include "online/root/online_object.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "online/values/session_descriptor.h"

namespace {

// Stops at the first kind that has an entry in the registry; an empty list gives false.
bool AnyPending(OperationRegistry* registry, std::initializer_list<uint32_t> kinds) {
  for (uint32_t kind : kinds) {
    if (OperationRegistryHasEntry(registry, kind)) return true;
  }
  return false;
}

// The family's shape: the conflict test, the registration, then the body's
// own checks (each refusal finishes the record at once), the block, the
// request and the attachment.
class BodyRun {
 public:
  // The conflict test has to precede the registration: kinds 13, 14 and 25 name themselves in
  // their own lists, and a test made afterwards could find the record just registered. The result
  // is only stored, so each body decides where a conflict ranks among its other checks.
  BodyRun(OperationRecord* out, uint32_t kind, std::initializer_list<uint32_t> conflicts) : out_(out) {
    registry_ = GetOperationRegistry();
    users_ = GetUserManager();
    conflict_ = registry_ != nullptr && AnyPending(registry_, conflicts);
    if (registry_ == nullptr) {
      // No registry: the library is not started.
      *out_ = OperationRecord{};
      out_->state = kOperationFinished;
      out_->resultCode = kOpNotNow;
      // registry_ stays null on this path, and Refuse and Request pass it on untested. Every body
      // therefore returns on Done before it does anything else.
      done_ = true;
      return;
    }
    *out_ = OperationRegistryRegister(registry_, kind);
    // A registration that fails has already put its code in the record; the body hands that back
    // unchanged and starts nothing.
    if (out_->resultCode != 0) done_ = true;
  }

  bool Done() const { return done_; }
  bool Conflict() const { return conflict_; }
  UserManager* Users() const { return users_; }

  // Ends the operation with a code. A block that was allocated but not yet attached still belongs
  // to this object and is deleted here, so references into it are dead afterwards and callers
  // return at once. BodyRun has no destructor to do this: every path after a successful
  // registration must end in Refuse or Request, or the record stays unfinished and the block
  // leaks.
  OperationRecord Refuse(uint32_t code) {
    if (block_ != nullptr) {
      OnlineDelete(block_, 1);
      block_ = nullptr;
    }
    OperationRegistryFinish(registry_, out_, code, 0);
    done_ = true;
    return *out_;
  }

  SessionOperation* Block() {
    block_ = OnlineNew<SessionOperation>(1);
    return block_;
  }

  // The payload points into the block. The block is attached only after the request was created,
  // so a failed creation can still go through Refuse, which deletes it.
  OperationRecord Request(uint32_t requestKind, void* payload) {
    if (CreateOnlineRequest(block_, requestKind, payload) == nullptr) return Refuse(kOpNoStorage);
    OperationRegistryAttach(registry_, out_, block_);
    // Ownership has moved with the attachment; clearing the pointer keeps a later Refuse from
    // deleting a block in use.
    block_ = nullptr;
    done_ = true;
    return *out_;
  }

  OperationRecord Record() const { return *out_; }

 private:
  OperationRecord* out_;
  OperationRegistry* registry_ = nullptr;
  UserManager* users_ = nullptr;
  // Set only between Block and the end of Request or Refuse; non-null means this object must free
  // it.
  SessionOperation* block_ = nullptr;
  bool conflict_ = false;
  bool done_ = false;
};

// The user index byte and the user manager's id member go into every
// parameter record.
template <typename P>
void FillIdentity(P* params, UserManager* users) {
  PayloadSetUserIndex(params, GetUserIndexByte(users));
  const Id32 title = GetUserTitleId(users);
  // Chosen at compile time: a record type with an idMember field takes the id directly, the others
  // go through the payload setter. The user manager must be non-null, which the bodies check
  // first.
  if constexpr (requires { params->idMember; }) {
    params->idMember = title;
  } else {
    PayloadSetId32(params, &title);
  }
}

}  // namespace

// Rebuilds the query as a copy of the source; returns 1 on success and 0 on failure. A null source
// is valid and leaves an empty query. The source must not be this record's own query, because that
// is cleared before anything is read.
uint32_t SessionSearchParamsSetQuery(SessionSearchParams* p, const PropertyList* source) {
  PropertyList* query = &p->query;
  PropertyListClear(query);
  if (source == nullptr) return 1;
  auto* src = const_cast<PropertyList*>(source);
  query->firstWord = source->firstWord;
  SetPropertyListSecondWord(query, PropertyListSecondWord(source));
  query->thirdWord = source->thirdWord;
  bool ok = true;
  const uint32_t items = PropertyListItemCount(source);
  // The loops share ok, so the first failure, a null item included, stops all the copying that
  // follows.
  for (uint32_t i = 0; ok && i < items; ++i) {
    const PropertyListItem* item = PropertyListItemAt(src, i);
    ok = item != nullptr && PropertyListAppendItem(query, item) != 0;
  }
  // The query's own class names no fields: each of the source's becomes an
  // added one, so the request lists the source's fields whatever its class.
  const uint32_t fields = PropertyRecordFieldCount(source);
  for (uint32_t i = 0; ok && i < fields; ++i)
    ok = PropertyRecordAddField(query, PropertyFieldType(source, i), PropertyFieldWord(source, i)) != 0;
  // Values come after the fields because they are set by field id and need their field in place.
  // Entries with the id 0xFFFFFFFF or value type 0 are passed over without counting as a failure.
  for (uint32_t i = 0; ok && i < source->entryCount; ++i) {
    const PropertyValueEntry& entry = source->entries[i];
    if (entry.fieldId == 0xFFFFFFFFu || entry.value.value.type == 0) continue;
    ok = PropertyRecordSet(query, entry.fieldId, &entry.value.value) != 0;
  }
  // A partial copy is thrown away, so a failed call leaves an empty query and not half of the
  // source's conditions.
  if (!ok) PropertyListClear(query);
  return ok ? 1 : 0;
}

// Needs an open gate and session state 0. Arguments are judged before state, so a bad call made
// during a conflict reports kOpBadArguments and not kOpNotNow.
OperationRecord BeginNewSession(OperationRecord* out, const SessionDescriptor* sd, const void* d,
                                uint32_t n) {
  BodyRun run(out, 13, {13, 14, 15, 18, 19, 21, 35, 1, 2, 6});
  if (run.Done()) return *out;
  UserManager* users = run.Users();
  // The data block is optional: null with length 0 passes, null with length 5 is refused, and a
  // real pointer needs a length from 1 to 512.
  if ((d == nullptr && n != 0) || (d != nullptr && (n < 1 || n > 512))) return run.Refuse(kOpBadArguments);
  if (sd == nullptr || users == nullptr) return run.Refuse(kOpBadArguments);
  if (OnlineGetFieldB(sd) == 0 && OnlineGetFieldC(sd) == 0) return run.Refuse(kOpBadArguments);
  // With maxUsers 8, fields of 6 and 2 pass while 6 and 3 are refused. The sum is taken in 64 bits
  // because 0xFFFFFFFF plus 2 would wrap to 1 in 32 bits and pass.
  if (uint64_t(OnlineGetFieldB(sd)) + OnlineGetFieldC(sd) > users->maxUsers)
    return run.Refuse(kOpBadArguments);
  if (users->gateWord == 0 || users->sessionState != 0 || run.Conflict()) return run.Refuse(kOpNotNow);
  SessionOperation* block = run.Block();
  if (block == nullptr) return run.Refuse(kOpNoStorage);
  IdSessionRecord& p = block->sessionRecord;
  FillIdentity(&p, users);
  const Id64 user = GetActiveUserId();
  IdSessionRecordSetId64(&p, &user);
  p.word = 1;
  // The order matters: StoreUserBlockA changes the user manager itself, so it runs only after both
  // copies into the parameter record have succeeded.
  if (!SessionDescriptorAssign(&p, sd) || !ByteCopyAssign(&p, d, n) || !StoreUserBlockA(users, d, n))
    return run.Refuse(kOpNoStorage);
  return run.Request(3, &p);
}

// Unlike BeginNewSession this needs a session state other than 0. Request 53 carries only the
// drain parameters; the session record is filled beside them and stays in the same block.
OperationRecord BeginPendingDrain(OperationRecord* out, const SessionDescriptor* sd) {
  BodyRun run(out, 14, {13, 14, 18, 19, 21, 35, 1, 2, 6});
  if (run.Done()) return *out;
  UserManager* users = run.Users();
  if (GetSessionPeerManager() == nullptr || users == nullptr || users->gateWord == 0 ||
      users->sessionState == 0 || run.Conflict())
    return run.Refuse(kOpNotNow);
  SessionOperation* block = run.Block();
  if (block == nullptr) return run.Refuse(kOpNoStorage);
  IdSessionRecord& p = block->sessionRecord;
  FillIdentity(&p, users);
  p.word = 1;
  if (sd == nullptr || !SessionDescriptorAssign(&p, sd)) return run.Refuse(kOpNoStorage);
  if (!PendingDrainParamsPrepare(&block->pendingDrainParams, 14)) return run.Refuse(kOpNoStorage);
  return run.Request(53, &block->pendingDrainParams);
}

// Session state is not tested, so a search may start during a session. Kinds 16 and 17 are absent
// from the list, so another search does not count as a conflict.
OperationRecord BeginSessionSearch(OperationRecord* out, const PropertyList* w, RequestCountObject* o,
                                   uint32_t c) {
  BodyRun run(out, 16, {13, 14, 15, 18, 19, 21, 1, 2, 6});
  if (run.Done()) return *out;
  UserManager* users = run.Users();
  if (o == nullptr || c == 0) return run.Refuse(kOpBadArguments);
  if (users == nullptr || users->gateWord == 0 || run.Conflict()) return run.Refuse(kOpNotNow);
  if (!o->TakeCount(c)) return run.Refuse(kOpNoStorage);
  SessionOperation* block = run.Block();
  if (block == nullptr) return run.Refuse(kOpNoStorage);
  SessionSearchParams& p = block->kind4Params;
  FillIdentity(&p, users);
  p.userId = GetActiveUserId();
  if (!SessionSearchParamsSetQuery(&p, w)) return run.Refuse(kOpNoStorage);
  // The record gets the caller's object itself and not a copy, so the object must stay valid while
  // the request uses it.
  p.object = o;
  p.count = c;
  return run.Request(4, &p);
}

// The variant driven by a fixed block. It asks the object for a count of 1 and, unlike
// BeginSessionSearch, is refused unless the session state is 0.
OperationRecord BeginSessionSearchWithBlock(OperationRecord* out, const OpaqueBlock* w,
                                            RequestCountObject* o) {
  BodyRun run(out, 17, {13, 14, 15, 18, 19, 21, 1, 2, 6});
  if (run.Done()) return *out;
  UserManager* users = run.Users();
  if (o == nullptr) return run.Refuse(kOpBadArguments);
  if (users == nullptr || users->gateWord == 0 || users->sessionState != 0 || run.Conflict())
    return run.Refuse(kOpNotNow);
  if (!o->TakeCount(1)) return run.Refuse(kOpNoStorage);
  SessionOperation* block = run.Block();
  if (block == nullptr) return run.Refuse(kOpNoStorage);
  SessionSearchParams& p = block->kind4Params;
  FillIdentity(&p, users);
  p.userId = GetActiveUserId();
  // The block's own setter: a copy of the caller's 84 bytes (zero without one).
  if (w != nullptr) {
    p.block = *w;
  } else {
    p.block.Clear();
  }
  p.object = o;
  // Read after TakeCount, so the record carries the count the object holds now.
  p.count = o->CountValue();
  return run.Request(5, &p);
}

// Only kind 35 conflicts and the gate is not tested, so this can start while operations that block
// the other bodies are running. The descriptor comes from the user manager, not from the caller.
OperationRecord BeginPendingDrainB(OperationRecord* out) {
  BodyRun run(out, 19, {35});
  if (run.Done()) return *out;
  UserManager* users = run.Users();
  if (users == nullptr || users->sessionState == 0 || run.Conflict() || GetSessionPeerManager() == nullptr)
    return run.Refuse(kOpNotNow);
  SessionOperation* block = run.Block();
  if (block == nullptr) return run.Refuse(kOpNoStorage);
  IdSessionRecord& p = block->sessionRecord;
  FillIdentity(&p, users);
  p.word = 0;
  if (!SessionDescriptorAssign(&p, OnlineFieldAddrA(users))) return run.Refuse(kOpNoStorage);
  if (!PendingDrainParamsPrepare(&block->pendingDrainParams, 19)) return run.Refuse(kOpNoStorage);
  return run.Request(53, &block->pendingDrainParams);
}

OperationRecord BeginMemberChange(OperationRecord* out, const SessionDescriptor* sd) {
  BodyRun run(out, 20, {13, 14, 18, 19, 21, 1, 2, 6});
  if (run.Done()) return *out;
  UserManager* users = run.Users();
  if (GetSessionPeerManager() == nullptr || users == nullptr || users->gateWord == 0 || run.Conflict())
    return run.Refuse(kOpNotNow);
  SessionOperation* block = run.Block();
  if (block == nullptr) return run.Refuse(kOpNoStorage);
  IdSessionRecordB& p = block->memberUpdate;
  FillIdentity(&p, users);
  const Id64 user = GetActiveUserId();
  IdSessionRecordBSetId64(&p, &user);
  if (sd == nullptr || !SessionDescriptorAssign(&p, sd)) return run.Refuse(kOpNoStorage);
  return run.Request(10, &p);
}

OperationRecord BeginMemberModeChange(OperationRecord* out, uint32_t f, void* o) {
  BodyRun run(out, 23, {13, 14, 18, 19, 21, 1, 2, 6});
  if (run.Done()) return *out;
  UserManager* users = run.Users();
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (sessionPeers == nullptr || users == nullptr || users->gateWord == 0 || run.Conflict())
    return run.Refuse(kOpNotNow);
  // In session state 1 a call with an object is limited to the host and must change the current
  // mode. Without an object, or in another state, neither test applies.
  if (users->sessionState == 1 && o != nullptr) {
    if (sessionPeers->localIsHost == 0) return run.Refuse(kOpNotNow);
    if (f == users->memberModeState) return run.Refuse(kOpBadArguments);
  }
  SessionOperation* block = run.Block();
  if (block == nullptr) return run.Refuse(kOpNoStorage);
  IdSessionRecordB& p = block->retryRecord;
  FillIdentity(&p, users);
  const Id64 user = GetActiveUserId();
  IdSessionRecordBSetId64(&p, &user);
  if (!SessionDescriptorAssign(&p, OnlineFieldAddrA(users))) return run.Refuse(kOpNoStorage);
  // The host word and the mode word: 1, plus 2 for a switch on, plus 4 with
  // an object.
  p.word = sessionPeers->localIsHost;
  // The object counts only as present or absent; its pointer is not stored. f = 1 without an
  // object gives 3, f = 0 with one gives 5, both give 7.
  IdSessionRecordBSetWord(&p, 1 + (f != 0 ? 2 : 0) + (o != nullptr ? 4 : 0));
  const OperationRecord record = run.Request(12, &p);
  // The block may be touched only when the code is 0, since a refused request has already deleted
  // it.
  if (record.resultCode == 0) {
    // Two retries when the request times out.
    block->retriesLeft = 2;
    users->memberModeChangePending = 1;
  }
  return record;
}

OperationRecord BeginSessionHandover(OperationRecord* out, uint32_t peer, uint32_t word) {
  BodyRun run(out, 25, {13, 14, 18, 19, 21, 1, 2, 6, 25});
  if (run.Done()) return *out;
  UserManager* users = run.Users();
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (sessionPeers == nullptr || users == nullptr) return run.Refuse(kOpNotNow);
  NameAndId record;
  // Looked up before the state tests, so an unknown peer reports kOpBadArguments even when the
  // operation could not start anyway.
  if (!SessionPeersFillRecord(sessionPeers, peer, &record)) return run.Refuse(kOpBadArguments);
  if (users->gateWord == 0 || !IsUserStateAllowedBySession(users) || run.Conflict())
    return run.Refuse(kOpNotNow);
  // A non-zero word is accepted only from the host and only for a peer other than the local one;
  // with 0 any known peer will do, the local one included.
  if (word != 0) {
    if (peer == GetPeerKeysLocalKey()) return run.Refuse(kOpBadArguments);
    if (sessionPeers->localIsHost == 0) return run.Refuse(kOpNotNow);
  }
  SessionOperation* block = run.Block();
  if (block == nullptr) return run.Refuse(kOpNoStorage);
  JoinParams& p = block->joinParams;
  PayloadSetUserIndex(&p, GetUserIndexByte(users));
  p.word = word;
  p.peer = peer;
  p.localPeer = GetPeerKeysLocalKey();
  NameAndIdAssign(&p.record, &record);
  if (!SessionDescriptorAssign(&p.session, OnlineFieldAddrA(users))) return run.Refuse(kOpNoStorage);
  return run.Request(13, &p);
}

namespace {

// The shared lookup of the user record queries: the key's session record,
// with the session peer manager and the session service object present.
bool LookUpRecord(uint32_t key, NameAndId* record, SessionServices** sessionServices) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  const UserManager* users = GetUserManager();
  if (sessionPeers == nullptr || users == nullptr || users->sessionServices == nullptr) return false;
  *sessionServices = users->sessionServices;
  // The output pointer is already set when this lookup fails, so callers must go by the return
  // value.
  return SessionPeersFillRecord(sessionPeers, key, record) != 0;
}

}  // namespace

// Writes a value for the peer's user id. The 1 says that the lookup succeeded; the service call
// itself reports nothing back here.
uint32_t UserRecordQueryA(uint32_t value, uint32_t key) {
  NameAndId record;
  SessionServices* sessionServices = nullptr;
  if (!LookUpRecord(key, &record, &sessionServices)) return 0;
  sessionServices->SessionServicesSetMemberValue(record.id.value, value);
  return 1;
}

// Returns 0 when the lookup fails, which looks the same as an answer of 0 from the service;
// UserRecordQueryC shares this.
uint32_t UserRecordQueryB(uint32_t key) {
  NameAndId record;
  SessionServices* sessionServices = nullptr;
  if (!LookUpRecord(key, &record, &sessionServices)) return 0;
  return sessionServices->SessionServicesMemberQueryOn(record.id.value);
}

uint32_t UserRecordQueryC(uint32_t key) {
  NameAndId record;
  SessionServices* sessionServices = nullptr;
  if (!LookUpRecord(key, &record, &sessionServices)) return 0;
  return sessionServices->SessionServicesGetMemberWord(record.id.value);
}

// Fills the payload first and then takes out the byte of the operation's own kind, 14 or 19 for
// the two callers; the narrowing to a byte loses nothing for these. Returns 0 if the fill fails,
// otherwise the removal's result.
uint32_t PendingDrainParamsPrepare(PendingDrainParams* params, uint32_t operationKind) {
  params->operationKind = operationKind;
  if (!BytePoolPayloadFill(params)) return 0;
  return BytePoolPayloadRemove(params, uint8_t(operationKind));
}
