// Messages in real message boxes, and errors escaping an event handler.
#include "shell/ui/MessageBoxSink.h"
#include "shell/ui/ShellWindowTest.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

class MessageBoxesTest : public TShellWindowTest {
    Q_OBJECT

private slots:
    void messagesAppearInRealMessageBoxes() {
        TQtMessageSink boxes;
        struct TCase {
            std::function<TMessageAnswer()> show;
            QString text;
            QMessageBox::Icon icon;
            QMessageBox::StandardButton press;
            TMessageAnswer answer;
            QString title = "Orvo";
        };
        const TCase cases[] = {
            {[&boxes] {
                 ShowNumberedMessage(9, true, boxes);
                 return TMessageAnswer::Ok;
             },
             "E0009: Cannot open a connection to a running copy of Creatures. Please make sure a "
             "copy of Creatures is running and that the right game is selected.",
             QMessageBox::Critical, QMessageBox::Ok, TMessageAnswer::Ok},
            {[&boxes] {
                 ShowNumberedMessage(1, false, boxes);
                 return TMessageAnswer::Ok;
             },
             "E0001: There is more than one import in this Creatures 1 COB file. Only one import "
             "will be loaded.",
             QMessageBox::Warning, QMessageBox::Ok, TMessageAnswer::Ok},
            {[&boxes] {
                 return boxes.Show("Do you want to save untitled?", TMessageIcon::None,
                                   TMessageButtons::YesNoCancel);
             },
             "Do you want to save untitled?", QMessageBox::NoIcon, QMessageBox::No,
             TMessageAnswer::No},
            {[&boxes] {
                 return boxes.Show("Caf\xE9?", TMessageIcon::Information,
                                   TMessageButtons::YesNoCancel);
             },
             QString::fromUtf8("Caf\u00e9?"), QMessageBox::Information, QMessageBox::Cancel,
             TMessageAnswer::Cancel},
            {[&boxes] {
                 return boxes.ShowCaptioned("Room Maker", "Keep it?", TMessageIcon::Question,
                                            TMessageButtons::YesNo);
             },
             "Keep it?", QMessageBox::Question, QMessageBox::Yes, TMessageAnswer::Yes,
             "Room Maker"},
        };
        for (const TCase& c : cases) {
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                box->button(c.press)->click();
            });
            QCOMPARE(c.show(), c.answer);
            QCOMPARE(title, c.title);
            QCOMPARE(text, c.text);
            QCOMPARE(icon, c.icon);
        }
    }

    // A message can carry a name from a file (a game's name from the
    // settings, a path): one of a megabyte, or of a thousand lines, would make
    // a box taller than the screen, its OK out of reach. The box shows the
    // start and the end, and the whole text under Show Details.
    void aHugeMessageFitsOnTheScreenAndKeepsItsWholeTextInTheDetails() {
        TQtMessageSink boxes;
        std::string words = "No syntax data is available for game ";
        for (int i = 0; i < 20000; ++i)
            words += "Creatures ";
        words += ", so syntax checking will not be operational.";
        std::string lines = "These files were not written:";
        for (int i = 0; i < 1000; ++i)
            lines += "\n/tmp/file" + std::to_string(i) + ".cos";
        for (const std::string& text : {words, lines}) {
            QString shown, details;
            int height = 0;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                shown = box->text();
                details = box->detailedText();
                height = box->sizeHint().height();
                box->button(QMessageBox::Ok)->click();
            });
            boxes.Show(text, TMessageIcon::Warning, TMessageButtons::Ok);
            const QString whole = QString::fromStdString(text);
            QVERIFY2(shown.size() < 3000, qPrintable(QString::number(shown.size())));
            QVERIFY(shown.count('\n') <= 41);
            QVERIFY(shown.startsWith(whole.left(30)));
            QVERIFY(shown.endsWith(whole.right(20)));
            QCOMPARE(details, whole);
            QVERIFY2(height < 1000, qPrintable(QString::number(height)));
        }
    }

    void anErrorEscapingAnEventHandlerIsShownThroughTheApplicationsSinkAndTheProgramGoesOn() {
        TRecordingMessageSink sink;
        auto& app = static_cast<TOrvoApplication&>(*QCoreApplication::instance());
        app.SetMessageSink(&sink);
        const auto restore = qScopeGuard([&app] { app.SetMessageSink(nullptr); });
        QPushButton button("Fail");
        QObject::connect(&button, &QPushButton::clicked,
                         [] { throw std::runtime_error("Something went wrong."); });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(sink.messages[0].text, std::string("Something went wrong."));
        QCOMPARE(sink.messages[0].icon, TMessageIcon::Error);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(sink.messages.size(), size_t(2));
    }
};

ORVO_SHELL_WINDOW_TEST_MAIN(MessageBoxesTest)

#include "MessageBoxesTest.moc"
