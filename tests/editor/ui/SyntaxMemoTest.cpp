#include "editor/ui/CAOSSyntaxMemo.h"
#include "editor/ui/MemoPixels.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QtTest>

namespace {
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kInk = 0x000000;
} // namespace

class SyntaxMemoTest : public QObject {
    Q_OBJECT
private:
    TSyntaxMemo* memo = nullptr;
    TMemoFont red;

private slots:
    void init() {
        memo = new TSyntaxMemo;
        QFont font(QStringLiteral("Monospace"), 10);
        font.setStyleHint(QFont::TypeWriter);
        memo->setFont(font);
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Text, QColor(kInk));
        memo->setPalette(palette);
        red = {font, QColor(kRed)};
        memo->resize(400, 200);
        memo->show();
        QVERIFY(QTest::qWaitForWindowExposed(memo));
    }
    void cleanup() { delete memo; }

    void defaults() {
        QCOMPARE(memo->TabStops(), 4);
        QVERIFY(memo->WantTabs());
        QVERIFY(!memo->WordWrap());
        QCOMPARE(memo->ScrollBars(), ssBoth);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void everyCallbackStartsFromEndMarkers() {
        memo->setPlainText(QStringLiteral("one\ntwo"));
        QList<QPair<int, QString>> calls;
        bool allMarked = true;
        memo->OnFormatLine = [&](int I, const QString& S, TFormatLineArray& F) {
            for (const TFormatEntry& e : F)
                allMarked = allMarked && e.start == kFormatEndMarker;
            calls.append({I, S});
            F[0] = {0, 1, &red}; // left behind for the next call to overwrite
        };
        Painted(*memo);
        QVERIFY(allMarked);
        QCOMPARE(calls, (QList<QPair<int, QString>>{{0, "one"}, {1, "two"}}));
    }

    void lineWithoutEntriesIsInTheControlsColour() {
        memo->setPlainText(QStringLiteral("abc"));
        memo->OnFormatLine = [](int, const QString&, TFormatLineArray&) {};
        const QImage image = Painted(*memo);
        QVERIFY(Near(Ink(image, CellsRect(*memo, 0, 0, 3)), kInk, 40));
    }

    void entryPastTheLineEndIsCut() {
        memo->setPlainText(QStringLiteral("abcd"));
        memo->OnFormatLine = [&](int, const QString&, TFormatLineArray& F) {
            F[0] = {1, 100, &red};
        };
        const QImage image = Painted(*memo);
        QVERIFY(Near(Ink(image, CellsRect(*memo, 0, 0, 1)), kInk, 40));
        QVERIFY(Near(Ink(image, CellsRect(*memo, 0, 1, 4)), kRed));
        // Nothing is drawn after the line's end, not even the cut part again.
        QCOMPARE(InkCount(image, CellsRect(*memo, 0, 4, 40)), 0);
    }

    // Tabs reach the next multiple of TabStops. A character the toolkit lays
    // out in no room (NUL, form feed and soft hyphen among the 8-bit ones)
    // is painted in none, so what follows it stands where the caret and the
    // mouse place it: painted a cell further on, a click on a character put
    // the caret after it.
    void textStandsWhereTheCaretDoes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("xColumn");
        QTest::newRow("a tab b") << "a\tx" << 2;
        QTest::newRow("tab at column 0") << "\tx" << 2;
        QTest::newRow("tab at column 3") << "abc\tx" << 4;
        QTest::newRow("NUL") << QString(" ") + QChar(0) + "x" << 1;
        QTest::newRow("form feed") << " \fx" << 1;
        QTest::newRow("soft hyphen") << QString(" ") + QChar(0xAD) + "x" << 1;
        QTest::newRow("no room before a tab") << QString("a") + QChar(0) + QChar(0xAD) + "\tx" << 2;
    }
    void textStandsWhereTheCaretDoes() {
        QFETCH(QString, text);
        QFETCH(int, xColumn);
        memo->SetTabStops(2);
        memo->setPlainText(text);
        memo->moveCursor(QTextCursor::End); // the caret out of the cells looked at
        const int x = static_cast<int>(text.indexOf('x'));
        memo->OnFormatLine = [&](int, const QString&, TFormatLineArray& F) { F[0] = {x, 1, &red}; };
        const QImage image = Painted(*memo);
        QVERIFY(Near(Ink(image, CellsRect(*memo, 0, xColumn, xColumn + 1)), kRed));
        QCOMPARE(InkCount(image, CellsRect(*memo, 0, xColumn - 1, xColumn)), 0);
        // The toolkit's own caret stands at the same column as the painted x.
        QTextCursor cursor(memo->document());
        cursor.setPosition(x);
        const qreal cx = QFontMetricsF(memo->font()).horizontalAdvance(QLatin1Char('X'));
        QCOMPARE(qRound((memo->cursorRect(cursor).left() -
                         memo->cursorRect(QTextCursor(memo->document())).left()) /
                        cx),
                 xColumn);
    }

    void linesBelowTheTextArePaintedWhite() {
        memo->setPlainText(QStringLiteral("only"));
        memo->OnFormatLine = [](int, const QString&, TFormatLineArray&) {};
        const QImage image = Painted(*memo);
        const QRect line = CellsRect(*memo, 0, 0, 4);
        const QRect below(0, line.bottom() + 1, memo->viewport()->width(),
                          memo->viewport()->height() - line.bottom() - 1);
        QCOMPARE(InkCount(image, below), 0);
    }

    void selectionSwitchesToPlainPaintingOnceTheKeyIsHandled() {
        memo->setPlainText(QStringLiteral("colour"));
        memo->OnFormatLine = [&](int, const QString& S, TFormatLineArray& F) {
            F[0] = {0, static_cast<int32_t>(S.size()), &red};
        };
        memo->setFocus();
        // Column 0 holds the caret.
        const QRect cells = CellsRect(*memo, 0, 1, 6);
        QVERIFY(Near(Ink(Painted(*memo), cells), kRed));
        QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(!memo->HadSelection()); // the check waits for the event loop
        QCoreApplication::processEvents();
        QVERIFY(memo->HadSelection());
        QVERIFY(!Near(Ink(Painted(*memo), cells), kRed));
        QTest::keyClick(memo, Qt::Key_Home);
        QCoreApplication::processEvents();
        QVERIFY(!memo->HadSelection());
        QVERIFY(Near(Ink(Painted(*memo), cells), kRed));
    }

    void tabStopsOfZeroOrLessAreIgnored() {
        memo->SetTabStops(3);
        const qreal distance = memo->tabStopDistance();
        memo->SetTabStops(0);
        memo->SetTabStops(-2);
        QCOMPARE(memo->TabStops(), 3);
        QCOMPARE(memo->tabStopDistance(), distance);
    }

    void fontChangeReappliesTheTabDistance() {
        memo->SetTabStops(2);
        QFont bigger = memo->font();
        bigger.setPointSize(20);
        memo->setFont(bigger);
        QCOMPARE(memo->tabStopDistance(),
                 2 * QFontMetricsF(bigger).horizontalAdvance(QLatin1Char('X')));
    }

    void everyTextChangeNotifiesTheOwner() {
        int changes = 0;
        connect(memo, &TSyntaxMemo::OnChange, this, [&] { ++changes; });
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QCOMPARE(changes, 2);
    }

    // Text cut or copied and pasted back comes back as it was (a drag takes
    // the same data): the toolkit's plain text makes a no-break space (0xA0
    // in a file) a space.
    void cutCopyAndPasteKeepEveryCharacter() {
        const QString text = QString("sets va00 \"a") + QChar(0xA0) + "b\"\n\tendm";
        memo->setPlainText(text);
        auto blocks = [this] {
            QStringList lines;
            for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
                lines << b.text();
            return lines.join('\n');
        };
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(blocks().isEmpty());
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(blocks(), text);
        memo->selectAll();
        memo->copy();
        QCOMPARE(QApplication::clipboard()->text(), text);
    }
};

QTEST_MAIN(SyntaxMemoTest)
#include "SyntaxMemoTest.moc"
