#pragma once
#include <QString>
#include <cstdint>
#include <limits>
#include <span>
#include <variant>
#include "core/ProgramSettings.h"

namespace bw {

// How a stored text converts: "True"/"False", whole numbers, reals in the
// user's locale, colours as Windows RGB values, texts as they are, money;
// the password goes through the keyring or scrambling.
enum class SettingType {
  Boolean,
  Whole,
  Real,
  Colour,
  Text,
  Path,
  Address,
  Money,
  SiteCode,
  Password
};

// Where a default comes from: the text as it stands, a file in the data
// folder, or a path on the update server.
enum class DefaultKind { Literal, DataFolderFile, UpdateServerPath };

// Every section and key of the store, by name, so that a mistyped key does
// not compile. "Value" keys go by their section alone.
enum class Setting {
  BackColors_Pending,
  BackColors_OutBid,
  BackColors_BelowReserve,
  BackColors_HighBidder,
  RefreshRate_Minutes,
  RefreshRate_Seconds,
  DefaultSnipeTime_Minutes,
  DefaultSnipeTime_Seconds,
  UseWindowsTimeZoneOffset,
  UseUserTimeZoneOffset,
  UserTimeZoneOffset,
  UserTimeZoneOffsetAhead,
  UserTimeZoneOffsetBehind,
  SynchTimeAtIntervals,
  SynchTimeInterval,
  SynchBeforeSnipe,
  RehearseSnipes,
  ShowIcons,
  AskToTrackProfit,
  Identities_EbayID,
  Identities_EbayPW,
  Identities_RememberEbay,
  Alerts_AlertSnipeResultOnly,
  Alerts_AlertMyAuctions,
  Alerts_AlertOutBid,
  Alerts_AlertAllChanges,
  Alerts_AlertNone,
  Alerts_WarnOfSnipesOnExit,
  Alerts_PlaySounds,
  Alerts_BidChangeSoundFile,
  Alerts_AuctionWinnerSoundFile,
  Updates_CheckUpdatesOnStartup,
  URLs_IniFile,
  URLs_HelpURL,
  URLs_Count,
  Preference_PreferredEbaySite,
  Preference_ConfirmDelete,
  Preference_UseOneBrowserInstance,
  Files_LastFile,
  Files_RecentFile1,
  Files_RecentFile2,
  Files_RecentFile3,
  Files_RecentFile4,
  Files_RecentFile5,
  Window_Height,
  Window_Width,
  Window_State,
  ReadMe_Version,
  eBaySaleOptions_eBaySaveSettings,
  eBaySaleOptions_eBayAuctionCategory,
  eBaySaleOptions_eBayVehicleAuction,
  eBaySaleOptions_eBayMotorcycleAuction,
  eBaySaleOptions_eBayGalleryPicturePreview,
  eBaySaleOptions_eBayGalleryFeatured,
  eBaySaleOptions_eBayPicsInsertCount,
  eBaySaleOptions_eBayPicLayoutStandard,
  eBaySaleOptions_eBayPicLayoutSlideShow,
  eBaySaleOptions_eBayPicLayoutSupersize,
  eBaySaleOptions_eBayPicLayoutPicturePack,
  eBaySaleOptions_eBayBuyItNow,
  eBaySaleOptions_eBayMultipleListings,
  eBaySaleOptions_eBayFeaturedOnHome,
  eBaySaleOptions_eBayFeaturedPlus,
  eBaySaleOptions_eBayItemHighlighted,
  eBaySaleOptions_eBayItemBoldFace,
  eBaySaleOptions_eBayScheduledListing,
  eBaySaleOptions_eBayGiftIcon,
  eBaySaleOptions_eBayReservePrice,
  eBaySaleOptions_eBayMinimumOpeningBid,
  eBaySaleOptions_eBayDuration,
  eBaySaleOptions_eBayInitialQuantity,
  eBaySaleOptions_eBaySellerCost,
  Servers_Marketplace,
  Servers_UpdateServer,
  Marketplace_Connection,
  Marketplace_Environment,
  Marketplace_ClientID,
  Marketplace_RuName,
  Marketplace_MarketplaceId,
  Count
};

// The member of the working copy (ProgramSettings) that a setting fills;
// none for the values the program reads where it uses them.
using RecordField = std::variant<std::monostate, bool ProgramSettingsRecord::*,
                                 std::int16_t ProgramSettingsRecord::*,
                                 float ProgramSettingsRecord::*, QString ProgramSettingsRecord::*>;

// Who writes a setting: the Options dialog's OK writes every row it owns
// from ProgramSettings, in the table's order; the rest have writers of
// their own.
enum class SettingWriter { Elsewhere, Options };

// The values that make sense: a stored value outside them is refused like
// a text that does not convert. One below `raisedTo` reads as `raisedTo`.
struct SettingRange {
  static constexpr double kNone = std::numeric_limits<double>::max();
  double lowest = -kNone;
  double highest = kNone;
  double raisedTo = -kNone;
};

// One setting, declared once: section and key, type (its converter),
// default, the member of ProgramSettings it fills, who writes it and the
// values that make sense. GetSettings reads the record's rows and the
// Options dialog writes its own rows by walking the table.
struct SettingDef {
  Setting id;
  const char* section;
  const char* key;
  SettingType type;
  const char* defaultText;
  RecordField field = {};
  SettingWriter writer = SettingWriter::Elsewhere;
  DefaultKind defaultKind = DefaultKind::Literal;
  SettingRange range = {};
};

// Every section and key of the store, in the order GetSettings reads them.
std::span<const SettingDef> settingsTable();
const SettingDef& settingDef(Setting setting);
// The entry of section/key (names compared without case); null when absent.
const SettingDef* findSetting(const QString& section, const QString& key);
// The effective default text of an entry (data folder and update server
// filled in).
QString defaultValue(const SettingDef& def);

}  // namespace bw
