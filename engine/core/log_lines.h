// The log lines that the process tests and the roads wait for or look for,
// each spelled here once, and the game prints them from here.
//
// A line is a macro that makes one string literal, so that it serves both
// as the game's format (its fields given as {} or {:#x} and the like) and, with
// its fields written out, as the line a test or a road looks for:
//   EngineLog().info(LOGLINE_MATCH_FLOW_STEP({}, {}) "{}", before, after, note);
//   log.find(LOGLINE_MATCH_FLOW_STEP(8, 9))  // "match flow: step kind 8 -> 9"
// A field left empty leaves the line open from there:
// LOGLINE_MATCH_FLOW_STEP(9, ) is the start "match flow: step kind 9 -> ".
// A line that changes here changes for the game and its tests alike.
//
// An entry may be a piece of a line (its start, a middle part, its end) where
// the tests look for that piece alone; the game's format joins the pieces.
// A field with a format specifier ({:#x}, {:.1f}) stays in the game's own literal,
// outside an entry's arguments (the formatter would space it out there): the
// game prints the piece before it and the piece after it, and the whole entry,
// built from those pieces with the value written out, is what a test reads.
#pragma once

// The console part's test facilities spell their own lines, a layer below,
// in runtime/xapi/xtest_frames.h.

// The match flow's step kind changed (match/stage/stage_load_sequence.cpp).
#define LOGLINE_MATCH_FLOW_STEP(from, to) "match flow: step kind " #from " -> " #to
// The front end's step (screens/frontend/front_end_sequence.cpp).
#define LOGLINE_FRONT_END_STEP(step) "front end: step " #step
// The screen table's entry (title/screen_table_sequence.cpp).
#define LOGLINE_SCREEN_TABLE_ENTRY(entry) "screen table: entry " #entry
// The online screens (screens/frontend/): a screen opened, a screen's state and
// step, the record selection's phase.
#define LOGLINE_ONLINE_SCREEN_START "online screens: screen "
#define LOGLINE_ONLINE_SCREEN(kind) LOGLINE_ONLINE_SCREEN_START #kind " "
#define LOGLINE_ONLINE_SCREEN_OPENED(kind) LOGLINE_ONLINE_SCREEN(kind) "opened"
#define LOGLINE_ONLINE_SCREEN_IN_STATE(kind, state) LOGLINE_ONLINE_SCREEN(kind) "in state " #state
#define LOGLINE_ONLINE_SCREEN_AT_STEP(step) " at step " #step
#define LOGLINE_ONLINE_SCREEN_STATE(kind, state, step) \
  LOGLINE_ONLINE_SCREEN_IN_STATE(kind, state) LOGLINE_ONLINE_SCREEN_AT_STEP(step)
#define LOGLINE_RECORD_SELECTION_PHASE(phase) "online screens: record selection phase " #phase
// The player data flow wrote the player's data and named a player's record
// (screens/set_common/player_data_flow.cpp).
#define LOGLINE_PLAYER_DATA_SAVED "player data flow: the player's data were saved"
#define LOGLINE_PLAYER_RECORD_NAMED_START(record) "player record " #record " named"
#define LOGLINE_PLAYER_RECORD_NAMED(record, name) LOGLINE_PLAYER_RECORD_NAMED_START(record) " \"" #name "\""
// A loaded save's player record in use (screens/manager/save_image.cpp).
#define LOGLINE_SAVED_RECORD_START(record) "saved game: player record " #record " "
#define LOGLINE_SAVED_RECORD_IN_USE(record, name) LOGLINE_SAVED_RECORD_START(record) "\"" #name "\" is in use"
// The automatic match's stage and fighters (title/sequence_switch.cpp).
#define LOGLINE_AUTOMATIC_MATCH_START "automatic match: stage "
// The panel kind a screen set opens (screens/set_a/, screens/set_b/).
#define LOGLINE_SET_A_PANEL(kind) "screen set A: panel kind " #kind
#define LOGLINE_SET_B_START "screen set B: "
#define LOGLINE_SET_B_PANEL(kind) LOGLINE_SET_B_START "panel kind " #kind
// The start-up's system flow ended (screens/flow_request/startup_flow.cpp).
#define LOGLINE_STARTUP_FLOW_ENDED(code, result) \
  "start-up flow: system flow " #code " ended with result " #result
// The online session left and deleted (online/session_operation.cpp).
#define LOGLINE_SESSION_LEFT "online session: left the session; deleting it"
#define LOGLINE_SESSION_IS_DELETED "online session: the session is deleted"
#define LOGLINE_SESSION_DELETED(code) LOGLINE_SESSION_IS_DELETED " (code " #code ")"
// The pause menu left back into the fight (screens/ingame/flow_pause.cpp); the
// game adds the round clock.
#define LOGLINE_PAUSE_RESUMED "in-game flow: pause menu left, the fight resumes"
// The match's winner and loser (match/steps/victory_steps.cpp).
#define LOGLINE_VICTORY_START "victory: fighter "
#define LOGLINE_VICTORY(winner, loser) LOGLINE_VICTORY_START #winner " wins, fighter " #loser " loses"
// The local player's win handed to the profile manager as award codes
// (match/steps/match_awards.cpp).
#define LOGLINE_MATCH_AWARDS_START "match awards: user "
#define LOGLINE_MATCH_AWARDS(user, codes) LOGLINE_MATCH_AWARDS_START #user " earns " #codes
// The match's one result once its fight is over (the round-end code last),
// and the judges' decision on points that settles a bout gone the distance.
#define LOGLINE_BOUT_RESULT_START "match result: "
#define LOGLINE_BOUT_RESULT(winner, loser, how) \
  LOGLINE_BOUT_RESULT_START "fighter " #winner " beats fighter " #loser " (bout end " #how ")"
#define LOGLINE_BOUT_RESULT_NO_WINNER(how) LOGLINE_BOUT_RESULT_START "no winner (bout end " #how ")"
#define LOGLINE_DECISION_START "judges: the cards add up to "
#define LOGLINE_DECISION(firstTotal, secondTotal, winner) \
  LOGLINE_DECISION_START #firstTotal " to " #secondTotal ": fighter " #winner " wins on points"
#define LOGLINE_DECISION_LEVEL " (a level score)"
// What the end screens show of the result: the judges' card's and the
// online statistics screen's marks (the winner's, the loser's or none, on
// each side; screens/ingame_screens/result/result_common.cpp)
// (screens/ingame_screens/result/judging_screen.cpp), the name the winner
// screen shows (screens/ingame/winner_screen.cpp) and the points the
// results credit the fighter they show, a win's reward or a loss's
// (screens/ingame/results_screen.cpp).
#define LOGLINE_MARKS_WORDS ": marks fighter 0 "
#define LOGLINE_JUDGING_MARKS_START "judging screen" LOGLINE_MARKS_WORDS
#define LOGLINE_STATS_MARKS_START "statistics screen" LOGLINE_MARKS_WORDS
#define LOGLINE_WINNER_SCREEN_NAMES(fighter) "winner screen: names fighter " #fighter
#define LOGLINE_RESULTS_POINTS_START "results screen: fighter "
#define LOGLINE_RESULTS_POINTS(fighter, outcome, points) \
  LOGLINE_RESULTS_POINTS_START #fighter " gets a " #outcome "'s points, " #points
// The engagement's gauge screen opened and closed (screens/ingame/in_game_screen.cpp).
#define LOGLINE_GAUGE_SCREEN_OPENED "in-game flow: the fighter gauge screen opened"
#define LOGLINE_GAUGE_SCREEN_CLOSED "in-game flow: the fighter gauge screen closed"
// A fighter's action changed (match/actors/actor.cpp).
#define LOGLINE_FIGHTER(fighter) "fighter " #fighter ": "
#define LOGLINE_FIGHTER_ACTION_START(fighter) LOGLINE_FIGHTER(fighter) "action "
#define LOGLINE_FIGHTER_ACTION(fighter, from, to) LOGLINE_FIGHTER_ACTION_START(fighter) #from " -> " #to
// The attack of a fighter's new action, from its action record (match/actors/attack_words.cpp).
#define LOGLINE_FIGHTER_ATTACK_START(fighter) LOGLINE_FIGHTER(fighter) "attacks in "
#define LOGLINE_FIGHTER_ATTACK(fighter, action, power, stance) \
  LOGLINE_FIGHTER_ATTACK_START(fighter) #action " with power " #power " from stance " #stance
// A fighter's action taken up again, on or from its start (match/events/s4at_event_operations.cpp).
#define LOGLINE_ACTION_GOES_ON_WORDS "goes on"
#define LOGLINE_ACTION_RESTARTS_WORDS "restarts"
#define LOGLINE_IN_SUB_STATE " in sub-state "
#define LOGLINE_FIGHTER_ACTION_GOES_ON(fighter, action, sub) \
  LOGLINE_FIGHTER_ACTION_START(fighter) #action " " LOGLINE_ACTION_GOES_ON_WORDS LOGLINE_IN_SUB_STATE #sub
#define LOGLINE_FIGHTER_ACTION_RESTARTS(fighter, action, sub) \
  LOGLINE_FIGHTER_ACTION_START(fighter) #action " " LOGLINE_ACTION_RESTARTS_WORDS LOGLINE_IN_SUB_STATE #sub
// An effect request started, with what it hangs on (an actor slot, 255 for
// none, and its attach point), and the request that is over
// (render/effects/effect_request_queue.cpp).
#define LOGLINE_EFFECT_REQUEST_STARTED(item, bank, actor, point) \
  "effect request: item " #item " of bank " #bank " starts on actor " #actor " at point " #point
