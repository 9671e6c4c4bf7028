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
};

// The one set of flags of the process; all false until the settings are read.
TEditorOptions& EditorOptions();
