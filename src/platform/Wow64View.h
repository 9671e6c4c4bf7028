// The local-machine keys as a 32-bit program sees them. The games are 32-bit:
// in a 64-bit Windows or Wine prefix their installers' "Software" keys land
// under "Software\Wow6432Node", which is where they are looked up first; a
// key missing there is looked up where a 32-bit system keeps it.
#pragma once

#include "platform/Registry.h"

class TWow64View : public TRegistry {
public:
    // Reads through to store; writes are refused.
    explicit TWow64View(std::unique_ptr<TRegistry> store) : store_(std::move(store)) {}

    bool KeyExists(const std::string& key) const override;
    bool CreateKey(const std::string&) override { return false; }
    std::vector<std::string> SubKeyNames(const std::string& key) const override;
    TRegRead ReadString(const std::string& key, const std::string& name,
                        std::string& out) const override;
    TRegRead ReadInteger(const std::string& key, const std::string& name,
                         int32_t& out) const override;
    bool WriteString(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool WriteInteger(const std::string&, const std::string&, int32_t) override { return false; }
    bool Commit(std::string& error) override;

    // key's place in the 32-bit view, or empty when it lies outside "Software".
    static std::string Redirected(const std::string& key);

private:
    // The redirected key when the store has it, else key itself.
    std::string Place(const std::string& key) const;

    std::unique_ptr<TRegistry> store_;
};