#define LOGLINE_EFFECT_REQUEST_OVER(item, bank) "effect request: item " #item " of bank " #bank " is over"
// The frame a scripted run's debug line names (engine/core/frame_note.h).
#define LOGLINE_FRAME_NOTE " at frame "
// The judging screen's cards (screens/ingame_screens/result/judging_screen.cpp).
#define LOGLINE_JUDGING_START "judging screen: "
#define LOGLINE_JUDGING_ROUNDS(rounds) LOGLINE_JUDGING_START #rounds " rounds on the cards"
#define LOGLINE_JUDGING_CARDS_GIVE LOGLINE_JUDGING_START "the cards give "
#define LOGLINE_JUDGING_SHOWS LOGLINE_JUDGING_START "shows "
// The game thread's end and the fixed clock's wait for background work
// (title/main_loop.cpp).
#define LOGLINE_GAME_THREAD_SHUT_DOWN_START "game thread: shut down after "
#define LOGLINE_GAME_THREAD_CLOSED_START "game thread: shut down at a close after "
#define LOGLINE_FIXED_CLOCK_PENDING "fixed clock: background work still pending "
// The window closes, and the start-up that failed (shell/zorn_app.cpp,
// shell/program_entry.cpp).
#define LOGLINE_WINDOW_CLOSING "Window closing, shutting down..."
#define LOGLINE_START_UP_FAILED "Start-up failed: "
// The start-up's configuration, entry image and graphics (shell/zorn_app_environment.cpp,
// shell/zorn_app_runtime.cpp, shell/zorn_app_presentation.cpp).
#define LOGLINE_LOADED_CONFIG "Loaded config: "
#define LOGLINE_ENTRYPOINT_NOT_FOUND "Entrypoint XEX not found: "
#define LOGLINE_GRAPHICS_SETUP_FAILED "Graphics presentation setup failed: "
// A save refused, each by the check it failed (screens/manager/save_image.cpp;
// the damaged device: screens/manager/flows_signin_load.cpp).
#define LOGLINE_SAVE_REFUSED "saved data refused: "
#define LOGLINE_SAVE_REFUSED_DAMAGED LOGLINE_SAVE_REFUSED "the storage device reports it damaged"
#define LOGLINE_SAVE_REFUSED_HEADER(word, value) LOGLINE_SAVE_REFUSED "header word " #word " is " #value
#define LOGLINE_SAVE_REFUSED_CHECKSUM LOGLINE_SAVE_REFUSED "checksum "
#define LOGLINE_SAVE_REFUSED_CONTENT \
  LOGLINE_SAVE_REFUSED "their content key stamp names content that is not installed"
// A player record counts the bout (match/arena/bout/settlement.cpp).
#define LOGLINE_RECORDS_PLAYER_RECORD "records: player record "
#define LOGLINE_RECORD_COUNTS_START(record) LOGLINE_RECORDS_PLAYER_RECORD #record " counts a "
#define LOGLINE_RECORD_COUNTS_WINS(record, outcome, wins) \
  LOGLINE_RECORD_COUNTS_START(record) #outcome " (wins " #wins
#define LOGLINE_RECORD_COUNTS_SPECIAL(record, outcome, wins, losses) \
  LOGLINE_RECORD_COUNTS_WINS(record, outcome, wins) ", losses " #losses ", special wins "
#define LOGLINE_RECORD_COUNTS(record, outcome, wins, losses, special) \
  LOGLINE_RECORD_COUNTS_SPECIAL(record, outcome, wins, losses) #special ")"
// The online match's state and its side's departure
// (online/frontend/online_match_machines.cpp), its exchanges, end values and
// participants' ends (online/frontend/online_match_frame.cpp), the input it
// publishes (online/frontend/online_match_query.cpp) and its participants'
// departures (online/frontend/online_match_session.cpp).
#define LOGLINE_ONLINE_MATCH_STATE(from, to) "online match: state " #from " -> " #to
#define LOGLINE_ONLINE_MATCH_SIDE_GONE "online match: this side is gone"
#define LOGLINE_ONLINE_MATCH_EXCHANGE "online match: exchange at "
#define LOGLINE_ONLINE_MATCH_INPUT "online match: input "
#define LOGLINE_ONLINE_MATCH_END_PUBLISHED(value) "online match: end value " #value " published at "
#define LOGLINE_PARTICIPANT_ENDED(c, value) "online match: participant " #c " ended (value " #value ") at "
#define LOGLINE_EVERY_PARTICIPANT_ENDED "online match: every participant ended at "
#define LOGLINE_PARTICIPANT_LEFT(c) "online match: participant " #c " left"
#define LOGLINE_PARTICIPANT_NOTICE "; notice \""
#define LOGLINE_PARTICIPANT_LEFT_NOTICE(c, notice) \
  LOGLINE_PARTICIPANT_LEFT(c) LOGLINE_PARTICIPANT_NOTICE #notice "\""
#define LOGLINE_OWN_PARTICIPANT_GONE(c) \
  "online match: this console's own participant " #c " is gone; no notice"
// The win a departure gives (title/online_match_seams.cpp).
#define LOGLINE_WIN_BY_DEPARTURE(slot) "online match: the win by departure of slot " #slot
// The lockstep session timed out and a peer went silent (online/lockstep/lockstep_frame.cpp,
// online/lockstep/lockstep_setup.cpp).
#define LOGLINE_WENT_SILENT " went silent: "
#define LOGLINE_PEER_SILENT(peer) "lockstep: peer " #peer LOGLINE_WENT_SILENT
#define LOGLINE_PEER_SILENT_QUIET(peer) LOGLINE_PEER_SILENT(peer) "nothing from it for "
#define LOGLINE_PEER_SILENT_HELD(peer) LOGLINE_PEER_SILENT(peer) "it still held frame "
// A peer's state change, at the end of those lines and of the lost connection's.
#define LOGLINE_PEER_STATE_CHANGE(from, to) " (state " #from " -> " #to ")"
#define LOGLINE_LOCKSTEP_TIMED_OUT_START "lockstep: the session timed out"
#define LOGLINE_LOCKSTEP_TIMED_OUT(code) LOGLINE_LOCKSTEP_TIMED_OUT_START " (" #code ")"
#define LOGLINE_LOCKSTEP_TIMED_OUT_IN(code, a, b) LOGLINE_LOCKSTEP_TIMED_OUT(code) " in (" #a ", " #b ")"
// The pause menu opened (screens/ingame/flow_pause.cpp); the game adds the
// round clock.
#define LOGLINE_PAUSE_OPENED(c) "in-game flow: pause menu opened for controller " #c
#define LOGLINE_PAUSE_OPENED_AT(c) LOGLINE_PAUSE_OPENED(c) " at round clock "
// What the in-game flow draws (screens/ingame/in_game_flow_task.cpp).
#define LOGLINE_IN_GAME_DRAWS_START "in-game flow: draws "
#define LOGLINE_IN_GAME_DRAWS_IN_STATE(what) LOGLINE_IN_GAME_DRAWS_START #what " (state "
#define LOGLINE_IN_GAME_DRAWS(what, state) LOGLINE_IN_GAME_DRAWS_IN_STATE(what) #state ")"
// A fighter knocked down (match/arena/bout/knock_down.cpp).
#define LOGLINE_KNOCKED_DOWN(fighter) "bout: fighter " #fighter " is knocked down"
// The bout's finish: how the fighter is beaten, in which round, who wins and
// by what (match/arena/bout/bout_outcome.cpp).
#define LOGLINE_BOUT_FIGHTER(fighter) "bout: fighter " #fighter " "
#define LOGLINE_BOUT_IN_ROUND " in round "
#define LOGLINE_BOUT_WINS_BY(winner) ": fighter " #winner " wins by "
#define LOGLINE_BOUT_COUNTED_OUT_WORDS "is counted out"
#define LOGLINE_BOUT_KNOCK_OUT_WORDS "knock-out"
#define LOGLINE_BOUT_COUNTED_OUT(fighter) \
  LOGLINE_BOUT_FIGHTER(fighter) LOGLINE_BOUT_COUNTED_OUT_WORDS LOGLINE_BOUT_IN_ROUND
// The round break gives each fighter its condition back, up to its ceiling
// (match/steps/break_sequence.cpp); the game adds the condition.
#define LOGLINE_BREAK_CEILING(fighter) "round break: fighter " #fighter " back to its ceiling: condition "
// The count over a fighter down: each number it shows, and the number
// shown when the fighter leaves the counted actions, up again
// (match/arena/bout/bout_outcome.cpp). The game adds the number.
#define LOGLINE_BOUT_COUNTED(fighter) LOGLINE_BOUT_FIGHTER(fighter) "is down at the count of "
#define LOGLINE_BOUT_UP_AT_COUNT(fighter) LOGLINE_BOUT_FIGHTER(fighter) "is up at the count of "
// Two bodies touch (match/collision/task_rctl.cpp); the game adds where.
#define LOGLINE_BODIES_TOUCH(a, b) "bodies: actors " #a " and " #b " touch at ("
// The match menu's selections and the exit code it ends with
// (screens/match_control/match_menu_control.cpp).
#define LOGLINE_MATCH_MENU_ENDS_START "match session: the menu ends with exit code"
#define LOGLINE_MATCH_MENU_ENDS(code) LOGLINE_MATCH_MENU_ENDS_START " " #code
#define LOGLINE_MATCH_MENU_SELECTION_START "match menu: selection "
#define LOGLINE_MATCH_MENU_SELECTION_TAKEN_END(depth) " taken at depth " #depth
#define LOGLINE_MATCH_MENU_SELECTION_TAKEN(selection, depth) \
  LOGLINE_MATCH_MENU_SELECTION_START #selection LOGLINE_MATCH_MENU_SELECTION_TAKEN_END(depth)
#define LOGLINE_MATCH_MENU_SELECTION(selection) LOGLINE_MATCH_MENU_SELECTION_START #selection " taken"
#define LOGLINE_MATCH_MENU_BACK_START "match menu: back to selection"
#define LOGLINE_MATCH_MENU_BACK(selection, depth) \
  LOGLINE_MATCH_MENU_BACK_START " " #selection " at depth " #depth
// The match scene's placement steps and its fighters taken out of play
// (screens/match_control/match_session.cpp).
#define LOGLINE_MATCH_SCENE_PLACEMENT_STEP(from, to) "match scene: placement step " #from " -> " #to
#define LOGLINE_MATCH_SCENE_FIGHTERS_OUT "match scene: the fighters are taken out of play"
// The staged intro's fixed shot on and off (screens/match_control/match_session.cpp).
#define LOGLINE_INTRO_FIXED_SHOT_STARTS "match scene: the intro's fixed shot starts"
#define LOGLINE_INTRO_FIXED_SHOT_ENDS "match scene: the intro's fixed shot ends"
// The match session's set-up steps and end phases (screens/match_control/match_session.cpp).
#define LOGLINE_MATCH_SESSION "match session: "
#define LOGLINE_MATCH_SESSION_SETUP_STEP_WORDS "set-up step"
#define LOGLINE_MATCH_SESSION_END_PHASE_WORDS "end phase"
#define LOGLINE_MATCH_SESSION_SETUP_STEP(step) \
  LOGLINE_MATCH_SESSION LOGLINE_MATCH_SESSION_SETUP_STEP_WORDS " " #step
