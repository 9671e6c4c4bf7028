// The catalogue editor never loses the user's work: the checks of every
// window that edits an 8-bit text file, over catalogues and the sample ones.
#include "aids/ui/unitCatalogueForm.h"
#include "support/ui/TextDocumentChecks.h"

int main(int argc, char** argv) {
    return RunTextDocumentChecks(
        argc, argv,
        {"catalogue", "Catalogue Editor", "/samples/catalogue", RegisterCatalogueEditor});
}
