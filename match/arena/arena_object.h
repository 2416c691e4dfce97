// The arena's global object: the stage object whose task list holds the
// stage part tasks. Building the arena belongs to the arena code, which is
// not built yet; this form holds the global whose presence gates the figure
// events.
#pragma once

struct ArenaObjectRecord {
  void* taskList = nullptr;
};

// Null while no arena exists.
inline ArenaObjectRecord* ArenaObject = nullptr;