#define LOGLINE_MATCH_SESSION_END_PHASE(phase) \
  LOGLINE_MATCH_SESSION LOGLINE_MATCH_SESSION_END_PHASE_WORDS " " #phase
// The match menu's leave question, the operation's close and the values'
// store (screens/match_control/menu_presenter.cpp).
#define LOGLINE_MATCH_MENU_LEAVE_ANSWERED_START "match menu: the leave question answered"
#define LOGLINE_MATCH_MENU_LEAVE_ANSWERED(answer) LOGLINE_MATCH_MENU_LEAVE_ANSWERED_START " " #answer
#define LOGLINE_MATCH_MENU_OPERATION_CLOSED \
  "match menu: the operation is closed; the fighters are placed again"
#define LOGLINE_MATCH_MENU_CLOSE_ENDS_PLACED "match menu: the operation's close ends with the fighters placed"
#define LOGLINE_MATCH_MENU_STORE_ENDS_PLACED "match menu: the values' store ends with the fighters placed"
#define LOGLINE_MATCH_MENU_RECORD_VALUES(which) "match menu: record values " #which
#define LOGLINE_MATCH_MENU_NOT_STORED "not stored"
// A launch kind's outcome (screens/flow_request/service_launch_state.cpp).
#define LOGLINE_LAUNCH_STATE_START "launch state: launch kind"
#define LOGLINE_LAUNCH_STATE_ENDS(kind, outcome) \
  LOGLINE_LAUNCH_STATE_START " " #kind " ends with outcome " #outcome
// The routine table's lines, and the routine a launch kind runs
// (title/sequence_switch.cpp).
#define LOGLINE_ROUTINE_TABLE_START "routine table: "
#define LOGLINE_ROUTINE_TABLE_LAUNCH_KIND LOGLINE_ROUTINE_TABLE_START "launch kind"
#define LOGLINE_ROUTINE_TABLE_RUNS(kind, routine) \
  LOGLINE_ROUTINE_TABLE_LAUNCH_KIND " " #kind " runs routine " #routine
#define LOGLINE_ROUTINE_TABLE_UNKNOWN(kind, routine) \
  LOGLINE_ROUTINE_TABLE_LAUNCH_KIND " " #kind " names the unknown routine " #routine
#define LOGLINE_AUTOMATIC_MATCH_START_ON_PAD "automatic match: START on pad "
// The in-game flow's hold and restart notices (screens/ingame/in_game_flow_task.cpp).
#define LOGLINE_IN_GAME_HOLD_NOTICE "hold notice"
#define LOGLINE_IN_GAME_RESTART_NOTICE "set-up restart notice"
// The routine table read, and what it failed on (engine/foundation/routine_table.cpp).
#define LOGLINE_ROUTINE_TABLE_READ(count) LOGLINE_ROUTINE_TABLE_START #count " routines read"
// The match set-up's objects released and the last match left
// (match/motion/match_setup_job.cpp).
#define LOGLINE_MATCH_SETUP_RELEASED "match scene: the set-up's objects are released"
#define LOGLINE_MATCH_SETUP_LAST_MATCH_LEFT "match set-up: the last match left"
// The match intro's start, its states and its step's states
// (match/steps/intro_start.cpp, match/steps/match_intro.cpp,
// match/steps/session_step.cpp).
#define LOGLINE_MATCH_INTRO_BEGUN "match intro: begun"
#define LOGLINE_MATCH_INTRO_STATE(from, to) "match intro: state " #from " -> " #to
#define LOGLINE_MATCH_INTRO_STATE_OF(from, to, fighter) \
  LOGLINE_MATCH_INTRO_STATE(from, to) " (fighter " #fighter ")"
#define LOGLINE_MATCH_INTRO_STEP_STATE(from, to) "match intro step: state " #from " -> " #to
// The scene start's states (match/arena/bout/scene_start_sequence.cpp).
#define LOGLINE_SCENE_START_STATE(from, to) "scene start: state " #from " -> " #to
// A figure's model built from its pack (match/tasks/figure_loaders.cpp).
#define LOGLINE_FIGURE_MODEL_BUILT(figure, pack) "figure " #figure ": model built from its pack " #pack
// The bout's placement: whom each actor faces, each fighter placed and its
// figure (match/arena/bout/actor_walkers.cpp, match/arena/bout/bout_steps.cpp).
#define LOGLINE_BOUT_FACES(actor, side, other) \
  "bout placement: actor " #actor " on side " #side " faces actor " #other
#define LOGLINE_BOUT_PLACED(fighter) "bout: fighter " #fighter " placed"
#define LOGLINE_BOUT_PLACED_FIGURE(fighter, figure) LOGLINE_BOUT_PLACED(fighter) ", figure " #figure
// The fighter choice screen and the fighters' choices, and the winner screen's
// intro again (screens/ingame/flow_screens.cpp,
// screens/ingame_screens/choice/fighter_choice_screen.cpp).
#define LOGLINE_FIGHTER_CHOICE_OPENED "fighter choice: screen opened"
#define LOGLINE_FIGHTER_CHOICE_AUTOMATIC(a, b, seconds) ", automatic " #a " " #b ", " #seconds " seconds"
#define LOGLINE_FIGHTER_CHOICE_CLOSED "fighter choice: screen closed"
#define LOGLINE_FIGHTER_CHOOSES_AUTOMATICALLY(fighter) \
  "fighter choice: fighter " #fighter " chooses automatically"
#define LOGLINE_FIGHTER_TAKES_OPTION(fighter) "fighter choice: fighter " #fighter " takes option "
#define LOGLINE_FIGHTER_CONFIRMED "confirmed"
#define LOGLINE_FIGHTER_TAKES_OPTION_CONFIRMED(fighter, option) \
  LOGLINE_FIGHTER_TAKES_OPTION(fighter) #option " (" LOGLINE_FIGHTER_CONFIRMED ")"
#define LOGLINE_WINNER_INTRO_AGAIN "in-game flow: the winner screen plays its intro again"
// The record screen's elements without an animation, its option chosen and a
// side with no fighter (screens/record_screen/).
#define LOGLINE_RECORD_SCREEN_BANNER_ELEMENT "record screen: banner element"
#define LOGLINE_RECORD_SCREEN_MARKER_ELEMENT "record screen: marker element"
#define LOGLINE_RECORD_SCREEN_OPTION "record screen: option"
#define LOGLINE_RECORD_SCREEN_OPTION_CELL LOGLINE_RECORD_SCREEN_OPTION " cell"
#define LOGLINE_RECORD_SCREEN_OPTION_CHOSEN(option) LOGLINE_RECORD_SCREEN_OPTION " " #option " chosen"
#define LOGLINE_RECORD_SCREEN_NO_FIGHTER "has no fighter it can choose"
// The match the front end starts (screens/frontend/front_end_sequence.cpp).
#define LOGLINE_FRONT_END_MATCH_STARTS "front end: the match starts"
#define LOGLINE_FRONT_END_MATCH_SLOT_CODES LOGLINE_FRONT_END_MATCH_STARTS " with slot codes"
#define LOGLINE_FRONT_END_MATCH_CODES_START(a) LOGLINE_FRONT_END_MATCH_SLOT_CODES " " #a " and "
#define LOGLINE_FRONT_END_MATCH_CODES(a, b) LOGLINE_FRONT_END_MATCH_CODES_START(a) #b ","
// The title screen's idle end (screens/flow_request/title_service_driver.cpp).
#define LOGLINE_TITLE_SCREEN "title screen: "
#define LOGLINE_TITLE_NO_START LOGLINE_TITLE_SCREEN "no START for "
// The statistics page closed and its source (screens/frontend/front_end_controller.cpp).
#define LOGLINE_STATISTICS_PAGE_CLOSED "statistics page: closed"
#define LOGLINE_STATISTICS_PAGE_SOURCE(source) "statistics page: source " #source
// The render task list made and destroyed (render/services/render_task_list.cpp).
#define LOGLINE_RENDER_TASK_LIST_MADE(group) "render task list: made, its job in group " #group
#define LOGLINE_RENDER_TASK_LIST_DESTROYED "render task list: destroyed"
// A sound cue plays, a named cue, and the actor sounds (match/sound/).
#define LOGLINE_SOUND_CUE(cue) "sound: cue " #cue
#define LOGLINE_SOUND_CUE_START(cue) LOGLINE_SOUND_CUE(cue) " "
#define LOGLINE_SOUND_CUE_PLAYS(cue) LOGLINE_SOUND_CUE_START(cue) "plays"
#define LOGLINE_SOUND_CUE_NAME_IS "is cue "
#define LOGLINE_SOUND_CUE_NAME(name) "sound: cue name " #name
#define LOGLINE_SOUND_CUE_NAMED(name) LOGLINE_SOUND_CUE_NAME(name) " " LOGLINE_SOUND_CUE_NAME_IS
#define LOGLINE_ACTOR_SOUNDS_STARTED "actor sounds: started"
#define LOGLINE_ACTOR_SOUND_FOLLOWED(slot) "actor sounds: slot " #slot " followed"
#define LOGLINE_ACTOR_SOUND_FOLLOWED_ACTION(slot, action) \
  LOGLINE_ACTOR_SOUND_FOLLOWED(slot) " (action " #action ")"
