/*
 * Drives the options dialog's logic (OptionsLogic) and the add-address logic (AddUrlLogic) without
 * any window. Each test checks what they leave in the shared program state, the settings store,
 * the keyring double and a recording host. The fixture seeds the program settings and the values a
 * first start stores, and opened() builds and loads a fresh OptionsLogic from them. A test then
 * edits public fields or calls the choose, click and edit methods, and usually calls ok(). After
 * ok() the tests read state(), stored(), the host's counters and the message box double. URL
 * removals are expected in the store at once, even without ok().
 */
#include <gtest/gtest.h>
#include "core/ProcessState.h"
#include "settings/RememberedPassword.h"
#include "settings/Scramble.h"
#include "sellertools/Options.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

// Turns QString into std::string so that a failed EXPECT_EQ prints readable text on both sides.
std::string str(const QString& s) { return s.toStdString(); }

// Stands in for the window behind the options logic: it keeps the legend in memory and counts or
// logs every other call, so a test can see which side effects ok() and the URL actions caused.
class RecordingOptionsHost final : public OptionsHost {
 public:
  // The legend starts at the defaults, so a colour never changed reads as unchanged on ok().
  std::array<long, 4> legendColours() const override { return legend; }
  void setLegendColours(const std::array<long, 4>& c) override { legend = c; }
  void loadUrlMenuItems() override { ++menuLoads; }
  void repopulateGrid() override { ++repaints; }
  void openWebPage(const QString& address, bool oneBrowser) override {
    opened << address + (oneBrowser ? "|one" : "|new");
  }

  std::array<long, 4> legend = OptionsLogic::kDefaultColours;
  int menuLoads = 0;
  int repaints = 0;
  QStringList opened;
};

class Options : public ::testing::Test {
 protected:
  // Seeds the global ProgramSettings before any OptionsLogic is built, because load() copies from
  // them. The sound paths sit under the data folder, which is why the sound box shows just
  // "alert.wav".
  Options() {
    ProgramSettingsRecord& s = state().ProgramSettings;
    s.RefreshMinutes = 5;
    s.SynchTimeInterval = 1;
    s.ShowIcons = true;
    s.AlertAllChanges = true;
    s.PlaySounds = true;
    s.PreferredEbaySite = "DE";
    s.BidChangeSoundFile = env.dataFolder() + "alert.wav";
    s.AuctionWinnerSoundFile = env.dataFolder() + "woohoo.wav";
    // What a first start stores: the colours and the rest as read.
    for (const auto& [key, value] : {std::pair{"HighBidder", "65280"},
                                     {"BelowReserve", "16776960"},
                                     {"OutBid", "255"},
                                     {"Pending", "65535"}}) {
      // These four colours go under the "BackColors" section; the unchanged-look test later
      // removes "Pending" to check the default read-back.
      env.settings.setValue("BackColors", key, value);
    }
    env.settings.setValue("ShowIcons", "Value", "True");
  }
  // Each call gives a freshly loaded dialog state, so a second opened() in one test sees whatever
  // the earlier ok() stored. The flag picks the bid-dialog start.
  OptionsLogic opened(bool fromBidDialog = false) {
    OptionsLogic logic({.host = &host, .messageBox = &env.messageBox, .sound = &env.sound});
    logic.load(fromBidDialog);
    return logic;
  }
  QString stored(const char* section, const char* key) const {
    return env.settings.value(section, key, "<none>");
  }

  TestEnvironment env;
  RecordingOptionsHost host;
};

// The flag is recomputed on each choice. 128 for OutBid differs from its default, and choosing 255
// again (the first-start value) sets the flag back.
TEST_F(Options, UseDefaultsFollowsTheSwatches) {
  OptionsLogic o = opened();
  EXPECT_TRUE(o.useDefaultColours);
  o.chooseColour(OptionsLogic::OutBid, 128);
  EXPECT_FALSE(o.useDefaultColours);
  o.chooseColour(OptionsLogic::OutBid, 255);
  EXPECT_TRUE(o.useDefaultColours);
}

