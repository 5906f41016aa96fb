#pragma once
#include <QStringList>

class QMimeData;

// The files a drag carries (a file manager's text/uri-list): local regular
// files only, in the drag's order; folders and remote addresses are left out.
QStringList droppedFiles(const QMimeData* data);
