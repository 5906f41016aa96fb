// The conversion windows on the offscreen platform, with the engine double
// and with the real engine.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <functional>

#include "EngineDouble.h"
#include "core/EngineBinding.h"
#include "core/ProgramFolder.h"
#include "ui/FrmConvert.h"
#include "ui/FrmPreview.h"
#include "ui/InfoDlg.h"
#include "ui/StartupBinding.h"

namespace {

// Turns the event loop in slices of up to 10 ms until done returns true or the limit passes (20
// seconds by default). It returns in both cases, so callers check the condition again afterwards.
void spinUntil(const std::function<bool()>& done, int milliseconds = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < milliseconds)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs act on the next modal window that opens (other than except).
void onNextModal(std::function<void(QWidget*)> act, QWidget* except = nullptr) {
  // The timer is parented to the application so it outlives the calling scope, and it checks the
  // active modal widget every 20 ms. It is armed before a call that opens a modal window and
  // blocks, because code after that call runs only once the window has closed.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [poll, act, except] {
    QWidget* modal = QApplication::activeModalWidget();
    // except lets a caller skip the dialog that is already modal and wait for a box opened on top
    // of it.
    if (modal == nullptr || modal == except) return;
    // The timer is stopped and scheduled for deletion before act runs, so act fires only once even
    // when it spins the event loop itself.
    poll->stop();
    poll->deleteLater();
    act(modal);
  });
  poll->start(20);
}

// Holds what answerBox read from the box it answered. seen stays false when no box came, which is
// how tests show that no message appeared.
struct SeenBox {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  bool seen = false;
};

// Copies the box's text, title, icon and button count into seen, then clicks its Ok button to
// close it. If the next modal window is not a QMessageBox, the poll has already stopped and
// nothing is recorded.
void answerBox(SeenBox* seen, QWidget* except = nullptr) {
  onNextModal(
      [seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr) return;
        seen->seen = true;
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
      },
      except);
}

// Uses the shell to have ffmpeg write a synthetic picture of the given size at 25 frames per
// second with a sine tone, both lasting the given number of seconds, as mpeg4 video and mp3 audio.
// It returns true only when the command's status is zero.
bool makeSample(const QString& path, int seconds, const char* size) {
  const QString command =
      QStringLiteral(
          "ffmpeg -nostdin -y -v error -f lavfi -i testsrc2=size=%1:rate=25:duration=%2 "
          "-f lavfi -i sine=duration=%2 -c:v mpeg4 -q:v 5 -c:a libmp3lame '%3'")
          .arg(size)
          .arg(seconds)
          .arg(path);
  return std::system(command.toLocal8Bit().constData()) == 0;
}

