// Writing and strict reading of the saved files' binary records. The reader
// sees whatever is on the disk, so it compares every structural byte with the
// layout and reports the first one that differs, with its offset.
#include "run/NrbfCodec.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace groove {

namespace {

// Each record opens with one of these bytes. Encode writes the records in the order header,
// library, class, message end, and Decode accepts no other order.
constexpr std::uint8_t kRecordSerializationHeader = 0x00;
constexpr std::uint8_t kRecordClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kRecordMessageEnd = 0x0B;
constexpr std::uint8_t kRecordBinaryLibrary = 0x0C;
// Written once per member, since the layout supports nothing but primitive members.
constexpr std::uint8_t kBinaryTypePrimitive = 0x00;

// The ids tie the records together: the root id in the header equals the object id of the class
// record, and the library id appears both in the library record and at the end of the class
// description. Changing one side alone breaks the reference.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kObjectId = 1;

// String lengths are non-negative int32s, so a prefix has at most five
// bytes and the fifth carries at most three bits.
constexpr std::size_t kMaxLengthPrefixBytes = 5;

// Counts the 7-bit groups PutString will write. Lengths 0 to 127 take one byte, 128 takes two, and
// the count starts at 1 because an empty string still has a prefix byte.
std::size_t LengthPrefixSize(std::size_t length) {
  std::size_t n = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++n;
  }
  return n;
}

std::size_t StringSize(const std::string& s) {
  return LengthPrefixSize(s.size()) + s.size();
}

// Must agree with what Encode writes for each type, or the size computed in the constructor is
// wrong.
std::size_t ValueSize(NrbfCodec::Primitive type) {
  switch (type) {
    case NrbfCodec::Primitive::Boolean:
      return 1;
    case NrbfCodec::Primitive::Int32:
    case NrbfCodec::Primitive::Single:
      return 4;
  }
  assert(false && "unknown primitive type");
  return 0;
}

// Only asserts use it.
[[maybe_unused]] bool Holds(const NrbfCodec::Value& value, NrbfCodec::Primitive type) {
  switch (type) {
    case NrbfCodec::Primitive::Boolean:
      return std::holds_alternative<bool>(value);
    case NrbfCodec::Primitive::Int32:
      return std::holds_alternative<std::int32_t>(value);
    case NrbfCodec::Primitive::Single:
      return std::holds_alternative<float>(value);
  }
  return false;
}

void PutByte(std::vector<std::uint8_t>& out, std::uint8_t b) {
  out.push_back(b);
}

// Shifting puts the low byte first whatever the byte order of the machine: 0x01020304 becomes 04
// 03 02 01.
void PutUInt32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The conversion to unsigned keeps the two's complement bits, so the header id -1 is written as FF
// FF FF FF.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v) {
  PutUInt32(out, static_cast<std::uint32_t>(v));
}

// The length goes out in 7-bit groups, lowest first, with the high bit set on each byte that has
// another after it. For 300 the loop writes 0xAC (44 with the high bit), leaves 2, and the last
// byte is 0x02.
void PutString(std::vector<std::uint8_t>& out, const std::string& s) {
  std::size_t length = s.size();
  while (length >= 0x80) {
    out.push_back(static_cast<std::uint8_t>((length & 0x7F) | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(length));
  out.insert(out.end(), s.begin(), s.end());
}

std::string Hex(std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(b));
  return text;
}

// File bytes shown in an error: quoted, with anything unprintable escaped.
std::string Quote(std::span<const std::uint8_t> bytes) {
  std::string out = "\"";
  for (std::uint8_t b : bytes) {
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else {
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(b));
      out += text;
    }
  }
  return out + "\"";
}

