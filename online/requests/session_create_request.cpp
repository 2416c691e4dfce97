#include "online/requests/session_create_request.h"

#include "online/managers/user_manager.h"
#include "online/requests/search_task_records.h"
#include "online/requests/session_task_records.h"
#include "online/session_payloads.h"
#include "online/session_services.h"

namespace {

IdSessionRecord* SessionCreateArgument(RequestBase* request) {
  return RequestArgumentOf<IdSessionRecord>(request, kIdSessionRecordType);
}

void SessionCreateEnd(NewSessionRequest* request, uint32_t status) {
  CompleteRequest(request, status, 0);
  request->step = kNewSessionFinished;
}

// The session's properties into the message, one value per field (an
// empty one for a field without a value); 0 when one could not be stored.
uint32_t SessionCreatePackProperties(SessionCreateMessage* message, SessionInfo* session) {
  const uint32_t fields = PropertyRecordFieldCount(session);
  for (uint32_t i = 0; i < fields; ++i) {
    const Variant* value = PropertyRecordAt(session, i);
    const VariantValue empty;
    if (!KeyedValueSetSet(message, PropertyFieldWord(session, i), PropertyFieldType(session, i),
                          value != nullptr ? &value->value : &empty))
      return 0;
  }
  return 1;
}

// The created session's values into the record's session; 0 when a value
// could not be stored.
uint32_t SessionCreateTakeValues(SessionInfo* session, const SessionCreateReply* reply) {
  for (uint32_t i = 0; i < reply->values.count; ++i) {
    const KeyedValue& v = reply->values.data[i];
    if (!PropertyRecordSet(session, v.key, &v.value.value)) return 0;
  }
  PeerAddressCopy(&session->address.address, &reply->address.address);
  session->sessionId = reply->sessionId;
  session->sessionKey = reply->key;
  OnlineSetQwordA(session, reply->value);
  return 1;
}

}  // namespace

NewSessionRequest::NewSessionRequest(void* argument) : TaskRequest(argument, 3) {
  if (IdSessionRecord* record = SessionCreateArgument(this))
    ScaleRequestTimeLimit(this, OnlineGetFieldB(&record->session) + OnlineGetFieldC(&record->session));
}

uint32_t NewSessionRequest::RequestStart() {
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  if (SessionCreateArgument(this) == nullptr || taskService == nullptr)
    return RefuseStart(this, kRequestStatusUnusable);
  step = kNewSessionCreate;
  return 1;
}

uint32_t NewSessionRequest::RequestUpdate() {
  switch (step) {
    case kNewSessionCreate:
      NewSessionStartCreate(this);
      break;
    case kNewSessionCreateWait:
      NewSessionTakeSession(this);
      break;
    case kNewSessionCreated:
    case kNewSessionUndone:
      step = kNewSessionFinished;
      break;
    case kNewSessionUndo:
      NewSessionStartUndo(this);
      break;
    case kNewSessionUndoWait:
      NewSessionFetchAck(this);
      break;
    case kNewSessionFinished:
      return 1;
    default:
      break;
  }
  return 0;
}

void NewSessionStartCreate(NewSessionRequest* request) {
  if (request->cancelRequested) {
    SessionCreateEnd(request, kRequestStatusCancelled);
    return;
  }
  IdSessionRecord* record = static_cast<IdSessionRecord*>(request->operation);
  SessionInfo& session = record->session;
  UserManager* users = GetUserManager();
  if (users == nullptr) {
    SessionCreateEnd(request, kRequestManagerGone);
    return;
  }
  SessionCreateMessage message;
  message.byte = record->userIndex;
  message.words[0] = OnlineGetFieldB(&session);
  message.words[1] = OnlineGetFieldC(&session);
  message.words[2] = OnlineGetFieldD(&session);
  message.words[3] = OnlineGetFieldE(&session);
  message.words[4] = record->word;  // the control word
  message.words[6] = OnlineGetFieldF(&session);
  message.flagWord = OnlineGetFieldH(&session);
  message.lastWord = OnlineGetFieldK(&session);
  users->sessionInfo.sessionValueFlag = OnlineGetFieldK(&session);
  const uint8_t* data = IdSessionRecordGetData(record);
  if (!SessionCreateMessageSetBlob(&message, data,
                                   data != nullptr ? IdSessionRecordGetDataLength(record) : 0)) {
    SessionCreateEnd(request, kRequestStatusNoStorage);
    return;
  }
  if (record->word == 0) {
    PeerAddressCopy(&message.address.address, &session.address.address);
    message.sessionId = session.sessionId;
    message.key = session.sessionKey;
  }
  if (!SessionCreatePackProperties(&message, &session)) {
    SessionCreateEnd(request, kRequestStatusUnusable);
    return;
  }
  request->task =
      request->taskService->StartTask(kSessionCreateTaskKind, &message, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->task)) {
    // Nothing would ever end a task that was not started.
    SessionCreateEnd(request, kRequestStatusNoStorage);
    return;
  }
  request->step = kNewSessionCreateWait;
}

void NewSessionTakeSession(NewSessionRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  auto* record = static_cast<IdSessionRecord*>(request->operation);
  SessionCreateReply reply;
  if (service->FetchTaskReply(&request->task, &reply) &&
      (record->word == 0 || SessionCreateTakeValues(&record->session, &reply))) {
    request->step = kNewSessionCreated;
    return;
  }
  CompleteWithTaskResult(request, &request->task);
  request->step = kNewSessionUndo;
}

void NewSessionStartUndo(NewSessionRequest* request) {
  const auto* record = static_cast<IdSessionRecord*>(request->operation);
  SessionDeleteMessage message;  // id and key stay zero
  message.userByte = record->userIndex;
  message.value = record->word;
  request->task =
      request->taskService->StartTask(kSessionDeleteTaskKind, &message, GetRequestTimeLimit(request));
  request->step = kNewSessionUndoWait;
}

void NewSessionFetchAck(NewSessionRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  EmptyTaskReply reply(kSessionDeleteTaskKind);
  if (service->FetchTaskReply(&request->task, &reply)) {
    request->step = kNewSessionUndone;
    return;
  }
  CompleteWithTaskResult(request, &request->task);
  request->step = kNewSessionFinished;
}

uint32_t NewSessionRequest::RequestCancelHook(uint32_t) {
  if (step < kNewSessionCreate || step > kNewSessionCreated) return 1;
  return SignalTaskStop(this, &task, 0);
}
