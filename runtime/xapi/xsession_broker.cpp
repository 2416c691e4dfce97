#include "runtime/xapi/xsession_broker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "base/blob.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/broker/secure_channel.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/console_identity.h"
#include "runtime/xapi/detail/broker_bodies.h"
#include "runtime/xapi/detail/broker_instances.h"
#include "runtime/xapi/detail/broker_invites.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xsecure.h"
#include "runtime/xapi/xsession_search.h"
#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xstring_verify.h"
#include "runtime/xapi/xtest_frames.h"

namespace {

using broker::Bytes;
using zorn::xapi::broker_bodies::DecodeSearchEntries;
using zorn::xapi::broker_bodies::FilterSearchBody;
using zorn::xapi::broker_bodies::SearchResultsWriter;
using zorn::xapi::broker_bodies::StatsWriteBody;

// The user service's session messages the broker answers.
constexpr DWORD kMsgCreate = 0xB0010, kMsgDelete = 0xB0011, kMsgJoin = 0xB0012, kMsgLeave = 0xB0013,
                kMsgStart = 0xB0014, kMsgEnd = 0xB0015, kMsgModify = 0xB0018, kMsgHostChange = 0xB001E,
                kMsgSearchById = 0xB001B, kMsgSearchByIds = 0xB0060, kMsgPreStart = 0xB001A,
                kMsgSearch = 0xB001C, kMsgWriteStats = 0xB0025, kMsgUserContext = 0xB0006,
                kMsgUserProperty = 0xB0007;
// The largest id list a search by ids sends (the platform's own bound).
constexpr uint32_t kBrokerMostSearchIds = 0xFFFF;
// The connection-status notification a lost broker posts.
constexpr DWORD kBrokerLostNotification = 0x02000001;
// The connection status a broker back after a loss posts (the service up).
constexpr DWORD kBrokerBackStatus = 0x001510F0;
// How long a reply may take before the connection counts as lost (ms).
constexpr int kBrokerReplyWaitMs = 10000;
// The broker's answer to a hello whose player is registered under another
// console's identity (its kBrokerNotThatPlayer).
constexpr DWORD kBrokerRefusedIdentity = 0x8015520C;
// The last hello's answer was that refusal (BrokerRefusesIdentity).
std::atomic<bool> gIdentityRefused{false};

zorn::LogCategoryId BrokerLog() {
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  return category;
}

// One number of the script flag: decimal or 0x hexadecimal, the whole
// field, within `most`.
bool ScriptNumber(std::string_view field, uint64_t most, uint64_t* out) {
  if (field.empty() || field.size() > 18 || field[0] == '-' || field[0] == '+' || field[0] == ' ')
    return false;
  const std::string text(field);
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || end != text.c_str() + text.size() || v > most) return false;
  *out = v;
  return true;
}

struct BrokerRequest {
  OVERLAPPED* overlapped = nullptr;
  uint16_t op = 0;
  Bytes body;
  int32_t handle = -1;  // the service handle it concerns
  // Writes the reply's results (after the status word) where the caller
  // asked; called under the client's lock.
  std::function<void(const Bytes& reply)> onSuccess;
  // A posted request (no record): told every outcome.
  std::function<void(DWORD, const Bytes&)> onReply;
};

class BrokerClient {
 public:
  ~BrokerClient() { Reset(); }

  DWORD Submit(BrokerRequest request) {
    std::unique_lock lock(mutex_);
    if (!EnsureConnected()) return kXmsgNoSessionService;
    // A hello the broker refused is sent again before the player's next
    // try (a session of its own, a search, a join): once the broker's
    // operator has released the player, that try registers this console's
    // identity and plays on.
    const bool playersTry = request.op == broker::kOpCreate || request.op == broker::kOpSearch ||
                            request.op == broker::kOpSearchByIds || request.op == broker::kOpJoin;
    if (helloRefused_ && !helloQueued_ && playersTry) {
      queue_.push_back(HelloRequest());
      helloQueued_ = true;
    }
    ReadScript();
    if (scriptArmed_ && request.op == script_.at && ++scriptSeen_ == script_.nth) {
      // The script goes first on this connection, so it is in place when
      // this request arrives.
      scriptArmed_ = false;
      queue_.push_back(ScriptRequest(script_));
    }
    if (request.overlapped != nullptr) {
      request.overlapped->InternalHigh = 0;
      request.overlapped->dwExtendedError = 0;
      request.overlapped->Internal = ERROR_IO_PENDING;
    }
    queue_.push_back(std::move(request));
    wake_.notify_all();
    return ERROR_IO_PENDING;
  }

