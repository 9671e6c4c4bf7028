#include "base/Diagnostics.h"
#include "support/RecordingMessageSink.h"

#include <gtest/gtest.h>

TEST(Diagnostics, ProblemOnlyWhenAWarningOrErrorWasMet) {
    const struct {
        std::vector<TSeverity> added;
        bool problem;
    } cases[] = {
        {{}, false},
        {{TSeverity::Note, TSeverity::Note}, false},
        {{TSeverity::Note, TSeverity::Warning}, true},
        {{TSeverity::Error}, true},
    };
    for (const auto& c : cases) {
        TDiagnostics d;
        for (TSeverity s : c.added)
            d.Add(s, "x");
        EXPECT_EQ(d.HasProblem(), c.problem) << c.added.size();
        EXPECT_EQ(d.Count(), c.added.size());
    }
}

TEST(Diagnostics, NumberedMessagesCarryTheirPrefixAndSeverity) {
    TDiagnostics d;
    d.Numbered(1, false);
    d.Numbered(20, true, {3, -1, -1, -1});
    ASSERT_EQ(d.Count(), 2u);
    EXPECT_EQ(d.Items()[0].severity, TSeverity::Warning);
    EXPECT_EQ(d.Items()[0].text, NumberedMessageText(1));
    EXPECT_EQ(d.Items()[1].severity, TSeverity::Error);
    EXPECT_EQ(d.Items()[1].text, "E0020: BLK file doesn't exist.");
    EXPECT_EQ(d.Items()[1].where.block, 3);
}

TEST(Diagnostics, DamageIsAWarningNamingTheFile) {
    TDiagnostics d;
    TDiagnosticPlace where;
    where.frame = 2;
    d.Damaged("a.c16", "its frame table ends early.", where);
    ASSERT_EQ(d.Count(), 1u);
    EXPECT_EQ(d.Items()[0].severity, TSeverity::Warning);
    EXPECT_EQ(d.Items()[0].text, "\"a.c16\" is damaged: its frame table ends early.");
    EXPECT_EQ(d.Items()[0].where.frame, 2);
}

// A file damaged throughout gives a problem for every few bytes: the boxes
// stop after the first few, and one more counts the rest, with the icon of
// the worst of them.
TEST(Diagnostics, ManyAreShownAsTheFirstFewAndACount) {
    const struct {
        size_t count;
        size_t errorAt; // the one error among warnings
        size_t boxes;
        TMessageIcon last;
    } cases[] = {
        {kShownDiagnostics, 0, kShownDiagnostics, TMessageIcon::Warning},
        {kShownDiagnostics + 1, 0, kShownDiagnostics + 1, TMessageIcon::Warning},
        {200000, 0, kShownDiagnostics + 1, TMessageIcon::Warning},
        {200000, 199999, kShownDiagnostics + 1, TMessageIcon::Error},
    };
    for (const auto& c : cases) {
        TDiagnostics many;
        for (size_t i = 0; i < c.count; ++i) {
            if (i == c.errorAt && i > 0)
                many.Error("problem " + std::to_string(i));
            else
                many.Warning("problem " + std::to_string(i));
        }
        TRecordingMessageSink sink, all;
        ShowDiagnosticBoxes(many, sink);
        ShowDiagnostics(many, all);
        EXPECT_EQ(all.messages.size(), c.count);
        ASSERT_EQ(sink.messages.size(), c.boxes) << c.count;
        const size_t counted = c.count > kShownDiagnostics + 1 ? 1 : 0;
        for (size_t i = 0; i + counted < c.boxes; ++i)
            EXPECT_EQ(sink.messages[i].text, "problem " + std::to_string(i));
        EXPECT_EQ(sink.messages.back().icon, c.last) << c.count;
        if (counted) {
            EXPECT_EQ(sink.messages.back().text,
                      std::to_string(c.count - kShownDiagnostics) +
                          " more messages followed these; they are not shown one by one.");
        }
    }
}

TEST(Diagnostics, ShownAsOneBoxEachInOrderWithTheIconOfTheirSeverity) {
    TDiagnostics first, second;
    first.Note("n", {-1, -1, 4, -1});
    first.Error("e");
    second.Warning("w", {-1, 2, -1, 100});
    first.Append(second);
    EXPECT_EQ(first.Items()[2].where.frame, 2);
    EXPECT_EQ(first.Items()[2].where.offset, 100);

    TRecordingMessageSink sink;
    ShowDiagnostics(first, sink);
    const struct {
        const char* text;
        TMessageIcon icon;
    } expected[] = {
        {"n", TMessageIcon::Information}, {"e", TMessageIcon::Error}, {"w", TMessageIcon::Warning}};
    ASSERT_EQ(sink.messages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sink.messages[i].text, expected[i].text);
        EXPECT_EQ(sink.messages[i].icon, expected[i].icon);
        EXPECT_EQ(sink.messages[i].buttons, TMessageButtons::Ok);
    }
}
