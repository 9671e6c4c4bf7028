// The package editor driven through its real widgets: opening PRAY and COB
// packages, the block list and its source text, renaming, extracting and
// saving, with message boxes and file dialogs answered through the services.
#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "base/ProductInfo.h"
#include "graphics/SpriteFormats.h"
#include "graphics/ui/SpritePreview.h"
#include "packages/AgentClasses.h"
#include "packages/DescribePackage.h"
#include "packages/PRAYSourceJobs.h"
#include "packages/PackageBytes.h"
#include "packages/ZlibOneShot.h"
#include "packages/ui/BlockListView.h"
#include "packages/ui/PackageBlockIcons.h"
#include "packages/ui/unitPRAYDecompiler.h"
#include "shell/ui/DocumentKinds.h"
#include "support/TestPaths.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

namespace {

const char* const kIncompleteNotice =
    "Part of this package could not be read. Saving it will write only the blocks listed here, "
    "as they were read, and drop the rest.";

std::string Compressed(const std::string& data) {
    std::string packed;
    CompressWhole(data, packed);
    return packed;
}

// A tagged block, a compressed file block and a block of a type no one knows.
std::string ThreeBlockPackage() {
    const std::string file = Compressed(std::string(600, 'q'));
    return "PRAY" +
           PrayBlockBytes("AGNT", "Ball",
                          TagPayload({{"Agent Type", 0}, {"Script Count", 1}},
                                     {{"Script 1", "inst\r\nendm\r\n"}})) +
           PrayBlockBytes("FILE", "ball.c16", file, static_cast<uint32_t>(file.size()), 600, 1) +
           PrayBlockBytes("ZZZZ", "odd", "??");
}

std::string CobPackage() {
    TByteWriter auth;
    auth.Bytes(std::string("\x01\x02\xD0\x07\x03\x04", 6));
    for (const char* text : {"Ann", "ann@example.org", "example.org", "none"})
        auth.Bytes(Cob2String(text));
    TByteWriter file;
    file.U16(2);
    file.U32(0);
    file.U32(3);
    file.Bytes(Cob2String("fish.s16"));
    file.Bytes("abc");
    return "cob2" + Cob2Block("auth", auth.Take()) + Cob2Block("file", file.Take());
}

// A 5-6-5 C16 whose first frame is width x height of the value, but for a
// transparent top left pixel; a 7 x 7 frame follows.
std::string C16Bytes(uint16_t width, uint16_t height, uint16_t value) {
    TC16File c16;
    c16.Is565 = true;
    for (QSize size : {QSize(width, height), QSize(7, 7)}) {
        TS16Frame frame;
        frame.Width = uint16_t(size.width());
        frame.Height = uint16_t(size.height());
        frame.Is565 = true;
        frame.Pixels.assign(frame.PixelCount(), value);
        frame.Pixels[0] = 0;
        c16.Frames.push_back(frame);
    }
    std::string problem;
    return c16.SaveToBytes(problem);
}

std::string SPRFileBytes(uint8_t index) {
    TSPRFrame frame;
    frame.Width = 4;
    frame.Height = 6;
    frame.Pixels.assign(frame.PixelCount(), index);
    std::string problem;
    return SPRBytes({frame}, problem);
}

QStringList HeaderLines(const QString& fileName, const QString& kind) {
    return {"(-",
            " " + kind,
            " Generated from " + fileName + " by OrvoPRAY",
            QString(" ") + kMakerWebAddress,
            "-)",
            "",
            "\"en-gb\" # Targetted for british :) (US english etc)",
            ""};
}

QImage IconImage(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

} // namespace

class PRAYDecompilerTest : public TWindowTest {
    Q_OBJECT
private:
    TPRAYDecompilerForm* OpenPackage(const std::string& name, const std::string& bytes) {
        WriteBytes(Path(name), bytes);
        return OpenDocument<TPRAYDecompilerForm>(Path(name));
    }
    static void Select(TPRAYDecompilerForm& form, int row) {
        form.ListView1->setCurrentRow(row);
        QCoreApplication::processEvents();
    }
    // Types the text into the in-place editor of the row's label.
    static bool Rename(TPRAYDecompilerForm& form, int row, const QString& text) {
        form.ListView1->setCurrentRow(row);
        form.ListView1->setFocus();
        QTest::keyClick(form.ListView1, Qt::Key_F2);
        auto* editor = form.ListView1->findChild<QLineEdit*>();
        if (!editor || !editor->isVisible())
            return false;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits from a queued call and deletes the editor later.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
    // The main File menu's item of that name, as the menu shows it now.
    QAction* FileMenuItem(const char* name) const {
        auto* menu = Main().findChild<QMenu*>("File1");
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const TRecordedMessage& m : Sink().messages)
            texts.push_back(m.text);
        return texts;
    }

private slots:
    void initTestCase() {
        QVERIFY(OpenMainWindow());
        RegisterPackageEditor(Session());
    }
    void cleanupTestCase() { EndSession(); }
    void init() { BeginTest(); }
    void cleanup() { EndTest(); }

