/*
 * Exercises a pull reader for tagged text: TextReaderOpen takes the bytes, TextReaderNext moves on
 * by one node, TextReaderGetAttribute looks into the current tag, and TextReaderClose gives the
 * memory back. Names, texts and attribute values lie in buffers of the reader that later calls
 * reuse or free, so Current copies them into a Node. ReadAll turns a whole document into a list of
 * such nodes for comparison. Other tests watch the memory: which heap the blocks come from, when
 * they are freed and what happens without room. The source is not copied, so it has to outlive the
 * reading.
 */
#include "engine/text/text_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/text/tests/text_test_heaps.h"
#include "engine/text/text_reader_data.h"
#include "tools/fixtures/markup_writer.h"

namespace trd = text_reader_data;

namespace {

struct Node {
  uint32_t kind;
  std::string data;  // the tag's name or the text
  // Lets whole node lists be compared with one EXPECT_EQ; the operator below prints the nodes when
  // they differ.
  bool operator==(const Node&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Node& n) {
  return os << "{" << n.kind << ", \"" << n.data << "\"}";
}

// Reads just the field that belongs to the kind: name for tags, text for text. Other kinds give an
// empty string, so the contents of a declaration are not compared.
Node Current(const TextReader& r) {
  switch (r.nodeKind) {
    case TextNodeStartTag:
    case TextNodeEndTag:
      return {r.nodeKind, r.name};
    case TextNodeText:
      return {r.nodeKind, r.text};
    default:
      return {r.nodeKind, ""};
  }
}

// Every node of the bytes (the buffer holds exactly them, so a read past
// the end shows under the address sanitizer).
std::vector<Node> ReadAll(const std::string& document) {
  std::vector<uint8_t> bytes(document.begin(), document.end());
  TextReader reader;
  // The data pointer of an empty vector is unspecified, so the empty document passes null
  // outright.
  TextReaderOpen(&reader, bytes.empty() ? nullptr : bytes.data(), uint32_t(bytes.size()));
  std::vector<Node> nodes;
  // Bounds the loop: a reader that stops advancing then fails the comparison instead of running
  // forever.
  uint32_t guard = 0;
  while (TextReaderNext(&reader) && ++guard < 10000) nodes.push_back(Current(reader));
  TextReaderClose(&reader);
  return nodes;
}

constexpr uint32_t kStart = TextNodeStartTag;
constexpr uint32_t kEnd = TextNodeEndTag;
constexpr uint32_t kText = TextNodeText;
constexpr uint32_t kNone = TextNodeNone;

}  // namespace

TEST(TextReader, NodesOfDocuments) {
  TextTestHeaps heaps;
  // One name sits at the limit and one a byte past it. longAttributes has a value of the full
  // limit plus five bytes around it, so it is too long as well.
  const std::string fullName(trd::kMaxTokenBytes, 'n');
  const std::string longName(trd::kMaxTokenBytes + 1, 'n');
  const std::string longAttributes = " a=\"" + std::string(trd::kMaxTokenBytes, 'v') + "\"";
  // Names are kept raw: a slash or a blank before the closing bracket stays in them, so a
  // self-closing "a/" is a plain start tag with no end tag to follow. The documents with a zero
  // byte inside state their lengths, 12 and 10, because a string built from the bare literal would
  // end at the zero.
  struct Case {
    const char* what;
    std::string document;
    std::vector<Node> nodes;
  } cases[] = {
      {"entity between words", "<a>x &amp; y</a>", {{kStart, "a"}, {kText, "x & y"}, {kEnd, "a"}}},
      {"all five entities",
       "<a>&amp;&lt;&gt;&apos;&quot;</a>",
       {{kStart, "a"}, {kText, "&<>'\""}, {kEnd, "a"}}},
      {"unknown entity is a space", "<a>x&nbsp;y&#32;z</a>", {{kStart, "a"}, {kText, "x y z"}, {kEnd, "a"}}},
      {"entity without its semicolon", "<a>x&amp</a>", {{kStart, "a"}, {kText, "x "}, {kEnd, "a"}}},
      {"byte-order mark at the start", "\xEF\xBB\xBF<a></a>", {{kStart, "a"}, {kEnd, "a"}}},
      {"byte-order mark elsewhere is text",
       "<a>\xEF\xBB\xBFx</a>",
       {{kStart, "a"}, {kText, "\xEF\xBB\xBFx"}, {kEnd, "a"}}},
      {"declarations and comments",
       "<?xml version=\"1.0\"?>\n<!-- note --><!DOCTYPE x><a/>",
       {{TextNodeDeclaration, ""},
        {TextNodeMarkupDeclaration, ""},
        {TextNodeMarkupDeclaration, ""},
        {kStart, "a/"}}},
      {"blank before '>' of an end tag is its name", "<a></a >", {{kStart, "a"}, {kEnd, "a "}}},
      {"blanks after a tag belong to it, before a tag to the text",
       "<a> \t\n x y \n</a>\n",
       {{kStart, "a"}, {kText, "x y \n"}, {kEnd, "a"}}},
      {"multi-byte characters",
       "<a>\xC3\xA9\xE2\x82\xAC</a>",
       {{kStart, "a"}, {kText, "\xC3\xA9\xE2\x82\xAC"}, {kEnd, "a"}}},
      {"a sequence cut by the next tag", "<a>x\xE2<b>", {{kStart, "a"}, {kText, "x\xE2"}, {kStart, "b"}}},
      {"empty tag", "<>", {{kStart, ""}}},
      {"a name of the longest length", "<" + fullName + ">", {{kStart, fullName}}},
      {"a name too long is no node",
       "<a></" + longName + "><b>",
       {{kStart, "a"}, {kNone, ""}, {kStart, "b"}}},
      {"a start tag name too long", "<" + longName + "><b>", {{kNone, ""}, {kStart, "b"}}},
      {"attributes too long", "<a" + longAttributes + "><b>", {{kNone, ""}, {kStart, "b"}}},
      // Malformed ends: the rest of the document forms no node.
      {"tag without '>'", "<a>x</a", {{kStart, "a"}, {kText, "x"}}},
      {"zero byte inside a tag", std::string("<a><b\0>c</b>", 12), {{kStart, "a"}}},
      {"text run to the end", "<a>tail", {{kStart, "a"}}},
      {"text run to a zero byte", std::string("<a>x\0y</a>", 10), {{kStart, "a"}}},
      {"only text", "just text", {}},
      {"only a byte-order mark", "\xEF\xBB\xBF", {}},
      {"empty", "", {}},
  };
  // A token that is too long still counts as a step: TextReaderNext answers nonzero with kind none
  // and then goes on to the next tag. At a malformed end it answers 0, so the list stops there
  // without an error node.
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.document), c.nodes) << c.what;
}

