// Builders of small package fixtures from explicit bytes.
#pragma once

#include "base/ByteStream.h"

#include <string>
#include <utility>
#include <vector>

using TIntTags = std::vector<std::pair<std::string, int32_t>>;
using TStrTags = std::vector<std::pair<std::string, std::string>>;

// A PRAY block header followed by its data; the sizes are given as they are
// to be stored, so a test can lie about them.
inline std::string PrayBlockBytes(const std::string& type, const std::string& name,
                                  const std::string& data, uint32_t stored, uint32_t uncompressed,
                                  uint32_t flags) {
    TByteWriter out;
    out.Bytes(type.substr(0, 4));
    std::string field = name;
    field.resize(128, '\0');
    out.Bytes(field);
    out.U32(stored);
    out.U32(uncompressed);
    out.U32(flags);
    out.Bytes(data);
    return out.Take();
}

// An uncompressed block whose sizes match its data.
inline std::string PrayBlockBytes(const std::string& type, const std::string& name,
                                  const std::string& data) {
    auto size = static_cast<uint32_t>(data.size());
    return PrayBlockBytes(type, name, data, size, size, 0);
}

inline std::string TagPayload(const TIntTags& ints, const TStrTags& strings) {
    TByteWriter out;
    out.U32(static_cast<uint32_t>(ints.size()));
    for (const auto& [name, value] : ints) {
        out.U32(static_cast<uint32_t>(name.size()));
        out.Bytes(name);
        out.I32(value);
    }
    out.U32(static_cast<uint32_t>(strings.size()));
    for (const auto& [name, value] : strings) {
        out.U32(static_cast<uint32_t>(name.size()));
        out.Bytes(name);
        out.U32(static_cast<uint32_t>(value.size()));
        out.Bytes(value);
    }
    return out.Take();
}

inline std::string Cob2String(const std::string& text) {
    return text + std::string(1, '\0');
}

// A Creatures 2 COB block: type, body size, body.
inline std::string Cob2Block(const std::string& type, const std::string& body) {
    TByteWriter out;
    out.Bytes(type);
    out.U32(static_cast<uint32_t>(body.size()));
    out.Bytes(body);
    return out.Take();
}
