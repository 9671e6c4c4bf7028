#include "packages/PRAYSource.h"

#include <gtest/gtest.h>

namespace {

using TLines = std::vector<std::string>;

TLines Header(const std::string& kind) {
    return {"(-",
            " " + kind,
            " Generated from pkg.agent by OrvoPRAY",
            std::string(" ") + kMakerWebAddress,
            "-)",
            "",
            "\"en-gb\" # Targetted for british :) (US english etc)",
            ""};
}

TLines Body(const TLines& lines) {
    return TLines(lines.begin() + 8, lines.end());
}

} // namespace

TEST(PRAYSource, TaggedBlockShowsHeaderGroupAndTags) {
    TStandardPRAYBlock block;
    block.SetType("AGNT");
    block.SetName("Ball");
    block.AddIntegerTag("Agent Type", 0);
    block.AddIntegerTag("Neg", -3);
    block.AddStringTag("Script 1", "inst\r\nendm\r\n");
    TLines lines = PRAYBlockSourceLines(block, "C:\\dir\\pkg.agent");
    EXPECT_EQ(TLines(lines.begin(), lines.begin() + 8), Header("CEngine PRAY File"));
    EXPECT_EQ(Body(lines), (TLines{"group AGNT \"Ball\"", "\"Agent Type\" 0", "\"Neg\" -3",
                                   "\"Script 1\" \"inst\r\nendm\r\n\""}));
}

TEST(PRAYSource, RawBlocksAndCompressionNotes) {
    const struct {
        const char* type;
        bool compressed;
        TLines body;
        bool extractable;
    } cases[] = {
        {"FILE", false, {"group FILE \"n\"", "# file block - use Extract button to extract"}, true},
        {"FILE",
         true,
         {"group FILE \"n\"", "# this block was compressed",
          "# file block - use Extract button to extract"},
         true},
        {"GLST", false, {"group GLST \"n\"", "# unknown block type, data may be missing"}, false},
        {"file", false, {"group file \"n\"", "# unknown block type, data may be missing"}, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TPRAYBlock> block = CreatePRAYBlock(c.type);
        block->SetName("n");
        block->SetCompressed(c.compressed);
        EXPECT_EQ(Body(PRAYBlockSourceLines(*block, "pkg.agent")), c.body) << c.type;
        EXPECT_EQ(IsExtractableBlock(*block), c.extractable) << c.type;
    }
    TStandardPRAYBlock tagged;
    tagged.SetType("FILE");
    EXPECT_FALSE(IsExtractableBlock(tagged));
}

TEST(PRAYSource, CobBlocksFollowTheirTemplates) {
    TAgentBlock agent;
    agent.name = "Fish";
    agent.expiresDay = 1;
    agent.expiresMonth = 2;
    agent.expiresYear = 2000;
    agent.quantityRemaining = 3;
    agent.description = "Swims";
    agent.installScript = "inst";
    agent.eventScripts = {"scrp 1", "scrp 2"};
    agent.dependencies = {{2, "fish.s16"}};
    EXPECT_EQ(Body(CobBlockSourceLines(agent, false, "/x/pkg.agent")),
              (TLines{"group AGNT \"Fish\"", "\"Expires Day\" 1", "\"Expires Month\" 2",
                      "\"Expires Year\" 2000", "\"Quantity Remaining\" 3", "\"Last Usage\" 0",
                      "\"Reuse Interval\" 0", "\"Thumbnail Width\" 0", "\"Thumbnail Height\" 0",
                      "\"Agent Description\" \"Swims\"", "\"Install Script\" \"inst\"",
                      "\"Removal Script\" \"\"", "\"Number of Events\" 2",
                      "\"Event Script 1\" \"scrp 1\"", "\"Event Script 2\" \"scrp 2\"",
                      "\"Number of File Dependancies\" 1",
                      "\"File Dependancy 1 Name\" \"fish.s16\"", "\"File Dependancy 1 Type\" 2"}));
    EXPECT_EQ(CobBlockSourceLines(agent, true, "pkg.agent")[1], " Creatures 1 COB File");
    EXPECT_EQ(CobBlockSourceLines(agent, false, "pkg.agent")[1], " Creatures 2 COB File");

    TAuthBlock author;
    author.day = 24;
    author.year = 2026;
    author.authorName = "Ann";
    author.authorComments = "hi";
    EXPECT_EQ(
        Body(CobBlockSourceLines(author, false, "pkg.agent")),
        (TLines{"group AUTH \"Author Information\"", "\"Day\" 24", "\"Month\" 0", "\"Year\" 2026",
                "\"Version\" 0", "\"Revision\" 0", "\"Author Name\" \"Ann\"",
                "\"Author E-Mail\" \"\"", "\"Author URL\" \"\"", "\"Author Comments\" \"hi\""}));

    TFileBlock file;
    file.fileName = "fish.s16";
    file.fileType = 2;
    file.data = "12345";
    EXPECT_EQ(Body(CobBlockSourceLines(file, false, "pkg.agent")),
              (TLines{"group AUTH \"fish.s16\"", "\"FileType\" 2", "\"FileSize\" 5"}));
}
