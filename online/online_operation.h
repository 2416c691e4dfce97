// OnlineOperation: the base of every asynchronous operation the library runs
// for the game. The operation body builds the object, asks the request
// factory for its request and attaches it to the pending-operation
// registry, which steps it once per frame: the step starts the operation,
// polls the request until it has succeeded or failed, lets the derived
// class react, and ends in the done state. The base owns the request.
#pragma once

#include <cstdint>

class OnlineRequest;

enum OperationState : uint32_t {
  kOperationIdle = 0,
  kOperationStartRequested = 1,
  kOperationRunning = 2,
  kOperationDone = 3,
};

// A request's state answers to the check.
inline constexpr uint32_t kRequestSucceeded = 4;
inline constexpr uint32_t kRequestFailed = 5;

class OnlineOperation {
 public:
  OnlineOperation();           // runs OnlineOperationCtor
  virtual ~OnlineOperation();  // runs OnlineOperationDtor: the request is deleted
  OnlineOperation(const OnlineOperation&) = delete;
  OnlineOperation& operator=(const OnlineOperation&) = delete;

  // The registry's per-frame step (OnlineOperationStep).
  virtual void Step();
  // The registry's dispatch of one code (the game ends an operation with
  // 0x10000009); the base does nothing with it.
  virtual uint32_t Dispatch(uint32_t code);
  // 4 when the request succeeded, 5 when it failed, else running; derived
  // classes may hold a request back.
  virtual uint32_t CheckRequest(OnlineRequest* request);
  // Begins the operation; non-zero when it started.
  virtual uint32_t Start();
  // Reactions; non-zero when the operation is finished (0: it goes on,
  // usually with a next request it has just made).
  virtual uint32_t Success(uint32_t requestKind);
  virtual uint32_t Failure(uint32_t requestKind, uint32_t* status);
  // Called once, after a reaction answered non-zero.
  virtual void Finish();
  // OnlineOperationPoll.
  virtual uint32_t Poll();

  // Cleared by OnlineOperationCtor.
  OnlineRequest* request;  // owned
  void* payload;           // the request description (the derived class's)
  uint32_t requestKind;
  uint32_t operationKind;  // set on attachment
  uint32_t state;
  uint32_t status;  // the result code
  uint32_t value;   // the result value
  uint32_t completionCode;
  int32_t delayCountdown;  // the stop mark: while positive each step only counts down
};

// The base's own construction and teardown, run by its constructor and
// destructor: clears every field / deletes a held request.
OnlineOperation* OnlineOperationCtor(OnlineOperation* operation);
void OnlineOperationDtor(OnlineOperation* operation);
void OnlineOperationDeletingDtor(OnlineOperation* operation, uint32_t flags);
void OnlineOperationStep(OnlineOperation* operation);
// Deletes a held request; clears request, payload and request kind.
void OperationReleaseRequest(OnlineOperation* operation);
// 1 while the delay countdown is positive.
uint32_t OnlineOperationIsDelayed(const OnlineOperation* operation);
uint32_t OnlineOperationCheckRequest(OnlineOperation* operation, OnlineRequest* request);
