// The render side as the title's boot, frame loop and shutdown drive it:
// the render thread (master of the frame barrier), the graphics resource
// loader and the render-side service thread, the graphics device hand-over,
// the end-of-frame record, the job workers' render hooks and the render
// side's between-frame steps.
#pragma once

#include <cstdint>

class FrameBarrier;
class JobWorker;

// The display parameters of the video boot (eight words).
void SetDisplayParams(const uint32_t words[8]);
// Video boot: display parameters, the render thread object, the renderer,
// its contexts, the service thread and the loader (threads suspended; the
// calling thread holds the graphics device). 0 when it failed (logged).
uint32_t BootRenderSide(uint64_t gameThreadId);
// True once the render thread has created the graphics device.
bool GraphicsDeviceReady();
// Names the I/O service thread to the graphics device.
void SetDeviceIoThread(uint32_t threadId);
// Gives the device up, starts the render thread and registers and starts
// the loader and the service thread with the barrier.
void StartRenderThreads(FrameBarrier* barrier);
// The end-of-frame record into the render command stream.
void PostEndOfFrame(void* scratch);
// The frame time of the display timing block.
float DisplayFrameTime();
// The render side's between-frame steps (service swap, loader step, render
// thread step), on the barrier master between frames.
void RenderServiceSwapStep();
void RenderLoaderFrameStep();
void RenderThreadFrameStep();
// The game thread, before its update: the service halves of the frame have
// run once it returns (render/render_service.h, FinishServicePass).
void FinishRenderServicePass();
// The job-worker pool's group hooks and the workers' render hooks.
uint32_t WorkerGroupBeginHook(uint32_t group, uint32_t workerIndex);
void WorkerGroupEndHook(uint32_t group, uint32_t workerIndex);
void WorkerRenderThreadInit(JobWorker* worker);
void WorkerRenderFrameBegin(JobWorker* worker);
// Stops the render threads at a frame boundary and waits for them; the
// calling thread must still be a barrier participant.
void StopRenderSide();
// Frees the render side's objects (threads already stopped).
void ShutdownRenderSide();
