#include "base/AnsiText.h"

#include <gtest/gtest.h>

// Every byte, the five that Windows-1252 leaves unassigned included, comes
// back from its character unchanged.
TEST(AnsiText, EveryByteComesBack) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    const QString text = FromAnsi(bytes);
    EXPECT_EQ(ToAnsi(text), bytes);
    EXPECT_EQ(FirstNonAnsi(text), -1);
}

TEST(AnsiText, FirstCharacterThatCannotBeKept) {
    const struct {
        QString text;
        qsizetype first;
    } cases[] = {
        {"plain ? text", -1},
        {QString("caf") + QChar(0xE9), -1},
        {QString("\u20AC and ") + QChar(0x0101), 6},
        {QString::fromUtf8("\xE4\xB8\xAD"), 0},
        {QString::fromUtf8("a\xF0\x9F\x98\x80"), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstNonAnsi(c.text), c.first) << c.text.toStdString();
        if (c.first >= 0) {
            EXPECT_EQ(ToAnsi(c.text)[static_cast<size_t>(c.first)], '?');
        }
    }
}
