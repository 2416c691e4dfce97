// The sessions a search lists and the player entries, left in the user
// record table as the library leaves them: for the callers' tests, which
// then read them back through the front end's own reads. The table (with its lists) and
// the library's heap are made for the test on its heap 7 and removed after;
// a table the test had installed is put back. StartLibrary starts the
// library itself on that heap (signed off: what it makes of a begin is its
// refusal), so the screens' begins reach its request layer; the test then
// settles user 0's slot as the library would.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/game_root.h"
#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/record_classes.h"
#include "online/frontend/user_record_table.h"
#include "online/online_user_records.h"
#include "online/root/online_root.h"

namespace online_test {

class ListedSessions {
 public:
  static constexpr uint32_t kLibraryHeapBytes = uint32_t(256) << 10;

  ListedSessions() : saved_(gUserRecordTable) {
    heapMade_ = CreateOnlineHeap(0, kLibraryHeapBytes, frontend_data::kOnlineHeapCategory) != 0;
    gUserRecordTable = nullptr;
    CreateUserRecordTable();
    made_ = gUserRecordTable;
  }
  ~ListedSessions() {
    if (libraryStarted_) FrameworkShutdown();
    gUserRecordTable = made_;
    DeleteUserRecordTable();
    gUserRecordTable = saved_;
    if (heapMade_) DestroyOnlineHeap(0);
  }
  ListedSessions(const ListedSessions&) = delete;
  ListedSessions& operator=(const ListedSessions&) = delete;

  bool Ready() const { return heapMade_ && GetSessionDescriptorList() != nullptr; }

  // The library's root on the test's heap; true when it runs.
  bool StartLibrary() {
    if (!libraryStarted_ && heapMade_) libraryStarted_ = FrameworkStartup() != nullptr;
    return libraryStarted_;
  }
  // User 0's request as the library leaves it once it has finished: the
  // slot succeeded (or failed) and free for the next begin.
  static void SettleUserZero(bool succeeded) {
    OperationRecord done = GetUserRequestHandle(frontend_data::kLibraryUser);
    done.state = kOperationFinished;
    done.resultCode = 0;
    BeginUserSlot(frontend_data::kLibraryUser, done);
    if (succeeded) {
      MarkUserSlotSucceeded(frontend_data::kLibraryUser);
    } else {
      MarkUserSlotFailed(frontend_data::kLibraryUser);
    }
  }

  // The search's result: one listed session per settings record.
  void List(const std::vector<OnlineUserRecord>& sessions) {
    SessionDescriptorList* list = GetSessionDescriptorList();
    if (list == nullptr) return;
    list->Resize(uint32_t(sessions.size()));
    list->SetCount(uint32_t(sessions.size()));
    for (uint32_t i = 0; i < sessions.size(); ++i) FillListedDescriptor(&sessions[i], i);
  }
  // A listed session's reply as the listener records it.
  void Answer(uint32_t i, uint32_t answered, uint32_t available, float ranking = 0.0f) {
    SessionDescriptorList* list = GetSessionDescriptorList();
    GameSessionDescriptor* entry = list != nullptr ? list->ElementAt(i) : nullptr;
    if (entry == nullptr) return;
    entry->ReplyState = answered;
    entry->ReplyHasData = available;
    entry->ReplyValue = ranking;
  }
  // Listed session i itself (null outside the storage).
  GameSessionDescriptor* Descriptor(uint32_t i) {
    SessionDescriptorList* list = GetSessionDescriptorList();
    return list != nullptr ? list->ElementAt(i) : nullptr;
  }
  // The player lists sized as the library's start sizes them, with the
  // record at the head of user `slot`'s list (further: the further list's).
  void SetPlayerEntry(uint32_t slot, const OnlineRecord& record, uint32_t further = 0) {
    ResizeTablePlayerLists();
    FillPlayerListHead(slot, &record, further);
  }
  // The used count the library reports, which may pass the storage.
  void SetReportedCount(uint32_t n) {
    if (SessionDescriptorList* list = GetSessionDescriptorList()) list->SetCount(n);
  }

 private:
  UserRecordTable* saved_;
  UserRecordTable* made_ = nullptr;
  bool heapMade_ = false;
  bool libraryStarted_ = false;
};

}  // namespace online_test
