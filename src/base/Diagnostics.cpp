#include "base/Diagnostics.h"

#include <algorithm>

void TDiagnostics::Add(TSeverity severity, std::string text, TDiagnosticPlace where) {
    items_.push_back({severity, std::move(text), where});
}

void TDiagnostics::Note(std::string text, TDiagnosticPlace where) {
    Add(TSeverity::Note, std::move(text), where);
}

void TDiagnostics::Warning(std::string text, TDiagnosticPlace where) {
    Add(TSeverity::Warning, std::move(text), where);
}

void TDiagnostics::Error(std::string text, TDiagnosticPlace where) {
    Add(TSeverity::Error, std::move(text), where);
}

void TDiagnostics::Numbered(int number, bool isError, TDiagnosticPlace where) {
    Add(isError ? TSeverity::Error : TSeverity::Warning, NumberedMessageText(number), where);
}

void TDiagnostics::Damaged(const std::string& name, const std::string& detail,
                           TDiagnosticPlace where) {
    Warning("\"" + name + "\" is damaged: " + detail, where);
}

void TDiagnostics::Append(const TDiagnostics& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

bool TDiagnostics::HasProblem() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const TDiagnostic& d) { return d.severity != TSeverity::Note; });
}

TMessageIcon IconOf(TSeverity severity) {
    switch (severity) {
    case TSeverity::Note:
        return TMessageIcon::Information;
    case TSeverity::Warning:
        return TMessageIcon::Warning;
    case TSeverity::Error:
        break;
    }
    return TMessageIcon::Error;
}

void ShowDiagnostics(const TDiagnostics& diagnostics, TMessageSink& sink) {
    for (const TDiagnostic& d : diagnostics.Items())
        sink.Show(d.text, IconOf(d.severity), TMessageButtons::Ok);
}

// A damaged file can give a problem for every few bytes, and a box each
// would keep the user clicking OK for ever.
void ShowDiagnosticBoxes(const TDiagnostics& diagnostics, TMessageSink& sink) {
    const std::vector<TDiagnostic>& items = diagnostics.Items();
    // A count of one would take a box as well as the message itself.
    const size_t shown = items.size() <= kShownDiagnostics + 1 ? items.size() : kShownDiagnostics;
    for (size_t i = 0; i < shown; ++i)
        sink.Show(items[i].text, IconOf(items[i].severity), TMessageButtons::Ok);
    if (shown == items.size())
        return;
    TSeverity worst = TSeverity::Note;
    for (size_t i = shown; i < items.size(); ++i)
        worst = std::max(worst, items[i].severity);
    sink.Show(std::to_string(items.size() - shown) + " more messages followed these; they are not "
                                                     "shown one by one.",
              IconOf(worst), TMessageButtons::Ok);
}