    void registersTheSixPackageKindsInOrder() {
        QStringList extensions;
        for (const TDocumentKind& kind : Kinds().Kinds())
            extensions << kind.extension + "=" + kind.editorName;
        QCOMPARE(extensions,
                 QStringList({"agent=PRAY Editor", "agents=PRAY Editor", "family=PRAY Editor",
                              "creature=PRAY Editor", "blueprint=PRAY Editor", "cob=COB Editor"}));
        QCOMPARE(Kinds().OpenFilterText(),
                 QString("COB Files (*.cob)|*.cob|PRAY Blueprint Files (*.blueprint)|*.blueprint|"
                         "PRAY Creature Files (*.creature)|*.creature|PRAY Family Files "
                         "(*.family)|*.family|PRAY Agent(s) Files (*.agents)|*.agents|PRAY Agent "
                         "Files (*.agent)|*.agent|All Files (*.*)|*.*"));
    }

    void newIsUntitledWithMessage13() {
        QVERIFY(NewDocumentOfKind(Main(), "agent"));
        auto* form = qobject_cast<TPRAYDecompilerForm*>(Main().ActiveChildForm());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Untitled - PRAY Decompiler"));
        QCOMPARE(form->ListView1->count(), 0);
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text, NumberedMessageText(13));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        Sink().messages.clear();
        form->Save();
        QCOMPARE(MessageTexts(), std::vector<std::string>{"This window holds no package to save."});

        // Save All has nothing to save in it, and says nothing about it,
        // while it saves the other windows.
        TPRAYDecompilerForm* other = OpenPackage("other.cob", CobPackage());
        QVERIFY(other);
        std::filesystem::remove(Path("other.cob"));
        Sink().messages.clear();
        Main().SaveAllCommand();
        Main().SaveAllCommand();
        QVERIFY(Sink().messages.empty());
        QCOMPARE(ReadBytes(Path("other.cob")), CobPackage());
        QVERIFY(Dialogs().CallsOf(TDialogCall::Save).isEmpty());
        QCOMPARE(form->windowTitle(), QString("Untitled - PRAY Decompiler"));
    }

