#include "runtime/xapi/qos_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/blob.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/net_conditions.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xtime.h"

namespace zorn::xapi {
namespace {

constexpr uint8_t kQosMagic[4] = {'Z', 'Q', 'O', 'S'};
constexpr uint8_t kQosProbeKind = 1;
constexpr uint8_t kQosAnswerKind = 2;
// A probe's fields before its padding: magic, kind, key id, nonce.
constexpr uint32_t kQosProbeFieldBytes = 4 + 1 + 8 + 4;
// The thread's wait between looks at its sockets and its probes' times.
constexpr int kQosPollMs = 5;

zorn::LogCategoryId QosLog() {
  static const zorn::LogCategoryId id = zorn::RegisterLogCategory("kernel");
  return id;
}

uint16_t QosHostPort() { return uint16_t(FLAGS_net_port_base_storage_() + kQosConsolePort); }

// Where a probed host answers: its own port base's, else this console's.
uint16_t TargetPort(const QosProbeTarget& t) { return t.port != 0 ? t.port : QosHostPort(); }

// One lookup: its targets, what each has come to, and the tries sent.
struct Lookup {
  std::vector<QosProbeTarget> targets;
  std::vector<QosProbeOutcome> outcomes;
  std::vector<bool> decided;
  uint32_t started = 0;  // console time of the first try
  uint32_t tries = 0;
  uint32_t lastTry = 0;
  std::function<void(std::vector<QosProbeOutcome>)> done;
};

// A try's nonce names its lookup, its target and the try.
struct SentTry {
  uint64_t lookup = 0;
  size_t target = 0;
  uint32_t sentAt = 0;
};

int OpenSocket(uint32_t address, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sent as the console's datagrams are: through the tests' network, and not
// at all while the cable is pulled or the link is down.
void SendDatagram(int fd, const std::vector<uint8_t>& bytes, uint32_t address, uint16_t port) {
  if (CablePulled() || NetworkLinkDown()) return;
  if (ConditionDatagram(fd, bytes.data(), bytes.size(), address, port)) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(address);
  to.sin_port = htons(port);
  ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

bool IsQos(const uint8_t* bytes, size_t n, uint8_t kind) {
  return n >= kQosProbeFieldBytes && std::memcmp(bytes, kQosMagic, 4) == 0 && bytes[4] == kind;
}

// The lookups handed over, each with its outcomes.
using Finished =
    std::vector<std::pair<std::function<void(std::vector<QosProbeOutcome>)>, std::vector<QosProbeOutcome>>>;

class QosNet {
 public:
  ~QosNet() { Stop(); }

  void Listen() {
    std::lock_guard lock(mutex_);
    wantResponder_ = true;
    EnsureThread();
  }

  void Probe(std::vector<QosProbeTarget> targets, std::function<void(std::vector<QosProbeOutcome>)> done) {
    std::lock_guard lock(mutex_);
    Lookup l;
    l.outcomes.assign(targets.size(), {});
    l.decided.assign(targets.size(), false);
    l.targets = std::move(targets);
    l.started = GetTickCount();
    l.done = std::move(done);
    lookups_[nextLookup_++] = std::move(l);
    EnsureThread();
  }

  void Stop() {
    std::thread worker;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      worker = std::move(thread_);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex_);
    for (int* fd : {&responder_, &prober_}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
    lookups_.clear();
    tries_.clear();
    wantResponder_ = false;
    responderNamed_ = false;
    stop_ = false;
  }

 private:
  // Under mutex_.
  void EnsureThread() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }

  void Run() {
    for (;;) {
      Finished finished;
      pollfd fds[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        OpenSockets();
        fds[0].fd = responder_;
        fds[1].fd = prober_;
      }
      ::poll(fds, 2, kQosPollMs);
      ReleaseDueDatagrams();
      // The answers are read without the lock: the listener's data is the
      // network state's, taken under its own.
      if (fds[0].fd >= 0 && (fds[0].revents & POLLIN) != 0) AnswerProbes(fds[0].fd);
      {
        std::lock_guard lock(mutex_);
        if (fds[1].fd >= 0 && (fds[1].revents & POLLIN) != 0) TakeAnswers(fds[1].fd);
        StepLookups(&finished);
      }
      // Told without the lock: the outcome is written into the network state.
      for (auto& [done, outcomes] : finished) done(std::move(outcomes));
    }
  }

  // Under mutex_: the responder once asked for, the prober while a lookup
  // runs (each bound to the console's own address).
  void OpenSockets() {
    if (wantResponder_ && responder_ < 0) {
      const uint32_t address = ConsoleBindAddress();
      responder_ = OpenSocket(address, QosHostPort());
      if (responder_ < 0 && !responderNamed_) {
        responderNamed_ = true;
        ZORN_LOG(
            QosLog(), spdlog::level::warn,
            "quality of service: {}.{}.{}.{} port {} cannot be bound ({}); other consoles' probes of this "
            "one go unanswered",
            address >> 24, (address >> 16) & 255, (address >> 8) & 255, address & 255, QosHostPort(),
            std::strerror(errno));
      }
    }
    if (!lookups_.empty() && prober_ < 0) prober_ = OpenSocket(ConsoleBindAddress(), 0);
  }

  void AnswerProbes(int fd) {
    uint8_t probe[kQosProbeBytes + 64];
    for (;;) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t n = ::recvfrom(fd, probe, sizeof probe, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n < 0) return;
      if (CablePulled() || NetworkLinkDown() || !IsQos(probe, size_t(n), kQosProbeKind)) continue;
      XNKID key;
      std::memcpy(key.ab, probe + 5, sizeof key.ab);
      std::vector<uint8_t> data;
      if (!QosListenData(key, &data, nullptr)) continue;  // not listening for it: no answer
      if (data.size() > kQosMostReplyData) data.clear();
      std::vector<uint8_t> answer(probe, probe + kQosProbeFieldBytes);
      answer[4] = kQosAnswerKind;
      answer.push_back(uint8_t(data.size() >> 8));
      answer.push_back(uint8_t(data.size()));
      answer.insert(answer.end(), data.begin(), data.end());
      // No answer larger than its probe.
      if (answer.size() > size_t(n)) continue;
      SendDatagram(fd, answer, ntohl(from.sin_addr.s_addr), ntohs(from.sin_port));
    }
  }

  // Under mutex_.
  void TakeAnswers(int fd) {
    uint8_t answer[kQosProbeBytes + 64];
    for (;;) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t n = ::recvfrom(fd, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n < 0) return;
      if (CablePulled() || NetworkLinkDown() || !IsQos(answer, size_t(n), kQosAnswerKind) ||
          size_t(n) < kQosAnswerHeaderBytes)
        continue;
      const auto sent = tries_.find(LoadBE32(answer + 13));
      if (sent == tries_.end()) continue;
      const auto lookup = lookups_.find(sent->second.lookup);
      if (lookup == lookups_.end()) continue;
      Lookup& l = lookup->second;
      const size_t t = sent->second.target;
      const uint32_t size = LoadBE16(answer + 17);
      // Only the probed host's answer, for the key id it was asked about.
      if (l.decided[t] || ntohl(from.sin_addr.s_addr) != l.targets[t].address ||
          ntohs(from.sin_port) != TargetPort(l.targets[t]) ||
          std::memcmp(answer + 5, l.targets[t].keyId, 8) != 0 || size != size_t(n) - kQosAnswerHeaderBytes)
        continue;
      QosProbeOutcome& o = l.outcomes[t];
      o.answered = true;
      o.roundTripMs = std::max<uint32_t>(1, GetTickCount() - sent->second.sentAt);
      o.data.assign(answer + kQosAnswerHeaderBytes, answer + n);
      l.decided[t] = true;
    }
  }

