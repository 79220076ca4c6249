/*
 * Puts questions, messages and choices to the user through one installed handler and turns its
 * replies into fixed results. Questions and messages pass through RunWindow, which holds
 * QuestionOpen set while the handler runs, so a second question meanwhile gets 0 and a plain
 * message is dropped. Errors raised then are queued and shown once the flag clears. Text, file,
 * colour, font, list and printer choices go straight to the handler without touching that flag;
 * without a handler they give an empty, unchanged or refused result.
 */
#include "core/dialogs.h"
#include "core/list_message.h"

#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <set>

#include <algorithm>

namespace quib {

bool QuestionOpen = false;
int QuestionResult = 0;
bool InputConfirmed = false;

namespace {

DialogHandler* g_handler = nullptr;
// Errors raised while another window was on screen: shown once it has closed.
QStringList g_pendingErrors;

void ShowPendingErrors();

// Marks the dialog busy for one call and always clears it again, even when the call throws.
class BusyScope {
public:
    BusyScope() { QuestionOpen = true; }
    // Clears the flag instead of restoring an earlier value, which works because RunWindow's
    // callers enter only when it is false.
    ~BusyScope() { QuestionOpen = false; }
};

int RunWindow(const QuestionRequest& request) {
    int answer = 0;
    {
        BusyScope busy;
        QuestionResult = 0;
        if (g_handler) answer = g_handler->question(request);
        QuestionResult = answer;
    }
    ShowPendingErrors();
    // Returns the local copy, because a queued error shown just above overwrites QuestionResult
    // with its own answer.
    return answer;
}

void ShowPendingErrors() {
    while (!g_pendingErrors.isEmpty() && !QuestionOpen) {
        // Removed before it is shown: RunWindow calls back into this function, and the nested call
        // must find only the remaining errors.
        const QString message = g_pendingErrors.takeFirst();
        QuestionRequest r;
        r.title = QStringLiteral("Errore");
        r.message = message;
        r.messageBox = true;
        if (g_handler) g_handler->beep();
        RunWindow(r);
    }
}

// A question opening on defaultAnswer; Annulla (0) when another question is open.
int AskOpeningOn(const QString& title, const QString& message, bool showAll, bool showCancel, int defaultAnswer) {
    if (QuestionOpen) return 0;
    QuestionRequest r;
    r.title = title;
    r.message = message;
    r.showAll = showAll;
    r.showCancel = showCancel;
    r.defaultAnswer = defaultAnswer;
    const int answer = RunWindow(r);
    // Any handler answer outside 0 to 3 counts as Annulla.
    return (answer >= 0 && answer <= 3) ? answer : 0;
}

}  // namespace

void InstallDialogHandler(DialogHandler* handler) { g_handler = handler; }
DialogHandler* CurrentDialogHandler() { return g_handler; }

int AskQuestion(const QString& title, const QString& message, bool showAll, bool showCancel) {
    return AskOpeningOn(title, message, showAll, showCancel, AnswerYes);
}

void OkMessageBox(const QString& title, const QString& message) {
    if (QuestionOpen) return;
    QuestionRequest r;
    r.title = title;
    r.message = message;
    r.messageBox = true;
    RunWindow(r);
}

void InfoBox(const QString& message) { OkMessageBox(QString(), message); }

void ErrorBox(const QString& message) {
    const QString text = QStringLiteral("Errore: ") + message;
    if (QuestionOpen) {
        // An error must never be lost: it waits until the window on screen closes.
        g_pendingErrors << text;
        return;
    }
    if (g_handler) g_handler->beep();
    OkMessageBox(QStringLiteral("Errore"), text);
}

// Builds a heading with the full count, then at most 20 items wrapped into lines. 25 items give 20
// names and "… e altri 5".
QString ItemListText(const QString& heading, const QString& noun, const QStringList& items) {
    constexpr int Shown = 20;
    constexpr int LineChars = 60;
    QString text = heading + QStringLiteral(": %1 ").arg(items.size()) + noun;
    QString line;
    for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), Shown); ++i) {
        const QString item = items[i] + (i + 1 < std::min<qsizetype>(items.size(), Shown) ? QStringLiteral(", ") : QString());
        // The separator ", " counts towards the 60 characters. An item longer than that is never
        // split: the empty-line test lets it take a line of its own.
        if (!line.isEmpty() && line.size() + item.size() > LineChars) {
            text += QLatin1Char('\n') + line.trimmed();
            line.clear();
        }
        line += item;
    }
    if (!line.isEmpty()) text += QLatin1Char('\n') + line.trimmed();
    if (items.size() > Shown) text += QStringLiteral("\n… e altri %1").arg(items.size() - Shown);
    return text;
}

namespace {
QString g_messageDetails;
}  // namespace

const QString& MessageDetails() { return g_messageDetails; }

void ErrorListBox(const QString& heading, const QString& noun, const QStringList& items) {
    const QString text = ItemListText(heading, noun, items);
    // Up to 20 items the text already names them all. With a window open ErrorBox only queues the
    // text and returns, so details set here would be cleared before it was shown.
    if (items.size() <= 20 || QuestionOpen) {
        ErrorBox(text);
        return;
    }
    // The full list, one item a line, can be read through MessageDetails only while the ErrorBox
    // call below runs.
    g_messageDetails = items.join(QLatin1Char('\n'));
    ErrorBox(text);
    g_messageDetails.clear();
}