    void praySourceOfEachBlockAndTheExtractButton() {
        TPRAYDecompilerForm* form = OpenPackage("Ball.AGENT", ThreeBlockPackage());
        QVERIFY(form);
        QVERIFY(form->PRAYMode());
        QCOMPARE(form->windowTitle(), QString("OrvoPRAY - [Ball.AGENT]"));
        QCOMPARE(Texts(*form->ListView1), QStringList({"Ball", "ball.c16", "odd"}));
        QVERIFY(!form->Button1->isEnabled() && !form->Button2->isEnabled());
        QVERIFY(Sink().messages.empty());
        const QStringList header = HeaderLines("Ball.AGENT", "CEngine PRAY File");
        const struct {
            int row;
            QStringList lines;
            bool extract;
            TBlockIconKind icon;
        } cases[] = {
            {0,
             {"group AGNT \"Ball\"", "\"Agent Type\" 0", "\"Script Count\" 1",
              "\"Script 1\" \"inst", "endm", "\""},
             false,
             TBlockIconKind::Tagged},
            {1,
             {"group FILE \"ball.c16\"", "# this block was compressed",
              "# file block - use Extract button to extract"},
             true,
             TBlockIconKind::File},
            {2,
             {"group ZZZZ \"odd\"", "# unknown block type, data may be missing"},
             false,
             TBlockIconKind::Unknown},
        };
        for (const auto& c : cases) {
            Select(*form, c.row);
            QCOMPARE(form->Memo1->toPlainText(), (header + c.lines).join('\n'));
            QCOMPARE(form->Button1->isEnabled(), c.extract);
            QCOMPARE(IconImage(form->ListView1->item(c.row)->icon()), IconImage(BlockIcon(c.icon)));
        }
        // Going back to a tagged block disables Extract again.
        Select(*form, 1);
        Select(*form, 0);
        QVERIFY(!form->Button1->isEnabled());
        QVERIFY(form->Memo1->isReadOnly());
        QCOMPARE(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(form->ListView1->width(), 127);
        QCOMPARE(form->ListView1->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(form->ListView1->palette().color(QPalette::Text), QColor(Qt::white));
    }

    // A script copied out of a block's source keeps its no-break spaces
    // (0xA0 in the package), so that pasted into a script it is the same.
    void copyingABlocksSourceKeepsEveryCharacter() {
        const std::string tags = TagPayload({}, {{"Script 1", "sets va00 \"a\xa0"
                                                              "b\""}});
        TPRAYDecompilerForm* form =
            OpenPackage("nbsp.agent", "PRAY" + PrayBlockBytes("AGNT", "Ball", tags));
        QVERIFY(form);
        Select(*form, 0);
        form->Memo1->selectAll();
        form->Memo1->copy();
        QVERIFY(QApplication::clipboard()->text().contains(QString("\"a") + QChar(0xA0) + "b\""));
    }

    void everyBlockKindHasItsOwnIcon() {
        const TBlockIconKind kinds[] = {TBlockIconKind::Tagged,   TBlockIconKind::File,
                                        TBlockIconKind::CobAgent, TBlockIconKind::CobAuthor,
                                        TBlockIconKind::CobFile,  TBlockIconKind::Unknown};
        QList<QImage> images;
        for (TBlockIconKind kind : kinds) {
            const QImage image = IconImage(BlockIcon(kind));
            QCOMPARE(image.size(), QSize(32, 32));
            QVERIFY(!images.contains(image));
            images << image;
        }
    }

    void spriteFileBlocksShowTheirFirstFrame() {
        const std::string c16 = C16Bytes(5, 3, 0xF800);
        const std::string package =
            "PRAY" + PrayBlockBytes("FILE", "Ball.C16", c16) +
            PrayBlockBytes("FILE", "notes.txt", c16) +
            PrayBlockBytes("FILE", "broken.c16", c16.substr(0, c16.size() - 4)) +
            PrayBlockBytes("FILE", "wide.c16", C16Bytes(200, 50, 0x07E0)) +
            PrayBlockBytes("FILE", "grey.spr", SPRFileBytes(200)) +
            PrayBlockBytes("AGNT", "Ball.c16", TagPayload({{"Agent Type", 0}}, {}));
        TPRAYDecompilerForm* form = OpenPackage("sprites.agents", package);
        QVERIFY(form);
        QVERIFY(Sink().messages.empty());
        const struct {
            int row;
            QSize size; // invalid: no preview
            QRgb colour;
            bool clearCorner; // the frame's transparent top left pixel
        } cases[] = {
            {0, {5, 3}, qRgb(255, 0, 0), true},      {1, {}, 0, false},
            {3, {96, 24}, qRgb(0, 255, 0), false},   {2, {}, 0, false},
            {4, {4, 6}, qRgb(200, 200, 200), false}, {5, {}, 0, false},
        };
        for (const auto& c : cases) {
            Select(*form, c.row);
            QCOMPARE(form->Preview->isHidden(), !c.size.isValid());
            if (!c.size.isValid())
                continue;
            const QImage shown = form->Preview->pixmap().toImage();
            QCOMPARE(shown.size(), c.size);
            QCOMPARE(qAlpha(shown.pixel(0, 0)) == 0, c.clearCorner);
            QCOMPARE(shown.pixel(c.size.width() - 1, c.size.height() - 1), c.colour);
            QVERIFY(form->Preview->width() <= TSpritePreview::kMaxSide);
        }
        // A damaged sprite gets no box each time it is selected.
        QVERIFY(Sink().messages.empty());
    }

    void cobBlocksShowTheirCaptionsAndRefuseRenaming() {
        TPRAYDecompilerForm* form = OpenPackage("fish.cob", CobPackage());
        QVERIFY(form);
        QVERIFY(!form->PRAYMode());
        QCOMPARE(Texts(*form->ListView1),
                 QStringList({"Author Information - [Ann]", "File Dependancy - [fish.s16]"}));
        Select(*form, 1);
        QCOMPARE(form->Memo1->toPlainText(),
                 (HeaderLines("fish.cob", "Creatures 2 COB File") +
                  QStringList{"group AUTH \"fish.s16\"", "\"FileType\" 2", "\"FileSize\" 3"})
                     .join('\n'));
        QVERIFY(!form->Button1->isEnabled());
        QCOMPARE(IconImage(form->ListView1->item(0)->icon()),
                 IconImage(BlockIcon(TBlockIconKind::CobAuthor)));
        QVERIFY(!Rename(*form, 0, "Other"));
        QCOMPARE(MessageTexts(),
                 std::vector<std::string>{"Sorry, you cannot edit block names of COB files."});
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QCOMPARE(Texts(*form->ListView1)[0], QString("Author Information - [Ann]"));
        QVERIFY(!form->Modified());
    }

    void renamingKeepsNamesBelow128CharactersAndAsksOnClosing() {
        TPRAYDecompilerForm* form = OpenPackage("ball.agent", ThreeBlockPackage());
        QVERIFY(form);
        Select(*form, 0);
        const char* const tooLong = "The length of a block name is restricted to 127 characters.";
        // A block without a name reads as the end of a damaged file, so the
        // blocks after it would be lost once saved.
        const char* const empty = "A block needs a name.";
        const struct {
            QString typed;
            QString label;
            const char* refusal;
        } cases[] = {
            {QString(127, 'n'), QString(127, 'n'), nullptr},
            {QString(128, 'm'), QString(127, 'n'), tooLong},
            {"Bouncy", "Bouncy", nullptr},
            {"", "Bouncy", empty},
        };
        for (const auto& c : cases) {
            Sink().messages.clear();
            QVERIFY(Rename(*form, 0, c.typed));
            QCOMPARE(Texts(*form->ListView1)[0], c.label);
            QCOMPARE(FromAnsi(form->PRAYFile()->Block(0).Name()), c.label);
            QCOMPARE(Sink().messages.size(), size_t(c.refusal ? 1 : 0));
            if (c.refusal) {
                QCOMPARE(Sink().messages[0].text, std::string(c.refusal));
                QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
            }
        }
        QVERIFY(form->Memo1->toPlainText().contains("group AGNT \"Bouncy\""));
        QVERIFY(form->Modified());
        // Closing asks, and Yes writes the new name.
        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::Yes);
        form->SubWindow()->close();
        QCoreApplication::processEvents();
        QCOMPARE(MessageTexts(),
                 std::vector<std::string>{"Do you want to save " +
                                          ToAnsi(FromNativePath(Path("ball.agent"))) + "?"});
        QVERIFY(Main().ChildForms().isEmpty());
        TPRAYFile saved;
        TDiagnostics diagnostics;
        QVERIFY(saved.LoadFromFile(Path("ball.agent"), diagnostics));
        QCOMPARE(saved.Block(0).Name(), std::string("Bouncy"));
        QCOMPARE(saved.Block(1).Name(), std::string("ball.c16"));
    }

    // A name still being typed when the window closes is a change to save:
    // closing went on without a question, and the name was lost.
    void closingWhileANameIsTypedAsksToSaveIt() {
        TPRAYDecompilerForm* form = OpenPackage("ball.agent", ThreeBlockPackage());
        QVERIFY(form);
        const auto typeUnfinished = [&form](const QString& text) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            form->ListView1->setCurrentRow(0);
            form->ListView1->setFocus();
            QTest::keyClick(form->ListView1, Qt::Key_F2);
            auto* editor = form->ListView1->findChild<QLineEdit*>();
            if (!editor || !editor->isVisible())
                return false;
            editor->setText(text);
            return true;
        };
        const std::vector<std::string> question = {
            "Do you want to save " + ToAnsi(FromNativePath(Path("ball.agent"))) + "?"};
        QVERIFY(typeUnfinished("Typed"));
        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::Cancel);
        form->SubWindow()->close();
        QCOMPARE(MessageTexts(), question);
        QCOMPARE(Main().ChildForms().size(), 1);
        QCOMPARE(Texts(*form->ListView1)[0], QString("Typed"));

