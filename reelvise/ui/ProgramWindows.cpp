/*
 * Builds and owns the program's windows and answers the main window's requests for conversion,
 * file information and the about box. The main window gets this object as its peer, so its
 * requests come back here, and the about box is parented to it.
 */
#include "ui/ProgramWindows.h"

#include <QFileDialog>

#include "core/ConversionModes.h"
#include "core/EngineBinding.h"
#include "core/EngineModes.h"
#include "core/ShapeRegion.h"
#include "ui/AboutBox.h"
#include "ui/FrmConvert.h"
#include "ui/InfoDlg.h"

ProgramWindows::ProgramWindows(reelvise::IShell& shell) : shell_(shell) {
  main_ = std::make_unique<TForm1>(shell_, *this, NEW_ZTINI(), &BuildShapeRegion);
  conversion_ = CreateConversionWindows();
  about_ = std::make_unique<TAboutBox>(shell_, main_.get());
}

ProgramWindows::~ProgramWindows() {
  // The about box is released first, then the conversion windows are destroyed explicitly. The
  // main window goes last, when the members are destroyed in reverse order.
  about_.reset();
  DestroyConversionWindows(conversion_);
}

void ProgramWindows::runConversion(QWidget* mainWindow, int mode, const QStringList& files) {
  conversion_.convert->runMode(mainWindow, mode, files);
}

QList<int> ProgramWindows::offeredModes() { return ::offeredModes(&NEW_ENCODERY); }

QString ProgramWindows::chooseInfoFile(QWidget* mainWindow) {
  return QFileDialog::getOpenFileName(mainWindow, QString(), QString(),
                                      fileDialogFilter("*.*|*.*"));
}

void ProgramWindows::showFileInfo(QWidget* mainWindow, const QString& path) {
  ShowFileInfo(path, mainWindow, FileInfoRequest::MainWindow);
}

void ProgramWindows::showAbout(QWidget*) { about_->exec(); }
