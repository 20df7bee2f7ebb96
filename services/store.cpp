/*
 * Joins two build settings into the page's address and hands it to a replaceable opener, kept in
 * one function-local static that openPage reads and setOpener overwrites.
 */
#include "services/store.h"

#include "build_settings.h"
#include "engine/platform.h"

namespace store {

namespace {

std::function<bool(const std::string&)>& opener() {
    static std::function<bool(const std::string&)> fn = eng::platform::openUrl;
    return fn;
}

}  // namespace

std::string pageUrl() { return std::string(build::kStoreUrl) + "?id=" + build::kPackageId; }

bool openPage() { return opener()(pageUrl()); }

void setOpener(std::function<bool(const std::string&)> fn) {
    opener() = fn ? std::move(fn) : std::function<bool(const std::string&)>(eng::platform::openUrl);
}

}  // namespace store
