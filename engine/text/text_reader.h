// UTF-8 text reader: walks a text buffer line by line and splits each line
// into its kind, a key text and a value text. It reads the text form of the
// resource packages and other small descriptions held in packs; the bytes
// come from outside, so every line and key is bounded and every line has a
// defined kind. Bytes are passed through as they are (UTF-8 is not decoded).
//
// Lines end at LF, CR LF or a lone CR; the last line may lack its end. A
// byte-order mark EF BB BF at the very start of the buffer is skipped.
// Blanks are spaces and tabs. A line is, after its leading blanks:
//
//   (nothing)                       TextLineEmpty
//   # any text                      TextLineComment
//   word                            TextLineEntry: key = word
//   word name=value name=value ...  TextLineHeader: key = word, value = the
//                                   attributes as written; one attribute's
//                                   value through TextReaderProcess
//   key=value   or   key = value    TextLineKeyValue: value = the rest of the
//                                   line after '=' and the blanks after it
//                                   (blanks at its end are kept)
//
// A word, a key and an attribute name hold no blank and no '='; at most
// text_reader_data::kMaxKeyBytes bytes. Attribute values hold no blank and
// may be empty. Anything else is TextLineInvalid: a line that starts with
// '=', a key that is too long, an attribute without '=' or without a name,
// a zero byte anywhere in the line. A line longer than
// text_reader_data::kMaxLineBytes (its end not counted) is TextLineTooLong
// and is skipped whole. Invalid and too-long lines have empty key and value.
//
// The resource package text form reads, for items "ab" (number 1) and "xyz":
//   package count=2 length=5
//   entry
//   number=1
//   field1=0
//   field2=0
//   length=2
//   name=ab
//   entry
//   ...
// (keywords in text_reader_data.h).
#pragma once

#include <cstdint>

enum TextLineKind : uint32_t {
  TextLineNone = 0,  // before the first line and after the last
  TextLineEmpty = 1,
  TextLineComment = 2,
  TextLineInvalid = 3,
  TextLineTooLong = 4,
  TextLineHeader = 6,
  TextLineEntry = 7,
  TextLineKeyValue = 14,
};

// The reader over a buffer the caller keeps alive until TextReaderThunk.
// The caller may make it on any heap (raw memory is fine): TextReaderOpen
// sets every field, so a reader is thunked before it is opened again. The key and value texts are
// zero-terminated and stay valid until the next TextReaderNextLine or TextReaderThunk.
struct TextReader {
  uint32_t lineKind;
  const char* key;
  const char* value;
  uint32_t valueLength;  // bytes of value without its terminator

  // Inner state.
  const uint8_t* text;
  uint32_t size;
  uint32_t position;
  uint32_t attributesStart;  // the header line's attributes in text
  uint32_t attributesEnd;
  char* keyBuffer;
  char* valueBuffer;
  char* processBuffer;
};

// Sets the reader up over size bytes at buffer (null or 0: no lines);
// answers the reader. Its buffers are allocated here; when that fails the
// reader has no lines.
TextReader* TextReaderOpen(TextReader* reader, const void* buffer, uint32_t size);
// Reads the next line: 1 while a line was read, 0 at the end (lineKind is
// TextLineNone then, key and value empty).
uint32_t TextReaderNextLine(TextReader* reader);
// The value that belongs to keyword in the current line: the attribute's
// value on a header line, the value on a key-value line whose key equals
// keyword; otherwise (and for a null keyword) an empty text, never null.
// Valid until the next call on the reader.
const char* TextReaderProcess(TextReader* reader, const char* keyword);
// Releases the reader's buffers; it then has no lines. The caller frees the
// reader object itself.
void TextReaderThunk(TextReader* reader);
