// session_broker: the session broker as a program. It listens on
// 127.0.0.1 unless told another address (--listen=ADDRESS:PORT, a name or
// an IPv4 address; 0.0.0.0 for every address of the machine; --port=N
// keeps 127.0.0.1), on a free port by default, and prints the port as its
// first line; on SIGTERM or SIGINT it prints its dump and ends. Its
// identity, the players' and the statistics are kept in the SQLite file of
// --data=FILE (by default "session_broker.sqlite" in the program's own
// folder). The tests' scripted failures and holds are taken only with
// --test_operations; with them, --test_kill_at=write:N ends the broker
// with SIGKILL as it takes its Nth statistics write, --test_kill_at=commit:N
// in the middle of its Nth commit of a session's statistics (the kill
// tests). The requests it refuses are named on standard error; a client
// that has not proved its identity within --handshake_wait_ms (5000 by
// default) is closed and named.
// --forget_player=XUID (decimal or 0x hexadecimal) runs no broker: it
// releases the player's registration in the data file (a console that lost
// its identity; the player's next hello registers the one it proves), says
// what it released and ends; the broker may be running meanwhile.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "runtime/broker/broker_server.h"
#include "runtime/filesystem.h"

namespace {
volatile std::sig_atomic_t gBrokerStop = 0;
void OnBrokerSignal(int) { gBrokerStop = 1; }

constexpr const char* kBrokerUsage =
    "--listen=ADDRESS:PORT, --port=N, --data=FILE, --test_operations, --test_kill_at=write:N|commit:N, "
    "--handshake_wait_ms=N, --forget_player=XUID";

// --test_kill_at's moment and count; false when it is neither.
bool KillAt(const char* text, broker::StatsMoment* moment, uint32_t* nth) {
  const std::string s(text);
  const size_t colon = s.find(':');
  if (colon == std::string::npos) return false;
  const std::string kind = s.substr(0, colon), count = s.substr(colon + 1);
  if (kind == "write") {
    *moment = broker::StatsMoment::kWriteTaken;
  } else if (kind == "commit") {
    *moment = broker::StatsMoment::kCommitMiddle;
  } else {
    return false;
  }
  if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *nth = uint32_t(std::atoi(count.c_str()));
  return *nth != 0;
}

// A player's id: decimal or 0x hexadecimal, the whole text, not 0 (no
// player has it).
bool ParseXuid(const char* text, uint64_t* out) {
  if (*text == '\0' || *text == '-' || *text == '+' || *text == ' ') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 0);
  if (errno != 0 || *end != '\0' || v == 0) return false;
  *out = v;
  return true;
}