// The intro's info plates (screens/ingame/intro_display.cpp).
#define LOGLINE_INFO_PLATE "info plate: fighter"
#define LOGLINE_INFO_PLATE_OF(fighter) LOGLINE_INFO_PLATE " " #fighter
#define LOGLINE_INFO_PLATE_BUILT(fighter) LOGLINE_INFO_PLATE_OF(fighter) " built"
#define LOGLINE_INFO_PLATE_RELEASED(fighter) LOGLINE_INFO_PLATE_OF(fighter) " released"
#define LOGLINE_INFO_PLATE_SHOWS(fighter) LOGLINE_INFO_PLATE_OF(fighter) " shows"
#define LOGLINE_INFO_PLATE_HIDES(fighter) LOGLINE_INFO_PLATE_OF(fighter) " hides"
#define LOGLINE_INFO_PLATE_HIDES_PAGE(fighter, page) LOGLINE_INFO_PLATE_HIDES(fighter) " page " #page
#define LOGLINE_INFO_PLATE_SHOWS_PAGE(fighter, page) LOGLINE_INFO_PLATE_SHOWS(fighter) " page " #page
#define LOGLINE_INFO_PLATE_BANNER_STATE(state) "banner state " #state
// The pause menu's rows taken and menus cancelled
// (screens/ingame_screens/menus/pause_menu_controller.cpp).
#define LOGLINE_PAUSE_MENU_ROW(row) "pause menu: row " #row " taken"
#define LOGLINE_PAUSE_MENU_ROW_TAKEN(row, kind) LOGLINE_PAUSE_MENU_ROW(row) " on the menu of kind " #kind
#define LOGLINE_PAUSE_MENU_CANCELLED(kind) "pause menu: the menu of kind " #kind " is cancelled"
// The pause menu's exit and a controller that answers no more
// (screens/ingame/flow_pause.cpp).
#define LOGLINE_PAUSE_LEFT "in-game flow: pause menu left"
#define LOGLINE_PAUSE_LEFT_BY(exit) LOGLINE_PAUSE_LEFT " by exit " #exit
#define LOGLINE_PAUSE_LEFT_AT_CLOCK(exit) LOGLINE_PAUSE_LEFT_BY(exit) " at round clock"
#define LOGLINE_CONTROLLER_ANSWERS_NO_MORE(c) "in-game flow: controller " #c " answers no more"
// A fighter's exhaustion and recovery (match/condition/task_chp.cpp).
#define LOGLINE_CONDITION_FIGHTER "condition: fighter "
#define LOGLINE_CONDITION_EXHAUSTED " is exhausted"
#define LOGLINE_CONDITION_RECOVERED " has recovered"
// The gauge notices (screens/ingame/fighter_gauge_panel.cpp).
#define LOGLINE_GAUGE_NOTICE_SIDE "gauge notice: side "
#define LOGLINE_GAUGE_NOTICE_SHOWS_KEY(side) LOGLINE_GAUGE_NOTICE_SIDE #side " shows key"
#define LOGLINE_GAUGE_NOTICE_SHOWS(side, key, amount) \
  LOGLINE_GAUGE_NOTICE_SHOWS_KEY(side) " " #key " amount " #amount
#define LOGLINE_GAUGE_NOTICE_DRAWS_START(side) LOGLINE_GAUGE_NOTICE_SIDE #side " draws"
#define LOGLINE_GAUGE_NOTICE_DRAWS(side, a, b) \
  LOGLINE_GAUGE_NOTICE_DRAWS_START(side) " \"" #a "\" and \"" #b "\""
// The figure reactions' settings, range tables, count sets and groups
// (match/motion/stage/task_auem.cpp).
#define LOGLINE_FIGURE_REACTIONS_LOADED "figure reactions: settings loaded"
#define LOGLINE_FIGURE_REACTIONS_TABLE(table) "figure reactions: range table " #table " holds "
#define LOGLINE_FIGURE_REACTIONS_TABLE_HOLDS(table, count) \
  LOGLINE_FIGURE_REACTIONS_TABLE(table) #count " records"
#define LOGLINE_FIGURE_REACTIONS_TABLE_EMPTY(table) LOGLINE_FIGURE_REACTIONS_TABLE(table) "no records"
#define LOGLINE_FIGURE_REACTIONS_COUNT_SET(set) "figure reactions: count set " #set " gives the groups kinds "
#define LOGLINE_FIGURE_REACTIONS_GROUP(group, state) "figure reactions: group " #group " state " #state " -> "
#define LOGLINE_FIGURE_REACTIONS_ACTION "figure reactions: fighter action "
#define LOGLINE_FIGURE_REACTIONS_IN_RANGE " in range "
#define LOGLINE_FIGURE_REACTIONS_OF_TABLE " of table "
#define LOGLINE_FIGURE_REACTIONS_TO_STATE(group) ": group " #group " to state "
// The key-stream banks attached (match/actors/match_data_holder.cpp).
#define LOGLINE_KEY_STREAM_BANK(bank) "key-stream bank " #bank
#define LOGLINE_KEY_STREAM_BANK_ATTACHED(bank) LOGLINE_KEY_STREAM_BANK(bank) " attached"
#define LOGLINE_KEY_STREAM_ATTACHED(bank) "match data: " LOGLINE_KEY_STREAM_BANK_ATTACHED(bank)
#define LOGLINE_KEY_STREAM_NO_BANK(bank) LOGLINE_KEY_STREAM_BANK(bank) " is no bank"
// The motion data's keys of an action (match/motion/motion_stream.cpp).
#define LOGLINE_MOTION_DATA_ACTION "motion data: action "
#define LOGLINE_MOTION_DATA_ROTATIONS ": rotation keys for joints "
#define LOGLINE_MOTION_DATA_TRANSLATIONS "; translations of joints "
// A CMOP stream plays (match/joints/task_cmop.cpp).
#define LOGLINE_CMOP_STREAM "CMOP: stream "
// The light sets built, and no room for them (match/light_set_registry.cpp).
#define LOGLINE_LIGHT_SETS_BUILT(sets, records) "light sets: " #sets " built from " #records " records"
#define LOGLINE_LIGHT_SETS_NO_ROOM "light sets: no room"
// A stage effect's colour fade (match/arena/bout/stage_effect_command.cpp).
#define LOGLINE_STAGE_COLOUR_FADE(in, out) "stage effect: 'COBL' colour fade in " #in " frames, out in " #out
// An ATTS record's layer (match/motion/task_atts.cpp).
#define LOGLINE_ATTS_RECORD_LAYER(record, layer) \
  "ATTS: record " #record " acts on layer " #layer " of its 'MotS' task"
// The start gate that gave up on the stage's figures (match/arena/bout/match_flow_machine.cpp).
#define LOGLINE_START_GATE_FIGURES_UNBUILT "start gate: the stage's figure data never finished its build"
// A round that ends without its round-end state (match/steps/fight_step.cpp).
#define LOGLINE_FIGHT_NO_ROUND_END "reached no round-end state"
// A fighter side's states (screens/fighters/fighter_slot_controller.cpp).
#define LOGLINE_FIGHTER_SIDE_STATE(side, state) "fighter side " #side ": state " #state
// Draw commands dropped (render/commands/command_buffers.cpp,
// render/effects/ctrp/effect_renderer_draw.cpp).
#define LOGLINE_RENDER_COMMANDS_DROPPED "did not fit their buffer and were dropped"
#define LOGLINE_EFFECT_BUFFER_FULL "effect drawing: the command buffer is full"
// The window's close: the title ended hard, late, or with a storage write
// under way (shell/zorn_app.cpp).
#define LOGLINE_TITLE_TERMINATED "Title terminated; hard-exiting process."
#define LOGLINE_TITLE_NOT_STOPPED "did not stop in time"
#define LOGLINE_STORAGE_WRITE_AT_EXIT "Storage write still in progress"
// Folders the start cannot use, roots it names (shell/zorn_app_environment.cpp).
#define LOGLINE_USER_DATA_FOLDER "User data folder "
#define LOGLINE_CACHE_FOLDER "Cache folder "
#define LOGLINE_UPDATE_DATA_FOLDER "Update data folder "
#define LOGLINE_METADATA_FOLDER "Metadata folder "
#define LOGLINE_NOT_A_FOLDER " is not a folder; "
#define LOGLINE_FOLDER_CANNOT_BE_WRITTEN " cannot be written ("
#define LOGLINE_NOTHING_CAN_BE_SAVED "nothing can be saved"
#define LOGLINE_NOTHING_CAN_BE_CACHED "nothing can be cached"
#define LOGLINE_USER_DATA_NOT_FOLDER LOGLINE_NOT_A_FOLDER LOGLINE_NOTHING_CAN_BE_SAVED
#define LOGLINE_FOLDER_NOT_USED "; it is not used"
#define LOGLINE_ROOT_USER_DATA "  User data:      "
#define LOGLINE_ROOT_CACHE "  Cache root:     "
// The title's exit code (shell/zorn_app_runtime.cpp).
#define LOGLINE_TITLE_EXIT_CODE(code) "Title ended with exit code " #code
// The shutdown's deleted sequences and arena (title/scene_end.cpp).
#define LOGLINE_SHUTDOWN_SEQUENCE "shutdown: sequence "
#define LOGLINE_SHUTDOWN_SEQUENCE_NAMED(id) LOGLINE_SHUTDOWN_SEQUENCE #id " ("
#define LOGLINE_SHUTDOWN_ARENA "shutdown: the arena of stage "
#define LOGLINE_SHUTDOWN_ARENA_DELETED(stage) LOGLINE_SHUTDOWN_ARENA #stage " deleted"
#define LOGLINE_SHUTDOWN_ARENA_WITH_PARTS(stage) LOGLINE_SHUTDOWN_ARENA_DELETED(stage) " with its parts"
// A close that lets the save under way finish first, its end, and one
// that leaves it (title/main_loop.cpp).
#define LOGLINE_CLOSE_AWAITS_RESULT "game thread: a close lets the fight count the bout's result, from frame "
#define LOGLINE_CLOSE_SAVES_RECORDS \
  "game thread: a close first saves the records a match counted, from frame "
#define LOGLINE_CLOSE_WAITS_FOR_SAVE "game thread: a close waits for the save under way, from frame "
#define LOGLINE_CLOSE_SAVE_FINISHED "game thread: the save under way at the close was written, at frame "
#define LOGLINE_CLOSE_SAVE_LEFT "game thread: the close leaves the save under way: "
// The online library stopped at a close (title/main_loop.cpp).
#define LOGLINE_ONLINE_STOPPED_AT_CLOSE "game thread: the online library stopped at a close"
#define LOGLINE_ONLINE_STOPPED_AT_CLOSE_AFTER LOGLINE_ONLINE_STOPPED_AT_CLOSE " after "
// The start-up failure the player is shown (title/title_main.cpp).
#define LOGLINE_GAME_COULD_NOT_START "The game could not start ("
#define LOGLINE_GAME_WILL_CLOSE "). It will close now."
// What the boot loader thread says (title/boot_loader.cpp, screens/services/system_files.cpp).
#define LOGLINE_BOOT_LOADER "boot loader: "
// The stop reason the box gives for a damaged game data file (title/boot_sequence.cpp).
#define LOGLINE_DAMAGED_DATA_FILE "damaged game data file "
// The placement records loaded (title/boot_sequence.cpp).
#define LOGLINE_PLACEMENT_LOADED(count) "placement: " #count " records loaded"
// A saved game's data file not stored, missing or unreadable
// (engine/storage/content_steps.cpp).
#define LOGLINE_SAVE_NOT_STORED "saved game: the new data file was not stored"
#define LOGLINE_SAVE_NOT_STORED_BY(step) LOGLINE_SAVE_NOT_STORED " (" #step " failed"
#define LOGLINE_SAVE_NO_DATA_FILE "has no data file"
#define LOGLINE_SAVE_CONTENT(name) "saved game: the content \"" #name "\" "
#define LOGLINE_SAVE_TAKEN_AS_NONE "; taken as no saved game"
#define LOGLINE_SAVE_DATA_FILE "saved game: the data file \""
#define LOGLINE_SAVE_CANNOT_BE_OPENED "\" cannot be opened"
// The backup read in place of a refused data file (engine/storage/content_steps.cpp).
#define LOGLINE_SAVE_BACKUP_READ(name) "its backup \"" #name "\" is read in its place"
#define LOGLINE_SAVE_UNREADABLE "saved game: the data file cannot be read"
// The backup given up for the new save's room, and a rotation cut short
// between its renames finished (engine/storage/content_steps.cpp).
#define LOGLINE_SAVE_BACKUP_GIVEN_UP \
  "saved game: no room for the new save beside its backup; gave up the backup "
