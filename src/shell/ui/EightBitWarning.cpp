#include "shell/ui/EightBitWarning.h"

#include "base/AnsiText.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

bool Agreed(const std::string& place, const std::string& store, const std::string& action,
            TMessageSink& sink) {
    const std::string text =
        place + " holds a character that " + store +
        "'s 8-bit text cannot store; every such character will become \"?\". " + action +
        " anyway?";
    return sink.Show(text, TMessageIcon::Warning, TMessageButtons::OkCancel) == TMessageAnswer::Ok;
}

} // namespace

bool AgreedToLoseCharacters(const QTextDocument& text, const std::string& store,
                            const std::string& action, TMessageSink& sink, const std::string& of) {
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const qsizetype column = FirstNonAnsi(block.text());
        if (column >= 0)
            return Agreed("Line " + std::to_string(block.blockNumber()) + ", column " +
                              std::to_string(column) + (of.empty() ? "" : " of " + of),
                          store, action, sink);
    }
    return true;
}

bool AgreedToLoseFieldCharacters(const QString& text, const std::string& field,
                                 const std::string& store, const std::string& action,
                                 TMessageSink& sink) {
    return FirstNonAnsi(text) < 0 || Agreed("The field \"" + field + "\"", store, action, sink);
}
