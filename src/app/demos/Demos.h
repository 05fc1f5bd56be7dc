#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Builds the named developer demo in the current world. False for an
/// unknown name.
bool BuildDemo(std::string_view name);
/// A run without a window or an end of its own (headless, no --frames)
/// stops after one pass of the demo: a sequence once through, a still
/// screen after its first frames. Set before `BuildDemo`.
void SetDemoEndsAfterOnePass(bool onePass);
bool DemoEndsAfterOnePass();
/// Ends the run when it is to stop after one pass.
void DemoPassFinished();
/// The names `BuildDemo` knows, for the usage text.
std::vector<std::string> DemoNames();

}  // namespace app
