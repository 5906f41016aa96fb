#pragma once
#include <cstdio>
#include <optional>

namespace bw {

// --version and --help of BidWarden, answered on `out` before any window or
// display is needed; the exit code then, nothing for an ordinary start.
std::optional<int> answerInformationOptions(int argc, char** argv, std::FILE* out);

// Whether the user asked for the demo marketplace (--demo).
bool demoRequested(int argc, char** argv);

}  // namespace bw
