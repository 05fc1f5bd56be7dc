/*
 * Adds and checks block padding whose bytes each hold the pad length. Unpad leaves all checking to
 * UnpaddedSize and only copies the part that remains.
 */
#include "engine/crypto/Pkcs7.h"

namespace engine::crypto {

Result<Bytes> Pkcs7::Pad(ByteView data, std::size_t blockSize) {
  // The pad length has to fit in one byte, hence the limit of 255.
  if (blockSize == 0 || blockSize > 255) {
    return Failure{"PKCS#7 block size must be 1 to 255 bytes"};
  }
  // Gives 1 to blockSize: with 16-byte blocks, 20 bytes get 12 more and 32 bytes get a full 16.
  const std::size_t pad = blockSize - data.size() % blockSize;
  Bytes out;
  out.reserve(data.size() + pad);
  out.assign(data.begin(), data.end());
  out.insert(out.end(), pad, static_cast<std::uint8_t>(pad));
  return out;
}

Result<std::size_t> Pkcs7::UnpaddedSize(ByteView data, std::size_t blockSize) {
  if (blockSize == 0 || blockSize > 255) {
    return Failure{"PKCS#7 block size must be 1 to 255 bytes"};
  }
  if (data.empty() || data.size() % blockSize != 0) {
    return Failure{"padded data is not a whole number of blocks"};
  }
  const std::size_t pad = data.back();
  // With pad at most blockSize, and data at least one block long, the subtraction below cannot
  // wrap.
  if (pad == 0 || pad > blockSize) {
    return Failure{"bad padding"};
  }
  // Check every pad byte without stopping early; the answer is the same but
  // the time does not depend on where the first wrong byte sits.
  std::uint8_t diff = 0;
  for (std::size_t i = data.size() - pad; i < data.size(); ++i) {
    diff |= static_cast<std::uint8_t>(data[i] ^ pad);
  }
  if (diff != 0) {
    return Failure{"bad padding"};
  }
  return data.size() - pad;
}

Result<Bytes> Pkcs7::Unpad(ByteView data, std::size_t blockSize) {
  auto size = UnpaddedSize(data, blockSize);
  if (!size) {
    return Failure{size.Error()};
  }
  return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size.Value()));
}

}  // namespace engine::crypto
