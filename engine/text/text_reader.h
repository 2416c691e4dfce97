// Markup text reader: a pull reader over a UTF-8 markup document (tags in
// angle brackets with name="value" attributes, text between the tags). Each
// TextReaderNext reads one token: a declaration "<?...>", a markup
// declaration or comment "<!...>", a start tag "<name attributes>", an end
// tag "</name>" or a run of text. No tree is kept and nesting is not checked.
//
// Tokens: a tag runs through its '>'; a text run up to the next '<'. The
// bytes 0x01..0x20 after a token belong to it, so a text node never starts
// with the blanks after a tag, and keeps those before the next tag. A
// byte-order mark EF BB BF at the very start is skipped. In text, the
// entities &amp; &lt; &gt; &apos; &quot; are decoded; any other "&...;"
// becomes one space. Attribute values are taken as written between their
// quotes (no entities).
//
// The document comes from outside, so every scan is bounded by its size:
// - a tag without its '>', or with a zero byte before it, ends the document
//   (TextReaderNext answers 0), as does a text run that reaches a zero byte
//   or the end of the document without a following '<';
// - a tag name or an attribute text longer than text_reader_data::
//   kMaxTokenBytes is read as a node of kind TextNodeNone (answer 1) and
//   leaves the reader's buffers as they were;
// - TextReaderGetAttribute answers 0 for a value longer than kMaxTokenBytes.
//
// The resource package text form reads, for items "ab" (number 1) and "xyz":
//   <?xml version="1.0" encoding="UTF-8"?>
//   <package count="2" length="5">
//   <entry>
//   <number>1</number><field1>0</field1><field2>0</field2>
//   <length>2</length><name>ab</name>
//   </entry>
//   <entry>...</entry>
//   </package>
// (keywords in text_reader_data.h).
#pragma once

#include <cstdint>

enum TextNodeKind : uint32_t {
  TextNodeMarkupDeclaration = 2,  // "<!...>": a comment or markup declaration
  TextNodeStartTag = 6,
  TextNodeEndTag = 7,
  TextNodeNone = 10,  // no node (also a tag whose name or attributes are too long)
  TextNodeText = 14,
  TextNodeDeclaration = 16,  // "<?...>"
};

// The reader, made by its user (raw memory is fine: TextReaderOpen sets
// every field). Every buffer and block of the reader is allocated on the
// heap and from the heap end that were current when it was opened.
struct TextReader {
  uint32_t heapIndex;
  uint32_t allocFromTop;
  uint32_t nodeKind;  // TextNodeKind of the last node read
  char* name;         // the name of the last start or end tag
  // The decoded text of the last text node: the fixed text buffer or a
  // block of its own (for text longer than the fixed buffer); null after
  // opening. Parsing a later token frees a block of its own and clears the
  // field, but leaves the field when it names the fixed buffer.
  char* text;
  char* attributes;  // the attribute text of the last start tag that had attributes
  char* value;       // the value that the last successful TextReaderGetAttribute copied
  const uint8_t* source;
  uint32_t size;
  uint32_t position;       // offset of the next token
  uint32_t hasAttributes;  // 1: the last start tag had attribute text with an '='
  char* fixedText;
  uint32_t ownsSource;  // set by the user: TextReaderClose then frees the source (HeapFree, kind 0)
};

// Sets the reader up over size bytes at source (null: no nodes) and
// allocates its four buffers; when one cannot be had the reader has no
// nodes. The source stays the caller's and must live until TextReaderClose.
TextReader* TextReaderOpen(TextReader* reader, const void* source, uint32_t size);
// Reads the next node: 1 when a node was read (nodeKind and its data tell
// what), 0 when the document is exhausted or its remaining bytes cannot form
// a node.
uint32_t TextReaderNext(TextReader* reader);
// The value of the named attribute of the attribute text, copied into the
// reader's value buffer (whose address is answered); 0 when there is none.
// It stays there until the next successful call or TextReaderClose.
const char* TextReaderGetAttribute(TextReader* reader, const char* name);
// Frees everything the reader allocated (and the source when ownsSource is
// 1); the reader may then be freed or opened again.
void TextReaderClose(TextReader* reader);
