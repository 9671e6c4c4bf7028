// A registry root kept in a .reg text file: the per-user settings on Linux
// (writable, saved atomically) and a Wine prefix's system.reg (read only).
#pragma once

#include "platform/RegistryTree.h"

class TRegFileStore : public TRegistryTree {
public:
    // Given keptKeys, only those keys and their subkeys are read.
    TRegFileStore(std::string path, std::string rootPrefix, bool writable, size_t maxBytes,
                  std::vector<std::string> keptKeys = {});

    // A missing file gives an empty store and no error; an unreadable or
    // unrecognised one gives an empty store and an error naming it, and a
    // writable store first moves such a file aside to <path>.bak. A writable
    // store given a file with lines it cannot read, or one cut short, keeps
    // what it could read, copies the file to <path>.bak and returns the error
    // saying what is wrong with it; where no copy can be made it will not
    // commit over the file.
    bool Load(std::string& error);

    bool CreateKey(const std::string& key) override;
    bool WriteString(const std::string& key, const std::string& name,
                     const std::string& value) override;
    bool WriteInteger(const std::string& key, const std::string& name, int32_t value) override;
    // Writes the values written since the load over the file as it is now,
    // keeping what another program (another Orvo) saved there meanwhile.
    bool Commit(std::string& error) override;

    const std::string& Path() const { return path_; }

private:
    void MoveDamagedFileAside(std::string& error);
    std::string TextToCommit() const;

    std::string path_;
    std::string rootPrefix_;
    bool writable_;
    size_t maxBytes_;
    std::vector<std::string> keptKeys_;
    // The key and name of each value written since the store was made.
    std::vector<std::pair<std::string, std::string>> written_;
    // Set when the file was damaged and no copy of it could be kept: the
    // reason the file may not be replaced.
    std::string unkeptDamage_;
};
