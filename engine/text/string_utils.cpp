/*
 * Provides string operations for NUL-terminated bytes: copying, appending, comparing, searching,
 * formatting and replacing. The size-checked copy and append functions report a result code and
 * leave the destination untouched when they fail. Formatting first walks the conversions with
 * FormatConversionScanner to inspect the arguments, then writes to a local buffer and copies the
 * result out through CopyStringSafe if it fits.
 */
#include "engine/text/string_utils.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kFormatBufferSize = 1024;

// Makes bytes from 0x80 up compare as negative, below ASCII, whether or not the platform's plain
// char is signed.
int32_t SignedChar(char c) { return int32_t(static_cast<signed char>(c)); }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
int LowerByte(char c) { return std::tolower(static_cast<unsigned char>(c)); }

}  // namespace

int32_t CopyStringSafe(char* dst, int32_t dstSize, const char* src) {
  if (!dst) return kCopyNullArgument;
  // The size is tested before the source, so a null source with size 0 reports no room.
  if (dstSize == 0) return kCopyNoRoom;
  if (!src) return kCopyNullArgument;
  size_t len = std::strlen(src);
  // The sign is tested before the cast, as a negative size would turn into a huge one. With size
  // 4, "abc" fits and "abcd" is refused.
  if (dstSize > 0 && len < size_t(dstSize)) {
    std::memcpy(dst, src, len + 1);
    return kCopyDone;
  }
  return kCopyNoRoom;
}

int32_t CopyStringSafeN(char* dst, uint32_t dstSize, const char* src, uint32_t maxCount) {
  if (!dst) return kCopyNullArgument;
  if (dstSize == 0) return kCopyNoRoom;
  if (!src) return kCopyNullArgument;
  // Reads at most maxCount bytes, so the source needs no terminator within that range. The copy
  // therefore writes its own.
  size_t len = strnlen(src, maxCount);
  if (len < dstSize) {
    std::memcpy(dst, src, len);
    dst[len] = 0;
    return kCopyDone;
  }
  return kCopyNoRoom;
}

int32_t StringLengthChecked(uint32_t* outLength, const char* text) {
  if (!outLength || !text) return kCopyNullArgument;
  *outLength = uint32_t(std::strlen(text));
  return kCopyDone;
}

int32_t AppendStringSafe(char* dst, int32_t dstSize, const char* src) {
  if (!dst) return kCopyNullArgument;
  if (dstSize == 0) return kCopyNoRoom;
  if (!src) return kCopyNullArgument;
  uint32_t slen = 0;
  if (int32_t r = StringLengthChecked(&slen, src)) return r;
  // The destination must already hold a terminated text.
  size_t dlen = std::strlen(dst);
  // Strictly less leaves room for the terminator: 3 characters plus 4 need a size of 8.
  if (dstSize > 0 && dlen + slen < size_t(dstSize)) {
    std::memcpy(dst + dlen, src, size_t(slen) + 1);
    return kCopyDone;
  }
  return kCopyNoRoom;
}

int32_t CompareStrings(const char* a, const char* b) {
  // Null sorts before any text. As this is tested first, two nulls also answer -1.
  if (!a) return -1;
  if (!b) return 1;
  for (;; ++a, ++b) {
    if (*a != *b) return SignedChar(*a) < SignedChar(*b) ? -1 : 1;
    if (*a == 0) return 0;
  }
}

int32_t CompareStringsN(const char* a, const char* b, uint32_t count) {
  if (!a) return -1;
  if (!b) return 1;
  for (uint32_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return SignedChar(a[i]) < SignedChar(b[i]) ? -1 : 1;
    if (a[i] == 0) return 0;
  }
  // Equal over the whole count; a count of 0 also ends here.
  return 0;
}