// The check is case-sensitive: "Secret" against "secret" keeps OK off and gives a non-empty hint;
// identical text clears both.
TEST_F(Options, OkNeedsPasswordsEqualInCaseAndSaysSoWhenOff) {
  OptionsLogic o = opened();
  o.editPassword("Secret");
  o.editPasswordVerify("secret");
  EXPECT_FALSE(o.okEnabled());
  EXPECT_FALSE(o.okHint().isEmpty());
  o.editPasswordVerify("Secret");
  EXPECT_TRUE(o.okEnabled());
  EXPECT_TRUE(o.okHint().isEmpty());
}

// Each row is a static leave rule, the text typed and the text the field shows after focus leaves.
// For example, re-synch "0" becomes ".08", "600" becomes "1", and a blank offset becomes "1". The
// typed text is streamed so a failure names its row.
TEST_F(Options, FieldsRefilledOnLeaving) {
  const struct {
    QString (*rule)(const QString&);
    const char* typed;
    const char* left;
  } cases[] = {
      {OptionsLogic::leaveReSynch, "0", ".08"},    {OptionsLogic::leaveReSynch, "600", "1"},
      {OptionsLogic::leaveReSynch, "", "1"},       {OptionsLogic::leaveReSynch, "2.5", "2.5"},
      {OptionsLogic::leaveOffset, "", "1"},        {OptionsLogic::leaveOffset, "0", "1"},
      {OptionsLogic::leaveOffset, "13.5", "13.5"}, {OptionsLogic::leaveWholeNumber, "", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(str(c.rule(c.typed)), c.left) << c.typed;
}

// Changing only the alert choice stores the two alert flags but leaves repaints at 0. Changing a
// colour repaints once and stores "12345".
TEST_F(Options, OnlyALookChangeRepaintsTheGrid) {
  OptionsLogic alertsOnly = opened();
  alertsOnly.alert = OptionsLogic::OutBidOnly;
  ASSERT_TRUE(alertsOnly.ok());
  EXPECT_EQ(host.repaints, 0);
  EXPECT_TRUE(state().ProgramSettings.AlertOutBid);
  EXPECT_EQ(str(stored("Alerts", "AlertOutBid")), "True");
  EXPECT_EQ(str(stored("Alerts", "AlertAllChanges")), "False");

  OptionsLogic colour = opened();
  colour.chooseColour(OptionsLogic::Pending, 12345);
  ASSERT_TRUE(colour.ok());
  EXPECT_EQ(host.repaints, 1);
  EXPECT_EQ(host.legend[OptionsLogic::Pending], 12345);
  EXPECT_EQ(str(stored("BackColors", "Pending")), "12345");

  // Colours never stored read as their defaults: no repaint for an unchanged look.
  env.settings.remove("BackColors", "Pending");
  // The Pending key is removed and the host reset to defaults, so a third ok() finds stored and
  // shown colours equal and repaints stays at 1.
  host.legend = OptionsLogic::kDefaultColours;
  OptionsLogic unchanged = opened();
  ASSERT_TRUE(unchanged.ok());
  EXPECT_EQ(host.repaints, 1);
}

// Turning re-synch on with the interval unchanged must keep the refresh count at 40 and the next
// re-synch time as it was.
TEST_F(Options, RefreshAndResynchChangesRestartTheirCountdowns) {
  state().gintSecondsSinceRefresh = 40;
  const DateTime before = state().gdatNextResynch;
  OptionsLogic o = opened();
  o.reSynch = true;  // switched on, interval unchanged
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(state().gintSecondsSinceRefresh, 40);
  EXPECT_EQ(state().gdatNextResynch, before);

  OptionsLogic changed = opened();
  // Per its comment, "2.5" rounds half to even, giving 2 refresh minutes.
  changed.minutes = "2.5";  // halves to even: 2
  changed.reSynchText = "2";
  ASSERT_TRUE(changed.ok());
  EXPECT_EQ(state().ProgramSettings.RefreshMinutes, 2);
  EXPECT_EQ(state().gintSecondsSinceRefresh, 0);
  // The re-synch text "2" means 2 hours: 2 × 3600 = 7200 seconds from now, and the refresh count
  // restarts at 0.
  EXPECT_EQ(state().gdatNextResynch, DateTime::localNow().addSeconds(7200));
}

TEST_F(Options, WithoutRememberTheIdentityIsStoredEmpty) {
  state().ProgramSettings.RememberEbay = true;
  state().ProgramSettings.EbayID = "demo_bidder";
  state().ProgramSettings.EbayPW = "demo";
  OptionsLogic o = opened();
  EXPECT_EQ(str(o.ebayId), "demo_bidder");
  // Turning remember off is expected to blank the ID and both password fields at once, before
  // ok().
  o.setRemember(false);
  EXPECT_TRUE(o.ebayId.isEmpty() && o.password.isEmpty() && o.passwordVerify.isEmpty());
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(str(stored("Identities", "EbayID")), "");
  EXPECT_EQ(str(stored("Identities", "EbayPW")), "");
  EXPECT_EQ(str(stored("Identities", "RememberEbay")), "False");
  EXPECT_EQ(host.repaints, 0);  // the stored ID was empty already
}

// An unknown site code loads as index 0, and ok() stores "US" in place of "XX".
TEST_F(Options, UnknownSiteOpensAsUsAndStoresUs) {
  state().ProgramSettings.PreferredEbaySite = "XX";
  OptionsLogic o = opened();
  EXPECT_EQ(o.siteIndex, 0);
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(str(stored("Preference", "PreferredEbaySite")), "US");
}

TEST_F(Options, RehearsalSettingOpensAsStoredAndOkStoresIt) {
  // Runs both starting values, each flipped and saved, so the stored text is checked as both
  // "True" and "False"; SCOPED_TRACE names the round that failed.
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before);
    state().ProgramSettings.RehearseSnipes = before;
    OptionsLogic o = opened();
    EXPECT_EQ(o.rehearseSnipes, before);
    o.rehearseSnipes = !before;
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(state().ProgramSettings.RehearseSnipes, !before);
    EXPECT_EQ(str(stored("RehearseSnipes", "Value")), before ? "False" : "True");
  }
}

