/*
 * Keeps the one installed provider pointer, null until set, and counts exact matches in the fake's
 * record.
 */
#include "services/ads_provider.h"

#include <algorithm>

namespace ads {

namespace {
AdsProvider* gProvider = nullptr;
}

int FakeAdsProvider::count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

AdsProvider* provider() { return gProvider; }
void setProvider(AdsProvider* p) { gProvider = p; }

}  // namespace ads
