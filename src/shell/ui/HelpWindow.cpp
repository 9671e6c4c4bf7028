#include "shell/ui/HelpWindow.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString HelpContentsPath(const std::string& dataFolder) {
    return QString::fromStdString(dataFolder) + "/docs/index.html";
}

THelpForm::THelpForm(const std::string& dataFolder, TMessageSink& sink, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser),
      contentsPath_(HelpContentsPath(dataFolder)), sink_(sink) {
    setObjectName("HelpForm");
    setWindowTitle(QStringLiteral("Orvo Help"));
    resize(720, 560);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

bool THelpForm::ShowContents() {
    const QString& path = contentsPath_;
    if (!QFileInfo(path).isFile()) {
        ShowMessage("The Orvo help pages are missing: " + ToAnsi(path) + " was not found.",
                    TMessageIcon::Error, sink_);
        return false;
    }
    browser_->setSource(QUrl::fromLocalFile(path));
    return true;
}
