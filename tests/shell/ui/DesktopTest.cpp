// Orvo as a desktop program: one running Orvo takes the files of a second
// start, and its icons are there at the sizes desktops draw them.
#include "shell/ui/OrvoIcons.h"
#include "shell/ui/SingleInstance.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <thread>

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void SecondStartHandsItsFilesOver() {
        const QString name = "orvo-test-" + QUuid::createUuid().toString(QUuid::Id128);
        TSingleInstance running(name);
        QVERIFY(running.Listen());
        QSignalSpy received(&running, &TSingleInstance::FilesReceived);

        std::atomic<int> handedOver{-1};
        std::thread second([&] {
            TSingleInstance starting(name);
            handedOver = starting.HandOver({"/tmp/a b.cos", "relative.agents"}) ? 1 : 0;
        });
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 5000);
        second.join();
        QCOMPARE(handedOver.load(), 1);
        const QStringList files = received.at(0).at(0).toStringList();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0), QStringLiteral("/tmp/a b.cos"));
        QVERIFY(files.at(1).startsWith('/')); // made absolute by the sender
        QVERIFY(files.at(1).endsWith("/relative.agents"));
    }

    // Opening a damaged file shows message boxes one after another; the
    // second start hangs up during the first, and its connection is put away
    // in the next.
    void HandOverSurvivesMessageBoxesWhileTheSenderHangsUp() {
        const QString name = "orvo-test-" + QUuid::createUuid().toString(QUuid::Id128);
        TSingleInstance running(name);
        QVERIFY(running.Listen());
        std::atomic<bool> senderDone{false};
        int opened = 0, connectionsKept = 0;
        connect(&running, &TSingleInstance::FilesReceived, this, [&] {
            // Put away under the handler that is reading it, it would crash
            // the program once the files are open.
            const QPointer<QLocalSocket> connection = running.findChild<QLocalSocket*>();
            QEventLoop box;
            QTimer poll;
            connect(&poll, &QTimer::timeout, &box, [&] {
                if (senderDone)
                    QTimer::singleShot(100, &box, &QEventLoop::quit);
            });
            poll.start(10);
            box.exec();
            QEventLoop nextBox;
            QTimer::singleShot(100, &nextBox, &QEventLoop::quit);
            nextBox.exec();
            connectionsKept += connection ? 1 : 0;
            ++opened;
        });
        for (int start = 0; start < 2; ++start) {
            senderDone = false;
            std::thread second([&] {
                TSingleInstance starting(name);
                starting.HandOver({"/tmp/damaged.cob"});
                senderDone = true;
            });
            QTRY_COMPARE_WITH_TIMEOUT(opened, start + 1, 5000);
            second.join();
        }
        QCOMPARE(connectionsKept, 2);
    }

    // Handed to an Orvo on another display, the files would open where the
    // user cannot see them.
    void ASecondStartOnAnotherDisplayStartsItsOwn() {
        const QByteArray display = ":test-" + QUuid::createUuid().toByteArray(QUuid::Id128);
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY"), x11 = qgetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("DISPLAY", display + ".0");
        TSingleInstance running;
        QVERIFY(running.Listen());
        auto handOverFrom = [](const QByteArray& from) -> int {
            qputenv("DISPLAY", from);
            std::atomic<int> handed{-1};
            std::thread second([&] {
                TSingleInstance starting;
                handed = starting.HandOver({"/tmp/x.cos"}, 1000) ? 1 : 0;
            });
            const bool answered = QTest::qWaitFor([&] { return handed.load() >= 0; }, 5000);
            second.join();
            return answered ? handed.load() : -1;
        };
        const int elsewhere = handOverFrom(display + ".1");
        const int here = handOverFrom(display + ".0");
        qputenv("DISPLAY", x11);
        if (!wayland.isEmpty())
            qputenv("WAYLAND_DISPLAY", wayland);
        QCOMPARE(elsewhere, 0);
        QCOMPARE(here, 1);
    }

    void NoRunningOrvoMeansStartingOneself() {
        TSingleInstance alone("orvo-test-" + QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(!alone.HandOver({"/tmp/x.cos"}, 500));
        QVERIFY(alone.Listen()); // and it may then take hand-overs itself
    }

    void IconsExistForTheProgramAndEachKind() {
        const QIcon program = OrvoIcon();
        for (int size : {16, 32, 48, 256})
            QCOMPARE(program.pixmap(size, size).size(), QSize(size, size));
        QList<QImage> looks;
        for (const char* extension : {"cos", "agents", "blk", "mdf", "catalogue", "c16"}) {
            QImage image = DocumentKindIcon(extension).pixmap(16, 16).toImage();
            QVERIFY2(!image.isNull() && image != program.pixmap(16, 16).toImage(), extension);
            QVERIFY2(!looks.contains(image), extension); // each kind looks different
            looks << image;
        }
        QCOMPARE(DocumentKindIcon("cob").pixmap(16, 16).toImage(),
                 DocumentKindIcon("agent").pixmap(16, 16).toImage());
    }
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