#define LOGLINE_SAVE_NO_FILE_MOVED_ASIDE "saved game: the place of its data file, "
#define LOGLINE_SAVE_NEW_FILE_CUT "saved game: a save was cut short in its new file "
#define LOGLINE_SAVE_ROTATION_FINISHED "saved game: a save cut short between its renames is finished: "
// The player's data not saved (screens/set_common/player_data_flow.cpp).
#define LOGLINE_PLAYER_DATA_NOT_SAVED "player data flow: the player's data were not saved"
// The system page's opening, moves, leaving and close
// (screens/manager/states/hmcl_system_panel.cpp).
#define LOGLINE_SYSTEM_PAGE_OPENED "system page: opened"
#define LOGLINE_SYSTEM_PAGE_OPENED_ON_ITEM(item) LOGLINE_SYSTEM_PAGE_OPENED " on item " #item
#define LOGLINE_SYSTEM_PAGE_OPENED_ON(item, option) \
  LOGLINE_SYSTEM_PAGE_OPENED_ON_ITEM(item) ", option " #option
#define LOGLINE_SYSTEM_PAGE_MOVE_ITEM(move, item) "system page: move " #move ": item " #item
#define LOGLINE_SYSTEM_PAGE_MOVE(move, item, option) \
  LOGLINE_SYSTEM_PAGE_MOVE_ITEM(move, item) ", option " #option " (text "
#define LOGLINE_SYSTEM_PAGE_LEFT "system page: left"
#define LOGLINE_SYSTEM_PAGE_CLOSED "system page: closed"
#define LOGLINE_SYSTEM_PAGE_CLOSED_WITH(option) LOGLINE_SYSTEM_PAGE_CLOSED " with option " #option
#define LOGLINE_SYSTEM_PAGE_STORED "stored"
#define LOGLINE_SYSTEM_PAGE_CLOSED_STORED(option) \
  LOGLINE_SYSTEM_PAGE_CLOSED_WITH(option) " (" LOGLINE_SYSTEM_PAGE_STORED ")"
// The save or load the system page started ended (screens/manager/states/hmcl_system_panel.cpp).
#define LOGLINE_SYSTEM_PAGE_SAVE_ENDED(result) "system page: the save ended with result " #result
#define LOGLINE_SYSTEM_PAGE_LOAD_ENDED(result) "system page: the load ended with result " #result
// The record chooser's question and stats pages, the sub-panel menu's items
// and the settings panels (screens/manager/states/, screens/manager/sub_panel_menu.cpp).
#define LOGLINE_RECORD_CHOOSER_ASKS(request) "record chooser: asks request " #request " "
#define LOGLINE_RECORD_CHOOSER_SHOWS_LIST_OF(list, record) \
  "record chooser: shows the " #list " list of record " #record
#define LOGLINE_RECORD_CHOOSER_SHOWS_LIST(list, record) \
  LOGLINE_RECORD_CHOOSER_SHOWS_LIST_OF(list, record) " (actions "
// What the player typed, as the text entry takes it (screens/textentry/keyboard_panel.cpp).
#define LOGLINE_TEXT_ENTRY_ACCEPTED(text) "text entry: accepted \"" #text "\""
#define LOGLINE_RECORD_STATS_PAGE(page, record) "record stats panel: page " #page " of record " #record
#define LOGLINE_SUB_PANEL_OPENS(item) "sub-panel menu: item " #item " opens its panel"
#define LOGLINE_PAGED_PANEL_DRAWN(panel, page, pages) \
  "paged panel " #panel ": page " #page " of " #pages " drawn"
#define LOGLINE_PAGED_PANEL_PAGE(panel, page, pages, title, line) \
  LOGLINE_PAGED_PANEL_DRAWN(panel, page, pages) ": \"" #title "\", first line \"" #line "\""
#define LOGLINE_SETTINGS_PANEL_ROW(row) "settings panel: row " #row " shows \""
// The content packages listed, their packs registered and unregistered, their
// catalogs, the record snapshot and the display slots rebuilt
// (screens/services/tasks/, screens/manager/display_slot_hub.cpp).
#define LOGLINE_CONTENT_LISTED(count) "content enumeration: " #count " packages listed"
#define LOGLINE_CONTENT_PACK_FILES "content pack files "
#define LOGLINE_CONTENT_FILES_REGISTERED "files registered"
#define LOGLINE_CONTENT_UNREGISTERED " unregistered"
#define LOGLINE_CONTENT_PACKAGE(name) "content package \"" #name "\" ("
#define LOGLINE_CONTENT_CATALOG_KEY "catalog of order key"
#define LOGLINE_CONTENT_CATALOG(key, level) LOGLINE_CONTENT_CATALOG_KEY " " #key ", level " #level
#define LOGLINE_CONTENT_CATALOG_SKIPPED "its catalog is missing or damaged; the package is skipped"
#define LOGLINE_RECORD_SNAPSHOT "record snapshot: the records of "
#define LOGLINE_DISPLAY_SLOTS_REBUILT "display slots rebuilt"
#define LOGLINE_DISPLAY_SLOTS_REBUILT_START LOGLINE_DISPLAY_SLOTS_REBUILT ": "
// Screen set A's state, its item entries' levels, sales and equipment, its
// part menu and colour edit, its lists and categories (screens/set_a/).
#define LOGLINE_SET_A_STATE(state) "screen set A: state " #state
#define LOGLINE_SET_A_ITEM_ENTRY "screen set A: item entry "
#define LOGLINE_SET_A_EQUIPPED(slot) " of list slot " #slot " equipped"
#define LOGLINE_SET_A_SOLD(slot, money) " of list slot " #slot " sold, money after " #money
#define LOGLINE_SET_A_LEVEL_DIALOG "screen set A: level dialog of item entry "
#define LOGLINE_SET_A_PART_MENU "screen set A: part menu of slot "
#define LOGLINE_SET_A_PART_MENU_OFFERS " offers "
#define LOGLINE_SET_A_PART_MENU_TAKES(part, slot) \
  "screen set A: part menu takes part " #part ": part slot " #slot
#define LOGLINE_SET_A_COLOUR_EDIT_START(part) "screen set A: colour edit of part " #part
#define LOGLINE_SET_A_COLOUR_EDIT(part) LOGLINE_SET_A_COLOUR_EDIT_START(part) " of slot "
#define LOGLINE_SET_A_COLOUR_MODE(mode) " (mode " #mode ") puts colour "
#define LOGLINE_SET_A_SLOT "screen set A: slot "
#define LOGLINE_SET_A_SLOT_OWNED(count) " lists " #count " owned items: "
#define LOGLINE_SET_A_SLOT_LISTS(slot, count, items) \
  LOGLINE_SET_A_SLOT #slot LOGLINE_SET_A_SLOT_OWNED(count) #items
#define LOGLINE_SET_A_LIST_SLOT(slot) "screen set A: list slot " #slot " lists "
#define LOGLINE_SET_A_LIST_ORDER(count, order) #count " items in order " #order ": "
#define LOGLINE_SET_A_ENTRY_LIST "screen set A: entry list puts entry "
#define LOGLINE_SET_A_INTO_PART(part) " into part " #part " of slot "
#define LOGLINE_SET_A_CATEGORY "screen set A: category "
#define LOGLINE_SET_A_CATEGORY_LISTS(count) " lists " #count " items: "
#define LOGLINE_SET_A_PUTS_ITEM " puts item "
#define LOGLINE_SET_A_NONE_MADE "(none made)"
// Screen set B's commands, its catalogue and catalogue list, its motion
// preview, registry list and the records its columns take (screens/set_b/).
#define LOGLINE_SET_B_COMMAND(command) LOGLINE_SET_B_START "command " #command
#define LOGLINE_SET_B_CATALOGUE "set B catalogue: "
#define LOGLINE_SET_B_CATALOGUE_LISTED(count) LOGLINE_SET_B_CATALOGUE #count " entries listed"
#define LOGLINE_SET_B_CATALOGUE_FAILED LOGLINE_SET_B_CATALOGUE "the listing failed"
#define LOGLINE_SET_B_CATALOGUE_LIST "set B catalogue list: "
#define LOGLINE_SET_B_CATALOGUE_LIST_CATEGORY LOGLINE_SET_B_CATALOGUE_LIST "category "
#define LOGLINE_SET_B_CATALOGUE_LIST_ROW(category, kind, row, rows) \
  LOGLINE_SET_B_CATALOGUE_LIST_CATEGORY #category " " #kind " " #row " of " #rows ": "
#define LOGLINE_SET_B_CATALOGUE_LIST_ENTRY(category, kind, row, rows, entry) \
  LOGLINE_SET_B_CATALOGUE_LIST_ROW(category, kind, row, rows) #entry
