#include "base/FileIO.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/ui/unitBLKCreator.h"
#include "support/TestPaths.h"
#include "support/ui/WindowTest.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

class BLKCreatorTest : public TWindowTest {
    Q_OBJECT
private:
    std::unique_ptr<TBLKCreatorForm> form;

    // A path as the window's fields and file dialogs hold it.
    QString FieldPath(const char* name) { return QString::fromStdString(Path(name)); }
    void SaveBitmap(const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        QVERIFY(image.save(FieldPath(name), "BMP"));
    }
    void ChooseType(TBLKSourceType type) { form->SourceButtons->button(int(type))->click(); }
    // Go, with the save dialog answered by a name in the folder; true when
    // a background was written there and reads back.
    bool GoInto(const char* name, TBLKFile& background) {
        Dialogs().QueuePath(FieldPath(name));
        form->Button1->click();
        TDiagnostics diagnostics;
        return background.Load(Path(name), diagnostics);
    }

private slots:
    void init() {
        StartSession();
        Session().SetBackgroundsDirectory(Path("Backgrounds/"));
        form = std::make_unique<TBLKCreatorForm>(Session());
        form->show();
    }
    void cleanup() {
        form.reset();
        EndSession();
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
        for (const TCase& c : cases) {
            ChooseType(c.type);
            QCOMPARE(form->RadioGroup2->isEnabled(), c.options);
            QCOMPARE(form->height(), c.height);
            QCOMPARE(form->SpinEdit1->isVisible(), c.blockFields);
            QCOMPARE(form->SpinEdit2->isVisible(), c.blockFields);
            QCOMPARE(form->Edit2->isVisible(), c.paletteField);
            form->Button3->click();
            QCOMPARE(Dialogs().calls.last().filter, c.filter);
        }
    }

    void goIsEnabledOnlyForAnExistingFile() {
        SaveBitmap("a.bmp", 128, 128);
        for (auto [text, enabled] :
             {std::pair{QString(), false}, std::pair{FieldPath("nope.bmp"), false},
              std::pair{FieldPath("a.bmp"), true}, std::pair{FieldPath(""), false}}) {
            form->Edit1->setText(text);
            QCOMPARE(form->Button1->isEnabled(), enabled);
        }
        // The browse button's choice goes into the field.
        Dialogs().QueuePath(FieldPath("a.bmp"));
        form->Button3->click();
        QCOMPARE(form->Edit1->text(), FieldPath("a.bmp"));
        QVERIFY(form->Button1->isEnabled());
    }

    void goConvertsIntoTheChosenFileAndCloses() {
        SaveBitmap("a.bmp", 256, 256);
        form->Edit1->setText(FieldPath("a.bmp"));
        form->FormatButtons->button(1)->click();
        Dialogs().QueuePath(FieldPath("out"));
        form->Button1->click();
        QCOMPARE(Dialogs().calls.size(), 1);
        QCOMPARE(Dialogs().calls[0].filter,
                 QString("Background Files (*.blk)|*.blk|All Files (*.*)|*.*"));
        QCOMPARE(Dialogs().calls[0].defaultExt, QString("blk"));
        QCOMPARE(Dialogs().calls[0].initialDir, FieldPath("Backgrounds/"));
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QVERIFY(!form->isVisible());
        TBLKFile background;
        TDiagnostics diagnostics;
        QVERIFY(background.Load(Path("out.blk"), diagnostics));
        QVERIFY(background.Is565);
        QCOMPARE(background.BlocksWide, 2);
        QCOMPARE(background.BlocksHigh, 2);
        QVERIFY(Sink().messages.empty());
    }

    void goReportsARefusalAndStillCloses() {
        SaveBitmap("odd.bmp", 256, 200);
        form->Edit1->setText(FieldPath("odd.bmp"));
        Dialogs().QueuePath(FieldPath("out.blk"));
        form->Button1->click();
        QVERIFY(OneMessageContaining(Sink(), "multiples of 128"));
        QVERIFY(!FileExists(Path("out.blk")));
        QVERIFY(!form->isVisible());

        // A cancelled save dialog converts nothing.
        form->show();
        Dialogs().QueuePath("");
        form->Button1->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(Sink().messages.size(), size_t(1));
    }

    void setOfBlocksTakesTheGridFromTheFields() {
        WriteFileBytes(Path("blocks.s16"),
                       S16Bytes(0, std::vector<TFixtureFrame>(6, SolidFrame(128, 128, 3))));
        ChooseType(TBLKSourceType::S16Blocks);
        form->Edit1->setText(FieldPath("blocks.s16"));
        form->SpinEdit1->setValue(3);
        form->SpinEdit2->setValue(2);
        TBLKFile background;
        QVERIFY(GoInto("grid.blk", background));
        QCOMPARE(background.BlocksWide, 3);
        QCOMPARE(background.BlocksHigh, 2);
    }

    void creaturesOneBackgroundFindsItsPalette() {
        WriteFileBytes(Path("back.spr"),
                       SPRBytes(std::vector<TFixtureSPRFrame>(464, SolidSPRFrame(144, 150, 2))));
        WriteFileBytes(Path("PALETTE.DTA"), PaletteBytes());
        ChooseType(TBLKSourceType::C1Sprite);
        form->Edit1->setText(FieldPath("back.spr"));
        QCOMPARE(form->Edit2->text(), FieldPath("PALETTE.DTA"));
        TBLKFile background;
        QVERIFY(GoInto("c1.blk", background));
        QCOMPARE(background.BlocksWide, 66);
        QCOMPARE(background.BlocksHigh, 10);
        QVERIFY(!background.Is565);
        QVERIFY(!form->ProgressBar1->isHidden());
        QCOMPARE(form->ProgressBar1->value(), 660);
        QVERIFY(Sink().messages.empty());
    }

    // A palette the user chose is the one used: naming the sprite after it
    // does not swap in the palette.dta beside the sprite, while one found
    // there gives way to the one beside the next sprite named.
    void aPaletteChosenIsKeptWhenTheSpriteIsNamed() {
        std::filesystem::create_directories(Path("a"));
        std::filesystem::create_directories(Path("b"));
        for (const char* folder : {"a/", "b/"}) {
            WriteFileBytes(Path(folder) + "back.spr", SPRBytes({SolidSPRFrame(1, 1, 2)}));
            WriteFileBytes(Path(folder) + "palette.dta", PaletteBytes());
        }
        WriteFileBytes(Path("mine.dta"), PaletteBytes());
        ChooseType(TBLKSourceType::C1Sprite);
        form->Edit1->setText(FieldPath("a/back.spr"));
        QCOMPARE(form->Edit2->text(), FieldPath("a/palette.dta"));
        form->Edit1->setText(FieldPath("b/back.spr"));
        QCOMPARE(form->Edit2->text(), FieldPath("b/palette.dta"));
        Dialogs().QueuePath(FieldPath("mine.dta"));
        form->Button4->click();
        QCOMPARE(form->Edit2->text(), FieldPath("mine.dta"));
        form->Edit1->setText(FieldPath("a/back.spr"));
        QCOMPARE(form->Edit2->text(), FieldPath("mine.dta"));
    }

    void showRunsTheDialogModally() {
        QVERIFY(OpenMainWindow());
        QString shown;
        Dialogs().onModal = [&](QDialog& dialog) {
            shown = dialog.windowTitle();
            return int(QDialog::Rejected);
        };
        ShowBLKCreator(Main());
        QCOMPARE(shown, QString("BLK Creation"));
    }
};

QTEST_MAIN(BLKCreatorTest)
#include "BLKCreatorTest.moc"
