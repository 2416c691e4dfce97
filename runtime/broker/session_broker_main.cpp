// session_broker: the session broker as a program. It listens on
// 127.0.0.1 (--port=N, 0 by default: a free port) and prints the port as
// its first line; on SIGTERM or SIGINT it prints its dump and ends. Its
// identity, the players' and the statistics are kept in the SQLite file of
// --data=FILE (by default "session_broker.sqlite" in the program's own
// folder). The tests' scripted failures and holds are taken only with
// --test_operations. The requests it refuses are named on standard error.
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
}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  bool testOperations = false;
  std::string data = (zorn::GetExecutableFolder() / "session_broker.sqlite").string();
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--port=", 7) == 0) {
      port = std::atoi(argv[i] + 7);
    } else if (std::strncmp(argv[i], "--data=", 7) == 0 && argv[i][7] != '\0') {
      data = argv[i] + 7;
    } else if (std::strcmp(argv[i], "--test_operations") == 0) {
      testOperations = true;
    } else {
      std::fprintf(stderr,
                   "session_broker: unknown argument \"%s\" (--port=N, --data=FILE, --test_operations)\n",
                   argv[i]);
      return 2;
    }
  }
  if (port < 0 || port > 65535) {
    std::fprintf(stderr, "session_broker: --port=%d is not a port\n", port);
    return 2;
  }
  std::string error;
  std::unique_ptr<broker::BrokerStore> store = broker::OpenSqliteStore(data, &error);
  if (!store) {
    std::fprintf(stderr, "session_broker: cannot keep its data in %s\n", error.c_str());
    return 1;
  }
  broker::BrokerServer server(std::move(store));
  if (!server.Start(uint16_t(port), testOperations)) {
    std::fprintf(stderr,
                 "session_broker: cannot listen on 127.0.0.1:%d (or its data file %s has no identity)\n",
                 port, data.c_str());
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
