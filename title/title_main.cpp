#include "title/title_main.h"

#include "engine/core/log.h"
#include "engine/engine_clock.h"
#include "engine/file_service/file_service.h"
#include "engine/launch_data.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"
#include "title/boot_sequence.h"
#include "title/file_service_port.h"
#include "title/io_service_thread.h"
#include "title/thread_params.h"
#include "title/title_data.h"

GameThread::GameThread(const ThreadParams* params) : EngineThread(params) {}

int GameMain(int, char**) {
  InitEngineClock();
  ReadLaunchData();
  InitEngineLock();
  SetThreadStackBudget(kThreadStackBudgetBytes);

  GameThread thread(GetThreadParams(kGameThreadParams));
  if (thread.threadHandle == nullptr) {
    EngineLog().error("title start: the game thread could not be created; the title ends");
    return 0;
  }
  thread.doneEvent = CreateEvent(nullptr, FALSE, FALSE, kGameThreadDoneEventName);
  if (thread.doneEvent == nullptr) {
    EngineLog().error("title start: the game thread's done event could not be created; the title ends");
    return 0;
  }
  ResumeEngineThread(&thread);
  WaitForSingleObject(thread.doneEvent, INFINITE);
  CloseHandle(thread.doneEvent);
  // The object lives on this stack: let the thread end before it goes.
  WaitForSingleObject(thread.threadHandle, INFINITE);
  // The threads that run to the end of the title end with it.
  EndBootLoaderWait();
  EndIoServiceThread();
  RemoveFileServicePort();
  EndFileServiceThread(gFileService);
  return 0;
}
