#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Builds the named developer demo in the current world. False for an
/// unknown name.
bool BuildDemo(std::string_view name);
/// The names `BuildDemo` knows, for the usage text.
std::vector<std::string> DemoNames();

}  // namespace app
