#!/usr/bin/env python3
"""A program's translation template holds its windows' texts under their
contexts.

Usage: check-translation-template.py bidwarden|reelvise TS_FILE
"""
import sys
import xml.etree.ElementTree as ET

# (context, source text): a sample from each kind of window text: the main
# window, its menus (marked in a table), dialogs, the grid's headings, the
# status bar and the file commands' messages from the logic layers.
SAMPLES = {"bidwarden": [
    ("bw::gui::frmAuctions", "&Refresh Now"),
    ("bw::gui::frmAuctions", "Only &Open Items"),
    ("MainWindowMenus", "&File"),
    ("MainWindowMenus", "&Bid on This Auction!"),
    ("MainWindowMenus", "Stop the refresh (Esc)"),
    ("MainWindowAdapters", "Refresh &All Items"),
    ("bw::frmBidEntry", "Max Bid:"),
    ("bw::gui::frmAbout", "&System Info..."),
    ("AuctionsGrid", "Time Remaining"),
    ("AuctionsGrid", "N/A"),
    ("RefreshCycle", "Refresh Countdown: %1:%2"),
    ("FileCommands", "The file %1 already exists. Do you wish to replace it?"),
    ("main", "The auctions file %1 cannot be opened: %2."),
    ("BidEntryLogic", "(Minimum Bid: %1)"),
    ("BidStatus", " using eBay user ID %1."),
], "reelvise": [
    ("TfrmConvert", "Input File"),
    ("TfrmConvert", "These files already exist:\n%1\nReplace them?"),
    ("TInfoDlg", "Can not get information of the file!"),
    ("ConvertDialogLogic", "Convert error!"),
]}


def main(program, path):
    root = ET.parse(path).getroot()
    found = set()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found.add((name, message.findtext("source")))
    missing = [sample for sample in SAMPLES[program] if sample not in found]
    for context, source in missing:
        print(f"missing from {path}: {context}: {source!r}")
    contexts = {name for name, _ in found}
    if missing:
        print("contexts present:", ", ".join(sorted(contexts)))
        return 1
    print(f"{len(found)} texts in {len(contexts)} contexts")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
