// session_broker: the session broker as a program. It listens on
// 127.0.0.1 unless told another address (--listen=ADDRESS:PORT, a name or
// an IPv4 address; 0.0.0.0 for every address of the machine; --port=N
// keeps 127.0.0.1), on a free port by default, and prints the port as its
// first line; on SIGTERM or SIGINT it prints its dump and ends. Its
// identity, the players' and the statistics are kept in the SQLite file of
// --data=FILE (by default "session_broker.sqlite" in the program's own
// folder). The tests' scripted failures and holds are taken only with
// --test_operations. The requests it refuses are named on standard error.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "runtime/broker/broker_server.h"
#include "runtime/filesystem.h"

namespace {
volatile std::sig_atomic_t gBrokerStop = 0;
void OnBrokerSignal(int) { gBrokerStop = 1; }

constexpr const char* kBrokerUsage = "--listen=ADDRESS:PORT, --port=N, --data=FILE, --test_operations";
}  // namespace

int main(int argc, char** argv) {
  uint32_t address = 0x7F000001u;
  uint16_t port = 0;
  bool testOperations = false;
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
    } else if (std::strcmp(argv[i], "--test_operations") == 0) {
      testOperations = true;
    } else {
      std::fprintf(stderr, "session_broker: unknown argument \"%s\" (%s)\n", argv[i], kBrokerUsage);
      return 2;
    }
  }
  std::string error;
  std::unique_ptr<broker::BrokerStore> store = broker::OpenSqliteStore(data, &error);
  if (!store) {
    std::fprintf(stderr, "session_broker: cannot keep its data in %s\n", error.c_str());
    return 1;
  }
  broker::BrokerServer server(std::move(store));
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
