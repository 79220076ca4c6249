/*
 * Puts the program's dialog requests on screen with Qt widgets. WidgetDialogHandler builds each
 * window over the active one, runs it modally and hands back a plain reply, so the callers see no
 * widgets. Questions, messages, text and passwords have forms of their own here; files, folders,
 * colours, fonts, list choices and printers go to Qt's dialogs. The free functions translate
 * between the two sides: filters and suffixes, the font shown and the font asked for, and the
 * pages typed in the print dialog.
 */
#include "core/ui/question_dialog.h"

#include "core/ui/gradient_bar.h"

#include "core/codepage.h"
#include "core/colours.h"
#include "core/dialog_layout.h"
#include "core/list_message.h"
#include "core/ui/quib_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRect>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

namespace {

// The screen the window opens on.
QRect screenGeometryFor(const QWidget* parent) {
    // Without a parent, or with one that has no screen, the primary screen counts. The fixed size
    // is for having no screen at all, so that the limits worked out from it stay usable.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void PaintBackground(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Colours.WindowBackground);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

// Lays the window out once, from the request. A message and a question take different branches,
// but both settle the width and height first, and both end with the button bar in the bottom 41
// pixels and the focus on one button.
TForm40::TForm40(const QuestionRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form40"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetCaption(this, request.title);
    PaintBackground(this);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);
    setFixedSize(kQuestionClientWidth, kQuestionClientHeight);

    Label1 = new QLabel(request.message, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(kQuestionLabelLeft, 24, kQuestionLabelWidth, 73);
    // Stays hidden: its font serves to measure how wide the lines of the message are without
    // wrapping.
    Label2 = new QLabel(request.message, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(kQuestionIconSize));
    Image1->setGeometry(291, 5, kQuestionIconSize, kQuestionIconSize);

    Panel1n = new GradientBar(this);
    Panel1n->setObjectName(QStringLiteral("Panel1n"));
    // The value is copied into the click handler, so each button ends the dialog through
    // answerWith with its own answer.
    auto makeButton = [this](const QString& caption, const char* name, int value) {
        auto* b = new QPushButton(caption, Panel1n);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        // Enter answers the button with the focus (Tab moves it), and that button is drawn
        // raised, so the user sees which answer Enter gives.
        b->setAutoDefault(true);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, value] { answerWith(value); });
        return b;
    };
    Button1_si = makeButton(QStringLiteral("&Si"), "Button1_si", AnswerYes);
    Button2_no = makeButton(QStringLiteral("&No"), "Button2_no", AnswerNo);
    Button3_tutti = makeButton(QStringLiteral("&Tutti"), "Button3_tutti", AnswerAll);
    Button4_annulla = makeButton(QStringLiteral("&Annulla"), "Button4_annulla", AnswerCancel);