// Without ok() neither the program state nor the store changes; the key stays absent.
TEST_F(Options, CancelKeepsTheRehearsalSetting) {
  state().ProgramSettings.RehearseSnipes = true;
  OptionsLogic o = opened();
  o.rehearseSnipes = false;  // dropped without ok()
  EXPECT_TRUE(state().ProgramSettings.RehearseSnipes);
  EXPECT_EQ(str(stored("RehearseSnipes", "Value")), "<none>");
}

TEST_F(Options, FromTheBidDialogOnTheSynchronisationTab) {
  // Opened from the bid dialog, the third tab (index 2) is shown first; otherwise the first.
  EXPECT_EQ(opened(true).initialTab(), 2);
  EXPECT_EQ(opened().initialTab(), 0);
}

TEST_F(Options, SoundChoicesAndTests) {
  OptionsLogic o = opened();
  EXPECT_EQ(str(o.bidChangeBox()), "alert.wav");
  // An empty choice and a bare file name both leave the stored full path in place. Only a full
  // path replaces it, and the box shows just its file name.
  o.chooseBidChangeSound("");
  o.chooseBidChangeSound("alert.wav");
  EXPECT_EQ(o.bidChangeSound, state().ProgramSettings.BidChangeSoundFile);
  o.chooseBidChangeSound("/usr/share/sounds/ding.wav");
  EXPECT_EQ(str(o.bidChangeBox()), "ding.wav");
  o.dontPlaySounds = true;
  // The test button plays the file even with sounds switched off; ok() then stores PlaySounds as
  // "False".
  o.testBidChangeSound();  // plays even with sounds off
  EXPECT_EQ(env.sound.played, QStringList{"/usr/share/sounds/ding.wav"});
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(str(stored("Alerts", "BidChangeSoundFile")), "/usr/share/sounds/ding.wav");
  EXPECT_EQ(str(stored("Alerts", "PlaySounds")), "False");
}

