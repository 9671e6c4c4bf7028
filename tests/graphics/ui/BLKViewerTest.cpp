#include "base/FileIO.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/ui/unitBLKViewer.h"
#include "shell/ui/DocumentKinds.h"
#include "support/CliRunner.h"
#include "support/TestPaths.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include <filesystem>
#include <memory>

class BLKViewerTest : public TWindowTest {
    Q_OBJECT
private:
    TBLKViewerForm* form = nullptr;

    // A 2 x 3 background whose block i is filled with 5-6-5 value 0x0841 * i.
    std::string GridFile() {
        std::string path = Path("grid.blk");
        WriteFileBytes(path, BLKBytes(1, 2, 3, SolidFrames(6, 128, 128, 0x0841, 0x0841)));
        return path;
    }
    TBLKViewerForm* OpenViewer(const std::string& path) {
        return OpenDocument<TBLKViewerForm>(path, QSize(500, 400));
    }
    void MoveMouse(QPoint viewPoint) { SendMouse(*form->PaintBox1, QEvent::MouseMove, viewPoint); }
    void ScrollToTopLeft(TBLKViewerForm& viewer) {
        viewer.ScrollBox1->horizontalScrollBar()->setValue(0);
        viewer.ScrollBox1->verticalScrollBar()->setValue(0);
    }
    // What the view shows of the background's top-left size, the window made
    // large enough to show it whole.
    QImage Shown(TBLKViewerForm& viewer, QSize size) {
        viewer.SubWindow()->resize(size + QSize(80, 120));
        QCoreApplication::processEvents();
        ScrollToTopLeft(viewer);
        QImage shown = viewer.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown.copy(QRect(QPoint(0, 0), size));
    }

private slots:
    void initTestCase() {
        QVERIFY(OpenMainWindow());
        RegisterBLKViewer(Session());
    }
    void cleanupTestCase() { EndSession(); }
    void init() {
        BeginTest();
        form = OpenViewer(GridFile());
        QVERIFY(form);
    }
    void cleanup() { EndTest(); }

    void registrationCaptionAndMenus() {
        QVERIFY(Kinds().OpenFilterText().startsWith("Background Files (*.blk)|*.blk|"));
        QCOMPARE(form->windowTitle(), QString("BLK Viewer - grid.blk"));
        QVERIFY(!form->CanSave());
        QVERIFY(!form->CanPrint());
        QCOMPARE(form->Tools1->title(), QString("&Tools"));
        QCOMPARE(form->Tools1->actions().size(), 1);
        QCOMPARE(form->ExporttoBMP1->text(), QString("&Export to BMP..."));
        QCOMPARE(form->ScrollBox1->ContentSize(), QSize(256, 384));
        QVERIFY(Sink().messages.empty());
    }

    // Every sample background and a small grid show the pixels orvo-cli
    // exports.
    void showsThePixelsTheCommandLineExports() {
        std::vector<std::string> files = SampleFiles("blk");
        files.push_back(GridFile());
        for (const std::string& path : files) {
            TBLKViewerForm* viewer = OpenViewer(path);
            QVERIFY2(viewer, path.c_str());
            std::string exported = Path("export.bmp");
            TCliResult r = RunCli({"blk", "export", path, exported});
            QCOMPARE(r.exitCode, 0);
            QImage expected =
                QImage(QString::fromStdString(exported)).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(viewer->ScrollBox1->ContentSize(), expected.size());
            QVERIFY2(Shown(*viewer, expected.size()) == expected, path.c_str());
        }
    }

    void missingAndUnreadableFilesGiveTheirMessages() {
        struct TCase {
            const char* name;
            bool folder;
            const char* message;
        };
        for (TCase c : {TCase{"gone.blk", false, "E0020"}, TCase{"folder.blk", true, "E0008"}}) {
            Sink().messages.clear();
            if (c.folder)
                std::filesystem::create_directory(Path(c.name));
            auto viewer = std::make_unique<TBLKViewerForm>(Session());
            QVERIFY(!viewer->Open(QString::fromStdString(Path(c.name))));
            QVERIFY(OneMessageContaining(Sink(), c.message));
            QVERIFY(viewer->ScrollBox1->ContentSize().isEmpty());
        }
    }