    // A message of several lines is as wide as its widest line.
    int natural = 0;
    const QStringList lines = request.message.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        natural = std::max(natural, QFontMetrics(Label2->font()).horizontalAdvance(line));
    int width = kQuestionClientWidth;
    int height = kQuestionClientHeight;
    if (request.messageBox) {
        // A message reuses the "Si" button, so its "Ok" gives AnswerYes.
        Button1_si->setText(QStringLiteral("&Ok"));
        // A message has one answer: Enter gives it, as Space on the focused button does.
        Button1_si->setDefault(true);
        Button2_no->hide();
        Button3_tutti->hide();
        Button4_annulla->hide();
        Image1->hide();
        // Never wider or taller than the screen: a long text wraps, a long list stays in the
        // details.
        const QRect screen = screenGeometryFor(parent);
        int labelHeight = 73;
        // A zero from MessageBoxWidth keeps the standard width. Otherwise three quarters of the
        // screen is the limit: on a screen 1000 wide, a wanted 1200 becomes 750.
        if (const int w = MessageBoxWidth(natural, kQuestionLabelWidth)) width = std::min(w, screen.width() * 3 / 4);
        // The label takes all the width the window gained, so the margins beside it stay the same.
        const int labelWidth = kQuestionLabelWidth + (width - kQuestionClientWidth);
        // Only a message of several lines is measured at its wrapped height; 73 is the label's
        // standard height and the least this step gives.
        if (lines.size() > 1)
            labelHeight = std::max(labelHeight, QFontMetrics(Label1->font())
                                                    .boundingRect(QRect(0, 0, labelWidth, 100000), Qt::TextWordWrap,
                                                                  request.message)
                                                    .height() +
                                                    8);
        labelHeight = std::min(labelHeight, screen.height() / 2);
        // The window grows by what the label gained over its standard height: a label of 173 adds
        // 100.
        height += labelHeight - 73;
        Label1->setGeometry(kQuestionLabelLeft, 24, labelWidth, labelHeight);
        const QString detailText = MessageDetails();
        if (!detailText.isEmpty()) {
            auto* details = new QPlainTextEdit(detailText, this);
            details->setObjectName(QStringLiteral("Details"));
            details->setReadOnly(true);
            details->setGeometry(kQuestionLabelLeft, 24 + labelHeight, labelWidth, std::min(200, screen.height() / 4));
            details->hide();
            auto* more = new QPushButton(QStringLiteral("&Dettagli"), Panel1n);
            more->setObjectName(QStringLiteral("DetailsButton"));
            more->setFlat(true);
            more->setAutoDefault(false);
            more->setGeometry(width - kQuestionButtonWidth - 8, 8, kQuestionButtonWidth, 25);
            // The handler runs after the constructor has returned, so it keeps copies of the
            // sizes. Opening details 150 high makes the window 158 taller and the bar moves down
            // with the bottom edge; a second click gives the closed height back.
            const int closed = height;
            connect(more, &QPushButton::clicked, this, [this, details, closed, width] {
                details->setVisible(!details->isVisible());
                const int h = closed + (details->isVisible() ? details->height() + 8 : 0);
                setFixedSize(width, h);
                Panel1n->move(0, h - 41);
            });
        }
        setFixedSize(width, height);
        Button1_si->setGeometry(CentredButtonLeft(width, kQuestionButtonWidth), 8, kQuestionButtonWidth, 25);
    } else {
        Button3_tutti->setVisible(request.showAll);
        Button4_annulla->setVisible(request.showCancel);
        // A question whose text does not fit the label grows as a message does (never past
        // the screen), so no line of it hides behind the buttons.
        const auto textHeight = [this, &request](int labelWidth) {
            return QFontMetrics(Label1->font())
                       .boundingRect(QRect(0, 0, labelWidth, 100000), Qt::TextWordWrap, request.message)
                       .height() +
                   8;
        };
        // A word longer than a line (the path of the file "Si" replaces) does not wrap: it
        // widens the window too.
        const QFontMetrics metrics(Label1->font());
        int longestWord = 0;
        for (const QString& word : request.message.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
        int grown = 0;
        // Either reason is enough to grow: text taller than the label at its standard width, or a
        // word that does not fit it with 4 pixels to spare.
        if (textHeight(kQuestionLabelWidth) > 73 || longestWord + 4 > kQuestionLabelWidth) {
            const QRect screen = screenGeometryFor(parent);
            if (const int w = MessageBoxWidth(natural, kQuestionLabelWidth)) width = std::min(w, screen.width() * 3 / 4);
            // On a narrow screen three quarters can be less than the standard width, which is
            // therefore the floor.
            width = std::max(width, kQuestionClientWidth);
            const int labelWidth = kQuestionLabelWidth + (width - kQuestionClientWidth);
            // Measured again at the new width, since a wider label can need fewer lines. The limit
            // of half the screen is applied last and wins over the height of the text.
            const int labelHeight = std::min(std::max(73, textHeight(labelWidth)), screen.height() / 2);
            height += labelHeight - 73;
            Label1->setGeometry(kQuestionLabelLeft, 24, labelWidth, labelHeight);
            setFixedSize(width, height);
            grown = width - kQuestionClientWidth;
        }
        // The buttons keep their spread over the wider bar: "Si" at the left end, the last at
        // the right end.
        const QuestionButtonLeft pos = QuestionButtonPositions(request.showAll, request.showCancel);
        const QuestionButtonLeft design;
        // Shifts a button in proportion to its distance from the place of "Si". With the window
        // 100 wider, "Si" stays, a button at the design place of "Annulla" moves 100 and one
        // halfway moves 50. With grown at 0 nothing moves.
        const auto left = [&](int x) { return x + grown * (x - design.yes) / (design.cancel - design.yes); };
        Button1_si->setGeometry(left(pos.yes), 8, kQuestionButtonWidth, 25);
        Button2_no->setGeometry(left(pos.no), 8, kQuestionButtonWidth, 25);
        Button3_tutti->setGeometry(left(pos.all), 8, kQuestionButtonWidth, 25);
        Button4_annulla->setGeometry(left(pos.cancel), 8, kQuestionButtonWidth, 25);
        // In a widened window the icon keeps its distance from the right edge: 100 more pixels put
        // it at 391 instead of 291. Otherwise its place follows the width of the text.
        Image1->move(grown > 0 ? width - (kQuestionClientWidth - 291) : QuestionIconLeft(natural, kQuestionLabelWidth), 5);
    }
    Panel1n->setGeometry(0, height - 41, width, 41);
    // Enter gives the button with the focus: the question's default answer, where it is shown.
    QPushButton* first = Button1_si;
    // A default answer whose button is not shown falls back to "Si", so the focus is not given to
    // a hidden "Tutti" or "Annulla".
    if (!request.messageBox) {
        if (request.defaultAnswer == AnswerNo) first = Button2_no;
        else if (request.defaultAnswer == AnswerAll && request.showAll) first = Button3_tutti;
        else if (request.defaultAnswer == AnswerCancel && request.showCancel) first = Button4_annulla;
    }
    first->setFocus();
}

// Raises the answer button that gains the focus and flattens the one that loses it. "Dettagli" has
// no filter and stays flat. The event still goes on to the base class, so the focus change itself
// is not held up.
bool TForm40::eventFilter(QObject* watched, QEvent* event) {
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::FocusIn) b->setFlat(false);
        else if (event->type() == QEvent::FocusOut) b->setFlat(true);
    }
    return QDialog::eventFilter(watched, event);
}