void WarningBox(const QString& message) { OkMessageBox(QString(), QStringLiteral("ATTENZIONE: ") + message); }

// False for No, for a closed window and when another question is already open.
bool AskYesNo(const QString& message) { return AskQuestion(QString(), message, false, false) == AnswerYes; }

int AskQuestionDefaultNo(const QString& title, const QString& message, bool showAll, bool showCancel) {
    return AskOpeningOn(title, message, showAll, showCancel, AnswerNo);
}

bool AskYesNoDefaultNo(const QString& message) {
    return AskOpeningOn(QString(), message, false, false, AnswerNo) == AnswerYes;
}

bool ConfirmOverwrite(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    return AskYesNo(QStringLiteral("Confermi riscrittura %1").arg(path));
}

void ReportBadNumber(bool error, const QString& place) {
    if (!error) return;
    QString text = QStringLiteral("Dati numerici errati");
    if (!place.isEmpty()) text += QStringLiteral(": ") + place;
    ErrorBox(text);
}

// True means do not sort. Below 1500 rows nothing is asked; from 1500 on, anything but Si cancels,
// even a question refused because another is open.
bool CancelLongSort(int rows) {
    if (rows < 1500) return false;
    return !AskYesNo(QStringLiteral("L'ordinamento può richiedere alcuni minuti. Continuo ?"));
}

QString AskTextResult(const QString& defaultText, const AskTextReply& reply) {
    // A cancelled input gives the default back untrimmed; a confirmed blank or a ticked hide box
    // gives "[...]" instead.
    if (!reply.confirmed) return defaultText;
    const QString text = reply.editText.trimmed();
    if (reply.hideTicked || text.isEmpty()) return QStringLiteral("[...]");
    return text;
}

QString AskText(const QString& caption, const QString& label, const QString& defaultText, bool showHideBox,
                int fontSize) {
    InputConfirmed = false;
    AskTextRequest r{caption, label, defaultText, showHideBox, fontSize};
    AskTextReply reply;
    if (g_handler) reply = g_handler->askText(r);
    // Lets the caller tell a cancelled window from a confirmed text equal to the default.
    InputConfirmed = reply.confirmed;
    return AskTextResult(defaultText, reply);
}

void ClearQuestionBusy() {
    QuestionOpen = false;
    ShowPendingErrors();
}

QString ChooseOpenFile(const FileDialogRequest& request) {
    return g_handler ? g_handler->chooseOpenFile(request) : QString();
}

QString ChooseSaveFile(const FileDialogRequest& request) {
    return g_handler ? g_handler->chooseSaveFile(request) : QString();
}

QString ChooseFolder(const QString& title, const QString& startFolder) {
    return g_handler ? g_handler->chooseFolder(title, startFolder) : QString();
}

bool ChooseColour(qint32& colour, const QString& title) {
    // The handler works on a copy, so the caller's colour stays as it was even if a cancelled
    // dialog changed its argument.
    qint32 chosen = colour;
    if (!g_handler || !g_handler->chooseColour(chosen, title)) return false;
    colour = chosen;
    return true;
}

std::optional<QFont> ChooseFont(const QFont& initial, const QString& title) {
    QFont chosen = initial;
    if (!g_handler || !g_handler->chooseFont(chosen, title)) return std::nullopt;
    return chosen;
}

int ChooseItem(const QString& title, const QString& label, const QStringList& items) {
    if (!g_handler || items.isEmpty()) return -1;
    const int chosen = g_handler->chooseItem(title, label, items);
    // Callers can index items with any result other than -1.
    return chosen >= 0 && chosen < items.size() ? chosen : -1;
}

QList<int> PageListFromText(const QString& text, int lastPage) {
    // The set sorts the pages and drops repeats: "7,1-3,2" gives 1, 2, 3, 7.
    std::set<int> pages;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        const int dash = int(item.indexOf(QLatin1Char('-')));
        bool okFrom = true, okTo = true;
        int from = 0, to = 0;
        if (dash < 0) {
            from = to = item.toInt(&okFrom);
        } else {
            const QString left = item.left(dash).trimmed(), right = item.mid(dash + 1).trimmed();
            // An open end takes the document's limit: with lastPage 7, "-3" is 1 to 3 and "5-" is
            // 5 to 7.
            from = left.isEmpty() ? 1 : left.toInt(&okFrom);
            to = right.isEmpty() ? lastPage : right.toInt(&okTo);
        }
        // A part that is not a number is skipped and the others still count.
        if (!okFrom || !okTo) continue;
        // Clamping keeps huge ranges short; a reversed range such as "5-2", or a page past
        // lastPage, adds nothing.
        for (int p = std::max(from, 1); p <= std::min(to, lastPage); ++p) pages.insert(p);
    }
    return QList<int>(pages.begin(), pages.end());
}

PrintDialogReply ChoosePrintSettings(const PrintDialogRequest& request) {
    // The default reply has accepted false, so a missing printer reads as a cancelled dialog.
    if (!g_handler || !request.printer) return {};
    return g_handler->choosePrinter(request);
}

}  // namespace quib
