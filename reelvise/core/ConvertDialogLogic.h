#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <thread>

#include "core/ConversionQueue.h"
#include "encodery.h"

enum class ConvertMessage {
  OpenRefused,       // "Convert error!" / "Error", error icon
  StartFailedAvi,    // "error convert to avi" / "error"
  StartFailedDivx,   // "error convert to divx" / "error"
  StartFailedMpeg,   // "error convert to mpeg" / "error"
  StartFailedMp4,    // "error convert to mp4" / "error"
  StartFailedMkv,    // "error convert to mkv" / "error"
  StartFailedWebm,   // "error convert to webm" / "error"
  ConversionFailed,  // the long text / "Vidora Video Convert", warning icon
};

// What the rules need of the dialog's window.
class IConvertView {
 public:
  virtual ~IConvertView() = default;
  virtual void setPercentText(const QString& text) = 0;
  virtual void setProgress(int value) = 0;
  virtual void setInfoEnabled(bool enabled) = 0;
  virtual void setConvertButtonCancel(bool cancel) = 0;  // and repaint
  virtual void setPreviewPictureVisible(bool visible) = 0;
  virtual void showMessage(ConvertMessage message) = 0;
  virtual bool askStopConverting() = 0;                    // "Stop the converting?" OK
  virtual bool askReplaceOutput(const QString& path) = 0;  // "... already exists. Replace it?" Yes
  virtual void pause(int milliseconds) = 0;
  virtual ENCODERY_PREVIEW* previewHandle() = 0;
  // The queue's: both fields at once, "file k of n" beside the bar ("":
  // none), whether to drop the files still waiting after a stop, whether
  // to replace outputs that exist, and what went wrong once it has run.
  virtual void showFiles(const QString& input, const QString& output) = 0;
  virtual void setQueueText(const QString& text) = 0;
  virtual bool askDropWaiting(int waiting) = 0;                  // Yes: drop them
  virtual bool askReplaceOutputs(const QStringList& paths) = 0;  // Yes: replace them
  virtual void showQueueReport(const QString& text) = 0;
};

QString convertMessageText(ConvertMessage message);
QString convertMessageCaption(ConvertMessage message);

// The conversion dialog's rules: the engine object, the state, the convert /
// cancel button, the progress handler and the queue of files.  Lives on the
// interface thread.
// A report from the engine's worker is answered there at once (the answer
// depends only on the value and on a stop request) and shown later on the
// interface thread, so the conversion never waits for the window.
class ConvertDialogLogic : public QObject {
  Q_OBJECT
 public:
  enum State { Idle = 0, Converting = 1, StopRequested = 2 };

  explicit ConvertDialogLogic(IConvertView& view, ENCODERY_FACTORY factory = nullptr);
  ~ConvertDialogLogic() override;

  void setMode(int mode);
  int mode() const { return mode_; }
  int state() const { return state_; }
  bool holdsEngine() const { return engine_ != nullptr; }

  // Showing the dialog: the controls' resting values.
  void resetForShow();
  // Mouse down on the convert button.
  void convertPressed();
  // Convert / cancel.  Over an existing output file the user is asked first,
  // unless the save dialog already asked about that path.  With several
  // files queued it converts them one after another, each to its proposed
  // name; a stop then asks whether to drop the files still waiting.
  void convertClicked(const QString& inputText, const QString& outputText);
  // Files chosen in the open dialog or named on the command line: a new
  // queue, or more for the one that runs.
  void setFiles(const QStringList& files);
  // Files dropped on the dialog: they join the files still waiting, or make
  // a new queue when none waits.
  void addFiles(const QStringList& files);
  // The user typed in the input field: that file, not the queue, converts.
  void inputEdited();
  const ConversionQueue& queue() const { return queue_; }
  bool queueRunning() const { return queueRunning_; }
  // The save dialog confirmed replacing this path.
  void outputChosen(const QString& path) { confirmedOutput_ = path; }
  // The ordered answers to a report (interface thread).
  bool progress(int value);
  // Close button: Release the engine (stops a running conversion) and forget
  // it; the controls go back to rest.
  void releaseEngine();
  // Close query: may the dialog close?
  bool closeQuery();

  // The callback given to the engine; context is the ConvertDialogLogic.
  static ENCODERY_BOOL EngineProgressProc(int32_t value, void* context);

 private:
  bool answerFor(int value) const;  // under reportMutex_
  bool reportFromWorker(int value);
  void showReport(int value, bool answer);
  void showLatestProgress(uint64_t conversion);
  void setState(State state);
  void setPercent(const QString& text);
  bool confirmReplacing(const QString& input, const QString& output);
  bool startEngine(const QString& inputText, const QString& outputText);
  void backToIdle();
  void startQueue();
  void startNextInQueue();
  void finishQueue();
  void askAboutWaiting();
  void goOnWithQueue();

  IConvertView& view_;
  ENCODERY_FACTORY factory_;
  // Compared without asking Qt, which would adopt the engine's threads.
  const std::thread::id interfaceThread_ = std::this_thread::get_id();
  I_ENCODERY* engine_ = nullptr;
  int state_ = Idle;
  int mode_ = 0;
  QString percentShown_;
  QString confirmedOutput_;
  ConversionQueue queue_;
  bool queueRunning_ = false;
  bool askingAboutWaiting_ = false;  // the question after a stop is open
  bool fileEndedWhileAsking_ = false;
  bool dropWaiting_ = false;

  // Shared with the engine's worker.
  std::mutex reportMutex_;
  bool stopRequested_ = false;  // state_ == StopRequested
  bool abandoned_ = false;      // the engine is being released: answer "stop"
  uint64_t conversion_ = 0;     // counts started conversions; older reports are dropped
  int latestProgress_ = 0;
  bool progressPosted_ = false;
};
