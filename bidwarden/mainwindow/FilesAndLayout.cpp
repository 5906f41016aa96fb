/*
 * Keeps the recently used auctions files in the settings store, works out the window's control
 * positions in twips, and reads and writes the window's stored size and state. RecentFiles holds
 * its paths oldest first and rewrites all five slots after each change, so the store follows the
 * list. Menu entries count from the newest end. The layout and geometry functions keep no state of
 * their own.
 */
#include "mainwindow/FilesAndLayout.h"
#include "platform/ISettingsStore.h"
#include "settings/LogIt.h"

namespace bw {

namespace {
const QString kFiles = QStringLiteral("Files");
QString recentKey(int n) { return QStringLiteral("RecentFile") + QString::number(n); }
}  // namespace

// Slots are read in order from 1 to 5, and empty slots and repeats of an earlier path are skipped:
// stored "a", "", "a", "b" loads as a, b. Without a store the list stays empty.
void RecentFiles::load() {
  paths_.clear();
  if (store_ == nullptr) return;
  for (int n = 1; n <= kMaxRecentFiles; ++n) {
    const QString path = store_->value(kFiles, recentKey(n), QString());
    if (!path.isEmpty() && !paths_.contains(path)) paths_.append(path);
  }
}

// Every slot is written, not just the used ones. QStringList::value gives an empty string past the
// end, so with three paths RecentFile4 and RecentFile5 are cleared.
void RecentFiles::store() const {
  if (store_ == nullptr) return;
  for (int n = 1; n <= kMaxRecentFiles; ++n)
    store_->setValue(kFiles, recentKey(n), paths_.value(n - 1));
}

void RecentFiles::AddRecentlyUsedFile(const QString& path) {
  try {
    const QString trimmed = path.trimmed();
    // Removing before appending moves a known path to the newest end instead of listing it twice.
    // With five entries, a sixth distinct path pushes out the oldest.
    paths_.removeAll(trimmed);
    paths_.append(trimmed);
    if (paths_.size() > kMaxRecentFiles) paths_.removeFirst();
    store();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.AddRecentlyUsedFile"));
  }
}

void RecentFiles::RemoveRecentlyUsedFile(const QString& path) {
  try {
    paths_.removeAll(path.trimmed());
    store();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.RemoveRecentlyUsedFile"));
  }
}

QStringList RecentFiles::menuCaptions() const {
  QStringList captions;
  for (int k = 1; k <= paths_.size(); ++k)
    captions << QStringLiteral("&") + QString::number(k) + QStringLiteral(" ") + entryPath(k);
  return captions;
}

QString RecentFiles::entryPath(int k) const {
  // Entries count from the newest: with paths a, b, c, entry 1 is c and entry 3 is a.
  if (k < 1 || k > paths_.size()) return QString();
  return paths_[paths_.size() - k];
}

WindowLayout ResizeControls(int windowWidth, int windowHeight, int innerHeight, bool maximised) {
  WindowLayout l;
  // Worked case: an 8000 by 2000 window with inner height 1500 snaps back to 9605 by 2430. The
  // inner height grows by the same 430 to 1930, which gives a grid height of 760.
  l.snappedBack = windowWidth < kMinWindowWidth || windowHeight < kMinWindowHeight;
  if (windowWidth < kMinWindowWidth) windowWidth = kMinWindowWidth;
  if (windowHeight < kMinWindowHeight) {
    innerHeight += kMinWindowHeight - windowHeight;
    windowHeight = kMinWindowHeight;
  }
  l.windowWidth = windowWidth;
  l.windowHeight = windowHeight;
  l.gridWidth = windowWidth - 250;
  l.toolbarWidth = windowWidth - 15;
  l.separatorRight = windowWidth - 140;
  l.gridHeight = innerHeight - 1170;
  l.buttonsTop = kGridTop + l.gridHeight + 65;
  l.filterFrameTop = kGridTop + l.gridHeight + 80;
  l.refreshLeft = windowWidth - 1425;
  l.statusPanel1Width = windowWidth - (maximised ? 2250 : 2625);
  return l;
}

WindowGeometry readWindowGeometry(ISettingsStore* store) {
  WindowGeometry g;
  if (store == nullptr) return g;
  auto read = [&](const char* key, int fallback) {
    const QString text = store->value(QStringLiteral("Window"), QLatin1String(key), QString());
    // A missing or empty value takes the fallback silently; only text that is not an integer is
    // logged.
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok) return value;
    LogIt(QStringLiteral("frmAuctions.Form_Load"),
          QStringLiteral("ERROR: 13 Type mismatch (Window/") + QLatin1String(key) +
              QStringLiteral(" = ") + text + QStringLiteral(")"));
    return fallback;
  };
  g.heightTwips = read("Height", kDefaultWindowHeight);
  g.widthTwips = read("Width", kDefaultWindowWidth);
  g.state = read("State", 0);
  if (g.state < 0 || g.state > 2) g.state = 0;
  return g;
}

void storeWindowGeometry(ISettingsStore* store, const WindowGeometry& g) {
  if (store == nullptr) return;
  // While the window is minimised, the stored height and width keep their earlier values and only
  // the state is written.
  if (g.state != 1) {
    store->setValue(QStringLiteral("Window"), QStringLiteral("Height"),
                    QString::number(g.heightTwips));
    store->setValue(QStringLiteral("Window"), QStringLiteral("Width"),
                    QString::number(g.widthTwips));
  }
  store->setValue(QStringLiteral("Window"), QStringLiteral("State"), QString::number(g.state));
}

}  // namespace bw
