#include "title/title_main.h"

#include <atomic>
#include <string>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/engine_clock.h"
#include "engine/file_service/file_service.h"
#include "engine/launch_data.h"
#include "runtime/logging.h"
#include "runtime/title_exit.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"
#include "title/boot_sequence.h"
#include "title/file_service_install.h"
#include "title/io_service_thread.h"
#include "title/thread_params.h"
#include "title/title_data.h"

namespace {
// Written by the thread that fails, read after the title's threads ended.
std::atomic<uint32_t> gTitleExitStatus{0};
}  // namespace

GameThread::GameThread(const ThreadParams* params) : EngineThread(params) {}

void ReportTitleStartFailure(const char* step) {
  gTitleExitStatus.store(kTitleStartFailedStatus);
  EngineLog().flush();
  zorn::ShowSimpleMessageBox(zorn::kMessageBoxError,
                             std::string(LOGLINE_GAME_COULD_NOT_START) + step + LOGLINE_GAME_WILL_CLOSE);
}

uint32_t TitleExitStatus() { return gTitleExitStatus.load(); }

int GameMain(int, char**) {
  gTitleExitStatus.store(0);
  InitEngineClock();
  ReadLaunchData();
  InitEngineLock();
  SetThreadStackBudget(kThreadStackBudgetBytes);

  GameThread thread(GetThreadParams(kGameThreadParams));
  if (thread.threadHandle == nullptr) {
    EngineLog().error("title start: the game thread could not be created; the title ends");
    ReportTitleStartFailure("game thread");
    return 0;
  }
  thread.doneEvent = CreateEvent(nullptr, FALSE, FALSE, kGameThreadDoneEventName);
  if (thread.doneEvent == nullptr) {
    EngineLog().error("title start: the game thread's done event could not be created; the title ends");
    ReportTitleStartFailure("game thread's done event");
    return 0;
  }
  ResumeEngineThread(&thread);
  WaitForSingleObject(thread.doneEvent, INFINITE);
  CloseHandle(thread.doneEvent);
  // The object lives on this stack: let the thread end before it goes.
  WaitForSingleObject(thread.threadHandle, INFINITE);
  // The threads that run to the end of the title end with it. A start-up
  // that failed after the graphics device came up leaves the boot loader
  // reading through the file service: it is waited for before that service
  // goes, so it never reads on while the program shuts down.
  JoinBootLoader();
  EndIoServiceThread();
  RemoveFileServicePort();
  EndFileServiceThread(gFileService);
  // The title's own shutdown is over: a close's hard exit may come now (and
  // ends this thread too, so that nothing runs beside it).
  zorn::MarkTitleExitReady();
  if (zorn::TitleExitRequested())
    for (;;) Sleep(INFINITE);
  return 0;
}
