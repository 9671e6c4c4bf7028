#include "graphics/ui/SpriteViewer.h"
#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/SpriteFile.h"
#include "shell/ui/DocumentKinds.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QtTest>

#include <filesystem>

class SpriteViewerTest : public TWindowTest {
    Q_OBJECT
private:
    // Two 5-6-5 frames: 3 x 2 with a transparent corner, and 1 x 1.
    std::string BallFile() {
        TSprite sprite;
        sprite.Format = TSpriteFormat::C16;
        sprite.Is565 = true;
        TS16Frame first, second;
        first.Width = 3, first.Height = 2, first.Is565 = true;
        first.Pixels = {0, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234};
        second.Width = 1, second.Height = 1, second.Is565 = true;
        second.Pixels = {0x4321};
        sprite.Frames16 = {first, second};
        std::string path = Path("ball.c16"), problem;
        if (!SaveSprite(sprite, path, problem))
            qFatal("%s", problem.c_str());
        return path;
    }
    TSpriteViewerForm* OpenViewer(const std::string& path) {
        return OpenDocument<TSpriteViewerForm>(path);
    }
    void MoveMouse(TSpriteViewerForm* form, QPoint canvasPoint) {
        SendMouse(*form->Canvas1, QEvent::MouseMove, canvasPoint);
    }

private slots:
    void initTestCase() {
        QVERIFY(OpenMainWindow());
        RegisterSpriteViewer(Session());
    }
    void cleanupTestCase() { EndSession(); }
    void init() { BeginTest(); }
    void cleanup() { EndTest(); }

    void showsEveryFrameTheSelectedOneLargeAndThePixelUnderTheMouse() {
        TSpriteViewerForm* form = OpenViewer(BallFile());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Sprite Viewer - ball.c16"));
        QVERIFY(!form->CanSave());
        QCOMPARE(form->FrameList1->count(), 2);
        QCOMPARE(form->FrameList1->item(0)->text(), QString("0\n3 x 2"));
        QCOMPARE(form->CurrentFrame(), 0);
        QCOMPARE(form->Canvas1->size(), QSize(12, 8)); // 4x to start with

        form->SetZoom(8);
        QCOMPARE(form->Canvas1->size(), QSize(24, 16));
        form->SetZoom(20);
        QCOMPARE(form->Canvas1->Zoom(), 8);
        form->SetZoom(0);
        QCOMPARE(form->Canvas1->Zoom(), 1);

        form->SetZoom(4);
        MoveMouse(form, QPoint(4 * 2 + 1, 4 * 1 + 2)); // pixel (2, 1)
        QVERIFY2(form->StatusBar1->currentMessage().contains("(2, 1) = 0x1234"),
                 qPrintable(form->StatusBar1->currentMessage()));
        QVERIFY(form->StatusBar1->currentMessage().startsWith("C16 5-6-5, 2 frames"));
        MoveMouse(form, QPoint(1, 1));
        QVERIFY(form->StatusBar1->currentMessage().contains("= 0x0000 (transparent)"));

        // The large frame: transparent pixels show the checkerboard, the
        // others their colour, each enlarged without smoothing.
        QImage shown = form->Canvas1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.pixel(5, 1), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(7, 3), qRgb(255, 0, 0));
        QVERIFY(qGray(shown.pixel(1, 1)) > 120 && qGray(shown.pixel(1, 1)) < 230);

