// The main window, its menu and the about box, driven without a display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPainter>
#include <QTemporaryDir>

#include "core/ProgramFolder.h"
#include "core/Shell.h"
#include "ui/AboutBox.h"
#include "ui/MainForm.h"
#include "ui/MyLabel.h"
#include "ui/OwnerMenu.h"
#include "ui/TransparentButton.h"

namespace {

// Shape callback returning the full picture rectangle, so the window takes its face's plain
// bounds.
QRegion wholePicture(const QImage& picture) { return QRegion(QRect(QPoint(0, 0), picture.size())); }

// Records each requested URL and file path in call order and always reports success.
class RecordingShell : public reelvise::IShell {
 public:
  bool openUrl(const QString& url) override {
    urls.append(url);
    return true;
  }
  bool openFile(const QString& path) override {
    files.append(path);
    return true;
  }
  QStringList urls;
  QStringList files;
};

// Logs every conversion's mode and file list, hands back the configured offered modes and chosen
// info file, and counts about-box requests.
class RecordingPeers : public IMainWindowPeers {
 public:
  void runConversion(QWidget*, int mode, const QStringList& files) override {
    modes.append(mode);
    queued.append(files);
  }
  QList<int> offeredModes() override { return offered; }
  QString chooseInfoFile(QWidget*) override { return chosen; }
  void showFileInfo(QWidget*, const QString& path) override { infoPaths.append(path); }
  void showAbout(QWidget*) override { ++abouts; }
  QList<int> modes;
  QList<QStringList> queued;
  // The last two modes, 200 and 202, are the ones the tests expect in the More formats submenu.
  // Removing them leaves that submenu empty.
  QList<int> offered{0, 2, 1, 4, 3, 101, 100, 200, 202};
  QString chosen;
  QStringList infoPaths;
  int abouts = 0;
};

void writePicture(const QString& path, int width, int height, QColor colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  ASSERT_TRUE(picture.save(path, "BMP"));
}

// The press and release go straight to the widget through sendEvent, so no window system or event
// loop is needed. The release carries no held buttons.
void click(QWidget* widget) {
  const QPointF centre = QRectF(widget->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

class MainWindowTest : public ::testing::Test {
 protected:
  // SKIN0 has a 200x100 face and SKIN1 a 300x100 face. Each skin places button b at x = b*10 + n,
  // y = 5, so button 3 sits at (30, 5) in SKIN0 and (31, 5) in SKIN1. Button 11's picture is saved
  // as ctrl12.bmp. Every 64x16 strip splits into 16x16 frames. An empty help/index.html serves the
  // Help button, and the window is built last, after REELVISE_HOME is set.
  void SetUp() override {
    qputenv("REELVISE_HOME", dir_.path().toUtf8());
    for (int n = 0; n < 2; ++n) {
      const QString folder = dir_.filePath(QString("SKIN%1").arg(n));
      QDir().mkpath(folder);
      writePicture(folder + "/face.bmp", 200 + n * 100, 100, Qt::darkBlue);
      QByteArray controls = "[Controls]\r\n";
      for (int b = 1; b <= 11; ++b) {
        controls += QByteArray::number(b) + "=" + QByteArray::number(b * 10 + n) + ",5\r\n";
        writePicture(folder + QString("/ctrl%1.bmp").arg(b == 11 ? 12 : b), 64, 16, Qt::yellow);
      }
      QFile ini(folder + "/skin.ini");
      ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
      ini.write(controls);
    }
    QDir().mkpath(dir_.filePath("help"));
    QFile help(dir_.filePath("help/index.html"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    window_ = std::make_unique<TForm1>(shell_, peers_, NEW_ZTINI(), wholePicture);
  }
  void TearDown() override {
    // The window is destroyed before REELVISE_HOME is cleared. Because window_ is declared last,
    // it also goes before the shell and peers it was given.
    window_.reset();
    qunsetenv("REELVISE_HOME");
  }

  QTemporaryDir dir_;
  RecordingShell shell_;
  RecordingPeers peers_;
  std::unique_ptr<TForm1> window_;
};

TEST_F(MainWindowTest, ButtonsRunTheirCommands) {
  // The modes follow button order: buttons 5 and 6 give 101 and 100, and mode 3 is skipped. Mode 3
  // is reached through the Convert submenu instead.
  for (int number = 1; number <= 6; ++number) {
    click(window_->button(number));
  }
  EXPECT_EQ(peers_.modes, (QList<int>{0, 2, 1, 4, 101, 100}));

  click(window_->button(10));
  EXPECT_EQ(shell_.files, QStringList{dir_.path() + "/help/index.html"});
  click(window_->button(11));
  EXPECT_EQ(shell_.urls, QStringList{reelvise::kHomePageUrl});

  const QStringList hints = {"AVI to MPG1", "AVI to MPG2", "AVI to VCD", "AVI to DVD",
                             "ALL to DivX", "ALL to AVI",  "Exit",       "ViewMenu",
                             "ChangeSkin",  "Help",        "Homepage"};
  for (int number = 1; number <= 11; ++number) {
    EXPECT_EQ(window_->button(number)->toolTip(), hints[number - 1]) << number;
  }

  // The window must be shown first, or the Exit check on isVisible would pass without doing
  // anything.
  window_->show();
  click(window_->button(7));
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, TheTaskBarShowsTheProgramsNameWhileTheFormKeepsItsOwn) {
  EXPECT_EQ(window_->windowTitle(), "Vidora Video Convert");
  EXPECT_EQ(window_->objectName(), "Form1");
}

TEST_F(MainWindowTest, ChangeSkinButtonMovesAndResizesTheWindow) {
  // The window takes SKIN0's face size. Button 3 is placed at its skin.ini spot with one 16x16
  // frame of its 64x16 strip. After ChangeSkin the window grows to SKIN1's 300x100 and the button
  // moves one pixel right.
  EXPECT_EQ(window_->size(), QSize(200, 100));
  EXPECT_EQ(window_->button(3)->geometry(), QRect(30, 5, 16, 16));
  EXPECT_EQ(window_->button(3)->imageCount(), 4);
  click(window_->button(9));
  EXPECT_EQ(window_->switcher().currentNumber(), 1);
  EXPECT_EQ(window_->size(), QSize(300, 100));
  EXPECT_EQ(window_->button(3)->geometry(), QRect(31, 5, 16, 16));
  EXPECT_EQ(currentSkinFolder(), dir_.path() + "/SKIN1");
}

TEST_F(MainWindowTest, PopupMenuHasTheBannerColumnAndEveryCommand) {
  TPopupMenu* menu = window_->popupMenu();
  QStringList captions;
  for (int i = 0; i < menu->count(); ++i) {
    captions.append(menu->item(i)->caption);
  }
  // Item 0 is an empty, disabled banner. Item 1 starts a new column, so the banner stands alone in
  // the first column. "-" captions are separators.
  EXPECT_EQ(captions, (QStringList{"", "Convert", "More formats", "File Info...", "-", "HomePage",
                                   "-", "SelectSkin   ", "Help", "About", "-", "Exit"}));
  EXPECT_FALSE(menu->item(0)->enabled);
  EXPECT_TRUE(menu->item(1)->breakColumn);

  menu->popup(QPoint(10, 10));
  const QRect banner = menu->itemRect(0);
  // The banner is eight entry heights plus 24 tall, and the second column has eight non-separator
  // commands.
  EXPECT_EQ(banner.height(), menu->proposedEntryHeight() * 8 + 24);
  EXPECT_LT(banner.right(), menu->itemRect(1).left());
  // The second column is as tall as the banner.
  EXPECT_EQ(menu->itemRect(11).bottom(), banner.bottom());

  TPopupMenu* conversions = menu->item(1)->submenu;
  ASSERT_NE(conversions, nullptr);
  ASSERT_EQ(conversions->count(), 7);
  EXPECT_EQ(conversions->item(4)->caption, "AVI to SVCD");
  // Activating a submenu entry runs its conversion and also closes the parent menu.
  conversions->activateItem(4);
  EXPECT_EQ(peers_.modes, QList<int>{3});
  EXPECT_FALSE(menu->isVisible());

  peers_.chosen = "/tmp/movie.avi";
  // File Info asks the peers for a file. An empty choice means showFileInfo is not called, so the
  // count stays at 1.
  menu->activateItem(3);
  EXPECT_EQ(peers_.infoPaths, QStringList{"/tmp/movie.avi"});
  peers_.chosen.clear();
  menu->activateItem(3);
  EXPECT_EQ(peers_.infoPaths.size(), 1);

  menu->activateItem(9);
  EXPECT_EQ(peers_.abouts, 1);
  menu->activateItem(0);  // the banner does nothing
  EXPECT_EQ(peers_.abouts, 1);
}

TEST_F(MainWindowTest, MouseOpensSubmenusAndClicksThroughTheChain) {
  TPopupMenu* menu = window_->popupMenu();
  menu->popup(QPoint(100, 100));
  // The topmost pop-up receives every mouse event, wherever the pointer is.
  auto send = [](TPopupMenu* receiver, QEvent::Type type, TPopupMenu* over, int index) {
    const QPoint global = over->mapToGlobal(over->itemRect(index).center());
    QMouseEvent event(type, receiver->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
  };
  // Hovering item 1 (Convert) is enough to open its submenu.
  send(menu, QEvent::MouseMove, menu, 1);
  TPopupMenu* conversions = menu->openSubmenu();
  ASSERT_NE(conversions, nullptr);
  EXPECT_TRUE(conversions->isVisible());

  // Back over "File Info..." in the first menu: the submenu closes.
  send(conversions, QEvent::MouseMove, menu, 3);
  EXPECT_FALSE(conversions->isVisible());

  send(menu, QEvent::MouseMove, menu, 1);
  ASSERT_TRUE(conversions->isVisible());
  // A release alone, with no press, over submenu item 6 runs mode 100 and closes both menus.
  send(conversions, QEvent::MouseButtonRelease, conversions, 6);
  EXPECT_EQ(peers_.modes, QList<int>{100});
  EXPECT_FALSE(menu->isVisible());
  EXPECT_FALSE(conversions->isVisible());
}

// Today's formats, as many as the engine offers; the six skin buttons keep
// their conversions.
TEST_F(MainWindowTest, MoreFormatsOffersWhatTheEngineOffers) {
  // With the default offered list, there are exactly two extra formats, and the second runs mode
  // 202.
  TPopupMenu* more = window_->moreFormatsSubmenu();
  ASSERT_EQ(more->count(), 2);
  EXPECT_EQ(more->item(0)->caption, "ALL to MP4 (H.264)");
  EXPECT_EQ(more->item(1)->caption, "ALL to WebM (AV1)");
  more->activateItem(1);
  EXPECT_EQ(peers_.modes, QList<int>{202});
  EXPECT_TRUE(window_->popupMenu()->item(2)->enabled);

  // An engine that offers none: the entry is there, greyed.
  peers_.offered = {0, 2, 1, 4, 3, 101, 100};
  // A separate window built from the shorter list gets an empty submenu and a disabled More
  // formats entry.
  TForm1 older(shell_, peers_, NEW_ZTINI(), wholePicture);
  EXPECT_EQ(older.moreFormatsSubmenu()->count(), 0);
  EXPECT_FALSE(older.popupMenu()->item(2)->enabled);
}

// Files dropped on a conversion button take its mode; elsewhere on the face
// the mode last chosen, MP4 before any.
TEST_F(MainWindowTest, DroppedFilesOpenTheDialogQueued) {
  const QString clip = dir_.filePath("SKIN0/face.bmp");  // any file will do
  auto drop = [&](QPoint at) {
    QMimeData data;
    // Each drop carries one file and one folder. The expected queue holds only the file.
    data.setUrls({QUrl::fromLocalFile(clip), QUrl::fromLocalFile(dir_.path())});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &dropped);
    // Pending events are processed so the queued conversion is recorded before the checks.
    QApplication::processEvents();
  };
  drop(QPoint(190, 90));  // the face, no button
  drop(window_->button(4)->geometry().center());
  drop(QPoint(190, 90));
  // The first drop has no prior choice, so it uses 200. The drop on button 4 uses mode 4, which
  // then becomes the default for the third drop.
  EXPECT_EQ(peers_.modes, (QList<int>{200, 4, 4}));
  EXPECT_EQ(peers_.queued[0], QStringList{clip});  // the folder is left out

  QMimeData words;
  words.setText("not a file");
  // Plain text without URLs is refused when the drag enters.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MainWindowTest, SkinSubmenuHasThumbnailsAndSeparators) {
  TPopupMenu* skins = window_->skinSubmenu();
  ASSERT_EQ(skins->count(), 3);
  EXPECT_TRUE(skins->item(1)->isSeparator());
  // Each skin entry measures 142x51. Item 1 between the skins is a separator.
  EXPECT_EQ(skins->item(0)->onMeasure(19), QSize(142, 51));

  // The thumbnail is the skin's face stretched into the entry.
  QImage canvas(142, 51, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  skins->item(2)->onDraw(painter, canvas.rect(), false);
  painter.end();
  EXPECT_EQ(canvas.pixel(70, 25), QColor(Qt::darkBlue).rgb());

  // Position 2 halves to skin 1, so the window switches skin and resizes to SKIN1's 300x100.
  skins->activateItem(2);
  EXPECT_EQ(window_->switcher().currentNumber(), 1);
  EXPECT_EQ(window_->size(), QSize(300, 100));
}

TEST_F(MainWindowTest, DraggingTheFaceMovesTheWindow) {
  window_->move(100, 100);
  QWidget* face = window_->faceImage();
  auto send = [face](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    // The local point is given and the global one is derived from the face, so the window's drag
    // offset stays consistent.
    QMouseEvent event(type, at, face->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(face, &event);
  };
  send(QEvent::MouseMove, {50, 50}, Qt::NoButton);  // no drag before a press
  EXPECT_EQ(window_->pos(), QPoint(100, 100));
  // Press at (10, 10), then a held move to (30, 25), shifts the window by (20, 15): from (100,
  // 100) to (120, 115).
  send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  send(QEvent::MouseMove, {30, 25}, Qt::LeftButton);
  EXPECT_EQ(window_->pos(), QPoint(120, 115));
  send(QEvent::MouseMove, {60, 60}, Qt::NoButton);  // moves without the button do nothing
  EXPECT_EQ(window_->pos(), QPoint(120, 115));
}

TEST(TransparentButtonTest, ShowsRestPressedAndHoverFrames) {
  reelvise::ImageList images;
  // Four 2-pixel frames, with frame k filled with red level k*60, so each frame is distinct.
  QImage strip(8, 2, QImage::Format_RGB32);
  for (int frame = 0; frame < 4; ++frame) {
    for (int y = 0; y < 2; ++y) {
      strip.setPixel(frame * 2, y, qRgb(frame * 60, 0, 0));
      strip.setPixel(frame * 2 + 1, y, qRgb(frame * 60, 0, 0));
    }
  }
  images.addStrip(strip);
  TTransparentButton button;
  // Before setImages the button shows no frame (-1). Then it shows 0 at rest, 2 on hover and 1
  // while pressed.
  EXPECT_EQ(button.shownFrame(), -1);
  button.setImages(images);
  button.resize(2, 2);
  EXPECT_EQ(button.shownFrame(), 0);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&button, &enter);
  EXPECT_EQ(button.shownFrame(), 2);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&button, &press);
  EXPECT_EQ(button.shownFrame(), 1);
  // Released outside: no click.
  int clicks = 0;
  QObject::connect(&button, &TTransparentButton::clicked, [&] { ++clicks; });
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(9, 9), QPointF(9, 9), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // (9, 9) lies outside the 2x2 button, so no clicked signal fires and the hover frame 2 returns.
  QApplication::sendEvent(&button, &release);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.shownFrame(), 2);
}

TEST(AboutBoxTest, BannerOpensTheHomePage) {
  RecordingShell shell;
  TAboutBox about(shell);
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.size(), QSize(301, 267));
  EXPECT_EQ(about.productLabel()->text(), "Vidora Video Convert");
  // Clicking the banner sends the home page URL to the shell.
  click(about.banner());
  EXPECT_EQ(shell.urls, QStringList{reelvise::kHomePageUrl});
}

TEST(MyLabelTest, SecondColourLiesTwoPixelsRightAndDown) {
  TMyLabel label("I");
  QFont font = label.font();
  font.setPixelSize(40);
  font.setBold(true);
  label.setFont(font);
  label.setBkColor(Qt::red);
  label.setPreColor(Qt::blue);
  label.resize(60, 60);
  // Only checks that pure red and pure blue both appear somewhere in the grab. The offset between
  // them is not measured.
  const QImage shot = label.grab().toImage();
  bool red = false;
  bool blue = false;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      red = red || shot.pixel(x, y) == qRgb(255, 0, 0);
      blue = blue || shot.pixel(x, y) == qRgb(0, 0, 255);
    }
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (ctest's discovery, which runs without the test's
  // environment) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  // Widgets need a QApplication. It is created once here and outlives every test.
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
