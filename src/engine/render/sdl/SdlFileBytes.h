#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

/// The whole file, or none when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

/// "Needle" for "assets/sprites/Needle.svg".
std::string FileStem(const std::string& path);

}  // namespace engine::detail