class Windows : public ::testing::Test {
 protected:
  // Each test starts with a reset engine double serving as both engine factories, a fresh empty
  // skin folder as the current one, and a new preview and dialog, the dialog being constructed
  // with that preview.
  void SetUp() override {
    engine_double::reset();
    SetEngineFactories(&engine_double::factory, &engine_double::factory);
    setCurrentSkinFolder(skin.path());
    preview = new TfrmPreview();
    dialog = new TfrmConvert(preview);
  }
  // The dialog goes before the preview it was given. The factories are then cleared so that no
  // later test inherits the double.
  void TearDown() override {
    delete dialog;
    delete preview;
    SetEngineFactories(nullptr, nullptr);
  }
  template <typename T>
  T* control(const char* name) {
    T* found = dialog->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Waits up to 5 seconds for the preview box to become ticked, which the dialog does once it is
  // revealed. Tests then act on a dialog that is fully shown.
  void showAndReveal() {
    dialog->show();
    spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
  }

  // Starts empty for each test. Tests that need the welcome picture write it here first.
  QTemporaryDir skin;
  TfrmPreview* preview = nullptr;
  TfrmConvert* dialog = nullptr;
};

TEST_F(Windows, ControlsSitWhereTheFormPutsThem) {
  EXPECT_EQ(dialog->size(), QSize(320, 120));
  EXPECT_EQ(dialog->windowTitle(), "Vidora Convert");
  const std::pair<const char*, QRect> placed[] = {
      {"CheckBox1", {129, 6, 14, 18}},       {"TransparentButton1", {298, 6, 13, 15}},
      {"Edit_InputFile", {62, 30, 162, 22}}, {"btnOpen", {224, 28, 16, 22}},
      {"btnInfo", {266, 26, 24, 24}},        {"Edit_OutputFile", {62, 55, 162, 22}},
      {"btnSave", {224, 54, 16, 22}},        {"btnConvert", {247, 51, 64, 25}},
      {"ProgressBar1", {5, 82, 239, 24}},
  };
  for (const auto& [name, at] : placed) EXPECT_EQ(control<QWidget>(name)->geometry(), at) << name;
  // Labels start where the form puts them; they are a little wider for this font.
  const std::pair<const char*, QPoint> labels[] = {{"Label_Title", {5, 6}},
                                                   {"Label3", {146, 8}},
                                                   {"Label1", {7, 31}},
                                                   {"Label2", {7, 57}},
                                                   {"Label_Percent", {261, 88}}};
  for (const auto& [name, at] : labels) EXPECT_EQ(control<QLabel>(name)->pos(), at) << name;
  // The window is shaped: a point in the middle lies inside, while the top-left corner is cut
  // away.
  EXPECT_TRUE(dialog->shapeRegion().contains(QPoint(160, 60)));
  EXPECT_FALSE(dialog->shapeRegion().contains(QPoint(0, 0)));  // rounded corner
}

// In each mode, the output field keeps typed text until the input names an existing file, and then
// becomes the input plus the mode's suffix. For example, mode 0 gives clip.avi.mpg and mode 101
// gives clip.avi.avi. Mode 7 is refused.
TEST_F(Windows, PreparedModeSetsTitleAndTheOutputNameFollowsTheInput) {
  QTemporaryDir dir;
  const QString input = dir.filePath("clip.avi");
  QFile(input).open(QIODevice::WriteOnly);
  for (auto [mode, suffix] : {std::pair{0, ".mpg"}, {101, ".avi"}}) {
    ASSERT_TRUE(dialog->prepareMode(mode));
    auto* in = control<QLineEdit>("Edit_InputFile");
    auto* out = control<QLineEdit>("Edit_OutputFile");
    out->setText("kept");
    in->clear();
    // Each keystroke-sized change passes one prefix of the path, the longest missing the final
    // character, so none of them names a file and the output must stay "kept".
    for (QChar c : input.chopped(1)) in->setText(in->text() + c);  // not a file yet
    EXPECT_EQ(out->text(), "kept");
    in->setText(input);
    EXPECT_EQ(out->text(), input + suffix);
  }
  // The title belongs to the last mode prepared in the loop, 101.
  EXPECT_EQ(control<QLabel>("Label_Title")->text(), "ALL to DivX");
  EXPECT_FALSE(dialog->prepareMode(7));
}

// Dropped anywhere on the dialog, the input field too, files are queued.
TEST_F(Windows, DroppedFilesAreQueuedWithFileKOfNBesideTheBar) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.avi"), b = dir.filePath("b.mov");
  QFile(a).open(QIODevice::WriteOnly);
  QFile(b).open(QIODevice::WriteOnly);
  // Mode 201 produces .mkv outputs, as the expected a.avi.mkv below shows.
  dialog->prepareMode(201);
  showAndReveal();
  auto* percent = control<QLabel>("Label_Percent");
  auto* queueText = control<QLabel>("Label_Queue");
  EXPECT_FALSE(queueText->isVisible());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
  QWidget* field = control<QWidget>("Edit_InputFile");
  // The events go straight to the input field. The enter must be accepted there, and the drop must
  // queue both files and put the first one into the fields.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &drop);
  EXPECT_EQ(control<QLineEdit>("Edit_InputFile")->text(), a);
  EXPECT_EQ(control<QLineEdit>("Edit_OutputFile")->text(), a + ".mkv");
  EXPECT_TRUE(queueText->isVisible());
  EXPECT_EQ(queueText->text(), "file 1 of 2");
  // Beside the bar, under the per cent, inside the dialog.
  EXPECT_GT(queueText->x(), control<QWidget>("ProgressBar1")->geometry().right());
  EXPECT_GT(queueText->y(), percent->y());
  EXPECT_TRUE(dialog->shapeRegion().contains(queueText->geometry().bottomRight()));
  // Typing a name of one's own ends the queue.
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, "x");
  EXPECT_FALSE(queueText->isVisible());
  EXPECT_EQ(percent->pos(), QPoint(261, 88));
}