TEST(TextReader, Attributes) {
  TextTestHeaps heaps;
  struct Query {
    const char* name;
    std::optional<std::string> value;  // none: no such attribute
  };
  // Names match whole, so "nam" does not find "name", and a value without its closing quote counts
  // as missing.
  struct Case {
    const char* what;
    std::string tag;
    uint32_t hasAttributes;
    std::vector<Query> queries;
  } cases[] = {
      {"double quotes and apostrophes",
       "<font name=\"big\" size='12'>",
       1,
       {{"name", "big"}, {"size", "12"}, {"colour", {}}, {"nam", {}}, {"", {}}}},
      {"value with blanks", "<a title=\"two words\" n=\"1\">", 1, {{"title", "two words"}, {"n", "1"}}},
      {"empty value", "<a x=\"\">", 1, {{"x", ""}}},
      {"no closing quote", "<a x=\"abc>", 1, {{"x", {}}}},
      {"no quotes at all", "<a x=5>", 1, {{"x", {}}}},
      // The first double quote after the '=' opens the value, even when it
      // is the next attribute's; the scan for names then steps over that
      // attribute too.
      {"unquoted value before a quoted one", "<a x=5 y=\"7\">", 1, {{"x", "7"}, {"y", {}}}},
      {"blank without '=' has no attributes", "<a b c>", 0, {{"b", {}}}},
      {"a value of the longest length",
       "<a v=\"" + std::string(trd::kMaxTokenBytes - 6, 'v') + "\">",
       1,
       {{"v", std::string(trd::kMaxTokenBytes - 6, 'v')}}},
  };
  for (const Case& c : cases) {
    TextReader reader;
    // The reader keeps this pointer without owning it; c.tag lives until after the close.
    TextReaderOpen(&reader, c.tag.data(), uint32_t(c.tag.size()));
    ASSERT_EQ(TextReaderNext(&reader), 1u) << c.what;
    EXPECT_EQ(reader.nodeKind, kStart) << c.what;
    EXPECT_EQ(reader.hasAttributes, c.hasAttributes) << c.what;
    for (const Query& q : c.queries) {
      const char* got = TextReaderGetAttribute(&reader, q.name);
      if (!q.value) {
        EXPECT_EQ(got, nullptr) << c.what << ": " << q.name;
      } else {
        ASSERT_NE(got, nullptr) << c.what << ": " << q.name;
        EXPECT_EQ(got, *q.value) << c.what << ": " << q.name;
        // This compares pointers: the answers share the one value buffer, so a caller that needs
        // two attributes at once has to copy the first.
        EXPECT_EQ(got, reader.value);
      }
    }
    EXPECT_EQ(TextReaderGetAttribute(&reader, nullptr), nullptr);
    TextReaderClose(&reader);
  }
}

