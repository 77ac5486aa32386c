// Any bytes as a replay and as replay link text: a replay that is read writes back to bytes
// that read as the same replay, a link that is read is the one encoding of its bytes, and
// anything refused is refused with one printable line.
#include "replay/LinkText.h"
#include "replay/ReplayCodec.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto replay = ReplayCodec::Decode({data, size}, error);
    if (replay) {
        std::string again;
        const auto back = ReplayCodec::Decode(ReplayCodec::Encode(*replay), again);
        if (!back || !(*back == *replay) || !error.empty()) {
            std::abort();
        }
    } else if (error.empty() || !Printable(error) || error.size() > 300) {
        std::abort();
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string linkError;
    const auto bytes = LinkText::Decode(text, linkError);
    if (bytes ? LinkText::Encode(*bytes) != text
              : linkError.empty() || !Printable(linkError) || linkError.size() > 300) {
        std::abort();
    }
    return 0;
}
