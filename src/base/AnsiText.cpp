#include "base/AnsiText.h"

#include <QFile>

namespace {

// Unicode of the bytes 0x80 to 0x9F; 0 marks the five unassigned bytes,
// which map to the C1 control of the same value.
const char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t FromByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0)
        return kHighControls[b - 0x80];
    return b;
}

char ToByte(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == u || (kHighControls[i] == 0 && u == 0x80 + i))
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString FromAnsi(std::string_view text) {
    QString out;
    out.resize(static_cast<qsizetype>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        out[static_cast<qsizetype>(i)] = QChar(FromByte(static_cast<unsigned char>(text[i])));
    return out;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text)
        out.push_back(ToByte(c.unicode()));
    return out;
}

qsizetype FirstNonAnsi(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != QLatin1Char('?') && ToByte(text[i].unicode()) == '?')
            return i;
    return -1;
}

std::string ToNativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
