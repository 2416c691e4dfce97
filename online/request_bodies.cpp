#include "online/request_bodies.h"

#include <initializer_list>

#include "online/managers/user_manager.h"
#include "online/request_factory.h"
#include "online/root/online_object.h"
#include "online/service_manager_d0c.h"
#include "online/session/session_peer_manager.h"
#include "online/values/id_values.h"

namespace {

const std::initializer_list<uint32_t> kRecordConflicts = {13, 14, 15, 18, 19, 1,  2, 6,
                                                          42, 43, 44, 48, 45, 46, 47};

// Register, refuse on a conflict, build the shell, create the request.
template <typename Fill>
OperationRecord Shell(OperationRecord* out, uint32_t kind, std::initializer_list<uint32_t> conflicts,
                      uint32_t requestKind, Fill fill) {
  ServiceManagerAA0* registry = GetServiceManagerAA0();
  if (registry == nullptr) {
    *out = OperationRecord{};
    out->state = kOperationFinished;
    out->resultCode = kOpNotNow;
    return *out;
  }
  bool conflict = false;
  for (uint32_t k : conflicts) {
    if (ServiceAA0HasEntry(registry, k)) {
      conflict = true;
      break;
    }
  }
  *out = ServiceAA0Register(registry, kind);
  if (out->resultCode != 0) return *out;
  if (conflict) {
    ServiceAA0Finish(registry, out, kOpNotNow, 0);
    return *out;
  }
  auto* operation = OnlineNew<ShellOperation>(1);
  if (operation == nullptr) {
    ServiceAA0Finish(registry, out, kOpNoStorage, 0);
    return *out;
  }
  fill(&operation->arguments);
  if (CreateOnlineRequest(operation, requestKind, &operation->arguments) == nullptr) {
    OnlineDelete(operation, 1);
    ServiceAA0Finish(registry, out, kOpNoStorage, 0);
    return *out;
  }
  ServiceAA0Attach(registry, out, operation);
  return *out;
}

}  // namespace

OperationRecord BeginRequestKind1(OperationRecord* out, const OnlineConfig* config) {
  return Shell(out, 1, {1, 2}, 1, [&](ShellPayload* p) {
    if (config != nullptr) {
      p->words[0] = config->titleId.value;
      p->words[1] = config->setting1;
      p->words[2] = config->setting2;
      p->words[3] = config->setting3;
    }
  });
}

OperationRecord BeginRequestKind7(OperationRecord* out) {
  return Shell(out, 2, {1, 2}, 7, [](ShellPayload*) {});
}

OperationRecord BeginRequestKind3B(OperationRecord* out, uint32_t a, uint32_t b, uint32_t c) {
  return Shell(out, 18, {35}, 3, [&](ShellPayload* p) {
    p->words[0] = a;
    p->words[1] = b;
    p->words[2] = c;
  });
}

OperationRecord BeginRequestKind29(OperationRecord* out, uint32_t a, uint32_t b, uint32_t c) {
  return Shell(out, 29, {}, 29, [&](ShellPayload* p) {
    p->words[0] = a;
    p->words[1] = b;
    p->words[2] = c;
  });
}

OperationRecord BeginRequestKind30(OperationRecord* out, uint32_t a, uint32_t b) {
  return Shell(out, 35, {1}, 30, [&](ShellPayload* p) {
    p->words[0] = a;
    p->words[1] = b;
  });
}

OperationRecord BeginRequestKind30Or31(OperationRecord* out, uint32_t a, uint32_t b, uint32_t c,
                                       uint32_t flag) {
  return Shell(out, flag != 0 ? 36 : 35, {1, 2}, flag != 0 ? 31 : 30, [&](ShellPayload* p) {
    p->words[0] = a;
    p->words[1] = b;
    p->words[2] = c;
  });
}

