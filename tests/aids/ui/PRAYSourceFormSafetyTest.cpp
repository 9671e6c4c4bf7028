// The PRAY source window never loses the user's work: the checks of every
// window that edits an 8-bit text file, over PRAY source files.
#include "aids/ui/unitPRAYSourceForm.h"
#include "support/ui/TextDocumentChecks.h"

int main(int argc, char** argv) {
    return RunTextDocumentChecks(argc, argv, {"ps", "PRAY Source", "", RegisterPRAYSourceEditor});
}
