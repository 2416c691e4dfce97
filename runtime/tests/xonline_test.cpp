// The platform's presence service, its record enumerators and the session
// service's searches: records in id order with their session ids, the size
// a search needs answered before anything is sent, and the scripted
// service's results block.
#include "runtime/xapi/xonline.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xsession_search.h"

namespace {

// Drives the presence and session-search calls against process-wide state, so the fixture clears
// that state around each test to keep one test's sessions out of the next. Both tests script the
// service, learn the buffer size, pass a buffer with an OVERLAPPED and then read big-endian fields
// back out of it. The enumerator's records are read as soon as XEnumerate returns, while a
// search's results are read only after PollMessageRequests has run.
class XOnlineTest : public ::testing::Test {
 protected:
  XOnlineTest() {
    zorn::xapi::ResetPresenceForTests();
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetPendingOperations();
  }
  ~XOnlineTest() override {
    zorn::xapi::ResetPresenceForTests();
    zorn::xapi::ResetMiscForTests();
  }
};

TEST_F(XOnlineTest, ThePresenceEnumeratorHandsOutOneRecordPerIdWithItsSession) {
  const uint8_t session[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Only id 22 gets a session, so record 0 must show a zero session byte and record 1 must end its
  // session id with 8.
  zorn::xapi::SetPresenceSession(22, session);
  const uint64_t ids[2] = {11, 22};
  DWORD size = 0;
  HANDLE e = nullptr;
  ASSERT_EQ(XPresenceCreateEnumerator(0, 2, ids, 0, &size, &e), 0u);
  EXPECT_EQ(size, 2 * kXPresenceRecordBytes);
  std::vector<uint8_t> buffer(size);
  OVERLAPPED o{};
  // The call answers pending although the result is already in place: Internal 0 is success, and
  // InternalHigh 2 counts records, not bytes.
  ASSERT_EQ(XEnumerate(e, buffer.data(), size, nullptr, &o), DWORD(ERROR_IO_PENDING));
  EXPECT_EQ(o.Internal, 0u);
  EXPECT_EQ(o.InternalHigh, 2u);
  EXPECT_EQ(LoadBE64(buffer.data()), 11u);
  EXPECT_EQ(LoadBE64(buffer.data() + kXPresenceRecordBytes), 22u);
  EXPECT_EQ(buffer[kXPresenceSessionIdOffset], 0u);
  EXPECT_EQ(buffer[kXPresenceRecordBytes + kXPresenceSessionIdOffset + 7], 8u);
  // The first call took both records, so this one, made without an OVERLAPPED, returns the end of
  // the list directly.
  DWORD items = 0;
  EXPECT_EQ(XEnumerate(e, buffer.data(), size, &items, nullptr), DWORD(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(CloseHandle(e));
  EXPECT_EQ(XPresenceCreateEnumerator(0, 0, ids, 0, &size, &e), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(XPresenceCreateEnumerator(4, 2, ids, 0, &size, &e), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(XOnlineTest, SearchesAnswerTheirSizeFirstAndTheScriptedServiceWritesItsResults) {
  zorn::xapi::ScriptedSession s;
  s.id[0] = 0x42;
  s.filledPublic = 1;
  s.openPublic = 3;
  s.contexts = {{0x10, 7}};
  zorn::xapi::ScriptedProperty text;
  text.id = 0x40000001;
  text.type = kPlatformTypeText;
  // Two big-endian 16-bit characters: four bytes here, but a length of 2 at p + 16 below, with 'h'
  // in the second byte of the text.
  text.data = {0, 'h', 0, 'i'};
  s.properties = {text};
  zorn::xapi::SetScriptedSessions({s});
  zorn::xapi::SetSessionServiceScripted(true);
  DWORD size = 0;
  const uint8_t ids[8] = {0x42};
  EXPECT_EQ(XSessionSearchByIds(1, ids, 0, &size, 0, nullptr), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, SessionSearchBytes(1));
  EXPECT_TRUE(zorn::xapi::RecordedMessages().empty());  // nothing sent for the size
  // The 0xEE fill makes a field the service left unwritten fail the checks. The vector must not be
  // resized while its block is registered.
  std::vector<uint8_t> buffer(size, 0xEE);
  const uint32_t handle = zorn::xapi::RegisterMessageBlock(buffer.data(), buffer.size());
  OVERLAPPED o{};
  ASSERT_EQ(XSessionSearchByIds(1, ids, 0, &size, handle, &o), DWORD(ERROR_IO_PENDING));
  zorn::xapi::PollMessageRequests();
  EXPECT_EQ(o.Internal, 0u);
  ASSERT_EQ(LoadBE32(buffer.data()), 1u);
  // Offsets in the block count from the start of the buffer, not from the record holding them, so
  // each is added to buffer.data().
  const uint32_t first = LoadBE32(buffer.data() + 4);
  const uint8_t* r = buffer.data() + first;
  EXPECT_EQ(r[0], 0x42);
  EXPECT_EQ(LoadBE32(r + 60), 3u);
  EXPECT_EQ(LoadBE32(r + 68), 1u);
  ASSERT_EQ(LoadBE32(r + 76), 1u);
  ASSERT_EQ(LoadBE32(r + 80), 1u);
  const uint8_t* p = buffer.data() + LoadBE32(r + 84);
  EXPECT_EQ(LoadBE32(p), 0x40000001u);
  EXPECT_EQ(p[8], kPlatformTypeText);
  EXPECT_EQ(LoadBE32(p + 16), 2u);
  EXPECT_EQ(buffer[LoadBE32(p + 20) + 1], 'h');
  // The extra 4 steps over the context's id to its value.
  EXPECT_EQ(LoadBE32(buffer.data() + LoadBE32(r + 88) + 4), 7u);
  zorn::xapi::ReleaseMessageBlock(handle);

  // A filter search finds only the sessions whose contexts match every filter.
  std::vector<uint8_t> contexts(8);
  StoreBE32(contexts.data(), 0x10);
  // The scripted session holds 7 for context 0x10, so asking for 8 must leave a count of zero.
  StoreBE32(contexts.data() + 4, 8);
  const uint32_t ctx = zorn::xapi::RegisterMessageBlock(contexts.data(), contexts.size());
  std::vector<uint8_t> results(SessionSearchBytes(4), 0xEE);
  const uint32_t out = zorn::xapi::RegisterMessageBlock(results.data(), results.size());
  size = DWORD(results.size());
  OVERLAPPED f{};
  ASSERT_EQ(XSessionSearch(1, 0, 4, 1, 0, 1, 0, ctx, &size, out, &f), DWORD(ERROR_IO_PENDING));
  zorn::xapi::PollMessageRequests();
  EXPECT_EQ(LoadBE32(results.data()), 0u);
  EXPECT_EQ(XSessionSearch(1, 0, 0, 1, 0, 0, 0, 0, &size, out, &f), DWORD(ERROR_INVALID_PARAMETER));
  zorn::xapi::ReleaseMessageBlock(ctx);
  zorn::xapi::ReleaseMessageBlock(out);
}

}  // namespace
