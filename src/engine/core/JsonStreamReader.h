// The fast road behind engine::json::Deserialize: a document is indexed with
// SIMD instructions and its values are read straight into the record, in one
// walk, with no tree of the document built first.
//
// Only documents the reader is sure about take this road. Anything unusual
// (a malformed document, a value of the wrong shape, comments, a byte-order
// mark, a value type the records do not map) throws StreamFallback, and the
// caller reads the text again through the tree reader, whose answer and
// messages stay the reference. So the two roads never differ in what they
// produce; the stream reader only has to be right when it succeeds.
//
// Values are read at most once, in document order; StreamFields can walk an
// object's members a second time (the first walk decides which member each
// property fills: exact names first, then names ignoring case, the last of
// duplicate names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::json::detail {

// Thrown when the stream reader leaves the document to the tree reader.
struct StreamFallback {};

enum class StreamKind { Null, Boolean, Number, String, Array, Object };

// One value of the document being read.
class StreamValue {
 public:
  StreamKind Kind();
  // Each of these reads the value once and checks its syntax; a value of
  // another kind, or one out of the type's range, throws StreamFallback.
  void ReadNull();
  bool ReadBool();
  std::int64_t ReadInt64();
  std::uint64_t ReadUInt64();
  // An integral number reads as the tree reader reads it (-0 is 0).
  double ReadDouble();
  // Valid until the document is gone.
  std::string_view ReadString();
  // A number as the text the tree reader gives it when a string member
  // takes a number.
  std::string ReadNumberText();
  // Walks the value (of any kind) to its end, checking its syntax, so that
  // a property no member takes is as well-formed as the tree reader requires.
  void Skip(int depth);

  alignas(8) unsigned char storage[32];
};

// The members of an object value, in document order.
class StreamFields {
 public:
  explicit StreamFields(StreamValue& object);
  // The next member; its name is decoded only when `key` is not null.
  bool Next(std::string_view* key, StreamValue& value);
  // Back to the first member.
  void Restart();

 private:
  alignas(8) unsigned char storage_[96];
  bool started_ = false;
};

// The elements of an array value, in document order.
class StreamElements {
 public:
  explicit StreamElements(StreamValue& array);
  // How many elements there are; only before the first Next.
  std::size_t Count();
  bool Next(StreamValue& value);

 private:
  alignas(8) unsigned char storage_[96];
  bool started_ = false;
};

// Leaf readers with the tree reader's rules (engine/core/Json.h); those
// returning bool give false when the value means "keep". A value those rules
// would refuse, or one they take by a road this reader does not walk
// (numeric text, say), throws StreamFallback.
bool StreamReadBool(StreamValue& value, bool& out);
bool StreamReadSigned(StreamValue& value, std::int64_t min, std::int64_t max, std::int64_t& out);
bool StreamReadUnsigned(StreamValue& value, std::uint64_t max, std::uint64_t& out);
bool StreamReadDouble(StreamValue& value, double& out);
bool StreamReadFloat(StreamValue& value, float& out);
void StreamReadString(StreamValue& value, std::string& out);

// The member a property fills: the index of the name equal to `key`, then
// of the name equal ignoring case; -1 for none. FindName looks from `hint`
// on first (properties mostly come in the record's order).
int FindName(std::string_view key, const std::string_view* names, std::size_t count, std::size_t hint);
int FindNameIgnoringCase(std::string_view key, const std::string_view* names, std::size_t count);
// False when two names are equal ignoring case (such records are left to
// the tree reader).
bool NamesDistinctIgnoringCase(const std::string_view* names, std::size_t count);

// A parser and its buffer, lent to one document while it is read.
struct PooledParser;
struct ReturnParser {
  void operator()(PooledParser* parser) const;
};

// One document being read. Its parser comes from a pool shared by every
// thread and goes back when the document ends, so a parser's buffers serve
// the next document, on whichever thread. (A pool rather than a parser per
// thread: a thread's first per-thread object with a destructor registers it
// under the dynamic loader's lock, which waits for any library being loaded
// at the time.)
class StreamDocument {
 public:
  explicit StreamDocument(std::string_view text);
  StreamDocument(const StreamDocument&) = delete;
  StreamDocument& operator=(const StreamDocument&) = delete;
  ~StreamDocument();

  // The top-level value: an object or an array.
  StreamValue& Root() { return root_; }
  // Throws StreamFallback unless the whole text was read.
  void Finish();

 private:
  std::unique_ptr<PooledParser, ReturnParser> parser_;
  alignas(8) unsigned char storage_[160];
  StreamValue root_;
};

}  // namespace engine::json::detail
