#include "shell/ui/DocumentKinds.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "platform/WinePrefix.h"
#include "shell/OrvoSession.h"
#include "shell/ui/Application.h"
#include "shell/ui/OrvoIcons.h"
#include "shell/ui/Unit1.h"
#include "shell/ui/unitChildForm.h"

#include <QFileInfo>
#include <QMdiSubWindow>

namespace {

void Discard(TMDIChildForm* form) {
    if (QMdiSubWindow* frame = form->SubWindow())
        delete frame;
    else
        delete form;
}

} // namespace

void TDocumentKinds::RegisterEditor(const QString& displayName, const QString& extension,
                                    const QString& editorName, TChildFormFactory create) {
    filterText_ = displayName + " (*." + extension + ")|*." + extension + "|" + filterText_;
    kinds_.push_back({extension, editorName, std::move(create)});
}

const TDocumentKind* TDocumentKinds::FindByExtension(const QString& ext) const {
    for (const TDocumentKind& kind : kinds_)
        if (kind.extension.compare(ext, Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

QString TDocumentKinds::OpenDialogFilter() const {
    QString filter = QStringLiteral("All Orvo Files|");
    for (const TDocumentKind& kind : kinds_)
        filter += "*." + kind.extension + ";";
    return filter + "|" + filterText_;
}

// Recent-file entries are stored lower-cased; on a file system that tells
// letter case apart they are found again without regard to it.
QString ExistingDocumentFile(const QString& path) {
    if (QFileInfo(path).isFile())
        return path;
    const QString resolved = FromNativePath(ResolvePathIgnoringCase(ToNativePath(path)));
    return QFileInfo(resolved).isFile() ? resolved : QString();
}

QString FileExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

namespace {

// The kind's icon in the window's title bar.
void ShowKindIcon(TMDIChildForm* form, const QString& extension) {
    const QIcon icon = DocumentKindIcon(extension);
    form->setWindowIcon(icon);
    if (QMdiSubWindow* frame = form->SubWindow())
        frame->setWindowIcon(icon);
}

} // namespace

void OpenFileByExtension(TOrvoMainForm& main, const QString& path) {
    const QString existing = ExistingDocumentFile(path);
    if (existing.isEmpty())
        return;
    const QString ext = FileExtension(existing);
    const TDocumentKind* kind = main.Session().DocumentKinds().FindByExtension(ext);
    if (!kind) {
        ShowMessage("Orvo doesn't know how to open file " + ToAnsi(ext) +
                        "! - this kind of file is unknown!",
                    TMessageIcon::Warning, main.Session().MessageSink());
        return;
    }
    TMDIChildForm* form = kind->create();
    main.AddChildForm(form);
    ShowKindIcon(form, ext);
    bool opened = false;
    if (!RunGuarded([&] { opened = form->Open(existing); }, main.Session().MessageSink()) ||
        !opened) {
        // A window left with part of a file, or none, under the file's name
        // could later overwrite it.
        Discard(form);
        return;
    }
    main.Session().AddRecentFile(ToNativePath(path));
}

void OpenNamedFile(TOrvoMainForm& main, const QString& path) {
    if (ExistingDocumentFile(path).isEmpty())
        // A folder or a named pipe is there, but is no file to open.
        ShowMessage(
            "Orvo cannot open " + ToAnsi(path) +
                (QFileInfo::exists(path) ? ": it is not a file." : ": there is no such file."),
            TMessageIcon::Warning, main.Session().MessageSink());
    else
        OpenFileByExtension(main, path);
}

bool NewDocumentOfKind(TOrvoMainForm& main, const QString& extension) {
    const TDocumentKind* kind = main.Session().DocumentKinds().FindByExtension(extension);
    if (!kind)
        return false;
    TMDIChildForm* form = kind->create();
    main.AddChildForm(form);
    ShowKindIcon(form, extension);
    RunGuarded([&] { form->New(); }, main.Session().MessageSink());
    return true;
}
