#include "base/unitErrorHandler.h"
#include "support/RecordingMessageSink.h"

#include <gtest/gtest.h>

TEST(NumberedMessages, PrefixAndTextForEachNumber) {
    struct Case {
        int number;
        const char* text;
    } cases[] = {
        {0, "E0000: The file you are attempting to open isn't a COB file."},
        {9, "E0009: Cannot open a connection to a running copy of Creatures. Please make sure a "
            "copy of Creatures is running and that the right game is selected."},
        {20, "E0020: BLK file doesn't exist."},
        {21, "E0021: Message not found"},
        {100, "E0100: Message not found"},
        {-1, "E-0001: Message not found"},
        {12345, "E12345: Message not found"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberedMessageText(c.number), c.text) << c.number;
}

TEST(NumberedMessages, ShownThroughTheSinkWithTheRightIcon) {
    TRecordingMessageSink sink;
    ShowNumberedMessage(9, true, sink);
    ShowNumberedMessage(1, false, sink);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].icon, TMessageIcon::Error);
    EXPECT_EQ(sink.messages[0].buttons, TMessageButtons::Ok);
    EXPECT_EQ(sink.messages[1].icon, TMessageIcon::Warning);
    EXPECT_EQ(sink.messages[1].text, "E0001: There is more than one import in this Creatures 1 "
                                     "COB file. Only one import will be loaded.");
}

TEST(MessageSink, RecorderAnswersQuestionsInOrder) {
    TRecordingMessageSink sink;
    sink.QueueAnswer(TMessageAnswer::Cancel);
    EXPECT_EQ(sink.Show("q1", TMessageIcon::Question, TMessageButtons::YesNoCancel),
              TMessageAnswer::Cancel);
    EXPECT_EQ(sink.Show("q2", TMessageIcon::Question, TMessageButtons::YesNoCancel),
              TMessageAnswer::Yes);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].text, "q2");
}