#define LOGLINE_SET_B_PREVIEW_RECORD "set B motion preview: record "
#define LOGLINE_SET_B_PREVIEW_PLAYED(record) LOGLINE_SET_B_PREVIEW_RECORD #record " played"
#define LOGLINE_SET_B_PREVIEW_NOTHING "set B motion preview: nothing to play"
#define LOGLINE_SET_B_REGISTRY_FIGURES_START "set B registry list: figures of the items"
#define LOGLINE_SET_B_REGISTRY_FIGURES(items) LOGLINE_SET_B_REGISTRY_FIGURES_START #items " (derived figure "
#define LOGLINE_SET_B_COLUMN_TAKES_START(column) LOGLINE_SET_B_START "column " #column " takes record"
#define LOGLINE_SET_B_COLUMN_TAKES(column, record) LOGLINE_SET_B_COLUMN_TAKES_START(column) " " #record
// A catalogue row's item task started and its poller's state
// (screens/set_b/catalogue/catalogue_list_base.cpp).
#define LOGLINE_SET_B_ITEM_TASK_STARTED(row) "set B item task: started for row " #row
#define LOGLINE_SET_B_ITEM_TASK_POLLER(state) "set B item task: poller state " #state
#define LOGLINE_SET_B_STATE_REFUSES "the state refuses record"
// Screen set B left with its inventory changed (screens/set_b/panels/entry_menu_panel.cpp).
#define LOGLINE_SET_B_LEFT_CHANGED_START LOGLINE_SET_B_START "left with the inventory changed"
#define LOGLINE_SET_B_LEFT_CHANGED(save) LOGLINE_SET_B_LEFT_CHANGED_START ", the save " #save
// The set B catalogue shop's lists and their items (screens/set_b/panels/catalogue_shop_panel.cpp).
#define LOGLINE_SET_B_SHOP "set B catalogue shop: "
#define LOGLINE_SET_B_SHOP_LISTS(category, count) \
  LOGLINE_SET_B_SHOP "category " #category " lists " #count " items"
#define LOGLINE_SET_B_SHOP_ITEM(name, state) LOGLINE_SET_B_SHOP "\"" #name "\" " #state
// The engine's faults a run must not meet: a handler still registered as its
// memory goes back, blocks the heaps do not own, a task linked twice
// (engine/core/dispatcher.cpp, engine/core/engine_heap.cpp, engine/core/task_list.cpp).
#define LOGLINE_HANDLER_STILL_REGISTERED "is still registered while its memory is taken back"
#define LOGLINE_NOT_AN_ALLOCATED_BLOCK "is not an allocated block"
#define LOGLINE_NOT_AN_ENGINE_HEAP_BLOCK "is not a block of the engine heaps"
#define LOGLINE_TASK_LINKED_TWICE "task list: task '"
// The boot's game data: the action banks, the record tables and data files
// loaded, and a record grid's cells (engine/foundation/action_banks.cpp,
// engine/records/records_game_data.cpp, engine/slots/game_data_members.cpp).
#define LOGLINE_ACTION_BANKS_LOADED(banks, records) "action banks: " #banks " loaded, " #records " records"
#define LOGLINE_RECORD_TABLES_LOADED(loaded, tables) \
  "records: " #loaded " of " #tables " tables loaded from the game data"
#define LOGLINE_DATA_FILES_LOADED(loaded, files) "game data: " #loaded " of " #files " data files loaded"
#define LOGLINE_RECORD_GRID_CELL "record grid: cell "
#define LOGLINE_RECORD_GRID_CELL_HOLDS(x, y, count) \
  LOGLINE_RECORD_GRID_CELL "(" #x ", " #y ") holds " #count " entries"
// The storage device removed in a bout, the scene's stage, the match summary,
// the stage's 'TRIP' task, its load and its objects' views (match/arena/).
#define LOGLINE_STORAGE_REMOVED(device, kind) \
  "flow gate: storage device " #device " removed, overlay kind " #kind " opened"
#define LOGLINE_SCENE_ASKS_STAGE(stage) "scene services: the scene asks for stage " #stage
#define LOGLINE_MATCH_SUMMARY_BOUT_END "match summary: bout end "
#define LOGLINE_STAGE_TRIP_TASK "stage: 'TRIP' task of "
#define LOGLINE_STAGE_TRIP_REGIONS(count) LOGLINE_STAGE_TRIP_TASK #count " regions, within "
#define LOGLINE_STAGE_LOADS_FROM_START "loads from \""
#define LOGLINE_STAGE_LOADS_FROM(file) LOGLINE_STAGE_LOADS_FROM_START #file "\""
#define LOGLINE_STAGE_LOADS_START(stage) "stage: stage " #stage " " LOGLINE_STAGE_LOADS_FROM_START
#define LOGLINE_STAGE_LOADS(stage, file) LOGLINE_STAGE_LOADS_START(stage) #file "\""
#define LOGLINE_STAGE_OBJECT(object) "stage: object " #object " "
#define LOGLINE_STAGE_VIEW_COMES "comes into"
#define LOGLINE_STAGE_VIEW_LEAVES "leaves"
#define LOGLINE_STAGE_THE_VIEW " the view"
#define LOGLINE_STAGE_OBJECT_COMES(object) \
  LOGLINE_STAGE_OBJECT(object) LOGLINE_STAGE_VIEW_COMES LOGLINE_STAGE_THE_VIEW
#define LOGLINE_STAGE_OBJECT_LEAVES(object) \
  LOGLINE_STAGE_OBJECT(object) LOGLINE_STAGE_VIEW_LEAVES LOGLINE_STAGE_THE_VIEW
// A stage part and the tree nodes it is seen through (match/arena/stage/node_tree_holder.cpp).
#define LOGLINE_STAGE_SEEN_THROUGH(part, nodes) "stage: '" #part "' is seen through " #nodes " tree nodes"
// The computer fighter's gates, decisions, behaviour rows and moves (match/cmif/).
#define LOGLINE_CMIF_GATE_WAIT(wait) "gate wait " #wait " "
#define LOGLINE_CMIF_GATE_WAIT_STATE(wait, from, to) LOGLINE_CMIF_GATE_WAIT(wait) "state " #from " -> " #to
#define LOGLINE_CMIF_WAITS_ON_GATES "waits on gate waits "
#define LOGLINE_CMIF_GATE_PASSED "gate passed"
#define LOGLINE_CMIF_GATE_STOPS "gate stops"
#define LOGLINE_CMIF_FIGHTER_STEP(fighter, step) "CMIF: fighter " #fighter " step " #step " "
#define LOGLINE_CMIF_DECISION "CMIF: a decision takes trigger "
#define LOGLINE_CMIF_DECISION_RESPONSE(trigger) LOGLINE_CMIF_DECISION #trigger " response "
#define LOGLINE_CMIF_CONTENT "CMIF content: "
#define LOGLINE_CMIF_CONTENT_FIGHTER(fighter) LOGLINE_CMIF_CONTENT "fighter " #fighter
#define LOGLINE_CMIF_CONTENT_READ_ITEMS(items) " read, " #items " items a fighter"
#define LOGLINE_CMIF_CONTENT_READ(file, items) \
  LOGLINE_CMIF_CONTENT #file LOGLINE_CMIF_CONTENT_READ_ITEMS(items)
#define LOGLINE_CMIF_BEHAVIOUR_ROW(fighter, character, row) \
  LOGLINE_CMIF_CONTENT_FIGHTER(fighter) " (character " #character ") takes behaviour row " #row
#define LOGLINE_CMIF_ISSUES(fighter) "CMIF: fighter " #fighter " issues"
#define LOGLINE_CMIF_ISSUES_MOVE(fighter) LOGLINE_CMIF_ISSUES(fighter) " move "
#define LOGLINE_CMIF_COMMAND " (command "
#define LOGLINE_CMIF_OPPONENT_AWAY ", its opponent "
#define LOGLINE_CMIF_AWAY " away"
#define LOGLINE_CMIF_MANAGER_THREAD "CMIF manager thread"
// The item colours a fighter's parts take, and a computer fighter whose own
// data gives it no items (match/actors/fighter_item_look.cpp).
#define LOGLINE_FIGHTER_WEARS(fighter, item, place) \
  LOGLINE_FIGHTER(fighter) "wears item " #item " in place " #place ": colour "
#define LOGLINE_FIGHTER_ITEM_MODE " mode "
#define LOGLINE_FIGHTER_DEFAULT_ITEMS(fighter) LOGLINE_FIGHTER(fighter) "wears the default items: "
// The level a computer fighter plays at (match/actors/setup_actor_tasks.cpp).
#define LOGLINE_CMIF_PLAYS_AT_LEVEL(fighter, level) "CMIF: fighter " #fighter " plays at level " #level
// Bodies parting, an actor held at the stage's edge and let go, a body's item
// shapes and the 'TRIP' shape data (match/collision/).
#define LOGLINE_BODIES_PART(a, b) "bodies: actors " #a " and " #b " part, "
#define LOGLINE_BODIES_APART " apart"
#define LOGLINE_STAGE_ACTOR_HELD_AT(actor) "stage: actor " #actor " held at"
#define LOGLINE_STAGE_ACTOR_HELD(actor) LOGLINE_STAGE_ACTOR_HELD_AT(actor) " ("
#define LOGLINE_STAGE_ACTOR_LET_GO_START(actor) "stage: actor " #actor " let go"
#define LOGLINE_STAGE_ACTOR_LET_GO(actor) LOGLINE_STAGE_ACTOR_LET_GO_START(actor) ", held at most "
#define LOGLINE_STAGE_OUT_ON_X " out on x and "
#define LOGLINE_BODY_ITEM_SHAPES(actor, taken, shapes) \
  "bodies: actor " #actor "'s body takes " #taken " of its " #shapes " item shapes from its items"
#define LOGLINE_TRIP_SHAPE_DATA "'TRIP' shape data:"
// A fighter's event operations: limb locks, event values, partners, contacts,
// chains, motion time and turns, steps along the ground, ropes and body points,
// and follow-up windows (match/events/, match/motion/task_grat.cpp,
// match/tasks/task_ccbo.cpp).
#define LOGLINE_LIMB_LOCK_ON(lock) "limb lock " #lock " on"
#define LOGLINE_LIMB_LOCK_OFF(lock) "limb lock " #lock " off"
#define LOGLINE_EVENT_VALUE(value) "event value " #value
#define LOGLINE_PARTNER_SLOT(slot, fighter) "partner slot " #slot ", fighter " #fighter
#define LOGLINE_CONTACT_RECORD(record, slot, spot, target) \
  "contact record " #record " on slot " #slot ": spot " #spot ", target slot " #target
#define LOGLINE_OPPONENT_CHAIN(chain, fighter) "opponent chain " #chain " to fighter " #fighter
#define LOGLINE_MOTION_TIME_SET(time) "motion time set to " #time
#define LOGLINE_CONTACT_SLOT_ENDS(slot) "contact slot " #slot " ends"
#define LOGLINE_TURNED_BY_WORDS "turned by"
#define LOGLINE_TURNED_BY(angle) LOGLINE_TURNED_BY_WORDS " " #angle
#define LOGLINE_FIGHTER_STEPS(fighter) LOGLINE_FIGHTER(fighter) "steps "
#define LOGLINE_ALONG_GROUND " along the ground"
#define LOGLINE_STEPS_ALONG_GROUND(fighter, distance) \
  LOGLINE_FIGHTER_STEPS(fighter) #distance LOGLINE_ALONG_GROUND