// The longest attribute text the buffer holds gives its value whole.
TEST(TextReader, TheLongestAttributeTextIsReadWhole) {
  TextTestHeaps heaps;
  // Attribute text of exactly the limit: " v=\"...\"" with a value of limit - 5.
  std::string tag = "<a v=\"" + std::string(trd::kMaxTokenBytes - 5, 'v') + "\">";
  TextReader reader;
  TextReaderOpen(&reader, tag.data(), uint32_t(tag.size()));
  ASSERT_EQ(TextReaderNext(&reader), 1u);
  ASSERT_EQ(reader.nodeKind, kStart);
  EXPECT_EQ(std::strlen(TextReaderGetAttribute(&reader, "v")), trd::kMaxTokenBytes - 5);
  TextReaderClose(&reader);
}

TEST(TextReader, LongTextHasABlockOfItsOwn) {
  TextTestHeaps heaps;
  const std::string shortText = "short";
  // At 200 bytes past the limit the text cannot use fixedText and gets a heap block.
  const std::string longText(trd::kMaxTokenBytes + 200, 'x');
  std::string document = "<a>" + shortText + "</a><b>" + longText + "</b><c>";
  // Taken before the reader opens and compared after the close: equal free bytes mean that the
  // buffers and the block of the long text all came back.
  const uint32_t freeBefore = [] {
    HeapInfo info{};
    GetHeapInfo(0, &info);
    return info.freeBytes;
  }();
  TextReader reader;
  TextReaderOpen(&reader, document.data(), uint32_t(document.size()));
  ASSERT_EQ(TextReaderNext(&reader), 1u);  // <a>
  ASSERT_EQ(TextReaderNext(&reader), 1u);
  EXPECT_EQ(reader.text, reader.fixedText);
  EXPECT_EQ(reader.text, shortText);
  ASSERT_EQ(TextReaderNext(&reader), 1u);  // </a>: the fixed buffer stays named
  EXPECT_EQ(reader.text, reader.fixedText);
  ASSERT_EQ(TextReaderNext(&reader), 1u);  // <b>
  ASSERT_EQ(TextReaderNext(&reader), 1u);
  ASSERT_NE(reader.text, reader.fixedText);
  EXPECT_EQ(reader.text, longText);
  // Moving on ends the life of a long text: text becomes null, whereas after a short text it stays
  // on fixedText. A caller must not keep the pointer across TextReaderNext.
  ASSERT_EQ(TextReaderNext(&reader), 1u);  // </b> frees the block
  EXPECT_EQ(reader.text, nullptr);
  ASSERT_EQ(TextReaderNext(&reader), 1u);
  ASSERT_EQ(TextReaderNext(&reader), 0u);
  TextReaderClose(&reader);
  HeapInfo info{};
  GetHeapInfo(0, &info);
  EXPECT_EQ(info.freeBytes, freeBefore);
}

