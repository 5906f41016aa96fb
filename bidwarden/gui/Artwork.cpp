/*
 * Builds file paths, pixmaps and icons from the pictures in the artwork folder under the program
 * files folder, and also gives the help folder's path and the build's version string.
 */
#include "Artwork.h"

#include "platform/linux/DataFolder.h"

namespace bw::gui {

QString artworkPath(const QString& name) {
  return bw::programFilesFolder() + QStringLiteral("/artwork/") + name;
}

QPixmap artwork(const QString& name) { return QPixmap(artworkPath(name)); }

QIcon toolbarIcon(const QString& key) {
  QIcon icon;
  const QString base = QStringLiteral("toolbar/") + key;
  // Each icon state loads its own file: key "Stop" gives toolbar/Stop.png,
  // toolbar/Stop-disabled.png and toolbar/Stop-hot.png, the last shown in the Active state.
  icon.addPixmap(artwork(base + QStringLiteral(".png")), QIcon::Normal);
  icon.addPixmap(artwork(base + QStringLiteral("-disabled.png")), QIcon::Disabled);
  icon.addPixmap(artwork(base + QStringLiteral("-hot.png")), QIcon::Active);
  return icon;
}

QIcon programIcon() {
  QIcon icon;
  // Adds one file per painted size, from bidwarden-16.png up to bidwarden-256.png.
  for (int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(artworkPath(QStringLiteral("bidwarden-%1.png").arg(size)));
  return icon;
}

QString helpFolder() { return bw::programFilesFolder() + QStringLiteral("/help"); }

QString programVersion() { return QStringLiteral(BIDWARDEN_VERSION); }

}  // namespace bw::gui
