// The online front end's and the online library's log lines, spelled as
// engine/core/log_lines.h spells the others (which includes this file).
#pragma once

// The entry search's steps, the sessions it listed and those that did not
// answer (screens/frontend/screens/entry_search_screen.cpp).
#define LOGLINE_ENTRY_SEARCH "online screens: entry search"
#define LOGLINE_ENTRY_SEARCH_STEP(step) LOGLINE_ENTRY_SEARCH " step " #step
#define LOGLINE_ENTRY_SEARCH_LISTED(count) LOGLINE_ENTRY_SEARCH " listed " #count " sessions"
#define LOGLINE_ENTRY_SEARCH_UNANSWERED "listed sessions have not answered"
// The session screen's state and sub-state, its lobby records' states and the
// actor set up again (screens/frontend/screens/online_session_match_start.cpp).
#define LOGLINE_SESSION_SCREEN_STATE(state) "online screens: session state " #state
#define LOGLINE_SESSION_SCREEN_SUB_STATE(state) "online screens: session sub-state " #state
#define LOGLINE_LOBBY_RECORDS_IN_STATES "online screens: lobby records in states "
#define LOGLINE_LOBBY_RECORD_STATES(a, b) LOGLINE_LOBBY_RECORDS_IN_STATES #a " and " #b
#define LOGLINE_ACTOR_SET_UP_AGAIN "online screens: actor slot 0 set up again for fighter"
// The lobby's host left while it waited (screens/frontend/screens/online_session_screen.cpp).
#define LOGLINE_LOBBY_HOST_LEFT(state) \
  "online screens: the session's host left while the lobby waited in state " #state
// A peer left the online layer's session (online/frontend/layer_event_listener.cpp).
#define LOGLINE_ONLINE_LAYER "online layer: "
#define LOGLINE_ONLINE_PEER_LEFT_SESSION(peer) LOGLINE_ONLINE_LAYER "peer " #peer " left the session"
#define LOGLINE_ONLINE_PEER_LEFT_START(peer) LOGLINE_ONLINE_PEER_LEFT_SESSION(peer) " (code "
#define LOGLINE_ONLINE_PEER_LEFT(peer, code) LOGLINE_ONLINE_PEER_LEFT_START(peer) #code ")"
// The online library running and stopped, the frame loop's end and a failed
// request (online/frontend/online_layer.cpp).
#define LOGLINE_ONLINE_LIBRARY_RUNNING "online layer: the online library is running"
#define LOGLINE_ONLINE_LIBRARY_STOPPED "online layer: the online library stopped"
#define LOGLINE_ONLINE_FRAME_LOOP_ENDED "online layer: the frame loop ended in online state"
#define LOGLINE_ONLINE_REQUEST_KIND(kind) "the request of kind " #kind
#define LOGLINE_ONLINE_REQUEST_USER_FAILED(user) " in user " #user "'s slot failed"
#define LOGLINE_ONLINE_REQUEST_FAILED(kind, user) \
  LOGLINE_ONLINE_REQUEST_KIND(kind) LOGLINE_ONLINE_REQUEST_USER_FAILED(user)
#define LOGLINE_ONLINE_REQUEST_STATE(state) " (state " #state ", code "
#define LOGLINE_ONLINE_REQUEST_FAILED_WITH(state, code) LOGLINE_ONLINE_REQUEST_STATE(state) #code ")"
#define LOGLINE_ONLINE_LAYER_REQUEST_FAILED(kind, user) \
  LOGLINE_ONLINE_LAYER LOGLINE_ONLINE_REQUEST_FAILED(kind, user)
// The lobby's records and their images, a record's player data, a dropped
// message and a departed peer's record (online/frontend/online_lobby.cpp).
#define LOGLINE_LOBBY_RECORDS(count) "lobby: " #count " records "
#define LOGLINE_LOBBY_RECORD_IMAGES ", images "
#define LOGLINE_LOBBY_RECORD_TOOK_DATA(record) "lobby: record " #record " took player data: "
#define LOGLINE_LOBBY_EXTRA_RECORD_START "extra record "
#define LOGLINE_LOBBY_EXTRA_RECORD(record) LOGLINE_LOBBY_EXTRA_RECORD_START #record
#define LOGLINE_LOBBY_MESSAGE "lobby: message"
#define LOGLINE_LOBBY_RECORD_FREE(record) "; record " #record " is free"
#define LOGLINE_LOBBY_PEER_LEFT_RECORD_FREE(record) " left" LOGLINE_LOBBY_RECORD_FREE(record)
// A lockstep peer's lost connection and the session's stop
// (online/lockstep/lockstep_frame.cpp).
#define LOGLINE_LOCKSTEP_CONNECTION_START "lockstep: the connection of peer "
#define LOGLINE_LOCKSTEP_IS_LOST " is lost"
#define LOGLINE_LOCKSTEP_CONNECTION_LOST(peer) \
  LOGLINE_LOCKSTEP_CONNECTION_START #peer LOGLINE_LOCKSTEP_IS_LOST
