// Tokenising and checking arbitrary lines against a small keyword set that
// includes a prefix word, a condition keyword and a value with parameters.
#include "base/AsciiCase.h"
#include "caos/unitSyntaxCheck.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace {
const TSyntaxData& Data() {
    static TSyntaxData data;
    static bool loaded = data.LoadFromText("#new:\n#mesg\n"
                                           "setv,,command,2,variable,var,anything,value,0,,\n"
                                           "doif,,command,1,condition,c,0,,\n"
                                           "rand,,integer,2,integer,a,integer,b,0,,\n"
                                           "va00,,variable,0,0,,\n"
                                           "targ,,agent,0,0,,\ntarg,,command,1,agent,a,0,,\n"
                                           "new: simp,,command,2,integer,f,string,s,0,,\n"
                                           "mesg writ,,command,2,agent,a,integer,m,0,,\n"
                                           "gsub,,command,1,label,l,0,,\n");
    (void)loaded;
    return data;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static auto set = std::make_unique<TTokenSet>();
    TCAOSErrorList findings;
    std::string line = LowerAscii(std::string_view(reinterpret_cast<const char*>(bytes), size));
    try {
        TokenizeLine(*set, TrimCAOS(line), Data());
    } catch (const ECAOSLexicalError&) {
    }
    SyntaxCheckTokenSet(*set, findings);
    FindingsText(findings);
    return 0;
}
