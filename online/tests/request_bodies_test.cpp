// The sign-on, sign-off and element operation bodies: the order of their
// refusals, the request kind each asks for and the arguments it hands over.
#include "online/request_bodies.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/managers/user_manager.h"
#include "online/root/online_root.h"
#include "online/service/operation_registry.h"
#include "online/session_payloads.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/session_request_suite.h"
#include "online/values/id_lists.h"
#include "online/values/id_values.h"
#include "online/values/property_record.h"
#include "online/values/session_descriptor.h"

namespace {

// The session description the session-start cases use.
const SessionDescriptor* gSession = nullptr;

// Common ground for the Begin tests. A test sets the user manager's words (gateWord for signed on,
// sessionState for the session), calls a Begin function and then looks at the record, its registry
// entry and the payload of the bound object. Entries stay in the registry and can conflict with
// later calls, so each case ends with Drain.
class RequestBodiesTest : public online_test::OperationSuite {
 protected:
  RequestBodiesTest() : OperationSuite("Bodil", 0x0009000000000B22ull, 2) {}

  // The object bound to the record's entry (null when none is).
  OnlineOperation* ObjectOf(const OperationRecord& r) {
    const OperationEntry* e = EntryOf(r);
    return e != nullptr ? e->object : nullptr;
  }
  // The code of the record's own entry (a refusal is stored there).
  uint32_t EntryCode(const OperationRecord& r) {
    const OperationEntry* e = EntryOf(r);
    // A missing entry gives all ones, so it cannot be mistaken for an entry that holds 0, the
    // success code.
    return e != nullptr ? e->record.resultCode : 0xFFFFFFFFu;
  }
  // A pending entry of `kind` without an object.
  OperationRecord Hold(uint32_t kind) { return OperationRegistryRegister(registry_, kind); }
  // Ends and removes every pending entry.
  void Drain() { online_test::DrainOperationRegistry(registry_); }
};

// Fills a configuration for the sign-on. The third value decides whether it counts as finished: 0
// is refused, while the nonzero values used here pass. The user limit is 45 each time, a value the
// tests later look for in the user manager.
OnlineConfig* StartupConfig(OnlineConfig* c, uint32_t title, uint32_t third) {
  c->titleId.value = title;
  c->userLimit = 45;
  c->recordHostValue = third;
  return c;
}

TEST_F(RequestBodiesTest, SignOnRefusalsInTheirOrder) {
  OnlineConfig complete;
  OnlineConfig unfinished;
  StartupConfig(&complete, 0x4D530010u, 1);
  StartupConfig(&unfinished, 0x4D530010u, 0);

  // Signed on: wrong state, even with an unfinished configuration, and the
  // refused entry carries the code.
  users_->gateWord = 1;
  OperationRecord r;
  BeginOnlineStart(&r, &unfinished);
  EXPECT_EQ(r.resultCode, kOpNotNow);
  // A refusal still fills in the kind and leaves an entry with the code; what is missing is the
  // object.
  EXPECT_EQ(r.kind, 1u);
  EXPECT_EQ(EntryCode(r), kOpNotNow);
  EXPECT_EQ(ObjectOf(r), nullptr);
  Drain();

  // A pending sign-off conflicts although not signed on.
  users_->gateWord = 0;
  OperationRecord off = Hold(2);
  BeginOnlineStart(&r, &complete);
  EXPECT_EQ(r.resultCode, kOpNotNow);
  Drain();
  (void)off;

  // The unfinished configuration is refused only after the state tests.
  BeginOnlineStart(&r, &unfinished);
  EXPECT_EQ(r.resultCode, kOpBadArguments);
  // The refused entry still conflicts until it is polled.
  OperationRecord next;
  BeginOnlineStart(&next, &complete);
  EXPECT_EQ(next.resultCode, kOpNotNow);
  Drain();
  // A null configuration gets the same code as an unfinished one.
  BeginOnlineStart(&r, nullptr);
  EXPECT_EQ(r.resultCode, kOpBadArguments);
  Drain();
  // An accepted sign-on stores the user limit of 45 here, so 0 shows that none of the refused
  // calls touched the user manager.
  EXPECT_EQ(users_->configSetting, 0u);
}

// Follows one accepted sign-on from the configuration into the payload. The title and the user
// limit also reach the user manager during the Begin call itself, before any request has been
// stepped.
TEST_F(RequestBodiesTest, SignOnHandsOverTheConfigurationAndKeepsTheTitle) {
  users_->gateWord = 0;
  users_->activeUserIndex = 0;
  OnlineConfig config;
  StartupConfig(&config, 0x4D530010u, 7);
  OperationRecord r;
  BeginOnlineStart(&r, &config);
  ASSERT_EQ(r.resultCode, 0u);
  EXPECT_EQ(r.kind, 1u);
  OnlineOperation* op = ObjectOf(r);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->requestKind, kSignOnRequestKind);
  const auto* p = static_cast<const SignOnPayload*>(op->payload);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->typeCode, kSignOnPayloadType);
  EXPECT_EQ(p->userIndex, 0u);
  EXPECT_EQ(p->configuration.titleId.value, 0x4D530010u);
  EXPECT_EQ(p->configuration.userLimit, 45u);
  EXPECT_EQ(p->configuration.recordHostValue, 7u);
  EXPECT_EQ(users_->titleId.value, 0x4D530010u);
  EXPECT_EQ(users_->configSetting, 45u);

  // A second sign-on while the first is pending is refused.
  OperationRecord again;
  // The same configuration was accepted a moment ago, so only the pending entry can be the cause
  // of this refusal.
  BeginOnlineStart(&again, &config);
  EXPECT_EQ(again.resultCode, kOpNotNow);
  Drain();
}

