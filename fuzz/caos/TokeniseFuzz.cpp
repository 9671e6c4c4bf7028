// Tokenising and checking arbitrary lines against a small keyword set that
// includes a prefix word, a condition keyword and a value with parameters.
#include "base/AsciiCase.h"
#include "caos/FuzzSyntaxData.h"
#include "caos/NoMessageSink.h"
#include "caos/unitSyntaxCheck.h"

#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static auto set = std::make_unique<TTokenSet>();
    TCAOSErrorList findings;
    std::string line = LowerAscii(std::string_view(reinterpret_cast<const char*>(bytes), size));
    try {
        TokenizeLine(*set, TrimCAOS(line), FuzzSyntaxData());
    } catch (const ECAOSLexicalError&) {
    }
    static TNoMessageSink messages;
    SyntaxCheckTokenSet(*set, findings, messages);
    FindingsText(findings);
    return 0;
}
