// Maps the consent record onto its file layout.
#include "front/GDPRPlayerDecision.h"

#include <cassert>

namespace groove {

// Converts the two consent flags to and from a fixed-size binary record through one shared codec.
// The layout's field order binds the methods together: ToBytes lists the values in that order and
// FromBytes reads them back by index, so a change to the fields has to be made in all three
// places.
const NrbfCodec& GDPRPlayerDecision::Codec() {
  using P = NrbfCodec::Primitive;
  static const NrbfCodec codec(NrbfCodec::Layout{
      std::string(NrbfCodec::kGameLibraryName),
      "GDPRPlayerDecision",
      {
          {"gdprPlayerDecision", P::Boolean},
          {"TnCAccepted", P::Boolean},
      },
  });
  assert(codec.EncodedSize() == kByteCount);
  return codec;
}

std::vector<std::uint8_t> GDPRPlayerDecision::ToBytes() const {
  const NrbfCodec::Value values[] = {gdprPlayerDecision, TnCAccepted};
  std::vector<std::uint8_t> bytes = Codec().Encode(values);
  assert(bytes.size() == kByteCount);
  return bytes;
}

NrbfResult<GDPRPlayerDecision> GDPRPlayerDecision::FromBytes(std::span<const std::uint8_t> bytes) {
  auto decoded = Codec().Decode(bytes);
  // The codec's error is passed on before any field is read, so a caller gets a complete record or
  // none.
  if (!decoded) return NrbfResult<GDPRPlayerDecision>::FailureFrom(decoded);
  const auto& v = decoded.Value();
  GDPRPlayerDecision d;
  d.gdprPlayerDecision = std::get<bool>(v[0]);
  d.TnCAccepted = std::get<bool>(v[1]);
  return NrbfResult<GDPRPlayerDecision>::Success(d);
}

}  // namespace groove