  // Under mutex_: tries due go out, timed-out hosts are unreached, and the
  // lookups every host of which is decided are handed over.
  void StepLookups(Finished* finished) {
    const uint32_t now = GetTickCount();
    for (auto it = lookups_.begin(); it != lookups_.end();) {
      Lookup& l = it->second;
      const bool timedOut = now - l.started >= kQosProbeTimeoutMs;
      if (!timedOut && prober_ >= 0 && l.tries < kQosProbeTries &&
          (l.tries == 0 || now - l.lastTry >= kQosProbeRetryMs)) {
        for (size_t t = 0; t < l.targets.size(); ++t) {
          if (l.decided[t]) continue;
          const uint32_t nonce = nextNonce_++;
          tries_[nonce] = SentTry{it->first, t, now};
          std::vector<uint8_t> probe(kQosProbeBytes, 0);
          std::memcpy(probe.data(), kQosMagic, 4);
          probe[4] = kQosProbeKind;
          std::memcpy(probe.data() + 5, l.targets[t].keyId, 8);
          StoreBE32(probe.data() + 13, nonce);
          SendDatagram(prober_, probe, l.targets[t].address, TargetPort(l.targets[t]));
        }
        ++l.tries;
        l.lastTry = now;
      }
      bool all = true;
      for (size_t t = 0; t < l.targets.size(); ++t) all = all && (l.decided[t] || timedOut);
      if (!all) {
        ++it;
        continue;
      }
      finished->emplace_back(std::move(l.done), std::move(l.outcomes));
      for (auto sent = tries_.begin(); sent != tries_.end();)
        sent = sent->second.lookup == it->first ? tries_.erase(sent) : std::next(sent);
      it = lookups_.erase(it);
    }
  }

  std::mutex mutex_;
  std::thread thread_;
  bool stop_ = false;
  bool wantResponder_ = false;
  bool responderNamed_ = false;
  int responder_ = -1;
  int prober_ = -1;
  uint64_t nextLookup_ = 1;
  uint32_t nextNonce_ = 1;
  std::map<uint64_t, Lookup> lookups_;
  std::map<uint32_t, SentTry> tries_;
};

QosNet& QosStack() {
  static QosNet net;
  return net;
}

}  // namespace

void StartQosResponder() { QosStack().Listen(); }

void ProbeQosHosts(std::vector<QosProbeTarget> targets,
                   std::function<void(std::vector<QosProbeOutcome>)> done) {
  QosStack().Probe(std::move(targets), std::move(done));
}

void ResetQosProbesForTests() { QosStack().Stop(); }

}  // namespace zorn::xapi
