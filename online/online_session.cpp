#include "online/online_session.h"

uint32_t IsOnlineSessionObjectPresent() { return 0; }

uint32_t OnlineSessionActive() { return 0; }

void OnlineFrontEndFrame() {}
