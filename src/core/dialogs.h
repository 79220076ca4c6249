#pragma once
// Questions, messages and file choices asked by logic code. The routines keep the fixed
// wordings and rules; what the user sees comes from the installed handler (the question
// window in the program, a scripted handler in tests).
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;  // Qt's print support: only the windows hold one

namespace quib {

// Answers of a question: 1 Si, 2 No, 3 Tutti, 0 Annulla (or the window closed).
enum QuestionAnswer { AnswerCancel = 0, AnswerYes = 1, AnswerNo = 2, AnswerAll = 3 };

struct QuestionRequest {
    QString title;
    QString message;
    bool showAll = false;
    bool showCancel = false;
    bool messageBox = false;  // one "&Ok" button: a message, not a question
    // The answer whose button has the focus when the window opens (Enter gives it): "Si",
    // unless a question whose "Si" would lose someone's work makes "No" the safe default.
    int defaultAnswer = AnswerYes;
};

struct AskTextRequest {
    QString caption;
    QString label;
    QString defaultText;
    bool showHideBox = false;
    int fontSize = 0;
};

// What the one-line input window gives back, before the rules of AskText apply.
struct AskTextReply {
    bool confirmed = false;
    QString editText;
    bool hideTicked = false;
};

struct FileDialogRequest {
    QString title;
    QString filter;  // "Descrizione|*.ext" pairs, as the program writes them
    QString startFolder;
    QString fileName;  // proposed name (save dialogs)
    bool allowNewFile = false;  // open dialogs: a name that does not exist yet is accepted
    bool confirmsOverwrite = false;  // save dialogs: the caller asks before a file is replaced
};

// The printer's dialogs: the print dialog ("Stampa": printer, copies and, when offered, a page
// range) or the page set-up ("Imposta stampante": paper and orientation). What is chosen is
// set on the printer, as Qt's dialogs do.
struct PrintDialogRequest {
    QPrinter* printer = nullptr;
    bool pageSetUp = false;
    int lastPage = 0;  // a page range 1..lastPage is offered when above 0
    int fromPage = 0, toPage = 0;
    bool allPages = true;  // the range the dialog starts on
};

struct PrintDialogReply {
    bool accepted = false;
    bool allPages = true;
    int fromPage = 0, toPage = 0;
    // The pages the user listed ("Pagine" "2,4"), ascending, each once; fromPage and toPage
    // are then the first and the last. Empty: every page from fromPage to toPage. The list
    // is printed by the program alone: it is not left on the printer for the print system.
    QList<int> pages = {};
};

// The pages of a list as typed ("2,4", "1-3, 7", "5-"), ascending, each once, within 1 to
// lastPage; empty when nothing in it reads.
QList<int> PageListFromText(const QString& text, int lastPage);

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // Shows the question window (or the message box) and returns the answer.
    virtual int question(const QuestionRequest& request) = 0;
    virtual void beep() {}
    virtual AskTextReply askText(const AskTextRequest& request) = 0;
    // File choices: an empty text when cancelled.
    virtual QString chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual QString chooseSaveFile(const FileDialogRequest& request) = 0;
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
    // The colour dialog, opened on colour (0x00BBGGRR); false when cancelled, else colour
    // holds the chosen one.
    virtual bool chooseColour(qint32& colour, const QString& title) {
        (void)colour;
        (void)title;
        return false;
    }
    // The font dialog, opened on font; false when cancelled, else font holds the chosen one.
    virtual bool chooseFont(QFont& font, const QString& title) {
        (void)font;
        (void)title;
        return false;
    }
    virtual PrintDialogReply choosePrinter(const PrintDialogRequest& request) {
        (void)request;
        return {};
    }
    // A choice from a list: the index of the item chosen, -1 when cancelled.
    virtual int chooseItem(const QString& title, const QString& label, const QStringList& items) {
        (void)title;
        (void)label;
        (void)items;
        return -1;
    }
    // The password window: name in and out, password out; false when cancelled.
    virtual bool askPassword(QString& name, QString& password) {
        (void)name;
        (void)password;
        return false;
    }
};

// Installs the handler (not owned); nullptr answers every question 0 and shows nothing.
void InstallDialogHandler(DialogHandler* handler);
DialogHandler* CurrentDialogHandler();

// Set while a question or message window is on screen.
extern bool QuestionOpen;
// The answer of the window on screen; 0 until a button sets it.
extern int QuestionResult;

int AskQuestion(const QString& title, const QString& message, bool showAll, bool showCancel);
void OkMessageBox(const QString& title, const QString& message);
void InfoBox(const QString& message);
void ErrorBox(const QString& message);
void WarningBox(const QString& message);
bool AskYesNo(const QString& message);
// AskYesNo whose window opens on "No": Enter keeps what "Si" would overwrite.
bool AskYesNoDefaultNo(const QString& message);
// AskQuestion whose window opens on "No": a stray Enter keeps what "Si" would change.
int AskQuestionDefaultNo(const QString& title, const QString& message, bool showAll, bool showCancel);
bool ConfirmOverwrite(const QString& path);
void ReportBadNumber(bool error, const QString& place);
bool CancelLongSort(int rows);
// Set when the last AskText was closed with "OK".
extern bool InputConfirmed;
QString AskText(const QString& caption, const QString& label, const QString& defaultText, bool showHideBox,
                int fontSize);
// The text AskText returns for a reply (the rules after the window closed).
QString AskTextResult(const QString& defaultText, const AskTextReply& reply);

// The main window clears the busy flag on every activation, so a flag left set by a failed
// path can never silence later questions; errors held back meanwhile are shown then.
void ClearQuestionBusy();

// The text shown for a command whose window is not built yet (main window and editors alike).
inline const char* kNotYetAvailable = "Non ancora disponibile";

// File choices through the handler.
QString ChooseOpenFile(const FileDialogRequest& request);
QString ChooseSaveFile(const FileDialogRequest& request);
QString ChooseFolder(const QString& title, const QString& startFolder);
// The colour dialog through the handler: false when cancelled (colour then unchanged).
bool ChooseColour(qint32& colour, const QString& title = QString());
// The font dialog through the handler: the chosen font, nothing when cancelled.
std::optional<QFont> ChooseFont(const QFont& initial, const QString& title = QString());
// The printer's dialogs through the handler; not accepted without one.
PrintDialogReply ChoosePrintSettings(const PrintDialogRequest& request);
// One item of a list, the first proposed: its index, -1 when cancelled or the list is empty.
int ChooseItem(const QString& title, const QString& label, const QStringList& items);

}  // namespace quib
