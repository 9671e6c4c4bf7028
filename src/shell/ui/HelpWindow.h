// The help window: the program's own HTML user guide, shipped in the docs
// folder beside the program.
#pragma once

#include "base/unitErrorHandler.h"

#include <QWidget>
#include <string>

class QTextBrowser;

class THelpForm : public QWidget {
    Q_OBJECT
public:
    // The guide is looked for in dataFolder's docs folder.
    THelpForm(const std::string& dataFolder, TMessageSink& sink, QWidget* parent = nullptr);
    // Loads the contents page; false, after an error message through the
    // sink, when the guide is not installed.
    bool ShowContents();
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
    QString contentsPath_;
    TMessageSink& sink_;
};

// <dataFolder>/docs/index.html
QString HelpContentsPath(const std::string& dataFolder);
