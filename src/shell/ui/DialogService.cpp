#include "shell/ui/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The one printer the print and printer-setup dialogs share for the run.
QPrinter& SharedPrinter() {
    static QPrinter printer;
    return printer;
}

QString FilterAt(const QStringList& filters, int filterIndex) {
    return filterIndex >= 1 && filterIndex <= filters.size() ? filters[filterIndex - 1] : QString();
}

} // namespace

QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        // Qt reads the patterns from the last parenthesised group.
        filters << (description.endsWith(shown) ? description : description + " " + shown);
    }
    return filters;
}

QString WithDefaultExtension(const QString& path, const QString& defaultExt) {
    if (path.isEmpty() || defaultExt.isEmpty() || QFileInfo(path).fileName().contains('.'))
        return path;
    return path + "." + defaultExt;
}

QString TQtDialogService::OpenFileName(QWidget* parent, const QString& filter, int filterIndex) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = QtNameFilters(filter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(FilterAt(filters, filterIndex));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString TQtDialogService::SaveFileName(QWidget* parent, const TSaveDialogOptions& options) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(QtNameFilters(options.Filter));
    dialog.setDefaultSuffix(options.DefaultExt);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.OverwritePrompt);
    if (!options.InitialDir.isEmpty())
        dialog.setDirectory(options.InitialDir);
    if (!options.FileName.isEmpty())
        dialog.selectFile(options.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return WithDefaultExtension(dialog.selectedFiles().first(), options.DefaultExt);
}

bool TQtDialogService::PrintDialog(QWidget* parent) {
    QPrintDialog dialog(&SharedPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TQtDialogService::PrinterSetupDialog(QWidget* parent) {
    QPageSetupDialog dialog(&SharedPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}

int TQtDialogService::ExecDialog(QDialog& dialog) {
    return dialog.exec();
}

void TQtDialogService::Beep() {
    QApplication::beep();
}
