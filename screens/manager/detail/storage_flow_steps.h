// The steps of the storage flow machines (flows_storage.cpp): one named
// enumerator a step, so a machine's switch and the helpers that move it on
// say where they go.
#pragma once

#include <cstdint>

namespace storage_flow_steps {

// The content update's steps (code 20): a message is scheduled, waited
// for (the notice before it done) and shown; its answer releases the storage.
enum ContentUpdateStep : uint32_t {
  kUpdateStart = 0,
  kUpdateNotice = 1,
  kUpdateOpenPost = 2,
  kUpdateOpenWait = 3,
  kUpdateDeletePost = 4,
  kUpdateDeleteWait = 5,
  kUpdateShowMessage = 6,
  kUpdateDoneWait = 7,
  kUpdateFailedWait = 8,
  kUpdateDoneAnswer = 9,
  kUpdateFailedAnswer = 10,
  kUpdateReleaseWait = 11,
  kUpdateFinish = 12,
};

// The free-space check's steps (code 37).
enum FreeSpaceStep : uint32_t {
  kFreeSpaceChooseDevice = 0,
  kFreeSpaceDeviceChosen = 1,
  kFreeSpaceShowMissing = 2,
  kFreeSpaceMissingBox = 3,
  kFreeSpaceFinish = 4,
};

// The storage commands' steps (codes 38 and 39).
enum StorageCommandStep : uint32_t {
  kCommandPost = 0,
  kCommandWait = 1,
  kCommandResult = 2,
  kCommandDoneMessage = 3,
  kCommandShowMessage = 4,
  kCommandFailedAnswer = 5,
  kCommandFinish = 6,
};

// The steps of requests 138 and 139.
enum SingleRequestStep : uint32_t {
  kRequestPost = 0,
  kRequestWait = 1,
  kRequestBegin = 2,
  kRequestDone = 3,
};

// The device machines' steps (the first of each content kind's six).
enum DeviceSelectStep : uint32_t {
  kSelectStart = 0,
  kSelectPost = 1,
  kSelectResult = 2,
  kSelectListPost = 3,
  kSelectListResult = 4,
  kSelectShowMissing = 6,
  kSelectMissingBox = 7,
  kSelectFinish = 8,
};

// The image save's steps (codes 33 and 34): the space check and the
// overwrite question, the slot's first write, its data and its close, then
// the save image; failures take the shared message steps (SaveMessageSteps).
enum ImageSaveStep : uint32_t {
  kImageSaveStart = 0,
  kImageSaveConfirmAnswer = 1,
  kImageSaveAskLeave = 2,
  kImageSaveLeaveAnswer = 3,
  kImageSaveNotice = 4,
  kImageSaveSlotPost = 5,
  kImageSaveSlotWait = 6,
  kImageSaveDataPost = 7,
  kImageSaveDataWait = 8,
  kImageSaveDataResult = 9,
  kImageSaveClosePost = 10,
  kImageSaveCloseResult = 11,
  kImageSaveShowMessage = 12,
  kImageSaveFailureWait = 13,
  kImageSaveFailedAnswer = 15,
  kImageSaveReleaseWait = 16,
  kImageSaveBuild = 17,
  kImageSaveWritePost = 18,
  kImageSaveWriteWait = 19,
  kImageSaveOutcome = 20,
  kImageSaveDoneAnswer = 21,
  kImageSaveWriteFailedAnswer = 22,
  kImageSaveFinish = 23,
};

// The item delete and re-save's steps (codes 35 and 36): the question, the
// open and delete of the slot, then the save image written again.
enum ResaveStep : uint32_t {
  kResaveStart = 0,
  kResaveAsk = 3,
  kResaveAnswer = 4,
  kResaveNotice = 6,
  kResaveOpenPost = 7,
  kResaveOpenWait = 8,
  kResaveDeletePost = 9,
  kResaveDeleteWait = 10,
  kResaveShowMessage = 11,
  kResaveFailureWait = 12,
  kResaveFailedAnswer = 14,
  kResaveReleaseWait = 15,
  kResaveImageBuild = 16,
  kResaveImageWritePost = 17,
  kResaveImageWriteWait = 18,
  kResaveImageOutcome = 19,
  kResaveDoneAnswer = 20,
  kResaveImageFailedAnswer = 21,
  kResaveFinish = 22,
};

// The failure message's run that closes every content and item machine
// (MessageTailStep), as offsets from its first step, the pending-message
// wait: the countdown, the wait for the last message, the show, the end,
// and where the machine has them the storage release and the wait for it.
enum MessageTailOffset : uint32_t {
  kTailPending = 0,
  kTailCountdown = 1,
  kTailLastMessage = 2,
  kTailShow = 3,
  kTailEnd = 4,
  kTailRelease = 5,
  kTailReleaseWait = 6,
};

// A failed content or item command's fallback message is answered at this
// step in each machine that uses CommandDone.
inline constexpr uint32_t kCommandFailedAnswerStep = 5;

// The content request's steps (the fourth machine of each kind).
enum ContentRequestStep : uint32_t {
  kContentRequestStart = 0,
  kContentRequestPost = 1,
  kContentRequestResult = 2,
  kContentRequestFailedAnswer = 3,
  kContentRequestPending = 4,
  kContentRequestEnd = kContentRequestPending + kTailEnd,
};

// The content write's and read's steps (the fifth and sixth machines of
// each kind), the same up to their failure message's run.
enum ContentTransferStep : uint32_t {
  kTransferStart = 0,
  kTransferPost = 1,
  kTransferWait = 2,
  kTransferResult = 3,
  kTransferDone = 4,
  kTransferFailedAnswer = kCommandFailedAnswerStep,
  kWritePending = 6,
  kReadPending = 7,
  kReadRelease = kReadPending + kTailRelease,
};

// The item store's and remove's steps (the second and third machines of
// each kind).
enum ItemStep : uint32_t {
  kItemStart = 0,
  kItemAskOverwrite = 1,
  kItemOverwriteAnswer = 2,
  kItemStorePost = 3,
  kItemStoreResult = 4,
  kItemFailedAnswer = kCommandFailedAnswerStep,
  kItemRemovePost = 6,
  kItemRemoveResult = 7,
  kItemPending = 8,
  kItemEnd = kItemPending + kTailEnd,
  kItemRelease = kItemPending + kTailRelease,
};

}  // namespace storage_flow_steps
