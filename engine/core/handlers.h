// The four base classes through which objects take part in the frame:
// frame-phase handlers, frame handlers (game thread), job handlers (job
// workers) and serial handlers. Constructors register, destructors
// unregister; a derived class picks its group and overrides Run.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/dispatcher.h"

// The render thread's id (zero-extended), stored by the render thread when
// it starts; handler destructors on that thread search every update queue.
extern std::atomic<uint64_t> RenderThreadId;

class FramePhaseHandler {
 public:
  // ConstructFramePhaseHandler: joins the main dispatcher's phase list.
  FramePhaseHandler();
  // FramePhaseHandlerDtor.
  virtual ~FramePhaseHandler();
  virtual void OnFrameStart();
  virtual void OnAfterFrameGroups();
  virtual void OnFrameEnd();

  FramePhaseHandler(const FramePhaseHandler&) = delete;
  FramePhaseHandler& operator=(const FramePhaseHandler&) = delete;
};

class FrameHandler {
 public:
  // ConstructFrameHandler: queued on a thread that owns an update queue,
  // else added to the main dispatcher's group when registerFlag is set.
  // initialEnabled 0 registers the handler switched off (for objects built
  // on another thread while frames run).
  explicit FrameHandler(HandlerGroup group, uint32_t registerFlag = 1, uint32_t initialEnabled = 1);
  // DestroyFrameHandler.
  virtual ~FrameHandler();
  // The per-frame work, on the game thread.
  virtual void Run();

  FrameHandler(const FrameHandler&) = delete;
  FrameHandler& operator=(const FrameHandler&) = delete;

  HandlerGroup group;
  std::atomic<uint32_t> enabled{1};
  std::atomic<uint32_t> registered;
};

class JobHandler {
 public:
  explicit JobHandler(HandlerGroup group, uint32_t registerFlag = 1, uint32_t initialEnabled = 1);
  virtual ~JobHandler();
  // The per-frame work, on whichever job worker runs the group.
  virtual void Run();

  JobHandler(const JobHandler&) = delete;
  JobHandler& operator=(const JobHandler&) = delete;

  HandlerGroup group;
  std::atomic<uint32_t> enabled{1};
  std::atomic<uint32_t> registered;
};

class SerialHandler {
 public:
  // ConstructSerialHandler: draws the next serial number (never 0).
  explicit SerialHandler(uint32_t registered = 1);
  // SerialHandlerDtor.
  virtual ~SerialHandler();

  SerialHandler(const SerialHandler&) = delete;
  SerialHandler& operator=(const SerialHandler&) = delete;

  uint64_t serial;
  std::atomic<uint32_t> registered;
};

// Deleting destructors: destroy; bit 0 of flags frees the object's block.
FramePhaseHandler* DeleteFramePhaseHandler(FramePhaseHandler* handler, uint32_t flags);
FrameHandler* DeleteFrameHandler(FrameHandler* handler, uint32_t flags);
JobHandler* DeleteJobHandler(JobHandler* handler, uint32_t flags);
SerialHandler* DeleteSerialHandler(SerialHandler* handler, uint32_t flags);

// Moves a registered handler to the end of another group's list; a queued
// one only takes the new number.
void SetFrameGroup(FrameHandler* handler, HandlerGroup group);
void SetJobGroup(JobHandler* handler, HandlerGroup group);
void UnregisterSerialHandler(SerialHandler* handler);