// The session state picks the request: 1 the hosting one, 2 and 3 the one for a session being
// attended, 0 and 4 the plain sign-off. Each has its own payload type, and whatever the case, the
// operation is registered as kind 2.
TEST_F(RequestBodiesTest, SignOffAsksForTheRequestOfTheSessionState) {
  struct Case {
    uint32_t sessionState;
    uint32_t requestKind;
  };
  const Case cases[] = {{0, kSignOffRequestKind},
                        {1, kSignOffHostingRequestKind},
                        {2, kSignOffInSessionRequestKind},
                        {3, kSignOffInSessionRequestKind},
                        {4, kSignOffRequestKind}};
  users_->titleId.value = 0x4D530011u;
  // A marker byte, looked for in the payloads of the requests that leave a session.
  users_->sessionInfo.sessionId.bytes[0] = 0x5A;  // the session being left
  for (const Case& c : cases) {
    users_->gateWord = 1;
    users_->sessionState = c.sessionState;
    OperationRecord r;
    BeginSessionReset(&r);
    ASSERT_EQ(r.resultCode, 0u) << c.sessionState;
    EXPECT_EQ(r.kind, 2u);
    OnlineOperation* op = ObjectOf(r);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->requestKind, c.requestKind) << c.sessionState;
    // The payload pointer carries no type, so the cast has to follow the request kind checked just
    // above.
    if (c.requestKind == kSignOffRequestKind) {
      // A default configuration under the signed-on title.
      const auto* p = static_cast<const SignOnPayload*>(op->payload);
      EXPECT_EQ(p->typeCode, kSignOnPayloadType);
      EXPECT_EQ(p->configuration.titleId.value, 0x4D530011u);
      // The limit and the host value come from the default table; only the title is taken from the
      // user manager.
      EXPECT_EQ(p->configuration.userLimit, kOnlineConfigDefaults[0]);
      EXPECT_EQ(p->configuration.recordHostValue, kOnlineConfigDefaults[2]);
    } else if (c.requestKind == kSignOffHostingRequestKind) {
      const auto* p = static_cast<const IdSessionRecord*>(op->payload);
      EXPECT_EQ(p->typeCode, kIdSessionRecordType);
      EXPECT_EQ(p->id32.value, 0x4D530011u);
      EXPECT_EQ(p->session.sessionId.bytes[0], 0x5Au);
    } else {
      const auto* p = static_cast<const SessionInfoBuffer*>(op->payload);
      EXPECT_EQ(p->session.sessionId.bytes[0], 0x5Au);
    }
    Drain();
  }
  users_->sessionState = 0;
}