// Lets expected names go through the same escaping as bytes from the file, so the two sides of an
// error message can be compared directly.
std::string Quote(std::string_view s) {
  return Quote(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

}  // namespace

// A cursor over the untrusted bytes. Every operation checks what it needs
// against the bytes left and, on the first mismatch, records where and why;
// after that every further operation fails too, so the decoder can stop at
// the first false.
class NrbfCodec::Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Failed() const { return failed_; }
  std::size_t FailOffset() const { return failOffset_; }
  const std::string& FailMessage() const { return failMessage_; }

  bool ExpectByte(std::uint8_t expected, std::string_view what) {
    std::uint8_t found = 0;
    // Taken before the read, because ReadByte moves pos_ on and the error has to point at the byte
    // itself.
    const std::size_t at = pos_;
    if (!ReadByte(found, what)) return false;
    if (found != expected) {
      return Fail(at, std::string(what) + " is " + Hex(found) + ", expected " + Hex(expected));
    }
    return true;
  }

  bool ExpectInt32(std::int32_t expected, std::string_view what) {
    std::int32_t found = 0;
    const std::size_t at = pos_;
    if (!ReadInt32(found, what)) return false;
    if (found != expected) {
      return Fail(at, std::string(what) + " is " + std::to_string(found) + ", expected " +
                          std::to_string(expected));
    }
    return true;
  }

  // A length-prefixed string that must equal `expected`. The length in the
  // file is only ever compared, never used to size anything.
  bool ExpectString(std::string_view expected, std::string_view what) {
    const std::size_t prefixAt = pos_;
    std::uint32_t length = 0;
    std::size_t prefixBytes = 0;
    for (;;) {
      std::uint8_t b = 0;
      if (!ReadByte(b, what)) return false;
      // The fifth byte is shifted by 28, so a value above 7 would set bit 31 or ask for a sixth
      // byte. Rejecting it also bounds the loop: a fifth byte that passes has its high bit clear
      // and ends it.
      if (prefixBytes == kMaxLengthPrefixBytes - 1 && b > 0x07) {
        return Fail(prefixAt, std::string(what) + ": length prefix exceeds 31 bits");
      }
      // For the bytes AC 02 this adds 44, then 2 << 7 = 256, giving 300.
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * prefixBytes);
      ++prefixBytes;
      if ((b & 0x80) == 0) break;
    }
    if (length != expected.size()) {
      return Fail(prefixAt, std::string(what) + ": length " + std::to_string(length) +
                                ", expected " + std::to_string(expected.size()));
    }
    // The bytes 85 00 also decode to 5, but PutString writes 5 as the single byte 05. Refusing the
    // longer form leaves one accepted spelling for each length.
    if (prefixBytes != LengthPrefixSize(length)) {
      return Fail(prefixAt, std::string(what) + ": over-long length prefix");
    }
    // By now length equals the expected size, so the amount asked for comes from the layout and
    // not from the file.
    if (!Need(length, what)) return false;
    const auto found = bytes_.subspan(pos_, length);
    for (std::size_t i = 0; i < length; ++i) {
      if (found[i] != static_cast<std::uint8_t>(expected[i])) {
        // The offset is that of the first differing byte, while the message quotes both strings
        // whole.
        return Fail(pos_ + i,
                    std::string(what) + " is " + Quote(found) + ", expected " + Quote(expected));
      }
    }
    pos_ += length;
    return true;
  }

  bool ReadBool(bool& out, std::string_view what) {
    std::uint8_t b = 0;
    const std::size_t at = pos_;
    if (!ReadByte(b, what)) return false;
    if (b > 1) {
      return Fail(at, std::string(what) + " is " + Hex(b) + ", a boolean must be 0x00 or 0x01");
    }
    // Reached only for 0 or 1. On failure the caller's variable keeps its old value.
    out = b == 1;
    return true;
  }

  bool ReadInt32(std::int32_t& out, std::string_view what) {
    std::uint32_t u = 0;
    if (!ReadUInt32(u, what)) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }

  bool ReadSingle(float& out, std::string_view what) {
    std::uint32_t u = 0;
    if (!ReadUInt32(u, what)) return false;
    // Copies the bits unchanged, the reverse of what Encode does, so each 32-bit pattern is
    // accepted, NaN and infinity included.
    std::memcpy(&out, &u, sizeof out);
    return true;
  }

  // Without this check, a file with extra data after a valid record would be accepted.
  bool ExpectEnd() {
    if (failed_) return false;
    if (pos_ != bytes_.size()) {
      return Fail(pos_, std::to_string(bytes_.size() - pos_) +
                            " unexpected byte(s) after the message end record");
    }
    return true;
  }

 private:
  // The gate for all reads. It returns before calling Fail once a failure is recorded, which is
  // what preserves the first error. Since pos_ moves only over bytes already checked, it cannot
  // exceed the size, so the subtraction does not wrap; adding count to pos_ could overflow.
  bool Need(std::size_t count, std::string_view what) {
    if (failed_) return false;
    if (bytes_.size() - pos_ < count) {
      return Fail(pos_, std::string(what) + ": needs " + std::to_string(count) +
                            " byte(s) but the data ends at byte " + std::to_string(bytes_.size()));
    }
    return true;
  }

  bool ReadByte(std::uint8_t& out, std::string_view what) {
    if (!Need(1, what)) return false;
    out = bytes_[pos_++];
    return true;
  }

  bool ReadUInt32(std::uint32_t& out, std::string_view what) {
    // All four bytes are checked at once, so a truncated number fails at its first byte with pos_
    // unmoved.
    if (!Need(4, what)) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) out |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
    return true;
  }

  // Returns false so that a check can record the error and leave in one statement. It overwrites
  // unconditionally, so callers must first have established that nothing has failed yet.
  bool Fail(std::size_t offset, std::string message) {
    failed_ = true;
    failOffset_ = offset;
    failMessage_ = std::move(message);
    return false;
  }

  // A view, not a copy: the bytes must outlive the reader.
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  std::size_t failOffset_ = 0;
  std::string failMessage_;
};

