// The base of the document windows that edit an 8-bit text file in a text
// control (scripts, catalogues, PRAY source): New, Open and Save of the file
// byte for byte, and one warning before characters it cannot store are lost.
#pragma once

#include "base/TextFile.h"
#include "shell/ui/unitChildForm.h"

#include <string>
#include <vector>

class QPlainTextEdit;

// The largest file a text window opens, far beyond any script or catalogue.
// Held in the edit control a file takes some forty times its size in memory
// and seconds to lay out for every few megabytes: one of the size the file
// readers allow would bring the program down, with the work of every window.
inline constexpr size_t kMaxTextFileBytes = size_t(16) << 20;

class TTextDocumentForm : public TMDIChildForm {
    Q_OBJECT
public:
    using TMDIChildForm::TMDIChildForm;

    bool CanSave() const override { return true; }
    void New() override;
    bool Open(const QString& path) override;
    bool Save() override;

    // The text as 8-bit lines.
    std::vector<std::string> Lines() const;
    // The control the text is edited in.
    virtual QPlainTextEdit& TextMemo() const = 0;

private:
    TTextFile file_;
};
