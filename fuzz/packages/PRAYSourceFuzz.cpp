// PRAY source text and CAOS2PRAY directives of arbitrary bytes: no crash, no
// hang; a parsed document reads back the same after being written, and an
// error always names a place inside the text.
#include "base/FileIO.h"
#include "packages/Caos2Pray.h"
#include "packages/PRAYSourceParser.h"

#include <cstdlib>

namespace {

// The document written back as source, tag by tag.
std::string Rewrite(const TPRAYSourceDocument& document) {
    std::string text = "\"en-GB\"\n";
    for (const TPRAYSourceBlock& block : document.blocks) {
        text += (block.isInline ? "inline " : "group ") + block.type + " " +
                QuotePRAYSourceString(block.name) + " ";
        if (block.isInline)
            text += QuotePRAYSourceString(block.file);
        for (const TPRAYSourceTag& tag : block.tags)
            text += QuotePRAYSourceString(tag.name) + " " +
                    (tag.isInteger      ? std::to_string(tag.integer)
                     : tag.file.empty() ? QuotePRAYSourceString(tag.text)
                                        : "@ " + QuotePRAYSourceString(tag.file)) +
                    "\n";
        text += "\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TPRAYSourceDocument document;
    TPRAYSourceError error;
    if (ParsePRAYSource(text, document, error)) {
        std::string again = Rewrite(document);
        TPRAYSourceDocument back;
        if (!ParsePRAYSource(again, back, error) || Rewrite(back) != again)
            std::abort();
    } else if (error.line < 1 || error.column < 1 || error.message.empty()) {
        std::abort();
    }
    TCaos2PrayPackage package;
    ReadCaos2Pray(SplitLines(text), nullptr, package, error);
    return 0;
}