TEST_F(Windows, OpeningRevealsTheDialogAndTicksThePreviewWhichUnticksWhenClosed) {
  QImage welcome(32, 24, QImage::Format_RGB32);
  welcome.fill(Qt::green);
  // A 32x24 welcome picture in the skin folder makes the preview's picture recognisable by its
  // size.
  ASSERT_TRUE(welcome.save(skin.path() + "//welcome.bmp", "BMP"));
  showAndReveal();
  auto* tick = control<QCheckBox>("CheckBox1");
  EXPECT_TRUE(tick->isChecked());
  EXPECT_TRUE(preview->isVisible());
  // The mask applied to the window is the same region that shapeRegion reports.
  EXPECT_EQ(dialog->mask(), dialog->shapeRegion());
  EXPECT_EQ(control<QLabel>("Label_Percent")->text(), "0/100");
  // Closing the preview unticks the box, and ticking it again shows the preview again.
  preview->close();
  EXPECT_FALSE(tick->isChecked());
  tick->setChecked(true);
  EXPECT_TRUE(preview->isVisible());
  const QLabel* picture = preview->findChild<QLabel*>("Image1");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixmap().size(), QSize(32, 24));
}

// What the screen shows of the dialog (its window's flushed picture), in
// the given rectangle, against a fresh rendering of its controls.
bool screenMatchesControls(QWidget* dialog, const QRect& area) {
  // grabWindow reads the picture the window system holds for the window, while grab renders the
  // widgets afresh. Both are converted to RGB32 so that only pixels are compared. An equal area
  // means nothing stale from an earlier opening remains on screen.
  const QImage onScreen =
      dialog->screen()->grabWindow(dialog->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage fresh = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return onScreen.copy(area) == fresh.copy(area);
}

// showModal blocks until the dialog closes, so onNextModal is armed before each call. The first
// opening leaves old paths and a full bar behind. The second, in mode 4, must show its own title,
// an empty input and 0/100, both in the controls' values and in the pixels on screen.
TEST_F(Windows, EachOpeningShowsItsOwnTitleAndEmptyControlsOnTheScreen) {
  QWidget mainWindow;
  mainWindow.setGeometry(200, 200, 400, 300);
  mainWindow.show();
  dialog->prepareMode(0);
  dialog->centreOn(&mainWindow);
  onNextModal([&](QWidget*) {
    spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
    control<QLineEdit>("Edit_InputFile")->setText("/old/in.avi");
    control<QLineEdit>("Edit_OutputFile")->setText("/old/out.mpg");
    dialog->logic().progress(100);  // a finished conversion: full bar, "100%"
    QApplication::processEvents();
    QTest::mouseClick(control<QWidget>("TransparentButton1"), Qt::LeftButton);
  });
  dialog->showModal(&mainWindow);

  dialog->prepareMode(4);
  dialog->centreOn(&mainWindow);
  onNextModal([&](QWidget*) {
    spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
    QApplication::processEvents();
    EXPECT_EQ(control<QLabel>("Label_Title")->text(), "AVI to DVD");
    EXPECT_EQ(control<QLineEdit>("Edit_InputFile")->text(), "");
    EXPECT_EQ(control<QLabel>("Label_Percent")->text(), "0/100");
    // The picture on the screen, not only the controls' values.
    const std::pair<const char*, QRect> areas[] = {{"title", {5, 6, 110, 15}},
                                                   {"input", {62, 30, 162, 22}},
                                                   {"output", {62, 55, 162, 22}},
                                                   {"bar and percent", {5, 82, 310, 24}}};
    for (const auto& [what, area] : areas) EXPECT_TRUE(screenMatchesControls(dialog, area)) << what;
    // When REELVISE_SHOTS names a folder, a screenshot is saved there; when it is unset, nothing
    // is written.
    if (qEnvironmentVariableIsSet("REELVISE_SHOTS"))
      dialog->screen()
          ->grabWindow(dialog->winId())
          .save(qEnvironmentVariable("REELVISE_SHOTS") + "/dialog-reopened.png");
    QTest::mouseClick(control<QWidget>("TransparentButton1"), Qt::LeftButton);
  });
  dialog->showModal(&mainWindow);
}

TEST_F(Windows, ThePreviewOpensAboveTheDialogWithoutCoveringIt) {
  QWidget mainWindow;
  mainWindow.setGeometry(300, 400, 490, 239);
  mainWindow.show();
  // The check runs twice, in mode 0 and then mode 4, so that placement holds on the first opening
  // as well as on a later one.
  for (int opening = 0; opening < 2; ++opening) {  // the first opening after start too
    dialog->prepareMode(opening == 0 ? 0 : 4);
    dialog->centreOn(&mainWindow);
    onNextModal([&](QWidget*) {
      spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
      QApplication::processEvents();
      const QRect previewFrame = preview->frameGeometry();
      const QRect dialogFrame = dialog->frameGeometry();
      // QRect::bottom is the last row inside the frame, so bottom()+1 is the first row below it,
      // and the two frames must stand exactly 5 pixels apart.
      EXPECT_EQ(previewFrame.bottom() + 1, dialogFrame.top() - 5) << "opening " << opening;
      EXPECT_EQ(previewFrame.center().x(), dialogFrame.center().x()) << "opening " << opening;
      QTest::mouseClick(control<QWidget>("TransparentButton1"), Qt::LeftButton);
    });
    dialog->showModal(&mainWindow);
  }
}

}  // namespace

