#include "base/unitErrorHandler.h"

#include <cstdio>

namespace {

const char* const kNumberedMessages[kNumberedMessageCount] = {
    "The file you are attempting to open isn't a COB file.",
    "There is more than one import in this Creatures 1 COB file. Only one import will be loaded.",
    "zLib: uncompress: inflateInit failed!",
    "zLib: uncompress: inflate failed, not at stream end!",
    "zLib: compress() failed, the output file will be corrupted. Try again without compression.",
    "This file is not a PRAY file.",
    "Cannot allocate source memory for block.",
    "Cannot allocate destination memory for block.",
    "Couldn't open background file. Another program may have an exclusive lock on it (eg "
    "Creatures 3). Close that application, and try again.",
    "Cannot open a connection to a running copy of Creatures. Please make sure a copy of "
    "Creatures is running and that the right game is selected.",
    "The thumbnail has to be an S16 or C16 file!",
    "Internal Error: MDI Child isn't TMDIChildForm descendant!",
    "TS16File::LoadFromS16: out of memory!",
    "TPrayDecompilerForm::New: PRAY file creation not supported yet!",
    "Internal error: color-coding <> tokenising out of sync",
    "This part of Orvo hasn't been implemented yet! If you get this in a release version, moan "
    "at Quillo!",
    "SplitScriptStrings: There can be no commands between ENDM and the next SCRP/ISCR/RSCR.",
    "Internal error: j reached 1000 in SyntaxCheck internal loop!",
    "SyntaxCheckTokenSet::ParseKeyword got non-keyword!",
    "SyntaxCheckTokenSet::ParseKeyword got command which is non-keyword!",
    "BLK file doesn't exist.",
};

const char* IconWord(TMessageIcon icon) {
    switch (icon) {
    case TMessageIcon::Information:
        return "note";
    case TMessageIcon::Warning:
        return "warning";
    case TMessageIcon::Error:
        return "error";
    case TMessageIcon::Question:
        return "question";
    case TMessageIcon::None:
        break;
    }
    return "message";
}

} // namespace

TMessageAnswer TStderrMessageSink::Show(const std::string& text, TMessageIcon icon,
                                        TMessageButtons buttons) {
    std::fprintf(stderr, "%s %s: %s\n", kProductCaption, IconWord(icon), text.c_str());
    switch (buttons) {
    case TMessageButtons::Ok:
    case TMessageButtons::OkCancel:
        return TMessageAnswer::Ok;
    case TMessageButtons::YesNo:
    case TMessageButtons::YesNoCancel:
        return TMessageAnswer::Yes;
    }
    return TMessageAnswer::Ok;
}

void ShowMessage(const std::string& text, TMessageIcon icon, TMessageSink& sink) {
    sink.Show(text, icon, TMessageButtons::Ok);
}

std::string NumberedMessageText(int number) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "E%.4d: ", number);
    const bool known = number >= 0 && number < kNumberedMessageCount;
    return std::string(prefix) + (known ? kNumberedMessages[number] : "Message not found");
}

void ShowNumberedMessage(int number, bool isError, TMessageSink& sink) {
    ShowMessage(NumberedMessageText(number), isError ? TMessageIcon::Error : TMessageIcon::Warning,
                sink);
}
