#pragma once
#include <cstdio>
#include <optional>

namespace reelvise {

// Answers --version and --help on `out` before any window or display is
// needed; returns the exit code then, nothing for an ordinary start.
std::optional<int> answerInformationOptions(int argc, char** argv, std::FILE* out);

}  // namespace reelvise