int32_t CompareStringsNoCase(const char* a, const char* b) {
  if (!a) return -1;
  if (!b) return 1;
  for (int i = 0; i < 1024; ++i) {
    if (a[i] == 0) return b[i] == 0 ? 0 : -1;
    if (b[i] == 0) return 1;
    // Only A to Z are folded, so the result does not depend on the locale, and accented letters
    // keep their case.
    int32_t ca = SignedChar(FoldAscii(a[i]));
    int32_t cb = SignedChar(FoldAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Texts equal over the whole compared length count as "greater" on purpose.
  return 1;
}

const char* FindCharN(const char* text, uint32_t maxCount, char ch) {
  if (!text) return nullptr;
  for (uint32_t i = 0; i < maxCount; ++i) {
    // Tested before the match, so a search for the 0 character finds nothing.
    if (text[i] == 0) return nullptr;
    if (text[i] == ch) return text + i;
  }
  return nullptr;
}

void CopyName16(Name16* dst, const char* src) {
  if (!dst) return;
  // Clearing first leaves zeros behind the copied characters. A name is cut at 15, and a null
  // source gives the empty name.
  std::memset(dst->text, 0, sizeof dst->text);
  if (!src) return;
  for (int i = 0; i < 15 && src[i]; ++i) dst->text[i] = src[i];
}

void LowerName16(Name16* name) {
  if (!name) return;
  for (int i = 0; i < 15; ++i) {
    if (name->text[i] == 0) break;
    name->text[i] = char(LowerByte(name->text[i]));
  }
}

// Finds the next conversion and answers a kind that tells which argument type it takes, with next
// set just behind it. For "%08.3f m" the kind is 9 and next points at " m". At the end of the
// text, or at a letter it does not know, it answers 15 and next stays null.
int32_t FormatConversionScanner(const char* scan, const char** next) {
  if (next) *next = nullptr;
  if (!scan || *scan == 0) return 15;
  const char* p = scan;
  for (;;) {
    while (*p && *p != '%') ++p;
    if (*p == 0) return 15;
    ++p;
    while (*p && ((*p >= '0' && *p <= '9') || *p == '.')) ++p;
    if (*p == 0) return 15;
    int c = LowerByte(p[0]);
    int n = p[1] ? LowerByte(p[1]) : 0;
    // Looks at the third byte only when the second is not the terminator, so it never reads past
    // the text.
    int nn = (p[1] && p[2]) ? LowerByte(p[2]) : 0;
    int kind = -1;
    const char* end = p + 1;
    switch (c) {
      case 'd':
      case 'i':
        kind = 0;
        break;
      case 'u':
        kind = 1;
        break;
      case 'h':
        // This lies past the terminator when the text ends at the 'h', but end is used only once a
        // kind is set, which takes a second letter.
        end = p + 2;
        if (n == 'd' || n == 'i')
          kind = 2;
        else if (n == 'o' || n == 'u' || n == 'x')
          kind = 3;
        else if (n == 'c')
          kind = 7;
        else if (n == 's')
          kind = 11;
        break;
      case 'l':
        end = p + 2;
        if (n == 'd' || n == 'i')
          kind = 4;
        else if (n == 'o' || n == 'u' || n == 'x')
          kind = 5;
        else if (n == 'c')
          kind = 8;
        else if (n == 'f')
          kind = 10;
        else if (n == 's')
          kind = 11;
        else if (nn == 'l') {
          kind = 6;
          end = p + 3;
        }
        break;
      case 'c':
        kind = 7;
        break;
      case 'a':
      case 'e':
      case 'f':
      case 'g':
        kind = 9;
        break;
      case 'n':
      case 'p':
        kind = 11;
        break;
      case 'x':
        kind = 12;
        break;
      case 'o':
        kind = 13;
        break;
      case 's':
        kind = 14;
        break;
      default:
        return 15;
    }
    if (kind < 0) continue;  // resume the search for '%' at the modifier
    if (next) *next = end;
    return kind;
  }
}

int32_t FormatStringV(char* dst, uint32_t dstSize, const char* format, va_list args) {
  if (!dst || dstSize == 0 || !format) return -1;
  // Formats that do not fit the working buffer are refused.
  if (std::strlen(format) >= kFormatBufferSize) return -1;

  // Walk the conversions once, taking each argument, so that a null text
  // argument is refused before anything is formatted.
  va_list walk;
  // An argument list can be walked only once, and vsnprintf still needs args from its start.
  va_copy(walk, args);
  const char* scan = format;
  bool nullText = false;
  for (;;) {
    const char* next = nullptr;
    int32_t kind = FormatConversionScanner(scan, &next);
    if (kind == 15 || !next) break;
    switch (kind) {
      // In a variable argument list char and short arrive as int, and float as double. Each
      // argument must be taken with its promoted type, or the ones after it are misread.
      case 0:
      case 1:
      case 2:
      case 3:
      case 7:
      case 12:
      case 13:
        (void)va_arg(walk, int);
        break;
      case 4:
      case 5:
        (void)va_arg(walk, long);
        break;
      case 6:
        (void)va_arg(walk, long long);
        break;
      case 8:
        (void)va_arg(walk, unsigned int);
        break;
      case 9:
      case 10:
        (void)va_arg(walk, double);
        break;
      case 11:
        (void)va_arg(walk, void*);
        break;
      case 14:
        if (va_arg(walk, const char*) == nullptr) nullText = true;
        break;
      default:
        break;
    }
    if (nullText) break;
    scan = next;
  }
  va_end(walk);
  if (nullText) return -1;

  // Formatting here first keeps the destination unchanged on failure and lets it be one of the
  // text arguments itself.
  char work[kFormatBufferSize];
  int n = std::vsnprintf(work, sizeof work, format, args);
  // A result of 1024 or more characters did not fit the working buffer.
  if (n < 0 || uint32_t(n) >= kFormatBufferSize || uint32_t(n) >= dstSize) return -1;
  // CopyStringSafe takes a signed size, so a larger one is capped; otherwise it would turn
  // negative and be refused.
  if (CopyStringSafe(dst, int32_t(dstSize > 0x7FFFFFFFu ? 0x7FFFFFFFu : dstSize), work) != kCopyDone)
    return -1;
  return n;
}

int32_t FormatString(char* dst, uint32_t dstSize, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int32_t r = FormatStringV(dst, dstSize, format, args);
  va_end(args);
  return r;
}

// Answers the number of replacements, 0 for input it cannot use (an empty find or replacement
// included) and -1 when the result would not fit. The text changes only when the whole result
// fits.
int32_t ReplaceAllInText(char* text, const char* find, const char* replacement) {
  if (!find || !replacement || !text || text[0] == 0) return 0;
  size_t tlen = strnlen(text, kReplaceTextSize);
  size_t flen = std::strlen(find);
  size_t rlen = std::strlen(replacement);
  if (tlen == 0 || tlen >= kReplaceTextSize || flen == 0 || flen >= kReplaceTextSize || rlen == 0 ||
      rlen >= kReplaceTextSize)
    return 0;
  char work[kReplaceTextSize];
  // Copies the full kReplaceTextSize bytes however short the text is, so the caller's buffer must
  // be that large. The copy back at the end relies on the same.
  std::memcpy(work, text, kReplaceTextSize);
  char out[kReplaceTextSize] = {};
  size_t outLen = 0;
  int32_t count = 0;
  size_t pos = 0;
  while (pos < tlen) {
    // The length test comes first, so the match stays inside the text. Matches do not overlap, and
    // replaced text is not searched again: "aa" to "b" in "aaa" gives "ba" and a count of 1.
    if (tlen - pos >= flen && std::memcmp(work + pos, find, flen) == 0) {
      // The result must stay within 255 characters and its terminator.
      if (outLen + rlen >= kReplaceTextSize) return -1;
      std::memcpy(out + outLen, replacement, rlen);
      outLen += rlen;
      ++count;
      pos += flen;
    } else {
      if (outLen + 1 >= kReplaceTextSize) return -1;
      out[outLen++] = work[pos++];
    }
  }
  // out began as zeros and never fills its last byte, so the text stays terminated.
  std::memcpy(text, out, kReplaceTextSize);
  return count;
}

// Binary search over records whose first 16-bit word is the key, sorted ascending. The stride
// counts 16-bit words, not bytes, and the answer is a record index. With keys 10, 20, 30, 40 a
// search for 30 tries index 1, then 2, and answers 2.
int32_t FindKey16(uint16_t key, const uint16_t* table, uint32_t stride, uint32_t count) {
  if (!table || count == 0) return -1;
  // Rejects keys outside the table's range before the search starts.
  if (key < table[0] || key > table[size_t(count - 1) * stride]) return -1;
  int32_t lo = 0;
  int32_t hi = int32_t(count) - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) / 2;
    uint16_t k = table[size_t(mid) * stride];
    if (k == key) return mid;
    if (key < k)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}

int32_t FindSubstring(const char* text, const char* pattern) {
  if (!text || !pattern) return 0;
  size_t tlen = std::strlen(text);
  size_t plen = std::strlen(pattern);
  // Null or empty input and a pattern longer than the text answer 0, the same value as a match at
  // the start.
  if (tlen == 0 || plen == 0 || plen > tlen) return 0;
  for (size_t start = 0; start + plen <= tlen; ++start) {
    if (std::memcmp(text + start, pattern, plen) == 0) return int32_t(start);
  }
  // No match answers the text's length, which no real match can: "zz" in "xabc" gives 4, "abc"
  // gives 1.
  return int32_t(tlen);
}

// Copies one line and answers how many source bytes to skip to reach the next. From "ab\r\n\ncd"
// it copies "ab" and answers 5; the whole run of line breaks is skipped, so empty lines vanish.
int32_t CopyLine(char* dst, uint32_t dstSize, const char* source) {
  if (!dst || dstSize == 0 || !source) return -1;
  uint32_t n = 0;
  bool cut = false;
  while (source[n] && source[n] != '\n' && source[n] != '\r') {
    // Keeps the last byte for the terminator. A line that is too long leaves its first dstSize - 1
    // bytes in place, and the answer is -1.
    if (n + 1 >= dstSize) {
      cut = true;
      break;
    }
    dst[n] = source[n];
    ++n;
  }
  dst[n] = 0;
  if (cut) return -1;
  uint32_t consumed = n;
  while (source[consumed] == '\n' || source[consumed] == '\r') ++consumed;
  return int32_t(consumed);
}
