// A registry root kept in a .reg text file: the per-user settings on Linux
// (writable, saved atomically) and a Wine prefix's system.reg (read only).
#pragma once

#include "platform/RegistryTree.h"

struct TRegParseResult;

class TRegFileStore : public TRegistryTree {
public:
    TRegFileStore(std::string path, std::string rootPrefix, bool writable, size_t maxBytes);

    // A missing file gives an empty store and no error; an unreadable or
    // unrecognised one gives an empty store and an error naming it, and a
    // writable store first moves such a file aside to <path>.bak. A writable
    // store also takes a file with lines it cannot read, or one cut short, as
    // unrecognised.
    bool Load(std::string& error);

    bool CreateKey(const std::string& key) override;
    bool WriteString(const std::string& key, const std::string& name,
                     const std::string& value) override;
    bool WriteInteger(const std::string& key, const std::string& name, int32_t value) override;
    bool Commit(std::string& error) override;

    const std::string& Path() const { return path_; }

private:
    bool Sound(const TRegParseResult& parsed) const;
    void KeepDamagedFile(std::string& error) const;

    std::string path_;
    std::string rootPrefix_;
    bool writable_;
    size_t maxBytes_;
};
