#include "base/ByteStream.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsLittleEndianAndFailsStickilyPastTheEnd) {
    const unsigned char bytes[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF};
    TByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.U32(), 0x12345678u);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.U32(), 0u); // only one byte left
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0); // stays failed
    EXPECT_EQ(r.Position(), 6u);
}

TEST(ByteReader, BytesAndCStringsStayInBounds) {
    std::string data("ab\0cdef", 7);
    TByteReader r(data);
    EXPECT_EQ(r.CString(10), "ab");
    EXPECT_EQ(r.Bytes(2), "cd");
    EXPECT_EQ(r.Bytes(SIZE_MAX), ""); // a huge stored size must not wrap around
    EXPECT_FALSE(r.Ok());

    TByteReader noNul(std::string_view("abc"));
    EXPECT_EQ(noNul.CString(10), "");
    EXPECT_FALSE(noNul.Ok());
    TByteReader tooLong(std::string_view("abcdef\0", 7));
    EXPECT_EQ(tooLong.CString(3), "");
    EXPECT_FALSE(tooLong.Ok());
}

TEST(ByteWriter, WritesLittleEndianAndPatches) {
    TByteWriter w;
    w.U16(0xBEEF);
    w.U32(0);
    w.I32(-2);
    w.PatchU32(2, 0x01020304);
    EXPECT_EQ(w.Data(), std::string("\xEF\xBE\x04\x03\x02\x01\xFE\xFF\xFF\xFF", 10));
}
