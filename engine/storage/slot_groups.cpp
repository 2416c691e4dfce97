// The four groups of numbered slot contents: scan, create, open, close,
// seek with read or write, and the check and clean-up of group D.
#include <cstring>

#include "base/blob.h"
#include "base/utf8.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "engine/text/string_utils.h"
#include "runtime/xapi/xdevice.h"

namespace {

constexpr uint32_t kCreateFlags = 0x812;
constexpr uint32_t kOpenFlags = 3;
constexpr uint32_t kGroupD = 3;

// The 42 is fixed here, so callers must pass a buffer of at least that many bytes. With the
// default formats, slot 7 of group 0 becomes "07.sva".
bool SlotFileName(StorageManager* m, uint32_t group, int32_t n, char* out) {
  return FormatString(out, 42, StorageGroupFileFormat(m, group), n) >= 0;
}

// ScanSlotGroup parses the name built here, so the two must change together. With the default
// formats, slot number 4, prefixMode 1, prefixVariant 0, prefix text "Auto" and slot name "Harbor"
// in group 2 give "05(Auto).Harbor"; prefixMode 0 gives "05-.Harbor".
void BuildDisplayName(StorageManager* m, uint32_t group, WCHAR* out) {
  const auto& services = GetStorageServices();
  char prefix[64] = {};
  if (m->prefixMode == 0)
    FormatString(prefix, sizeof prefix, "%s", storage_data::kPrefixFormatPlain);
  else
    FormatString(
        prefix, sizeof prefix,
        m->prefixVariant ? storage_data::kPrefixFormatBracketed : storage_data::kPrefixFormatParenthesised,
        services.getText(storage_data::kSlotPrefixTextId));
  char description[128] = {};
  if (group == 0) {
    int year = 0, month = 0, day = 0;
    services.getDate(&year, &month, &day);
    bool dayFirst = services.dayBeforeMonth();
    // The two middle fields swap with the date order: 9 March 2031 ends in "09/03/31" with the day
    // first and in "03/09/31" otherwise.
    FormatString(description, sizeof description, storage_data::kDateFormat, m->slotName,
                 dayFirst ? day : month, dayFirst ? month : day, year - 2000);
  } else if (group == 1) {
    FormatString(description, sizeof description, storage_data::kGroupBDescriptionFormat, m->slotName,
                 services.getText(storage_data::kSlotPrefixTextId));
  } else {
    CopyStringSafe(description, sizeof description, m->slotName);
  }
  char display[128] = {};
  FormatString(display, sizeof display, StorageGroupDisplayFormat(m, group), m->slotNumber + 1, prefix,
               description);
  Utf8ToDisplayName(display, out);
}

// UTF-16 display name to UTF-8 (terminated, at most 127 bytes).
void DisplayNameToUtf8(const WCHAR* in, char* out, size_t size) {
  size_t o = 0;
  for (size_t i = 0; i < XCONTENT_MAX_DISPLAYNAME_LENGTH && in[i]; ++i) {
    char buf[4];
    const size_t n = size_t(EncodeUtf8(in[i], buf));
    // A character goes in whole or not at all, and one byte stays free for the terminator: with
    // size 128 and 126 bytes used, a two-byte sequence ends the loop while a one-byte one still
    // fits.
    if (o + n >= size) break;
    std::memcpy(out + o, buf, n);
    o += n;
  }
  out[o] = 0;
}

// Overwrites the manager's slotNumber and does not restore it, so a create or open posted after a
// check or clean-up needs StorageSetSlotNumber again. The last argument is 0 whatever
// directRequested holds.
void OpenCheckSlot(StorageManager* m, int32_t slot) {
  char name[42];
  WCHAR empty[XCONTENT_MAX_DISPLAYNAME_LENGTH] = {};
  m->slotNumber = slot;
  SlotFileName(m, kGroupD, slot, name);
  OpenContent(m, 0, name, empty, kOpenFlags, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
}

}  // namespace

// The slot table is shared by the four groups and cleared by each scan, so it describes only the
// group scanned last.
void ScanSlotGroup(StorageManager* m, uint32_t group) {
  m->deviceData = XDEVICE_DATA{};
  m->current = XCONTENT_DATA{};
  if (m->slotTable) std::memset(m->slotTable, 0, sizeof *m->slotTable);
  bool enumeratorMade = false;
  DWORD r = EnumerateSavedContents(m, m->deviceId, &enumeratorMade);
  // This early return leaves deviceData zeroed, so StorageGetDeviceFreeBytes answers 0 after it.
  if (!enumeratorMade) {
    m->status = r == ERROR_CONTENT_INVALID_ARG_HRESULT ? StorageScanRefused : StorageScanFailed;
    return;
  }
  if (r != 0) {
    // Finding no saved content at all counts as a finished scan with an empty table, not as a
    // failure.
    m->status = r == ERROR_NO_MORE_FILES ? StorageScanDone : StorageScanFailed;
  } else {
    m->status = StorageScanDone;
    const char* format = StorageGroupFileFormat(m, group);
    const char* extension = FindCharN(format, 42, '.');
    for (uint32_t i = 0; extension && m->slotTable && i < m->enumCount; ++i) {
      const XCONTENT_DATA& rec = m->enumBuffer[i];
      char fileName[XCONTENT_MAX_FILENAME_LENGTH + 1] = {};
      // The record's name may fill its whole field without a terminator; the extra zeroed byte
      // ends the copy.
      std::memcpy(fileName, rec.szFileName, XCONTENT_MAX_FILENAME_LENGTH);
      const char* dot = FindCharN(fileName, XCONTENT_MAX_FILENAME_LENGTH, '.');
      // The listing is not limited to one group, hence the comparison from the dot on: with the
      // default formats a scan of group 0 keeps "07.sva" and passes over "07.svb".
      if (!dot || CompareStrings(dot, extension) != 0) continue;
      // The slot number comes from the device's data: two digits, 0 to 229.
      if (fileName[0] < '0' || fileName[0] > '9' || fileName[1] < '0' || fileName[1] > '9') continue;
      uint32_t k = uint32_t(10 * (fileName[0] - '0') + (fileName[1] - '0'));
      if (k >= storage_data::kSlotTableEntries) continue;
      m->slotTable->present[k] = 1;
      // The flags carry the prefix choice back: a plain prefix gives 0 and 1, '(' gives 1 and 1,
      // '[' gives 1 and 0. So flagA mirrors a nonzero prefixMode, and a zero flagB a nonzero
      // prefixVariant.
      m->slotTable->flagA[k] = 0;
      m->slotTable->flagB[k] = 1;
      char display[128];
      DisplayNameToUtf8(rec.szDisplayName, display, sizeof display);
      // The buffer is not initialised past its terminator, so bytes 0 and 1 are tested before byte
      // 2 is looked at.
      if (display[0] && display[1] && display[2] == '(') {
        m->slotTable->flagA[k] = 1;
        m->slotTable->flagB[k] = 1;
      } else if (display[0] && display[1] && display[2] == '[') {
        m->slotTable->flagA[k] = 1;
        m->slotTable->flagB[k] = 0;
      }
      const char* afterDot = FindCharN(display, sizeof display, '.');
      CopyStringSafe(m->slotTable->names[k], 128, afterDot ? afterDot + 1 : "");
    }
  }
  // Reached after an empty or failed listing too; a failure here replaces StorageScanDone.
  if (XamContentGetDeviceData(m->deviceId, &m->deviceData) != 0) m->status = StorageScanFailed;
}

// On success the content stays open for the write requests, and a close request has to follow.
void CreateSlotContent(StorageManager* m, uint32_t group) {
  char name[42];
  SlotFileName(m, group, m->slotNumber, name);
  WCHAR display[XCONTENT_MAX_DISPLAYNAME_LENGTH];
  BuildDisplayName(m, group, display);
  if (XamContentGetDeviceState(m->deviceId, nullptr) != 0) {
    m->status = StorageWriteDeviceGone;
    return;
  }
  // Group 1 gets read access as well, so SeekAndRead can also work on a content that was just
  // created.
  uint32_t access = group == 1 ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_WRITE;
  if (OpenContent(m, 1, name, display, kCreateFlags, access, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                  m->directRequested))
    m->status = StorageWritten;
}

void OpenSlotContent(StorageManager* m, uint32_t group) {
  char name[42];
  SlotFileName(m, group, m->slotNumber, name);
  WCHAR empty[XCONTENT_MAX_DISPLAYNAME_LENGTH] = {};
  if (XamContentGetDeviceState(m->deviceId, nullptr) != 0) {
    m->status = StorageReadDeviceGone;
    return;
  }
  uint32_t attributes = group == 1 ? 0x60000080u : FILE_ATTRIBUTE_NORMAL;
  if (!OpenContent(m, 0, name, empty, kOpenFlags, GENERIC_READ, OPEN_EXISTING, attributes,
                   m->directRequested))
    return;
  if (m->directOpen) {
    if (GetContentFileSize(m)) {
      m->status = StorageReadDone;
    } else {
      // CloseSlotContent sets StorageReadDone when the close succeeds, which would hide that the
      // size could not be read, so the failure is carried across it.
      uint32_t failure = m->status;
      CloseSlotContent(m);
      m->status = failure;
    }
  } else {
    m->status = StorageReadDone;
  }
}

// One close serves all groups because the manager holds a single open file. The slot number goes
// back to -1 even when the close fails, so it must be set again before the next create or open.
void CloseSlotContent(StorageManager* m) {
  if (CloseContent(m) && m->requestCode != kStorageCloseIgnoringFailure)
    m->status = m->openMode == 1 ? StorageWritten : StorageReadDone;
  m->slotNumber = -1;
}

// The offset counts from the start of the file. A failed seek skips the write, and StorageWritten
// is set only when both steps succeed.
void SeekAndWrite(StorageManager* m) {
  if (SeekContentFile(m, 0, m->seekOffset) && WriteContentFile(m, m->writeBuffer, m->writeSize))
    m->status = StorageWritten;
}

void SeekAndRead(StorageManager* m) {
  if (SeekContentFile(m, 0, m->seekOffset) && ReadContentFile(m, m->readBuffer, m->readSize))
    m->status = StorageReadDone;
}

// Needs the table of a group 3 scan and a read buffer sized for the record. It marks a slot 0 when
// absent, 1 when corrupt or refused by the record check, 2 when the close failed after a good
// read, and 3 when good, with valueA and valueB filled. DeleteUnreadableSlots acts on 1 alone.
void CheckSlotGroup(StorageManager* m) {
  SlotCheckMarks* marks = m->slotMarks;
  for (uint32_t i = 0; marks && m->slotTable && i < storage_data::kCheckedSlots; ++i) {
    if (!m->slotTable->present[i]) {
      marks->state[i] = 0;
      continue;
    }
    m->status = StorageRunning;
    OpenCheckSlot(m, int32_t(i));
    if (m->fileHandle == INVALID_HANDLE_VALUE) {
      if (m->status == StorageCorrupt) {
        marks->state[i] = 1;
        continue;
      }
      // Any other open failure ends the pass; this slot and the later ones keep the marks they had
      // before the call.
      break;
    }
    if (!ReadContentFile(m, m->readBuffer, m->readSize)) {
      if (m->status == StorageReadDeviceGone) break;
      if (m->status == StorageCorrupt) marks->state[i] = 1;
      CloseContent(m);
      continue;
    }
    const auto* data = static_cast<const uint8_t*>(m->readBuffer);
    if (!GetStorageServices().stateRecordCheck(data, m->readSize)) {
      marks->state[i] = 1;
      CloseContent(m);
      continue;
    }
    if (!CloseContent(m)) {
      marks->state[i] = 2;
      continue;
    }
    marks->state[i] = 3;
    auto word = [&](uint32_t w) {
      // Word 3 is bytes 12 to 15, so it needs a readSize of at least 16 and counts as 0 below
      // that.
      if (m->readSize < 4 * (w + 1)) return 0u;
      return LoadBE32(data + 4 * w);
    };
    marks->valueA[i] = word(3);
    marks->valueB[i] = word(4);
  }
  m->status = StorageReadDone;
}

// Works from the marks of an earlier CheckSlotGroup and stops at the first slot that cannot be
// opened, closed or deleted, leaving later ones in place. With nothing marked it still ends in
// StorageDeleted.
void DeleteUnreadableSlots(StorageManager* m) {
  SlotCheckMarks* marks = m->slotMarks;
  for (uint32_t i = 0; marks && i < storage_data::kCheckedSlots; ++i) {
    if (marks->state[i] != 1) continue;
    m->status = StorageRunning;
    OpenCheckSlot(m, int32_t(i));
    uint32_t s = m->status;
    // StorageCorrupt is let through because a corrupt open is one of the reasons a slot was
    // marked.
    if (s != StorageRunning && s != StorageReadDone && s != StorageCorrupt) {
      m->status = StorageWriteFailed;
      return;
    }
    if (!CloseContent(m)) {
      m->status = StorageWriteFailed;
      return;
    }
    DeleteContent(m);
    if (m->status != StorageDeleted) return;
    m->status = StorageRunning;
  }
  m->status = StorageDeleted;
}