// Works out the encoded size once, which is possible because names and value widths are fixed by
// the layout. The body must read layout_, as the parameter has been moved from. The asserts state
// the preconditions: a class name, a name for each member, and a member count that fits the int32
// it is written as.
NrbfCodec::NrbfCodec(Layout layout) : layout_(std::move(layout)), encodedSize_(0) {
  assert(!layout_.className.empty());
  assert(layout_.members.size() <=
         static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
  // One record type byte plus four int32 fields: 1 + 4 * 4.
  std::size_t size = 17;                              // serialization header
  size += 1 + 4 + StringSize(layout_.libraryName);    // library record
  size += 1 + 4 + StringSize(layout_.className) + 4;  // class record up to the member names
  for (const Member& m : layout_.members) {
    assert(!m.name.empty());
    // An Int32 member with a four-character name adds 5 + 2 + 4 = 11 bytes.
    size += StringSize(m.name) + 2 + ValueSize(m.type);  // name, two type bytes, value
  }
  size += 4 + 1;  // library id, message end
  encodedSize_ = size;
}

// Expects one value per member, in layout order and of the member's type. The result holds the
// complete file image.
std::vector<std::uint8_t> NrbfCodec::Encode(std::span<const Value> values) const {
  assert(values.size() == layout_.members.size());
  std::vector<std::uint8_t> out;
  out.reserve(encodedSize_);

  PutByte(out, kRecordSerializationHeader);
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);

  PutByte(out, kRecordBinaryLibrary);
  PutInt32(out, kLibraryId);
  PutString(out, layout_.libraryName);

  PutByte(out, kRecordClassWithMembersAndTypes);
  PutInt32(out, kObjectId);
  PutString(out, layout_.className);
  PutInt32(out, static_cast<std::int32_t>(layout_.members.size()));
  // Names, binary types and primitive types are three separate runs, not one group per member.
  // Decode walks the same three runs, so the loops cannot be merged on one side.
  for (const Member& m : layout_.members) PutString(out, m.name);
  for (std::size_t i = 0; i < layout_.members.size(); ++i) PutByte(out, kBinaryTypePrimitive);
  // The enumerator's number is itself the file byte, so renumbering Primitive would change the
  // format.
  for (const Member& m : layout_.members) PutByte(out, static_cast<std::uint8_t>(m.type));
  PutInt32(out, kLibraryId);

  // Values carry no name or tag. Their position alone links them to a member, so reordering the
  // layout changes what each one means.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    assert(Holds(v, layout_.members[i].type) && "value type differs from the member's type");
    if (const bool* b = std::get_if<bool>(&v)) {
      PutByte(out, *b ? 1 : 0);
    } else if (const std::int32_t* n = std::get_if<std::int32_t>(&v)) {
      PutInt32(out, *n);
    } else {
      // Through the bit pattern, so -0.0, denormals and NaN payloads survive.
      float f = std::get<float>(v);
      std::uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      PutUInt32(out, bits);
    }
  }

  PutByte(out, kRecordMessageEnd);
  // Cross-checks the constructor's arithmetic against the bytes really written. A change to the
  // format has to be made in both places.
  assert(out.size() == encodedSize_);
  return out;
}

