#pragma once
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace bw {

class ListInUse;
class IMarketplace;
class Auctions;
class IHttpClient;
class IMessageBox;
class MyDictionary;

// What mass add needs of the main window: its refresh timer and its grid.
class MassAddHost {
 public:
  virtual ~MassAddHost() = default;
  // Stops the refresh timer; true when it was running.
  virtual bool stopRefreshTimer() = 0;
  virtual void restartRefreshTimer() = 0;
  // Row count, scroll bar and repaint, with change flags suppressed.
  virtual void repopulateGrid() = 0;
  // "&Delete Row(s)" and "&Update Selected Row(s) Only".
  virtual void enableRowCommands() = 0;
};

// The dialog's own display: busy pointer, progress label, event pump.
class MassAddView {
 public:
  virtual ~MassAddView() = default;
  virtual void setBusy(bool busy) = 0;
  virtual void setProgress(const QString& text) = 0;
  virtual void processEvents() = 0;
};

// Item numbers on a seller's or bidder's list page: each ";item=" link up
// to the next quote, line breaks removed and an anchor cut off, taken once
// when a "</TR>" follows and `alreadyKnown` (the trimmed number) is false.
QStringList scanListPage(const QString& page,
                         const std::function<bool(const QString&)>& alreadyKnown);

// Numbers on the bidding and watching page ("&amp;item=" links): numeric,
// neither in `taken` nor known, added to `taken` until it holds `maximum`.
void scanWatchPage(const QString& page, int maximum, MyDictionary& taken,
                   const std::function<bool(const QString&)>& alreadyKnown);

struct MassAddDependencies {
  IHttpClient* http = nullptr;
  IMessageBox* messageBox = nullptr;
  Auctions* auctions = nullptr;
  MassAddHost* host = nullptr;  // may be null (no window)
  MassAddView* view = nullptr;  // may be null
  // Waits between the sign-in steps; tests pass one that returns at once.
  std::function<void(int ms)> sleep;
  // Marked while the chosen auctions are added (null: nobody asks).
  ListInUse* listInUse = nullptr;
  // The marketplace's lists through the published APIs; null or the
  // classic pages: the list pages are read here.
  IMarketplace* marketplace = nullptr;
};

// The rules of the mass-add dialog.
class MassAddLogic {
  Q_DECLARE_TR_FUNCTIONS(MassAddLogic)

 public:
  enum class Source { Seller, Bidder, WatchList };

  explicit MassAddLogic(MassAddDependencies dependencies);

  static QStringList limitChoices();  // "All", "5", ... "200"

  // Fills ID and password from the settings; the seller option is chosen.
  void load();

  void setSource(Source source) { source_ = source; }
  Source source() const { return source_; }
  void setUserId(const QString& id) { userId_ = id; }
  const QString& userId() const { return userId_; }
  void setPassword(const QString& password) { password_ = password; }
  const QString& password() const { return password_; }
  // Through the APIs a seller's auctions are found by keywords only.
  void setKeywords(const QString& keywords) { keywords_ = keywords; }
  const QString& keywords() const { return keywords_; }
  bool keywordsEnabled() const { return source_ == Source::Seller && throughApis(); }
  void setLimit(const QString& choice) { limit_ = choice; }
  const QString& limit() const { return limit_; }

  bool okEnabled() const;
  bool passwordVisible() const { return source_ == Source::WatchList && !throughApis(); }
  // Mass add by bidder needs another bidder's bids, which only the classic
  // pages show; why not, for the option's tooltip.
  bool bidderOffered() const;
  static QString bidderUnavailableReason();

  // Layout in twips for the current option.
  struct Layout {
    int dialogHeight;
    int limitLabelTop;
    int limitListTop;
    int okTop;
  };
  Layout layout(int passwordLabelTop, int passwordFieldTop) const;

  // The list page's address (seller or bidder); the ID is encoded.
  QString listAddress() const;
  QString rowsText() const;
  int maximum() const;

  // The OK press. True when the auctions were added and the dialog closes;
  // false when it stays open.
  bool ok();

  // Signs in when asked and reads the watch list; nullopt when it could
  // not be read (the invalid-sign-in flag says whether the password was
  // refused). `lastAddress` receives the address navigated to last.
  std::optional<QStringList> GetWatchList(QString& lastAddress, const QString& id,
                                          const QString& password, int maximum);
  bool invalidSignIn() const { return invalidSignIn_; }

 private:
  std::optional<QStringList> fetchOnce(MyDictionary& taken);
  bool throughApis() const;
  bool finish(bool restartTimer, bool completed);
  bool known(const QString& trimmedNumber) const;

  MassAddDependencies deps_;
  Source source_ = Source::Seller;
  QString userId_;
  QString password_;
  QString keywords_;
  // Why the marketplace's APIs gave no list; empty otherwise.
  QString apiFailure_;
  QString limit_ = QStringLiteral("All");
  bool invalidSignIn_ = false;
};

}  // namespace bw
