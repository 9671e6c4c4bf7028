// The PRAY Compilation dialog and F8 in the agent editor, driven through
// their real widgets, with the file choosers, the question boxes and the
// dialog itself answered through the services.
#include "base/AnsiText.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "caos/CaosFixture.h"
#include "editor/ui/unitAgentForm.h"
#include "graphics/SpriteFile.h"
#include "graphics/ui/SpritePreview.h"
#include "packages/AgentClasses.h"
#include "packages/ui/unitPRAYWizard.h"
#include "support/TestPaths.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

namespace {

const char* const kThumbnailQuestion = "Do you want to add the thumbnail to the dependancies list?";

const TStandardPRAYBlock* Tagged(const TPRAYFile& file, int index) {
    return dynamic_cast<const TStandardPRAYBlock*>(&file.Block(index));
}

} // namespace

class PRAYWizardTest : public TWindowTest {
    Q_OBJECT
private:
    TRegistryTree& Machine() { return Shell().machine; }

    QString Make(const std::string& relative, const std::string& bytes = "data") {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string error;
        if (!WriteFileAtomically(path, bytes, error))
            qFatal("%s", error.c_str());
        return FromNativePath(path);
    }
    // The game's folders as the installed-games store of a Wine prefix gives them.
    void InstallGame(const std::string& game) {
        const std::string key = "Software\\CyberLife Technology\\" + game;
        Machine().CreateKey(key);
        Machine().WriteString(key, "Images Directory", "C:\\Game\\Images\\");
        Machine().WriteString(key, "Sounds Directory", "C:\\Game\\Sounds\\");
    }
    std::string Images(const std::string& name) const {
        return Path("drive_c/Game/Images/" + name);
    }
    std::string Sounds(const std::string& name) const {
        return Path("drive_c/Game/Sounds/" + name);
    }

private slots:
    void initTestCase() {
        QVERIFY(OpenMainWindow());
        LoadFixture(Session().SyntaxData());
    }
    void cleanupTestCase() { EndSession(); }
    void init() {
        BeginTest();
        setenv("WINEPREFIX", Dir().Path().c_str(), 1);
        Machine().Clear();
    }
    void cleanup() {
        EndTest();
        unsetenv("WINEPREFIX");
    }

    void controlsStartAsTabled() {
        TPRAYCompileForm form(Session().DialogService(), Session().MessageSink(), "AGNT");
        QCOMPARE(form.windowTitle(), QString("PRAY Compilation"));
        QCOMPARE(form.Edit1->text(), QString("Untitled"));
        QCOMPARE(form.Edit3->text(), QString("1"));
        QVERIFY(form.Edit2->text().isEmpty());
        QVERIFY(!form.CheckBox3->isChecked() && !form.CheckBox1->isChecked() &&
                !form.CheckBox4->isChecked() && !form.CheckBox2->isChecked());
        QVERIFY(!form.CheckBox2->isEnabled());
        QVERIFY(!form.SpinEdit1->isEnabled() && !form.SpinEdit2->isEnabled());
        QVERIFY(form.Button3->isEnabled() && !form.Button4->isEnabled());
        QCOMPARE(form.Button1->text(), QString("&OK"));
        QCOMPARE(form.Button2->text(), QString("&Cancel"));
        QCOMPARE(form.CheckBox4->text(), QString("&Save PRAY Source as well as PRAY File"));
        QCOMPARE(form.ListBox1->count(), 0);
        QVERIFY(form.width() >= 357 && form.height() >= 295);
        QCOMPARE(form.width(), form.minimumWidth());
        QCOMPARE(form.width(), form.maximumWidth());
        const TPRAYCompileOptions options = form.Options();
        QCOMPARE(options.name, std::string("Untitled"));
        QCOMPARE(options.animation, std::string("1"));
        QVERIFY(options.compress && !options.saveSource && !options.moveCamera);
        QCOMPARE(options.agentType, std::string("AGNT"));
        QVERIFY(form.AgentTypeLabel->text().contains("AGNT"));
        QVERIFY(TPRAYCompileForm(Session().DialogService(), Session().MessageSink(), "DSAG")
                    .AgentTypeLabel->text()
                    .contains("DSAG"));
    }