  bool Cancel(OVERLAPPED* overlapped) {
    std::lock_guard lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (it->overlapped != overlapped) continue;
      overlapped->dwExtendedError = ERROR_CANCELLED;
      __atomic_store_n(&overlapped->Internal, DWORD(ERROR_CANCELLED), __ATOMIC_RELEASE);
      if (it == queue_.begin() && inFlight_) {
        it->overlapped = nullptr;  // its reply is read and dropped
      } else {
        queue_.erase(it);
      }
      return true;
    }
    return false;
  }

  size_t Pending() {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

  // Under mutex_: where the broker reaches this console (its hello's
  // answer), connecting first when no connection is up and waiting up to
  // kBrokerCallWaitMs for the answer; false when none came.
  bool SeenAddress(uint32_t* address, bool connect) {
    std::unique_lock lock(mutex_);
    if (!seenAddress_ && connect && EnsureConnected())
      addressKnown_.wait_for(lock, std::chrono::milliseconds(zorn::xapi::kBrokerCallWaitMs),
                             [this] { return helloAnswered_ || fd_ < 0; });
    if (!seenAddress_) return false;
    *address = *seenAddress_;
    return true;
  }

  // The own end of the connection to the broker, connecting first when no
  // connection is up; false when none can be made.
  bool LocalAddress(uint32_t* address) {
    std::lock_guard lock(mutex_);
    if (!EnsureConnected()) return false;
    *address = localAddress_;
    return true;
  }

  // A connection was made in this run and is up now.
  bool Up() {
    std::lock_guard lock(mutex_);
    return hadConnection_ && !lost_;
  }

  std::map<int32_t, Bytes> ids;  // service handle -> session id (under mutex_)
  Bytes current;                 // the session this console created last (under mutex_)
  std::mutex mutex_;

  void Reset() {
    std::thread worker;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);  // a read in progress ends now
      wake_.notify_all();
      worker = std::move(thread_);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    FailAll(kXmsgNoSessionService);
    ids.clear();
    current.clear();
    zorn::xapi::ResetSecurityAssociations();
    stop_ = false;
    scriptRead_ = false;
    scriptArmed_ = false;
    scriptSeen_ = 0;
    ownRefusalsLeft_ = 0;
    seenAddress_.reset();
    connectFailureNamed_ = false;
    hadConnection_ = false;
    reconnecting_ = false;
    lost_ = false;
    helloQueued_ = false;
    helloRefused_ = false;
    refusalNamed_ = false;
    gIdentityRefused.store(false, std::memory_order_release);
  }

 private:
  // Under mutex_: the connection up, the hello queued first; false when no
  // broker can be reached. After a lost connection a broker still away is
  // waited for (Reconnect) and the requests queue meanwhile.
  bool EnsureConnected() {
    if (fd_ >= 0 || reconnecting_) return true;
    const int fd = Connect();
    if (fd < 0) {
      if (!hadConnection_) return false;
      reconnecting_ = true;
      reconnectUntil_ =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(zorn::xapi::kBrokerReconnectWaitMs);
      ZORN_LOG(BrokerLog(), spdlog::level::info,
               "session broker: the broker is away; its requests wait up to {} ms for it to come back",
               zorn::xapi::kBrokerReconnectWaitMs);
      thread_ = std::thread([this] { Run(); });
      return true;
    }
    Begin(fd);
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  // Under mutex_, on the connection's thread: the broker tried again until
  // it answers or the wait is over; false (every request failed) then.
  bool Reconnect(std::unique_lock<std::mutex>* lock) {
    while (reconnecting_) {
      wake_.wait_for(*lock, std::chrono::milliseconds(zorn::xapi::kBrokerReconnectEveryMs),
                     [this] { return stop_; });
      if (stop_) {
        reconnecting_ = false;
        return false;
      }
      const int fd = Connect();
      if (fd >= 0) {
        Begin(fd);
        reconnecting_ = false;
        return true;
      }
      if (std::chrono::steady_clock::now() >= reconnectUntil_) {
        reconnecting_ = false;
        ZORN_LOG(BrokerLog(), spdlog::level::warn,
                 "session broker: the broker at {} did not come back within {} ms; its requests fail",
                 FLAGS_broker_storage_(), zorn::xapi::kBrokerReconnectWaitMs);
        FailAll(kXmsgNoSessionService);
        thread_.detach();
        return false;
      }
    }
    return true;
  }

  // Under mutex_: a connection made, its channel and hello set up for the
  // I/O thread.
  void Begin(int fd) {
    fd_ = fd;
    hadConnection_ = true;
    if (lost_) {
      // The console hears that the service is back (a later loss is told
      // again).
      lost_ = false;
      ZORN_LOG(BrokerLog(), spdlog::level::info, "session broker: the broker is back at {}",
               FLAGS_broker_storage_());
      zorn::xapi::PostNotification(kBrokerLostNotification, kBrokerBackStatus);
    }
    // The channel's handshake runs first on the I/O thread, under this
    // console's identity (its datagrams' seal is agreed from it too).
    const std::string& flag = FLAGS_broker_storage_();
    const broker::ChannelIdentity& identity = zorn::xapi::ConsoleIdentity();
    zorn::xapi::SetSealIdentity(identity.publicKey.data(), identity.secretKey.data());
    zorn::xapi::SetPeerRefresh(zorn::xapi::RefreshVouchedPeers);
    channel_ = std::make_unique<broker::SecureChannel>(
        true, identity, [flag](const uint8_t key[broker::kIdentityKeyBytes], std::string* why) {
          return zorn::xapi::TakeBrokerIdentity(flag, key, why);
        });
    // The hello goes first: who this console is and where it is (the
    // broker answers where its peers reach it).
    helloAnswered_ = false;
    helloQueued_ = true;
    queue_.push_front(HelloRequest());
  }

  // Under mutex_: the hello: who this console is and where it is; its
  // answer says where the broker and the peers reach it, or that the
  // broker takes this console's identity for no such player.
  BrokerRequest HelloRequest() {
    uint64_t xuid = 0;
    XUserGetXUID(0, &xuid);
    char name[16] = {};
    XUserGetName(0, name, sizeof name);
    IN_ADDR ip{};
    if (!zorn::xapi::GivenNetIp(&ip)) ip.s_addr = localAddress_;
    // The block the broker lists this console by: its own machine's
    // address, the port base, the identity's fingerprint (the broker puts
    // in where it reaches the console).
    XNADDR address;
    zorn::xapi::MakeServiceBlock(ip.s_addr, ip.s_addr, uint16_t(FLAGS_net_port_base_storage_()),
                                 zorn::xapi::ConsoleIdentity().publicKey.data(), address.bytes);
    Bytes hello;
    broker::PutU64(&hello, xuid);
    const size_t n = strnlen(name, sizeof name);
    broker::PutU8(&hello, uint8_t(n));
    broker::PutRaw(&hello, reinterpret_cast<const uint8_t*>(name), n);
    broker::PutU32(&hello, ip.s_addr);
    broker::PutRaw(&hello, address.bytes, sizeof address.bytes);
    BrokerRequest request;
    request.op = broker::kOpHello;
    request.body = std::move(hello);
    request.onReply = [this, claimed = ip.s_addr, xuid](DWORD status, const Bytes& reply) {
      helloAnswered_ = true;
      helloQueued_ = false;
      const bool refused = status == kBrokerRefusedIdentity;
      if (refused) NameRefusedIdentity(xuid);
      helloRefused_ = refused;
      gIdentityRefused.store(refused, std::memory_order_release);
      if (status == 0 && reply.size() >= 4) {
        seenAddress_ = LoadBE32(reply.data());
        zorn::xapi::SetSealOnlineAddress(*seenAddress_);
        IN_ADDR given{};
        if (zorn::xapi::GivenNetIp(&given) && *seenAddress_ != claimed)
          ZORN_LOG(BrokerLog(), spdlog::level::warn,
                   LOGLINE_BROKER_REACHES_AT "{}, not at --net_ip={}: its peers send there",
                   broker::AddressText(*seenAddress_), broker::AddressText(claimed));
        else
          ZORN_LOG(BrokerLog(), spdlog::level::debug, LOGLINE_BROKER_REACHES_AT "{}",
                   broker::AddressText(*seenAddress_));
      }
      addressKnown_.notify_all();
    };
    return request;
  }

  // Under mutex_: the broker's refusal of this console's identity for the
  // player, named with its likely cause and the way back in (an error the
  // first time in a run; each later try's at debug level).
  void NameRefusedIdentity(uint64_t xuid) {
    const std::string key = broker::IdentityText(zorn::xapi::ConsoleIdentity().publicKey.data());
    ZORN_LOG(BrokerLog(), refusalNamed_ ? spdlog::level::debug : spdlog::level::err,
             LOGLINE_BROKER_REFUSES_IDENTITY
             "{}: the broker at {} has the player registered under another console's identity, not under "
             "this console's {} ({}); this console's identity file was lost or replaced, or the player "
             "plays from another console. The player plays online there again once the broker's "
             "operator releases the registration (session_broker --forget_player={:#x}); each later try "
             "asks again",
             fmt::format("{:#018x}", xuid), FLAGS_broker_storage_(), key, zorn::xapi::ConsoleIdentityOrigin(),
             xuid);
    refusalNamed_ = true;
  }

  // Under mutex_: a connection to the broker the flag names (a host name or
  // an address, resolved anew each time); -1 when there is none. A host
  // that does not answer is given kBrokerConnectWaitMs; the first failure
  // after a connection (or none) is named in the log.
  int Connect() {
    uint32_t address = 0;
    uint16_t port = 0;
    std::string why;
    int fd = -1;
    if (broker::ResolveHostPort(FLAGS_broker_storage_(), false, &address, &port, &why)) {
      fd = ConnectWithin(address, port, &why);
    }
    if (fd < 0) {
      if (!connectFailureNamed_)
        ZORN_LOG(BrokerLog(), spdlog::level::warn, LOGLINE_BROKER_UNREACHABLE "{}: {}",
                 FLAGS_broker_storage_(), why);
      connectFailureNamed_ = true;
      return -1;
    }
    connectFailureNamed_ = false;
    sockaddr_in own{};
    socklen_t length = sizeof own;
    localAddress_ = ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) == 0
                        ? ntohl(own.sin_addr.s_addr)
                        : 0x7F000001u;
    return fd;
  }

  static int ConnectWithin(uint32_t address, uint16_t port, std::string* why) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      *why = std::strerror(errno);
      return -1;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    int error = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      error = errno;
      if (error == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        socklen_t length = sizeof error;
        if (::poll(&p, 1, zorn::xapi::kBrokerConnectWaitMs) != 1) {
          error = ETIMEDOUT;
        } else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
          error = errno;
        }
      }
    }
    // The replies are waited for with poll: the socket blocks again.
    if (error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK) != 0) error = errno;
    if (error != 0) {
      *why = std::strerror(error);
      ::close(fd);
      return -1;
    }
    return fd;
  }

  // Under mutex_: the flag's scripted failure, read once (a connection
  // made again after a lost broker does not script it again).
  void ReadScript() {
    if (scriptRead_) return;
    scriptRead_ = true;
    const std::string& text = FLAGS_broker_script_fail_storage_();
    if (text.empty()) return;
    scriptArmed_ = zorn::xapi::ParseBrokerScriptFail(text, &script_);
    if (!scriptArmed_)
      ZORN_LOG(
          BrokerLog(), spdlog::level::warn,
          "session broker: --broker_script_fail=\"{}\" is not COUNT,CODE,KIND[,AT[,NTH]][,own]; nothing is "
          "scripted",
          text);
  }

  // A broker that takes no scripts (one started without its test
  // operations) leaves the refusal to this console: its own next requests
  // of the kind end with the code without reaching the broker.
  BrokerRequest ScriptRequest(const zorn::xapi::BrokerScriptFail& script) {
    BrokerRequest request;
    request.op = broker::kOpScriptFail;
    broker::PutU32(&request.body, script.count);
    broker::PutU32(&request.body, script.code);
    broker::PutU32(&request.body, script.kind);
    broker::PutU32(&request.body, script.own ? broker::kScriptOwnClient : broker::kScriptAnyClient);
    request.onReply = [this, script](DWORD status, const Bytes&) {
      if (status == 0) {
        ZORN_LOG(BrokerLog(), spdlog::level::debug, LOGLINE_BROKER_SCRIPTED_TO_FAIL({}, {}) "{:#x}{}",
                 script.count, script.kind, script.code, script.own ? LOGLINE_BROKER_SCRIPTED_OWN : "");
        return;
      }
      ownRefusal_ = script;
      ownRefusalsLeft_ = script.count;
      ZORN_LOG(
          BrokerLog(), spdlog::level::debug,
          "session broker: the broker takes no scripts (status {:#x}); this console fails its own next {} "
          "requests of kind {} with {:#x}",
          status, script.count, script.kind, script.code);
    };
    return request;
  }

  // Under mutex_: the front request ended by this console's own refusal,
  // as though the broker had answered it with the script's code.
  bool RefuseOwnFront() {
    BrokerRequest& front = queue_.front();
    if (ownRefusalsLeft_ == 0 || front.op != ownRefusal_.kind) return false;
    --ownRefusalsLeft_;
    BrokerRequest done = std::move(front);
    queue_.pop_front();
    const DWORD code = ownRefusal_.code;
    if (done.onReply) done.onReply(code, {});
    if (done.overlapped != nullptr) {
      done.overlapped->dwExtendedError = code;
      __atomic_store_n(&done.overlapped->Internal, code, __ATOMIC_RELEASE);
    }
    return true;
  }

  // Under mutex_: while the broker refuses this console's identity, a
  // request other than the hello ends with that refusal here (the broker
  // would answer it only that no hello came first).
  bool RefuseBehindRefusedHello() {
    BrokerRequest& front = queue_.front();
    if (!helloRefused_ || front.op == broker::kOpHello || front.op == broker::kOpScriptFail) return false;
    BrokerRequest done = std::move(front);
    queue_.pop_front();
    if (done.onReply) done.onReply(kBrokerRefusedIdentity, {});
    if (done.overlapped != nullptr) {
      done.overlapped->dwExtendedError = kBrokerRefusedIdentity;
      __atomic_store_n(&done.overlapped->Internal, kBrokerRefusedIdentity, __ATOMIC_RELEASE);
    }
    return true;
  }

  // Under mutex_: every waiting request ends with the code.
  void FailAll(DWORD code) {
    for (BrokerRequest& r : queue_) {
      if (r.onReply) r.onReply(code, {});
      if (r.overlapped == nullptr) continue;
      r.overlapped->dwExtendedError = code;
      __atomic_store_n(&r.overlapped->Internal, code, __ATOMIC_RELEASE);
    }
    queue_.clear();
    inFlight_ = false;
  }

  bool SendAll(const Bytes& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += size_t(n);
    }
    return true;
  }

  // Reads what the broker sent within the reply's wait into the channel
  // (answering its handshake); false when the connection is gone.
  bool ReadSome() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, kBrokerReplyWaitMs) <= 0) return false;
    uint8_t buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    Bytes answer;
    return channel_->Append(buffer, size_t(n), &answer) && (answer.empty() || SendAll(answer));
  }

  // The reply of request `id`; false when the connection is gone.
  bool ReadReply(uint32_t id, Bytes* body) {
    broker::BrokerFrame frame;
    for (;;) {
      const int got = channel_->Next(&frame);
      if (got < 0) return false;
      if (got == 1) {
        if (frame.requestId != id) continue;  // a dropped request's late reply
        *body = std::move(frame.body);
        return true;
      }
      if (!ReadSome()) return false;
    }
  }

  // The channel's handshake; false (named) when it cannot be made.
  bool Handshake() {
    const Bytes hello = channel_->Start();
    bool made = SendAll(hello);
    while (made && !channel_->Established()) made = ReadSome();
    if (!made)
      ZORN_LOG(
          BrokerLog(), spdlog::level::err, "session broker: no secure channel to the broker at {}: {}",
          FLAGS_broker_storage_(),
          channel_->Failure().empty() ? std::string("it did not answer the handshake") : channel_->Failure());
    return made;
  }

  // Under the lock: the broker is gone, everything waiting ends as without
  // one, and the console hears that the service was lost.
  void Lost() {
    FailAll(kXmsgNoSessionService);
    lost_ = !stop_;
    if (!stop_) zorn::xapi::PostNotification(kBrokerLostNotification, kXmsgNoSessionService);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // A reset joins this thread itself; otherwise it ends on its own.
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) thread_.detach();
  }

  void Run() {
    uint32_t nextId = 1;
    {
      std::unique_lock lock(mutex_);
      if (!Reconnect(&lock)) return;
    }
    const bool secured = Handshake();
    std::unique_lock lock(mutex_);
    if (!secured) return Lost();
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      if (RefuseOwnFront() || RefuseBehindRefusedHello()) continue;
      BrokerRequest& front = queue_.front();
      const uint32_t id = nextId++;
      const Bytes wire = channel_->Seal({front.op, id, front.body});
      inFlight_ = true;
      lock.unlock();
      Bytes reply;
      const bool ok = !wire.empty() && SendAll(wire) && ReadReply(id, &reply);
      lock.lock();
      if (!ok || reply.size() < 4) return Lost();
      BrokerRequest done = std::move(queue_.front());
      queue_.pop_front();
      inFlight_ = false;
      const DWORD status = LoadBE32(reply.data());
      if (done.onReply) done.onReply(status, Bytes(reply.begin() + 4, reply.end()));
      if (done.overlapped == nullptr) continue;  // cancelled, posted, or the hello
      if (status == 0 && done.onSuccess) done.onSuccess(Bytes(reply.begin() + 4, reply.end()));
      done.overlapped->dwExtendedError = status;
      __atomic_store_n(&done.overlapped->Internal, status, __ATOMIC_RELEASE);
    }
  }

  std::optional<uint32_t> seenAddress_;  // kept over a lost connection
  std::deque<BrokerRequest> queue_;
  std::condition_variable wake_;
  std::thread thread_;
  std::unique_ptr<broker::SecureChannel> channel_;
  int fd_ = -1;
  bool stop_ = false;
  bool inFlight_ = false;
  uint32_t localAddress_ = 0x7F000001u;  // the connection's own end
  bool connectFailureNamed_ = false;
  bool helloAnswered_ = false;  // the current connection's hello
  bool hadConnection_ = false;  // a connection was made (and may have been lost since)
  bool reconnecting_ = false;   // the I/O thread waits for a lost broker to come back
  bool lost_ = false;           // the connection was lost and not made again yet
  std::chrono::steady_clock::time_point reconnectUntil_{};
  bool helloQueued_ = false;   // a hello waits for its answer
  bool helloRefused_ = false;  // the last hello's answer: not this player's identity
  bool refusalNamed_ = false;  // that refusal was named at error level in this run
  std::condition_variable addressKnown_;
  zorn::xapi::BrokerScriptFail script_;
  bool scriptRead_ = false;                  // the flag was read
  bool scriptArmed_ = false;                 // its script waits for its request kind
  uint32_t scriptSeen_ = 0;                  // this console's requests of that kind so far
  zorn::xapi::BrokerScriptFail ownRefusal_;  // the script this console carries out itself
  uint32_t ownRefusalsLeft_ = 0;
};

