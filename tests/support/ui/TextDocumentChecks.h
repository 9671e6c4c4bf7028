// What every window that edits an 8-bit text file must do, whatever its
// kind: open and save a file without edits byte for byte, warn once before a
// character the file cannot store is lost, and keep the window, its edits and
// the program when a save fails or is cancelled. Each kind's test program
// runs these checks with its own kind.
#pragma once

#include "base/unitErrorHandler.h"
#include "support/ui/WindowTest.h"

#include <QString>

#include <functional>
#include <string>

class TOrvoSession;
class TTextDocumentForm;

struct TTextDocumentKind {
    QString extension;   // no dot
    QString caption;     // the kind's base caption
    std::string samples; // the folder of sample files below the shared samples; empty if none
    std::function<void(TOrvoSession&)> registerKind;
};

class TextDocumentChecks : public TWindowTest {
    Q_OBJECT
public:
    explicit TextDocumentChecks(TTextDocumentKind kind);

private:
    std::string FileName(const std::string& stem) const;
    TTextDocumentForm* Active() const;
    TTextDocumentForm* NewDocument();
    void Type(const QString& text);
    void CloseActive();
    bool ExitCloses();
    bool HasMessageStartingWith(const std::string& start, TMessageIcon icon) const;

    TTextDocumentKind kind_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void aFailedSaveKeepsTheWindowAndStopsTheExit();
    void cancellingTheSaveDialogCancelsTheCloseAndTheExit();
    void aFailedLoadOpensNoWindowAndLeavesTheFileAlone();
    void saveAsCaptionFollowsTheWrittenFile();
    void openingAndSavingWithoutEditsKeepsEveryByte();
    void aCharacterThatCannotBeStoredWarnsOnceBeforeTheSave();
    void aLineTypedIntoAFileOfMixedEndsMovesNoOtherLinesEnd();
};

// The main of a test program: the checks for one kind, offscreen.
int RunTextDocumentChecks(int argc, char** argv, TTextDocumentKind kind);
