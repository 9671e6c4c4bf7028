#include "base/FileIO.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/ui/unitBLKCreator.h"
#include "support/TestPaths.h"
#include "support/ui/SessionFixture.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

class BLKCreatorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TTempDir> dir;
    std::unique_ptr<TBLKCreatorForm> form;
    std::unique_ptr<TSessionFixture> shell;
    TRecordingMessageSink* sink = nullptr;

    QString Path(const char* name) { return QString::fromStdString(dir->File(name)); }
    void SaveBitmap(const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        QVERIFY(image.save(Path(name), "BMP"));
    }
    void ChooseType(TBLKSourceType type) { form->SourceButtons->button(int(type))->click(); }

private slots:
    void init() {
        dir = std::make_unique<TTempDir>();
        shell = std::make_unique<TSessionFixture>();
        sink = &shell->sink;
        shell->session.SetBackgroundsDirectory(dir->File("Backgrounds/"));
        form = std::make_unique<TBLKCreatorForm>(shell->session);
        form->show();
    }
    void cleanup() {
        form.reset();
        shell.reset();
        dir.reset();
    }

    void startsAsTheBMPConversion() {
        QCOMPARE(form->windowTitle(), QString("BLK Creation"));
        QCOMPARE(form->size(), QSize(425, 145));
        QCOMPARE(form->RadioGroup1->title(), QString("Source Image Type"));
        QCOMPARE(form->SourceButtons->checkedId(), 0);
        QCOMPARE(form->FormatButtons->checkedId(), 0);
        QCOMPARE(form->SourceButtons->button(3)->text(), QString("S16 (C2-style background)"));
        QCOMPARE(form->SourceButtons->button(4)->text(), QString("SPR (C1-style background)"));
        QCOMPARE(form->FormatButtons->button(1)->text(), QString("Produce 565-format"));
        QVERIFY(form->Edit1->text().isEmpty());
        QVERIFY(!form->Button1->isEnabled());
        QCOMPARE(form->Button1->text(), QString("&Go"));
        QCOMPARE(form->Button2->text(), QString("&Cancel"));
        QCOMPARE(form->SpinEdit1->value(), 0);
        QVERIFY(!form->SpinEdit1->isVisible());
        QVERIFY(form->Label1->text().startsWith("To make a BLK file, you must convert"));
    }

    void sourceTypeSetsOptionsHeightAndFields() {
        struct TCase {
            TBLKSourceType type;
            bool options;
            int height;
            bool blockFields;
            bool paletteField;
            QString filter;
        };
        const TCase cases[] = {
            {TBLKSourceType::S16Image, false, 145, false, false, "Bitmap Files (*.s16)|*.s16"},
            {TBLKSourceType::S16Blocks, false, 195, true, false, "Bitmap Files (*.s16)|*.s16"},
            {TBLKSourceType::C2Background, false, 145, false, false, "Bitmap Files (*.s16)|*.s16"},
            {TBLKSourceType::C1Sprite, true, 195, false, true, "C1 Sprite Files (*.spr)|*.spr"},
            {TBLKSourceType::BMPImage, true, 145, false, false, "Bitmap Files (*.bmp)|*.bmp"},
        };
        TScriptedDialogService dialogs(shell->session);
        for (const TCase& c : cases) {
            ChooseType(c.type);
            QCOMPARE(form->RadioGroup2->isEnabled(), c.options);
            QCOMPARE(form->height(), c.height);
            QCOMPARE(form->SpinEdit1->isVisible(), c.blockFields);
            QCOMPARE(form->SpinEdit2->isVisible(), c.blockFields);
            QCOMPARE(form->Edit2->isVisible(), c.paletteField);
            form->Button3->click();
            QCOMPARE(dialogs.calls.last().filter, c.filter);
        }
    }

    void goIsEnabledOnlyForAnExistingFile() {
        SaveBitmap("a.bmp", 128, 128);
        for (auto [text, enabled] :
             {std::pair{QString(), false}, std::pair{Path("nope.bmp"), false},
              std::pair{Path("a.bmp"), true}, std::pair{Path(""), false}}) {
            form->Edit1->setText(text);
            QCOMPARE(form->Button1->isEnabled(), enabled);
        }
        // The browse button's choice goes into the field.
        TScriptedDialogService dialogs(shell->session);
        dialogs.QueuePath(Path("a.bmp"));
        form->Button3->click();
        QCOMPARE(form->Edit1->text(), Path("a.bmp"));
        QVERIFY(form->Button1->isEnabled());
    }

    void goConvertsIntoTheChosenFileAndCloses() {
        SaveBitmap("a.bmp", 256, 256);
        form->Edit1->setText(Path("a.bmp"));
        form->FormatButtons->button(1)->click();
        TScriptedDialogService dialogs(shell->session);
        dialogs.QueuePath(Path("out"));
        form->Button1->click();
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls[0].filter,
                 QString("Background Files (*.blk)|*.blk|All Files (*.*)|*.*"));
        QCOMPARE(dialogs.calls[0].defaultExt, QString("blk"));
        QCOMPARE(dialogs.calls[0].initialDir, Path("Backgrounds/"));
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QVERIFY(!form->isVisible());
        TBLKFile background;
        TDiagnostics diagnostics;
        QVERIFY(background.Load(dir->File("out.blk"), diagnostics));
        QVERIFY(background.Is565);
        QCOMPARE(background.BlocksWide, 2);
        QCOMPARE(background.BlocksHigh, 2);
        QVERIFY(sink->messages.empty());
    }

    void goReportsARefusalAndStillCloses() {
        SaveBitmap("odd.bmp", 256, 200);
        form->Edit1->setText(Path("odd.bmp"));
        TScriptedDialogService dialogs(shell->session);
        dialogs.QueuePath(Path("out.blk"));
        form->Button1->click();
        QVERIFY(OneMessageContaining(*sink, "multiples of 128"));
        QVERIFY(!FileExists(dir->File("out.blk")));
        QVERIFY(!form->isVisible());

        // A cancelled save dialog converts nothing.
        form->show();
        dialogs.QueuePath("");
        form->Button1->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(sink->messages.size(), size_t(1));
    }

    void setOfBlocksTakesTheGridFromTheFields() {
        WriteFileBytes(dir->File("blocks.s16"),
                       S16Bytes(0, std::vector<TFixtureFrame>(6, SolidFrame(128, 128, 3))));
        ChooseType(TBLKSourceType::S16Blocks);
        form->Edit1->setText(Path("blocks.s16"));
        form->SpinEdit1->setValue(3);
        form->SpinEdit2->setValue(2);
        TScriptedDialogService dialogs(shell->session);
        dialogs.QueuePath(Path("grid.blk"));
        form->Button1->click();
        TBLKFile background;
        TDiagnostics diagnostics;
        QVERIFY(background.Load(dir->File("grid.blk"), diagnostics));
        QCOMPARE(background.BlocksWide, 3);
        QCOMPARE(background.BlocksHigh, 2);
    }

    void creaturesOneBackgroundFindsItsPalette() {
        WriteFileBytes(dir->File("back.spr"),
                       SPRBytes(std::vector<TFixtureSPRFrame>(464, SolidSPRFrame(144, 150, 2))));
        WriteFileBytes(dir->File("PALETTE.DTA"), PaletteBytes());
        ChooseType(TBLKSourceType::C1Sprite);
        form->Edit1->setText(Path("back.spr"));
        QCOMPARE(form->Edit2->text(), Path("PALETTE.DTA"));
        TScriptedDialogService dialogs(shell->session);
        dialogs.QueuePath(Path("c1.blk"));
        form->Button1->click();
        TBLKFile background;
        TDiagnostics diagnostics;
        QVERIFY(background.Load(dir->File("c1.blk"), diagnostics));
        QCOMPARE(background.BlocksWide, 66);
        QCOMPARE(background.BlocksHigh, 10);
        QVERIFY(!background.Is565);
        QVERIFY(!form->ProgressBar1->isHidden());
        QCOMPARE(form->ProgressBar1->value(), 660);
        QVERIFY(sink->messages.empty());
    }

    void showRunsTheDialogModally() {
        QVERIFY(shell->MakeMainWindow(QSize(900, 700)));
        TScriptedDialogService dialogs(shell->session);
        QString shown;
        dialogs.onModal = [&](QDialog& dialog) {
            shown = dialog.windowTitle();
            return int(QDialog::Rejected);
        };
        ShowBLKCreator(*shell->main);
        QCOMPARE(shown, QString("BLK Creation"));
    }
};

QTEST_MAIN(BLKCreatorTest)
#include "BLKCreatorTest.moc"
