// The modal questions windows ask besides message boxes: file dialogs,
// printer dialogs and the program's own modal dialogs. Windows call them
// through one installable service so that tests can answer them.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// A save dialog's settings, as each document kind gives them.
struct TSaveDialogOptions {
    // Description and pattern pairs separated by "|".
    QString Filter = QStringLiteral("All Files (*.*)|*.*");
    QString DefaultExt; // without the dot; empty for none
    QString FileName;   // proposed name; empty for none
    QString InitialDir; // folder shown first; empty for the last one used
    bool OverwritePrompt = true;
    bool PathMustExist = true;
};

class TDialogService {
public:
    virtual ~TDialogService() = default;
    // filter: "|"-separated pairs; filterIndex counts from 1. Returns the
    // chosen path of an existing file, or empty on Cancel.
    virtual QString OpenFileName(QWidget* parent, const QString& filter, int filterIndex) = 0;
    // The chosen path (with the default extension added when it has none),
    // or empty on Cancel.
    virtual QString SaveFileName(QWidget* parent, const TSaveDialogOptions& options) = 0;
    virtual bool PrintDialog(QWidget* parent) = 0;
    virtual bool PrinterSetupDialog(QWidget* parent) = 0;
    // Runs a dialog of the program modally; returns its QDialog result.
    virtual int ExecDialog(QDialog& dialog) = 0;
    // The system beep, for a command that found nothing to do.
    virtual void Beep() = 0;
};

// The Qt dialogs, which the program installs in its session.
class TQtDialogService : public TDialogService {
public:
    QString OpenFileName(QWidget* parent, const QString& filter, int filterIndex) override;
    QString SaveFileName(QWidget* parent, const TSaveDialogOptions& options) override;
    bool PrintDialog(QWidget* parent) override;
    bool PrinterSetupDialog(QWidget* parent) override;
    int ExecDialog(QDialog& dialog) override;
    void Beep() override;
};

// "Agent Files (*.cos)|*.cos|Catalogue Files|*.catalogue" as Qt name filters:
// "Agent Files (*.cos)", "Catalogue Files (*.catalogue)".
QStringList QtNameFilters(const QString& filter);
// The path with ".ext" added when its file name has no extension.
QString WithDefaultExtension(const QString& path, const QString& defaultExt);