// Leaves the answer both in the form and in the global QuestionResult. "Annulla" closes with
// accept like the others, so the result of exec does not tell the answers apart; question() reads
// answer() instead.
void TForm40::answerWith(int value) {
    answer_ = value;
    QuestionResult = value;
    accept();
}

TFormLeggiStr::TFormLeggiStr(const AskTextRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeggiStr"));
    SetCaption(this, request.caption);
    PaintBackground(this);
    resize(379, 137);
    auto* layout = new QVBoxLayout(this);
    Label = new QLabel(request.label, this);
    LabeledEdit1 = new QLineEdit(this);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    // A size of zero or less means the field keeps its normal font.
    if (request.fontSize > 0) {
        QFont f = LabeledEdit1->font();
        f.setPointSize(request.fontSize);
        LabeledEdit1->setFont(f);
    }
    CheckBox1 = new QCheckBox(QStringLiteral("Non visualizzare il campo"), this);
    CheckBox1->setVisible(request.showHideBox);
    // The text "[...]" stands for a field that is not to be shown: it ticks the box and the edit
    // stays empty. The tick is set even when the box itself is hidden, and reply() reports it.
    if (request.defaultText == QLatin1String("[...]")) {
        CheckBox1->setChecked(true);
    } else {
        LabeledEdit1->setText(request.defaultText);
    }
    // Typing a text means the field is wanted again. textEdited comes from the user's typing only,
    // not from setText.
    connect(LabeledEdit1, &QLineEdit::textEdited, this, [this] { CheckBox1->setChecked(false); });
    auto* bar = new GradientBar(this);
    auto* barLayout = new QHBoxLayout(bar);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), bar);
    BitBtn2 = new QPushButton(QStringLiteral("Annulla"), bar);
    BitBtn1->setDefault(true);
    barLayout->addStretch();
    barLayout->addWidget(BitBtn1);
    barLayout->addWidget(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(Label);
    layout->addWidget(LabeledEdit1);
    layout->addWidget(CheckBox1);
    layout->addStretch();
    layout->addWidget(bar);
    LabeledEdit1->setFocus();
}

// The text and the box are filled in after a cancel as well, so the caller must look at the
// accepted flag first.
AskTextReply TFormLeggiStr::reply() const {
    return AskTextReply{result() == QDialog::Accepted, LabeledEdit1->text(), CheckBox1->isChecked()};
}

