// The consoles the session broker vouches for (runtime/xapi/
// xsession_broker_instances.cpp): its list of consoles asked for and taken
// into the seal (runtime/xapi/xsecure.h), each console by its identity and
// address block.
#pragma once

#include <functional>

namespace zorn::xapi {

// The seal's ask for the consoles the broker vouches for: the list asked
// again unless it was within kBrokerInstancesRefreshMs, its answer waited
// for a little.
void RefreshVouchedPeers();

// The look-up `find` of the broker's list: unknown, asked again soon (an
// unknown console's first datagram, often a connect request, waits a
// little for the list, so it is not dropped when the broker knows it);
// known, the list is renewed now and then, so a console that left stops
// translating. What `find` answers after that.
bool LookUpListedConsole(const std::function<bool()>& find);

// No ask out and none made yet (tests).
void ResetVouchedPeersAsk();

}  // namespace zorn::xapi
