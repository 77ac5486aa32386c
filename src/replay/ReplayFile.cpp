/*
 * Moves replays between disk and the codec: Load checks the size, reads the file whole and decodes
 * it, while Save encodes and replaces whatever the path held. Both leave `error` alone on success.
 */
#include "replay/ReplayFile.h"

#include "replay/ReplayCodec.h"

#include <fstream>
#include <system_error>

std::optional<Replay> ReplayFile::Load(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    std::error_code code;
    // With an error code, a missing file becomes a message instead of an exception.
    const auto size = std::filesystem::file_size(path, code);
    if (code) {
        error = "replay " + name + ": cannot be read (" + code.message() + ")";
        return std::nullopt;
    }
    if (size > ReplayCodec::kMaxBytes) {
        error = "replay " + name + ": over " + std::to_string(ReplayCodec::kMaxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A read that comes up short fails too, as when the file shrank after its size was taken.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        error = "replay " + name + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto replay = ReplayCodec::Decode(bytes, why);
    if (!replay) {
        error = name + ": " + why;
    }
    return replay;
}

bool ReplayFile::Save(const std::filesystem::path& path, const Replay& replay, std::string& error) {
    const std::vector<uint8_t> bytes = ReplayCodec::Encode(replay);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The write may only reach the stream's buffer; flushing brings out a failure such as a full
    // disk while it can still be reported.
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())) ||
        !out.flush()) {
        error = "hueroll: cannot write the replay " + path.string();
        return false;
    }
    return true;
}