// The operator's release of a player: 0 once released (or none was
// registered), 1 when the store cannot make it.
int ForgetPlayer(broker::BrokerStore* store, uint64_t xuid, const std::string& data) {
  std::optional<broker::IdentityKey> forgotten;
  if (!store->ForgetPlayer(xuid, &forgotten)) {
    std::fprintf(stderr, "session_broker: the player 0x%016llx cannot be released in %s: %s\n",
                 static_cast<unsigned long long>(xuid), data.c_str(), store->LastError().c_str());
    return 1;
  }
  if (forgotten) {
    std::printf(
        "session_broker: released the player 0x%016llx (identity %s) in %s; its next hello registers "
        "the identity it proves\n",
        static_cast<unsigned long long>(xuid), broker::IdentityText(forgotten->data()).c_str(), data.c_str());
  } else {
    std::printf("session_broker: the player 0x%016llx is not registered in %s; nothing to release\n",
                static_cast<unsigned long long>(xuid), data.c_str());
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  uint32_t address = 0x7F000001u;
  uint16_t port = 0;
  bool testOperations = false;
  bool kill = false;
  broker::StatsMoment killMoment = broker::StatsMoment::kWriteTaken;
  uint32_t killNth = 0;
  std::optional<uint64_t> forget;
  int handshakeWaitMs = broker::kBrokerHandshakeWaitMs;
  std::string data = (zorn::GetExecutableFolder() / "session_broker.sqlite").string();
  for (int i = 1; i < argc; ++i) {
    std::string error;
    if (std::strncmp(argv[i], "--listen=", 9) == 0) {
      if (!broker::ResolveHostPort(argv[i] + 9, true, &address, &port, &error)) {
        std::fprintf(stderr, "session_broker: --listen: %s\n", error.c_str());
        return 2;
      }
    } else if (std::strncmp(argv[i], "--port=", 7) == 0) {
      if (!broker::ResolveHostPort(std::string("127.0.0.1:") + (argv[i] + 7), true, &address, &port,
                                   &error)) {
        std::fprintf(stderr, "session_broker: --port=%s is not a port\n", argv[i] + 7);
        return 2;
      }
    } else if (std::strncmp(argv[i], "--data=", 7) == 0 && argv[i][7] != '\0') {
      data = argv[i] + 7;
    } else if (std::strncmp(argv[i], "--forget_player=", 16) == 0) {
      uint64_t xuid = 0;
      if (!ParseXuid(argv[i] + 16, &xuid)) {
        std::fprintf(stderr, "session_broker: --forget_player=%s is not a player's id\n", argv[i] + 16);
        return 2;
      }
      forget = xuid;
    } else if (std::strncmp(argv[i], "--handshake_wait_ms=", 20) == 0) {
      char* end = nullptr;
      const long ms = std::strtol(argv[i] + 20, &end, 10);
      if (end == argv[i] + 20 || *end != '\0' || ms < 1 || ms > 600000) {
        std::fprintf(stderr, "session_broker: --handshake_wait_ms=%s is not a wait of 1 to 600000 ms\n",
                     argv[i] + 20);
        return 2;
      }
      handshakeWaitMs = int(ms);
    } else if (std::strcmp(argv[i], "--test_operations") == 0) {
      testOperations = true;
    } else if (std::strncmp(argv[i], "--test_kill_at=", 15) == 0) {
      if (!KillAt(argv[i] + 15, &killMoment, &killNth)) {
        std::fprintf(stderr, "session_broker: --test_kill_at=%s is not write:N or commit:N\n", argv[i] + 15);
        return 2;
      }
      kill = true;
    } else {
      std::fprintf(stderr, "session_broker: unknown argument \"%s\" (%s)\n", argv[i], kBrokerUsage);
      return 2;
    }
  }
  if (kill && !testOperations) {
    std::fprintf(stderr, "session_broker: --test_kill_at is taken only with --test_operations\n");
    return 2;
  }
  std::string error;
  // A release changes a broker's file; it makes none (a mistyped path).
  if (forget && ::access(data.c_str(), F_OK) != 0) {
    std::fprintf(stderr, "session_broker: --forget_player: no data file at %s\n", data.c_str());
    return 1;
  }
  std::unique_ptr<broker::BrokerStore> store = broker::OpenSqliteStore(data, &error);
  if (!store) {
    // The reason names the file ("cannot open FILE: ...", "FILE: its schema ...").
    std::fprintf(stderr, "session_broker: no data file to keep its data in: %s\n", error.c_str());
    return 1;
  }
  if (forget) return ForgetPlayer(store.get(), *forget, data);
  broker::BrokerServer server(std::move(store));
  if (kill)
    server.SetStatsProbe([killMoment, killNth](broker::StatsMoment moment, uint32_t nth) {
      if (moment != killMoment || nth != killNth) return;
      std::fprintf(stderr, "session_broker: killed at its %s %u (--test_kill_at)\n",
                   moment == broker::StatsMoment::kWriteTaken ? "statistics write" : "commit", unsigned(nth));
      std::fflush(stderr);
      ::raise(SIGKILL);
    });
  server.SetHandshakeWait(handshakeWaitMs);
  if (!server.Start(address, port, testOperations)) {
    std::fprintf(stderr, "session_broker: cannot listen on %s:%u: %s (or its data file %s has no identity)\n",
                 broker::AddressText(address).c_str(), unsigned(port), std::strerror(errno), data.c_str());
    return 1;
  }
  std::fprintf(stderr, "session_broker: identity %s, data %s\n",
               broker::IdentityText(server.Identity().publicKey.data()).c_str(), data.c_str());
  std::fflush(stderr);
  std::signal(SIGTERM, OnBrokerSignal);
  std::signal(SIGINT, OnBrokerSignal);
  std::printf("%u\n", unsigned(server.Port()));
  std::fflush(stdout);
  while (gBrokerStop == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string dump = server.Dump();
  server.Stop();
  std::fputs(dump.c_str(), stdout);
  return 0;
}
