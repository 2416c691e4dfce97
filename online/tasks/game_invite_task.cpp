/*
 * Sends a game invitation with its text as an overlapped request, or opens the invite screen, as a
 * step machine advanced by Process. Start picks the branch from wordA; Send converts and registers
 * the text and issues the request, Wait polls it, and both branches end in kInviteDone. The
 * request, the text and its handle are kept in the task because they must outlast the call to
 * Send. A failure is stored as the result and still leaves through the done step.
 */
#include "online/tasks/game_invite_task.h"

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/online_thread.h"
#include "online/requests/plain_task_records.h"
#include "online/root/online_alloc.h"
#include "online/tasks/text_verify_task.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"
#include "runtime/xapi/xui.h"

namespace {
constexpr uint32_t kInviteSend = 1;
constexpr uint32_t kInviteWait = 2;
constexpr uint32_t kInviteSent = 3;
constexpr uint32_t kInviteScreen = 4;
constexpr uint32_t kInviteDone = 7;

// The record's fields as the task reads them: the user byte, the ids, the
// screen word and the text.
const GameInviteMessage& InviteRecord(const OnlineTaskCore* task) {
  // The static cast relies on Validate having checked the kind and the class, so this is for Start
  // and the phases after it.
  return *static_cast<const GameInviteMessage*>(task->GetParams());
}

std::vector<uint64_t> InviteIds(const GameInviteMessage& record) {
  std::vector<uint64_t> ids;
  for (uint32_t i = 0; i < record.ids.count; ++i) ids.push_back(record.ids.data[i].value);
  return ids;
}
}  // namespace

// Packs four big-endian words, then the ids at 8 bytes apiece: three ids make a 40-byte block with
// the ids at offsets 16, 24 and 32. A null id array is accepted only with a count of 0.
uint32_t InviteSendRequest(uint32_t userIndex, uint32_t count, const uint64_t* ids, uint32_t textHandle,
                           uint32_t units, OVERLAPPED* request) {
  if (count != 0 && ids == nullptr) return 0x80070057u;  // E_INVALIDARG
  std::vector<uint8_t> block(16 + size_t(count) * 8);
  StoreBE32(block.data(), userIndex);
  StoreBE32(block.data() + 4, count);
  StoreBE32(block.data() + 8, textHandle);
  StoreBE32(block.data() + 12, units);
  for (uint32_t i = 0; i < count; ++i) StoreBE64(block.data() + 16 + size_t(i) * 8, ids[i]);
  return XMsgStartIORequest(kXmsgStringApp, kXmsgInviteSend, request, block.data(), uint32_t(block.size()));
}

GameInviteTask::GameInviteTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

GameInviteTask::~GameInviteTask() {
  // The worker is stopped before the request and the text go.
  StopTaskWorkItem(&cancelWorker);
  // The handle goes before the memory it was registered over.
  if (textHandle != 0) zorn::xapi::ReleaseMessageBlock(textHandle);
  if (wideText != nullptr) OnlineFreeAlt(wideText);
  wideText = nullptr;
}

uint32_t GameInviteTask::Validate() {
  if (ParamsKind() == kGameInviteTaskKind && dynamic_cast<const GameInviteMessage*>(GetParams()) != nullptr)
    return 1;
  SetResult(kTaskResultBadParams, 0);
  return 0;
}

uint32_t GameInviteTask::Start() {
  SetStep(InviteRecord(this).wordA != 0 ? kInviteScreen : kInviteSend);
  return 1;
}

void GameInviteTask::Send() {
  const GameInviteMessage& record = InviteRecord(this);
  const std::vector<uint64_t> ids = InviteIds(record);
  std::vector<uint16_t> units;
  if (ids.empty() || !TextVerifyUtf16(OnlineStringText(&record.firstText), &units) || units.size() > 0xFFFF) {
    SetResult(kTaskResultBadParams, 0);
    SetStep(kInviteDone);
    return;
  }
  // The converted text, terminated, with room for one unit more.
  const uint32_t bytes = uint32_t(units.size() + 2) * 2;
  // A retry runs Send again while the last attempt's handle and text are still held, so both are
  // released first.
  if (textHandle != 0) zorn::xapi::ReleaseMessageBlock(textHandle);
  textHandle = 0;
  if (wideText != nullptr) OnlineFreeAlt(wideText);
  SetOnlineAllocTag(kOnlineTagRequests);
  wideText = static_cast<uint8_t*>(OnlineAllocFlags(bytes, 16));
  SetOnlineAllocTag(0);
  if (wideText == nullptr) {
    SetResult(kTaskResultNoMemory, 0);
    SetStep(kInviteDone);
    return;
  }
  // The zeroes left after the text are its terminator and the spare unit: 5 units take 14 bytes,
  // 10 of text and 4 of zero.
  std::memset(wideText, 0, bytes);
  for (size_t i = 0; i < units.size(); ++i) StoreBE16(wideText + i * 2, units[i]);
  textHandle = zorn::xapi::RegisterMessageBlock(wideText, bytes);
  request = OVERLAPPED{};
  const uint32_t r = InviteSendRequest(record.flag, uint32_t(ids.size()), ids.data(), textHandle,
                                       uint32_t(units.size()), &request);
  // An immediate 0 also goes to Wait, which reads the final status from the overlapped block. The
  // timer starts here so that the time-out counts from the send.
  if (r == 0 || r == ERROR_IO_PENDING) {
    StartTimer();
    SetStep(kInviteWait);
  } else {
    SetResult(TranslateError(r), r);
    SetStep(kInviteDone);
  }
}

void GameInviteTask::Wait() {
  // With false, a cancel message has no effect here. Once a cancel is under way the request's own
  // status is no longer read, and on Ended the result is already set.
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, false);
  if (cancel == CancelState::Ended) SetStep(kInviteDone);
  if (cancel != CancelState::None) return;
  if (request.Internal == ERROR_IO_PENDING) return;
  const uint32_t r = XGetOverlappedExtendedError(&request);
  if (r == 0) {
    SetStep(kInviteSent);
  } else {
    // A plain error number is widened to its Win32 HRESULT before translation, 5 becoming
    // 0x80070005; a value above 0xFFFF is used as it is.
    const uint32_t hr = r <= 0xFFFF ? 0x80070000u | r : r;
    SetResult(TranslateError(hr), hr);
    SetStep(kInviteDone);
  }
}

void GameInviteTask::OpenScreen() {
  const GameInviteMessage& record = InviteRecord(this);
  const std::vector<uint64_t> ids = InviteIds(record);
  const uint32_t r = XShowGameInviteUI(record.flag, ids.data(), uint32_t(ids.size()), 0);
  if (r == 0) {
    SetStep(5);
  } else {
    SetResult(TranslateError(r), r);
    SetStep(kInviteDone);
  }
}

uint32_t GameInviteTask::Process() {
  switch (GetStep()) {
    case kInviteSend:
      Send();
      return 0;
    case kInviteWait:
      Wait();
      return 0;
    case kInviteSent:
      SetStep(kInviteDone);
      return 0;
    case kInviteScreen:
      OpenScreen();
      return 0;
    // Steps 5 and 6 each let one update pass; nothing here waits for the screen to close.
    case 5:
      SetStep(6);
      return 0;
    case 6:
      SetStep(kInviteDone);
      return 0;
    // Failures answer 1 as well, so Update goes on to Finish, where a failed attempt can be
    // retried; an answer of 2 would skip that.
    case kInviteDone:
      return 1;
    default:
      return 0;
  }
}
