// The invites the session broker carries to this console's player: asked
// for now and then once a connection is up, each put to the player as the
// console's own question; an accepted one becomes the platform's accepted
// record and its notification.
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/logging.h"
#include "runtime/xapi/detail/broker_invites.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xui.h"
#include "runtime/xapi/xvoice.h"

namespace zorn::xapi {
namespace {

using broker::Bytes;

zorn::LogCategoryId InviteLog() {
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  return category;
}

// The invites the broker answered, waiting for their question to the
// player: one question at a time.
struct InviteState {
  std::mutex mutex;
  bool asking = false;  // a request for invites waits for its answer
  bool questionOpen = false;
  std::chrono::steady_clock::time_point lastAsked{};
  struct Invite {
    uint64_t from = 0;
    std::string name, text;
    uint8_t session[8] = {};
  };
  std::deque<Invite> waiting;
};
std::string HexOf(const uint8_t id[8]) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 8; ++i) {
    out += kDigits[id[i] >> 4];
    out += kDigits[id[i] & 15];
  }
  return out;
}

InviteState& Invites() {
  static InviteState state;
  return state;
}

void TakeInvites(DWORD status, const Bytes& reply) {
  InviteState& state = Invites();
  std::lock_guard lock(state.mutex);
  state.asking = false;
  if (status != 0) return;
  broker::BrokerReader r(reply);
  uint32_t n = 0;
  if (!r.U32(&n)) return;
  for (uint32_t i = 0; i < n; ++i) {
    InviteState::Invite invite;
    uint8_t length = 0;
    if (!r.U64(&invite.from) || !r.U8(&length)) return;
    invite.name.resize(length);
    if (!r.Raw(reinterpret_cast<uint8_t*>(invite.name.data()), length) || !r.Raw(invite.session, 8) ||
        !r.U8(&length))
      return;
    invite.text.resize(length);
    if (!r.Raw(reinterpret_cast<uint8_t*>(invite.text.data()), length)) return;
    ZORN_LOG(InviteLog(), spdlog::level::info, LOGLINE_INVITE_CAME({}) "{}", invite.name,
             HexOf(invite.session));
    state.waiting.push_back(std::move(invite));
  }
}

}  // namespace

void PollBrokerInvites() {
  if (!BrokerConnectionUp()) return;
  InviteState& state = Invites();
  std::unique_lock lock(state.mutex);
  const auto now = std::chrono::steady_clock::now();
  if (!state.asking && now - state.lastAsked >= std::chrono::milliseconds(kBrokerInvitesEveryMs)) {
    state.asking = true;
    state.lastAsked = now;
    lock.unlock();
    if (!BrokerPost(broker::kOpInvites, {}, TakeInvites)) {
      std::lock_guard again(state.mutex);
      state.asking = false;
    }
    lock.lock();
  }
  if (state.questionOpen || state.waiting.empty()) return;
  const InviteState::Invite invite = state.waiting.front();
  state.waiting.pop_front();
  state.questionOpen = true;
  lock.unlock();
  // The console's own question: taking the invite hands the game its
  // accepted record (this user's id, the session's at its place) and tells
  // its listeners, as the platform does for an invite taken in its guide.
  const std::string text =
      invite.name + " INVITES YOU TO A GAME." + (invite.text.empty() ? "" : " \"" + invite.text + "\"");
  OpenSystemQuestion(0, "GAME INVITE", text, {"ACCEPT", "DECLINE"}, [invite](int button) {
    {
      std::lock_guard done(Invites().mutex);
      Invites().questionOpen = false;
    }
    if (button != 0) return;
    uint64_t own = 0;
    if (XUserGetXUID(0, &own) != 0) return;
    std::vector<uint8_t> record(kAcceptedRecordBytes, 0);
    StoreBE64(record.data(), own);
    std::memcpy(record.data() + kAcceptedRecordSessionAt, invite.session, 8);
    SetAcceptedRecord(0, record);
    ZORN_LOG(InviteLog(), spdlog::level::info, LOGLINE_INVITE_ACCEPTED "{} was accepted",
             HexOf(invite.session));
    PostNotification(XN_LIVE_INVITE_ACCEPTED, 0);
  });
}

bool BrokerInviteFriend(uint64_t player, const std::string& name) {
  uint8_t session[8];
  if (!BrokerConnectionUp() || !BrokerCurrentSession(session)) return false;
  Bytes body(session, session + 8);
  broker::PutU32(&body, 1);
  broker::PutU64(&body, player);
  broker::PutU8(&body, 0);
  const std::string id = HexOf(session);
  return BrokerPost(broker::kOpInviteSend, std::move(body), [name, id](DWORD status, const Bytes&) {
    if (status == 0)
      ZORN_LOG(InviteLog(), spdlog::level::info, LOGLINE_INVITE_SENT({}) "{}", name, id);
    else
      ZORN_LOG(InviteLog(), spdlog::level::warn,
               "session broker: the invite of {} to session {} was refused ({:#x})", name, id, status);
  });
}

void ResetBrokerInvites() {
  InviteState& state = Invites();
  std::lock_guard lock(state.mutex);
  state.waiting.clear();
  state.asking = state.questionOpen = false;
  state.lastAsked = {};
}

}  // namespace zorn::xapi
