#pragma once
#include <QString>
#include <span>

namespace bw {

enum class SettingType { Boolean, Whole, Real, Colour, Text, Path, Address, Money, SiteCode };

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
  Count
};

struct SettingDef {
  Setting id;
  const char* section;
  const char* key;
  SettingType type;
  const char* defaultText;
  DefaultKind defaultKind = DefaultKind::Literal;
};

// Every section and key of the store with its type and default.
std::span<const SettingDef> settingsTable();
const SettingDef& settingDef(Setting setting);
// The entry of section/key (names compared without case); null when absent.
const SettingDef* findSetting(const QString& section, const QString& key);
// The effective default text of an entry (data folder and update server
// filled in).
QString defaultValue(const SettingDef& def);

}  // namespace bw
