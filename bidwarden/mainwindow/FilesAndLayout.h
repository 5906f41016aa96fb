#pragma once
#include <QString>
#include <QStringList>
#include "mainwindow/GridLayout.h"

namespace bw {

class ISettingsStore;

inline constexpr int kMaxRecentFiles = 5;

// mcolRecentFiles: up to five earlier auctions files, oldest first, stored
// as "Files"/"RecentFile1" (oldest) to "RecentFile5".
class RecentFiles {
 public:
  explicit RecentFiles(ISettingsStore* store) : store_(store) {}
  // The non-empty stored values in order.
  void load();
  // Start-up's list (GetSettings already read it).
  void setPaths(const QStringList& paths) { paths_ = paths; }
  void AddRecentlyUsedFile(const QString& path);
  void RemoveRecentlyUsedFile(const QString& path);
  const QStringList& paths() const { return paths_; }
  // PopulateRecentlyUsedFiles: the visible captions, entry 1 the newest
  // ("&1 path"); the separator shows when the list is not empty.
  QStringList menuCaptions() const;
  // The path of menu entry k (1 = newest); empty outside the list.
  QString entryPath(int k) const;

 private:
  void store() const;
  ISettingsStore* store_;
  QStringList paths_;
};

// The dialogs' filters.
inline constexpr const char* kAuctionFileFilter = "Auction Files (*.dat)|*.dat|All Files (*.*)|*.*";
inline constexpr const char* kExportFileFilter = "Auction Files (*.prn)|*.prn|All Files (*.*)|*.*";

// Window sizes in twips.
inline constexpr int kMinWindowWidth = 9605;
inline constexpr int kMinWindowHeight = 2430;
inline constexpr int kDefaultWindowWidth = 11715;
inline constexpr int kDefaultWindowHeight = 6585;
inline constexpr int kGridTop = 450;
inline constexpr int kCountdownPanelWidth = 2060;

// ResizeControls in twips, for a window (outer size) and its inner height.
struct WindowLayout {
  int windowWidth = 0;       // after the minimum is applied
  int windowHeight = 0;      // after the minimum is applied
  bool snappedBack = false;  // the window must be set to the minimum
  int gridWidth = 0;
  int gridHeight = 0;
  int toolbarWidth = 0;
  int separatorRight = 0;
  int buttonsTop = 0;  // "&Add eBay Auction", txtItemNumber, "&Refresh Now"
  int filterFrameTop = 0;
  int refreshLeft = 0;
  int statusPanel1Width = 0;
  int statusPanel2Width = kCountdownPanelWidth;
};
WindowLayout ResizeControls(int windowWidthTwips, int windowHeightTwips, int innerHeightTwips,
                            bool maximised);

// "Window" "Height", "Width" and "State" (0 normal, 1 minimised, 2 maximised).
struct WindowGeometry {
  int heightTwips = kDefaultWindowHeight;
  int widthTwips = kDefaultWindowWidth;
  int state = 0;
};
// Unreadable values take their defaults (logged).
WindowGeometry readWindowGeometry(ISettingsStore* store);
// Height and width only when not minimised; the state always.
void storeWindowGeometry(ISettingsStore* store, const WindowGeometry& geometry);

}  // namespace bw
