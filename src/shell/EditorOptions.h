// The program-wide editor option flags shared by every agent editor window;
// read and saved with the settings.
#pragma once

struct TEditorOptions {
    bool ColorCode = false;
    bool SyntaxCheck = false;
    bool CAOSRefSync = false;
    bool AutoIndent = false;
    // Not saved: each run starts with the syntax area hidden.
    bool ShowSyntaxArea = false;
    // Not saved: colour coding met an internal fault and stays off for the
    // rest of the run, while ColorCode keeps the user's choice for the next.
    bool ColorCodeFaulted = false;

    bool Colouring() const { return ColorCode && !ColorCodeFaulted; }
};