    void statusBarTellsThePixelAndBlock() {
        struct TCase {
            QPoint at;
            const char* text;
        };
        for (TCase c : {TCase{{130, 10}, "X: 130, Y: 10 - Block 3"},
                        TCase{{5, 300}, "X: 5, Y: 300 - Block 2"},
                        TCase{{255, 383}, "X: 255, Y: 383 - Block 5"}}) {
            MoveMouse(c.at);
            QCOMPARE(form->StatusBar1->currentMessage(), QString(c.text));
        }
        form->SetZoomStep(TBLKViewerForm::TZoomStep::Double);
        ScrollToTopLeft(*form);
        MoveMouse(QPoint(261, 21));
        QCOMPARE(form->StatusBar1->currentMessage(), QString("X: 130, Y: 10 - Block 3"));
    }

    void zoomStepsWithKeysAndWheel() {
        // The view is smaller than the background, so fitting shrinks it.
        QVERIFY(form->Zoom() == 1.0);
        QTest::keyClick(form->PaintBox1, Qt::Key_Minus, Qt::ControlModifier);
        double fit = form->Zoom();
        QVERIFY(fit < 1.0);
        QSize view = form->ScrollBox1->maximumViewportSize();
        QVERIFY(form->ScrollBox1->ContentSize().width() <= view.width() + 1);
        QVERIFY(form->ScrollBox1->ContentSize().height() <= view.height() + 1);
        QTest::keyClick(form->PaintBox1, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(form->Zoom(), fit);
        QTest::keyClick(form->PaintBox1, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(form->Zoom(), 1.0);
        QTest::keyClick(form->PaintBox1, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(form->Zoom(), 2.0);
        QCOMPARE(form->ScrollBox1->ContentSize(), QSize(512, 768));

        QWheelEvent down(QPointF(10, 10), form->PaintBox1->mapToGlobal(QPointF(10, 10)), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form->PaintBox1, &down);
        QCOMPARE(form->Zoom(), 1.0);

        // Fitting follows the window's size.
        form->SetZoomStep(TBLKViewerForm::TZoomStep::Fit);
        form->SubWindow()->resize(300, 250);
        QCoreApplication::processEvents();
        QVERIFY(form->Zoom() < fit);
        form->SubWindow()->resize(1, 1);
        QCoreApplication::processEvents();
        QVERIFY(form->Zoom() > 0);
        MoveMouse(QPoint(0, 0));
        QCOMPARE(form->StatusBar1->currentMessage(), QString("X: 0, Y: 0 - Block 0"));
    }

    void zoomedViewShowsEachBackgroundPixelAsASquare() {
        form->SetZoomStep(TBLKViewerForm::TZoomStep::Double);
        QImage zoomed = form->Background().ToImage().scaled(512, 768);
        QCOMPARE(Shown(*form, QSize(512, 768)), zoomed);
        // Scrolled, the view shows the part of the background under it.
        form->SubWindow()->resize(500, 400);
        QCoreApplication::processEvents();
        form->ScrollBox1->horizontalScrollBar()->setValue(30);
        form->ScrollBox1->verticalScrollBar()->setValue(300);
        QCOMPARE(form->ScrollBox1->Offset(), QPoint(30, 300));
        QImage part = form->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(part.copy(0, 0, 300, 250), zoomed.copy(30, 300, 300, 250));
    }

    void exportToBMP() {
        TScriptedDialogService dialogs(Session());
        dialogs.QueuePath("");
        form->ExporttoBMP1->trigger();
        dialogs.QueuePath(QString::fromStdString(Path("out")));
        form->ExporttoBMP1->trigger();
        QCOMPARE(dialogs.calls.size(), 2);
        QCOMPARE(dialogs.calls[0].filter,
                 QString("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*"));
        QCOMPARE(dialogs.calls[0].defaultExt, QString("bmp"));
        QVERIFY(!FileExists(Path("out")));
        QImage written(QString::fromStdString(Path("out.bmp")));
        QCOMPARE(written.size(), QSize(256, 384));
        QCOMPARE(written.pixel(130, 10), form->Background().ToImage().pixel(130, 10));
    }
};

QTEST_MAIN(BLKViewerTest)
#include "BLKViewerTest.moc"
