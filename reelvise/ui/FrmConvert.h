#pragma once
#include <QDialog>
#include <QPixmap>
#include <QRegion>
#include <QStringList>

#include <memory>

#include "core/ConversionModes.h"
#include "core/ConvertDialogLogic.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QToolButton;
class TfrmPreview;
class TTransparentButton;

// The shaped conversion dialog "Vidora Convert".  Use from the main window:
//   frmConvert->prepareMode(mode);       // title, filters, default extension
//   frmConvert->centreOn(mainWindow);
//   frmConvert->showModal(mainWindow);   // hides mainWindow, shows it again on close
// Files dropped on it, or chosen several at once in its open dialog, are
// queued.
class TfrmConvert : public QDialog, private IConvertView {
  Q_OBJECT
 public:
  // preview: the program's preview window (lives as long as the dialog).
  explicit TfrmConvert(TfrmPreview* preview, QWidget* parent = nullptr);
  ~TfrmConvert() override;

  // Mode numbers 0-4, 100, 101, 200-202; false (nothing changed) for others.
  bool prepareMode(int mode);
  void centreOn(const QWidget* mainWindow);
  int showModal(QWidget* mainWindow);
  // prepareMode + centreOn + showModal, with `files` queued once it shows.
  int runMode(QWidget* mainWindow, int mode, const QStringList& files = {});

  ConvertDialogLogic& logic() { return *logic_; }
  const QRegion& shapeRegion() const { return shapeRegion_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // IConvertView
  void setPercentText(const QString& text) override;
  void setProgress(int value) override;
  void setInfoEnabled(bool enabled) override;
  void setConvertButtonCancel(bool cancel) override;
  void setPreviewPictureVisible(bool visible) override;
  void showMessage(ConvertMessage message) override;
  bool askStopConverting() override;
  bool askReplaceOutput(const QString& path) override;
  void pause(int milliseconds) override;
  ENCODERY_PREVIEW* previewHandle() override;
  void showFiles(const QString& input, const QString& output) override;
  void setQueueText(const QString& text) override;
  bool askDropWaiting(int waiting) override;
  bool askReplaceOutputs(const QStringList& paths) override;
  void showQueueReport(const QString& text) override;

  void buildControls();
  void revealStep();
  void closeButtonClicked();
  void setRevealRegion(int halfHeight);
  void onInputChanged(const QString& text);

  std::unique_ptr<ConvertDialogLogic> logic_;
  TfrmPreview* preview_;
  QWidget* mainWindow_ = nullptr;
  QPixmap background_;
  QRegion shapeRegion_;
  int revealCounter_ = 0;
  bool dragging_ = false;
  QPoint dragAnchor_;
  bool closingByButton_ = false;
  ConversionMode mode_{};
  QStringList filesToQueue_;  // of runMode, queued when the dialog shows
  QStringList filesDragged_;  // of the drag now over the dialog

  QLabel* Image1;
  QLabel* Label_Title;
  QCheckBox* CheckBox1;
  QLabel* Label3;
  TTransparentButton* TransparentButton1;
  QLabel* Label1;
  QLineEdit* Edit_InputFile;
  QToolButton* btnOpen;
  TTransparentButton* btnInfo;
  QLabel* Label2;
  QLineEdit* Edit_OutputFile;
  QToolButton* btnSave;
  TTransparentButton* btnConvert;
  QProgressBar* ProgressBar1;
  QLabel* Label_Percent;
  QLabel* Label_Queue;  // "file k of n"
  QTimer* Timer1;
};