        QVERIFY(typeUnfinished("Retyped"));
        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::Yes);
        form->SubWindow()->close();
        QCoreApplication::processEvents();
        QCOMPARE(MessageTexts(), question);
        QVERIFY(Main().ChildForms().isEmpty());
        TPRAYFile saved;
        TDiagnostics diagnostics;
        QVERIFY(saved.LoadFromFile(Path("ball.agent"), diagnostics));
        QCOMPARE(saved.Block(0).Name(), std::string("Retyped"));

        // Save and Save All, by a shortcut that leaves the name being typed.
        for (const char* name : {"Saved", "Saved All"}) {
            form = OpenPackage("ball.agent", ThreeBlockPackage());
            QVERIFY(form);
            QVERIFY(typeUnfinished(name));
            Sink().messages.clear();
            auto* command =
                Main().findChild<QAction*>(std::string(name) == "Saved" ? "Save1" : "SaveAll1");
            QVERIFY(command);
            command->trigger();
            QVERIFY(Sink().messages.empty());
            QVERIFY(!form->Modified());
            QVERIFY(saved.LoadFromFile(Path("ball.agent"), diagnostics));
            QCOMPARE(saved.Block(0).Name(), std::string(name));
            form->SubWindow()->close();
            QCoreApplication::processEvents();
            QVERIFY(Sink().messages.empty());
        }
    }

    void aNameThePackageCannotHoldIsAskedAboutBeforeRenaming() {
        TPRAYDecompilerForm* form = OpenPackage("ball.agent", ThreeBlockPackage());
        QVERIFY(form);
        const QString sun = QString::fromUtf8("Ball\u263A"), cafe = QString::fromUtf8("Caf\u00E9");
        const std::vector<std::string> question = {
            "The field \"block name\" holds a character that the package's 8-bit text cannot "
            "store; every such character will become \"?\". Rename anyway?"};
        const struct {
            QString typed;
            TMessageAnswer answer;
            std::vector<std::string> messages;
            std::string stored;
        } cases[] = {
            {sun, TMessageAnswer::Cancel, question, "Ball"},
            {cafe, TMessageAnswer::Ok, {}, "Caf\xE9"},
            {sun, TMessageAnswer::Ok, question, "Ball?"},
        };
        for (const auto& c : cases) {
            form->SetModified(false);
            Sink().Clear();
            Sink().QueueAnswer(c.answer);
            QVERIFY(Rename(*form, 0, c.typed));
            QCOMPARE(MessageTexts(), c.messages);
            for (const TRecordedMessage& m : Sink().messages)
                QCOMPARE(m.buttons, TMessageButtons::OkCancel);
            QCOMPARE(form->PRAYFile()->Block(0).Name(), c.stored);
            QCOMPARE(Texts(*form->ListView1)[0], FromAnsi(c.stored));
            QCOMPARE(form->Modified(), c.stored != "Ball");
        }
    }

    // A name typed without an extension was saved as it stood, and Orvo could
    // not open the file again.
    void saveAsProposesTheKindThePackageWasOpenedAs() {
        const struct {
            const char* opened;
            std::string bytes;
            const char* filter;
            const char* saved;
        } cases[] = {
            {"ball.AGENTS", ThreeBlockPackage(),
             "PRAY Agent(s) Files (*.agents)|*.agents|All Files (*.*)|*.*", "copy.agents"},
            {"fish.cob", CobPackage(), "COB Files (*.cob)|*.cob|All Files (*.*)|*.*", "copy.cob"},
        };
        for (const auto& c : cases) {
            TPRAYDecompilerForm* form = OpenPackage(c.opened, c.bytes);
            QVERIFY(form);
            Dialogs().calls.clear();
            Dialogs().QueuePath(FromNativePath(Path("copy")));
            QVERIFY(form->SaveAs());
            QCOMPARE(Dialogs().calls.size(), 1);
            QCOMPARE(Dialogs().calls[0].filter, QString(c.filter));
            QCOMPARE(ReadBytes(Path(c.saved)), c.bytes);
            auto* reopened = OpenDocument<TPRAYDecompilerForm>(Path(c.saved));
            QVERIFY(reopened);
            QCOMPARE(reopened->ListView1->count(), form->ListView1->count());
        }
    }

    void extractWritesTheDataUnderTheNameChosen() {
        TPRAYDecompilerForm* form =
            OpenPackage("two.agent", "PRAY" + PrayBlockBytes("FILE", "a.wav", "RIFFdata") +
                                         PrayBlockBytes("FILE", "../up.wav", "evil"));
        QVERIFY(form);
        Select(*form, 0);
        Dialogs().QueuePath(FromNativePath(Path("chosen.wav")));
        form->Button1->click();
        QCOMPARE(Dialogs().CallsOf(TDialogCall::Save).size(), 1);
        QCOMPARE(Dialogs().calls[0].fileName, QString("a.wav"));
        QCOMPARE(ReadBytes(Path("chosen.wav")), std::string("RIFFdata"));
        QVERIFY(Sink().messages.empty());

        // A name that leads out of a folder is not proposed.
        Select(*form, 1);
        Dialogs().QueuePath(QString());
        form->Button1->click();
        QCOMPARE(Dialogs().calls.last().fileName, QString());

        // A file that cannot be created is reported, and nothing is left behind.
        Select(*form, 0);
        Dialogs().QueuePath(FromNativePath(Path("missing/out.wav")));
        form->Button1->click();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QVERIFY(Sink().messages[0].text.find("out.wav") != std::string::npos);
        QVERIFY(Sink().messages[0].text.find("there is no folder \"" + Path("missing") + "\"") !=
                std::string::npos);
        QVERIFY(!FileExists(Path("missing/out.wav")));
    }

    // The package, by its name or a link, is not a block's to replace: the
    // window holds no more than the file once it is closed.
    void extractWritesNothingOverThePackage() {
        const std::string bytes = "PRAY" + PrayBlockBytes("FILE", "own.agent", "data");
        TPRAYDecompilerForm* form = OpenPackage("own.agent", bytes);
        QVERIFY(form);
        std::filesystem::create_hard_link(Path("own.agent"), Path("linked.wav"));
        Select(*form, 0);
        for (const char* name : {"own.agent", "linked.wav"}) {
            Sink().messages.clear();
            Dialogs().QueuePath(FromNativePath(Path(name)));
            form->Button1->click();
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
            QVERIFY(Sink().messages[0].text.find("is this package itself") != std::string::npos);
        }
        QCOMPARE(ReadBytes(Path("own.agent")), bytes);
    }

    // A package damaged throughout does not keep the user clicking OK.
    void aPackageWithAProblemInEveryBlockShowsAFewBoxes() {
        std::string cob = "cob2", pray = "PRAY";
        for (int i = 0; i < 1000; ++i) {
            cob += Cob2Block("wxyz", "");
            pray += PrayBlockBytes("FILE", "f" + std::to_string(i), "x", 1, 100, 1);
        }
        for (const auto& [name, bytes] :
             {std::pair{"many.cob", cob}, std::pair{"many.agent", pray}}) {
            Sink().messages.clear();
            OpenPackage(name, bytes);
            QVERIFY2(Sink().messages.size() <= kShownDiagnostics + 2, name);
            QVERIFY(Sink().messages.size() > kShownDiagnostics);
        }
    }

    // What could be unpacked of a damaged block is not its file.
    void aBlockThatDidNotUnpackWholeIsNotExtracted() {
        const std::string packed = Compressed(std::string(600, 'q'));
        const std::string half = packed.substr(0, packed.size() / 2);
        TPRAYDecompilerForm* form = OpenPackage(
            "cut.agent", "PRAY" + PrayBlockBytes("FILE", "cut.wav", half,
                                                 static_cast<uint32_t>(half.size()), 600, 1));
        QVERIFY(form);
        QCOMPARE(form->ListView1->count(), 1);
        Select(*form, 0);
        Sink().messages.clear();
        form->Button1->click();
        QVERIFY(Dialogs().CallsOf(TDialogCall::Save).isEmpty());
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QVERIFY(Sink().messages[0].text.find("\"cut.wav\"") != std::string::npos);
    }

    void saveAsPRAYSourceBuildsBackTheSameBlocks() {
        TPRAYDecompilerForm* form = OpenPackage("Ball.agent", ThreeBlockPackage());
        QVERIFY(form);
        QAction* item = FileMenuItem("SaveAsPRAYSource1");
        QVERIFY(item);
        QCOMPARE(item->text(), QString("Save as PRAY &Source..."));
        Dialogs().QueuePath(FromNativePath(Path("ball source.txt")));
        item->trigger();
        QCOMPARE(Dialogs().CallsOf(TDialogCall::Save).size(), 1);
        QCOMPARE(Dialogs().calls[0].filter, QString("PRAY Source Files (*.ps)|*.ps"));
        QCOMPARE(Dialogs().calls[0].defaultExt, QString("ps"));
        QCOMPARE(Dialogs().calls[0].fileName, QString("Ball.ps"));
        QVERIFY(Sink().messages.empty());
        // Its opening comment leads back to the package the way it came.
        const std::string text = ReadBytes(Path("ball source.txt"));
        QVERIFY2(text.find("Save as PRAY Source") != std::string::npos, text.c_str());
        QVERIFY2(text.find("Build Package (F8)") != std::string::npos, text.c_str());
        QVERIFY2(text.find("orvo-cli") == std::string::npos, text.c_str());
        std::string error;
        QVERIFY2(BuildPRAYSourceFile(Path("ball source.txt"), Path("again.agents"), {}, error),
                 error.c_str());
        TDiagnostics diagnostics;
        TPRAYFile again;
        QVERIFY(again.LoadFromFile(Path("again.agents"), diagnostics));
        QCOMPARE(again.Count(), 3);
        QCOMPARE(DescribePackage(again), DescribePackage(*form->PRAYFile()));

        // Saved again over it: a block file edited since is replaced only
        // when the user agrees; unchanged ones ask nothing.
        const std::string blockFile = Path("ball.c16");
        QVERIFY(FileExists(blockFile));
        Sink().messages.clear();
        Dialogs().QueuePath(FromNativePath(Path("ball source.txt")));
        item->trigger();
        QVERIFY(Sink().messages.empty());
        WriteBytes(blockFile, "edited by hand");
        for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
            Sink().messages.clear();
            Sink().QueueAnswer(answer);
            Dialogs().QueuePath(FromNativePath(Path("ball source.txt")));
            item->trigger();
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
            QVERIFY(Sink().messages[0].text.find(blockFile) != std::string::npos);
            QCOMPARE(ReadBytes(blockFile) == "edited by hand", answer == TMessageAnswer::No);
        }

        // A folder that is not there is reported, and nothing is written.
        Sink().messages.clear();
        Dialogs().QueuePath(FromNativePath(Path("missing/ball.txt")));
        item->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QVERIFY(Sink().messages[0].text.find("missing") != std::string::npos);
        QVERIFY(!std::filesystem::exists(Path("missing")));

        // COB packages have no PRAY source.
        QVERIFY(OpenPackage("fish.cob", CobPackage()));
        QVERIFY(!FileMenuItem("SaveAsPRAYSource1"));
    }

    // The source is never written over the package, nor of a block read in
    // part; of a package that lost blocks only when the user agrees.
    void saveAsPRAYSourceKeepsThePackageAndWholeBlocks() {
        const std::string packed = Compressed(std::string(600, 'q'));
        const std::string half = packed.substr(0, packed.size() / 2);
        const struct {
            const char* package;
            std::string bytes;
            const char* source;
            const char* found; // in the one error shown
        } refused[] = {
            {"own.agent", ThreeBlockPackage(), "own.agent", "is the package"},
            {"pack.agents", "PRAY" + PrayBlockBytes("FILE", "pack.agents", "data"), "pack.txt",
             "is the package"},
            {"cut.agent",
             "PRAY" + PrayBlockBytes("FILE", "cut.wav", half, static_cast<uint32_t>(half.size()),
                                     600, 1),
             "cut.txt", "\"cut.wav\" was read only in part"},
            {"tags.agent", "PRAY" + PrayBlockBytes("AGNT", "tags", std::string("\5\0\0\0", 4)),
             "tags.txt", "\"tags\" was read only in part"},
        };
        for (const auto& c : refused) {
            TPRAYDecompilerForm* form = OpenPackage(c.package, c.bytes);
            QVERIFY(form);
            Sink().messages.clear();
            Dialogs().QueuePath(FromNativePath(Path(c.source)));
            form->SaveAsPRAYSource1->trigger();
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
            QVERIFY2(Sink().messages[0].text.find(c.found) != std::string::npos,
                     Sink().messages[0].text.c_str());
            QCOMPARE(ReadBytes(Path(c.package)), c.bytes);
            if (std::string(c.source) != c.package)
                QVERIFY(!FileExists(Path(c.source)));
            QVERIFY(!FileExists(Path("cut.wav")));
        }

        const std::string good = PrayBlockBytes("FILE", "good.wav", "ok");
        TPRAYDecompilerForm* form = OpenPackage(
            "lost.agent", "PRAY" + good + PrayBlockBytes("FILE", "lost", "x", 5000, 5000, 0));
        QVERIFY(form);
        for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
            Sink().messages.clear();
            Sink().QueueAnswer(answer);
            Dialogs().QueuePath(FromNativePath(Path("lost.txt")));
            form->SaveAsPRAYSource1->trigger();
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
            QCOMPARE(FileExists(Path("lost.txt")), answer == TMessageAnswer::Yes);
            QCOMPARE(FileExists(Path("good.wav")), answer == TMessageAnswer::Yes);
        }
    }

    void saveWritesAnUnchangedPackageBackAsItWas() {
        const std::string bytes =
            "PRAY" + PrayBlockBytes("AGNT", "a", TagPayload({{"x", 1}}, {{"s", "v"}})) +
            PrayBlockBytes("FILE", "f", "bytes");
        TPRAYDecompilerForm* form = OpenPackage("same.agent", bytes);
        QVERIFY(form);
        std::filesystem::remove(Path("same.agent"));
        form->Save();
        QCOMPARE(ReadBytes(Path("same.agent")), bytes);
        QVERIFY(Sink().messages.empty());

        TPRAYDecompilerForm* cob = OpenPackage("same.cob", CobPackage());
        std::filesystem::remove(Path("same.cob"));
        cob->Save();
        QCOMPARE(ReadBytes(Path("same.cob")), CobPackage());
    }

    // A package that lost blocks while loading warns once, Save asks before
    // it writes, and Save All leaves it alone until a Save was agreed to.
    void aPackageThatDidNotLoadWhollyIsNotOverwrittenUnasked() {
        const std::string good = PrayBlockBytes("FILE", "good", "ok");
        const std::string bytes = "PRAY" + good +
                                  PrayBlockBytes("FILE", "cut", "x", 5000, 5000, 0) +
                                  std::string(10, 'x');
        TPRAYDecompilerForm* form = OpenPackage("cut.agent", bytes);
        QVERIFY(form);
        QVERIFY(form->LoadedIncomplete());
        QCOMPARE(Texts(*form->ListView1), QStringList({"good"}));
        QVERIFY(Sink().messages.size() >= 2);
        QCOMPARE(Sink().messages.back().text, std::string(kIncompleteNotice));
        int notices = 0;
        for (const std::string& text : MessageTexts())
            notices += text == kIncompleteNotice;
        QCOMPARE(notices, 1);

        Sink().messages.clear();
        Main().SaveAllCommand();
        QCOMPARE(ReadBytes(Path("cut.agent")), bytes);
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Warning);

        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::No);
        form->Save();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
        QCOMPARE(ReadBytes(Path("cut.agent")), bytes);

        Sink().QueueAnswer(TMessageAnswer::Yes);
        form->Save();
        QCOMPARE(ReadBytes(Path("cut.agent")), "PRAY" + good);
        // Agreed once, Save All saves it without another question.
        std::filesystem::remove(Path("cut.agent"));
        Sink().messages.clear();
        Main().SaveAllCommand();
        QCOMPARE(ReadBytes(Path("cut.agent")), "PRAY" + good);
        QVERIFY(Sink().messages.empty());
    }

    // Both formats end a file at a block header cut short, without a word;
    // the bytes of that header are still not the window's to drop unasked.
    void aBlockHeaderCutShortAtTheEndIsNotDroppedUnasked() {
        const std::string good = PrayBlockBytes("FILE", "good", "ok");
        const std::string next = PrayBlockBytes("FILE", "next", "more");
        const std::string cobNext = Cob2Block("file", "body");
        const struct {
            const char* name;
            std::string kept, cut;
        } cases[] = {
            {"tail.agent", "PRAY", next.substr(0, 70)},
            {"tail.agent", "PRAY" + good, next.substr(0, 1)},
            {"tail.agent", "PRAY" + good, next.substr(0, 143)},
            {"tail.cob", CobPackage(), cobNext.substr(0, 1)},
            {"tail.cob", CobPackage(), cobNext.substr(0, 7)},
        };
        for (const auto& row : cases) {
            const std::string bytes = row.kept + row.cut;
            Sink().messages.clear();
            TPRAYDecompilerForm* form = OpenPackage(row.name, bytes);
            QVERIFY(form);
            QVERIFY(Sink().messages.empty());
            QVERIFY(form->LoadedIncomplete());

            Sink().QueueAnswer(TMessageAnswer::No);
            QVERIFY(!form->Save());
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
            QCOMPARE(ReadBytes(Path(row.name)), bytes);
            Main().SaveAllCommand();
            QCOMPARE(ReadBytes(Path(row.name)), bytes);

            Sink().QueueAnswer(TMessageAnswer::Yes);
            QVERIFY(form->Save());
            QCOMPARE(ReadBytes(Path(row.name)), row.kept);
            form->SubWindow()->close();
        }
    }

    // A Yes to dropping what could not be read holds for the file a save then
    // wrote: not after a Save As that failed, when the window names the file
    // read in part again, nor for that file once the package went elsewhere.
    void agreeingToDropHoldsOnlyForTheFileSaved() {
        const std::string kept = "PRAY" + PrayBlockBytes("FILE", "good", "ok");
        const std::string bytes = kept + PrayBlockBytes("FILE", "next", "more").substr(0, 70);
        TPRAYDecompilerForm* form = OpenPackage("cut.agent", bytes);
        QVERIFY(form);
        QVERIFY(form->LoadedIncomplete());
        const QString read = form->FileName();
        Dialogs().QueuePath(FromNativePath(Path("gone/copy.agent")));
        Sink().QueueAnswer(TMessageAnswer::Yes);
        QVERIFY(!form->SaveAs());
        QCOMPARE(form->FileName(), read);
        Main().SaveAllCommand();
        QCOMPARE(ReadBytes(Path("cut.agent")), bytes);
        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::No);
        QVERIFY(!form->Save());
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(ReadBytes(Path("cut.agent")), bytes);

        Dialogs().QueuePath(FromNativePath(Path("copy.agent")));
        Sink().QueueAnswer(TMessageAnswer::Yes);
        QVERIFY(form->SaveAs());
        QCOMPARE(ReadBytes(Path("copy.agent")), kept);
        Dialogs().QueuePath(read);
        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::No);
        QVERIFY(!form->SaveAs());
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
        QCOMPARE(ReadBytes(Path("cut.agent")), bytes);
    }

    // Orvo keeps neither a Creatures 1 file's thumbnail nor the imports after
    // its first, so neither is dropped by a save without a question.
    void aCreatures1FileIsNotSavedWithoutItsThumbnailUnasked() {
        const std::vector<std::string> events = {"scrp 2 7 65 1"};
        const std::string plain = Cob1File(events, {"inst"}, 0, 0, "Cocoa");
        const struct {
            std::vector<std::string> imports;
            uint32_t width, height;
        } cases[] = {{{"inst"}, 0, 0}, {{"inst"}, 3, 2}, {{"inst", "more"}, 0, 0}};
        for (const auto& row : cases) {
            const std::string bytes = Cob1File(events, row.imports, row.width, row.height, "Cocoa");
            const bool drops = bytes != plain;
            TPRAYDecompilerForm* form = OpenPackage("old.cob", bytes);
            QVERIFY(form);
            QCOMPARE(form->LoadedIncomplete(), drops);
            Sink().messages.clear();
            Main().SaveAllCommand();
            QCOMPARE(ReadBytes(Path("old.cob")), bytes);
            int questions = 0;
            for (const auto& message : Sink().messages)
                questions += message.buttons == TMessageButtons::YesNo;
            QCOMPARE(questions, 0);
            // It loaded whole: the messages say what a save cannot keep.
            for (const auto& message : Sink().messages)
                QVERIFY2(message.text.find("did not load completely") == std::string::npos,
                         message.text.c_str());
            if (drops) {
                int told = 0;
                for (const std::string& text : MessageTexts())
                    told += text.find("cannot be written back with") != std::string::npos;
                QCOMPARE(told, 1);
                Sink().messages.clear();
                Sink().QueueAnswer(TMessageAnswer::No);
                QVERIFY(!form->Save());
                QCOMPARE(Sink().messages.size(), size_t(1));
                QCOMPARE(Sink().messages[0].text,
                         std::string("Saving this Creatures 1 COB file drops its thumbnail and any "
                                     "imports after the first, which cannot be written back. Save "
                                     "it anyway?"));
                QCOMPARE(ReadBytes(Path("old.cob")), bytes);
                Sink().QueueAnswer(TMessageAnswer::Yes);
                QVERIFY(form->Save());
                QCOMPARE(ReadBytes(Path("old.cob")), plain);
            }
            form->SubWindow()->close();
        }
    }
};

QTEST_MAIN(PRAYDecompilerTest)
#include "PRAYDecompilerTest.moc"