// A fighter's look at its opponent, its look task and its colour task
// (match/events/s4at_event_operations.cpp, match/task_lfac.cpp).
#define LOGLINE_LOOKS_AT(fighter) "looks at fighter " #fighter
#define LOGLINE_LOOK_TASK_MADE "'LFAC' look task made"
#define LOGLINE_LOOK_TASK_REMOVED "'LFAC' look back at rest, task removed"
#define LOGLINE_COLOUR_TASK(state) "'COBL' colour task " #state
#define LOGLINE_PRESSES_ROPE(fighter, rope) "gRAT: fighter " #fighter " presses rope " #rope " of ring side"
#define LOGLINE_LETS_POINT_GO(fighter, point) "gRAT: fighter " #fighter " lets body point " #point " go"
#define LOGLINE_ON_THE_ROPES "on the ring's ropes"
#define LOGLINE_HOLDS_POINT_START(fighter, point) "gRAT: fighter " #fighter " holds body point " #point
#define LOGLINE_HOLDS_POINT(fighter, point, level, ropes) \
  LOGLINE_HOLDS_POINT_START(fighter, point) " at rope level " #level " (" ropes ")"
#define LOGLINE_FOLLOW_UP(fighter) LOGLINE_FIGHTER(fighter) "follow-up"
#define LOGLINE_FOLLOW_UP_WINDOW_CODE(fighter, action, code) \
  LOGLINE_FOLLOW_UP(fighter) " window on action " #action " (code " #code
#define LOGLINE_FOLLOW_UP_WINDOW(fighter, action, code, from, to) \
  LOGLINE_FOLLOW_UP_WINDOW_CODE(fighter, action, code) ", frames " #from " to " #to ")"
#define LOGLINE_FOLLOW_UP_ACTION_START(fighter, action) LOGLINE_FOLLOW_UP(fighter) " action " #action
#define LOGLINE_FOLLOW_UP_ACTION(fighter, action, a, b) \
  LOGLINE_FOLLOW_UP_ACTION_START(fighter, action) " (" #a ", " #b ")"
#define LOGLINE_FOLLOW_UP_CLOSED(fighter) LOGLINE_FOLLOW_UP(fighter) " window closed by the stick"
// The stage figures' skinned sub-meshes and mesh slots (match/figures/).
#define LOGLINE_FIGURES_SKINNED(count) "stage figures: skinned " #count " sub-meshes by influences: "
#define LOGLINE_FIGURES_SKINNED_TO_MOVED(influences) \
  "stage figures: the sub-meshes of " #influences " influences skinned to moved vertices"
#define LOGLINE_FIGURES_DRAWN_SKINNED \
  "stage figures: drawn from the first frame both buffer sets hold skinned vertices"
#define LOGLINE_FIGURES_MESH_SLOT "stage figures: mesh slot"
#define LOGLINE_FIGURES_MESH_SLOT_HOLDS(slot, count, sizes) \
  LOGLINE_FIGURES_MESH_SLOT " " #slot " holds " #count " sub-meshes (vertices x influences:" #sizes ")"
// The fight start's fighters, places, poses and parts, and the blows that land
// and are paid for (match/steps/early_steps.cpp, match/steps/hit_registration.cpp).
#define LOGLINE_FIGHT_START_FIGHTER "fight start: fighter "
#define LOGLINE_FIGHT_START_AT(fighter) LOGLINE_FIGHT_START_FIGHTER #fighter " at ("
#define LOGLINE_FIGHT_START_POSE(fighter) LOGLINE_FIGHT_START_FIGHTER #fighter " pose: "
#define LOGLINE_FIGHT_START_PART(fighter) LOGLINE_FIGHT_START_FIGHTER #fighter " takes part "
#define LOGLINE_FIGHT_START_ACTION "action "
#define LOGLINE_FIGHT_START_CONDITION ", condition "
#define LOGLINE_FIGHT_START_GAUGE ", gauge "
#define LOGLINE_HIT_LANDS_START "hit: fighter "
#define LOGLINE_HIT_LANDS(fighter) LOGLINE_HIT_LANDS_START #fighter " lands a blow of "
#define LOGLINE_HIT_ON_FIGHTER " on fighter "
#define LOGLINE_HIT_CONDITION ", condition "
#define LOGLINE_HIT_PAYS(fighter) "hit: fighter " #fighter " pays for its blow: "
// What the contact resolution decides: the grade the struck fighter gives a
// blow (the damage it would take, and the grade: -1 special, 0, 10, 20),
// the reaction it plays, a blow it takes in its own attack without one,
// the flinch of a special one (its 'CDmR' blend,
// match/steps/task_cdmr.cpp), a blow its guard meets (softened: the guarded
// motion or the finishing reaction it plays) and one the contact's guard
// test stops, and the paired action that test starts (or the computer
// control does) (match/contacts/hit_resolution.cpp,
// match/contacts/contact_resolution.cpp, match/motion/paired_action.cpp).
#define LOGLINE_HIT_GRADE_START "grade: fighter "
#define LOGLINE_HIT_GRADE(struck, attacker, action, power, amount, grade)                           \
  LOGLINE_HIT_GRADE_START #struck " takes fighter " #attacker "'s blow (" #action ", power " #power \
                                  "): " #amount ", grade " #grade
#define LOGLINE_HIT_GRADE_WORDS ", grade "
#define LOGLINE_HIT_REACTION_START "reaction: fighter "
#define LOGLINE_HIT_REACTION(struck, reaction, attacker, action) \
  LOGLINE_HIT_REACTION_START #struck " plays " #reaction " for fighter " #attacker "'s blow (" #action ")"
#define LOGLINE_HIT_ABSORBED_START "absorbed: fighter "
#define LOGLINE_HIT_ABSORBED(struck, attacker) \
  LOGLINE_HIT_ABSORBED_START #struck " takes fighter " #attacker "'s blow in its own attack"
#define LOGLINE_HIT_FLINCH_START "flinch: fighter "
#define LOGLINE_HIT_FLINCH(struck, motion) LOGLINE_HIT_FLINCH_START #struck " flinches (" #motion ")"
#define LOGLINE_GUARD_START "guard: fighter "
#define LOGLINE_GUARD_SOFTENED(guard, attacker, action, motion) \
  LOGLINE_GUARD_START #guard " guards fighter " #attacker "'s blow (" #action "), softened: " #motion
#define LOGLINE_GUARD_STOPPED(guard, attacker, action) \
  LOGLINE_GUARD_START #guard " stops fighter " #attacker "'s blow (" #action ")"
#define LOGLINE_PAIRED_ACTION_START "paired action: fighter "
#define LOGLINE_PAIRED_ACTION(initiator, partner, action, pairing)                          \
  LOGLINE_PAIRED_ACTION_START #initiator " takes fighter " #partner " into action " #action \
                                         ", pairing " #pairing
// A stage prop's elements and frames (match/tasks/task_objm.cpp).
#define LOGLINE_OBJM_ELEMENTS(elements, nodes, bound) \
#elements " elements over " #nodes " model nodes, " #bound " bound"
#define LOGLINE_OBJM_FRAME_RUNS(frame, note) "frame " #frame " runs" #note
#define LOGLINE_OBJM_FRAME_JUMPS(frame, to) "frame " #frame " jumps to frame " #to
// The skin's painted components, the effect sets and sparks, and the render
// node's batches and stream buffers (render/).
#define LOGLINE_SKIN_COMPONENT "skin: component "
#define LOGLINE_SKIN_PAINTED(component) LOGLINE_SKIN_COMPONENT #component " painted"
#define LOGLINE_SKIN_FIRST_TEXEL "; first texel "
#define LOGLINE_SKIN_LAST_TEXEL ", last texel "
#define LOGLINE_SKIN_PAINTED_LAYERS(component, w, h, layers) \
  LOGLINE_SKIN_PAINTED(component) " from its palette image, " #w " x " #h " texels, " #layers " layers"
#define LOGLINE_EFFECT_SET(set) "effect set " #set ": "
#define LOGLINE_EFFECT_SPARK "effect spark: "
#define LOGLINE_EFFECT_SPARK_ITEM LOGLINE_EFFECT_SPARK "item "
#define LOGLINE_EFFECT_SPARK_AT_JOINT " of slot 0 started at joint slot "
#define LOGLINE_NODE_MORPH_TARGETS(batch, vertices, targets) \
  "render node: batch " #batch " of " #vertices " vertices has " #targets " morph targets"
#define LOGLINE_NODE_STREAM_BUFFER "render node: stream buffer"
// The announcer's layouts, an interrupt overlay and the winner's marks that did
// not come in (screens/ingame/, screens/ingame_screens/result/result_common.cpp).
#define LOGLINE_ANNOUNCER_STATE(layout) "announcer: layout " #layout " state "
#define LOGLINE_ANNOUNCER_SHOWN "shown"
#define LOGLINE_ANNOUNCER_NOTHING "has nothing to show"
#define LOGLINE_INTERRUPT_OVERLAY(kind, state) \
  "in-game flow: interrupt overlay of kind " #kind " opened over state " #state
#define LOGLINE_MARKS_NOT_IN "did not finish coming in"
// The leaderboard's categories and rows, its failed loads, and the online
// menu without a network link (screens/match_control/modesetup/).
#define LOGLINE_LEADERBOARD_NO_ROWS(category) "leaderboard: category " #category " has no rows"
#define LOGLINE_LEADERBOARD_LOAD "leaderboard: the load of category"
#define LOGLINE_LEADERBOARD_LOAD_FAILED(category, step) \
  LOGLINE_LEADERBOARD_LOAD " " #category " failed at step " #step
#define LOGLINE_LEADERBOARD_ROW(category, row) "leaderboard: category " #category " row " #row " "
#define LOGLINE_LEADERBOARD_ROW_SHOWS(category, row) LOGLINE_LEADERBOARD_ROW(category, row) "shows"
#define LOGLINE_LEADERBOARD_ROW_SHOWS_AT(category, row, name, position, rows) \
  LOGLINE_LEADERBOARD_ROW_SHOWS(category, row) " " #name " at position " #position " (" #rows " rows)"
