#include "platform/RegFileStore.h"

#include "base/FileIO.h"
#include "platform/RegFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

TRegFileStore::TRegFileStore(std::string path, std::string rootPrefix, bool writable,
                             size_t maxBytes)
    : path_(std::move(path)), rootPrefix_(std::move(rootPrefix)), writable_(writable),
      maxBytes_(maxBytes) {}

bool TRegFileStore::Load(std::string& error) {
    Clear();
    if (!FileExists(path_))
        return true;
    std::string text;
    bool ok = ReadWholeFile(path_, text, error, maxBytes_);
    if (ok && !Sound(ParseRegText(text, rootPrefix_, *this))) {
        Clear();
        error = "The file " + path_ + " is not a registry file.";
        ok = false;
    }
    if (!ok && writable_)
        KeepDamagedFile(error);
    return ok;
}

// A writable store rewrites its whole file at the next commit, so a line it
// passed over, or the rest of a file cut short, would be lost: such a file is
// damaged, never a store with fewer values (which reads as an older version).
bool TRegFileStore::Sound(const TRegParseResult& parsed) const {
    return parsed.recognised && (!writable_ || (parsed.complete && parsed.skippedLines == 0));
}

namespace {

// The first of NAME.bak, NAME.bak2, NAME.bak3 ... that is free, so that a
// damaged file kept earlier is never replaced by a later one; the last of
// them once all are taken.
std::string FreeBackupName(const std::string& path) {
    constexpr int kMostBackups = 100;
    std::string name = path + ".bak";
    for (int n = 2; n <= kMostBackups && FileExists(name); ++n)
        name = path + ".bak" + std::to_string(n);
    return name;
}

} // namespace

// A file we could not read would be replaced at the next commit: move it
// aside first, so nothing the user had is lost.
void TRegFileStore::KeepDamagedFile(std::string& error) const {
    const std::string kept = FreeBackupName(path_);
    if (std::rename(path_.c_str(), kept.c_str()) == 0)
        error += " It has been kept as " + kept + ".";
}

bool TRegFileStore::CreateKey(const std::string& key) {
    if (!writable_)
        return false;
    // The key is only worth opening if its file can be written later.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    if (ec)
        return false;
    return TRegistryTree::CreateKey(key);
}

bool TRegFileStore::WriteString(const std::string& key, const std::string& name,
                                const std::string& value) {
    return writable_ && TRegistryTree::WriteString(key, name, value);
}

bool TRegFileStore::WriteInteger(const std::string& key, const std::string& name, int32_t value) {
    return writable_ && TRegistryTree::WriteInteger(key, name, value);
}

bool TRegFileStore::Commit(std::string& error) {
    if (!writable_) {
        error = "The file " + path_ + " is read only.";
        return false;
    }
    return WriteFileAtomically(path_, FormatRegText(*this, rootPrefix_), error);
}
