#include "CommandLine.h"

#include <cstring>

#include "ProjectVersion.h"

namespace bw {

namespace {
constexpr char kHelp[] =
    "usage: BidWarden [--demo] [--help] [--version] [Qt options]\n"
    "Tracks online auctions, raises alerts and places bids on time.\n"
    "\n"
    "  --demo     run against the bundled marketplace simulator (demo account\n"
    "             demo_bidder, password demo) in a scratch data folder\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Environment:\n"
    "  BIDWARDEN_HOME           the data folder (default $XDG_DATA_HOME/BidWarden)\n"
    "  BIDWARDEN_MARKETPLACE    base address replacing the marketplace's hosts\n"
    "  BIDWARDEN_UPDATE_SERVER  base address replacing the update server's host\n";

bool given(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], option) == 0) return true;
  }
  return false;
}
}  // namespace

std::optional<int> answerInformationOptions(int argc, char** argv, std::FILE* out) {
  if (given(argc, argv, "--version")) {
    std::fprintf(out, "BidWarden %s\n", project::kVersion);
    return 0;
  }
  if (given(argc, argv, "--help") || given(argc, argv, "-h")) {
    std::fputs(kHelp, out);
    return 0;
  }
  return std::nullopt;
}

bool demoRequested(int argc, char** argv) { return given(argc, argv, "--demo"); }

}  // namespace bw
