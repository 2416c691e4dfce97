#include "online/online_session.h"

OnlineSessionObject* gOnlineSessionObject = nullptr;

uint32_t IsOnlineSessionObjectPresent() { return gOnlineSessionObject != nullptr ? 1 : 0; }

uint32_t OnlineSessionActive() {
  const OnlineSessionObject* session = gOnlineSessionObject;
  return session != nullptr ? session->activeWord : 0;
}

uint32_t OnlineSessionHoldWord() {
  const OnlineSessionObject* session = gOnlineSessionObject;
  return session != nullptr ? session->holdWord : 0;
}

void OnlineFrontEndFrame() {}