// Qt's entry for a window system's close request (what a window manager's
// close box sends); its header is not installed with Qt.  Unlike
// QWindow::close, it is refused for a window that a modal dialog blocks.
class QWindowSystemInterface {
 public:
  class SynchronousDelivery;
  template <typename Delivery>
  static bool handleCloseEvent(QWindow* window);
};

namespace {

// Delivers the close request synchronously and then processes events, so visibility and the tick
// box have updated before the caller checks them.
void closeLikeTheWindowManager(QWidget* window) {
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
      window->windowHandle());
  QApplication::processEvents();
}

// Both with the dialog idle and while it is converting, a window-manager close of the preview must
// hide it and untick the box even though a modal dialog is open. answerBox skips the dialog itself
// and answers any stop question with Ok before the close button is clicked.
TEST_F(Windows, ClosingThePreviewByItsCloseBoxUnticksThePreviewAlsoWhileConverting) {
  QWidget mainWindow;
  mainWindow.show();
  for (bool converting : {false, true}) {
    dialog->prepareMode(1);
    onNextModal([&](QWidget*) {
      spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
      ASSERT_TRUE(preview->isVisible());
      if (converting) {
        control<QLineEdit>("Edit_InputFile")->setText("in.avi");
        QTest::mouseClick(control<QWidget>("btnConvert"), Qt::LeftButton);
        ASSERT_EQ(dialog->logic().state(), ConvertDialogLogic::Converting);
      }
      // The dialog is modal; the preview's close box must still work.
      closeLikeTheWindowManager(preview);
      EXPECT_FALSE(preview->isVisible()) << "converting " << converting;
      EXPECT_FALSE(control<QCheckBox>("CheckBox1")->isChecked()) << "converting " << converting;
      SeenBox question;
      answerBox(&question, dialog);
      QTest::mouseClick(control<QWidget>("TransparentButton1"), Qt::LeftButton);
    });
    dialog->showModal(&mainWindow);
  }
}

// The first opening starts a conversion, hands the preview a red frame, waits until the preview
// holds it, and then stops through the close button. At the second opening, the preview's centre
// must be green, the welcome picture, and not the red frame left from before.
TEST_F(Windows, AfterAConversionStoppedByTheCloseButtonThePreviewShowsTheWelcomePicture) {
  QImage welcome(32, 24, QImage::Format_RGB32);
  welcome.fill(Qt::green);
  ASSERT_TRUE(welcome.save(skin.path() + "//welcome.bmp", "BMP"));
  QWidget mainWindow;
  mainWindow.show();
  dialog->prepareMode(1);
  onNextModal([&](QWidget*) {
    spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
    control<QLineEdit>("Edit_InputFile")->setText("in.avi");
    QTest::mouseClick(control<QWidget>("btnConvert"), Qt::LeftButton);
    // A picture of the conversion, as the engine hands it over.
    QImage frame(320, 240, QImage::Format_RGB888);
    frame.fill(Qt::red);
    ENCODERY_PREVIEW* handle = preview->engineHandle();
    // The row stride is passed from bytesPerLine rather than width times three, because Qt pads
    // image rows to four bytes. Here 320 pixels times 3 bytes gives 960, which needs no padding.
    handle->deliver(handle->owner, frame.constBits(), 320, 240,
                    static_cast<int32_t>(frame.bytesPerLine()));
    spinUntil([&] { return !preview->lastFrame().isNull(); }, 2000);
    SeenBox question;
    answerBox(&question, dialog);
    QTest::mouseClick(control<QWidget>("TransparentButton1"), Qt::LeftButton);
  });
  dialog->showModal(&mainWindow);
  onNextModal([&](QWidget*) {
    spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
    QApplication::processEvents();
    ASSERT_TRUE(preview->isVisible());
    const QImage shown = preview->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(shown.rect().center())), QColor(Qt::green));
    QTest::mouseClick(control<QWidget>("TransparentButton1"), Qt::LeftButton);
  });
  dialog->showModal(&mainWindow);
}

