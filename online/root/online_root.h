// The online services library's public face. The game's front end registers
// the library's heap, starts the library with FrameworkStartup, keeps the
// root, reaches every online operation through the root's entry methods,
// pumps the library once per frame with OnlineServicesUpdate and stops it
// with FrameworkShutdown. Each entry fetches the manager it needs through
// its getter and forwards; the request entries return an OperationRecord by
// value.
#pragma once

#include <cstdint>

#include "online/service/operation_registry.h"
#include "online/values/id_values.h"

class OpaqueBlock;
class NameAndId;
class OnlineArray;
class OnlineConfig;
class OnlineEventListener;
class OnlineString;
class PayloadElement;
class PropertyList;
class RequestCountObject;
class SessionCollection;
class SessionDescriptor;
class TypedValueTarget;
class IdList;

inline constexpr uint32_t kOnlineLibraryVersion = 0x0110004E;
// The network start-up record: its size and the quality-of-service data
// limit in units of 4 bytes (576 bytes).
inline constexpr uint8_t kNetStartupRecordSize = 13;
inline constexpr uint8_t kNetStartupQosDataLimitWords = 144;

class OnlineRoot {
 public:
  OnlineRoot() = default;
  OnlineRoot(const OnlineRoot&) = delete;
  OnlineRoot& operator=(const OnlineRoot&) = delete;
  virtual ~OnlineRoot() = default;

  void ApiSetActiveUserIndex(uint8_t index);
  uint32_t ApiSetUserManagerFloat(float value);
  OnlineString* ApiGetActiveUserName();
  void ApiSetUserFloatA(float value);
  uint32_t ApiSessionPeersQueryNetSession(uint32_t peer);
  uint16_t ApiNetworkCoreQuery();
  uint32_t ApiUserRecordQueryA(uint32_t value, uint32_t key);
  uint32_t ApiUserRecordQueryB(uint32_t key);
  uint32_t ApiUserRecordQueryC(uint32_t key);
  void ApiAddEventListener(OnlineEventListener* listener);
  uint32_t ApiRemoveEventListener(OnlineEventListener* listener);
  OperationRecord ApiBeginOnlineStart(const OnlineConfig* config);
  OperationRecord ApiBeginSessionReset();
  OperationRecord ApiBeginNewSession(const SessionDescriptor* session, const void* data, uint32_t length);
  OperationRecord ApiBeginPendingDrain();
  OperationRecord ApiBeginNewSessionB(const SessionDescriptor* session, const void* data, uint32_t length);
  OperationRecord ApiBeginPendingDrainB();
  // The session search with the caller's query (kind 4) or handoff block
  // (kind 5) into the caller's list; the request keeps copies of both.
  OperationRecord ApiBeginSessionSearch(const PropertyList* query, RequestCountObject* object,
                                        uint32_t count);
  OperationRecord ApiBeginSessionSearchWithBlock(const OpaqueBlock* block, RequestCountObject* object);
  // results: the caller's list the found entries are appended to (null: none).
  OperationRecord ApiBeginFriendList(uint32_t a, uint32_t b, uint32_t c, OnlineArray* results = nullptr);
  // The element and value arguments are the game's objects (host pointers).
  OperationRecord ApiBeginStatsWriteOne(uint32_t owner, const PayloadElement* element);
  OperationRecord ApiBeginStatsWriteList(uint32_t owner, PayloadElement* const* elements, uint32_t count);
  // The ids (or the start value and row count) whose statistics rows the
  // target takes; the request keeps its own copy of the list.
  OperationRecord ApiBeginStatsRead(uint32_t owner, const IdList* ids, TypedValueTarget* target);
  OperationRecord ApiBeginGameStart(uint32_t value);
  void ApiNetworkCoreA(uint16_t value);
  uint16_t ApiNetworkCoreB();
  uint32_t ApiNetworkCoreC(uint32_t s1, uint32_t s2, uint32_t s3, uint32_t s4, uint32_t s5, uint32_t s6);
  void ApiNetworkCoreD(uint32_t value);
  void ApiNetworkCoreE(uint32_t value);
  uint32_t ApiNetworkCoreF();
  uint32_t ApiNetworkCoreG();
  uint32_t ApiNetworkCoreH(uint32_t first, uint32_t second);
  void ApiNetworkCoreI(uint16_t value);
  void ApiClearOperationRecord(OperationRecord* record);
  uint32_t ApiOperationRegistryDispatch(OperationRecord* record);
  uint32_t ApiOperationRegistryCheck(OperationRecord* record);
  uint32_t ApiOperationSucceeded(OperationRecord* record);
  uint32_t ApiOperationResultCode(OperationRecord* record);
  uint32_t ApiRequestKind(const OperationRecord* record);
  uint32_t ApiUserServiceOpA(const void* data, uint32_t length);
  // The word is not used.
  uint32_t ApiUserServiceOpB(const SessionCollection* collection, uint32_t word);
  uint32_t ApiUserServiceOpC();
  uint32_t ApiSessionPeersA(uint32_t type, const void* data, uint32_t length, uint32_t inlineFlag);
  uint32_t ApiSessionPeersB(uint32_t peer, uint32_t type, const void* data, uint32_t length,
                            uint32_t inlineFlag);
  uint32_t ApiSessionPeersC(uint32_t type, const void* data, uint32_t length, uint32_t inlineFlag);
  uint32_t ApiSessionPeersD(uint32_t kind, const void* data, uint32_t length);
  // A member's session value (value id, member key) into data (size bytes);
  // the bytes read.
  uint32_t ApiSessionPeersE(uint32_t a, uint32_t b, void* data, uint32_t size);
  uint32_t ApiSessionPeersF();
  uint32_t ApiGetAnnouncedPeerKey();
  uint32_t ApiGetLocalPeerKey();
  uint32_t ApiIsLocalHost();
  uint32_t ApiGetUserStateA();
  uint32_t ApiGetUserStateB();
  uint32_t ApiCopyUserSessionDescriptor(SessionDescriptor* destination);
  void ApiSetUserFloatB(float value);
  OperationRecord ApiBeginMemberChangeB(uint32_t first, uint32_t second);
  OperationRecord ApiBeginRequestVarKindA();
  OperationRecord ApiBeginRequestVarKindB();
  uint32_t ApiUserAndOperationRegistryQuery(uint32_t value);
  uint32_t ApiUserRecordLookup(uint32_t key, NameAndId* destination);
};

