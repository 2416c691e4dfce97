// Values of the title's boot and main loop that live in the game's data
// image and are not given: thread parameters, event and barrier names, heap
// names, the boot file, the sequence names, the screen table's length and
// the notification overlay's image and colours.
#pragma once

#include <cstdint>

// Thread stacks, processors and priorities per ThreadParams entry. The
// engine threads' stacks add up to 0x140000, inside the 0x180000 budget.
struct ThreadParamsValues {
  uint32_t stackSize;
  uint32_t processor;
  int32_t priority;
  const char* eventName;
};
inline constexpr uint32_t kThreadParamsCount = 11;
inline constexpr ThreadParamsValues kThreadParamsValues[kThreadParamsCount] = {
    {0x40000, 0, 0, "GameThread"},      // 0 game thread
    {0x20000, 4, 0, "IoService"},       // 1 I/O service thread (stack not from the budget)
    {0x20000, 3, 0, "GraphicsLoader"},  // 2 graphics resource loader
    {0x10000, 3, 0, "Unused3"},         // 3 not used by the engine core
    {0x10000, 5, 0, "RenderService"},   // 4 render-side service thread
    {0x40000, 2, 1, "RenderThread"},    // 5 render thread
    {0x20000, 0, 0, "JobWorker0"},      // 6 job worker 0
    {0x20000, 1, 0, "JobWorker1"},      // 7 job worker 1
    {0x10000, 4, 0, "FileService"},     // 8 file service
    {0x10000, 5, 0, "StorageManager"},  // 9 storage-device manager
    {0x20000, 3, 0, "CmifManager"},     // 10 CMIF/CMWO manager
};

// The title main's done event.
inline constexpr char kGameThreadDoneEventName[] = "GameThreadDone";
// The I/O service thread's event.
inline constexpr char kIoServiceEventName[] = "IoServiceThread";

// Frame barrier names of the participants.
inline constexpr char kGameThreadBarrierName[] = "game";
inline constexpr char kLoaderBarrierName[] = "loader";
inline constexpr char kRenderServiceBarrierName[] = "rservice";
// Job workers: the format takes the worker index.
inline constexpr char kJobWorkerBarrierFormat[] = "worker%u";
// The two job workers (thread parameters 6 and 7).
inline constexpr uint32_t kJobWorkerCount = 2;
inline constexpr uint32_t kBarrierNameBytes = 32;

// Group count of each job worker.
inline constexpr uint32_t kJobWorkerGroupCount = 93;

// The twenty heap names, in the order NameHeaps gives them, and the heaps
// they name.
inline constexpr uint32_t kNamedHeapCount = 20;
inline constexpr uint32_t kNamedHeapIndices[kNamedHeapCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                                10, 16, 29, 37, 40, 38, 42, 17, 25, 47};
inline constexpr const char* kHeapNames[kNamedHeapCount] = {
    "main",  "data",  "render", "sound", "motion", "record", "cue",   "setup",  "pack", "system",
    "stage", "scene", "sceneB", "font",  "svc40",  "font2",  "svc42", "sceneA", "objs", "last"};

// The boot pack the boot loader reads while the boot goes on.
inline constexpr char kBootFileName[] = "game:\\boot.pak";
// Open flags of the boot file: read-only, existing, unbuffered.
inline constexpr uint32_t kBootFileOpenFlags = 4;

// Names of the sequences built by the engine core.
inline constexpr char kScreenTableSequenceName[] = "ScreenTable";
inline constexpr char kTransitionSequenceName[] = "Transition";

// The float the id-4 sequence E hands to the online root before it builds.
inline constexpr float kFrontEndSequenceEValue = 1.0f;

// Screens of the id-2 sequence on the sample data: the boot screen runs
// this many frames before the table moves on.
inline constexpr uint32_t kBootScreenFrames = 120;

// The constant the relaunch hands to the front-buffer copy: 1, the picture
// copied as it is.
inline constexpr float kRelaunchFrontBufferConstant = 1.0f;

// The notification overlay dims the picture under its message: black, far
// from transparent, so the message reads over any scene.
inline constexpr int32_t kOverlayDimColour[4] = {0, 0, 0, 200};
// The dimming quad covers the whole 1280 x 720 picture.
inline constexpr float kOverlayDimPosition[2] = {0.0f, 0.0f};
inline constexpr float kOverlayDimSize[2] = {1280.0f, 720.0f};
// The overlay's message image (256 pixels wide, the four messages stacked)
// as the overlay registry names it; the lookup lower-cases it.
inline constexpr char kOverlayMessageImageName[16] = "SysMessage";

// The status the title's start routine ends the title with when its
// start-up failed: 1, the process's usual "failed" exit code.
inline constexpr uint32_t kTitleStartFailedStatus = 1;

// The routine codes of the routine table in the game data (boot pack entry
// 6010), which names, by launch kind, the routine that ends the title's
// start-up chain. Ours: one per sequence switch routine and the automatic
// match.
enum RoutineCode : int32_t {
  kRoutineSwitchToFrontEnd = 1,
  kRoutineSwitchToMatchSession = 2,
  kRoutineSwitchToOnlineMenuTransition = 3,
  kRoutineSwitchToMatchSessionTransition = 4,
  kRoutineStartAutomaticMatch = 5,
};

// A close that finds a save of the game under way (or a match's result on
// its way to one: title/close_of_the_loop.h) runs frames on until the
// save's write has been performed (some 2 s of notices at 60 frames a
// second, 3 s more for a bout still to count its result), for at most this
// long on the host's clock from the close; the shell's wait for the title
// grows by as much.
inline constexpr uint32_t kCloseSaveWaitMs = 10'000;