TEST_F(Options, UrlListIsStoredAtOnceAndKeptOnCancel) {
  MyDictionary& urls = state().gdicURLs;
  // Twenty-five entries, at which point Add is expected to be off; removing one turns it on.
  for (int i = 1; i <= 25; ++i) urls.Add(QString("Site %1").arg(i), QString("http://s%1/").arg(i));
  OptionsLogic o = opened();
  EXPECT_FALSE(o.addEnabled());
  EXPECT_FALSE(o.removeEnabled());
  // Rows count from 1: row 3 is "Site 3", whose address is opened in a new browser on double
  // click.
  o.clickGrid(3);
  EXPECT_TRUE(o.removeEnabled());
  o.doubleClickGrid();
  EXPECT_EQ(host.opened, QStringList{"http://s3/|new"});
  // Removal writes the list at once: Count drops to 24, later entries shift down ("URL3Name"
  // becomes "Site 4"), and the host reloads its menu once.
  o.removeSelected();
  EXPECT_TRUE(o.addEnabled());
  EXPECT_FALSE(urls.Exists("Site 3"));
  EXPECT_EQ(str(stored("URLs", "Count")), "24");
  EXPECT_EQ(str(stored("URLs", "URL3Name")), "Site 4");
  EXPECT_EQ(host.menuLoads, 1);
  // Cancel: nothing else happens, the removal stays.
}

// Removing the only entry stores Count "0" and leaves no row selected, so Remove goes off.
TEST_F(Options, RemovingTheLastEntryStoresAnEmptyList) {
  state().gdicURLs.Add("Home", "http://home/");
  OptionsLogic o = opened();
  o.clickGrid(1);
  o.removeSelected();
  EXPECT_EQ(str(stored("URLs", "Count")), "0");
  EXPECT_FALSE(o.removeEnabled());
  EXPECT_TRUE(o.urlRows().isEmpty());
}

// Add is off while the name is blank. A name padded with spaces is accepted and stored trimmed as
// "Forum".
TEST_F(Options, AddUrlAcceptsTheBareSchemeAndRefusesTheSameNameTwice) {
  AddUrlLogic add(&host, &env.messageBox);
  EXPECT_FALSE(add.okEnabled());
  add.name = "  Forum ";
  EXPECT_TRUE(add.okEnabled());
  EXPECT_EQ(add.addressSelectionStart(), 7);
  ASSERT_TRUE(add.ok());
  EXPECT_EQ(str(state().gdicURLs.Item("Forum").toString()), "http://");
  EXPECT_EQ(str(stored("URLs", "URL1Name")), "Forum");

  AddUrlLogic again(&host, &env.messageBox);
  again.name = "Forum";
  EXPECT_FALSE(again.ok());
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(str(env.messageBox.shown[0].text), "You already have an URL identified as \"Forum\"");
  EXPECT_EQ(str(env.messageBox.shown[0].title), "Unable to Add URL");

  // A name differing only in case is refused by the list itself: ok() fails and the list keeps its
  // single entry.
  AddUrlLogic otherCase(&host, &env.messageBox);
  otherCase.name = "FORUM";
  EXPECT_FALSE(otherCase.ok());  // the list refuses it; logged, dialog stays open
  EXPECT_EQ(state().gdicURLs.Count(), 1);
}

// The remembered password: in the keyring when one runs, never in the
// settings file then; scrambled otherwise.
TEST_F(Options, PasswordGoesToTheKeyringAndLeavesTheSettingsFile) {
  // The old password is in the settings file, scrambled, and the keyring runs. Reading still finds
  // it there before any ok() has moved it.
  env.settings.setValue("Identities", "EbayPW", Scramble("old secret"));
  env.secrets.running = true;
  EXPECT_EQ(str(readRememberedPassword()), "old secret");  // not moved yet

  state().ProgramSettings.RememberEbay = true;
  state().ProgramSettings.EbayPW = "old secret";
  OptionsLogic o = opened();
  EXPECT_FALSE(o.passwordStoredOnlyScrambled());
  o.password = o.passwordVerify = "new secret";
  ASSERT_TRUE(o.ok());
  // After ok() the settings entry is gone and the keyring holds the new password under
  // "Identities/EbayPW".
  EXPECT_EQ(str(stored("Identities", "EbayPW")), "<none>");
  EXPECT_EQ(str(env.secrets.secrets.value("Identities/EbayPW")), "new secret");
  EXPECT_EQ(str(readRememberedPassword()), "new secret");

  OptionsLogic forget = opened();
  // Forgetting clears the keyring entry and writes nothing back to the settings file.
  forget.setRemember(false);
  ASSERT_TRUE(forget.ok());
  EXPECT_TRUE(env.secrets.secrets.isEmpty());
  EXPECT_EQ(str(stored("Identities", "EbayPW")), "<none>");
}

TEST_F(Options, WithoutAKeyringThePasswordIsStoredScrambled) {
  // Round false: no keyring runs, so the dialog says the password is stored only scrambled. Round
  // true: a keyring runs but refuses writes, so the dialog does not say so, yet the scrambled copy
  // is still what ends up stored. The environment carries over between rounds.
  for (const bool refused : {false, true}) {
    env.secrets.running = refused;
    env.secrets.refuseWrites = refused;
    state().ProgramSettings.RememberEbay = true;
    OptionsLogic o = opened();
    EXPECT_EQ(o.passwordStoredOnlyScrambled(), !refused);
    o.password = o.passwordVerify = "pass word";
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(stored("Identities", "EbayPW"), Scramble("pass word"));
    EXPECT_EQ(str(readRememberedPassword()), "pass word");
  }
}

// The keyring was there and refused the password (its prompt cancelled, or
// locked): the user hears of the scrambled copy once, not at every OK.
TEST_F(Options, AKeyringThatRefusesThePasswordIsToldOnce) {
  env.secrets.running = true;
  env.secrets.refuseWrites = true;
  state().ProgramSettings.RememberEbay = true;
  // Two OKs against a refusing keyring give only one message.
  for (int round = 0; round < 2; ++round) {
    OptionsLogic o = opened();
    o.password = o.passwordVerify = "pass word";
    ASSERT_TRUE(o.ok());
  }
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(str(env.messageBox.shown[0].title), "Password Stored Scrambled");
  EXPECT_EQ(str(env.messageBox.shown[0].text),
            "The keyring did not take the password (it may be locked, or its question was "
            "cancelled), so the password is stored only scrambled in the settings file, which "
            "anyone who can read that file can undo.");
  EXPECT_EQ(stored("Identities", "EbayPW"), Scramble("pass word"));

  // Nothing to tell when no keyring runs (the Identification tab says so)
  // or when the keyring takes it.
  for (const bool running : {false, true}) {
    // A fresh environment per round gives its own message box and secrets double, so no earlier
    // refusal or message carries into it.
    TestEnvironment other;
    other.secrets.running = running;
    state().ProgramSettings.RememberEbay = true;
    OptionsLogic o({.host = &host, .messageBox = &other.messageBox, .sound = &other.sound});
    o.load();
    o.password = o.passwordVerify = "pass word";
    ASSERT_TRUE(o.ok());
    EXPECT_TRUE(other.messageBox.shown.empty()) << running;
  }
}

// The auctions file keeps 50 characters of a password: a longer one would
// be cut and the wrong one posted, so OK refuses it where it is typed.
TEST_F(Options, APasswordOverFiftyCharactersIsRefused) {
  // 51 characters must be refused with a message and not stored; exactly 50 is accepted silently
  // and read back whole.
  state().ProgramSettings.RememberEbay = true;
  for (const int length : {51, 50}) {
    SCOPED_TRACE(length);
    // Cleared each round, so the 50-character round sees only its own messages.
    env.messageBox.shown.clear();
    OptionsLogic o = opened();
    o.password = o.passwordVerify = QString(length, u'p');
    EXPECT_EQ(o.ok(), length <= 50);
    if (length > 50) {
      ASSERT_EQ(env.messageBox.shown.size(), 1u);
      EXPECT_EQ(str(env.messageBox.shown[0].title), "Password Too Long");
      EXPECT_NE(str(readRememberedPassword()), str(o.password)) << "not stored";
    } else {
      EXPECT_TRUE(env.messageBox.shown.empty());
      EXPECT_EQ(str(readRememberedPassword()), str(o.password));
    }
  }
}

}  // namespace
}  // namespace bw::test