// Lifecycle and per-frame functions.
OnlineRoot* FrameworkStartup();
void FrameworkShutdown();
void OnlineServicesUpdate(OnlineRoot* root);
OnlineRoot* RootServiceGet();
uint32_t GetOnlineLibraryVersion();
// The truncation of ApiSetUserFloatB: the low 32 bits of the product,
// truncated toward zero (0 beyond the 64-bit range).
uint32_t OnlineScaledTimeValue(float value);

// One result element of a list request.
class ObjectArrayElement {
 public:
  ObjectArrayElement() : text(1) {}
  ObjectArrayElement(const ObjectArrayElement&) = delete;
  ObjectArrayElement& operator=(const ObjectArrayElement&) = delete;
  virtual ~ObjectArrayElement() = default;

  uint32_t word = 0;
  uint32_t firstValue = 0;
  uint32_t secondValue = 0;
  Id64 id;
  OnlineString text;
};

// The container through which the game receives the entries of a list
// request.
class ObjectArrayHolder {
 public:
  ObjectArrayHolder() = default;  // ObjectArrayHolderCtor
  ObjectArrayHolder(const ObjectArrayHolder&) = delete;
  ObjectArrayHolder& operator=(const ObjectArrayHolder&) = delete;
  virtual ~ObjectArrayHolder();  // ObjectArrayHolderDtor

  ObjectArrayElement* elements = nullptr;  // one array-new block of the engine heap
  uint32_t filled = 0;
  uint32_t capacity = 0;
  uint32_t total = 0;
};

// Allocates `capacity` elements (the game's own array); 0 when it cannot.
uint32_t ObjectArrayHolderAllocate(ObjectArrayHolder* holder, uint32_t capacity);
ObjectArrayElement* ObjectArrayHolderElementAt(ObjectArrayHolder* holder, uint32_t index);
void ObjectArrayHolderSetFilled(ObjectArrayHolder* holder, uint32_t count);
void SetObjectArrayTotal(ObjectArrayHolder* holder, uint32_t value);
void ObjectArrayElementSetFirst(ObjectArrayElement* element, uint32_t value);
void ObjectArrayElementSetSecond(ObjectArrayElement* element, uint32_t value);
void ObjectArrayElementSetId(ObjectArrayElement* element, const Id64* id);
uint32_t ObjectArrayElementSetText(ObjectArrayElement* element, const char* text);
void ReleaseObjectArray(ObjectArrayHolder* holder);
void ObjectArrayHolderDeletingDtor(ObjectArrayHolder* holder, uint32_t flags);
