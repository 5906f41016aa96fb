/*
 * Tests the notes dialog's logic: turning typed text into the stored form, where outer blanks are
 * dropped and line breaks become &!, and back again; the length counter and the date stamp; and
 * saving through an Auctions list, with a recording host told to show or hide the notes icon and
 * to repaint.
 */
#include <gtest/gtest.h>
#include <QFileInfo>
#include "ListTestSupport.h"
#include "core/DateTime.h"
#include "sellertools/Notes.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

// Surrounding blanks are dropped and the line break is stored as &!; text of blank lines alone
// stores as empty; text that already holds &! stays as it is. The counter shows the length against
// the 250 limit.
TEST(NotesForm, StoredAndShownForms) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"  first line\r\nsecond  ", "first line&!second"},
      {" \r\n  \r\n ", ""},
      {"a&!b", "a&!b"},
  };
  for (const auto& c : cases) EXPECT_EQ(str(NotesLogic::storedForm(c.typed)), c.stored) << c.typed;
  EXPECT_EQ(str(NotesLogic::displayForm(" one&!two ")), "one\r\ntwo");
  EXPECT_EQ(str(NotesLogic::counterText(QString(12, 'x'))), "12/250");
}

TEST(NotesForm, DateStampGoesInAtTheCaret) {
  TestEnvironment env;
  const DateTime now = DateTime::fromParts(2026, 12, 12, 15, 4, 5);
  // The stamp goes in after "abc" at caret 3; with its trailing space it is 22 characters long,
  // and the caret moves past it.
  const auto stamped = NotesLogic::dateStamp("abcd", 3, now);
  EXPECT_EQ(str(stamped.text), "abc12/12/2026 3:04:05 PM d");
  EXPECT_EQ(stamped.caret, 3 + 22);
  // A stamp may take the text past the typing limit.
  const auto full = NotesLogic::dateStamp(QString(250, 'x'), 250, now);
  // The stamp is added even at the limit, so 250 characters plus 22 give 272.
  EXPECT_EQ(full.text.size(), 272);
}

class RecordingNotesHost final : public NotesHost {
 public:
  void setNotesIcon(bool shown) override { icons << shown; }
  void repopulateGrid() override { ++repaints; }
  QList<bool> icons;
  int repaints = 0;
};

// The list is loaded from Auctions.dat in the test data folder with offline auction operations and
// holds 7001; NotesLogic edits that list and reports to the recording host.
class NotesDialog : public ::testing::Test {
 protected:
  NotesDialog() {
    list.Load(path);
    list.Add("7001", 1);
  }
  qint64 fileSize() const { return QFileInfo(path).size(); }

  TestEnvironment env;
  QString path = env.dataFolder() + "Auctions.dat";
  FakeAuctionOperations offline;
  Auctions list{AuctionsDependencies{&offline, nullptr, nullptr}};
  RecordingNotesHost host;
  // Declared after list and host, so both exist when notes is built.
  NotesLogic notes{list, &host};
};

TEST_F(NotesDialog, FirstNotesSaveAndShowTheIconAndClearingRemovesIt) {
  ASSERT_TRUE(notes.load("7001"));
  EXPECT_EQ(str(notes.caption()), "Notes on eBay Auction 7001");
  EXPECT_TRUE(notes.initialText().isEmpty());

  EXPECT_TRUE(notes.ok("ship by Friday\r\nask for tracking"));
  EXPECT_EQ(str(list.Item("7001")->Notes()), "ship by Friday&!ask for tracking");
  EXPECT_EQ(host.icons, QList<bool>{true});
  EXPECT_TRUE(env.logMessages().contains("Saving updated notes on auction 7001"));
  EXPECT_EQ(str(notes.initialText()), "ship by Friday\r\nask for tracking");

  // Blank text clears the notes and hides the icon; each of the two saves repaints once.
  EXPECT_TRUE(notes.ok("  \r\n"));
  EXPECT_EQ(list.Item("7001")->Notes(), QString());
  EXPECT_EQ(host.icons, (QList<bool>{true, false}));
  EXPECT_EQ(host.repaints, 2);
}

TEST_F(NotesDialog, UnchangedNotesWriteNothing) {
  list.Item("7001")->setNotes("keep&!this");
  ASSERT_TRUE(list.Save());
  const auto modified = QFileInfo(path).lastModified();
  const qint64 size = fileSize();
  ASSERT_TRUE(notes.load("7001"));
  // A trailing space changes nothing once trimmed, so the file keeps its size and modification
  // time and the icon is not touched.
  EXPECT_TRUE(notes.ok(notes.initialText() + " "));
  EXPECT_EQ(fileSize(), size);
  EXPECT_EQ(QFileInfo(path).lastModified(), modified);
  EXPECT_TRUE(host.icons.isEmpty());
  EXPECT_TRUE(env.logMessages().contains("Closing Notes screen without changing anything"));
}

}  // namespace
}  // namespace bw::test
