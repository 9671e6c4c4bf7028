#include "platform/RegistryTree.h"

#include "base/AsciiCase.h"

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

bool TRegNameLess::operator()(std::string_view a, std::string_view b) const {
    return LessIgnoringAsciiCase(a, b);
}

TRegKey* TRegKey::FindSubKey(std::string_view subName) const {
    const auto found = subKeys.find(subName);
    return found == subKeys.end() ? nullptr : found->second.get();
}

TRegValue* TRegKey::FindValue(std::string_view valueName) {
    const auto at = valueAt_.find(valueName);
    return at == valueAt_.end() ? nullptr : &values_[at->second].second;
}

const TRegValue* TRegKey::FindValue(std::string_view valueName) const {
    return const_cast<TRegKey*>(this)->FindValue(valueName);
}

void TRegKey::SetValue(const std::string& valueName, TRegValue value) {
    const auto [at, added] = valueAt_.try_emplace(valueName, values_.size());
    if (added)
        values_.emplace_back(valueName, std::move(value));
    else
        values_[at->second].second = std::move(value);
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
    std::vector<std::string> parts = SplitKeyPath(key);
    if (parts.size() > kMaxKeyDepth)
        return nullptr;
    TRegKey* node = &root_;
    for (std::string& part : parts) {
        std::unique_ptr<TRegKey>& sub = node->subKeys[std::move(part)];
        if (!sub)
            sub = std::make_unique<TRegKey>();
        node = sub.get();
    }
    return node;
}

bool TRegistryTree::CreateKey(const std::string& key) {
    return FindOrCreate(key) != nullptr;
}

std::vector<std::string> TRegistryTree::SubKeyNames(const std::string& key) const {
    std::vector<std::string> names;
    if (const TRegKey* node = Find(key))
        for (const auto& sub : node->subKeys)
            names.push_back(sub.first);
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
    if (TRegKey* node = FindOrCreate(key))
        node->SetValue(name, std::move(value));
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
