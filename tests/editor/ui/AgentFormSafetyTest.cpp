// The script window never loses the user's work: the checks of every window
// that edits an 8-bit text file, over scripts and the sample scripts.
#include "editor/ui/unitAgentForm.h"
#include "support/ui/TextDocumentChecks.h"

int main(int argc, char** argv) {
    return RunTextDocumentChecks(argc, argv,
                                 {"cos", "OrvoAgent", "/caos-samples", RegisterAgentEditor});
}
