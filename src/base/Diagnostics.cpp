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
