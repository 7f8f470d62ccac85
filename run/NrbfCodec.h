// Reads and writes the saved files' binary format: a single object of one
// class whose members are all primitives, in the MS-NRBF record layout
// (serialization header, library, class with members and types, the member
// values, message end). Each saved file describes its class once as a Layout;
// the same Layout drives writing and the strict reading of untrusted bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "run/NrbfResult.h"

namespace groove {

class NrbfCodec {
 public:
  // Primitive type codes as they appear in the file.
  enum class Primitive : std::uint8_t { Boolean = 0x01, Int32 = 0x08, Single = 0x0B };

  struct Member {
    std::string name;
    Primitive type;
  };

  struct Layout {
    std::string libraryName;
    std::string className;
    std::vector<Member> members;  // in declaration order, which is the file order
  };

  // One member value; the alternative must match the member's Primitive.
  using Value = std::variant<bool, std::int32_t, float>;

  // The library every saved class of the game belongs to.
  static constexpr std::string_view kGameLibraryName =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  explicit NrbfCodec(Layout layout);

  const Layout& GetLayout() const { return layout_; }

  // Every file of a layout has this size: all members are fixed-size.
  std::size_t EncodedSize() const { return encodedSize_; }

  // Values in member order; a wrong count or type is a programming error.
  std::vector<std::uint8_t> Encode(std::span<const Value> values) const;

  // Accepts exactly the records of the layout, in order, and nothing after
  // them. Never trusts a length or count from the bytes beyond comparing it
  // with the layout.
  NrbfResult<std::vector<Value>> Decode(std::span<const std::uint8_t> bytes) const;

 private:
  class Reader;

  Layout layout_;
  std::size_t encodedSize_;
};

}  // namespace groove
