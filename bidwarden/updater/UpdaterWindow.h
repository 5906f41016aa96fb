#pragma once
#include <QString>
#include <memory>

class QMessageBox;

namespace bw {

// What the updater says: where the new version is (`updateServer`, the
// update server's base address) and how to install it. The version comes
// from the update server's ini file in `dataFolder`.
QString updaterInstructions(const QString& dataFolder, const QString& updateServer);

// The updater's window, showing `text` as plain text.
std::unique_ptr<QMessageBox> makeUpdaterWindow(const QString& text);

}  // namespace bw