TEST(TextReader, BuffersFollowTheHeapOfTheOpening) {
  engine_test::ArenaHeaps heaps(size_t(4) << 20, 2, 512);
  // One byte over the limit makes TextReaderNext allocate a block, and that happens after the
  // thread has switched to heap 0.
  const std::string document = "<a x=\"1\">" + std::string(trd::kMaxTokenBytes + 1, 't') + "</a>";
  for (uint32_t fromTop : {0u, 1u}) {
    SetThreadHeap(1);
    SetHeapAllocMode(fromTop);
    TextReader reader;
    TextReaderOpen(&reader, document.data(), uint32_t(document.size()));
    // The thread selects another heap; the reader's blocks stay on heap 1.
    SetThreadHeap(0);
    SetHeapAllocMode(0);
    for (const void* block :
         {static_cast<const void*>(reader.name), static_cast<const void*>(reader.attributes),
          static_cast<const void*>(reader.value), static_cast<const void*>(reader.fixedText)})
      EXPECT_EQ(HeapIndexOfBlock(block), 1u) << fromTop;
    ASSERT_EQ(TextReaderNext(&reader), 1u);
    ASSERT_EQ(TextReaderNext(&reader), 1u);
    // This block was allocated while the thread had heap 0 selected, yet it lies on the heap of
    // the opening.
    EXPECT_EQ(HeapIndexOfBlock(reader.text), 1u);
    // A heap switch made for that allocation must be undone, or the caller's own later blocks
    // would land on heap 1.
    EXPECT_EQ(GetThreadHeap(), 0u);
    EXPECT_EQ(GetThreadAllocFromTop(), 0u);
    TextReaderClose(&reader);
  }
}

TEST(TextReader, OpensOverRawMemoryWithoutSourceAndWithoutRoom) {
  engine_test::FillableHeaps heaps;
  static const char document[] = "<a>x</a>";
  auto storage = std::make_unique<unsigned char[]>(sizeof(TextReader));
  // Filler instead of zeros: the opening has to set the fields that later calls read, or the
  // filler would pass for pointers and flags.
  std::memset(storage.get(), 0xCD, sizeof(TextReader));
  auto* reader = reinterpret_cast<TextReader*>(storage.get());
  ASSERT_EQ(TextReaderOpen(reader, document, uint32_t(std::strlen(document))), reader);
  EXPECT_EQ(reader->nodeKind, kNone);
  ASSERT_EQ(TextReaderNext(reader), 1u);
  EXPECT_STREQ(reader->name, "a");
  EXPECT_EQ(TextReaderGetAttribute(reader, "x"), nullptr);
  TextReaderClose(reader);
  // A closed reader can still be asked; it answers as it does at the end of a document.
  EXPECT_EQ(TextReaderNext(reader), 0u);
  EXPECT_EQ(TextReaderGetAttribute(reader, "x"), nullptr);

  TextReader none;
  // A null source counts as empty whatever size is passed with it.
  TextReaderOpen(&none, nullptr, 100);
  EXPECT_EQ(TextReaderNext(&none), 0u);
  TextReaderClose(&none);
  EXPECT_EQ(TextReaderOpen(nullptr, document, 6), nullptr);
  EXPECT_EQ(TextReaderNext(nullptr), 0u);
  EXPECT_EQ(TextReaderGetAttribute(nullptr, "a"), nullptr);
  TextReaderClose(nullptr);

  // Without room for its buffers the reader reads nothing and holds nothing.
  heaps.Exhaust();
  TextReader starved;
  TextReaderOpen(&starved, document, uint32_t(std::strlen(document)));
  // The opening still returns normally here, so a caller learns of the failure from the null name
  // or from TextReaderNext answering 0, which looks the same as an empty document.
  EXPECT_EQ(starved.name, nullptr);
  EXPECT_EQ(TextReaderNext(&starved), 0u);
  TextReaderClose(&starved);
}

