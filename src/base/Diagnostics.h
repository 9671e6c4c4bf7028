// Problems met while reading or writing a file, collected in the order they
// were met and handed back beside what was read. Windows show them as
// message boxes, the command line prints them and takes its exit code from
// their severity.
#pragma once

#include "base/unitErrorHandler.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TSeverity { Note, Warning, Error };

// Where in its input a problem lies; a part that does not apply stays -1.
struct TDiagnosticPlace {
    int block = -1;      // counted from 1, as messages name blocks
    int frame = -1;      // counted from 0, as sprite frames are numbered
    int line = -1;       // counted from 1
    int64_t offset = -1; // bytes from the start of the input
};

struct TDiagnostic {
    TSeverity severity = TSeverity::Error;
    std::string text; // 8-bit, the exact text a message box shows
    TDiagnosticPlace where;
};

class TDiagnostics {
public:
    void Add(TSeverity severity, std::string text, TDiagnosticPlace where = {});
    void Note(std::string text, TDiagnosticPlace where = {});
    void Warning(std::string text, TDiagnosticPlace where = {});
    void Error(std::string text, TDiagnosticPlace where = {});
    // The numbered message with its "E00NN: " prefix, an error or a warning.
    void Numbered(int number, bool isError, TDiagnosticPlace where = {});
    // The warning that a file's contents are damaged: "NAME" is damaged: DETAIL
    void Damaged(const std::string& name, const std::string& detail, TDiagnosticPlace where = {});
    void Append(const TDiagnostics& other);

    const std::vector<TDiagnostic>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }
    size_t Count() const { return items_.size(); }
    // A warning or an error was met; notes alone are no problem.
    bool HasProblem() const;

private:
    std::vector<TDiagnostic> items_;
};

TMessageIcon IconOf(TSeverity severity);

// One box with OK per diagnostic, in the order they were met.
void ShowDiagnostics(const TDiagnostics& diagnostics, TMessageSink& sink);

// The most boxes ShowDiagnosticBoxes shows for one list.
inline constexpr size_t kShownDiagnostics = 8;

// As ShowDiagnostics, for a user who must click OK on each box: of more than
// kShownDiagnostics + 1, the first kShownDiagnostics and one more box telling
// how many followed them.
void ShowDiagnosticBoxes(const TDiagnostics& diagnostics, TMessageSink& sink);