TEST_F(Windows, LabelsEndClearOfTheirFields) {
  const std::pair<const char*, const char*> pairs[] = {{"Label1", "Edit_InputFile"},
                                                       {"Label2", "Edit_OutputFile"}};
  for (const auto& [labelName, fieldName] : pairs) {
    const QLabel* text = control<QLabel>(labelName);
    // Adds the pixel width of the label's text in its own font to the label's x position. The end
    // must lie at least 2 pixels before the field. For example, a label at 7 with a field at 62
    // leaves the text at most 53 pixels.
    const int textEnd = text->x() + text->fontMetrics().horizontalAdvance(text->text());
    EXPECT_LE(textEnd + 2, control<QWidget>(fieldName)->x()) << labelName;
  }
}

TEST_F(Windows, KeyboardTabsInReadingOrderReturnConvertsEscapeCloses) {
  QWidget mainWindow;
  mainWindow.show();
  dialog->prepareMode(1);
  onNextModal([&](QWidget*) {
    spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
    // The dialog keeps the keyboard when the preview opens; typing goes to the input field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    const auto focused = [] {
      return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                    : QStringLiteral("(none)");
    };
    // The list starts with the initially focused widget and adds one name per Tab, giving five
    // names in all.
    QStringList visited{focused()};
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(dialog, Qt::Key_Tab);
      visited << focused();
    }
    EXPECT_EQ(visited.join(' ').toStdString(),
              "Edit_InputFile btnOpen Edit_OutputFile btnSave btnConvert");
    // Return from a field starts the conversion as the convert button does.
    control<QLineEdit>("Edit_InputFile")->setText("in.avi");
    QTest::keyClick(control<QWidget>("Edit_InputFile"), Qt::Key_Return);
    EXPECT_EQ(dialog->logic().state(), ConvertDialogLogic::Converting);
    // The double logs each call. Here it records a conversion of in.avi with an empty output
    // argument, made on the first engine object.
    EXPECT_EQ(engine_double::calls().back(), "ConvertToMpeg(in.avi,)#1");
    // Escape: the close button's way, with its question while converting.
    SeenBox question;
    answerBox(&question, dialog);
    QTest::keyClick(control<QWidget>("Edit_InputFile"), Qt::Key_Escape);
  });
  dialog->showModal(&mainWindow);
  // Escape closed the dialog once the stop question was answered, so showModal returned. The main
  // window is back, and the engine's last call is its release.
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(mainWindow.isVisible());
  EXPECT_EQ(engine_double::calls().back(), "Release#1");
}

