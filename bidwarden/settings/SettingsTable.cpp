/*
 * Holds the one table of every stored setting and the lookups over it. Rows sit in the order of
 * the Setting enum, which a compile-time check enforces, so settingDef indexes the array by the
 * enum's value while findSetting scans it by name for keys known only at run time. defaultValue
 * turns a row's default text into the effective default, joining the data folder path from the
 * process state or passing a path to updateServerAddress. All data here is constexpr and lives for
 * the whole program, so the pointers and span handed out never dangle.
 */
#include "settings/SettingsTable.h"
#include <array>
#include "core/ProcessState.h"
#include "settings/Servers.h"

namespace bw {
namespace {

using T = SettingType;
using K = DefaultKind;
using S = Setting;
using R = ProgramSettingsRecord;
// Short aliases keep each row on one line; kOptions marks rows the Options dialog writes from the
// record, kElsewhere rows written by code of their own.
constexpr SettingWriter kOptions = SettingWriter::Options;
constexpr SettingWriter kElsewhere = SettingWriter::Elsewhere;
// Bounds colour rows to 0 through 0xFFFFFF (16777215). The rows below rely on aggregate
// initialisation, so a row that stops after its default has no record member, the Elsewhere
// writer, a literal default and an unbounded range. SynchTimeInterval names only highest and
// raisedTo, so its lowest stays at -kNone, and its highest is 24 * 366 = 8784. The URLs/Count
// default of 99 is the value readUrlList takes as the sign to use the built-in list.
constexpr SettingRange kColour{0, 0xFFFFFF};

// One row per setting: id, section, key, type, default, then where needed
// the member of ProgramSettings, its writer, the kind of default and the
// values that make sense.
// clang-format off
constexpr SettingDef kTable[] = {
    {S::BackColors_Pending, "BackColors", "Pending", T::Colour, "65535", {}, kElsewhere, K::Literal, kColour},
    {S::BackColors_OutBid, "BackColors", "OutBid", T::Colour, "255", {}, kElsewhere, K::Literal, kColour},
    {S::BackColors_BelowReserve, "BackColors", "BelowReserve", T::Colour, "16776960", {}, kElsewhere, K::Literal, kColour},
    {S::BackColors_HighBidder, "BackColors", "HighBidder", T::Colour, "65280", {}, kElsewhere, K::Literal, kColour},
    {S::RefreshRate_Minutes, "RefreshRate", "Minutes", T::Whole, "5", &R::RefreshMinutes, kOptions},
    {S::RefreshRate_Seconds, "RefreshRate", "Seconds", T::Whole, "0", &R::RefreshSeconds, kOptions},
    {S::DefaultSnipeTime_Minutes, "DefaultSnipeTime", "Minutes", T::Whole, "0", &R::DefaultSnipeMinutes, kOptions},
    {S::DefaultSnipeTime_Seconds, "DefaultSnipeTime", "Seconds", T::Whole, "30", &R::DefaultSnipeSeconds, kOptions},
    {S::UseWindowsTimeZoneOffset, "UseWindowsTimeZoneOffset", "Value", T::Boolean, "True", &R::UseWindowsTimeZoneOffset, kOptions},
    {S::UseUserTimeZoneOffset, "UseUserTimeZoneOffset", "Value", T::Boolean, "False", &R::UseUserTimeZoneOffset, kOptions},
    {S::UserTimeZoneOffset, "UserTimeZoneOffset", "Value", T::Real, "1", &R::UserTimeZoneOffset, kOptions, K::Literal, SettingRange{-24, 24}},
    {S::UserTimeZoneOffsetAhead, "UserTimeZoneOffsetAhead", "Value", T::Boolean, "True", &R::UserTimeZoneOffsetAhead, kOptions},
    {S::UserTimeZoneOffsetBehind, "UserTimeZoneOffsetBehind", "Value", T::Boolean, "False", &R::UserTimeZoneOffsetBehind, kOptions},
    {S::SynchTimeAtIntervals, "SynchTimeAtIntervals", "Value", T::Boolean, "False", &R::SynchTimeAtIntervals, kOptions},
    {S::SynchTimeInterval, "SynchTimeInterval", "Value", T::Real, "1", &R::SynchTimeInterval, kOptions, K::Literal, SettingRange{.highest = 24 * 366, .raisedTo = 0.08}},
    {S::SynchBeforeSnipe, "SynchBeforeSnipe", "Value", T::Boolean, "False", &R::SynchBeforeSnipe, kOptions},
    {S::RehearseSnipes, "RehearseSnipes", "Value", T::Boolean, "True", &R::RehearseSnipes, kOptions},
    {S::ShowIcons, "ShowIcons", "Value", T::Boolean, "True", &R::ShowIcons, kOptions},
    {S::AskToTrackProfit, "AskToTrackProfit", "Value", T::Boolean, "True", &R::AskToTrackProfit, kOptions},
    {S::Identities_EbayID, "Identities", "EbayID", T::Text, "", &R::EbayID, kOptions},
    {S::Identities_EbayPW, "Identities", "EbayPW", T::Password, "", &R::EbayPW, kOptions},
    {S::Identities_RememberEbay, "Identities", "RememberEbay", T::Boolean, "False", &R::RememberEbay, kOptions},
    {S::Alerts_AlertSnipeResultOnly, "Alerts", "AlertSnipeResultOnly", T::Boolean, "False", &R::AlertSnipeResultOnly, kOptions},
    {S::Alerts_AlertMyAuctions, "Alerts", "AlertMyAuctions", T::Boolean, "False", &R::AlertMyAuctions, kOptions},
    {S::Alerts_AlertOutBid, "Alerts", "AlertOutBid", T::Boolean, "False", &R::AlertOutBid, kOptions},
    {S::Alerts_AlertAllChanges, "Alerts", "AlertAllChanges", T::Boolean, "True", &R::AlertAllChanges, kOptions},
    {S::Alerts_AlertNone, "Alerts", "AlertNone", T::Boolean, "False", &R::AlertNone, kOptions},
    {S::Alerts_WarnOfSnipesOnExit, "Alerts", "WarnOfSnipesOnExit", T::Boolean, "True", &R::WarnOfSnipesOnExit, kOptions},
    {S::Alerts_PlaySounds, "Alerts", "PlaySounds", T::Boolean, "True", &R::PlaySounds, kOptions},
    {S::Alerts_BidChangeSoundFile, "Alerts", "BidChangeSoundFile", T::Path, "alert.wav", &R::BidChangeSoundFile, kOptions, K::DataFolderFile},
    {S::Alerts_AuctionWinnerSoundFile, "Alerts", "AuctionWinnerSoundFile", T::Path, "woohoo.wav", &R::AuctionWinnerSoundFile, kOptions, K::DataFolderFile},
    {S::Updates_CheckUpdatesOnStartup, "Updates", "CheckUpdatesOnStartup", T::Boolean, "True", &R::CheckUpdatesOnStartup, kOptions},
    {S::URLs_IniFile, "URLs", "IniFile", T::Address, "/BidWarden.ini", &R::IniFile, kElsewhere, K::UpdateServerPath},
    {S::URLs_HelpURL, "URLs", "HelpURL", T::Address, "/help", {}, kElsewhere, K::UpdateServerPath},
    {S::URLs_Count, "URLs", "Count", T::Whole, "99"},
    {S::Preference_PreferredEbaySite, "Preference", "PreferredEbaySite", T::SiteCode, "DE", &R::PreferredEbaySite, kOptions},
    {S::Preference_ConfirmDelete, "Preference", "ConfirmDelete", T::Boolean, "True", &R::ConfirmDelete, kOptions},
    {S::Preference_UseOneBrowserInstance, "Preference", "UseOneBrowserInstance", T::Boolean, "False", &R::UseOneBrowserInstance, kOptions},
    {S::Files_LastFile, "Files", "LastFile", T::Path, "Auctions.dat", {}, kElsewhere, K::DataFolderFile},
    {S::Files_RecentFile1, "Files", "RecentFile1", T::Path, ""},
    {S::Files_RecentFile2, "Files", "RecentFile2", T::Path, ""},
    {S::Files_RecentFile3, "Files", "RecentFile3", T::Path, ""},
    {S::Files_RecentFile4, "Files", "RecentFile4", T::Path, ""},
    {S::Files_RecentFile5, "Files", "RecentFile5", T::Path, ""},
    {S::Window_Height, "Window", "Height", T::Real, "6585", {}, kElsewhere, K::Literal, SettingRange{0, 1000000}},
    {S::Window_Width, "Window", "Width", T::Real, "11715", {}, kElsewhere, K::Literal, SettingRange{0, 1000000}},
    {S::Window_State, "Window", "State", T::Whole, "0"},
    {S::ReadMe_Version, "ReadMe", "Version", T::Text, ""},
    {S::eBaySaleOptions_eBaySaveSettings, "eBaySaleOptions", "eBaySaveSettings", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayAuctionCategory, "eBaySaleOptions", "eBayAuctionCategory", T::Text, "S"},
    {S::eBaySaleOptions_eBayVehicleAuction, "eBaySaleOptions", "eBayVehicleAuction", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayMotorcycleAuction, "eBaySaleOptions", "eBayMotorcycleAuction", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayGalleryPicturePreview, "eBaySaleOptions", "eBayGalleryPicturePreview", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayGalleryFeatured, "eBaySaleOptions", "eBayGalleryFeatured", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayPicsInsertCount, "eBaySaleOptions", "eBayPicsInsertCount", T::Whole, "1"},
    {S::eBaySaleOptions_eBayPicLayoutStandard, "eBaySaleOptions", "eBayPicLayoutStandard", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayPicLayoutSlideShow, "eBaySaleOptions", "eBayPicLayoutSlideShow", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayPicLayoutSupersize, "eBaySaleOptions", "eBayPicLayoutSupersize", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayPicLayoutPicturePack, "eBaySaleOptions", "eBayPicLayoutPicturePack", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayBuyItNow, "eBaySaleOptions", "eBayBuyItNow", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayMultipleListings, "eBaySaleOptions", "eBayMultipleListings", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayFeaturedOnHome, "eBaySaleOptions", "eBayFeaturedOnHome", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayFeaturedPlus, "eBaySaleOptions", "eBayFeaturedPlus", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayItemHighlighted, "eBaySaleOptions", "eBayItemHighlighted", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayItemBoldFace, "eBaySaleOptions", "eBayItemBoldFace", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayScheduledListing, "eBaySaleOptions", "eBayScheduledListing", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayGiftIcon, "eBaySaleOptions", "eBayGiftIcon", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayReservePrice, "eBaySaleOptions", "eBayReservePrice", T::Money, "0"},
    {S::eBaySaleOptions_eBayMinimumOpeningBid, "eBaySaleOptions", "eBayMinimumOpeningBid", T::Money, "0.00"},
    {S::eBaySaleOptions_eBayDuration, "eBaySaleOptions", "eBayDuration", T::Whole, "7"},
    {S::eBaySaleOptions_eBayInitialQuantity, "eBaySaleOptions", "eBayInitialQuantity", T::Whole, "1"},
    {S::eBaySaleOptions_eBaySellerCost, "eBaySaleOptions", "eBaySellerCost", T::Money, "0"},
    {S::Servers_Marketplace, "Servers", "Marketplace", T::Address, ""},
    {S::Servers_UpdateServer, "Servers", "UpdateServer", T::Address, ""},
    {S::Marketplace_Connection, "Marketplace", "Connection", T::Text, "pages", &R::MarketplaceConnection, kOptions},
    {S::Marketplace_Environment, "Marketplace", "Environment", T::Text, "production", &R::MarketplaceEnvironment, kOptions},
    {S::Marketplace_ClientID, "Marketplace", "ClientID", T::Text, "", &R::ApiClientId, kOptions},
    {S::Marketplace_RuName, "Marketplace", "RuName", T::Text, "", &R::ApiRuName, kOptions},
    {S::Marketplace_MarketplaceId, "Marketplace", "MarketplaceId", T::Text, "EBAY_US", &R::ApiMarketplaceId, kOptions},
};
// clang-format on

constexpr bool tableFollowsTheEnum() {
  // Row i must carry Setting value i: swapping the two RefreshRate rows would put
  // RefreshRate_Seconds, value 5, at index 4 and return false.
  for (std::size_t i = 0; i < std::size(kTable); ++i)
    if (static_cast<std::size_t>(kTable[i].id) != i) return false;
  // The count test catches a row missing at the end, which the index loop misses because it only
  // walks the rows that exist.
  return std::size(kTable) == static_cast<std::size_t>(Setting::Count);
}
// Evaluated by the compiler, so a table out of step with the enum never builds; the direct
// indexing in settingDef depends on it.
static_assert(tableFollowsTheEnum(), "one entry per Setting, in the enum's order");

}  // namespace

// A view over the whole static array in enum order, the order the readers and the Options writer
// walk.
std::span<const SettingDef> settingsTable() { return kTable; }

// Indexes with no search or bounds test, so the argument must be a real setting, never
// Setting::Count or a cast value beyond it.
const SettingDef& settingDef(Setting setting) { return kTable[static_cast<std::size_t>(setting)]; }

// Walks the rows in table order and returns the first whose section and key both match ignoring
// case, so "alerts"/"playsounds" finds the Alerts/PlaySounds row. The table's texts are wrapped as
// Latin-1 for the comparison, and the cost grows with the number of rows.
const SettingDef* findSetting(const QString& section, const QString& key) {
  for (const SettingDef& def : kTable) {
    if (section.compare(QLatin1String(def.section), Qt::CaseInsensitive) == 0 &&
        key.compare(QLatin1String(def.key), Qt::CaseInsensitive) == 0)
      return &def;
  }
  // Null for a pair the table does not declare; otherwise the pointer points into the static
  // table.
  return nullptr;
}

// Computed on each call, so a later change to the data folder in the process state shows in later
// defaults.
QString defaultValue(const SettingDef& def) {
  // Default texts are narrow literals, decoded as Latin-1.
  const QString text = QString::fromLatin1(def.defaultText);
  switch (def.defaultKind) {
    case DefaultKind::Literal: return text;
    // Plain concatenation with no separator added: "alert.wav" becomes gstrPath directly followed
    // by "alert.wav", so the data folder text must already end in a separator to name a file
    // inside it.
    case DefaultKind::DataFolderFile: return state().gstrPath + text;
    // The path-only default, such as "/help", goes to updateServerAddress and its result is
    // returned as it is.
    case DefaultKind::UpdateServerPath: return updateServerAddress(text);
  }
  // Reached only for a defaultKind outside the three enumerators; it gives the raw text and keeps
  // every path returning a value.
  return text;
}

}  // namespace bw
