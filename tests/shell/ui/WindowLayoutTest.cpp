// The layout of the main window: dock panel sizes, the keyword reference
// reopening its panel, tiling, icons and the window list.
#include "shell/ui/DockPanel.h"
#include "shell/ui/ShellWindowTest.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

class WindowLayoutTest : public TShellWindowTest {
    Q_OBJECT

    QWidget* ToolWindow(const char* name) {
        auto* tool = new QWidget;
        tool->setObjectName(name);
        tool->setWindowTitle(name);
        Main().AddToolWindow(tool);
        return tool;
    }

private slots:
    void setDockPanelVisibleSizes() {
        MakeMainWindow();
        TOrvoMainForm* main = &Main();
        TDockPanel* left = main->PanelDockLeft();
        TDockPanel* top = main->PanelDockTop();
        QCOMPARE(left->Extent(), 0);
        QCOMPARE(top->Extent(), 0);
        // the panels' splitters are the window's dock separators
        QCOMPARE(main->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main),
                 3);

        QWidget* tool = ToolWindow("Tool");
        QVERIFY(DockOf(tool)->isFloating());
        QCOMPARE(left->Extent(), 0);
        main->DockWindow(left, tool);
        QTRY_COMPARE(left->Extent(), main->width() / 3);
        main->SetDockPanelVisible(left, false);
        QTRY_COMPARE(left->Extent(), 0);
        QVERIFY(!tool->isVisible());
        QVERIFY(main->DockPanelOf(tool) == left); // still docked, the panel collapsed
        main->SetDockPanelVisible(left, true, tool);
        QTRY_COMPARE(left->Extent(), main->width() / 3);
        QVERIFY(tool->isVisible());

        QWidget* above = ToolWindow("Above");
        main->DockWindow(top, above);
        QTRY_COMPARE(top->Extent(), (main->height() - main->menuBar()->height()) / 3);

        QWidget* other = ToolWindow("Other");
        main->DockWindow(left, other);
        main->SetDockPanelVisible(left, false);
        QCOMPARE(left->VisibleDockedCount(), 2); // two docked windows still show
        QVERIFY(left->Extent() > 0);
        main->UndockWindow(other);
        QTRY_COMPARE(left->Extent(), main->width() / 3);
        main->UndockWindow(tool);
        QTRY_COMPARE(left->Extent(), 0);
        QVERIFY(tool->isVisible()); // floating again
        for (QWidget* window : {tool, above, other})
            delete DockOf(window);
    }

    void caosReferenceReopensItsCollapsedPanel() {
        MakeMainWindow();
        TOrvoMainForm* main = &Main();
        auto* reference = new QWidget;
        QDockWidget* dock = main->SetCAOSReferenceWindow(reference);
        main->DockWindow(main->PanelDockLeft(), reference);
        dock->close();
        main->SetDockPanelVisible(main->PanelDockLeft(), false);
        QTRY_COMPARE(main->PanelDockLeft()->Extent(), 0);
        QMenu* view = Find<QMenu>("View1");
        OpenMenu(view);
        QVERIFY(!Find<QAction>("CAOSReference1")->isChecked());
        Find<QAction>("CAOSReference1")->trigger();
        QTRY_COMPARE(main->PanelDockLeft()->Extent(), main->width() / 3);
        QVERIFY(reference->isVisible());
        OpenMenu(view);
        QVERIFY(Find<QAction>("CAOSReference1")->isChecked());
        // chosen again it closes the window, and the panel collapses
        Find<QAction>("CAOSReference1")->trigger();
        QVERIFY(!reference->isVisible());
        QTRY_COMPARE(main->PanelDockLeft()->Extent(), 0);
        delete dock;
    }

    // However the area places a new window beside the others, all of it is
    // in view: a window half outside shows an empty pane and hides the rest.
    void newWindowsOpenWhollyInView() {
        MakeMainWindow();
        const QRect client = Main().MdiArea()->viewport()->rect();
        auto* first = new TTestForm(Session());
        first->resize(client.width() / 3, client.height() / 3);
        Main().AddChildForm(first);
        for (int i = 0; i < 3; ++i) {
            AddForm(false, "/tmp/more.test");
            const QRect placed = Main().MdiArea()->activeSubWindow()->geometry();
            QVERIFY2(client.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(placed.x())
                                                             .arg(placed.y())
                                                             .arg(placed.width())
                                                             .arg(placed.height())));
        }
    }

    void tilingAndTheWindowList() {
        MakeMainWindow();
        TTestForm* one = AddForm(false, "/tmp/one.test");
        auto* sized = new TTestForm(Session());
        sized->resize(300, 200);
        Main().AddChildForm(sized);
        sized->Open("/tmp/two.test");
        const QList<QMdiSubWindow*> frames = Main().MdiArea()->subWindowList();
        const QRect client = Main().MdiArea()->viewport()->rect();
        QCOMPARE(one->size(), client.size() * 3 / 4);
        QCOMPARE(sized->size(), QSize(300, 200));
        Find<QAction>("TileHorizontally1")->trigger();
        QCOMPARE(frames[0]->geometry(), QRect(0, 0, client.width(), client.height() / 2));
        Find<QAction>("TileVertically1")->trigger();
        QCOMPARE(frames[1]->geometry().left(), client.width() / 2);
        QCOMPARE(frames[1]->geometry().height(), client.height());
        QMenu* window = Find<QMenu>("Window1");
        OpenMenu(window);
        QCOMPARE(Captions(window).mid(4),
                 QStringList({"&1 TestKind - one.test", "&2 TestKind - two.test"}));
        window->actions().last()->trigger();
        QCOMPARE(Main().MdiArea()->activeSubWindow(), frames[1]);

        for (QMdiSubWindow* frame : frames)
            frame->showMinimized();
        frames[0]->move(100, 50);
        Find<QAction>("ArrangeIcons1")->trigger();
        QCOMPARE(frames[0]->geometry().bottom(), client.bottom());
        QCOMPARE(frames[0]->x(), 0);
        QCOMPARE(frames[1]->x(), frames[0]->width());
    }

    // A minimised window chosen in the window list comes up to be used, as
    // the Comm Link Center and the calculator, which start minimised, must.
    void theWindowListRestoresAMinimisedWindow() {
        MakeMainWindow();
        AddForm(false, "/tmp/low.test");
        AddForm(false, "/tmp/high.test");
        const QList<QMdiSubWindow*> frames = Main().MdiArea()->subWindowList();
        frames[0]->showMinimized();
        QMenu* window = Find<QMenu>("Window1");
        OpenMenu(window);
        QCOMPARE(Captions(window).mid(4, 1), QStringList({"&1 TestKind - low.test"}));
        window->actions()[5]->trigger();
        QCOMPARE(Main().MdiArea()->activeSubWindow(), frames[0]);
        QVERIFY(!frames[0]->isMinimized());
        QVERIFY(frames[0]->widget()->isVisible());

        // A window in front as it is stays as it was sized.
        const QRect placed = frames[1]->geometry();
        OpenMenu(window);
        window->actions()[6]->trigger();
        QCOMPARE(Main().MdiArea()->activeSubWindow(), frames[1]);
        QCOMPARE(frames[1]->geometry(), placed);
    }
};

ORVO_SHELL_WINDOW_TEST_MAIN(WindowLayoutTest)

#include "WindowLayoutTest.moc"