TEST_F(Windows, DraggingTheBackgroundMovesDialogAndPreviewTogether) {
  showAndReveal();
  // The dialog and preview sit at different positions, so the test can check that both move by the
  // same offset.
  dialog->move(300, 300);
  preview->move(290, 20);
  QWidget* background = control<QLabel>("Image1");
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // Move events carry no button of their own, so the held mask alone tells whether the left
    // button is down.
    QMouseEvent event(type, QPointF(at), QPointF(background->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(background, &event);
  };
  send(QEvent::MouseMove, {40, 40}, Qt::NoButton);  // no drag before a press
  EXPECT_EQ(dialog->pos(), QPoint(300, 300));
  send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  // The press at (10,10) and the move to (30,25) give an offset of (20,15). The dialog moves from
  // (300,300) to (320,315) and the preview from (290,20) to (310,35).
  send(QEvent::MouseMove, {30, 25}, Qt::LeftButton);
  EXPECT_EQ(dialog->pos(), QPoint(320, 315));
  EXPECT_EQ(preview->pos(), QPoint(310, 35));
  send(QEvent::MouseMove, {50, 50}, Qt::NoButton);  // button released: stays
  EXPECT_EQ(dialog->pos(), QPoint(320, 315));
}

// Closing while converting asks a two-button question titled Sure, which is answered with Ok. The
// main window is hidden while the dialog shows and comes back afterwards, the preview hides, and
// the engine is released last.
TEST_F(Windows, CloseButtonReleasesTheEngineAndBringsTheMainWindowBack) {
  QWidget mainWindow;
  mainWindow.setGeometry(200, 200, 400, 300);
  mainWindow.show();
  dialog->prepareMode(1);
  dialog->centreOn(&mainWindow);
  SeenBox question;
  onNextModal([&](QWidget*) {
    spinUntil([&] { return control<QCheckBox>("CheckBox1")->isChecked(); }, 5000);
    EXPECT_FALSE(mainWindow.isVisible());
    control<QLineEdit>("Edit_InputFile")->setText("in.avi");
    control<QAbstractButton>("btnConvert")->click();
    answerBox(&question, dialog);
    control<QAbstractButton>("TransparentButton1")->click();
  });
  dialog->showModal(&mainWindow);
  EXPECT_EQ(question.text, "Stop the converting?");
  EXPECT_EQ(question.title, "Sure");
  EXPECT_EQ(question.buttons, 2);
  EXPECT_TRUE(mainWindow.isVisible());
  EXPECT_FALSE(preview->isVisible());
  EXPECT_EQ(engine_double::calls().back(), "Release#1");
}

TEST_F(Windows, FileInformationShowsTheNineLinesOrWarnsTheMainWindow) {
  QTemporaryDir dir;
  const QString path = dir.filePath("clip.avi");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("12345");
  file.close();
  QStringList shown;
  onNextModal([&](QWidget* w) {
    if (auto* info = qobject_cast<TInfoDlg*>(w)) {
      shown = info->lines();
      if (qEnvironmentVariableIsSet("REELVISE_SHOTS"))
        info->grab().save(qEnvironmentVariable("REELVISE_SHOTS") + "/info.png");
      info->accept();
    }
  });
  ShowFileInfo(path);
  ASSERT_GE(shown.size(), 9);
  EXPECT_EQ(shown[0], "Notice:");
  EXPECT_EQ(shown[4], "File Name: clip.avi");
  EXPECT_EQ(shown[6], "File Size: 5");
  EXPECT_EQ(shown[8], "Container: test");

  // From here on the double fails to open the file. A request from the main window must show a
  // Warning box, and a request from the convert dialog must show nothing.
  engine_double::script().open = false;
  SeenBox box;
  answerBox(&box);
  ShowFileInfo(path, nullptr, FileInfoRequest::MainWindow);
  EXPECT_TRUE(box.seen);
  EXPECT_EQ(box.text, "Can not get information of the file!");
  EXPECT_EQ(box.title, "Warning");
  EXPECT_EQ(box.icon, QMessageBox::Warning);

  SeenBox silent;
  answerBox(&silent);
  ShowFileInfo(path, dialog, FileInfoRequest::ConvertDialog);
  // The condition is never true, so this spins the full 200 ms to give any box time to appear.
  spinUntil([] { return false; }, 200);
  EXPECT_FALSE(silent.seen);
  // Each of the three requests created its own engine object.
  EXPECT_EQ(engine_double::created(), 3);  // an object per request
}

TEST_F(Windows, FileInformationWrapsLongLinesInsteadOfScrollingSideways) {
  QTemporaryDir dir;
  const QString path = dir.filePath("clip.avi");
  QFile(path).open(QIODevice::WriteOnly);
  const std::string longLine =
      "Stream #0: Video: mpeg4 (FMP4), 720x576, 25.000 fps, yuv420p, 5821 kb/s and more";
  // The file information now ends with a line long enough to overflow the memo's width.
  engine_double::script().info = "Container: test\n" + longLine;
  bool checked = false;
  onNextModal([&](QWidget* w) {
    if (auto* info = qobject_cast<TInfoDlg*>(w)) {
      auto* memo = info->findChild<QPlainTextEdit*>("Memo1");
      // A zero maximum and a hidden horizontal bar mean the memo wraps the line instead of
      // scrolling it.
      EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
      EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
      EXPECT_TRUE(info->lines().contains(QString::fromStdString(longLine)));
      checked = true;
      if (qEnvironmentVariableIsSet("REELVISE_SHOTS"))
        info->grab().save(qEnvironmentVariable("REELVISE_SHOTS") + "/info-wrapped.png");
      info->accept();
    }
  });
  ShowFileInfo(path);
  EXPECT_TRUE(checked);
}

TEST(Startup, WithoutTheLibraryExplainsAndRefuses) {
  QTemporaryDir empty;
  // The variable is process-wide, so it is unset straight after the bind attempt, before any
  // expectation can stop the test.
  qputenv("REELVISE_HOME", empty.path().toLocal8Bit());
  SeenBox box;
  answerBox(&box);
  EXPECT_FALSE(BindEngineOrExplain());
  qunsetenv("REELVISE_HOME");
  EXPECT_TRUE(box.seen);
  EXPECT_EQ(box.text, "Can not find DLL");
  EXPECT_EQ(box.title, "error");
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.buttons, 1);
}

// The dialog driving the real engine: convert to the end, and stop.
class RealEngine : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    // The engine library named by ENGINE_LIBRARY is bound after the base setup. A failure here is
    // fatal in SetUp, so the test body does not run.
    ASSERT_TRUE(BindEngineFrom({ENGINE_LIBRARY}));
  }
  // A per-test folder for samples and outputs, removed with its contents when the test ends.
  QTemporaryDir work;
};