// The counterpart of the sign-on's conflict test: a pending sign-on (kind 1) blocks a sign-off
// just as a pending sign-off (kind 2) blocks a sign-on. Here the user is signed on in the second
// half, so the held entry alone causes the refusal.
TEST_F(RequestBodiesTest, SignOffNeedsASignedOnUserAndNoPendingSignOn) {
  users_->gateWord = 0;
  OperationRecord r;
  BeginSessionReset(&r);
  EXPECT_EQ(r.resultCode, kOpNotNow);
  Drain();
  users_->gateWord = 1;
  Hold(1);
  BeginSessionReset(&r);
  EXPECT_EQ(r.resultCode, kOpNotNow);
  Drain();
}

// A target that accepts the numbers below 100.
class BelowHundred : public TypedValueTarget {
 public:
  // The limit lies between the two sizes used below: the row count of 42 passes, a list of 100 ids
  // does not.
  uint32_t Accepts(uint32_t number) override { return number < 100 ? 1 : 0; }
};
// The target, the value and the element arrays live at namespace scope because the case table
// holds plain function pointers, and a lambda that captures locals cannot become one.
BelowHundred gTarget;
const IdList gValue(0, 42);  // a row count of 42
PayloadElement* gElements[2] = {nullptr, nullptr};
// The array itself is valid and only its elements are null, which tests the check of the elements
// apart from that of the list pointer.
PayloadElement* gNullElements[2] = {nullptr, nullptr};