#define LOGLINE_LEADERBOARD_RATIO "ratio \""
#define LOGLINE_LEADERBOARD_RATIO_OF(wins, losses) "\" of " #wins " wins and " #losses " losses"
// The statistics rows the online screens read (screens/frontend/screens/online_screens.cpp).
#define LOGLINE_STATISTICS_ROW(row, rank) "statistics: row " #row " rank " #rank " player "
#define LOGLINE_STATISTICS_NAMED(name) " \"" #name "\" columns "
#define LOGLINE_ONLINE_MENU_NO_LINK "online menu: no network link; on to the front end"
// The renderer's start-up pack from the boot file (screens/services/boot/renderer_start_step.cpp).
#define LOGLINE_BOOT_FILE_RENDERER_PACK \
  "boot file: the renderer's start-up pack and the boot pack table are built from the"
// A request the hub shows: its kind, text id, what it says and its wait mode
// (screens/manager/request_hub.cpp).
#define LOGLINE_REQUEST_HUB_KIND(kind) "request hub: kind " #kind
#define LOGLINE_REQUEST_TEXT(text) "text " #text
#define LOGLINE_REQUEST_TEXT_ID(text) LOGLINE_REQUEST_TEXT(text) " "
#define LOGLINE_REQUEST_HUB_TEXT(kind, text) LOGLINE_REQUEST_HUB_KIND(kind) " " LOGLINE_REQUEST_TEXT(text)
#define LOGLINE_REQUEST_HUB_TEXT_START(kind, text) LOGLINE_REQUEST_HUB_TEXT(kind, text) " "
#define LOGLINE_REQUEST_HUB_SAYS_START(kind, text) LOGLINE_REQUEST_HUB_TEXT_START(kind, text) "\""
#define LOGLINE_REQUEST_HUB_SAYS(kind, text, says) LOGLINE_REQUEST_HUB_SAYS_START(kind, text) #says "\""
#define LOGLINE_REQUEST_WAIT_MODE(mode) "wait mode " #mode
// The judging screen's totals (screens/ingame_screens/result/judging_screen.cpp).
#define LOGLINE_JUDGING_TOTALS(a, b) "; totals " #a " to " #b
// The resource table published (engine/foundation/resource_table_holder.cpp).
#define LOGLINE_RESOURCE_TABLE_PUBLISHED " records published"
// The automatic match that a START ends (title/sequence_switch.cpp).
#define LOGLINE_AUTOMATIC_MATCH_ENDED(pad) LOGLINE_AUTOMATIC_MATCH_START_ON_PAD #pad " ends it"
// The fight resumed, with its round clock (screens/ingame/flow_pause.cpp).
#define LOGLINE_PAUSE_RESUMED_AT LOGLINE_PAUSE_RESUMED " at round clock "
// The record chooser's records and actions taken, its lists and answered
// requests (screens/manager/states/player_record_chooser.cpp).
#define LOGLINE_RECORD_CHOOSER_PICKS(list, n) "record chooser: " #list " " #n " "
#define LOGLINE_RECORD_CHOOSER_TAKEN(list, n) LOGLINE_RECORD_CHOOSER_PICKS(list, n) "taken"
#define LOGLINE_RECORD_CHOOSER_BACK(list) "record chooser: back from the " #list " list"
#define LOGLINE_RECORD_CHOOSER_ANSWERED(request, record) \
  "record chooser: request " #request " about record " #record " answered "
// A file the game could not read, wherever it is named (the boot, the
// records, the stages, the item packs, the sound, the vibration pack ...).
#define LOGLINE_FILE_NOT_READ " could not be read"
// The renderer's start-up pack and its effects (render/services/renderer_boot_pack.cpp).
#define LOGLINE_RENDERER_START_UP_PACK "renderer start-up pack: "
// A content pack that is not loaded (screens/services/tasks/content_pack.cpp).
#define LOGLINE_CONTENT_PACK_NONE_LOADED "; none of its files is loaded"
// A free the engine heap refused (engine/core/engine_heap.cpp).
#define LOGLINE_HEAP_FREE_REFUSED "HeapFree: "
// The vibration pack read, or not (ui/input/vibration_module.cpp).
#define LOGLINE_VIBRATION_START "vibration: "
// The seams the boot installed (title/boot_seams.cpp).
#define LOGLINE_BOOT_SEAMS_INSTALLED " seams installed; empty: "
// The match camera retargeted, on one actor or a pair, and back to its
// default (match/camera/match_camera.cpp).
#define LOGLINE_MATCH_CAMERA_START "match camera: "
#define LOGLINE_CAMERA_RETARGETED_WORDS "retargeted"
#define LOGLINE_CAMERA_PAIR_WORDS "retargeted on a pair"
#define LOGLINE_CAMERA_DEFAULT_WORDS "back to its default"
#define LOGLINE_CAMERA_BY_RULE(rule) " by rule " #rule
#define LOGLINE_CAMERA_RETARGETED(rule) \
  LOGLINE_MATCH_CAMERA_START LOGLINE_CAMERA_RETARGETED_WORDS LOGLINE_CAMERA_BY_RULE(rule)
#define LOGLINE_CAMERA_PAIR_RETARGETED(rule) \
  LOGLINE_MATCH_CAMERA_START LOGLINE_CAMERA_PAIR_WORDS LOGLINE_CAMERA_BY_RULE(rule)
#define LOGLINE_CAMERA_DEFAULT LOGLINE_MATCH_CAMERA_START LOGLINE_CAMERA_DEFAULT_WORDS
// A camera event's blur timed, and its end (match/events/blur_timing.cpp).
#define LOGLINE_BLUR_TIMED(timed, frames, effect) \
  "blur: timed " #timed " for " #frames " frames, its effect " #effect
#define LOGLINE_BLUR_ENDS "blur: ends"
// The ring camera's view once a second of the fight: its eye, its look
// direction and field of view, each fighter's framed feet (x, z) and the
// fade of each of the ring's four corners, or "unfaded" for a corner the
// stage gives no model to fade (match/camera/ring_camera.cpp): "ring camera:
// eye X Y Z looks X Y Z fov F; fighters X Z, X Z; corners A B C D".
#define LOGLINE_RING_CAMERA_VIEW "ring camera: eye "
// The online services' host probes, their reply bytes and the platform
// session's members (online/session_services.cpp,
// online/tasks/session_membership_task.cpp).
#define LOGLINE_ONLINE_SERVICES "online services: "
#define LOGLINE_HOSTS_PROBED(count, outcome) \
  LOGLINE_ONLINE_SERVICES "probing " #count " listed hosts: " #outcome
#define LOGLINE_PROBE_BYTES(bytes, outcome) \
  LOGLINE_ONLINE_SERVICES #bytes " reply bytes for probes of this host: " #outcome
#define LOGLINE_LISTED_HOST(outcome, bytes) \
  LOGLINE_ONLINE_SERVICES "a listed host " #outcome " (" #bytes " reply bytes)"
// An accepted invite's record, handed on or heard by nobody.
#define LOGLINE_ACCEPTED_RECORD_HANDED(outcome) \
  LOGLINE_ONLINE_SERVICES "an accepted invite's record " #outcome
// After it: the round trip the probe measured to that host.
#define LOGLINE_LISTED_HOST_ROUND_TRIP ", round trip "
#define LOGLINE_PLATFORM_CHANGE(change) #change " the platform session"
#define LOGLINE_PLATFORM_MEMBERS_OF(count, where) LOGLINE_ONLINE_SERVICES #count " " #where " member(s) "
#define LOGLINE_PLATFORM_MEMBERS(count, where, change, voice) \
  LOGLINE_PLATFORM_MEMBERS_OF(count, where) LOGLINE_PLATFORM_CHANGE(change) " (voice " #voice ")"
// The lobby's banner and the entry search's card (screens/frontend/screens/).
#define LOGLINE_BANNER_SHOWS(text) "online screens: the banner shows \"" #text "\""
#define LOGLINE_CARD_NAMES(name) "online screens: the card names \"" #name "\""
// An engagement on the ground: its begin, its phases, its stages and its end
// (match/tasks/task_dwmg.cpp).
#define LOGLINE_ENGAGEMENT_START "engagement: "
#define LOGLINE_ENGAGEMENT(fighter, opponent) \
  LOGLINE_ENGAGEMENT_START "fighter " #fighter " against fighter " #opponent ": "
#define LOGLINE_ENGAGEMENT_BEGINS_WORD "begins"
#define LOGLINE_ENGAGEMENT_BEGINS(fighter, opponent, mode) \
  LOGLINE_ENGAGEMENT(fighter, opponent) LOGLINE_ENGAGEMENT_BEGINS_WORD " (" #mode ")"
#define LOGLINE_ENGAGEMENT_STAGE(stage) " (stage " #stage ")"
#define LOGLINE_ENGAGEMENT_PHASE(fighter, opponent, from, to, stage) \
  LOGLINE_ENGAGEMENT(fighter, opponent) #from " -> " #to LOGLINE_ENGAGEMENT_STAGE(stage)
#define LOGLINE_ENGAGEMENT_OVER_IN(fighter, opponent, phase) \
  LOGLINE_ENGAGEMENT(fighter, opponent) "over in the " #phase " phase"
#define LOGLINE_ENGAGEMENT_OVER(fighter, opponent, phase, stage) \
  LOGLINE_ENGAGEMENT_OVER_IN(fighter, opponent, phase) LOGLINE_ENGAGEMENT_STAGE(stage)
// What the engagement starts from: the initiator's rating and its parts
// (the gauge mode) or the counts its stages come at (the scripted one); and
// the two fighters' conditions once its end has put both back to their
// ceilings. The game adds the values.
#define LOGLINE_ENGAGEMENT_RATING(fighter, opponent) LOGLINE_ENGAGEMENT(fighter, opponent) "rating "
#define LOGLINE_ENGAGEMENT_PARTS ", parts "
#define LOGLINE_ENGAGEMENT_STAGES_AT ", stages at the counts "
#define LOGLINE_ENGAGEMENT_CEILINGS(fighter, opponent) \
  LOGLINE_ENGAGEMENT(fighter, opponent) "conditions back to their ceilings: fighter " #fighter " "
// The file cache's start, the copies it checked, the name lists it applied
// and its idle state (screens/services/boot/disk_cache_setup.cpp).
#define LOGLINE_FILE_CACHE(state, copies, lists, idle) \
  "file cache: " #state ", " #copies " copies checked, " #lists " name lists applied, " #idle

// The online part's lines.
#include "engine/core/log_lines_online.h"
