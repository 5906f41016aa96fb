/*
 * Tests the skin layer in three parts: parsing "number=x,y" control lines, SkinLook loading a
 * folder's face, shape and button strips, and SkinSwitcher stepping through numbered SKINn
 * folders. SkinSwitcher saves the chosen number through a CZTIni object into config.ini. The
 * fixtures build skin folders in a temporary directory with BMP pictures of known sizes, so the
 * loaded skin can be told apart by its face width. The switcher tests point REELVISE_HOME at that
 * directory, where config.ini and the current skin folder are expected to appear, and clear it on
 * teardown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/ProgramFolder.h"
#include "core/SkinLook.h"
#include "core/SkinSwitcher.h"
#include "core/ztini.h"

namespace {

using reelvise::SkinControlLine;
using reelvise::SkinLook;
using reelvise::SkinMenuEntry;
using reelvise::SkinSwitcher;

// Shape callback that does no tracing: the region is the picture's full rectangle, so shape()
// equals the face bounds.
QRegion wholePicture(const QImage& picture) { return QRegion(QRect(QPoint(0, 0), picture.size())); }

// An ASSERT inside a void helper only returns from the helper, so the calling test keeps running
// after a failed save.
void writePicture(const QString& path, int width, int height, QColor colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  ASSERT_TRUE(picture.save(path, "BMP")) << path.toStdString();
}

// Same as writePicture: a failed open ends only this helper, and the test itself goes on.
void writeText(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

TEST(SkinControlLineTest, ParsesNumberAndPosition) {
  struct Case {
    const char* line;
    std::optional<SkinControlLine> expected;
  };
  // Spaces around numbers are tolerated, a third field is ignored, non-numeric parts read as 0 and
  // signs are accepted. A line needs "=" and then "," to parse at all.
  const Case cases[] = {
      {"1=10,20", SkinControlLine{1, 10, 20}},
      {"11= 5 ,7", SkinControlLine{11, 5, 7}},
      {"5=1,2,3", SkinControlLine{5, 1, 2}},
      {"4=x,y", SkinControlLine{4, 0, 0}},
      {"2=-3,+4", SkinControlLine{2, -3, 4}},
      {"3=10", std::nullopt},
      {"3,10=4", std::nullopt},  // the "," must come after the "="
      {"no line", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reelvise::parseControlLine(c.line), c.expected) << c.line;
  }
  // Each part is read from at most 79 characters.
  EXPECT_EQ(reelvise::leadingDecimal(QString(79, ' ') + "5"), 0);
  // With 78 spaces the "5" is the 79th character and is still read. With 79 spaces it falls past
  // the limit and the result is 0.
  EXPECT_EQ(reelvise::leadingDecimal(QString(78, ' ') + "5"), 5);
}

TEST(SkinControlLineTest, ButtonElevenUsesPictureTwelve) {
  // The expected strings keep the doubled slash exactly, and only button 11 is redirected to
  // picture 12.
  EXPECT_EQ(reelvise::controlPicturePath("/s", 11), "/s//ctrl12.bmp");
  EXPECT_EQ(reelvise::controlPicturePath("/s", 10), "/s//ctrl10.bmp");
}

class SkinLookTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // Creates the folder with a 100x50 dark blue face and a skin.ini holding a [Controls] header
  // followed by the given CRLF lines, then returns the folder path.
  QString makeSkin(const QString& name, const QByteArray& controls) {
    const QString folder = dir_.filePath(name);
    QDir().mkpath(folder);
    writePicture(folder + "/face.bmp", 100, 50, Qt::darkBlue);
    writeText(folder + "/skin.ini", "[Controls]\r\n" + controls);
    return folder;
  }
  QTemporaryDir dir_;
};

TEST_F(SkinLookTest, StripOfFourGivesQuarterWidthImagesWithMagentaCleared) {
  const QString folder = makeSkin("SKIN0", "3=12,34\r\n");
  // Four frames side by side, each 160/4 = 40 wide. Pixel x = 45 lies 45 - 40 = 5 into frame 1, so
  // after splitting its magenta must be fully transparent at (5, 5) of image 1, while the same
  // spot in image 0 stays opaque.
  QImage strip(160, 20, QImage::Format_RGB32);
  strip.fill(Qt::green);
  strip.setPixel(45, 5, qRgb(255, 0, 255));  // second frame, (5, 5)
  ASSERT_TRUE(strip.save(folder + "/ctrl3.bmp", "BMP"));

  SkinLook look(wholePicture);
  ASSERT_TRUE(look.load(folder));
  const reelvise::SkinButton& button = look.button(3);
  EXPECT_EQ(button.position, QPoint(12, 34));
  EXPECT_EQ(button.size, QSize(40, 20));
  ASSERT_EQ(button.images.count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(button.images.image(i).size(), QSize(40, 20));
  }
  EXPECT_EQ(qAlpha(button.images.image(1).pixel(5, 5)), 0);
  EXPECT_EQ(qAlpha(button.images.image(0).pixel(5, 5)), 255);
  EXPECT_EQ(look.face().size(), QSize(100, 50));
  EXPECT_EQ(look.shape(), QRegion(0, 0, 100, 50));
}

TEST_F(SkinLookTest, ButtonElevenLoadsPictureTwelveOnly) {
  const QString folder = makeSkin("SKIN0", "11=1,2\r\n");
  // The 400-wide ctrl11.bmp is ignored. The 12x12 button size comes from the 48x12 ctrl12.bmp
  // split into four frames of 48/4 = 12.
  writePicture(folder + "/ctrl11.bmp", 400, 10, Qt::red);
  writePicture(folder + "/ctrl12.bmp", 48, 12, Qt::blue);
  SkinLook look(wholePicture);
  ASSERT_TRUE(look.load(folder));
  EXPECT_EQ(look.button(11).size, QSize(12, 12));
}

TEST_F(SkinLookTest, ButtonWithoutLineKeepsItsPlaceButLosesItsImages) {
  const QString first = makeSkin("SKIN0", "1=10,10\r\n2=20,20\r\n");
  writePicture(first + "/ctrl1.bmp", 40, 10, Qt::red);
  writePicture(first + "/ctrl2.bmp", 40, 10, Qt::red);
  const QString second = makeSkin("SKIN1", "1=30,30\r\n");
  writePicture(second + "/ctrl1.bmp", 80, 10, Qt::red);

  SkinLook look(wholePicture);
  ASSERT_TRUE(look.load(first));
  // The second skin names only button 1. Button 2 keeps the position from the first skin, but its
  // images are cleared.
  ASSERT_TRUE(look.load(second));
  EXPECT_EQ(look.button(1).position, QPoint(30, 30));
  EXPECT_EQ(look.button(2).position, QPoint(20, 20));
  EXPECT_EQ(look.button(2).images.count(), 0);
}

TEST_F(SkinLookTest, BadLinesAndMissingPicturesAreSkipped) {
  // "nonsense" and "4=5" do not parse, so button 4 gets no images. Button 5 parses, but its
  // picture is unreadable and it keeps a default position, so a bad picture drops the whole line.
  // Button 6 still loads after these failures.
  const QString folder =
      makeSkin("SKIN0", "0=1,1\r\n12=1,1\r\nnonsense\r\n4=5\r\n5=7,8\r\n6=9,9\r\n");
  writePicture(folder + "/ctrl6.bmp", 40, 10, Qt::red);
  writeText(folder + "/ctrl5.bmp", "not a picture");
  SkinLook look(wholePicture);
  ASSERT_TRUE(look.load(folder));
  EXPECT_EQ(look.button(5).images.count(), 0);
  EXPECT_EQ(look.button(5).position, QPoint());
  EXPECT_EQ(look.button(6).position, QPoint(9, 9));
  EXPECT_EQ(look.button(4).images.count(), 0);
}

TEST_F(SkinLookTest, FolderWithoutUsableFaceKeepsTheLook) {
  const QString good = makeSkin("SKIN0", "1=10,10\r\n");
  writePicture(good + "/ctrl1.bmp", 40, 10, Qt::red);
  const QString broken = dir_.filePath("SKIN1");
  QDir().mkpath(broken);
  writeText(broken + "/face.bmp", "garbage");

  // A folder that was never created (SKIN9) and one whose face.bmp is not a picture both make
  // load() return false. The face and button images from the good skin stay in place.
  SkinLook look(wholePicture);
  ASSERT_TRUE(look.load(good));
  EXPECT_FALSE(look.load(dir_.filePath("SKIN9")));
  EXPECT_FALSE(look.load(broken));
  EXPECT_EQ(look.face().size(), QSize(100, 50));
  EXPECT_EQ(look.button(1).images.count(), 4);
}

// Skin folders SKIN0, SKIN1 and SKIN3 beside a program; config.ini through
// a real CZTIni.
class SkinSwitcherTest : public SkinLookTest {
 protected:
  // SKIN2 is left out on purpose so the numbering has a gap. REELVISE_HOME is set before the
  // CZTIni object is created.
  void SetUp() override {
    SkinLookTest::SetUp();
    qputenv("REELVISE_HOME", dir_.path().toUtf8());
    for (const char* name : {"SKIN0", "SKIN1", "SKIN3"}) {
      const QString folder = makeSkin(name, "1=1,1\r\n");
      writePicture(folder + "/ctrl1.bmp", 40, 10, Qt::red);
    }
    // SKIN1's face is wider, to tell the skins apart.
    writePicture(dir_.filePath("SKIN1/face.bmp"), 120, 50, Qt::darkRed);
    ini_ = NEW_ZTINI();
    ASSERT_NE(ini_, nullptr);
  }
  void TearDown() override {
    // The object is released through its own table's Release entry, not deleted directly.
    ini_->table->Release(ini_);
    qunsetenv("REELVISE_HOME");
  }
  QByteArray config() {
    QFile file(dir_.filePath("config.ini"));
    // Returns the "<missing>" marker when config.ini does not exist, so an absent file can be told
    // from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  I_ZTINI* ini_ = nullptr;
};

TEST_F(SkinSwitcherTest, SubmenuStopsAtTheFirstGapAndNextSkinWraps) {
  SkinSwitcher skins(dir_.path(), ini_, wholePicture);
  skins.create();
  EXPECT_EQ(skins.currentNumber(), 0);
  // The entries are skin 0, a separator, then skin 1. The listing stops at the missing SKIN2, so
  // SKIN3 never appears. create() writes nothing.
  EXPECT_EQ(skins.submenu(), (QList<SkinMenuEntry>{{false, 0}, {true, 0}, {false, 1}}));
  EXPECT_EQ(config(), "<missing>");

  // Goes from 0 to 1, loading SKIN1's 120-wide face and writing Index=1. The next call finds SKIN2
  // missing and wraps to 0.
  skins.nextSkin();
  EXPECT_EQ(skins.currentNumber(), 1);
  EXPECT_EQ(skins.look().face().width(), 120);
  EXPECT_EQ(config(), "[INI]\r\nIndex=1\r\n");
  EXPECT_EQ(currentSkinFolder(), dir_.path() + "/SKIN1");

  skins.nextSkin();
  EXPECT_EQ(skins.currentNumber(), 0);
  EXPECT_EQ(skins.look().face().width(), 100);
  EXPECT_EQ(config(), "[INI]\r\nIndex=0\r\n");
}

TEST_F(SkinSwitcherTest, IndexChoosesTheStartingSkin) {
  struct Case {
    const char* config;
    int number;
    int faceWidth;
  };
  // "abc" and an empty file both give 0. Index=3 picks SKIN3 despite the gap. The cut value
  // 123456789 names no folder, so the look has no face and its width is 0.
  const Case cases[] = {
      {"[INI]\r\nIndex=1\r\n", 1, 120},
      {"[INI]\r\nIndex=abc\r\n", 0, 100},
      {"[INI]\r\nIndex=3\r\n", 3, 100},
      {"[INI]\r\nIndex=12345678901\r\n", 123456789, 0},  // cut to 9 characters
      {"", 0, 100},
  };
  for (const Case& c : cases) {
    writeText(dir_.filePath("config.ini"), c.config);
    SkinSwitcher skins(dir_.path(), ini_, wholePicture);
    skins.create();
    EXPECT_EQ(skins.currentNumber(), c.number) << c.config;
    EXPECT_EQ(skins.look().face().width(), c.faceWidth) << c.config;
    // Reading never rewrites the file.
    EXPECT_EQ(config(), QByteArray(c.config)) << c.config;
  }
}

TEST_F(SkinSwitcherTest, NextSkinAfterAMissingNumberStartsOver) {
  writeText(dir_.filePath("config.ini"), "[INI]\r\nIndex=3\r\n");
  SkinSwitcher skins(dir_.path(), ini_, wholePicture);
  skins.create();
  // Starting at 3, the next number 4 has no folder, so the switcher falls back to 0 and saves it.
  skins.nextSkin();  // SKIN4 is missing
  EXPECT_EQ(skins.currentNumber(), 0);
  EXPECT_EQ(config(), "[INI]\r\nIndex=0\r\n");
}

TEST_F(SkinSwitcherTest, SubmenuClickSelectsPositionHalved) {
  SkinSwitcher skins(dir_.path(), ini_, wholePicture);
  skins.create();
  // The position is halved with integer division: 2 gives skin 1, 4 gives skin 2 (absent, so
  // ignored), and 1 gives skin 0.
  skins.selectSubmenuEntry(2);
  EXPECT_EQ(skins.currentNumber(), 1);
  EXPECT_EQ(config(), "[INI]\r\nIndex=1\r\n");
  skins.selectSubmenuEntry(4);  // skin 2 does not exist: nothing happens
  EXPECT_EQ(skins.currentNumber(), 1);
  EXPECT_EQ(config(), "[INI]\r\nIndex=1\r\n");
  skins.selectSubmenuEntry(1);  // a separator's position halves to skin 0
  EXPECT_EQ(skins.currentNumber(), 0);
}

TEST_F(SkinSwitcherTest, SkinWithoutFaceChangesNumberButKeepsTheLook) {
  // With SKIN1's face deleted, the number and the saved Index still advance to 1, but the look
  // keeps SKIN0's 100-wide face.
  QFile::remove(dir_.filePath("SKIN1/face.bmp"));
  SkinSwitcher skins(dir_.path(), ini_, wholePicture);
  skins.create();
  skins.nextSkin();
  EXPECT_EQ(skins.currentNumber(), 1);
  EXPECT_EQ(config(), "[INI]\r\nIndex=1\r\n");
  EXPECT_EQ(skins.look().face().width(), 100);
}

}  // namespace