BrokerClient& Client() {
  static BrokerClient client;
  return client;
}

// The session id of a service handle; false when the broker never named
// one for it.
bool SessionIdOf(int32_t handle, Bytes* id) {
  std::lock_guard lock(Client().mutex_);
  const auto it = Client().ids.find(handle);
  if (it == Client().ids.end()) return false;
  *id = it->second;
  return true;
}

}  // namespace

namespace zorn::xapi {

bool BrokerConfigured() { return !FLAGS_broker_storage_().empty(); }

bool BrokerRefusesIdentity() { return gIdentityRefused.load(std::memory_order_acquire); }

bool BrokerSeenAddress(uint32_t* address, bool connect) {
  return BrokerConfigured() && Client().SeenAddress(address, connect);
}

bool BrokerLocalAddress(uint32_t* address) { return BrokerConfigured() && Client().LocalAddress(address); }

bool ParseBrokerScriptFail(std::string_view text, BrokerScriptFail* out) {
  constexpr std::string_view kOwnWord = ",own";
  const bool own = text.size() >= kOwnWord.size() && text.substr(text.size() - kOwnWord.size()) == kOwnWord;
  if (own) text.remove_suffix(kOwnWord.size());
  constexpr size_t kMostFields = 5;
  uint64_t values[kMostFields] = {};
  size_t n = 0;
  for (size_t from = 0;; from = text.find(',', from) + 1) {
    if (n == kMostFields) return false;
    const size_t comma = text.find(',', from);
    const std::string_view field =
        text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
    // The count and code are 32-bit; the kinds and the NTH 16-bit.
    const uint64_t most = n < 2 ? 0xFFFFFFFFull : 0xFFFFull;
    if (!ScriptNumber(field, most, &values[n])) return false;
    ++n;
    if (comma == std::string_view::npos) break;
  }
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (i != 1 && values[i] == 0) return false;
  out->count = uint32_t(values[0]);
  out->code = uint32_t(values[1]);
  out->kind = uint16_t(values[2]);
  out->at = uint16_t(n > 3 ? values[3] : values[2]);
  out->nth = uint16_t(n > 4 ? values[4] : 1);
  out->own = own;
  return true;
}

bool BrokerHandlesMessage(DWORD message) {
  switch (message) {
    case kMsgCreate:
    case kMsgDelete:
    case kMsgJoin:
    case kMsgLeave:
    case kMsgStart:
    case kMsgEnd:
    case kMsgModify:
    case kMsgHostChange:
    case kMsgSearchById:
    case kMsgSearchByIds:
    case kMsgPreStart:
    case kMsgSearch:
    case kMsgWriteStats:
      return true;
    default:
      return false;
  }
}

DWORD BrokerSessionRequest(DWORD message, OVERLAPPED* overlapped, const uint8_t* block, DWORD size) {
  if (overlapped == nullptr || block == nullptr || size < 4) return ERROR_INVALID_PARAMETER;
  BrokerRequest request;
  request.overlapped = overlapped;
  request.handle = int32_t(LoadBE32(block));
  Bytes id;
  const bool known = SessionIdOf(request.handle, &id);
  switch (message) {
    case kMsgCreate: {
      if (size < 28 + kSessionIdentityBytes) return ERROR_INVALID_PARAMETER;
      const uint32_t flags = LoadBE32(block + 4);
      request.op = broker::kOpCreate;
      broker::PutU32(&request.body, flags);
      broker::PutU32(&request.body, LoadBE32(block + 12));
      broker::PutU32(&request.body, LoadBE32(block + 16));
      if ((flags & 1) == 0) broker::PutRaw(&request.body, block + 28, 8);  // the known session's id
      broker::PutU32(&request.body, LoadBE32(block + 8));                  // the creating user
      const uint32_t infoHandle = LoadBE32(block + 20);
      const uint32_t nonceHandle = LoadBE32(block + 24);
      const int32_t handle = request.handle;
      request.onSuccess = [handle, infoHandle, nonceHandle](const Bytes& reply) {
        if (reply.size() < kSessionIdentityBytes) return;
        Client().ids[handle] = Bytes(reply.begin(), reply.begin() + 8);
        Client().current = Client().ids[handle];
        // The identity ends with the session's key: the consoles of the
        // session seal their datagrams with it from now on.
        zorn::xapi::HoldSessionKey(reply.data(),
                                   reply.data() + kSessionIdentityBytes - zorn::xapi::kSessionKeyBytes);
        WriteMessageBlock(infoHandle, reply.data(), kSessionIdentityBytes);
        uint8_t nonce[8];
        std::memcpy(nonce, reply.data(), 8);  // the session id serves as the nonce
        WriteMessageBlock(nonceHandle, nonce, sizeof nonce);
      };
      break;
    }
    case kMsgDelete:
    case kMsgStart:
    case kMsgEnd:
      if (!known) return 0x80155206;  // no session behind the handle
      request.op = message == kMsgDelete  ? broker::kOpDelete
                   : message == kMsgStart ? broker::kOpStart
                                          : broker::kOpEnd;
      request.body = id;
      if (message == kMsgDelete) {
        const int32_t handle = request.handle;
        request.onSuccess = [handle](const Bytes&) {
          const auto it = Client().ids.find(handle);
          if (it != Client().ids.end() && it->second.size() == 8)
            zorn::xapi::EndSessionKey(it->second.data());
          if (it != Client().ids.end() && it->second == Client().current) Client().current.clear();
          Client().ids.erase(handle);
        };
      }
      break;
    case kMsgHostChange: {
      if (!known) return 0x80155206;
      if (size < 12 + kSessionIdentityBytes) return ERROR_INVALID_PARAMETER;
      const uint32_t user = LoadBE32(block + 4);
      if (user > 3) {
        // Another console becomes the host (it tells the broker itself):
        // the identity is the caller's; done at once.
        overlapped->InternalHigh = 0;
        overlapped->dwExtendedError = 0;
        overlapped->Internal = 0;
        return ERROR_SUCCESS;
      }
      // A local user takes the session over and learns its identity.
      const uint32_t infoHandle = LoadBE32(block + 8);
      request.op = broker::kOpHostChange;
      request.body = id;
      request.onSuccess = [infoHandle](const Bytes& reply) {
        if (reply.size() >= kSessionIdentityBytes)
          WriteMessageBlock(infoHandle, reply.data(), kSessionIdentityBytes);
      };
      break;
    }
    case kMsgModify:
      if (!known) return 0x80155206;
      if (size < 16) return ERROR_INVALID_PARAMETER;
      request.op = broker::kOpModify;
      request.body = id;
      broker::PutRaw(&request.body, block + 4, 12);  // flags, public, private
      break;
    case kMsgJoin:
    case kMsgLeave: {
      if (!known) return 0x80155206;
      if (size < 9) return ERROR_INVALID_PARAMETER;
      const bool byIds = block[4] == 0;
      const uint32_t count = LoadBE32(block + 5);
      const uint64_t item = byIds ? 8 : 4;
      const uint64_t need = 9 + count * item + (message == kMsgJoin ? count * 4ull : 0);
      if (count > 64 || need > size) return ERROR_INVALID_PARAMETER;  // checked against the block
      request.op = message == kMsgJoin ? broker::kOpJoin : broker::kOpLeave;
      request.body = id;
      broker::PutU32(&request.body, count);
      for (uint32_t i = 0; i < count; ++i) {
        uint64_t xuid = 0;
        if (byIds) {
          xuid = LoadBE64(block + 9 + i * 8);
        } else {
          XUserGetXUID(LoadBE32(block + 9 + i * 4), &xuid);
        }
        broker::PutU64(&request.body, xuid);
        const uint32_t priv = message == kMsgJoin ? LoadBE32(block + 9 + count * item + i * 4) : 0;
        broker::PutU8(&request.body, priv != 0 ? 1 : 0);
      }
      break;
    }
    case kMsgPreStart:
      // The size word was answered by the service's front; the broker
      // only hears that the session's start is near.
      if (!known) return 0x80155206;
      if (size < 24) return ERROR_INVALID_PARAMETER;
      request.op = broker::kOpPreStart;
      request.body = id;
      break;
    case kMsgSearchById:
    case kMsgSearchByIds: {
      // By id: {user, id, size, buffer}; by ids: {count, user, size,
      // buffer, ids}. The answer becomes the platform's results block in
      // the caller's buffer, cut to the size it gave.
      const bool one = message == kMsgSearchById;
      if (size < (one ? 20u : 16u)) return ERROR_INVALID_PARAMETER;
      const uint32_t count = one ? 1 : LoadBE32(block);
      if (count == 0 || count > kBrokerMostSearchIds || (!one && uint64_t(size) < 16 + uint64_t(count) * 8))
        return ERROR_INVALID_PARAMETER;
      const uint32_t bufferSize = LoadBE32(block + (one ? 12 : 8));
      const uint32_t bufferHandle = LoadBE32(block + (one ? 16 : 12));
      request.op = broker::kOpSearchByIds;
      broker::PutU32(&request.body, count);
      broker::PutRaw(&request.body, block + (one ? 4 : 16), size_t(count) * 8);
      request.onSuccess = SearchResultsWriter(bufferSize, bufferHandle);
      break;
    }
    case kMsgSearch: {
      if (size < 36) return ERROR_INVALID_PARAMETER;
      request.op = broker::kOpSearch;
      if (!FilterSearchBody(block, &request.body)) return ERROR_INVALID_PARAMETER;
      request.onSuccess = SearchResultsWriter(LoadBE32(block + 24), LoadBE32(block + 28));
      break;
    }
    case kMsgWriteStats:
      // {handle, user id, view count, views of {view id, property count,
      // the properties' handle}}.
      if (!known) return 0x80155206;
      if (size < 28) return ERROR_INVALID_PARAMETER;
      request.op = broker::kOpStatsWrite;
      request.body = id;
      if (!StatsWriteBody(block, size, &request.body)) return ERROR_INVALID_PARAMETER;
      break;
    default:
      return kXmsgNoSessionService;
  }
  return Client().Submit(std::move(request));
}

DWORD BrokerInviteRequest(OVERLAPPED* overlapped, const std::vector<uint64_t>& players,
                          const std::string& text) {
  if (overlapped == nullptr || players.empty()) return ERROR_INVALID_PARAMETER;
  BrokerRequest request;
  request.overlapped = overlapped;
  request.op = broker::kOpInviteSend;
  {
    std::lock_guard lock(Client().mutex_);
    if (Client().current.size() != 8) return 0x80155206;  // no session to invite to
    request.body = Client().current;
  }
  broker::PutU32(&request.body, uint32_t(players.size()));
  for (const uint64_t p : players) broker::PutU64(&request.body, p);
  // Cut on a whole character.
  size_t n = std::min<size_t>(text.size(), 255);
  while (n > 0 && n < text.size() && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
  broker::PutU8(&request.body, uint8_t(n));
  broker::PutRaw(&request.body, reinterpret_cast<const uint8_t*>(text.data()), n);
  return Client().Submit(std::move(request));
}

bool BrokerConnectionUp() { return BrokerConfigured() && Client().Up(); }

bool BrokerCurrentSession(uint8_t id[8]) {
  std::lock_guard lock(Client().mutex_);
  if (Client().current.size() != 8) return false;
  std::memcpy(id, Client().current.data(), 8);
  return true;
}

bool BrokerPost(uint16_t op, std::vector<uint8_t> body,
                std::function<void(DWORD status, const std::vector<uint8_t>& reply)> onReply) {
  if (!BrokerConfigured()) return false;
  BrokerRequest request;
  request.op = op;
  request.body = std::move(body);
  request.onReply = std::move(onReply);
  return Client().Submit(std::move(request)) == ERROR_IO_PENDING;
}

bool BrokerCall(uint16_t op, std::vector<uint8_t> body, DWORD* status, std::vector<uint8_t>* reply) {
  if (!BrokerConfigured()) return false;
  struct Answer {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    DWORD status = 0;
    Bytes body;
  };
  // Shared with the request: an answer after the wait ended goes nowhere.
  auto answer = std::make_shared<Answer>();
  BrokerRequest request;
  request.op = op;
  request.body = std::move(body);
  request.onReply = [answer](DWORD s, const Bytes& b) {
    std::lock_guard lock(answer->mutex);
    answer->answered = true;
    answer->status = s;
    answer->body = b;
    answer->done.notify_all();
  };
  if (Client().Submit(std::move(request)) != ERROR_IO_PENDING) return false;
  std::unique_lock lock(answer->mutex);
  if (!answer->done.wait_for(lock, std::chrono::milliseconds(kBrokerCallWaitMs),
                             [&] { return answer->answered; }))
    return false;
  if (status != nullptr) *status = answer->status;
  if (reply != nullptr) *reply = answer->body;
  return true;
}

void BrokerPublishUserValue(DWORD message, const uint8_t* block, DWORD size) {
  if (!BrokerConfigured() || block == nullptr) return;
  Bytes body;
  if (message == kMsgUserContext && size >= 24) {
    broker::PutRaw(&body, block, 4);       // user
    broker::PutRaw(&body, block + 16, 8);  // context id, value
    BrokerPost(broker::kOpUserContext, std::move(body), {});
  } else if (message == kMsgUserProperty && size >= 12 && LoadBE32(block + 8) <= size - 12) {
    broker::PutRaw(&body, block, 12 + LoadBE32(block + 8));  // user, property id, count, bytes
    BrokerPost(broker::kOpUserProperty, std::move(body), {});
  }
}

bool BrokerInstanceAddress(uint32_t handle, uint8_t block[36], uint8_t keyId[8]) {
  // The key id first: the client's lock is never taken under the cache's
  // (its replies take the cache's under the client's).
  uint8_t current[8] = {};
  {
    std::lock_guard client(Client().mutex_);
    if (Client().current.size() == 8) std::memcpy(current, Client().current.data(), 8);
  }
  if (!zorn::xapi::IsPeerHandle(handle) ||
      !LookUpListedConsole([&] { return zorn::xapi::PeerBlockOf(handle, block); }))
    return false;
  std::memcpy(keyId, current, 8);
  return true;
}

std::vector<uint8_t> BrokerSearchResults(const std::vector<uint8_t>& reply, uint32_t bufferSize) {
  std::vector<ScriptedSession> found;
  if (!DecodeSearchEntries(reply, &found)) found.clear();  // an answer that does not parse finds nothing
  return WriteSessionSearchResults(found, bufferSize);
}

bool BrokerCancel(OVERLAPPED* overlapped) {
  if (overlapped == nullptr) return false;
  return Client().Cancel(overlapped);
}

size_t PendingBrokerRequests() { return Client().Pending(); }

void ResetBrokerClientForTests() {
  Client().Reset();
  ResetVouchedPeersAsk();
  ResetBrokerInvites();
}

}  // namespace zorn::xapi