OperationRecord BeginRequestKind33(OperationRecord* out, uint32_t a, uint32_t b, uint32_t c) {
  return Shell(out, 38, {1, 2}, 33, [&](ShellPayload* p) {
    p->words[0] = a;
    p->words[1] = b;
    p->words[2] = c;
  });
}

OperationRecord BeginRequestKind42(OperationRecord* out, uint32_t value, uint32_t second) {
  return Shell(out, second != 0 ? 45 : 46, kRecordConflicts, 42, [&](ShellPayload* p) {
    p->words[0] = value;
    p->words[1] = second;
  });
}

OperationRecord BeginRequestKind10B(OperationRecord* out, uint32_t mode, uint32_t count, uint32_t retry,
                                    uint32_t first, uint32_t second, uint32_t word, const void* block,
                                    uint32_t blockLength, uint32_t last) {
  return Shell(out, retry != 0 ? 42 : 43, kRecordConflicts, 10, [&](ShellPayload* p) {
    p->words[0] = mode;
    p->words[1] = count;
    p->words[2] = retry;
    p->words[3] = first;
    p->words[4] = second;
    p->words[5] = word;
    p->words[6] = blockLength;
    p->words[7] = last;
    p->pointers[0] = block;
  });
}

OperationRecord BeginRequestVarKindA(OperationRecord* out, uint32_t code) {
  return Shell(out, 44, {13, 42}, 41, [&](ShellPayload* p) { p->words[0] = code; });
}

OperationRecord BeginRequestVarKindB(OperationRecord* out) {
  return Shell(out, 47, {13, 42}, 43, [](ShellPayload*) {});
}

OperationRecord BeginHostSelection(OperationRecord* out, uint32_t* retryWord) {
  ServiceManagerAA0* registry = GetServiceManagerAA0();
  const UserManager* users = GetUserManager();
  if (registry != nullptr) {
    // The body's own refusals come after the registration.
    const OperationRecord probe = ServiceAA0Register(registry, 60);
    *out = probe;
    if (out->resultCode != 0) return *out;
    if (users == nullptr || users->gateWord == 0) {
      ServiceAA0Finish(registry, out, kOpNotNow, 0);
      return *out;
    }
    if (retryWord == nullptr) {
      ServiceAA0Finish(registry, out, kOpBadArguments, 0);
      return *out;
    }
    auto* operation = OnlineNew<ShellOperation>(1);
    if (operation == nullptr) {
      ServiceAA0Finish(registry, out, kOpNoStorage, 0);
      return *out;
    }
    operation->arguments.userIndex = users->activeUserIndex;
    operation->arguments.pointers[0] = retryWord;
    if (CreateOnlineRequest(operation, 50, &operation->arguments) == nullptr) {
      OnlineDelete(operation, 1);
      ServiceAA0Finish(registry, out, kOpNoStorage, 0);
      return *out;
    }
    ServiceAA0Attach(registry, out, operation);
    return *out;
  }
  *out = OperationRecord{};
  out->state = kOperationFinished;
  out->resultCode = kOpNotNow;
  return *out;
}

uint32_t UserServiceOpA(const void* data, uint32_t length) {
  ServiceManagerAA8* aa8 = GetServiceManagerAA8();
  if (aa8 == nullptr) return 0;
  if (!ServiceAA8SendA(aa8, 20, data, length, 1, 1, 0)) return 0;
  const UserManager* users = GetUserManager();
  if (users == nullptr || users->serviceD0C == nullptr) return 0;
  users->serviceD0C->D0CDeliverLocalMessage(static_cast<const uint8_t*>(data), length);
  return 1;
}

uint32_t UserServiceOpB(uint32_t, uint32_t) {
  // The report of sessions to the client comes with the user-service
  // operations; without a session there is nothing to report.
  return GetUserManager() != nullptr && HasUserSessionInfo(GetUserManager()) ? 1 : 0;
}

uint32_t UserServiceOpC() {
  const UserManager* users = GetUserManager();
  return users != nullptr && users->serviceD0C != nullptr ? users->serviceD0C->D0CSignal() : 0;
}
