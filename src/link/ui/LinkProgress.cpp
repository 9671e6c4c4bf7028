#include "link/ui/LinkProgress.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace {

constexpr int kFinishCheckMs = 10;

// Runs loop until the task has finished or, with a limit, until the limit.
void LoopUntilFinished(const TLinkTask& task, QEventLoop::ProcessEventsFlags flags,
                       int limitMs = -1) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (task.Finished())
            loop.quit();
    });
    check.start(kFinishCheckMs);
    if (limitMs >= 0)
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!task.Finished())
        loop.exec(flags);
}

} // namespace

void TLinkProgress::Run(TCreatureLabsCommLink& link, const std::function<void()>& step) {
    TLinkTask task(link, step);
    // At first the windows only repaint; input waits until the step ends.
    LoopUntilFinished(task, QEventLoop::ExcludeUserInputEvents, kLinkProgressDelayMs);
    if (task.Finished())
        return;
    QPointer<QWidget> active = QApplication::activeWindow();
    {
        QProgressDialog progress(QStringLiteral("Waiting for the game to answer..."),
                                 QStringLiteral("Cancel"), 0, 0, parent_);
        progress.setWindowTitle(QStringLiteral("Orvo"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        QObject::connect(&progress, &QProgressDialog::canceled, [&] {
            progress.setLabelText(QStringLiteral("Cancelling..."));
            task.Cancel();
        });
        progress.show();
        LoopUntilFinished(task, QEventLoop::AllEvents);
    }
    // The window the user worked in gets the keyboard back.
    if (active)
        active->activateWindow();
}
