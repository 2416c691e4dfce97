// The front end's sign-in step: a record store no profile was read into
// asks for the player's press (the sign-in prompt) before the services'
// check, and the prompt lives as long as the step.
#include <gtest/gtest.h>

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_store.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "screens/frontend/front_end_sequence.h"
#include "screens/manager/states/sign_in_prompt.h"
#include "screens/manager/tests/manager_test_support.h"

namespace {

// Fixture that publishes its own link holder and keyed record root through the globals the
// sequence code reads, so each test starts from a known root and drives a heap-made sequence one
// step at a time.
class FrontEndSignInTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreatePlayerRecordStore();
    holder_.link = &link_;
    gFrontEndLinkHolder = &holder_;
    gKeyedRecordRoot = ConstructKeyedRecordRoot(keyedMemory_);
  }
  void TearDown() override {
    // A test stopped by a failed ASSERT never reaches its own DeleteHeapObject, so a part that is
    // still current is deleted here, while the link holder, both stores and the base fixture are
    // still up.
    if (CurrentSequencePart != nullptr) DeleteHeapObject(CurrentSequencePart, 1);
    gKeyedRecordRoot = nullptr;
    gFrontEndLinkHolder = nullptr;
    DestroyPlayerRecordStore();
    ManagerFixture::TearDown();
  }
  // The block comes from the engine heap because the tests end the sequence with DeleteHeapObject.
  // A failed allocation gives null, which callers must check before use.
  static FrontEndSequence* Make(int32_t entryKind, int32_t entryArg) {
    void* memory = AllocHeapBlock(uint32_t(sizeof(FrontEndSequence)), kAllocObject);
    return memory != nullptr ? new (memory) FrontEndSequence(entryKind, entryArg) : nullptr;
  }

  FrontEndLink link_;
  FrontEndLinkHolder holder_;
  // Raw aligned bytes, so a test can construct the root again in the same place.
  alignas(KeyedRecordRoot) unsigned char keyedMemory_[sizeof(KeyedRecordRoot)] = {};
};

TEST_F(FrontEndSignInTest, ARecordStoreNoProfileWasReadIntoAsksForTheSignInFirst) {
  link_.linkState = 3;
  struct Case {
    const char* what;
    bool storePresent;
    uint32_t flag;
    int32_t afterLink;  // the step after step 1
  };
  const Case cases[] = {{"marked", true, 1, kFrontEndServiceCheck},
                        {"not marked", true, 0, kFrontEndSignInPrompt},
                        {"no store", false, 0, kFrontEndSignInPrompt}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The third case leaves the root null, and the flag call and the step below both run that way:
    // a missing store must lead to the prompt just as flag 0 does.
    gKeyedRecordRoot = k.storePresent ? ConstructKeyedRecordRoot(keyedMemory_) : nullptr;
    SetKeyedRecordStoreFlag(k.flag);
    FrontEndSequence* s = Make(0, 0);
    ASSERT_NE(s, nullptr);
    s->step = kFrontEndAwaitLinkReady;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, k.afterLink);
    EXPECT_EQ(s->owned[kFrontEndSignInPromptSlot], nullptr) << "the prompt is built by its own step";
    DeleteHeapObject(s, 1);
  }
  // The last case left the global null, so the root is put back.
  gKeyedRecordRoot = ConstructKeyedRecordRoot(keyedMemory_);
}

TEST_F(FrontEndSignInTest, TheSignInPromptIsKeptUntilItHasClosedThenTheServicesCheckFollows) {
  SetKeyedRecordStoreFlag(0);
  // User 2 can be told apart from the -1 expected while the prompt is up, so the final check
  // proves a real restore.
  gGameRoot->head.words[RootHeadWord::kActiveUser] = 2;
  FrontEndSequence* s = Make(0, 0);
  ASSERT_NE(s, nullptr);
  s->step = kFrontEndSignInPrompt;
  RunFrontEndStep(s);
  // The cast gives null for an empty slot as well as for another type, so one check covers both.
  auto* prompt = dynamic_cast<SignInPrompt*>(s->owned[kFrontEndSignInPromptSlot]);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(s->step, kFrontEndSignInPrompt);
  EXPECT_EQ(int32_t(gGameRoot->head.words[RootHeadWord::kActiveUser]), -1) << "no controller while it asks";
  // Open, active, closing: the same prompt is kept.
  for (int32_t state : {kStateOpening, kStateActive, kStateClosingConfirmed}) {
    prompt->state = state;
    RunFrontEndStep(s);
    EXPECT_EQ(s->step, kFrontEndSignInPrompt);
    EXPECT_EQ(s->owned[kFrontEndSignInPromptSlot], prompt);
  }
  // Closed once a profile was taken into use (which marked the store).
  SetKeyedRecordStoreFlag(1);
  // The running step empties the slot, so the prompt pointer must not be used after it.
  prompt->EnterClosed();
  RunFrontEndStep(s);
  EXPECT_EQ(s->step, kFrontEndServiceCheck);
  EXPECT_EQ(s->owned[kFrontEndSignInPromptSlot], nullptr);
  EXPECT_EQ(gGameRoot->head.words[RootHeadWord::kActiveUser], 2u) << "the prompt gave the controller back";
  DeleteHeapObject(s, 1);
}

TEST_F(FrontEndSignInTest, ASequenceLeftAtTheSignInPromptDeletesIt) {
  SetKeyedRecordStoreFlag(0);
  gGameRoot->head.words[RootHeadWord::kActiveUser] = 1;
  FrontEndSequence* s = Make(0, 0);
  ASSERT_NE(s, nullptr);
  s->step = kFrontEndSignInPrompt;
  RunFrontEndStep(s);
  ASSERT_NE(dynamic_cast<SignInPrompt*>(s->owned[kFrontEndSignInPromptSlot]), nullptr);
  // The prompt was never closed here, so deleting the sequence alone has to bring user 1 back.
  DeleteHeapObject(s, 1);
  EXPECT_EQ(gGameRoot->head.words[RootHeadWord::kActiveUser], 1u);
}

}  // namespace
