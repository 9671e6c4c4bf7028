#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/ui/ColorGrid.h"
#include "graphics/ui/NumberField.h"
#include "graphics/ui/unitMapEditor.h"
#include "shell/BackgroundsDirectory.h"
#include "shell/ui/DocumentKinds.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kFrame = 0xFF008000;

// Three rooms: 0 and 1 overlap, 2 lies apart.
std::unique_ptr<TMetaRoom> ThreeRooms(const std::string& background) {
    return FixtureMetaRoom(400, 300,
                           {{10, 110, 20, 25, 200, 210, 5},
                            {50, 150, 40, 40, 180, 180, 1},
                            {200, 300, 50, 60, 250, 240, 8}},
                           background, 1000, 2000);
}

} // namespace

class MapEditorTest : public TWindowTest {
    Q_OBJECT
private:
    TMetaroomEditorForm* form = nullptr;

    std::string Backgrounds() { return Path("Backgrounds/"); }
    TMetaroomEditorForm* OpenEditor(const std::string& path) {
        return OpenDocument<TMetaroomEditorForm>(path, QSize(800, 600));
    }
    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        SendMouse(*form->PaintBox1, type, at, button);
    }
    void Drag(QPoint from, QPoint to) {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, from);
        Mouse(QEvent::MouseMove, Qt::NoButton, to);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, to);
    }
    QImage Painted() {
        return form->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase() { QVERIFY(OpenMainWindow()); }
    void cleanupTestCase() { EndSession(); }
    void init() {
        BeginTest();
        std::filesystem::create_directories(Backgrounds());
        WriteFileBytes(Backgrounds() + "Zeta.blk",
                       BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0x001F)}));
        WriteFileBytes(Backgrounds() + "alpha.BLK", BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0)}));
        WriteFileBytes(Backgrounds() + "notes.txt", "x");
        WriteFileBytes(Backgrounds() + "broken.blk", "xx");
        Session().SetBackgroundsDirectory(Backgrounds());
        Kinds() = TDocumentKinds();
        Kinds().RegisterEditor("Metaroom Files", "mdf", "Metaroom Editor",
                               [this] { return new TMetaroomEditorForm(Session()); });
        TDiagnostics diagnostics;
        QVERIFY(ThreeRooms("ZETA")->Save(Path("three.mdf"), diagnostics));
        Sink().messages.clear();
        form = OpenEditor(Path("three.mdf"));
        QVERIFY(form);
    }
    void cleanup() {
        EndTest();
        Session().SetBackgroundsDirectory("");
    }

    void controlsListsAndHints() {
        QCOMPARE(form->windowTitle(), QString("Room Editor - three.mdf"));
        QVERIFY(form->CanSave());
        QCOMPARE(form->SaveDialogStd.Filter,
                 QString("Metaroom Data Files (*.mdf)|*.mdf|All Files (*.*)|*.*"));
        QCOMPARE(form->SaveDialogStd.DefaultExt, QString("mdf"));
        QCOMPARE(form->ComboBox2->count(), 11);
        QCOMPARE(form->ComboBox2->itemText(0), QString("0 Atmosphere"));
        QCOMPARE(form->ComboBox2->itemText(10), QString("10 Ettin Den"));
        QVERIFY(form->CheckBox1->isChecked() && form->CheckBox2->isChecked() &&
                form->CheckBox3->isChecked());
        QVERIFY(!form->CheckBox2->isEnabled());
        QCOMPARE(form->SpeedButton1->toolTip(), QString("Add a new room :)"));
        QCOMPARE(form->SpeedButton2->toolTip(),
                 QString("Delete the current room... normally a bad idea"));
        QVERIFY(form->SpinEdit3->toolTip().startsWith("Select the default X position"));
        QCOMPARE(form->ColorGrid1->ForegroundIndex(), 9);
        QCOMPARE(form->ColorGrid1->BackgroundIndex(), 10);
        QCOMPARE(form->Tools1->actions()[0]->text(), QString("&Save to COS file..."));
    }

    void openFillsTheFieldsListsAndBackground() {
        QCOMPARE(form->SpinEdit3->value(), 1000);
        QCOMPARE(form->SpinEdit4->value(), 2000);
        QCOMPARE(form->SpinEdit5->value(), 400);
        QCOMPARE(form->SpinEdit6->value(), 300);
        QCOMPARE(form->PaintBox1->size(), QSize(400, 300));
        // *.blk in any case, sorted by name, matched without regard to case.
        QCOMPARE(form->ComboBox3->count(), 3);
        QCOMPARE(form->ComboBox3->itemText(0), QString("alpha"));
        QCOMPARE(form->ComboBox3->itemText(2), QString("Zeta"));
        QCOMPARE(form->ComboBox3->currentText(), QString("Zeta"));
        QVERIFY(form->HasBackground());
        QCOMPARE(form->ComboBox1->count(), 3);
        QCOMPARE(form->ComboBox1->itemText(0), QString("Room #0 - X: 10, Y: 20"));
        QCOMPARE(form->ComboBox1->currentIndex(), -1);
        QVERIFY(!form->Modified());
        QVERIFY(Sink().messages.empty());
    }

    void paintsBackgroundFrameRoomsAndCorners() {
        QImage image = Painted();
        QCOMPARE(image.pixel(100, 10), 0xFF0000FFu); // the blue background block
        QCOMPARE(image.pixel(200, 10), 0xFF000000u); // beyond the background: black
        QCOMPARE(image.pixel(399, 150), kFrame);
        QCOMPARE(image.pixel(10, 100), kRed);  // room 0's left wall
        QCOMPARE(image.pixel(10, 20), kGreen); // its corner pixels
        QCOMPARE(image.pixel(110, 210), kGreen);
        form->CheckBox3->click();
        QCOMPARE(Painted().pixel(100, 10), 0xFF000000u);
        // The selected room takes the picker's background colour.
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(250, 100));
        QCOMPARE(Painted().pixel(200, 150), kGreen);
        // Right click on the grid's blue cell (fourth row, first column)
        // picks the background colour, left click on yellow (third row, last
        // column) the foreground one.
        TColorGrid& grid = *form->ColorGrid1;
        QTest::mouseClick(&grid, Qt::RightButton, {},
                          QPoint(grid.width() / 8, grid.height() * 7 / 8));
        QCOMPARE(grid.BackgroundIndex(), 12);
        QCOMPARE(Painted().pixel(200, 150), 0xFF0000FFu);
        QTest::mouseClick(&grid, Qt::LeftButton, {},
                          QPoint(grid.width() * 7 / 8, grid.height() * 5 / 8));
        QCOMPARE(grid.ForegroundIndex(), 11);
        QCOMPARE(Painted().pixel(10, 100), 0xFFFFFF00u);
    }

    void rightClickSelectsTheLastRoomHitInside() {
        struct TCase {
            QPoint at;
            int selected;
        };
        // (60, 100) is inside rooms 0 and 1; (10, 100) on a wall; the
        // selection stays when nothing is hit.
        for (TCase c : {TCase{{60, 100}, 1}, TCase{{20, 30}, 0}, TCase{{10, 100}, 0},
                        TCase{{390, 290}, 0}, TCase{{250, 100}, 2}}) {
            Mouse(QEvent::MouseButtonPress, Qt::RightButton, c.at);
            QCOMPARE(form->Editor().Selected(), c.selected);
            QCOMPARE(form->ComboBox1->currentIndex(), c.selected);
            QCOMPARE(form->ComboBox2->currentIndex(), form->MetaRoom().Rooms[c.selected].RoomType);
        }
        QVERIFY(!form->Modified());
    }

    void draggingACornerMarksTheDocumentAndUndoes() {
        // Only the selected room's corners: nothing is selected yet.
        Drag(QPoint(110, 25), QPoint(120, 35));
        QCOMPARE(form->MetaRoom().Rooms[0].RightX, 110);
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 30));
        Drag(QPoint(111, 25), QPoint(120, 35)); // one pixel beside
        QCOMPARE(form->MetaRoom().Rooms[0].RightX, 110);
        QVERIFY(!form->Modified());

        // The cursor is a cross exactly on the selected room's corners.
        for (auto [at, shape] : {std::pair{QPoint(110, 25), Qt::CrossCursor},
                                 std::pair{QPoint(110, 26), Qt::ArrowCursor},
                                 std::pair{QPoint(50, 40), Qt::ArrowCursor}}) {
            Mouse(QEvent::MouseMove, Qt::NoButton, at);
            QCOMPARE(form->PaintBox1->cursor().shape(), shape);
        }
        Drag(QPoint(110, 25), QPoint(120, 35));
        const TRoom& room = form->MetaRoom().Rooms[0];
        QCOMPARE(room.RightX, 120);
        QCOMPARE(room.RightCeilingY, 35);
        QCOMPARE(room.RightFloorY, 210);
        QVERIFY(form->Modified());
        QCOMPARE(Painted().pixel(120, 35), kGreen);
        QVERIFY(form->Undo1->isEnabled());

        QTest::keyClick(form->PaintBox1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(room.RightX, 110);
        QCOMPARE(room.RightCeilingY, 25);
        QTest::keyClick(form->PaintBox1, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(room.RightX, 120);

        // Without "Only edit selected room" any room's corner is taken, left
        // ceilings first.
        form->CheckBox1->click();
        Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(50, 40));
        QCOMPARE(form->PaintBox1->cursor().shape(), Qt::CrossCursor);
        Drag(QPoint(200, 50), QPoint(190, 45));
        QCOMPARE(form->MetaRoom().Rooms[2].LeftX, 190);
        QCOMPARE(form->Editor().Selected(), 0);
        QCOMPARE(form->ComboBox1->itemText(2), QString("Room #2 - X: 190, Y: 45"));
    }

    void closingAfterAnEditAsksToSave() {
        form->ComboBox2->setCurrentIndex(-1);
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 30));
        form->ComboBox2->activated(7);
        QCOMPARE(form->MetaRoom().Rooms[0].RoomType, 7);
        QVERIFY(form->Modified());
        Sink().QueueAnswer(TMessageAnswer::Cancel);
        QVERIFY(!form->CloseQuery());
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text, "Do you want to save " + Path("three.mdf") + "?");
        form->Undo1->trigger();
        QCOMPARE(form->MetaRoom().Rooms[0].RoomType, 5);
    }

    void everyKindOfEditSetsTheModifiedFlag() {
        struct TCase {
            const char* what;
            std::function<void()> edit;
        };
        const TCase cases[] = {
            {"default X", [&] { form->SpinEdit3->setValue(5); }},
            {"width", [&] { form->SpinEdit5->setValue(640); }},
            {"background", [&] { form->ComboBox3->activated(0); }},
            {"add", [&] { form->SpeedButton1->click(); }},
            {"remove",
             [&] {
                 Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 30));
                 form->SpeedButton2->click();
             }},
        };
        for (const TCase& c : cases) {
            form->SetModified(false);
            c.edit();
            QVERIFY2(form->Modified(), c.what);
        }
        QCOMPARE(form->MetaRoom().DefaultX, 5);
        QCOMPARE(form->PaintBox1->width(), 640);
        QCOMPARE(form->MetaRoom().Background, std::string("alpha"));
    }

    void addAndRemoveRebuildTheListAndUndo() {
        form->SpeedButton1->click();
        QCOMPARE(form->ComboBox1->count(), 4);
        QCOMPARE(form->ComboBox1->itemText(3), QString("Room #3 - X: 15, Y: 15"));
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 30));
        form->SpeedButton2->click();
        QCOMPARE(form->ComboBox1->count(), 3);
        QCOMPARE(form->ComboBox1->itemText(0), QString("Room #0 - X: 50, Y: 40"));
        QCOMPARE(form->ComboBox1->currentIndex(), -1);
        form->SpeedButton2->click(); // nothing selected: nothing removed
        QCOMPARE(form->MetaRoom().RoomCount, 3);
        form->Undo1->trigger();
        QCOMPARE(form->ComboBox1->itemText(0), QString("Room #0 - X: 10, Y: 20"));
        QCOMPARE(form->ComboBox1->count(), 4);
        form->Undo1->trigger();
        QCOMPARE(form->MetaRoom().RoomCount, 3);
        QVERIFY(!form->Undo1->isEnabled());
        QVERIFY(form->Redo1->isEnabled());
    }

    void addOnAFullTableSaysWhyNothingWasAdded() {
        auto full = std::make_unique<TMetaRoom>();
        while (full->AddRoom()) {
        }
        TDiagnostics diagnostics;
        QVERIFY(full->Save(Path("full.mdf"), diagnostics));
        form = OpenEditor(Path("full.mdf"));
        QVERIFY(form);
        QCOMPARE(form->ComboBox1->count(), 1001);
        Sink().messages.clear();
        form->SpeedButton1->click();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text,
                 std::string("This metaroom holds 1001 rooms already, all that a metaroom data "
                             "file has room for."));
        QCOMPARE(form->MetaRoom().RoomCount, 1001);
        QVERIFY(!form->Modified());
        QVERIFY(!form->Undo1->isEnabled());
    }

    void aBackgroundThatDoesNotLoadBeeps() {
        TScriptedDialogService dialogs(Session());
        form->ComboBox3->activated(1); // broken.blk
        QCOMPARE(dialogs.CallsOf(TDialogCall::Beep).size(), 1);
        QVERIFY(!form->HasBackground());
        QVERIFY(OneMessageContaining(Sink(), "too short to be a BLK file"));
        QCOMPARE(form->MetaRoom().Background, std::string("broken"));
    }

    // The list shows this machine's file names; the metaroom keeps 8-bit text.
    void aBackgroundNameTheFileCannotHoldIsAskedAbout() {
        const QString sun = QString::fromUtf8("\u263Asun"), cafe = QString::fromUtf8("caf\u00E9");
        for (const QString& name : {sun, cafe})
            WriteFileBytes(Backgrounds() + ToNativePath(name) + ".blk",
                           BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0x07E0)}));
        TDiagnostics diagnostics;
        QVERIFY(ThreeRooms("ZETA")->Save(Path("sun.mdf"), diagnostics));
        form = OpenEditor(Path("sun.mdf"));
        QVERIFY(form);
        const QImage before = Painted();
        const struct {
            QString chosen;
            bool asked;
            TMessageAnswer answer;
            std::string stored;
            QString shown;
        } cases[] = {
            {sun, true, TMessageAnswer::Cancel, "ZETA", "Zeta"},
            {cafe, false, TMessageAnswer::Ok, "caf\xE9", cafe},
            {sun, true, TMessageAnswer::Ok, "?sun", sun},
        };
        for (const auto& c : cases) {
            form->SetModified(false);
            Sink().Clear();
            Sink().QueueAnswer(c.answer);
            const int row = form->ComboBox3->findText(c.chosen);
            QVERIFY(row >= 0);
            form->ComboBox3->setCurrentIndex(row);
            emit form->ComboBox3->activated(row);
            QCOMPARE(Sink().messages.size(), size_t(c.asked ? 1 : 0));
            if (c.asked) {
                QCOMPARE(Sink().messages[0].text,
                         std::string("The field \"Background File\" holds a character that the "
                                     "metaroom data file's 8-bit text cannot store; every such "
                                     "character will become \"?\". Use it anyway?"));
                QCOMPARE(Sink().messages[0].buttons, TMessageButtons::OkCancel);
            }
            QCOMPARE(form->MetaRoom().Background, c.stored);
            QCOMPARE(form->ComboBox3->currentText(), c.shown);
            QCOMPARE(form->Modified(), c.stored != "ZETA");
            if (c.stored == "ZETA")
                QCOMPARE(Painted(), before);
        }
    }

    void savedMetaroomReloadsWithTheSameRooms() {
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 30));
        Drag(QPoint(10, 200), QPoint(12, 220));
        form->SpeedButton1->click();
        TScriptedDialogService dialogs(Session());
        dialogs.QueuePath(QString::fromStdString(Path("copy")));
        QVERIFY(form->SaveAs());
        QVERIFY(!form->Modified());
        TMetaRoom reloaded;
        TDiagnostics diagnostics;
        QVERIFY(reloaded.Load(Path("copy.mdf"), diagnostics));
        QCOMPARE(reloaded.Bytes(), form->MetaRoom().Bytes());
        QCOMPARE(reloaded.RoomCount, 4);
        QCOMPARE(reloaded.Rooms[0].LeftFloorY, 220);
        QCOMPARE(reloaded.Background, std::string("ZETA"));
    }

    void saveToCOSFileAsksAboutTheWorldMap() {
        TScriptedDialogService dialogs(Session());
        QString title;
        QMessageBox::StandardButton answer = QMessageBox::No;
        dialogs.onModal = [&](QDialog& dialog) {
            title = dialog.windowTitle();
            return int(answer);
        };
        dialogs.QueuePath("");
        form->SavetoCOSfile1->trigger();
        QVERIFY(title.isEmpty()); // cancelled before the question
        for (QMessageBox::StandardButton a : {QMessageBox::No, QMessageBox::Yes}) {
            answer = a;
            dialogs.QueuePath(QString::fromStdString(Path("rooms")));
            form->SavetoCOSfile1->trigger();
            QCOMPARE(title, QString("RoomForge for Creatures 3"));
            QCOMPARE(dialogs.calls.last().kind, TDialogCall::Modal);
            std::vector<std::string> lines = SplitLines(ReadFileBytes(Path("rooms.cos")));
            bool newWorld = a == QMessageBox::Yes;
            QCOMPARE(lines.size(), size_t(3 + 1 + 2 * 3 + (newWorld ? 4 : 0)));
            size_t addm = newWorld ? 6 : 3;
            if (newWorld)
                QCOMPARE(lines[3], std::string("mapk"));
            QCOMPARE(lines.back(), std::string(newWorld ? "meta 0 -1 -1 0" : "rtyp va01 8"));
            QCOMPARE(lines[addm], std::string("setv va00 addm 1000 2000 400 300 \"Zeta\""));
            QCOMPARE(lines[addm + 1],
                     std::string("setv va01 addr va00 1010 1110 2020 2025 2200 2210"));
        }

        // A stranger's background name that would end the CAOS string is
        // refused; the file already there stays as it was.
        std::string before = ReadFileBytes(Path("rooms.cos"));
        TDiagnostics diagnostics;
        QVERIFY(ThreeRooms("bg\"\r\nkill norn\r\n*")->Save(Path("evil.mdf"), diagnostics));
        form = OpenEditor(Path("evil.mdf"));
        QVERIFY(form);
        QCOMPARE(form->ComboBox3->currentIndex(), -1);
        Sink().messages.clear();
        dialogs.QueuePath(QString::fromStdString(Path("rooms.cos")));
        form->SavetoCOSfile1->trigger();
        QVERIFY(OneMessageContaining(Sink(), "control character"));
        QCOMPARE(ReadFileBytes(Path("rooms.cos")), before);
        QCOMPARE(dialogs.calls[1].filter, QString("COS Files (*.cos)|*.cos|All Files (*.*)|*.*"));
        QCOMPARE(dialogs.calls[1].defaultExt, QString("cos"));
    }

    // The metaroom data file, by its name or a link, is not the script's to
    // replace: the window holds no more than the file once it is closed.
    void aScriptIsNotWrittenOverItsMetaroom() {
        TScriptedDialogService dialogs(Session());
        int asked = 0;
        dialogs.onModal = [&](QDialog&) { return ++asked, int(QMessageBox::No); };
        const std::string before = ReadFileBytes(Path("three.mdf"));
        std::filesystem::create_hard_link(Path("three.mdf"), Path("linked.cos"));
        for (const char* name : {"three.mdf", "linked.cos"}) {
            Sink().messages.clear();
            dialogs.QueuePath(QString::fromStdString(Path(name)));
            form->SavetoCOSfile1->trigger();
            QVERIFY(OneMessageContaining(Sink(), "is this window's metaroom data file"));
            QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        }
        QCOMPARE(asked, 0);
        QCOMPARE(ReadFileBytes(Path("three.mdf")), before);
    }

    // A spin box would drop such keys without a word, and the old fields
    // took -100 for a width of 4294967196.
    void numbersTypedOutOfRangeAreSetToTheNearestEndAndSaid() {
        struct TCase {
            QSpinBox* field;
            const char* typed;
            int value;
            const char* message; // none when empty
        };
        const TCase cases[] = {
            {form->SpinEdit5, "-100", 0,
             "The width must be a whole number from 0 to 2147483647; -100 is set to 0."},
            {form->SpinEdit6, "99999999999", INT_MAX,
             "The height must be a whole number from 0 to 2147483647; 99999999999 is set to "
             "2147483647."},
            {form->SpinEdit3, "3000000000", INT_MAX,
             "The default X must be a whole number from -2147483648 to 2147483647; 3000000000 is "
             "set to 2147483647."},
            {form->SpinEdit4, "-123456789012345678901234567890", INT_MIN,
             "The default Y must be a whole number from -2147483648 to 2147483647; "
             "-123456789012345678901234567890 is set to -2147483648."},
            {form->SpinEdit4, "-5", -5, ""},
            {form->SpinEdit6, "0", 0, ""},
        };
        for (const TCase& c : cases) {
            QTest::qWait(0);
            Sink().messages.clear();
            c.field->setFocus();
            c.field->selectAll();
            QTest::keyClicks(c.field, c.typed);
            QTest::keyClick(c.field, Qt::Key_Return);
            QCOMPARE(c.field->value(), c.value);
            if (*c.message) {
                QTRY_COMPARE(Sink().messages.size(), size_t(1));
                QCOMPARE(Sink().messages[0].text, std::string(c.message));
                QCOMPARE(Sink().messages[0].icon, TMessageIcon::Warning);
            } else {
                QTest::qWait(0);
                QVERIFY(Sink().messages.empty());
            }
        }
        QCOMPARE(form->MetaRoom().Width, 0u);
        QCOMPARE(form->MetaRoom().Height, 0u);
        QCOMPARE(form->PaintBox1->size(), QSize(0, 0));
        QCOMPARE(form->MetaRoom().DefaultX, INT_MAX);
        QCOMPARE(form->MetaRoom().DefaultY, -5);
        // The down arrow stops at the end of the range.
        form->SpinEdit5->stepDown();
        QCOMPARE(form->MetaRoom().Width, 0u);
    }

    // The file an older editor wrote for a width of -100, and a far room.
    void aDamagedFileOpensAndIsNotSavedOverUnasked() {
        auto rooms = ThreeRooms("Zeta");
        rooms->Rooms[2].RightX = INT_MAX;
        const std::string bytes = WithU32At(rooms->Bytes(), 12, uint32_t(-100));
        WriteFileBytes(Path("wide.mdf"), bytes);
        Sink().messages.clear();
        form = OpenEditor(Path("wide.mdf"));
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Room Editor - wide.mdf"));
        QCOMPARE(form->MetaRoom().RoomCount, 3);
        QCOMPARE(form->SpinEdit5->value(), 0);
        QCOMPARE(form->PaintBox1->width(), 0);
        QCOMPARE(Sink().messages.size(), size_t(2));
        QCOMPARE(Sink().messages[0].text,
                 "\"" + Path("wide.mdf") +
                     "\" is damaged: its width 4294967196 is more than 2147483647; it is read as "
                     "0.");
        QCOMPARE(Sink().messages[1].text,
                 "\"" + Path("wide.mdf") +
                     "\" is damaged: room 2's right x comes to 2147484647 in the world, outside "
                     "the game's whole numbers (-2147483648 to 2147483647).");

        // Save All passes it by; its own Save asks, and No writes nothing.
        Sink().messages.clear();
        Main().SaveAllCommand();
        QCOMPARE(ReadFileBytes(Path("wide.mdf")), bytes);
        QVERIFY(OneMessageContaining(Sink(), "Save All left " + Path("wide.mdf") + " unsaved"));
        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::No);
        QVERIFY(!form->Save());
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
        QVERIFY(OneMessageContaining(Sink(), "was damaged when it was opened"));
        QCOMPARE(ReadFileBytes(Path("wide.mdf")), bytes);
        // Save As asks as well when the name chosen is another name of it.
        std::filesystem::create_symlink(Path("wide.mdf"), Path("link.mdf"));
        std::filesystem::create_hard_link(Path("wide.mdf"), Path("hard.mdf"));
        for (const char* name : {"link.mdf", "hard.mdf"}) {
            Sink().messages.clear();
            Sink().QueueAnswer(TMessageAnswer::No);
            Dialogs().QueuePath(QString::fromStdString(Path(name)));
            QVERIFY(!form->SaveAs());
            QVERIFY(OneMessageContaining(Sink(), "was damaged when it was opened"));
            QCOMPARE(ReadFileBytes(Path("wide.mdf")), bytes);
        }

        // Mended and saved with Yes, it is whole: the next save asks nothing.
        form->SpinEdit5->setValue(400);
        form->ComboBox1->activated(2);
        Drag(QPoint(200, 50), QPoint(180, 40));
        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::Yes);
        QVERIFY(form->Save());
        TMetaRoom saved;
        TDiagnostics diagnostics;
        saved.Load(Path("wide.mdf"), diagnostics);
        QCOMPARE(saved.Width, 400u);
        QCOMPARE(saved.Rooms[2].LeftX, 180);
        QVERIFY(OneMessageContaining(diagnostics, "room 2's right x"));
        Sink().messages.clear();
        QVERIFY(form->Save());
        QVERIFY(Sink().messages.empty());
    }

    // What the format and the game take comes back byte for byte through the
    // window, however far out it lies.
    void valuesAtTheEndsOfTheRangeAreSavedAsRead() {
        auto rooms = FixtureMetaRoom(
            INT_MAX, INT_MAX,
            {{0, INT_MAX, 5, 0, INT_MAX, INT_MAX, 10}, {5, 7, INT_MIN + 2, 1, -3, 4, -1}}, "ZETA",
            INT_MIN, -2);
        rooms->Reserved = 0xDEADBEEF;
        rooms->Rooms[900] = TRoom{1, 2, 3, 4, 5, 6, 7};
        const std::string bytes = rooms->Bytes();
        WriteFileBytes(Path("ends.mdf"), bytes);
        Sink().messages.clear();
        form = OpenEditor(Path("ends.mdf"));
        QVERIFY(form);
        QVERIFY(Sink().messages.empty());
        QCOMPARE(form->SpinEdit3->value(), INT_MIN);
        QCOMPARE(form->SpinEdit5->value(), INT_MAX);
        QVERIFY(form->Save());
        QCOMPARE(ReadFileBytes(Path("ends.mdf")), bytes);
    }

    void aFileCutShortOpensAndSavesElsewhereUnasked() {
        const std::string bytes = ThreeRooms("Zeta")->Bytes().substr(0, 24 + 28 * 2 + 10);
        WriteFileBytes(Path("cut.mdf"), bytes);
        Sink().messages.clear();
        form = OpenEditor(Path("cut.mdf"));
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Room Editor - cut.mdf"));
        QVERIFY(OneMessageContaining(Sink(), "it ends early"));
        QCOMPARE(Texts(*form->ComboBox1).mid(0, 2),
                 QStringList({"Room #0 - X: 10, Y: 20", "Room #1 - X: 50, Y: 40"}));
        TScriptedDialogService dialogs(Session());
        dialogs.QueuePath(QString::fromStdString(Path("mended.mdf")));
        Sink().messages.clear();
        QVERIFY(form->SaveAs());
        QVERIFY(Sink().messages.empty());
        QCOMPARE(ReadFileBytes(Path("cut.mdf")), bytes);
        QCOMPARE(ReadFileBytes(Path("mended.mdf")), form->MetaRoom().Bytes());
    }

    void aSaveThatFailsKeepsTheFileAndTheRooms() {
        const std::string before = ReadFileBytes(Path("three.mdf"));
        form->SpeedButton1->click();
        Sink().messages.clear();
        {
            TFileSizeLimit full(1000);
            QVERIFY(!form->Save());
        }
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QCOMPARE(ReadFileBytes(Path("three.mdf")), before);
        QCOMPARE(FolderEntries(Dir().Path()),
                 std::vector<std::string>({"Backgrounds", "three.mdf"}));
        QCOMPARE(form->MetaRoom().RoomCount, 4);
        QVERIFY(form->Modified());
        QCOMPARE(form->FileName(), QString::fromStdString(Path("three.mdf")));
        // Closing still asks, and saving now writes the rooms.
        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::Yes);
        QVERIFY(form->CloseQuery());
        TMetaRoom saved;
        TDiagnostics diagnostics;
        QVERIFY(saved.Load(Path("three.mdf"), diagnostics));
        QCOMPARE(saved.RoomCount, 4);
    }

    // The mouse leaves the drawing area while the button is held.
    void aCornerDraggedOutOfTheAreaStaysOnIt() {
        TDiagnostics diagnostics;
        auto rooms = ThreeRooms("Zeta");
        rooms->DefaultX = rooms->DefaultY = 0;
        rooms->Rooms[1] =
            TRoom{INT_MAX - 5, INT_MAX, INT_MIN, INT_MIN + 3, INT_MAX, INT_MAX - 1, 0};
        QVERIFY(rooms->Save(Path("far.mdf"), diagnostics));
        form = OpenEditor(Path("far.mdf"));
        QVERIFY(form);
        QVERIFY(diagnostics.Empty());
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 30));
        QCOMPARE(form->Editor().Selected(), 0);
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 20));
        Mouse(QEvent::MouseMove, Qt::LeftButton, QPoint(-108, -44));
        QCOMPARE(CornerPoint(form->MetaRoom().Rooms[0], TRoomCorner::LeftCeiling), QPoint(0, 0));
        Mouse(QEvent::MouseMove, Qt::LeftButton, QPoint(5000, 5000));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5000, 5000));
        const TRoom& room = form->MetaRoom().Rooms[0];
        QCOMPARE(CornerPoint(room, TRoomCorner::LeftCeiling), QPoint(109, 200));
        QCOMPARE(room.LeftFloorY, 200);
        QCOMPARE(form->ComboBox1->itemText(0), QString("Room #0 - X: 109, Y: 200"));
        QCOMPARE(Painted().pixel(109, 200), kGreen);
        QCOMPARE(Painted().pixel(399, 150), kFrame);
    }

    void newEditorIsEmptyAndUntitled() {
        QVERIFY(NewDocumentOfKind(Main(), "mdf"));
        auto* empty = qobject_cast<TMetaroomEditorForm*>(Main().ActiveChildForm());
        QVERIFY(empty && empty != form);
        QCOMPARE(empty->windowTitle(), QString("Untitled - Room Editor"));
        QCOMPARE(empty->MetaRoom().RoomCount, 0);
        QCOMPARE(empty->ComboBox1->count(), 0);
        QCOMPARE(empty->ComboBox3->currentIndex(), -1);
        QVERIFY(!empty->Modified());
    }
};

QTEST_MAIN(MapEditorTest)
#include "MapEditorTest.moc"
