// Any bytes as a settings file: either every value is set and free of control bytes, or the
// parse ends with one printable line and no settings.
#include "config/SettingsFile.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const SettingsFile::Result result = SettingsFile::Parse(in, "fuzz.settings");
    const BuildSettings& s = result.settings;
    const std::string* const values[] = {
        &s.promoCode1,     &s.promoCode2,    &s.promoCode3, &s.adUnitBanner, &s.adUnitInterstitial,
        &s.adUnitRewarded, &s.leaderboardId, &s.urlStore,   &s.urlPrivacy,   &s.urlSocial,
    };
    for (const std::string* value : values) {
        const bool wellFormed =
            result.Ok() ? !value->empty() && Printable(*value, true) : value->empty();
        if (!wellFormed) {
            std::abort();
        }
    }
    if (!result.Ok() && (!Printable(result.error, false) || result.error.size() > 300)) {
        std::abort();
    }
    return 0;
}
