// The in-memory registry: a tree of keys with typed values. Used directly by
// tests and as the contents of the .reg text file stores.
#pragma once

#include "platform/Registry.h"

#include <map>

enum class TRegValueType { String, Integer, Other };

struct TRegValue {
    TRegValueType type = TRegValueType::String;
    std::string text;    // String
    uint32_t number = 0; // Integer
    std::string rawData; // Other: the value's text as found in its file
};

struct TRegKey {
    std::string name;
    std::vector<std::pair<std::string, TRegValue>> values; // file order
    std::vector<std::unique_ptr<TRegKey>> subKeys;         // by name, ignoring case

    TRegKey* FindSubKey(const std::string& name) const;
    TRegValue* FindValue(const std::string& name);
    const TRegValue* FindValue(const std::string& name) const;
};

class TRegistryTree : public TRegistry {
public:
    bool KeyExists(const std::string& key) const override { return Find(key) != nullptr; }
    bool CreateKey(const std::string& key) override;
    std::vector<std::string> SubKeyNames(const std::string& key) const override;
    TRegRead ReadString(const std::string& key, const std::string& name,
                        std::string& out) const override;
    TRegRead ReadInteger(const std::string& key, const std::string& name,
                         int32_t& out) const override;
    bool WriteString(const std::string& key, const std::string& name,
                     const std::string& value) override;
    bool WriteInteger(const std::string& key, const std::string& name, int32_t value) override;
    bool Commit(std::string&) override { return true; }

    // Sets a value of any type, creating its key; the file readers fill the
    // tree with it.
    void SetValue(const std::string& key, const std::string& name, TRegValue value);
    TRegKey* Find(const std::string& key) const;
    TRegKey* FindOrCreate(const std::string& key);
    const TRegKey& Root() const { return root_; }
    void Clear() { root_ = TRegKey(); }

private:
    TRegRead Typed(const std::string& key, const std::string& name, TRegValueType wanted,
                   const TRegValue*& out) const;

    TRegKey root_;
};
