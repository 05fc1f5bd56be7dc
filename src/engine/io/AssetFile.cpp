#include "engine/io/AssetFile.h"

#include <fstream>
#include <system_error>

namespace engine {

std::optional<std::string> AssetFile::Read(const std::filesystem::path& file, std::string& error,
                                           std::uintmax_t maxBytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "not a readable file: " + file.string();
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read the size of " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  if (size > maxBytes) {
    error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // The file may have shrunk between the size query and the read.
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine
