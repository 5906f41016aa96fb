/*
 * Backs the options dialog. load() copies the program settings into public fields that the dialog
 * edits. ok() checks the password length, writes the fields back into state().ProgramSettings,
 * works out whether the grid needs repainting, saves the option settings, and reports a refused
 * keyring once per run. Numbers typed in boxes are read by leadingNumber, which keeps only the
 * leading numeric part; wholeOf rounds the result into 16 bits. The URL grid works directly on
 * state().gdicURLs with rows counted from 1, and AddUrlLogic adds named entries to the same
 * dictionary.
 */
#include "sellertools/Options.h"
#include <cmath>
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/ProcessState.h"
#include "list/AuctionRecord.h"
#include "platform/IDesktop.h"
#include "platform/ILocale.h"
#include "settings/LogIt.h"
#include "settings/RememberedPassword.h"
#include "settings/SettingsReader.h"
#include "settings/UrlList.h"
#include "web/Sites.h"

namespace bw {

namespace {

const QString kOkSource = QStringLiteral("frmOptions.cmdOK_Click");

// Same order as siteNames(), so a site index selects both its name and its code.
const char* const kSiteCodes[] = {"US", "UK", "CA", "AU", "DE", "IT", "AT", "FR", "NL", "ES", "CH"};

// The leading number of a box: digits with the system's decimal separator
// (or "."); anything else ends it. Empty or no digits: 0.
double leadingNumber(const QString& text) {
  const QChar decimal = currentLocale().decimalSeparator;
  QString digits;
  bool seenDecimal = false;
  const QString t = text.trimmed();
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c.isDigit()) {
      digits += c;
    } else if ((c == decimal || c == QLatin1Char('.')) && !seenDecimal) {
      seenDecimal = true;
      digits += QLatin1Char('.');
    } else if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
      digits += c;
    } else {
      break;
    }
  }
  bool ok = false;
  const double value = digits.toDouble(&ok);
  return ok ? value : 0.0;
}

std::int16_t wholeOf(const QString& text) {
  // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4. The result is then clamped to
  // the 16-bit range, so 40000 gives 32767.
  const double rounded = std::nearbyint(leadingNumber(text));  // halves to even
  return static_cast<std::int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

// Up to seven significant digits, with '.' replaced by the locale's separator: 5.5 becomes "5,5"
// where the separator is ','.
QString realText(float value) {
  QString text = QString::number(static_cast<double>(value), 'g', 7);
  return text.replace(QLatin1Char('.'), currentLocale().decimalSeparator);
}

}  // namespace

OptionsLogic::OptionsLogic(OptionsDependencies dependencies)
    : marketplace({.host = dependencies.marketplace,
                   .shell = dependencies.shell,
                   .messageBox = dependencies.messageBox}),
      deps_(dependencies) {}

QStringList OptionsLogic::siteNames() {
  return {tr("eBay US"),        tr("eBay UK & Ireland"), tr("eBay Canada"),
          tr("eBay Australia"), tr("eBay Germany"),      tr("eBay Italy"),
          tr("eBay Austria"),   tr("eBay France"),       tr("eBay Netherlands"),
          tr("eBay Spain"),     tr("eBay Switzerland")};
}

// Opened from the bid dialog, the dialog starts on tab 2. An unknown site code selects index 0.
// The first alert flag set, in the order shown, chooses the alert; none set gives AllChanges. The
// opening refresh texts and the opening resynch interval are kept so that ok() can tell whether
// they changed. Without "remember", the ID and both password fields start empty.
void OptionsLogic::load(bool fromBidDialog) {
  settings_ = state().ProgramSettings;
  const ProgramSettingsRecord& s = settings_;
  initialTab_ = fromBidDialog ? 2 : 0;

  colours = deps_.host != nullptr ? deps_.host->legendColours() : kDefaultColours;
  useDefaultColours = colours == kDefaultColours;

  siteIndex = 0;
  for (int i = 0; i < 11; ++i) {
    if (s.PreferredEbaySite == QLatin1String(kSiteCodes[i])) siteIndex = i;
  }

  alert = s.AlertSnipeResultOnly ? SnipeResultOnly
          : s.AlertMyAuctions    ? MyAuctions
          : s.AlertOutBid        ? OutBidOnly
          : s.AlertNone          ? NoAlerts
                                 : AllChanges;
  dontPlaySounds = !s.PlaySounds;
  warnPendingSnipe = s.WarnOfSnipesOnExit;
  minutes = openingMinutes_ = QString::number(s.RefreshMinutes);
  seconds = openingSeconds_ = QString::number(s.RefreshSeconds);
  snipeMinutes = QString::number(s.DefaultSnipeMinutes);
  snipeSeconds = QString::number(s.DefaultSnipeSeconds);
  // An interval with a fractional part is shown with the "#.##" pattern, a whole interval with
  // "##0".
  const QString intervalText = QString::number(static_cast<double>(s.SynchTimeInterval), 'g', 7);
  reSynchText = formatNumber(
      static_cast<double>(s.SynchTimeInterval),
      intervalText.contains(QLatin1Char('.')) ? QStringLiteral("#.##") : QStringLiteral("##0"));
  openingInterval_ = s.SynchTimeInterval;

  reSynch = s.SynchTimeAtIntervals;
  reSynchBeforeSnipe = s.SynchBeforeSnipe;
  rehearseSnipes = s.RehearseSnipes;
  useUserOffset = s.UseUserTimeZoneOffset;
  offsetText = realText(s.UserTimeZoneOffset);
  // Ahead unless only the "behind" flag is set.
  ahead = s.UserTimeZoneOffsetAhead || !s.UserTimeZoneOffsetBehind;

  showIcons = s.ShowIcons;
  confirmDelete = s.ConfirmDelete;
  askProfit = s.AskToTrackProfit;

  remember = s.RememberEbay;
  if (remember) {
    ebayId = s.EbayID;
    password = passwordVerify = s.EbayPW;
  } else {
    ebayId.clear();
    password.clear();
    passwordVerify.clear();
  }

  checkForUpdates = s.CheckUpdatesOnStartup;
  oneBrowser = s.UseOneBrowserInstance;
  bidChangeSound = s.BidChangeSoundFile;
  winnerSound = s.AuctionWinnerSoundFile;
  rowChosen_ = false;
  selectedRow_ = 0;
  marketplace.load();
}

// Recomputed each time, so choosing exactly the default colours turns the default option back on.
void OptionsLogic::chooseColour(Colour which, long colour) {
  colours[which] = colour;
  useDefaultColours = colours == kDefaultColours;
}

// Only empty text becomes "0"; text of blanks is returned unchanged.
QString OptionsLogic::leaveWholeNumber(const QString& text) {
  return text.isEmpty() ? QStringLiteral("0") : text;
}

// Switching off clears the ID and both passwords; switching back on does not restore them.
void OptionsLogic::setRemember(bool on) {
  remember = on;
  if (!on) {
    ebayId.clear();
    password.clear();
    passwordVerify.clear();
  }
}

QString OptionsLogic::okHint() const {
  return okEnabled() ? QString()
                     : tr("The password and its verification differ "
                          "(Identification tab).");
}

bool OptionsLogic::passwordStoredOnlyScrambled() const { return bw::passwordStoredOnlyScrambled(); }

// Blank text gives "1"; a value below 0.08 (including a negative one) gives the separator followed
// by "08", such as ".08"; a value above 546 gives "1"; anything else is kept as typed.
QString OptionsLogic::leaveReSynch(const QString& text) {
  if (text.trimmed().isEmpty()) return QStringLiteral("1");
  const double value = leadingNumber(text);
  if (value < 0.08) return currentLocale().decimalSeparator + QStringLiteral("08");
  if (value > 546) return QStringLiteral("1");
  return text;
}

// Blank text, a value of 0 or less, or one above 546 all give "1".
QString OptionsLogic::leaveOffset(const QString& text) {
  if (text.trimmed().isEmpty()) return QStringLiteral("1");
  const double value = leadingNumber(text);
  if (value > 546 || value <= 0) return QStringLiteral("1");
  return text;
}

QString OptionsLogic::fileNameOf(const QString& path) {
  // With no '/' or '\', the cut is -1 and the whole path is returned.
  const qsizetype cut =
      std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

void OptionsLogic::chooseSound(QString& pending, const QString& path) {
  // An empty path leaves the choice unchanged, and so does a path equal to the current file's bare
  // name.
  if (path.isEmpty() || path == fileNameOf(pending)) return;
  pending = path;
}

void OptionsLogic::chooseBidChangeSound(const QString& path) { chooseSound(bidChangeSound, path); }
void OptionsLogic::chooseWinnerSound(const QString& path) { chooseSound(winnerSound, path); }

void OptionsLogic::testBidChangeSound() {
  if (deps_.sound != nullptr) deps_.sound->playWave(bidChangeSound);
}
void OptionsLogic::testWinnerSound() {
  if (deps_.sound != nullptr) deps_.sound->playWave(winnerSound);
}

// Keys and items are paired by position, so both must come back in the same order.
QList<QStringList> OptionsLogic::urlRows() const {
  QList<QStringList> rows;
  const MyDictionary& urls = state().gdicURLs;
  const QStringList names = urls.Keys();
  const QList<QVariant> addresses = urls.Items();
  for (qsizetype i = 0; i < names.size(); ++i) rows.push_back({names[i], addresses[i].toString()});
  return rows;
}

void OptionsLogic::clickGrid(int row) {
  // The row is clamped to 0..Count; with no URLs it is 0.
  selectedRow_ = state().gdicURLs.Count() == 0
                     ? 0
                     : std::clamp(row, 0, static_cast<int>(state().gdicURLs.Count()));
  rowChosen_ = true;
}

bool OptionsLogic::removeEnabled() const { return state().gdicURLs.Count() > 0 && rowChosen_; }
bool OptionsLogic::addEnabled() const { return state().gdicURLs.Count() < kMaxUrls; }

// Rows count from 1; row 0 and rows past the end do nothing. The browser option used is the one
// loaded at opening, not the check box.
void OptionsLogic::doubleClickGrid() {
  if (selectedRow_ < 1 || selectedRow_ > state().gdicURLs.Count() || deps_.host == nullptr) return;
  deps_.host->openWebPage(urlRows()[selectedRow_ - 1][1], settings_.UseOneBrowserInstance);
}

// After a removal the selection moves up when it pointed past the new end: with 3 rows, removing
// row 3 selects row 2. The URLs are saved even when nothing was removed.
void OptionsLogic::removeSelected() {
  try {
    MyDictionary& urls = state().gdicURLs;
    if (selectedRow_ >= 1 && selectedRow_ <= urls.Count()) {
      urls.Remove(urls.Key(selectedRow_));
      if (deps_.host != nullptr) deps_.host->loadUrlMenuItems();
      selectedRow_ = std::min<int>(selectedRow_, static_cast<int>(urls.Count()));
    }
    SaveURLs();
  } catch (...) {
    logCurrentException(QStringLiteral("frmOptions.cmdRemove_Click"));
  }
}

bool OptionsLogic::needToRefresh() const {
  try {
    const SettingsReader stored(QStringLiteral("frmOptions.NeedToRefresh"));
    const Setting keys[] = {Setting::BackColors_HighBidder, Setting::BackColors_BelowReserve,
                            Setting::BackColors_OutBid, Setting::BackColors_Pending};
    // Colours are compared as ok() will save them: the defaults whenever the default option is on.
    const std::array<long, 4> newColours = useDefaultColours ? kDefaultColours : colours;
    for (int i = 0; i < 4; ++i) {
      if (stored.readLongOrThrow(keys[i]) != newColours[i]) return true;
    }
    if (stored.readBoolOrThrow(Setting::ShowIcons) != showIcons) return true;
    const QString newId = remember ? ebayId : QString();
    return stored.readText(Setting::Identities_EbayID) != newId;
  } catch (...) {
    // An unreadable stored value cannot prove the grid unchanged.
    logCurrentException(QStringLiteral("frmOptions.NeedToRefresh"));
    return true;
  }
}

// A too-long password is refused only when it is being remembered, and the dialog then stays open.
bool OptionsLogic::ok() {
  try {
    if (remember && password.trimmed().size() > kBidPasswordMaxLength) {
      if (deps_.messageBox != nullptr)
        deps_.messageBox->show(bidPasswordTooLongText(), IMessageBox::Buttons::Ok,
                               IMessageBox::Icon::Exclamation, bidPasswordTooLongTitle());
      return false;
    }
    ProgramSettingsRecord& s = state().ProgramSettings;
    if (useDefaultColours) colours = kDefaultColours;
    if (deps_.host != nullptr) deps_.host->setLegendColours(colours);

    s.RefreshMinutes = wholeOf(minutes);
    s.RefreshSeconds = wholeOf(seconds);
    s.DefaultSnipeMinutes = wholeOf(snipeMinutes);
    s.DefaultSnipeSeconds = wholeOf(snipeSeconds);
    // Both sides go through wholeOf, so changing "5" to "5.4" is no change and does not restart
    // the refresh count.
    if (s.RefreshMinutes != wholeOf(openingMinutes_) ||
        s.RefreshSeconds != wholeOf(openingSeconds_)) {
      state().gintSecondsSinceRefresh = 0;
    }

    s.ShowIcons = showIcons;
    s.ConfirmDelete = confirmDelete;
    s.AskToTrackProfit = askProfit;

    s.RememberEbay = remember;
    s.EbayID = remember ? ebayId : QString();
    s.EbayPW = remember ? password : QString();

    s.AlertSnipeResultOnly = alert == SnipeResultOnly;
    s.AlertMyAuctions = alert == MyAuctions;
    s.AlertOutBid = alert == OutBidOnly;
    s.AlertAllChanges = alert == AllChanges;
    s.AlertNone = alert == NoAlerts;
    s.PlaySounds = !dontPlaySounds;

    // A blank sound box keeps the stored file.
    if (!bidChangeSound.trimmed().isEmpty()) s.BidChangeSoundFile = bidChangeSound;
    if (!winnerSound.trimmed().isEmpty()) s.AuctionWinnerSoundFile = winnerSound;

    s.SynchTimeAtIntervals = reSynch;
    s.SynchBeforeSnipe = reSynchBeforeSnipe;
    s.RehearseSnipes = rehearseSnipes;
    // The interval is read and saved only while resynching is on. A changed interval is taken as
    // hours and reschedules the next resynch from now: 1.5 gives 5400 seconds.
    if (reSynch) {
      s.SynchTimeInterval = static_cast<float>(leadingNumber(reSynchText));
      if (s.SynchTimeInterval != openingInterval_) {
        state().gdatNextResynch = DateTime::localNow().addSeconds(
            static_cast<std::int64_t>(std::llround(s.SynchTimeInterval * 3600.0)));
      }
    }

    s.UseWindowsTimeZoneOffset = !useUserOffset;
    s.UseUserTimeZoneOffset = useUserOffset;
    // With the user offset off, the stored offset and its direction keep their values.
    if (useUserOffset) {
      s.UserTimeZoneOffset = static_cast<float>(leadingNumber(offsetText.trimmed()));
      s.UserTimeZoneOffsetAhead = ahead;
      s.UserTimeZoneOffsetBehind = !ahead;
    }

    s.CheckUpdatesOnStartup = checkForUpdates;
    s.WarnOfSnipesOnExit = warnPendingSnipe;
    s.UseOneBrowserInstance = oneBrowser;
    // Index 0 (US) unless the index is between 1 and 10.
    s.PreferredEbaySite =
        QLatin1String(kSiteCodes[siteIndex >= 1 && siteIndex <= 10 ? siteIndex : 0]);
    marketplace.apply(s);

    // Runs before saveOptionSettings writes the new values, so the comparison is made against the
    // values stored before this press.
    const bool repaint = needToRefresh();
    const bool keyringRefused = saveOptionSettings();
    if (repaint && deps_.host != nullptr) deps_.host->repopulateGrid();
    // KeyringRefusalShown limits the message to once per run.
    if (keyringRefused && !state().KeyringRefusalShown && deps_.messageBox != nullptr) {
      state().KeyringRefusalShown = true;
      deps_.messageBox->show(
          tr("The keyring did not take the password (it may be locked, or its "
             "question was cancelled), so the password is stored only scrambled in "
             "the settings file, which anyone who can read that file can undo."),
          IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation,
          tr("Password Stored Scrambled"));
    }
    return true;
  } catch (...) {
    logCurrentException(kOkSource);
    return false;
  }
}

// The colours written are this object's, not the settings record's; then every table entry owned
// by the options dialog is written. An exception stops the remaining writes, is logged, and the
// refusal seen so far is still returned.
bool OptionsLogic::saveOptionSettings() {
  const ProgramSettingsRecord& s = state().ProgramSettings;
  bool keyringRefused = false;
  try {
    writeSetting(Setting::BackColors_HighBidder, colours[HighBidder]);
    writeSetting(Setting::BackColors_BelowReserve, colours[BelowReserve]);
    writeSetting(Setting::BackColors_OutBid, colours[OutBid]);
    writeSetting(Setting::BackColors_Pending, colours[Pending]);
    for (const SettingDef& def : settingsTable())
      if (def.writer == SettingWriter::Options && writeFromRecord(def, s)) keyringRefused = true;
  } catch (...) {
    logCurrentException(QStringLiteral("frmOptions.SaveOptionSettings"));
  }
  return keyringRefused;
}

int AddUrlLogic::addressSelectionStart() const {
  return address.contains(QLatin1String("HTTP://"), Qt::CaseInsensitive) ? 7 : 0;
}

bool AddUrlLogic::ok() {
  const QString trimmedName = name.trimmed();
  MyDictionary& urls = state().gdicURLs;
  // Names are compared after trimming and with case counted, so "Home" and "home" can both exist.
  if (urls.Keys().contains(trimmedName)) {
    messageBox_->show(tr("You already have an URL identified as \"%1\"").arg(trimmedName),
                      IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation,
                      tr("Unable to Add URL"));
    return false;
  }
  try {
    // On a failed add the dialog stays open and the menu and file are left untouched.
    urls.Add(trimmedName, address.trimmed());
  } catch (...) {
    logCurrentException(QStringLiteral("frmAddURL.cmdOK_Click"));
    return false;
  }
  if (host_ != nullptr) host_->loadUrlMenuItems();
  SaveURLs();
  return true;
}

}  // namespace bw