        form->SelectFrame(1);
        QCOMPARE(form->Canvas1->size(), QSize(4, 4));
        QVERIFY(form->StatusBar1->currentMessage().contains("frame 1: 1 x 1"));
    }

    void exportsFramesAndSavesInAnotherFormat() {
        TScriptedDialogService dialogs(Session());
        TSpriteViewerForm* form = OpenViewer(BallFile());
        QVERIFY(form);
        dialogs.QueuePath(QString::fromStdString(Path("out.png")));
        form->ExportAllFrames1Click();
        QImage first(QString::fromStdString(Path("out_000.png")));
        QCOMPARE(first.size(), QSize(3, 2));
        QCOMPARE(qAlpha(first.pixel(0, 0)), 0);
        QCOMPARE(first.pixel(1, 0), qRgb(255, 0, 0));
        QVERIFY(QFile::exists(QString::fromStdString(Path("out_001.png"))));

        dialogs.QueuePath(QString::fromStdString(Path("copy.s16")));
        form->SaveAsSprite1Click();
        TSprite copy;
        TDiagnostics diagnostics;
        QVERIFY(LoadSprite(Path("copy.s16"), copy, diagnostics));
        QCOMPARE(copy.Format, TSpriteFormat::S16);
        QVERIFY(copy.Is565);
        QCOMPARE(copy.FrameCount(), size_t(2));
        for (int x = 0; x < 3; ++x)
            QCOMPARE(copy.PixelValue(0, x, 1), form->Sprite().PixelValue(0, x, 1));

        // A cancelled dialog writes nothing.
        form->ExportFrame1Click();
        QCOMPARE(dialogs.calls.size(), 3);
        QVERIFY(Sink().messages.empty());
    }

    // A sprite may hold empty frames: they are kept when it is saved in
    // another format, and their missing pictures are told of.
    void emptyFramesAreKeptAndToldOf() {
        TSprite sprite;
        sprite.Format = TSpriteFormat::S16;
        sprite.Is565 = true;
        TS16Frame one, empty, two;
        one.Width = 2, one.Height = 1, one.Is565 = true, one.Pixels = {0xF800, 0x001F};
        empty.Is565 = true;
        two.Width = 1, two.Height = 1, two.Is565 = true, two.Pixels = {0x07E0};
        sprite.Frames16 = {one, empty, two};
        std::string problem;
        QVERIFY(SaveSprite(sprite, Path("gap.s16"), problem));
        TSpriteViewerForm* form = OpenViewer(Path("gap.s16"));
        QVERIFY(form);
        QCOMPARE(form->FrameList1->count(), 3);

        for (const char* name : {"gap.c16", "gap2.s16"}) {
            Dialogs().QueuePath(FromNativePath(Path(name)));
            form->SaveAsSprite1Click();
            QVERIFY(Sink().messages.empty());
            TSprite copy;
            TDiagnostics diagnostics;
            QVERIFY(LoadSprite(Path(name), copy, diagnostics));
            QCOMPARE(copy.FrameCount(), size_t(3));
            QCOMPARE(copy.FrameSize(1), QSize(0, 0));
            QCOMPARE(copy.PixelValue(2, 0, 0), form->Sprite().PixelValue(2, 0, 0));
        }

        Dialogs().QueuePath(FromNativePath(Path("gap.png")));
        form->ExportAllFrames1Click();
        QVERIFY(QFile::exists(FromNativePath(Path("gap_000.png"))));
        QVERIFY(!QFile::exists(FromNativePath(Path("gap_001.png"))));
        QVERIFY(QFile::exists(FromNativePath(Path("gap_002.png"))));
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text,
                 std::string("No picture was written for the empty frames: 1."));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Information);
    }

    // A name is text, never a pattern: "%1" in it gives no frame the file of
    // another.
    void everyFrameGetsAFileOfItsOwnWhateverTheNameHolds() {
        TSpriteViewerForm* form = OpenViewer(BallFile());
        QVERIFY(form);
        Dialogs().QueuePath(FromNativePath(Path("a%1b%2.png")));
        form->ExportAllFrames1Click();
        QCOMPARE(QImage(FromNativePath(Path("a%1b%2_000.png"))).size(), QSize(3, 2));
        QCOMPARE(QImage(FromNativePath(Path("a%1b%2_001.png"))).size(), QSize(1, 1));
        QVERIFY(Sink().messages.empty());
    }

    // File names are the file system's own bytes, not 8-bit text.
    void aSpriteNamedOutsideASCIIOpensAndIsWrittenUnderTheNameChosen() {
        const std::string named = Path("B\xC3\xA4lle.c16");
        std::filesystem::rename(BallFile(), named);
        TSpriteViewerForm* form = OpenViewer(named);
        QVERIFY(form);
        QCOMPARE(form->FrameList1->count(), 2);

        Dialogs().QueuePath(FromNativePath(Path("Bild-\xC3\xB6.png")));
        form->ExportFrame1Click();
        QCOMPARE(QImage(FromNativePath(Path("Bild-\xC3\xB6.png"))).size(), QSize(3, 2));
        Dialogs().QueuePath(FromNativePath(Path("Kopie-\xC3\xBC.s16")));
        form->SaveAsSprite1Click();
        TSprite copy;
        TDiagnostics diagnostics;
        QVERIFY(LoadSprite(Path("Kopie-\xC3\xBC.s16"), copy, diagnostics));
        QCOMPARE(copy.FrameCount(), size_t(2));
        QVERIFY(Sink().messages.empty());
        QCOMPARE(std::distance(std::filesystem::directory_iterator(Dir().Path()),
                               std::filesystem::directory_iterator()),
                 3);
    }

    // The dialog asked about NAME.png, which is not written; the frames'
    // own files are asked about when they hold something else.
    void exportingEveryFrameAsksBeforeReplacingOtherFrameFiles() {
        TSpriteViewerForm* form = OpenViewer(BallFile());
        QVERIFY(form);
        WriteBytes(Path("out_001.png"), "mine");
        Dialogs().QueuePath(FromNativePath(Path("out.png")));
        Sink().QueueAnswer(TMessageAnswer::No);
        form->ExportAllFrames1Click();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
        QVERIFY(Sink().messages[0].text.find("\"out_001.png\"") != std::string::npos);
        QVERIFY(Sink().messages[0].text.find("out_000") == std::string::npos);
        QCOMPARE(ReadBytes(Path("out_001.png")), std::string("mine"));
        QVERIFY(!std::filesystem::exists(Path("out_000.png")));

        Dialogs().QueuePath(FromNativePath(Path("out.png")));
        Sink().QueueAnswer(TMessageAnswer::Yes);
        form->ExportAllFrames1Click();
        QCOMPARE(QImage(FromNativePath(Path("out_001.png"))).size(), QSize(1, 1));
        QVERIFY(std::filesystem::exists(Path("out_000.png")));

        // The same frames again replace nothing that holds something else.
        Sink().messages.clear();
        Dialogs().QueuePath(FromNativePath(Path("out.png")));
        form->ExportAllFrames1Click();
        QVERIFY(Sink().messages.empty());
    }

    // A disk that fills while the frames are written leaves every file as it
    // was, and the message names the frame that did not fit and why.
    void exportingEveryFrameToAFullDiskSaysWhichFrameFailed() {
        TSpriteViewerForm* form = OpenViewer(BallFile());
        QVERIFY(form);
        WriteBytes(Path("out_001.png"), "mine");
        const std::vector<std::string> before = FolderEntries(Dir().Path());
        Dialogs().QueuePath(FromNativePath(Path("out.png")));
        Sink().QueueAnswer(TMessageAnswer::Yes); // replace out_001.png
        {
            TFileSizeLimit full(20);
            form->ExportAllFrames1Click();
        }
        QCOMPARE(Sink().messages.size(), size_t(2));
        const std::string& told = Sink().messages[1].text;
        QVERIFY2(told.find("\"" + Path("out_000.png") + "\": File too large") != std::string::npos,
                 told.c_str());
        QVERIFY2(told.find("Nothing was written") != std::string::npos, told.c_str());
        QCOMPARE(Sink().messages[1].icon, TMessageIcon::Error);
        QCOMPARE(FolderEntries(Dir().Path()), before);
        QCOMPARE(ReadBytes(Path("out_001.png")), std::string("mine"));
    }

    // The frames after a fault are not there to save: writing over the
    // sprite's own file asks first, another file does not.
    void savingASpriteThatLoadedInPartOverItsFileAsks() {
        const std::string whole = ReadBytes(BallFile());
        const std::string cut = whole.substr(0, whole.size() - 4);
        WriteBytes(Path("ball.c16"), cut);
        TSpriteViewerForm* form = OpenViewer(Path("ball.c16"));
        QVERIFY(form);
        QCOMPARE(form->FrameList1->count(), 1);
        Sink().messages.clear();

        // By its name or by a link to it.
        std::filesystem::create_hard_link(Path("ball.c16"), Path("link.c16"));
        for (const char* name : {"ball.c16", "link.c16"}) {
            Sink().messages.clear();
            Dialogs().QueuePath(FromNativePath(Path(name)));
            Sink().QueueAnswer(TMessageAnswer::No);
            form->SaveAsSprite1Click();
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
            QCOMPARE(ReadBytes(Path("ball.c16")), cut);
        }

        Sink().messages.clear();
        Dialogs().QueuePath(FromNativePath(Path("other.c16")));
        form->SaveAsSprite1Click();
        QVERIFY(Sink().messages.empty());
        QVERIFY(std::filesystem::exists(Path("other.c16")));

        Dialogs().QueuePath(FromNativePath(Path("ball.c16")));
        Sink().QueueAnswer(TMessageAnswer::Yes);
        form->SaveAsSprite1Click();
        QCOMPARE(ReadBytes(Path("ball.c16")), ReadBytes(Path("other.c16")));
    }

    // Saved over its own file after another program wrote it, the sprite asks
    // first, as the other windows' saves do.
    void savingOverItsFileChangedSinceAsks() {
        TSpriteViewerForm* form = OpenViewer(BallFile());
        QVERIFY(form);
        WriteBytes(Path("ball.c16"), "painted since");
        // No keeps the other program's file; after Yes the file is the
        // viewer's own, and saving it again asks nothing.
        const struct {
            bool asked;
            TMessageAnswer answer;
            bool kept;
        } steps[] = {{true, TMessageAnswer::No, true},
                     {true, TMessageAnswer::Yes, false},
                     {false, TMessageAnswer::Yes, false}};
        for (const auto& step : steps) {
            Sink().Clear();
            if (step.asked)
                Sink().QueueAnswer(step.answer);
            Dialogs().QueuePath(FromNativePath(Path("ball.c16")));
            form->SaveAsSprite1Click();
            std::vector<std::string> questions;
            for (const TRecordedMessage& m : Sink().messages)
                if (m.buttons == TMessageButtons::YesNo)
                    questions.push_back(m.text);
            QCOMPARE(questions.size(), size_t(step.asked ? 1 : 0));
            QCOMPARE(Sink().messages.size(), questions.size());
            if (step.asked)
                QVERIFY(questions[0].find("changed by another program") != std::string::npos);
            QCOMPARE(ReadBytes(Path("ball.c16")) == "painted since", step.kept);
        }
    }

    // Without palette.dta an SPR sprite shows the greys of its indices, which
    // are not its colours.
    void anSPRSpriteWithoutItsPaletteIsSavedIn16BitsOnlyAsked() {
        const std::string spr = SPRBytes({SolidSPRFrame(2, 2, 70)});
        const std::string question =
            "This SPR sprite takes its colours from the game's palette.dta, and there is none "
            "beside it: saved as C16, its pixels would be the greys shown for their indices. "
            "Save it in grey anyway?";
        const struct {
            const char* folder;
            bool palette;
            TMessageAnswer answer;
            std::vector<std::string> asked;
            int saved; // the 5-6-5 pixel saved; 0: nothing saved
        } cases[] = {
            {"grey-no", false, TMessageAnswer::No, {question}, 0},
            {"grey-yes", false, TMessageAnswer::Yes, {question}, 8 << 11 | 17 << 5 | 8},
            {"coloured", true, TMessageAnswer::No, {}, 31 << 11 | 0 << 5 | 3},
        };
        for (const auto& c : cases) {
            const std::string folder = Path(c.folder);
            std::filesystem::create_directories(folder);
            WriteBytes(folder + "/dog.spr", spr);
            if (c.palette)
                WriteBytes(folder + "/palette.dta", PaletteBytes());
            TSpriteViewerForm* form = OpenViewer(folder + "/dog.spr");
            QVERIFY(form);
            Sink().Clear();
            Sink().QueueAnswer(c.answer);
            Dialogs().QueuePath(FromNativePath(folder + "/dog.c16"));
            form->SaveAsSprite1Click();
            std::vector<std::string> texts;
            for (const TRecordedMessage& m : Sink().messages)
                texts.push_back(m.text);
            QCOMPARE(texts, c.asked);
            QCOMPARE(std::filesystem::exists(folder + "/dog.c16"), c.saved != 0);
            if (c.saved == 0)
                continue;
            TSprite saved;
            TDiagnostics diagnostics;
            QVERIFY(LoadSprite(folder + "/dog.c16", saved, diagnostics));
            QCOMPARE(saved.PixelValue(0, 1, 1), c.saved);
        }
    }

    // Saved in a format of the same pixel size, a sprite keeps its pixel
    // values: the test palette gives indices 70, 134 and 198 one colour, and
    // bit 15 of a 5-5-5 value shows in no colour.
    void savingInAFormatOfTheSamePixelSizeKeepsEveryValue() {
        const std::string folder = Path("same");
        std::filesystem::create_directories(folder);
        WriteBytes(folder + "/palette.dta", PaletteBytes());
        WriteBytes(folder + "/dog.spr", SPRBytes({{3, 1, {70, 134, 198}}}));
        TS16Frame wide;
        wide.Width = 2, wide.Height = 1, wide.Pixels = {0x8000 | 0x7C00, 0x8001};
        TSprite s16;
        s16.Format = TSpriteFormat::S16;
        s16.Frames16 = {wide};
        std::string problem;
        QVERIFY(SaveSprite(s16, folder + "/top.s16", problem));
        const struct {
            const char* from;
            const char* to;
        } cases[] = {{"dog.spr", "dog2.spr"}, {"top.s16", "top.c16"}, {"top.s16", "top2.s16"}};
        for (const auto& c : cases) {
            TSprite before, after;
            TDiagnostics diagnostics;
            QVERIFY(LoadSprite(folder + "/" + c.from, before, diagnostics));
            TSpriteViewerForm* form = OpenViewer(folder + "/" + c.from);
            QVERIFY(form);
            Sink().Clear();
            Dialogs().QueuePath(FromNativePath(folder + "/" + c.to));
            form->SaveAsSprite1Click();
            QVERIFY(Sink().messages.empty());
            QVERIFY(LoadSprite(folder + "/" + c.to, after, diagnostics));
            QCOMPARE(after.Is565, before.Is565);
            QCOMPARE(after.FrameCount(), size_t(1));
            for (int x = 0; x < after.FrameSize(0).width(); ++x)
                QCOMPARE(after.PixelValue(0, x, 0), before.PixelValue(0, x, 0));
        }
    }

    void everySampleSpriteOpens() {
        std::string samples = SamplesDir();
        if (samples.empty())
            QSKIP("no sample sprites on this machine");
        for (const char* folder : {"c16", "s16", "spr"}) {
            for (const auto& entry :
                 std::filesystem::directory_iterator(samples + "/samples/" + folder)) {
                TSpriteViewerForm* form = OpenViewer(entry.path().string());
                QVERIFY2(form, entry.path().c_str());
                QVERIFY(form->FrameList1->count() > 0);
                QVERIFY(!form->Canvas1->size().isEmpty());
            }
        }
        QVERIFY(Sink().messages.empty());
    }

    void aDamagedSpriteWithNothingReadableOpensNoWindow() {
        std::string ignored;
        QVERIFY(WriteFileAtomically(Path("bad.c16"), "xx", ignored));
        int before = Main().MdiArea()->subWindowList().size();
        OpenFileByExtension(Main(), QString::fromStdString(Path("bad.c16")));
        QCOMPARE(Main().MdiArea()->subWindowList().size(), before);
        QCOMPARE(Sink().messages.size(), size_t(1));
    }
};

QTEST_MAIN(SpriteViewerTest)
#include "SpriteViewerTest.moc"
