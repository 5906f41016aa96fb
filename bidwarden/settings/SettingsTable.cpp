#include "settings/SettingsTable.h"
#include <array>
#include "core/ProcessState.h"
#include "settings/Servers.h"

namespace bw {
namespace {

using T = SettingType;
using K = DefaultKind;
using S = Setting;

constexpr SettingDef kTable[] = {
    {S::BackColors_Pending, "BackColors", "Pending", T::Colour, "65535"},
    {S::BackColors_OutBid, "BackColors", "OutBid", T::Colour, "255"},
    {S::BackColors_BelowReserve, "BackColors", "BelowReserve", T::Colour, "16776960"},
    {S::BackColors_HighBidder, "BackColors", "HighBidder", T::Colour, "65280"},
    {S::RefreshRate_Minutes, "RefreshRate", "Minutes", T::Whole, "5"},
    {S::RefreshRate_Seconds, "RefreshRate", "Seconds", T::Whole, "0"},
    {S::DefaultSnipeTime_Minutes, "DefaultSnipeTime", "Minutes", T::Whole, "0"},
    {S::DefaultSnipeTime_Seconds, "DefaultSnipeTime", "Seconds", T::Whole, "30"},
    {S::UseWindowsTimeZoneOffset, "UseWindowsTimeZoneOffset", "Value", T::Boolean, "True"},
    {S::UseUserTimeZoneOffset, "UseUserTimeZoneOffset", "Value", T::Boolean, "False"},
    {S::UserTimeZoneOffset, "UserTimeZoneOffset", "Value", T::Real, "1"},
    {S::UserTimeZoneOffsetAhead, "UserTimeZoneOffsetAhead", "Value", T::Boolean, "True"},
    {S::UserTimeZoneOffsetBehind, "UserTimeZoneOffsetBehind", "Value", T::Boolean, "False"},
    {S::SynchTimeAtIntervals, "SynchTimeAtIntervals", "Value", T::Boolean, "False"},
    {S::SynchTimeInterval, "SynchTimeInterval", "Value", T::Real, "1"},
    {S::SynchBeforeSnipe, "SynchBeforeSnipe", "Value", T::Boolean, "False"},
    {S::RehearseSnipes, "RehearseSnipes", "Value", T::Boolean, "True"},
    {S::ShowIcons, "ShowIcons", "Value", T::Boolean, "True"},
    {S::AskToTrackProfit, "AskToTrackProfit", "Value", T::Boolean, "True"},
    {S::Identities_EbayID, "Identities", "EbayID", T::Text, ""},
    {S::Identities_EbayPW, "Identities", "EbayPW", T::Text, ""},
    {S::Identities_RememberEbay, "Identities", "RememberEbay", T::Boolean, "False"},
    {S::Alerts_AlertSnipeResultOnly, "Alerts", "AlertSnipeResultOnly", T::Boolean, "False"},
    {S::Alerts_AlertMyAuctions, "Alerts", "AlertMyAuctions", T::Boolean, "False"},
    {S::Alerts_AlertOutBid, "Alerts", "AlertOutBid", T::Boolean, "False"},
    {S::Alerts_AlertAllChanges, "Alerts", "AlertAllChanges", T::Boolean, "True"},
    {S::Alerts_AlertNone, "Alerts", "AlertNone", T::Boolean, "False"},
    {S::Alerts_WarnOfSnipesOnExit, "Alerts", "WarnOfSnipesOnExit", T::Boolean, "True"},
    {S::Alerts_PlaySounds, "Alerts", "PlaySounds", T::Boolean, "True"},
    {S::Alerts_BidChangeSoundFile, "Alerts", "BidChangeSoundFile", T::Path, "alert.wav",
     K::DataFolderFile},
    {S::Alerts_AuctionWinnerSoundFile, "Alerts", "AuctionWinnerSoundFile", T::Path, "woohoo.wav",
     K::DataFolderFile},
    {S::Updates_CheckUpdatesOnStartup, "Updates", "CheckUpdatesOnStartup", T::Boolean, "True"},
    {S::URLs_IniFile, "URLs", "IniFile", T::Address, "/BidWarden.ini", K::UpdateServerPath},
    {S::URLs_HelpURL, "URLs", "HelpURL", T::Address, "/help", K::UpdateServerPath},
    {S::URLs_Count, "URLs", "Count", T::Whole, "99"},
    {S::Preference_PreferredEbaySite, "Preference", "PreferredEbaySite", T::SiteCode, "DE"},
    {S::Preference_ConfirmDelete, "Preference", "ConfirmDelete", T::Boolean, "True"},
    {S::Preference_UseOneBrowserInstance, "Preference", "UseOneBrowserInstance", T::Boolean,
     "False"},
    {S::Files_LastFile, "Files", "LastFile", T::Path, "Auctions.dat", K::DataFolderFile},
    {S::Files_RecentFile1, "Files", "RecentFile1", T::Path, ""},
    {S::Files_RecentFile2, "Files", "RecentFile2", T::Path, ""},
    {S::Files_RecentFile3, "Files", "RecentFile3", T::Path, ""},
    {S::Files_RecentFile4, "Files", "RecentFile4", T::Path, ""},
    {S::Files_RecentFile5, "Files", "RecentFile5", T::Path, ""},
    {S::Window_Height, "Window", "Height", T::Real, "6585"},
    {S::Window_Width, "Window", "Width", T::Real, "11715"},
    {S::Window_State, "Window", "State", T::Whole, "0"},
    {S::ReadMe_Version, "ReadMe", "Version", T::Text, ""},
    {S::eBaySaleOptions_eBaySaveSettings, "eBaySaleOptions", "eBaySaveSettings", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayAuctionCategory, "eBaySaleOptions", "eBayAuctionCategory", T::Text,
     "S"},
    {S::eBaySaleOptions_eBayVehicleAuction, "eBaySaleOptions", "eBayVehicleAuction", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayMotorcycleAuction, "eBaySaleOptions", "eBayMotorcycleAuction",
     T::Boolean, "False"},
    {S::eBaySaleOptions_eBayGalleryPicturePreview, "eBaySaleOptions", "eBayGalleryPicturePreview",
     T::Boolean, "False"},
    {S::eBaySaleOptions_eBayGalleryFeatured, "eBaySaleOptions", "eBayGalleryFeatured", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayPicsInsertCount, "eBaySaleOptions", "eBayPicsInsertCount", T::Whole,
     "1"},
    {S::eBaySaleOptions_eBayPicLayoutStandard, "eBaySaleOptions", "eBayPicLayoutStandard",
     T::Boolean, "False"},
    {S::eBaySaleOptions_eBayPicLayoutSlideShow, "eBaySaleOptions", "eBayPicLayoutSlideShow",
     T::Boolean, "False"},
    {S::eBaySaleOptions_eBayPicLayoutSupersize, "eBaySaleOptions", "eBayPicLayoutSupersize",
     T::Boolean, "False"},
    {S::eBaySaleOptions_eBayPicLayoutPicturePack, "eBaySaleOptions", "eBayPicLayoutPicturePack",
     T::Boolean, "False"},
    {S::eBaySaleOptions_eBayBuyItNow, "eBaySaleOptions", "eBayBuyItNow", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayMultipleListings, "eBaySaleOptions", "eBayMultipleListings", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayFeaturedOnHome, "eBaySaleOptions", "eBayFeaturedOnHome", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayFeaturedPlus, "eBaySaleOptions", "eBayFeaturedPlus", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayItemHighlighted, "eBaySaleOptions", "eBayItemHighlighted", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayItemBoldFace, "eBaySaleOptions", "eBayItemBoldFace", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayScheduledListing, "eBaySaleOptions", "eBayScheduledListing", T::Boolean,
     "False"},
    {S::eBaySaleOptions_eBayGiftIcon, "eBaySaleOptions", "eBayGiftIcon", T::Boolean, "False"},
    {S::eBaySaleOptions_eBayReservePrice, "eBaySaleOptions", "eBayReservePrice", T::Money, "0"},
    {S::eBaySaleOptions_eBayMinimumOpeningBid, "eBaySaleOptions", "eBayMinimumOpeningBid", T::Money,
     "0.00"},
    {S::eBaySaleOptions_eBayDuration, "eBaySaleOptions", "eBayDuration", T::Whole, "7"},
    {S::eBaySaleOptions_eBayInitialQuantity, "eBaySaleOptions", "eBayInitialQuantity", T::Whole,
     "1"},
    {S::eBaySaleOptions_eBaySellerCost, "eBaySaleOptions", "eBaySellerCost", T::Money, "0"},
    {S::Servers_Marketplace, "Servers", "Marketplace", T::Address, ""},
    {S::Servers_UpdateServer, "Servers", "UpdateServer", T::Address, ""},
};

constexpr bool tableFollowsTheEnum() {
  for (std::size_t i = 0; i < std::size(kTable); ++i)
    if (static_cast<std::size_t>(kTable[i].id) != i) return false;
  return std::size(kTable) == static_cast<std::size_t>(Setting::Count);
}
static_assert(tableFollowsTheEnum(), "one entry per Setting, in the enum's order");

}  // namespace

std::span<const SettingDef> settingsTable() { return kTable; }

const SettingDef& settingDef(Setting setting) { return kTable[static_cast<std::size_t>(setting)]; }

const SettingDef* findSetting(const QString& section, const QString& key) {
  for (const SettingDef& def : kTable) {
    if (section.compare(QLatin1String(def.section), Qt::CaseInsensitive) == 0 &&
        key.compare(QLatin1String(def.key), Qt::CaseInsensitive) == 0)
      return &def;
  }
  return nullptr;
}

QString defaultValue(const SettingDef& def) {
  const QString text = QString::fromLatin1(def.defaultText);
  switch (def.defaultKind) {
    case DefaultKind::Literal: return text;
    case DefaultKind::DataFolderFile: return state().gstrPath + text;
    case DefaultKind::UpdateServerPath: return updateServerAddress(text);
  }
  return text;
}

}  // namespace bw