    void cameraAndNumbersReachTheOptions() {
        TPRAYCompileForm form(Session().DialogService(), Session().MessageSink(), "AGNT");
        form.show();
        form.CheckBox3->click();
        QVERIFY(form.SpinEdit1->isEnabled() && form.SpinEdit2->isEnabled());
        form.SpinEdit1->setValue(-40);
        form.SpinEdit2->setValue(2000000000);
        form.SpinEdit3->setValue(7);
        form.CheckBox1->click();
        form.CheckBox4->click();
        form.Edit1->setText("Ball");
        TPRAYCompileOptions options = form.Options();
        QVERIFY(options.moveCamera);
        QCOMPARE(options.cameraX, -40);
        QCOMPARE(options.cameraY, 2000000000);
        QCOMPARE(options.bioenergy, 7);
        QVERIFY(!options.compress && options.saveSource);
        QCOMPARE(options.name, std::string("Ball"));
        // Text that is no whole number counts as 0.
        auto* typed = form.SpinEdit3->findChild<QLineEdit*>();
        QVERIFY(typed);
        typed->setText("");
        QCOMPARE(form.Options().bioenergy, 0);
        form.CheckBox3->click();
        QVERIFY(!form.SpinEdit1->isEnabled() && !form.SpinEdit2->isEnabled());
        QVERIFY(!form.Options().moveCamera);
    }

    void addKeepsTheListSortedWithoutADuplicateTestAndRemoveFollows() {
        TPRAYCompileForm form(Session().DialogService(), Session().MessageSink(), "AGNT");
        TDependencyList scanned;
        scanned.Add(ToNativePath(Make("m/scanned.wav")));
        form.SetScannedDependencies(scanned, {});
        QVERIFY(!form.Button4->isEnabled());
        const QString b = Make("b/x.wav"), a = Make("a/y.c16");
        for (const QString& path : {b, a, b})
            Dialogs().QueuePath(path);
        for (int i = 0; i < 3; ++i)
            form.Button3->click();
        QCOMPARE(Texts(*form.ListBox1), QStringList({a, b, b, Make("m/scanned.wav")}));
        QCOMPARE(Dialogs().calls[0].filter, TPRAYCompileForm::OpenDialog1Filter);
        QVERIFY(form.Button4->isEnabled());
        // Cancel adds nothing.
        form.Button3->click();
        QCOMPARE(form.ListBox1->count(), 4);
        // Nothing selected: nothing removed.
        form.ListBox1->clearSelection();
        form.Button4->click();
        QCOMPARE(form.ListBox1->count(), 4);
        for (int left = 3; left >= 0; --left) {
            form.ListBox1->setCurrentRow(0);
            form.Button4->click();
            QCOMPARE(form.ListBox1->count(), left);
            QCOMPARE(form.Button4->isEnabled(), left > 0);
        }
        QVERIFY(form.Options().dependencies.Paths().empty());
    }