TFormPassWord::TFormPassWord(const QString& proposedName, QWidget* parent)
    : QDialog(parent), proposed_(proposedName) {
    setObjectName(QStringLiteral("FormPassWord"));
    setWindowTitle(QStringLiteral("Controllo"));
    PaintBackground(this);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Inserire nome utente e password"), this);
    title->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    NameEdit = new QLineEdit(proposedName, this);
    PasswordEdit = new QLineEdit(this);
    MakeUpperCaseField(NameEdit);
    MakePasswordField(PasswordEdit);
    AdminBox = new QCheckBox(QStringLiteral("Amministratore"), this);
    // The box is set before its handler is connected, so the handler does not run for it and the
    // read-only state has to be set by hand on the next line.
    AdminBox->setChecked(proposedName == QLatin1String("AMMINISTRATORE"));
    NameEdit->setReadOnly(AdminBox->isChecked());
    connect(AdminBox, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking brings back the name first proposed, not one typed in the meantime.
        NameEdit->setText(on ? QStringLiteral("AMMINISTRATORE") : proposed_);
        NameEdit->setReadOnly(on);
    });
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Nome Utente"), this));
    layout->addWidget(NameEdit);
    layout->addWidget(new QLabel(QStringLiteral("Password"), this));
    layout->addWidget(PasswordEdit);
    layout->addWidget(AdminBox);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The name is already proposed, so typing starts at the password.
    PasswordEdit->setFocus();
}

// Turns typed text to upper case as it is entered; a text put in by the program is left alone.
// setText does not emit textEdited, so the handler does not call itself.
void MakeUpperCaseField(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const QString upper = codepage::upper(t);
        if (upper == t) return;
        // setText sends the cursor to the end, so its place is put back: "b" typed after the "A"
        // of "AC" gives "ABC" with the cursor still at 2, not at 3.
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

// Typed passwords come out in upper case, like the names. The style sheet takes the masking
// character as its code number, hence the conversion: 'o' is passed as 111.
void MakePasswordField(QLineEdit* edit) {
    MakeUpperCaseField(edit);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int('o')));
}

