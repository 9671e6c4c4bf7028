// The registry of document kinds: which window opens which file extension,
// and the Open dialog's filter built from the registrations.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TMDIChildForm;
class TOrvoMainForm;

// Makes a new, parentless window of one kind.
using TChildFormFactory = std::function<TMDIChildForm*()>;

struct TDocumentKind {
    QString extension; // lower case, no dot
    QString editorName;
    TChildFormFactory create;
};

class TDocumentKinds {
public:
    // Puts "<name> (*.<ext>)|*.<ext>|" in front of the Open filter text and
    // appends the kind.
    void RegisterEditor(const QString& displayName, const QString& extension,
                        const QString& editorName, TChildFormFactory create);

    // The first kind whose extension equals ext without regard to case.
    const TDocumentKind* FindByExtension(const QString& ext) const;

    // "All Files (*.*)|*.*" preceded by every registration, the last first.
    const QString& OpenFilterText() const { return filterText_; }
    // The Open dialog's filter: "All Orvo Files|*.a;*.b;|" + OpenFilterText().
    QString OpenDialogFilter() const;
    const std::vector<TDocumentKind>& Kinds() const { return kinds_; }

private:
    QString filterText_ = QStringLiteral("All Files (*.*)|*.*");
    std::vector<TDocumentKind> kinds_;
};

// The text after the last dot of the file name, lower-cased; empty without one.
QString FileExtension(const QString& path);

// The file at path, found without regard to letter case where the exact
// name is not there (recent files are kept lower-cased); empty when there is
// no such file.
QString ExistingDocumentFile(const QString& path);

// Opens the file in a new window (in main) of the kind its session
// registered for its extension and records it as recent. A missing file is ignored; an unknown
// extension gets a warning naming it. When loading fails (the kind's Open reports it, or an error
// shown by the general error handler escapes it) the window is closed again and the path is not
// recorded.
void OpenFileByExtension(TOrvoMainForm& main, const QString& path);

// OpenFileByExtension for a path the user named (on the command line, in the
// recent files, by a second start): a file that is not there says so, where
// OpenFileByExtension passes over it without a word.
void OpenNamedFile(TOrvoMainForm& main, const QString& path);

// Opens a new, untitled window of the kind registered for the extension;
// false when no kind has it.
bool NewDocumentOfKind(TOrvoMainForm& main, const QString& extension);