    void thumbnailChoices() {
        const QString sprite = Make("t/thumb.S16"), picture = Make("t/thumb.bmp");
        const struct {
            QString chosen;
            TMessageAnswer answer;
            QString thumbnail;
            int listed;
            std::string message;
        } cases[] = {
            {picture, TMessageAnswer::Ok, "", 0, NumberedMessageText(10)},
            {sprite, TMessageAnswer::Cancel, "", 0, kThumbnailQuestion},
            {sprite, TMessageAnswer::No, sprite, 0, kThumbnailQuestion},
            {sprite, TMessageAnswer::Yes, sprite, 1, kThumbnailQuestion},
        };
        for (const auto& c : cases) {
            TPRAYCompileForm form(Session().DialogService(), Session().MessageSink(), "AGNT");
            Sink().messages.clear();
            Dialogs().QueuePath(c.chosen);
            Sink().QueueAnswer(c.answer);
            form.SpeedButton1->click();
            QCOMPARE(form.Edit2->text(), c.thumbnail);
            QCOMPARE(form.ListBox1->count(), c.listed);
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].text, c.message);
            // Entries the question adds leave Remove as it was.
            QVERIFY(!form.Button4->isEnabled());
        }
        // A thumbnail already listed is not asked about again.
        TPRAYCompileForm form(Session().DialogService(), Session().MessageSink(), "AGNT");
        TDependencyList listed;
        listed.Add(ToNativePath(sprite));
        form.SetScannedDependencies(listed, {});
        Sink().messages.clear();
        Dialogs().QueuePath(sprite);
        form.SpeedButton1->click();
        QVERIFY(Sink().messages.empty());
        QCOMPARE(form.Edit2->text(), sprite);
        QCOMPARE(form.ListBox1->count(), 1);
    }

    void missingDependenciesAreRedWithWhereTheyWereLookedFor() {
        TPRAYCompileForm form(Session().DialogService(), Session().MessageSink(), "AGNT");
        TDependencyList found;
        found.Add("/x/here.wav");
        form.SetScannedDependencies(found, {{"gone.c16", {"/img/gone.c16", "/img/gone.s16"}},
                                            {"hush.wav", {"/snd/hush.wav"}}});
        QCOMPARE(Texts(*form.ListBox1), QStringList({"/x/here.wav", "gone.c16", "hush.wav"}));
        QCOMPARE(form.ListBox1->item(0)->foreground().color(), QColor(Qt::black));
        for (int row : {1, 2})
            QCOMPARE(form.ListBox1->item(row)->foreground().color(), QColor(Qt::red));
        QCOMPARE(form.ListBox1->item(1)->toolTip(),
                 QString("Not found, so it will not be packed. Looked for:\n/img/gone.c16\n"
                         "/img/gone.s16"));
        QCOMPARE(form.Options().dependencies.Paths(), std::vector<std::string>{"/x/here.wav"});
        // Adding the file by hand takes the place of the red entry.
        Dialogs().QueuePath(Make("elsewhere/Hush.WAV"));
        form.Button3->click();
        QCOMPARE(Texts(*form.ListBox1),
                 QStringList({Make("elsewhere/Hush.WAV"), "/x/here.wav", "gone.c16"}));
    }

    void spriteDependenciesShowTheirFirstFrame() {
        // A 6 x 4 blue first frame, then a 9 x 9 red one.
        TSprite sprite;
        sprite.Format = TSpriteFormat::C16;
        for (uint16_t side : {uint16_t(6), uint16_t(9)}) {
            TS16Frame frame;
            frame.Width = side;
            frame.Height = side == 6 ? 4 : side;
            frame.Pixels.assign(frame.PixelCount(), side == 6 ? 0x001F : 0x7C00);
            sprite.Frames16.push_back(frame);
        }
        const std::string ball = Path("ball.c16");
        std::string problem;
        QVERIFY2(SaveSprite(sprite, ball, problem), problem.c_str());
        const QString broken = Make("broken.S16", "xyz"), sound = Make("pop.wav");
        TDependencyList found;
        for (const std::string& path : {ball, ToNativePath(broken), ToNativePath(sound)})
            found.Add(path);
        TPRAYCompileForm form(Session().DialogService(), Session().MessageSink(), "AGNT");
        form.SetScannedDependencies(found, {{"gone.c16", {Path("gone.c16")}}});
        const QStringList entries = Texts(*form.ListBox1);
        for (const QString& entry : {FromNativePath(ball), sound, broken, QString("gone.c16")}) {
            form.ListBox1->setCurrentRow(int(entries.indexOf(entry)));
            const bool shown = entry == FromNativePath(ball);
            QCOMPARE(form.Preview->isHidden(), !shown);
            if (!shown)
                continue;
            const QImage image = form.Preview->pixmap().toImage();
            QCOMPARE(image.size(), QSize(6, 4));
            QCOMPARE(image.pixel(5, 3), qRgb(0, 0, 255));
        }
        form.ListBox1->clearSelection();
        QVERIFY(form.Preview->isHidden());
        QVERIFY(Sink().messages.empty());
    }

    void unsupportedGameOnlyWarns() {
        InstallGame("Creatures 2");
        Session().CommLink().SetGameName("Creatures 2");
        auto* agent = new TAgentForm(Session());
        Main().AddChildForm(agent);
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text,
                 std::string("The game Creatures 2 doesn't support PRAY!"));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Warning);
        QVERIFY(Dialogs().calls.isEmpty());
    }

    // F8 over a script: the dialog comes up with the script's files listed
    // (the missing one in red), OK and a file name write a package that the
    // reader reads back with its blocks and tags.
    void f8WritesThePackageTheReaderReadsBack() {
        const struct {
            const char* game;
            const char* type;
        } games[] = {{"Creatures 3", "AGNT"}, {"Docking Station", "DSAG"}};
        for (const auto& g : games) {
            InstallGame(g.game);
            Session().CommLink().SetGameName(g.game);
            Make("drive_c/Game/Images/ball.s16", "S16!");
            Make("drive_c/Game/Sounds/boing.wav", "RIFF");
            auto* agent = new TAgentForm(Session());
            Main().AddChildForm(agent);
            agent->SyntaxMemo->setPlainText("inst\n"
                                            "new: simp 2 8 100 \"ball\" 1 0 0\n"
                                            "endm\n"
                                            "scrp 2 8 100 1\n"
                                            "snde \"boing\"\n"
                                            "snde \"lost\"\n"
                                            "endm\n"
                                            "rscr\n"
                                            "stop\n"
                                            "endm");
            QStringList listed, colours;
            QString typeText;
            Dialogs().onModal = [&](QDialog& dialog) {
                auto& form = dynamic_cast<TPRAYCompileForm&>(dialog);
                listed = Texts(*form.ListBox1);
                for (int i = 0; i < form.ListBox1->count(); ++i)
                    colours << form.ListBox1->item(i)->foreground().color().name();
                typeText = form.AgentTypeLabel->text();
                form.Edit1->setText("Ball");
                form.CheckBox4->click();
                form.Button1->click();
                return form.result();
            };
            const QString out = FromNativePath(Path(std::string("ball-") + g.type));
            Dialogs().QueuePath(out);
            QTest::keyClick(agent->SyntaxMemo, Qt::Key_F8);

            QCOMPARE(listed, QStringList({FromNativePath(Images("ball.s16")),
                                          FromNativePath(Sounds("boing.wav")), "lost.wav"}));
            QCOMPARE(colours.last(), QColor(Qt::red).name());
            QVERIFY(typeText.contains(g.type));
            const QList<TDialogCall> saves = Dialogs().CallsOf(TDialogCall::Save);
            QCOMPARE(saves.size(), 1);
            QCOMPARE(saves[0].filter, QString("PRAY Files (*.agent)|*.agent|All Files (*.*)|*.*"));
            QCOMPARE(saves[0].defaultExt, QString("agent"));
            QVERIFY(Sink().messages.empty());

            TPRAYFile package;
            TDiagnostics diagnostics;
            QVERIFY(package.LoadFromFile(ToNativePath(out) + ".agent", diagnostics));
            QCOMPARE(package.Count(), 3);
            QCOMPARE(package.Block(0).Type(), std::string(g.type));
            QCOMPARE(package.Block(0).Name(), std::string("Ball"));
            QVERIFY(package.Block(0).Compressed());
            const TStandardPRAYBlock* tags = Tagged(package, 0);
            QVERIFY(tags);
            QStringList tagTexts;
            for (const TPRAYStringTag& tag : tags->StringTags())
                tagTexts << FromAnsi(tag.name + "=" + tag.value);
            QCOMPARE(tagTexts,
                     QStringList({"Dependency 1=ball.s16", "Dependency 2=boing.wav",
                                  "Agent Animation File=", "Agent Animation Gallery=",
                                  "Agent Animation String=1",
                                  "Script 1=inst\r\nnew: simp 2 8 100 \"ball\" 1 0 0\r\n",
                                  "Script 2=scrp 2 8 100 1\r\nsnde \"boing\"\r\nsnde \"lost\"\r\n",
                                  "Remove Script=stop\r\n"}));
            QCOMPARE(tags->IntegerTags().back().name, std::string("Script Count"));
            QCOMPARE(tags->IntegerTags().back().value, 2);
            QCOMPARE(package.Block(1).Name(), std::string("ball.s16"));
            QCOMPARE(package.Block(2).Name(), std::string("boing.wav"));
            QCOMPARE(dynamic_cast<const TNullPRAYBlock&>(package.Block(2)).Data(),
                     std::string("RIFF"));
            std::string source, error;
            QVERIFY(ReadWholeFile(ToNativePath(out) + ".agent.ps", source, error));
            QVERIFY(source.find(std::string("group ") + g.type + " \"Ball\"") != std::string::npos);

            Dialogs().calls.clear();
            delete agent->SubWindow();
        }
    }

    // The save dialog asks about the package; its source beside it, edited
    // since, is asked about on its own, and No writes neither.
    void compilingAgainAsksBeforeReplacingAnEditedSource() {
        InstallGame("Creatures 3");
        Session().CommLink().SetGameName("Creatures 3");
        auto* agent = new TAgentForm(Session());
        Main().AddChildForm(agent);
        agent->SyntaxMemo->setPlainText("inst\nendm");
        Dialogs().onModal = [](QDialog& dialog) {
            auto& form = dynamic_cast<TPRAYCompileForm&>(dialog);
            if (!form.CheckBox4->isChecked())
                form.CheckBox4->click();
            form.Button1->click();
            return form.result();
        };
        const std::string package = Path("ball.agent"), source = package + ".ps";
        auto compile = [&] {
            Dialogs().QueuePath(FromNativePath(package));
            agent->CompiletoPRAY1->trigger();
        };
        compile();
        QVERIFY(Sink().messages.empty());
        const std::string built = ReadBytes(package);
        compile(); // the same again replaces nothing else
        QVERIFY(Sink().messages.empty());

        WriteBytes(source, "mine");
        agent->SyntaxMemo->setPlainText("inst\nstop\nendm");
        Sink().QueueAnswer(TMessageAnswer::No);
        compile();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
        QVERIFY(Sink().messages[0].text.find(source) != std::string::npos);
        QCOMPARE(ReadBytes(source), std::string("mine"));
        QCOMPARE(ReadBytes(package), built);

        Sink().QueueAnswer(TMessageAnswer::Yes);
        compile();
        QVERIFY(ReadBytes(source) != "mine");
        QVERIFY(ReadBytes(package) != built);
        delete agent->SubWindow();
    }

    // Texts the package cannot hold in 8 bits are never turned into "?"
    // unasked: the script's before anything else, a field's on OK, where
    // Cancel keeps the dialog open for the field to be mended.
    void charactersThePackageCannotHoldAreAskedAbout() {
        InstallGame("Creatures 3");
        Session().CommLink().SetGameName("Creatures 3");
        auto* agent = new TAgentForm(Session());
        Main().AddChildForm(agent);
        const std::string package = Path("ball.agent");
        agent->SyntaxMemo->setPlainText(QString::fromUtf8("inst\n* \u0416\nendm"));
        Sink().QueueAnswer(TMessageAnswer::Cancel);
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text,
                 std::string("Line 1, column 2 holds a character that the package's 8-bit text "
                             "cannot store; every such character will become \"?\". Compile "
                             "anyway?"));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::OkCancel);
        QVERIFY(Dialogs().calls.isEmpty());

        agent->SyntaxMemo->setPlainText("inst\nendm");
        const struct {
            QLineEdit* TPRAYCompileForm::*field;
            const char* label;
            std::string name, animation; // as written once OK is agreed to
        } fields[] = {
            {&TPRAYCompileForm::Edit1, "Name", "B\xe4lle ?", "1"},
            {&TPRAYCompileForm::Edit3, "Thumbnail Animation", "Untitled", "B\xe4lle ?"},
        };
        for (const auto& f : fields) {
            Sink().Clear();
            Dialogs().Clear();
            bool stayedOpen = false;
            Dialogs().onModal = [&](QDialog& dialog) {
                auto& form = dynamic_cast<TPRAYCompileForm&>(dialog);
                (form.*f.field)->setText(QString::fromUtf8("B\u00e4lle \u0416"));
                Sink().QueueAnswer(TMessageAnswer::Cancel);
                form.Button1->click();
                stayedOpen = form.result() != QDialog::Accepted;
                Sink().QueueAnswer(TMessageAnswer::Ok);
                form.Button1->click();
                return form.result();
            };
            Dialogs().QueuePath(FromNativePath(package));
            agent->CompiletoPRAY1->trigger();
            QVERIFY(stayedOpen);
            QCOMPARE(Sink().messages.size(), size_t(2));
            QCOMPARE(Sink().messages[0].text,
                     "The field \"" + std::string(f.label) +
                         "\" holds a character that the package's 8-bit text cannot store; "
                         "every such character will become \"?\". Compile anyway?");
            TPRAYFile written;
            TDiagnostics diagnostics;
            QVERIFY(written.LoadFromFile(package, diagnostics));
            QCOMPARE(written.Block(0).Name(), f.name);
            const TStandardPRAYBlock* tags = Tagged(written, 0);
            QVERIFY(tags);
            std::string animation;
            for (const TPRAYStringTag& tag : tags->StringTags())
                if (tag.name == "Agent Animation String")
                    animation = tag.value;
            QCOMPARE(animation, f.animation);
        }
        delete agent->SubWindow();
    }

    // The script's own file, by its name or a link, is not the package's to
    // replace: closed unchanged, the window would leave nothing of the script.
    void thePackageIsNotWrittenOverTheScript() {
        InstallGame("Creatures 3");
        Session().CommLink().SetGameName("Creatures 3");
        const std::string script = Path("ball.cos");
        WriteBytes(script, "inst\r\nendm\r\n");
        std::filesystem::create_hard_link(script, Path("linked.agent"));
        auto* agent = new TAgentForm(Session());
        Main().AddChildForm(agent);
        QVERIFY(agent->Open(FromNativePath(script)));
        Dialogs().onModal = [](QDialog& dialog) {
            dynamic_cast<TPRAYCompileForm&>(dialog).Button1->click();
            return dialog.result();
        };
        for (const std::string& name : {script, Path("linked.agent")}) {
            Sink().messages.clear();
            Dialogs().QueuePath(FromNativePath(name));
            agent->CompiletoPRAY1->trigger();
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
            QVERIFY2(Sink().messages[0].text.find("the script being compiled") != std::string::npos,
                     Sink().messages[0].text.c_str());
        }
        QCOMPARE(ReadBytes(script), std::string("inst\r\nendm\r\n"));
        delete agent->SubWindow();
    }

    void cancellingEitherDialogWritesNothing() {
        InstallGame("Creatures 3");
        Session().CommLink().SetGameName("Creatures 3");
        auto* agent = new TAgentForm(Session());
        Main().AddChildForm(agent);
        const QString out = FromNativePath(Path("never.agent"));
        // The dialog cancelled: no file name is asked for.
        Dialogs().onModal = [](QDialog&) { return int(QDialog::Rejected); };
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Dialogs().CallsOf(TDialogCall::Modal).size(), 1);
        QVERIFY(Dialogs().CallsOf(TDialogCall::Save).isEmpty());
        // The file name cancelled.
        Dialogs().onModal = [](QDialog&) { return int(QDialog::Accepted); };
        Dialogs().QueuePath(QString());
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Dialogs().CallsOf(TDialogCall::Save).size(), 1);
        QVERIFY(!FileExists(ToNativePath(out)));
        QVERIFY(std::filesystem::is_empty(Dir().Path()));
        QVERIFY(Sink().messages.empty());
    }
};

QTEST_MAIN(PRAYWizardTest)
#include "PRAYWizardTest.moc"
