// The game's page in the platform's app store: the store's details page with the query key
// `id` set to the game's package identifier. Both are settings of the build
// (ZESTORIA_STORE_URL and ZESTORIA_PACKAGE_ID when configuring).
//
// Callers: the menu's store panel (Menu::btnAds) and the rate screen's high rating
// (RateScene::btnStar). Main thread only.
#pragma once
#include <functional>
#include <string>

namespace store {

// kStoreUrl + "?id=" + kPackageId, e.g. "https://play.google.com/store/apps/details?id=com.zestoria.game".
std::string pageUrl();

// Hands pageUrl() to the opener; returns what the opener answered (true when it opened).
// Nobody looks at the answer: the platform owns what happens next.
bool openPage();

// Replaces the opener (by default eng::platform::openUrl, the system's browser or store).
// Tests install a recording opener so that no real browser ever starts; an empty function
// puts the platform's opener back.
void setOpener(std::function<bool(const std::string&)> opener);

}  // namespace store