#define LOGLINE_LOCKSTEP_STOPPING "lockstep: stopping the session"
#define LOGLINE_LOCKSTEP_STOPPING_AT LOGLINE_LOCKSTEP_STOPPING " at frame"
#define LOGLINE_LOCKSTEP_STOPPING_AT_FRAME LOGLINE_LOCKSTEP_STOPPING_AT " "
#define LOGLINE_LOCKSTEP_STOP_SETTLED_AT "lockstep: the stop is settled at frame"
#define LOGLINE_LOCKSTEP_STOP_SETTLED LOGLINE_LOCKSTEP_STOP_SETTLED_AT " "
// A peer's session message and the session's time-out (online/net/net_session_steps.cpp).
#define LOGLINE_NETWORK_SESSION_MESSAGE(peer) "network session: peer " #peer "'s session message arrived"
#define LOGLINE_NETWORK_SESSION_MESSAGES_SO_FAR(count) " (" #count " so far)"
#define LOGLINE_NETWORK_SESSION_TIMED_OUT "network session: the session timed out; stopping it in order"
// The session network's message to every peer (online/requests/session_network_request.cpp).
#define LOGLINE_SESSION_NETWORK_MESSAGE_QUEUED "session network: the message to every peer is queued"
// The user list's ids (online/requests/single_task_requests.cpp).
#define LOGLINE_USER_LIST_GAVE_START "online request: the user list gave "
#define LOGLINE_USER_LIST_GAVE(count) LOGLINE_USER_LIST_GAVE_START #count " ids"
// A peer event that ends a game (online/service/notification_manager.cpp).
#define LOGLINE_PEER_EVENT_START "notification manager: a peer event "
#define LOGLINE_PEER_EVENT_REASON(reason) LOGLINE_PEER_EVENT_START "(reason " #reason ")"
#define LOGLINE_PEER_EVENT_ENDS_GAME(reason) \
  LOGLINE_PEER_EVENT_REASON(reason) " in a game begins the game's end"
// The session delete's answers (online/tasks/session_delete_task.cpp).
#define LOGLINE_SESSION_DELETE_ANSWER "online services: the session delete's answer "
#define LOGLINE_SESSION_DELETE_COUNTS_DONE " counts as done"
#define LOGLINE_SESSION_DELETE_ANSWER_DONE(answer) \
  LOGLINE_SESSION_DELETE_ANSWER #answer LOGLINE_SESSION_DELETE_COUNTS_DONE
#define LOGLINE_SESSION_DELETE_FAILED "the session delete failed"
// What the online part drops says so in one word: the lobby's records
// (online/frontend/online_lobby.cpp), a session reply's settings
// (online/frontend/layer_event_listener.cpp), a datagram the peer transport
// dropped (online/transport/port_endpoint.cpp).
#define LOGLINE_DROPPED "dropped"
#define LOGLINE_PEER_TRANSPORT_DROPPED "peer transport: " LOGLINE_DROPPED " a datagram"
// A player record submitted (screens/frontend/player_record_session.cpp).
#define LOGLINE_PLAYER_RECORD_SUBMITTED(record) "player record session: record " #record " submitted, "
// The session statistics' rows, standings, views and refused write
// (screens/frontend/session_stats.cpp).
#define LOGLINE_SESSION_STATS_ROWS_LOADED_IDS(rows) "session statistics: " #rows " rows loaded, ids "
#define LOGLINE_SESSION_STATS_ROWS_LOADED(rows, id) LOGLINE_SESSION_STATS_ROWS_LOADED_IDS(rows) #id " and "
#define LOGLINE_SESSION_STATS_STANDINGS_FOR "session statistics: standings made for "
#define LOGLINE_SESSION_STATS_STANDINGS_MADE(id) LOGLINE_SESSION_STATS_STANDINGS_FOR #id " and "
#define LOGLINE_SESSION_STATS_MODE(mode) "session statistics: mode " #mode
#define LOGLINE_SESSION_STATS_MODE_STANDINGS(mode) LOGLINE_SESSION_STATS_MODE(mode) " standings"
#define LOGLINE_SESSION_STATS_VIEW(view) "session statistics: view " #view
#define LOGLINE_SESSION_STATS_REST_NOT_WRITTEN "the rest is not written"
#define LOGLINE_SESSION_STATS_NOT_BEGUN " not begun"
