// The base of the document windows that edit an 8-bit text file in a text
// control (scripts, catalogues, PRAY source): New, Open and Save of the file
// byte for byte, and one warning before characters it cannot store are lost.
#pragma once

#include "base/TextFile.h"
#include "shell/ui/unitChildForm.h"

#include <string>
#include <vector>

class QPlainTextEdit;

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
