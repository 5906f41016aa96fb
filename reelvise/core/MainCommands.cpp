/*
 * Holds the main window's command tables: the hints of the eleven skin buttons, the captions of
 * the classic and newer conversion menu entries, the mapping from a conversion command to the
 * conversion dialog's mode number, and the mode chosen for files opened without one.
 */
#include "core/MainCommands.h"

#include <array>

namespace reelvise {

namespace {

const std::array<MainButtonInfo, 11> kButtons = {{
    // The conversion buttons show only a format's name: the hint names the conversion.
    {MainCommand::AviToMpg1, "AVI to MPG1"},
    {MainCommand::AviToMpg2, "AVI to MPG2"},
    {MainCommand::AviToVcd, "AVI to VCD"},
    {MainCommand::AviToDvd, "AVI to DVD"},
    {MainCommand::AllToDivx, "ALL to DivX"},
    {MainCommand::AllToAvi, "ALL to AVI"},
    {MainCommand::Exit, "Exit"},
    {MainCommand::ViewMenu, "ViewMenu"},
    {MainCommand::ChangeSkin, "ChangeSkin"},
    {MainCommand::Help, "Help"},
    {MainCommand::HomePage, "Homepage"},
}};

}  // namespace

const MainButtonInfo& mainButtonInfo(int number) {
  // Numbers are 1-based; at() throws std::out_of_range outside 1..11, e.g. button 12 would ask for
  // index 11.
  return kButtons.at(static_cast<std::size_t>(number - 1));
}

const ConversionEntry kConversionEntries[7] = {
    {MainCommand::AviToMpg1, "AVI to MPG1"}, {MainCommand::AviToMpg2, "AVI to MPG2"},
    {MainCommand::AviToVcd, "AVI to VCD"},   {MainCommand::AviToDvd, "AVI to DVD"},
    {MainCommand::AviToSvcd, "AVI to SVCD"}, {MainCommand::AllToDivx, "ALL to DivX"},
    {MainCommand::AllToAvi, "ALL to AVI"},
};

const ConversionEntry kMoreFormatEntries[3] = {
    {MainCommand::AllToMp4, "ALL to MP4 (H.264)"},
    {MainCommand::AllToMkv, "ALL to MKV (H.265)"},
    {MainCommand::AllToWebm, "ALL to WebM (AV1)"},
};

// The classic MPEG flavours get 0..4 in an order that differs from the enum's (VCD 1, MPG2 2), AVI
// and DivX 100 and 101, the newer formats 200..202.
int conversionModeOf(MainCommand command) {
  switch (command) {
    case MainCommand::AviToMpg1: return 0;
    case MainCommand::AviToVcd: return 1;
    case MainCommand::AviToMpg2: return 2;
    case MainCommand::AviToSvcd: return 3;
    case MainCommand::AviToDvd: return 4;
    case MainCommand::AllToAvi: return 100;
    case MainCommand::AllToDivx: return 101;
    case MainCommand::AllToMp4: return 200;
    case MainCommand::AllToMkv: return 201;
    case MainCommand::AllToWebm: return 202;
    default: return -1;
  }
}

// Example: lastMode 101 stays 101; with lastMode -1 the result is 200 (MP4) when offered contains
// it, else 100 (ALL to AVI).
int modeForOpenedFiles(int lastMode, const QList<int>& offered) {
  if (lastMode >= 0) return lastMode;
  return offered.contains(200) ? 200 : 100;
}

const char* const kHomePageUrl = "https://reelvise.quorvin.com/";
const char* const kHelpIndex = "help/index.html";
const char* const kProductTitle = "Vidora Video Convert";

}  // namespace reelvise
