#include "link/ui/LinkProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>

#include <vector>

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

// While the first wait runs, the window system's requests to close a window
// are held back, and passed on once the step has ended and its caller has
// returned: closed at once, a window would be taken from under the command
// that waits, and over a hung game Orvo would stay on without a window until
// the wait ran out. Later the progress window is modal, and the window system
// cannot close the windows behind it.
class THeldCloses : public QObject {
public:
    THeldCloses() { qApp->installEventFilter(this); }
    ~THeldCloses() override {
        Stop();
        for (const QPointer<QWidget>& window : held_)
            if (window)
                QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
    }
    THeldCloses(const THeldCloses&) = delete;
    THeldCloses& operator=(const THeldCloses&) = delete;

    void Stop() { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::Close || !target->isWindowType())
            return false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() == target) {
                held_.emplace_back(window);
                event->ignore();
                return true;
            }
        }
        return false;
    }

private:
    std::vector<QPointer<QWidget>> held_;
};

} // namespace

void TLinkProgress::Run(TCreatureLabsCommLink& link, const std::function<void()>& step) {
    if (link.TransportKeepsToItsThread()) {
        step();
        return;
    }
    THeldCloses closes;
    TLinkTask task(link, step);
    // At first the windows only repaint; input waits until the step ends.
    LoopUntilFinished(task, QEventLoop::ExcludeUserInputEvents, kLinkProgressDelayMs);
    if (task.Finished())
        return;
    closes.Stop();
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
