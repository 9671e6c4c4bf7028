#include "shell/ui/unitWelcome.h"

#include "base/AnsiText.h"
#include "base/ProductInfo.h"
#include "base/unitErrorHandler.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/Unit1.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kFixedGames[] = {"Creatures 1", "Creatures 2", "Creatures 3",
                                   "Creatures Village"};

const char* const kReleaseNotes = "\n"
                                  "This release brings the New Agent Wizard, the CAOS "
                                  "Calculator and the catalogue editor, which underlines what "
                                  "breaks a catalogue's layout.";

QLabel* Text(const QString& text, int pixels, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

} // namespace

TWelcomeForm::TWelcomeForm(TOrvoMainForm& main, std::function<void()> runAgentWizard)
    : QDialog(&main, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), main_(main),
      runAgentWizard_(std::move(runAgentWizard)) {
    setObjectName("WelcomeForm");
    setWindowTitle(QStringLiteral("Welcome to Orvo"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 128));
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::ButtonText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    Label1 = Text(QStringLiteral("Welcome to"), 16, this);
    Label2 = Text(QStringLiteral("Orvo"), 32, this);
    Label2->setToolTip(QStringLiteral("... by Quillo! :)"));
    Label3 = Text(QStringLiteral("Choose an option to start working!"), 12, this);
    Label4 = Text(QString::fromLatin1(kMakerWebAddress), 12, this);
    QPalette yellow = Label4->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    Label4->setPalette(yellow);
    QFont underlined = Label4->font();
    underlined.setUnderline(true);
    Label4->setFont(underlined);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedHeight(50);
    QPalette memoColours = colours;
    memoColours.setColor(QPalette::Base, colours.color(QPalette::Window));
    memoColours.setColor(QPalette::Text, Qt::white);
    Memo1->setPalette(memoColours);
    Memo1->setPlainText(QStringLiteral("Orvo - public beta 14\n") +
                        QString::fromLatin1(kMakerWebAddress) + "\n" +
                        QString::fromLatin1(kReleaseNotes));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->setSpacing(4);
    grid->setVerticalSpacing(0);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label4, 0, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(BuildStartButtons(), 3, 0);
    grid->addWidget(BuildGameColumn(), 1, 1, 3, 1);
    grid->addWidget(Memo1, 4, 0, 1, 2);
    setFixedSize(457, 331);
}

QWidget* TWelcomeForm::BuildStartButtons() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ScrollBox1");
    scroll->setFixedSize(321, 197);
    scroll->setBackgroundRole(QPalette::Window);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto button = [this, column](const char* name, const char* text, const char* hint,
                                 QStyle::StandardPixmap picture) {
        auto* b = new QToolButton(column);
        b->setObjectName(name);
        b->setText(QString::fromLatin1(text));
        b->setToolTip(QString::fromLatin1(hint));
        b->setIcon(style()->standardIcon(picture));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        // Raised under the pointer in a lighter navy, keeping the white text.
        QPalette raised = palette();
        raised.setColor(QPalette::Button, QColor(40, 40, 170));
        b->setPalette(raised);
        b->setFixedSize(300, 64);
        return b;
    };
    ToolbarButton971 =
        button("ToolbarButton971", "Make a new Agent...",
               "Create a new agent (COS file) using the New Agent Wizard", QStyle::SP_FileIcon);
    ToolbarButton973 = button("ToolbarButton973", "Open the file I was working on last!",
                              "Open the file you were working on the last time you used Orvo.",
                              QStyle::SP_BrowserReload);
    SpeedButton2 = button("SpeedButton2", "Open an existing file...", "Open an existing file...",
                          QStyle::SP_DialogOpenButton);
    for (QToolButton* b : {ToolbarButton971, ToolbarButton973, SpeedButton2})
        layout->addWidget(b);
    connect(ToolbarButton971, &QToolButton::clicked, this, &TWelcomeForm::ToolbarButton971Click);
    connect(ToolbarButton973, &QToolButton::clicked, this, &TWelcomeForm::ToolbarButton973Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TWelcomeForm::SpeedButton2Click);
    scroll->setWidget(column);
    return scroll;
}

QWidget* TWelcomeForm::BuildGameColumn() {
    auto* column = new QWidget(this);
    QFont small = font();
    small.setPixelSize(10);
    column->setFont(small);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    std::vector<std::string> games(std::begin(kFixedGames), std::end(kFixedGames));
    for (const std::string& game : main_.Session().InstalledGames())
        if (std::find(games.begin(), games.end(), game) == games.end())
            games.push_back(game);
    // The games installed come from the registry, in any number: they scroll
    // in the room left to them, so the check box and buttons stay in view.
    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Window);
    auto* list = new QWidget(scroll);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(1);
    for (const std::string& game : games) {
        auto* radio = new QRadioButton(FromAnsi(game).replace('&', "&&"), list);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(gameButtons.size() + 1));
        connect(radio, &QRadioButton::clicked, this,
                [this, game] { main_.Session().SelectGame(game); });
        listLayout->addWidget(radio);
        gameButtons.push_back(radio);
    }
    listLayout->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("Show this welcome"), column);
    CheckBox1->setObjectName("CheckBox1");
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool on) { main_.Session().ShowWelcomeSetting() = on; });
    layout->addWidget(CheckBox1);
    for (const char* more : {"screen every time I", "run Orvo."}) {
        QLabel* label = Text(QString::fromLatin1(more), 10, column);
        label->setIndent(20);
        layout->addWidget(label);
    }
    Button2 = new QPushButton(QStringLiteral("&Exit Orvo"), column);
    Button2->setObjectName("Button2");
    Button1 = new QPushButton(QStringLiteral("&Close"), column);
    Button1->setObjectName("Button1");
    QPalette plain = palette();
    plain.setColor(QPalette::ButtonText, Qt::black);
    for (QPushButton* b : {Button2, Button1}) {
        b->setPalette(plain);
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, &TWelcomeForm::Button2Click);
    return column;
}

void TWelcomeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set exactly when the caption is the selected game: none is set for a
    // game the dialog does not list.
    const std::string selected = main_.Session().CommLink().GameName();
    for (QRadioButton* radio : gameButtons) {
        radio->setAutoExclusive(false);
        radio->setChecked(ToAnsi(radio->text().replace("&&", "&")) == selected);
        radio->setAutoExclusive(true);
    }
    CheckBox1->setChecked(main_.Session().ShowWelcomeSetting());
    if (const QScreen* screen = main_.screen())
        move(screen->geometry().center() - rect().center());
}

void TWelcomeForm::ToolbarButton971Click() {
    hide();
    if (runAgentWizard_)
        runAgentWizard_();
    accept();
}

void TWelcomeForm::ToolbarButton973Click() {
    const std::vector<std::string>& recent = main_.Session().RecentFiles().Entries();
    if (recent.empty() || recent[0].empty()) {
        ShowMessage("You need to have a previous file set in order to open it!",
                    TMessageIcon::Warning, main_.Session().MessageSink());
        return;
    }
    // A file gone since it was last worked on says so, as in Recent Files:
    // the dialog closing on nothing read as a button that did not work.
    OpenNamedFile(main_, FromNativePath(recent[0]));
    accept();
}

void TWelcomeForm::SpeedButton2Click() {
    hide();
    main_.OpenCommand();
    accept();
}

void TWelcomeForm::Button2Click() {
    // The main window stays when a document's save question is cancelled;
    // so does this dialog.
    if (main_.close())
        reject();
}
