#include "platform/RegistryTree.h"

#include "base/AsciiCase.h"

#include <algorithm>

std::vector<std::string> SplitKeyPath(const std::string& key) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : key) {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

bool SameRegistryName(const std::string& a, const std::string& b) {
    return EqualIgnoringAsciiCase(a, b);
}

TRegKey* TRegKey::FindSubKey(const std::string& subName) const {
    for (const auto& sub : subKeys)
        if (SameRegistryName(sub->name, subName))
            return sub.get();
    return nullptr;
}

TRegValue* TRegKey::FindValue(const std::string& valueName) {
    for (auto& [n, v] : values)
        if (SameRegistryName(n, valueName))
            return &v;
    return nullptr;
}

const TRegValue* TRegKey::FindValue(const std::string& valueName) const {
    return const_cast<TRegKey*>(this)->FindValue(valueName);
}

TRegKey* TRegistryTree::Find(const std::string& key) const {
    const TRegKey* node = &root_;
    for (const std::string& part : SplitKeyPath(key)) {
        node = node->FindSubKey(part);
        if (!node)
            return nullptr;
    }
    return const_cast<TRegKey*>(node);
}

TRegKey* TRegistryTree::FindOrCreate(const std::string& key) {
    TRegKey* node = &root_;
    for (const std::string& part : SplitKeyPath(key)) {
        TRegKey* sub = node->FindSubKey(part);
        if (!sub) {
            // Kept in the order the registry enumerates them: by name,
            // without regard to case.
            auto at =
                std::find_if(node->subKeys.begin(), node->subKeys.end(), [&](const auto& other) {
                    return LessIgnoringAsciiCase(part, other->name);
                });
            sub = node->subKeys.insert(at, std::make_unique<TRegKey>())->get();
            sub->name = part;
        }
        node = sub;
    }
    return node;
}

bool TRegistryTree::CreateKey(const std::string& key) {
    FindOrCreate(key);
    return true;
}

std::vector<std::string> TRegistryTree::SubKeyNames(const std::string& key) const {
    std::vector<std::string> names;
    if (const TRegKey* node = Find(key))
        for (const auto& sub : node->subKeys)
            names.push_back(sub->name);
    return names;
}

// The value of key named name when it exists and is of the wanted type.
TRegRead TRegistryTree::Typed(const std::string& key, const std::string& name, TRegValueType wanted,
                              const TRegValue*& out) const {
    const TRegKey* node = Find(key);
    out = node ? node->FindValue(name) : nullptr;
    if (!out)
        return TRegRead::Missing;
    return out->type == wanted ? TRegRead::Ok : TRegRead::WrongType;
}

TRegRead TRegistryTree::ReadString(const std::string& key, const std::string& name,
                                   std::string& out) const {
    const TRegValue* value = nullptr;
    const TRegRead read = Typed(key, name, TRegValueType::String, value);
    if (read == TRegRead::Ok)
        out = value->text;
    return read;
}

TRegRead TRegistryTree::ReadInteger(const std::string& key, const std::string& name,
                                    int32_t& out) const {
    const TRegValue* value = nullptr;
    const TRegRead read = Typed(key, name, TRegValueType::Integer, value);
    if (read == TRegRead::Ok)
        out = static_cast<int32_t>(value->number);
    return read;
}

void TRegistryTree::SetValue(const std::string& key, const std::string& name, TRegValue value) {
    TRegKey* node = FindOrCreate(key);
    if (TRegValue* existing = node->FindValue(name))
        *existing = std::move(value);
    else
        node->values.emplace_back(name, std::move(value));
}

bool TRegistryTree::WriteString(const std::string& key, const std::string& name,
                                const std::string& value) {
    if (!Find(key))
        return false;
    TRegValue v;
    v.text = value;
    SetValue(key, name, std::move(v));
    return true;
}

bool TRegistryTree::WriteInteger(const std::string& key, const std::string& name, int32_t value) {
    if (!Find(key))
        return false;
    TRegValue v;
    v.type = TRegValueType::Integer;
    v.number = static_cast<uint32_t>(value);
    SetValue(key, name, std::move(v));
    return true;
}