// In mode 101, the output is the input plus .avi. The info button is disabled while converting.
// The test waits up to 60 seconds for Idle, then expects a full bar, 100%, the output file, and a
// last preview frame of the input's 320x240 size.
TEST_F(RealEngine, ConvertsWithProgressAndPreview) {
  const QString input = work.filePath("clip.avi");
  ASSERT_TRUE(makeSample(input, 2, "320x240"));
  dialog->prepareMode(101);
  showAndReveal();
  control<QLineEdit>("Edit_InputFile")->setText(input);
  ASSERT_EQ(control<QLineEdit>("Edit_OutputFile")->text(), input + ".avi");
  control<QAbstractButton>("btnConvert")->click();
  EXPECT_EQ(dialog->logic().state(), ConvertDialogLogic::Converting);
  EXPECT_FALSE(control<QWidget>("btnInfo")->isEnabled());
  spinUntil([&] { return dialog->logic().state() == ConvertDialogLogic::Idle; }, 60000);
  EXPECT_EQ(control<QLabel>("Label_Percent")->text(), "100%");
  EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 100);
  EXPECT_TRUE(QFile::exists(input + ".avi"));
  spinUntil([&] { return !preview->lastFrame().isNull(); }, 2000);
  EXPECT_EQ(preview->lastFrame().size(), QSize(320, 240));
  EXPECT_TRUE(preview->pictureVisible());
  if (qEnvironmentVariableIsSet("REELVISE_SHOTS")) {
    const QString dir = qEnvironmentVariable("REELVISE_SHOTS");
    dialog->grab().save(dir + "/dialog-done.png");
  }
}

TEST_F(RealEngine, TodaysModesConvertThroughTheDialog) {
  const QString input = work.filePath("clip.avi");
  ASSERT_TRUE(makeSample(input, 1, "160x120"));
  // Modes 200, 201 and 202 write .mp4, .mkv and .webm. The dialog is hidden after each one so that
  // the next showAndReveal opens it afresh.
  for (auto [mode, extension] : {std::pair{200, ".mp4"}, {201, ".mkv"}, {202, ".webm"}}) {
    dialog->prepareMode(mode);
    showAndReveal();
    control<QLineEdit>("Edit_InputFile")->setText(input);
    ASSERT_EQ(control<QLineEdit>("Edit_OutputFile")->text(), input + extension);
    control<QAbstractButton>("btnConvert")->click();
    spinUntil([&] { return dialog->logic().state() == ConvertDialogLogic::Idle; }, 60000);
    EXPECT_EQ(control<QLabel>("Label_Percent")->text(), "100%") << mode;
    EXPECT_GT(QFileInfo(input + extension).size(), 0) << mode;
    dialog->hide();
  }
}

TEST_F(RealEngine, AQueueOfThreeConvertsTheGoodOnesAndReportsTheBrokenOne) {
  const QString first = work.filePath("first.avi"), broken = work.filePath("broken.avi"),
                last = work.filePath("last.avi");
  ASSERT_TRUE(makeSample(first, 1, "160x120"));
  ASSERT_TRUE(makeSample(broken, 1, "160x120"));
  ASSERT_TRUE(makeSample(last, 1, "160x120"));
  // Cutting the file to an eighth of its size, for example from 40000 bytes to 5000, leaves a
  // damaged input that the engine fails on.
  QFile::resize(broken, QFileInfo(broken).size() / 8);
  dialog->prepareMode(200);
  showAndReveal();
  dialog->logic().setFiles({first, broken, last});
  SeenBox box;
  answerBox(&box);
  control<QAbstractButton>("btnConvert")->click();
  // The queue converts all three files in turn and shows a single summary box at the end. It lists
  // the broken file's reason, and the queue label stays on the last file.
  spinUntil([&] { return box.seen; }, 120000);
  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.title, "Vidora Video Convert");
  EXPECT_TRUE(box.text.startsWith("Converted 2 of 3 files.\nNot converted:\nbroken.avi: "))
      << box.text.toStdString();
  EXPECT_TRUE(QFile::exists(first + ".mp4"));
  EXPECT_TRUE(QFile::exists(last + ".mp4"));
  EXPECT_FALSE(QFile::exists(broken + ".mp4"));
  EXPECT_EQ(control<QLabel>("Label_Queue")->text(), "file 3 of 3");
  EXPECT_EQ(dialog->logic().state(), ConvertDialogLogic::Idle);
}

