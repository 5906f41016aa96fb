/*
 * Collects the absolute paths of the local regular files among a drag's URLs, in their order; null
 * data or data without URLs gives an empty list.
 */
#include "core/DroppedFiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QStringList droppedFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo file(url.toLocalFile());
    if (file.isFile()) files << file.absoluteFilePath();
  }
  return files;
}