// Turns caption and pattern pairs divided by bars into Qt's form: "Testi|*.txt;*.log|Note|*.not"
// becomes "Testi (*.txt *.log);;Note (*.not)". A last caption without patterns is dropped.
QString ToQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString caption = parts[i].trimmed();
        // A caption that already ends with its patterns in brackets is shown as it is.
        if (caption.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            out << caption;
        else
            out << QStringLiteral("%1 (%2)").arg(caption, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

// Null when no window of the program is active; the dialog then opens without a parent.
static QWidget* DialogParent() { return QApplication::activeWindow(); }

int WidgetDialogHandler::question(const QuestionRequest& request) {
    TForm40 form(request, DialogParent());
    form.exec();
    return form.answer();
}

void WidgetDialogHandler::beep() { QApplication::beep(); }

AskTextReply WidgetDialogHandler::askText(const AskTextRequest& request) {
    TFormLeggiStr form(request, DialogParent());
    form.exec();
    return form.reply();
}

// Gives the extension of the first pattern of the first type: "Testi|*.txt;*.log" gives "txt".
// Patterns such as "*.*" or "*.t?t" give a blank, since a wildcard cannot be added to a file name.
QString FilterDefaultSuffix(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2) return QString();
    const QString first = parts[1].split(QLatin1Char(';')).constFirst().trimmed();
    if (!first.startsWith(QStringLiteral("*."))) return QString();
    const QString suffix = first.mid(2);
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'))) return QString();
    return suffix;
}

void SetUpOpenDialog(QFileDialog& dialog, const FileDialogRequest& r) {
    dialog.setWindowTitle(r.title);
    dialog.setDirectory(r.startFolder);
    dialog.setNameFilter(ToQtFilter(r.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the user name a file that does not exist yet; ExistingFile refuses it.
    dialog.setFileMode(r.allowNewFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without its extension ("Ponte") finds "Ponte.L6d", as the list shows it.
    dialog.setDefaultSuffix(FilterDefaultSuffix(r.filter));
    if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
}

QString WidgetDialogHandler::chooseOpenFile(const FileDialogRequest& r) {
    QFileDialog dialog(DialogParent());
    SetUpOpenDialog(dialog, r);
    // A cancelled dialog gives a blank path, which callers take as "nothing chosen".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

// Reads the suffix back from a filter in Qt's form: "Testi (*.txt *.log)" gives "txt". The last
// pair of brackets is used, as the caption may have its own. The "x|" only fills the caption's
// place that FilterDefaultSuffix expects before the patterns.
QString QtFilterSuffix(const QString& qtFilter) {
    const qsizetype open = qtFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = qtFilter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return QString();
    const QString patterns = qtFilter.mid(open + 1, close - open - 1).trimmed();
    return FilterDefaultSuffix(QStringLiteral("x|") + patterns.section(QLatin1Char(' '), 0, 0));
}

void SetUpSaveDialog(QFileDialog& dialog, const FileDialogRequest& r) {
    dialog.setWindowTitle(r.title);
    dialog.setDirectory(r.startFolder);
    dialog.setNameFilter(ToQtFilter(r.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without its extension takes that of the type chosen in the dialog ("Rich
    // Text Files" gives ".RTF"), not always that of the first type.
    dialog.setDefaultSuffix(FilterDefaultSuffix(r.filter));
    // The signal comes when the user picks another type, so the first type's suffix has to be set
    // beforehand. A type like "*.*" clears the suffix, and the name then stays as typed.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(QtFilterSuffix(chosen)); });
    // A caller that asks its own question would otherwise have the user answer twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, r.confirmsOverwrite);
    if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
}

QString WidgetDialogHandler::chooseSaveFile(const FileDialogRequest& r) {
    QFileDialog dialog(DialogParent());
    SetUpSaveDialog(dialog, r);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QString WidgetDialogHandler::chooseFolder(const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(DialogParent(), title, startFolder);
}

// The colour holds red in its lowest byte, then green, then blue: 255 is pure red and 65280 pure
// green. On cancel Qt gives an invalid colour and the caller's value is not touched.
bool WidgetDialogHandler::chooseColour(qint32& colour, const QString& title) {
    const QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, DialogParent(), title);
    if (!chosen.isValid()) return false;
    colour = qint32(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    return true;
}

// Starts the dialog on the family and style the system really shows for the font, which may differ
// from the ones asked for when those are not installed.
QFont DialogStartFont(const QFont& font) {
    const QFontInfo shown(font);
    QFont start = font;
    start.setFamily(shown.family());
    start.setStyleName(shown.styleName());
    return start;
}

// Applies the choice to the font the caller had, so a family that was only substituted on screen
// is not written back. If "MS Sans Serif" is shown as another family and the user just picks bold,
// the name stays "MS Sans Serif" and only the weight changes.
QFont DialogChosenFont(const QFont& initial, const QFont& chosen) {
    QFont font = initial;
    // A style name left in the font would take precedence over the weight and italic set below.
    font.setStyleName(QString());
    if (chosen.family() != QFontInfo(initial).family()) font.setFamily(chosen.family());
    font.setWeight(chosen.weight());
    font.setItalic(chosen.italic());
    // A font sized in pixels reports -1 points; the earlier size is then kept.
    if (chosen.pointSize() > 0) font.setPointSize(chosen.pointSize());
    font.setUnderline(chosen.underline());
    font.setStrikeOut(chosen.strikeOut());
    return font;
}

bool WidgetDialogHandler::chooseFont(QFont& font, const QString& title) {
    bool ok = false;
    // Without a title the shorter call is used, so that Qt puts its own on the window.
    const QFont chosen = title.isEmpty() ? QFontDialog::getFont(&ok, DialogStartFont(font), DialogParent())
                                         : QFontDialog::getFont(&ok, DialogStartFont(font), DialogParent(), title);
    if (!ok) return false;
    font = DialogChosenFont(font, chosen);
    return true;
}

int WidgetDialogHandler::chooseItem(const QString& title, const QString& label, const QStringList& items) {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(DialogParent(), title, label, items, 0, false, &ok);
    // The position is found by the text, so with equal items the first one is returned; -1 means
    // cancelled.
    return ok ? int(items.indexOf(chosen)) : -1;
}

// The print engine's options for the print system: name, value, name, value ... (the key
// Qt's own print support keeps them under).
constexpr auto kPrintSystemOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Called after the print dialog is accepted. It first takes the page list away from the print
// system, even when all pages are wanted, and then fills the reply with the listed pages, sorted
// and without repeats.
void TakeListedPages(QPrinter& printer, int lastPage, PrintDialogReply& reply) {
    // Qt's dialog keeps a list typed in "Pagine" as the page ranges of the printer, and hands
    // it to the print system too: the print system would then pick those pages again out of
    // the job (only page 3 of "2,4"; nothing of "3"). The program prints the listed pages
    // itself, and the print system gets the job whole.
    QString systemList;
    if (QPrintEngine* engine = printer.printEngine()) {
        QStringList options = engine->property(kPrintSystemOptions).toStringList();
        // Names are at the even places, each followed by its value, so the two are removed
        // together; the loop ends there because the later places have shifted.
        for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
            if (options.at(i) != QLatin1String("page-ranges")) continue;
            systemList = options.at(i + 1);
            options.remove(i, 2);
            engine->setProperty(kPrintSystemOptions, options);
            break;
        }
    }
    if (reply.allPages) return;
    QList<int> pages;
    const QPageRanges ranges = printer.pageRanges();
    // Ranges are cut to the document: with 5 pages, "4-9" gives 4 and 5.
    for (const QPageRanges::Range& range : ranges.toRangeList())
        for (int p = std::max(1, range.from); p <= std::min(range.to, lastPage); ++p) pages << p;
    // A list found in the print system's options replaces the pages taken from the printer's
    // ranges.
    if (!systemList.isEmpty()) pages = PageListFromText(systemList, lastPage);
    // unique drops only equal neighbours, so the sort must come first: 4, 2, 2 becomes 2, 4.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    // With no page left the reply keeps the first and last page already read from the printer.
    if (pages.isEmpty()) return;
    reply.allPages = false;
    reply.pages = pages;
    // The outermost pages only: for 2 and 4 the reply says from 2 to 4, and it is the list that
    // tells page 3 is left out.
    reply.fromPage = pages.constFirst();
    reply.toPage = pages.constLast();
}

PrintDialogReply WidgetDialogHandler::choosePrinter(const PrintDialogRequest& r) {
    PrintDialogReply reply;
    // The page set-up leaves its choices in the printer, so the reply carries only whether it was
    // accepted.
    if (r.pageSetUp) {
        QPageSetupDialog dialog(r.printer, DialogParent());
        reply.accepted = dialog.exec() == QDialog::Accepted;
        return reply;
    }
    QPrintDialog dialog(r.printer, DialogParent());
    if (r.lastPage > 0) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, r.lastPage);
        // The range is brought inside 1 to lastPage. With 10 pages, from 12 to 3 becomes 10 to 10,
        // and from 3 with no end becomes 3 to 10. Limiting the start first keeps the clamp's lower
        // bound from passing its upper one.
        const int from = r.fromPage > 0 ? std::min(r.fromPage, r.lastPage) : 1;
        dialog.setFromTo(from, r.toPage > 0 ? std::clamp(r.toPage, from, r.lastPage) : r.lastPage);
        dialog.setPrintRange(r.allPages ? QAbstractPrintDialog::AllPages : QAbstractPrintDialog::PageRange);
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    if (dialog.exec() != QDialog::Accepted) return reply;
    reply.accepted = true;
    // Every choice other than a page range counts as all pages.
    reply.allPages = dialog.printRange() != QAbstractPrintDialog::PageRange;
    reply.fromPage = r.printer->fromPage();
    reply.toPage = r.printer->toPage();
    if (r.lastPage > 0) TakeListedPages(*r.printer, r.lastPage, reply);
    return reply;
}

// The name goes in as the proposal and comes out as entered; on cancel both strings stay as the
// caller had them.
bool WidgetDialogHandler::askPassword(QString& name, QString& password) {
    TFormPassWord form(name, DialogParent());
    if (form.exec() != QDialog::Accepted) return false;
    name = form.NameEdit->text();
    password = form.PasswordEdit->text();
    return true;
}

}  // namespace quib
