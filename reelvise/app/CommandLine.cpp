#include "app/CommandLine.h"

#include <cstring>

#include "ProjectVersion.h"

namespace reelvise {

namespace {
constexpr char kHelp[] =
    "usage: Reelvise [--help] [--version] [Qt options]\n"
    "Converts AVI files to MPEG-1, MPEG-2, VCD, SVCD or DVD, and any video file to\n"
    "DivX or AVI, through the engine library libEncodery.so.\n"
    "\n"
    "Environment:\n"
    "  REELVISE_HOME  folder holding the skins, art, help, the engine and config.ini\n"
    "                 (default: the installed data folder, config.ini in\n"
    "                 $XDG_CONFIG_HOME/Reelvise)\n";
}  // namespace

std::optional<int> answerInformationOptions(int argc, char** argv, std::FILE* out) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fprintf(out, "Reelvise %s\n", project::kVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, out);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace reelvise