// Gives all values or none. Errors are not returned step by step: the reader remembers the first
// one, and the end of the function turns it into the result. Empty input fails at offset 0, on the
// first record type.
NrbfResult<std::vector<NrbfCodec::Value>> NrbfCodec::Decode(
    std::span<const std::uint8_t> bytes) const {
  Reader r(bytes);
  const auto& members = layout_.members;

  // The && chain serves to stop at the first mismatch. Its result is dropped because r.Failed()
  // holds the same answer.
  r.ExpectByte(kRecordSerializationHeader, "record type of the serialization header") &&
      r.ExpectInt32(kRootId, "root object id") && r.ExpectInt32(kHeaderId, "header id") &&
      r.ExpectInt32(kMajorVersion, "major version") &&
      r.ExpectInt32(kMinorVersion, "minor version") &&
      r.ExpectByte(kRecordBinaryLibrary, "record type of the library record") &&
      r.ExpectInt32(kLibraryId, "library id") &&
      r.ExpectString(layout_.libraryName, "library name") &&
      r.ExpectByte(kRecordClassWithMembersAndTypes, "record type of the class record") &&
      r.ExpectInt32(kObjectId, "object id") && r.ExpectString(layout_.className, "class name") &&
      r.ExpectInt32(static_cast<std::int32_t>(members.size()), "member count");

  for (std::size_t i = 0; i < members.size() && !r.Failed(); ++i) {
    // Identified by position, counting from 1, because the name in the file is the very thing in
    // doubt. Later messages can use the name, which has matched by then.
    r.ExpectString(members[i].name, "name of member " + std::to_string(i + 1));
  }
  for (std::size_t i = 0; i < members.size() && !r.Failed(); ++i) {
    r.ExpectByte(kBinaryTypePrimitive, "binary type of member " + Quote(members[i].name));
  }
  for (std::size_t i = 0; i < members.size() && !r.Failed(); ++i) {
    r.ExpectByte(static_cast<std::uint8_t>(members[i].type),
                 "primitive type of member " + Quote(members[i].name));
  }
  // Runs even if a loop above stopped early. The reader then refuses at once and keeps the earlier
  // error.
  r.ExpectInt32(kLibraryId, "library id of the class record");

  std::vector<Value> values;
  // Sized from the layout, whose member count the file has already had to match unless decoding
  // failed.
  values.reserve(members.size());
  for (std::size_t i = 0; i < members.size() && !r.Failed(); ++i) {
    const std::string what = "value of " + Quote(members[i].name);
    switch (members[i].type) {
      case Primitive::Boolean: {
        bool b = false;
        // Nothing is added after a failed read, so the list may be short at that point, but the
        // failure branch below discards it.
        if (r.ReadBool(b, what)) values.emplace_back(b);
        break;
      }
      case Primitive::Int32: {
        std::int32_t n = 0;
        if (r.ReadInt32(n, what)) values.emplace_back(n);
        break;
      }
      case Primitive::Single: {
        float f = 0.0f;
        if (r.ReadSingle(f, what)) values.emplace_back(f);
        break;
      }
    }
  }
  r.ExpectByte(kRecordMessageEnd, "record type of the message end") && r.ExpectEnd();

  if (r.Failed()) {
    return NrbfResult<std::vector<Value>>::Failure(r.FailOffset(), r.FailMessage());
  }
  // Reached with exactly one value per member, in layout order and of the layout's types, so the
  // list can be passed straight back to Encode.
  return NrbfResult<std::vector<Value>>::Success(std::move(values));
}

}  // namespace groove