// Each row sets the sign-on word, the session state and perhaps one pending entry, then runs a
// single Begin call. Rows with two faults at once fix the order of the checks: the code that comes
// back tells which check ran first.
TEST_F(RequestBodiesTest, ElementBodiesRefuseInTheirOrder) {
  PayloadElement first, second;
  gElements[0] = &first;
  gElements[1] = &second;
  struct Case {
    // Shown when a row fails. The numbers 29, 30, 31 and 33 are request kinds, which can differ
    // from the registry kinds: request 31 is registered as 36 and request 30 as 35.
    const char* name;
    uint32_t signedOn;
    uint32_t sessionState;
    // A registry kind, not a request kind: 1 is the sign-on, 2 the sign-off, 18 the session start
    // and 35 an element list.
    uint32_t heldKind;  // 0: none
    uint32_t expected;
    OperationRecord (*run)(OperationRecord*);
  };
  // The last argument of BeginStatsWriteList selects the request. With 1 it is request 31, which
  // needs a session; with 0 it is request 30, which is accepted in session state 0 as well.
  const Case cases[] = {
      // The list body checks its arguments before the state.
      {"31 without list, signed off", 0, 1, 0, kOpBadArguments,
       [](OperationRecord* r) { return BeginStatsWriteList(r, 5, nullptr, 2, 1); }},
      {"31 with a null element, signed off", 0, 1, 0, kOpBadArguments,
       [](OperationRecord* r) { return BeginStatsWriteList(r, 5, gNullElements, 2, 1); }},
      {"31 with count 0, signed off", 0, 1, 0, kOpBadArguments,
       [](OperationRecord* r) { return BeginStatsWriteList(r, 5, gElements, 0, 1); }},
      {"31 signed off", 0, 1, 0, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsWriteList(r, 5, gElements, 2, 1); }},
      {"31 outside a session", 1, 0, 0, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsWriteList(r, 5, gElements, 2, 1); }},
      {"30 outside a session", 1, 0, 0, 0,
       [](OperationRecord* r) { return BeginStatsWriteList(r, 5, gElements, 2, 0); }},
      {"31 while signing on", 1, 2, 1, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsWriteList(r, 5, gElements, 2, 1); }},
      {"31 in a session", 1, 3, 0, 0,
       [](OperationRecord* r) { return BeginStatsWriteList(r, 5, gElements, 2, 1); }},
      // The value body checks only its target first.
      {"33 without target, signed off", 0, 0, 0, kOpBadArguments,
       [](OperationRecord* r) { return BeginStatsRead(r, 5, &gValue, nullptr); }},
      {"33 signed off", 0, 0, 0, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsRead(r, 5, &gValue, &gTarget); }},
      {"33 while signing off", 1, 0, 2, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsRead(r, 5, &gValue, &gTarget); }},
      {"33", 1, 0, 0, 0, [](OperationRecord* r) { return BeginStatsRead(r, 5, &gValue, &gTarget); }},
      // The value is checked after the state tests.
      {"33 with type 5", 1, 0, 0, kOpBadArguments,
       [](OperationRecord* r) {
         // Built as a valid row count and then given a kind that is not accepted, so the kind
         // alone is at fault.
         IdList v(0, 1);
         v.kind = 5;
         return BeginStatsRead(r, 5, &v, &gTarget);
       }},
      {"33 type 1 without its number", 1, 0, 0, kOpBadArguments,
       [](OperationRecord* r) {
         IdList v(0, 7);
         v.kind = 1;  // one id, but none listed
         return BeginStatsRead(r, 5, &v, &gTarget);
       }},
      {"33 refused by its target", 1, 0, 0, kOpBadArguments,
       [](OperationRecord* r) {
         // The list is well formed, so the refusal comes from the target: 100 ids is the first
         // size that BelowHundred turns down, and 99 would pass.
         IdList v;
         v.kind = 2;
         for (uint64_t id = 0; id < 100; ++id) {
           const Id64 one(0x0009000000000100ull + id);
           RefVectorPushBack(&v.ids, &one);
         }
         return BeginStatsRead(r, 5, &v, &gTarget);
       }},
      {"33 without a value, signed off", 0, 0, 0, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsRead(r, 5, nullptr, &gTarget); }},
      {"30 without an element", 1, 0, 0, kOpBadArguments,
       [](OperationRecord* r) { return BeginStatsWriteOne(r, 5, nullptr); }},
      // The single element conflicts with the session operations too.
      {"30 while a session starts", 1, 0, 18, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsWriteOne(r, 5, gElements[0]); }},
      {"30 while joining", 1, 0, 13, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsWriteOne(r, 5, gElements[0]); }},
      {"30 signed off", 0, 0, 0, kOpNotNow,
       [](OperationRecord* r) { return BeginStatsWriteOne(r, 5, gElements[0]); }},
      {"30", 1, 0, 0, 0, [](OperationRecord* r) { return BeginStatsWriteOne(r, 5, gElements[0]); }},
      // No test for conflicts and no state test.
      {"29 signed off while signing on", 0, 2, 1, 0,
       [](OperationRecord* r) { return BeginFriendList(r, 1, 2, 3); }},
      // The session start wants no session and no pending element list.
      {"3B in a session", 1, 1, 0, kOpNotNow,
       [](OperationRecord* r) { return BeginNewSessionB(r, gSession, "ab", 2); }},
      {"3B while a list is sent", 1, 0, 35, kOpNotNow,
       [](OperationRecord* r) { return BeginNewSessionB(r, gSession, "ab", 2); }},
      {"3B", 1, 0, 0, 0, [](OperationRecord* r) { return BeginNewSessionB(r, gSession, "ab", 2); }},
  };
  SessionDescriptor remote;
  remote.address.address.block[7] = 0x44;  // not this console
  // Points at a local of this test, so the session-start cases may only run while this test does.
  gSession = &remote;
  for (const Case& c : cases) {
    users_->gateWord = c.signedOn;
    users_->sessionState = c.sessionState;
    if (c.heldKind != 0) Hold(c.heldKind);
    OperationRecord r;
    c.run(&r);
    EXPECT_EQ(r.resultCode, c.expected) << c.name;
    // An object is bound exactly when the call is accepted.
    EXPECT_EQ(ObjectOf(r) != nullptr, c.expected == 0) << c.name;
    // Removes the held entry as well as the one just made; either could conflict with the next row
    // and change its code.
    Drain();
  }
  users_->sessionState = 0;
}

