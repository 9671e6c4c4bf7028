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

// A Creatures 1 string: a length of one byte, or 255 and two bytes, then the
// text.
inline void Cob1String(TByteWriter& out, const std::string& s) {
    if (s.size() < 255) {
        out.U8(static_cast<uint8_t>(s.size()));
    } else {
        out.U8(255);
        out.U16(static_cast<uint16_t>(s.size()));
    }
    out.Bytes(s);
}

// A Creatures 1 COB file of one object, expiring on 5 April 1998, used
// used times so far, whose thumbnail of width x height has pixels of 0x7f
// after the picture's 16-bit word.
inline std::string Cob1File(const std::vector<std::string>& objects,
                            const std::vector<std::string>& imports, uint32_t width,
                            uint32_t height, const std::string& name, uint32_t used = 0,
                            uint16_t pictureWord = 0) {
    TByteWriter out;
    out.U16(1);
    out.U16(3);
    for (uint32_t date : {4u, 5u, 1998u})
        out.U32(date);
    out.U16(static_cast<uint16_t>(objects.size()));
    out.U16(static_cast<uint16_t>(imports.size()));
    out.U32(used);
    for (const std::string& s : objects)
        Cob1String(out, s);
    for (const std::string& s : imports)
        Cob1String(out, s);
    out.U32(width);
    out.U32(height);
    out.U16(pictureWord);
    out.Bytes(std::string(size_t(width) * height, '\x7f'));
    Cob1String(out, name);
    return out.Take();
}
