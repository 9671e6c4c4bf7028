// The help window: the program's own HTML user guide, shipped in the docs
// folder beside the program.
#pragma once

#include <QWidget>

class QTextBrowser;

class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);
    // Loads the contents page; false, after an error message, when the guide
    // is not installed.
    bool ShowContents();
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// <program folder>/docs/index.html
QString HelpContentsPath();