// Takes each body through an accepted call and reads the arguments back from the payload. It also
// checks which values are written into the caller's own objects and which only into the copies.
TEST_F(RequestBodiesTest, ElementBodiesHandOverTheirArguments) {
  users_->gateWord = 1;
  // In a session, because the list call with the flag set is refused outside one.
  users_->sessionState = 2;
  users_->titleId.value = 0x4D530012u;
  OperationRecord r;

  BeginFriendList(&r, 11, 22, 33);
  ASSERT_EQ(r.resultCode, 0u);
  EXPECT_EQ(r.kind, 29u);
  EXPECT_EQ(ObjectOf(r)->requestKind, 29u);
  const auto* p = static_cast<const IdWordsPayload*>(ObjectOf(r)->payload);
  EXPECT_EQ(p->typeCode, kIdWordsPayloadType);
  // The title, then B, C, A.
  EXPECT_EQ((std::vector<uint32_t>{p->id.value, p->words[0], p->words[1], p->words[2]}),
            (std::vector<uint32_t>{0x4D530012u, 22, 33, 11}));
  Drain();

  PayloadElement first, second;
  NamedPropertyRecordSetName(&first, "first");
  NamedPropertyRecordSetName(&second, "second");
  PayloadElement* list[2] = {&first, &second};
  BeginStatsWriteList(&r, 5, list, 2, 1);
  ASSERT_EQ(r.resultCode, 0u);
  // The registry kind and the request kind differ here: 36 for the entry, 31 for the request it
  // asks for.
  EXPECT_EQ(r.kind, 36u);
  EXPECT_EQ(ObjectOf(r)->requestKind, 31u);
  {
    auto* p = static_cast<ElementListPayload*>(ObjectOf(r)->payload);
    EXPECT_EQ(p->typeCode, kElementListPayloadType);
    EXPECT_EQ(p->ownerWord, 5u);
    ASSERT_EQ(p->elements.count, 2u);
    // The second name is found at index 1, so the payload keeps the caller's order.
    EXPECT_STREQ(OnlineStringText(&ElementListPayloadElement(p, 1)->name), "second");
    // The flag gives the caller's elements (and so their copies) the owner.
    EXPECT_EQ(PropertyRecordLocalWord(&first), 5u);
    EXPECT_EQ(PropertyRecordLocalWord(ElementListPayloadElement(p, 0)), 5u);
  }
  Drain();
  // The call above wrote 5 into the caller's elements. The words are cleared so that the next
  // checks can tell whether a call without the flag, or one for a single element, writes to them.
  SetPropertyRecordLocalWord(&first, 0);
  SetPropertyRecordLocalWord(&second, 0);
  // A count of 1 and no flag: the entry becomes kind 35 with request 30, and the caller's element
  // keeps its 0 although the owner is 6.
  BeginStatsWriteList(&r, 6, list, 1, 0);
  EXPECT_EQ(r.kind, 35u);
  EXPECT_EQ(ObjectOf(r)->requestKind, 30u);
  EXPECT_EQ(PropertyRecordLocalWord(&first), 0u);
  Drain();
  BeginStatsWriteOne(&r, 7, &second);
  ASSERT_EQ(r.resultCode, 0u);
  {
    auto* p = static_cast<ElementListPayload*>(ObjectOf(r)->payload);
    ASSERT_EQ(p->elements.count, 1u);
    // Only the copy takes the owner word.
    EXPECT_EQ(PropertyRecordLocalWord(ElementListPayloadElement(p, 0)), 7u);
    EXPECT_EQ(PropertyRecordLocalWord(&second), 0u);
  }
  Drain();
  BeginStatsRead(&r, 8, &gValue, &gTarget);
  ASSERT_EQ(r.resultCode, 0u);
  {
    auto* p = static_cast<ElementListPayload*>(ObjectOf(r)->payload);
    // The target is handed over as a pointer to the caller's object, so it has to outlive the
    // request that uses it. The value's row count of 42 is found in the payload's own value.
    EXPECT_EQ(p->target, &gTarget);
    EXPECT_EQ(p->value.pairWord, 42u);
    EXPECT_EQ(p->ownerWord, 8u);
    EXPECT_EQ(ObjectOf(r)->requestKind, 33u);
  }
  Drain();
  // The payload keeps its own copy of the ids: the caller's list is gone
  // before the request starts.
  {
    Id64Array set;
    for (uint64_t id : {0x0009000000000041ull, 0x0009000000000042ull}) {
      const Id64 one(id);
      ASSERT_EQ(RefVectorPushBack(&set, &one), 1u);
    }
    {
      const IdList ids(&set);
      BeginStatsRead(&r, 8, &ids, &gTarget);
    }
    // The IdList went at the end of the inner block and the source array is released here, so the
    // checks below read ids that only the payload still holds.
    RefVectorRelease(&set);
  }
  ASSERT_EQ(r.resultCode, 0u);
  {
    auto* p = static_cast<ElementListPayload*>(ObjectOf(r)->payload);
    EXPECT_EQ(p->value.kind, uint32_t(kIdListIdSet));
    ASSERT_EQ(p->value.ids.count, 2u);
    EXPECT_EQ(p->value.ids.data[1].value, 0x0009000000000042ull);
  }
  Drain();

  // A session start is refused while the session state is nonzero, so the state left over from the
  // list calls is cleared.
  users_->sessionState = 0;
  // Set to 1 beforehand so that the call can be seen to clear it.
  users_->sessionValid = 1;
  SessionDescriptor remote;
  // Makes the host's address differ from this console's; with equal addresses the call would be
  // refused as at the end of this test.
  remote.address.address.block[7] = 0x44;
  remote.sessionId.bytes[0] = 0x61;
  const uint8_t data[] = {7, 8, 9};
  BeginNewSessionB(&r, &remote, data, 3);
  ASSERT_EQ(r.resultCode, 0u);
  // Kind 18 is the entry that a single element write conflicts with in the refusal table; the
  // request itself is number 3.
  EXPECT_EQ(r.kind, 18u);
  EXPECT_EQ(ObjectOf(r)->requestKind, 3u);
  const auto* record = static_cast<const IdSessionRecord*>(ObjectOf(r)->payload);
  EXPECT_EQ(record->id32.value, 0x4D530012u);
  EXPECT_EQ(record->session.sessionId.bytes[0], 0x61u);
  ASSERT_NE(record->data, nullptr);
  // The bytes are compared through dataLength: the data is a counted block, not a terminated
  // string.
  EXPECT_EQ((std::vector<uint8_t>(record->data, record->data + record->dataLength)),
            (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(users_->sessionValid, 0u);  // the session is not created yet
  // The description is stored in the user manager as soon as the start begins, while sessionValid
  // stays 0 until the session exists.
  EXPECT_EQ(users_->sessionInfo.sessionId.bytes[0], 0x61u);
  Drain();

  // The session's host is this console; no description.
  SessionDescriptor own;
  // Copies this console's own address into the description, which by itself is enough for the host
  // to count as local.
  PeerAddressCopy(&own.address.address, &users_->address.address);
  BeginNewSessionB(&r, &own, nullptr, 0);
  EXPECT_EQ(r.resultCode, kOpHostIsLocal);
  Drain();
  BeginNewSessionB(&r, nullptr, nullptr, 0);
  EXPECT_EQ(r.resultCode, kOpBadArguments);
  Drain();
}

// The element body keeps a stored copy taken through the element's schema:
// the typed fields travel with their values and the fixed members, an
// untyped field stays behind.
TEST_F(RequestBodiesTest, AnElementBodyCopiesTheElementsTypedFields) {
  users_->gateWord = 1;
  PayloadElement element;
  VariantValue score;
  score.type = 6;
  score.bits = 1234;
  ASSERT_EQ(PropertyRecordAddField(&element, 6, 0x10000022), 1u);
  ASSERT_EQ(PropertyRecordSet(&element, 0x10000022, &score), 1u);
  // Type 0 makes this the untyped field, the one the copy is expected to lose.
  ASSERT_EQ(PropertyRecordAddField(&element, 0, 0x10000021), 1u);
  element.signedValue = -17;
  element.unsignedValue = 88;
  NamedPropertyRecordSetName(&element, "rank");
  // Taken after both fields were added, so the copy must come out exactly one short. Comparing
  // with the element's own count avoids a fixed number here.
  const uint32_t fields = PropertyRecordFieldCount(&element);

  OperationRecord r;
  BeginStatsWriteOne(&r, 7, &element);
  ASSERT_EQ(r.resultCode, 0u);
  auto* p = static_cast<ElementListPayload*>(ObjectOf(r)->payload);
  ASSERT_EQ(p->elements.count, 1u);
  PayloadElement* copy = ElementListPayloadElement(p, 0);
  EXPECT_EQ(PropertyRecordFieldCount(copy), fields - 1);
  EXPECT_EQ(PropertyRecordHasField(copy, 0x10000021, 0), 0u);
  VariantValue out;
  // The value is asked for by its type, 6, so this also shows that the type came along with the
  // 1234.
  ASSERT_EQ(PropertyRecordGet(copy, 0x10000022, &out, 6), 1u);
  EXPECT_EQ(out.bits, 1234u);
  EXPECT_EQ(copy->signedValue, -17);
  EXPECT_EQ(copy->unsignedValue, 88u);
  EXPECT_STREQ(OnlineStringText(&copy->name), "rank");
  // The owner word is set on the copy by the call; it was not part of the element.
  EXPECT_EQ(PropertyRecordLocalWord(copy), 7u);
  Drain();
}

// Registered as kind 60 with request kind 50. It needs a signed-on user and a place for the
// result, but unlike the sign-on it does not look at pending entries.
TEST_F(RequestBodiesTest, HostSelectionNeedsASignedOnUserAndAResultWord) {
  uint32_t word = 0;
  OperationRecord r;
  users_->gateWord = 0;
  BeginHostSelection(&r, &word);
  EXPECT_EQ(r.resultCode, kOpNotNow);
  EXPECT_EQ(r.kind, 60u);
  Drain();
  users_->gateWord = 1;
  BeginHostSelection(&r, nullptr);
  EXPECT_EQ(r.resultCode, kOpBadArguments);
  Drain();
  // An entry of the very same kind is pending, the likeliest cause of a conflict, and the call
  // must still be accepted.
  Hold(60);
  BeginHostSelection(&r, &word);  // never tests for conflicts
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(ObjectOf(r)->requestKind, 50u);
  {
    auto* op = static_cast<QosServiceLookupOperation*>(ObjectOf(r));
    // The payload is a member of the operation itself, so it lives exactly as long as the
    // operation does.
    EXPECT_EQ(op->payload, &op->wordListPayload);
    // The operation holds the address of the caller's word, not a copy, so the word has to stay
    // valid until the operation is gone. Here Drain runs before it leaves scope.
    EXPECT_EQ(op->wordListPayload.resultWord, &word);
    // The operation carries further payloads beside the one in use; they already hold these values
    // when the call returns, before any step has run.
    EXPECT_EQ(op->textListPayload.userIndex, 0xFF);
    EXPECT_EQ(op->holderTextPayload.body.holder.value, 1u);
  }
  Drain();
}

}  // namespace