TEST(TextReader, ClosingFreesAnOwnedSource) {
  TextTestHeaps heaps;
  HeapInfo before{};
  // Measured before the source is allocated, so the equality at the end covers the source as well
  // as the reader's buffers.
  GetHeapInfo(0, &before);
  auto* source = static_cast<uint8_t*>(AllocHeapBlock(8, kAllocPlain));
  // Eight bytes without a terminator: the size given to the opening is what bounds the reading.
  std::memcpy(source, "<a>b</a>", 8);
  TextReader reader;
  TextReaderOpen(&reader, source, 8);
  // Hands the block over, so that the close frees it. The flag suits blocks from AllocHeapBlock;
  // the strings and static arrays in the other tests leave it alone, since they are not heap
  // blocks.
  reader.ownsSource = 1;
  while (TextReaderNext(&reader)) {
  }
  TextReaderClose(&reader);
  // Pointer and flag are both cleared, so no stale claim on the freed block stays behind.
  EXPECT_EQ(reader.source, nullptr);
  EXPECT_EQ(reader.ownsSource, 0u);
  HeapInfo after{};
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

// The reader over a document of the markup writer: the package text form.
TEST(TextReader, ReadsThePackageTextForm) {
  TextTestHeaps heaps;
  fixtures::MarkupWriter w(true);
  w.Declaration().Start(trd::kPackageHeaderWord,
                        {{trd::kPackageCountKeyword, "1"}, {trd::kPackageNamesLengthKeyword, "7"}});
  w.NewLine().Start(trd::kPackageEntryKeyword).NewLine();
  // The leading blank of the name would be lost as a plain blank, because blanks right after a tag
  // belong to the tag. It survives when written as an entity, since an unknown one reads as a
  // blank.
  w.Element(trd::kPackageItemNumberKeyword, "4").Element(trd::kPackageNameKeyword, " a<b>&c");
  w.End(trd::kPackageEntryKeyword).NewLine().End(trd::kPackageHeaderWord);
  std::vector<uint8_t> bytes = w.Take();
  TextReader reader;
  TextReaderOpen(&reader, bytes.data(), uint32_t(bytes.size()));
  ASSERT_EQ(TextReaderNext(&reader), 1u);
  EXPECT_EQ(reader.nodeKind, uint32_t(TextNodeDeclaration));
  ASSERT_EQ(TextReaderNext(&reader), 1u);
  // Attributes belong to the current node, so they are asked for before TextReaderNext moves on.
  EXPECT_STREQ(TextReaderGetAttribute(&reader, trd::kPackageCountKeyword), "1");
  EXPECT_STREQ(TextReaderGetAttribute(&reader, trd::kPackageNamesLengthKeyword), "7");
  std::vector<Node> rest;
  while (TextReaderNext(&reader)) rest.push_back(Current(reader));
  TextReaderClose(&reader);
  // The line breaks written between tags give no text nodes. The list starts at the entry, as the
  // declaration and the header tag were read above.
  std::vector<Node> want = {{kStart, trd::kPackageEntryKeyword},
                            {kStart, trd::kPackageItemNumberKeyword},
                            {kText, "4"},
                            {kEnd, trd::kPackageItemNumberKeyword},
                            {kStart, trd::kPackageNameKeyword},
                            {kText, " a<b>&c"},
                            {kEnd, trd::kPackageNameKeyword},
                            {kEnd, trd::kPackageEntryKeyword},
                            {kEnd, trd::kPackageHeaderWord}};
  EXPECT_EQ(rest, want);
}
