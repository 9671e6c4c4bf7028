// The in-memory registry: a tree of keys with typed values. Used directly by
// tests and as the contents of the .reg text file stores.
#pragma once

#include "platform/Registry.h"

#include <map>
#include <string_view>

enum class TRegValueType { String, Integer, Other };

struct TRegValue {
    TRegValueType type = TRegValueType::String;
    std::string text;    // String
    uint32_t number = 0; // Integer
    std::string rawData; // Other: the value's text as found in its file
};

// Orders key names as the registry enumerates them: by name, without regard
// to case.
struct TRegNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class TRegKey {
public:
    using TValues = std::vector<std::pair<std::string, TRegValue>>;

    // In file order.
    const TValues& Values() const { return values_; }
    TRegValue* FindValue(std::string_view name);
    const TRegValue* FindValue(std::string_view name) const;
    void SetValue(const std::string& name, TRegValue value);
    TRegKey* FindSubKey(std::string_view name) const;

    // By name in registry order: a Wine prefix holds tens of thousands of
    // sibling keys, in whatever order its file lists them.
    std::map<std::string, std::unique_ptr<TRegKey>, TRegNameLess> subKeys;

private:
    TValues values_;
    // Where each name is in values_: a key may hold thousands of values too.
    std::map<std::string, size_t, TRegNameLess> valueAt_;
};
// As deep as the registry's keys go. It also bounds every walk of a tree
// (freeing it, writing it out), which a deeper key read from a file would
// take past the end of the stack.
inline constexpr size_t kMaxKeyDepth = 512;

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

    // Sets a value of any type, creating its key (nothing for one too deep).
    void SetValue(const std::string& key, const std::string& name, TRegValue value);
    TRegKey* Find(const std::string& key) const;
    // The file readers fill the tree through the key it returns; nullptr for
    // a key deeper than kMaxKeyDepth.
    TRegKey* FindOrCreate(const std::string& key);
    const TRegKey& Root() const { return root_; }
    void Clear() { root_ = TRegKey(); }

private:
    TRegRead Typed(const std::string& key, const std::string& name, TRegValueType wanted,
                   const TRegValue*& out) const;

    TRegKey root_;
};