// Clicking the convert button a second time asks for a stop. The state is StopRequested at once
// and Idle later, with no message. The bar does not move back, 100% is never shown, and the
// partial output is removed within 5 seconds.
TEST_F(RealEngine, CancelStopsQuietlyAndRemovesTheOutput) {
  const QString input = work.filePath("long.avi");
  ASSERT_TRUE(makeSample(input, 4, "640x480"));
  dialog->prepareMode(4);
  showAndReveal();
  control<QLineEdit>("Edit_InputFile")->setText(input);
  const QString output = control<QLineEdit>("Edit_OutputFile")->text();
  auto* convert = control<QAbstractButton>("btnConvert");
  convert->click();
  ASSERT_EQ(dialog->logic().state(), ConvertDialogLogic::Converting);
  spinUntil([&] { return control<QProgressBar>("ProgressBar1")->value() > 0; }, 30000);
  if (qEnvironmentVariableIsSet("REELVISE_SHOTS")) {
    const QString dir = qEnvironmentVariable("REELVISE_SHOTS");
    dialog->grab().save(dir + "/dialog-running.png");
    preview->grab().save(dir + "/preview-running.png");
  }
  const int shownBefore = control<QProgressBar>("ProgressBar1")->value();
  convert->click();  // cancel
  EXPECT_EQ(dialog->logic().state(), ConvertDialogLogic::StopRequested);
  spinUntil([&] { return dialog->logic().state() == ConvertDialogLogic::Idle; }, 30000);
  EXPECT_EQ(dialog->logic().state(), ConvertDialogLogic::Idle);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no message
  EXPECT_GE(control<QProgressBar>("ProgressBar1")->value(), shownBefore);
  EXPECT_NE(control<QLabel>("Label_Percent")->text(), "100%");
  spinUntil([&] { return !QFile::exists(output); }, 5000);
  EXPECT_FALSE(QFile::exists(output));
}

TEST_F(RealEngine, AnOutputThatCannotBeWrittenIsRefusedBeforeStarting) {
  const QString input = work.filePath("clip.avi");
  ASSERT_TRUE(makeSample(input, 1, "160x120"));
  // A read-only folder; the superuser writes anyway, so it is made immutable.
  const QString locked = work.filePath("locked");
  ASSERT_TRUE(QDir().mkpath(locked));
  // With only read and execute for the owner, a normal user cannot create files here. If the probe
  // still opens, as it does for the superuser, the folder is made immutable, and the test is
  // skipped when that fails.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
  const bool immutable = QFile(locked + "/probe").open(QIODevice::WriteOnly);
  if (immutable) {
    QFile::remove(locked + "/probe");
    if (std::system(("chattr +i '" + locked.toStdString() + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "no read-only folders here";
  }
  dialog->prepareMode(1);
  showAndReveal();
  control<QLineEdit>("Edit_InputFile")->setText(input);
  control<QLineEdit>("Edit_OutputFile")->setText(locked + "/out.mpg");
  SeenBox box;
  answerBox(&box);
  QTest::mouseClick(control<QWidget>("btnConvert"), Qt::LeftButton);
  spinUntil([&] { return box.seen; }, 10000);
  // The immutable flag and the permissions are restored before the checks, so the temporary folder
  // can still be deleted even if an expectation fails.
  if (immutable) {
    EXPECT_EQ(std::system(("chattr -i '" + locked.toStdString() + "'").c_str()), 0);
  }
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(box.text, "error convert to mpeg");
  EXPECT_EQ(box.title, "error");
  // The refusal comes before any progress is made, so the per cent label stays at 0/100.
  EXPECT_EQ(control<QLabel>("Label_Percent")->text(), "0/100");
  EXPECT_EQ(dialog->logic().state(), ConvertDialogLogic::Idle);
}

TEST_F(RealEngine, BrokenInputShowsTheFailureNotice) {
  const QString input = work.filePath("clip.avi");
  ASSERT_TRUE(makeSample(input, 1, "160x120"));
  QFile::resize(input, QFileInfo(input).size() / 8);
  dialog->prepareMode(0);
  showAndReveal();
  control<QLineEdit>("Edit_InputFile")->setText(input);
  SeenBox box;
  answerBox(&box);
  control<QAbstractButton>("btnConvert")->click();
  spinUntil([&] { return box.seen; }, 30000);
  ASSERT_TRUE(box.seen);
  // Refused at once, or failed while converting: both say so.
  EXPECT_TRUE(box.text == "Convert error!" || box.title == "Vidora Video Convert")
      << box.text.toStdString();
  EXPECT_EQ(dialog->logic().state(), ConvertDialogLogic::Idle);
}

}  // namespace

int main(int argc, char** argv) {
  // Also when ctest lists the tests, which it does without their environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application object must exist before any test creates a widget.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
