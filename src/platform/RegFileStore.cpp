#include "platform/RegFileStore.h"

#include "base/FileIO.h"
#include "platform/RegFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Whether anything at all, a folder or a broken link too, has the name.
bool Taken(const std::string& name) {
    std::error_code ec;
    return std::filesystem::symlink_status(name, ec).type() !=
           std::filesystem::file_type::not_found;
}

// The first of NAME.bak, NAME.bak2, NAME.bak3 ... that is free, so that a
// damaged file kept earlier is never replaced by a later one; the last of
// them once all are taken.
std::string FreeBackupName(const std::string& path) {
    constexpr int kMostBackups = 100;
    std::string name = path + ".bak";
    for (int n = 2; n <= kMostBackups && Taken(name); ++n)
        name = path + ".bak" + std::to_string(n);
    return name;
}

// The error of a damaged file that could not be kept aside, which the store
// then refuses to replace.
std::string NotKept(std::string reason) {
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    return " It could not be kept aside (" + reason + "), so Orvo will not replace it.";
}

// What makes a file that was read damaged, in words; empty for a sound one.
std::string Damage(const TRegParseResult& parsed) {
    std::vector<std::string> faults;
    if (parsed.headerMissing)
        faults.push_back("its first line is not REGEDIT4");
    if (parsed.skippedLines == 1)
        faults.push_back("line " + std::to_string(parsed.firstSkippedLine) + " cannot be read");
    else if (parsed.skippedLines > 1)
        faults.push_back(std::to_string(parsed.skippedLines) +
                         " lines cannot be read, the first of them line " +
                         std::to_string(parsed.firstSkippedLine));
    if (!parsed.complete)
        faults.push_back("it is cut short");
    std::string words;
    for (size_t i = 0; i < faults.size(); ++i)
        words += (i == 0 ? "" : i + 1 == faults.size() ? " and " : ", ") + faults[i];
    return words;
}

} // namespace

TRegFileStore::TRegFileStore(std::string path, std::string rootPrefix, bool writable,
                             size_t maxBytes, std::vector<std::string> keptKeys)
    : path_(std::move(path)), rootPrefix_(std::move(rootPrefix)), writable_(writable),
      maxBytes_(maxBytes), keptKeys_(std::move(keptKeys)) {}

bool TRegFileStore::Load(std::string& error) {
    Clear();
    unkeptDamage_.clear();
    if (!FileExists(path_))
        return true;
    std::string text;
    if (!ReadWholeFile(path_, text, error, maxBytes_)) {
        if (writable_)
            MoveDamagedFileAside(error);
        return false;
    }
    const TRegParseResult parsed = ParseRegText(text, rootPrefix_, *this, keptKeys_);
    if (!parsed.recognised) {
        Clear();
        error = "The file " + path_ + " is not a registry file.";
        if (writable_)
            MoveDamagedFileAside(error);
        return false;
    }
    const std::string damage = Damage(parsed);
    if (!writable_ || damage.empty())
        return true;
    // A writable store rewrites its whole file at the next commit, so the
    // lines it passed over, or the rest of a file cut short, would be lost:
    // the file as it is goes aside first, and what was read of it is used,
    // so that one damaged line costs no other setting.
    error = "The file " + path_ + " is damaged: " + damage + ".";
    std::string reason;
    const std::string kept = FreeBackupName(path_);
    if (WriteFileAtomically(kept, text, reason, TLinkAtName::Replace)) {
        error +=
            " What could be read of it is used; the file as it was has been kept as " + kept + ".";
    } else {
        error += NotKept(reason);
        unkeptDamage_ = error;
    }
    return false;
}

// A file we could not read would be replaced at the next commit: move it
// aside first, so nothing the user had is lost.
void TRegFileStore::MoveDamagedFileAside(std::string& error) {
    const std::string kept = FreeBackupName(path_);
    if (std::rename(path_.c_str(), kept.c_str()) == 0) {
        error += " It has been kept as " + kept + ".";
        return;
    }
    error += NotKept(std::string("Cannot rename it to ") + kept + ": " + std::strerror(errno));
    unkeptDamage_ = error;
}

// The file's folder is made when it is committed, whose error names what is
// in its way: a key that cannot be opened has no words for that.
bool TRegFileStore::CreateKey(const std::string& key) {
    return writable_ && TRegistryTree::CreateKey(key);
}

bool TRegFileStore::WriteString(const std::string& key, const std::string& name,
                                const std::string& value) {
    if (!writable_ || !TRegistryTree::WriteString(key, name, value))
        return false;
    written_.emplace_back(key, name);
    return true;
}

bool TRegFileStore::WriteInteger(const std::string& key, const std::string& name, int32_t value) {
    if (!writable_ || !TRegistryTree::WriteInteger(key, name, value))
        return false;
    written_.emplace_back(key, name);
    return true;
}

// Another Orvo may have saved the file since this one loaded it: what this
// one wrote goes over the file as it is now, so that the rest of it (the
// values of a newer version, keys of other programs) is not put back as it
// was at load. A file that is gone, or no longer reads whole, is replaced by
// this store's own contents.
std::string TRegFileStore::TextToCommit() const {
    std::string text, ignored;
    TRegistryTree current;
    if (!FileExists(path_) || !ReadWholeFile(path_, text, ignored, maxBytes_))
        return FormatRegText(*this, rootPrefix_);
    const TRegParseResult parsed = ParseRegText(text, rootPrefix_, current);
    if (!parsed.recognised || !Damage(parsed).empty())
        return FormatRegText(*this, rootPrefix_);
    for (const auto& [key, name] : written_)
        if (const TRegValue* value = Find(key)->FindValue(name))
            current.SetValue(key, name, *value);
    return FormatRegText(current, rootPrefix_);
}

bool TRegFileStore::Commit(std::string& error) {
    if (!writable_) {
        error = "The file " + path_ + " is read only.";
        return false;
    }
    if (!unkeptDamage_.empty()) {
        error = unkeptDamage_;
        return false;
    }
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    return (folder.empty() || MakeFolders(folder, error)) &&
           WriteFileAtomically(path_, TextToCommit(), error);
}
