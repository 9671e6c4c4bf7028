#include "shell/EditorOptions.h"

TEditorOptions& EditorOptions() {
    static TEditorOptions options;
    return options;
}
