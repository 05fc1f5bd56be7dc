/*
 * Passes whole-file reads and readability checks on to SDL's file streams, with the path as text
 * and the size limit unchanged.
 */
#include "engine/io/AssetFile.h"

#include "engine/io/sdl/SdlFileStream.h"

namespace engine {

std::optional<std::string> AssetFile::Read(const std::filesystem::path& file, std::string& error,
                                           std::uintmax_t maxBytes) {
  return SdlFileStream::ReadAll(file.string(), maxBytes, error);
}

bool AssetFile::Exists(const std::filesystem::path& file) {
  return SdlFileStream::IsReadable(file.string());
}

}  // namespace engine
