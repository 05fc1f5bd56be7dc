#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

/// The whole file, or none when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

/// "Lamp" for "assets/sprites/Lamp.svg".
std::string FileStem(const std::string& path);

}  // namespace engine::detail
