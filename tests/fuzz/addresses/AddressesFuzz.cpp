// The address table (Data/Addresses.json): every accepted entry must be
// found again under its own address.
#include "engine/core/Log.h"
#include "engine/io/AddressTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::AddressTable table;
  std::string error;
  if (!table.Parse(text, "Fuzz.json", error)) {
    if (table.size() != 0) __builtin_trap();
    return 0;
  }
  for (const auto& [address, reference] : table.entries()) {
    if (!table.Find(address)) __builtin_trap();
  }
  return 0;
}
