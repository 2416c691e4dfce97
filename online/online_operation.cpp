/*
 * Advances one operation through its states and keeps ownership of the request it waits on. A step
 * in the start-requested state calls Start; later steps put the held request to CheckRequest and
 * pass a final answer to Success or Failure. A reaction that answers 0 keeps the operation
 * running, so it can store a further request for later steps to check. The virtual methods forward
 * to the free functions or give neutral defaults that let an operation end after one request.
 */
#include "online/online_operation.h"

#include "online/requests/online_request.h"
#include "online/root/online_object.h"

OnlineOperation::OnlineOperation() { OnlineOperationCtor(this); }

OnlineOperation::~OnlineOperation() { OnlineOperationDtor(this); }

void OnlineOperation::Step() { OnlineOperationStep(this); }

uint32_t OnlineOperation::Dispatch(uint32_t) { return 0; }

uint32_t OnlineOperation::CheckRequest(OnlineRequest* r) { return OnlineOperationCheckRequest(this, r); }

uint32_t OnlineOperation::Start() { return 1; }

uint32_t OnlineOperation::Success(uint32_t) { return 1; }

uint32_t OnlineOperation::Failure(uint32_t, uint32_t*) { return 1; }

void OnlineOperation::Finish() {}

uint32_t OnlineOperation::Poll() {
  // The first non-zero answer is kept and ends the querying: an answer of 5 is returned once as 5,
  // and later polls return 1.
  if (completionCode != 0) return 1;
  if (request == nullptr) return 0;
  const uint32_t answer = request->CompletionQuery();
  if (answer != 0) completionCode = answer;
  return answer;
}

OnlineOperation* OnlineOperationCtor(OnlineOperation* operation) {
  operation->request = nullptr;
  operation->payload = nullptr;
  operation->requestKind = 0;
  operation->operationKind = 0;
  operation->state = kOperationIdle;
  operation->status = 0;
  operation->value = 0;
  operation->completionCode = 0;
  operation->delayCountdown = 0;
  return operation;
}

void OnlineOperationDtor(OnlineOperation* operation) {
  if (operation->request != nullptr) {
    OnlineDelete(operation->request, 1);
    operation->request = nullptr;
  }
}

void OnlineOperationDeletingDtor(OnlineOperation* operation, uint32_t flags) {
  OnlineDelete(operation, flags);
}

void OperationReleaseRequest(OnlineOperation* operation) {
  if (operation->request != nullptr) OnlineDelete(operation->request, 1);
  operation->request = nullptr;
  operation->payload = nullptr;
  operation->requestKind = 0;
}

uint32_t OnlineOperationIsDelayed(const OnlineOperation* operation) {
  return operation->delayCountdown > 0 ? 1 : 0;
}

uint32_t OnlineOperationCheckRequest(OnlineOperation*, OnlineRequest* request) {
  return request != nullptr ? request->StateAnswer() : kRequestFailed;
}

void OnlineOperationStep(OnlineOperation* op) {
  // A countdown of 3 makes three steps return here; the fourth does the work.
  if (op->delayCountdown > 0) {
    --op->delayCountdown;
    return;
  }
  // Also ends an operation whose reaction answered 0 without storing a new request; Finish is not
  // called on this path.
  if (op->request == nullptr) {
    op->state = kOperationDone;
    return;
  }
  if (op->state == kOperationStartRequested) {
    op->state = op->Start() ? kOperationRunning : kOperationDone;
    return;
  }
  if (op->state != kOperationRunning) return;
  const uint32_t answer = op->CheckRequest(op->request);
  if (answer == kRequestSucceeded) {
    const uint32_t kind = op->requestKind;
    // The release must come before Success, which may store a new request that a later release
    // would delete. It also zeroes requestKind, hence the copy taken above.
    OperationReleaseRequest(op);
    if (op->Success(kind)) {
      op->Finish();
      op->state = kOperationDone;
    }
  } else if (answer == kRequestFailed) {
    // Status and value are copied out while the request still exists. Failure may rewrite the
    // status through its pointer, and both reach the operation only if it answers non-zero.
    uint32_t status = op->request->status;
    const uint32_t value = op->request->value;
    const uint32_t kind = op->requestKind;
    OperationReleaseRequest(op);
    if (op->Failure(kind, &status)) {
      op->status = status;
      op->value = value;
      op->Finish();
      op->state = kOperationDone;
    }
  }
}
