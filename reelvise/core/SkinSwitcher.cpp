/*
 * Manages the numbered skin folders SKIN0, SKIN1, ... under the program folder. create reads the
 * saved index from config.ini, loads that skin's look and builds the skin submenu; nextSkin and
 * submenu choices go through switchTo, which saves the new index and reloads the look. Each folder
 * change also updates the process-wide current skin folder.
 */
#include "core/SkinSwitcher.h"

#include <QFileInfo>

#include "core/ProgramFolder.h"

namespace reelvise {

namespace {

constexpr int kIndexChars = 9;
const char* const kIndexKey = "Index";

bool folderExists(const QString& path) { return QFileInfo(path).isDir(); }

// The decimal value of the whole text; 0 when it is not a number.
int decimalOrZero(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

}  // namespace

SkinSwitcher::SkinSwitcher(QString programFolder, I_ZTINI* config, ShapeBuilder shapeBuilder)
    : programFolder_(std::move(programFolder)), config_(config), look_(shapeBuilder) {
  setFolder(programFolder_ + "//SKIN0");
}

QString SkinSwitcher::skinFolder(int skin) const {
  return programFolder_ + "/SKIN" + QString::number(skin);
}

QString SkinSwitcher::thumbnailPath(int skin) const { return skinFolder(skin) + "/face.bmp"; }

void SkinSwitcher::setFolder(const QString& folder) {
  currentFolder_ = folder;
  setCurrentSkinFolder(folder);
}

void SkinSwitcher::create() {
  // Zero-initialised, so without a config object the text is empty and skin 0 is chosen.
  char buffer[kIndexChars + 1] = {};
  if (config_ != nullptr) {
    config_->table->SetFile(config_, "config.ini");
    config_->table->GetString(config_, kIndexKey, "0", buffer, sizeof buffer);
  }
  const int number = decimalOrZero(QString::fromUtf8(buffer));
  setFolder(skinFolder(number));
  currentNumber_ = number;
  look_.load(currentFolder_);

  submenu_.clear();
  // Numbering stops at the first missing folder; SKIN0..SKIN2 give skin 0, separator, skin 1,
  // separator, skin 2.
  for (int n = 0; folderExists(skinFolder(n)); ++n) {
    if (n > 0) {
      submenu_.append(SkinMenuEntry{true, 0});
    }
    submenu_.append(SkinMenuEntry{false, n});
  }
}

void SkinSwitcher::nextSkin() {
  const int next = currentNumber_ + 1;
  // Past the last existing folder it wraps to skin 0.
  switchTo(folderExists(skinFolder(next)) ? next : 0);
}

void SkinSwitcher::selectSubmenuEntry(int position) {
  if (position < 0) {
    return;
  }
  // Positions count the separators, so position 4 is skin 2 and a separator's odd position maps to
  // the skin before it, e.g. 3 gives 1.
  const int skin = position / 2;
  if (folderExists(skinFolder(skin))) {
    switchTo(skin);
  }
}

void SkinSwitcher::switchTo(int number) {
  setFolder(skinFolder(number));
  currentNumber_ = number;
  writeIndex(number);
  look_.load(currentFolder_);
}

void SkinSwitcher::writeIndex(int number) {
  if (config_ == nullptr) {
    return;
  }
  // Writes to the file that create set with SetFile; without a config object nothing is saved.
  config_->table->SetString(config_, kIndexKey, QString::number(number).toUtf8().constData());
}

}  // namespace reelvise
