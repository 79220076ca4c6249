/*
 * Stands in for the user when the program opens a dialog. The constructor installs the object as
 * the current handler and the destructor puts the former one back, so nested instances must end in
 * reverse order. Apart from chooseFolder, the dialog methods record what they were asked and then
 * answer from the matching queue; an empty queue gives the default or cancelling reply at once.
 */
#include "support/scripted_dialogs.h"

#include <QPrinter>

namespace quib::test {

ScriptedDialogs::ScriptedDialogs() : previous_(CurrentDialogHandler()) { InstallDialogHandler(this); }

ScriptedDialogs::~ScriptedDialogs() { InstallDialogHandler(previous_); }

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const ShownWindow& w : shown) out << w.request.message;
    return out;
}

void ScriptedDialogs::clear() {
    answers.clear();
    textReplies.clear();
    openFiles.clear();
    saveFiles.clear();
    folders.clear();
    passwords.clear();
    proposedNames.clear();
    colourReplies.clear();
    colourRequests.clear();
    colourTitles.clear();
    fontChoices.clear();
    fontRequests.clear();
    itemChoices.clear();
    itemRequests.clear();
    printReplies.clear();
    printRequests.clear();
    onPrinter = nullptr;
    shown.clear();
    textRequests.clear();
    fileRequests.clear();
    beeps = 0;
}

int ScriptedDialogs::question(const QuestionRequest& request) {
    // A message box takes nothing from the queue: with answers {1}, a box and then a question get
    // 0 and 1.
    const int answer = request.messageBox ? 0 : (answers.isEmpty() ? 0 : answers.dequeue());
    shown.append({request, answer});
    if (whileShown) {
        auto f = whileShown;
        // Cleared before the call, so a window opened by the callback does not run it again. The
        // answer is already taken and recorded by then.
        whileShown = nullptr;
        f();
    }
    return answer;
}

AskTextReply ScriptedDialogs::askText(const AskTextRequest& request) {
    textRequests << request;
    return textReplies.isEmpty() ? AskTextReply{} : textReplies.dequeue();
}

QString ScriptedDialogs::chooseOpenFile(const FileDialogRequest& request) {
    fileRequests << request;
    return openFiles.isEmpty() ? QString() : openFiles.dequeue();
}

QString ScriptedDialogs::chooseSaveFile(const FileDialogRequest& request) {
    fileRequests << request;
    return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
}

bool ScriptedDialogs::askPassword(QString& name, QString& password) {
    // name arrives as the proposal and leaves as the reply, so it is recorded before being
    // overwritten.
    proposedNames << name;
    if (passwords.isEmpty()) return false;
    const auto reply = passwords.dequeue();
    name = reply.first;
    password = reply.second;
    return true;
}

bool ScriptedDialogs::chooseColour(qint32& colour, const QString& title) {
    colourRequests << colour;
    colourTitles << title;
    if (colourReplies.isEmpty()) return false;
    colour = colourReplies.dequeue();
    return true;
}

bool ScriptedDialogs::chooseFont(QFont& font, const QString&) {
    fontRequests << font;
    if (fontChoices.isEmpty()) return false;
    return fontChoices.dequeue()(font);
}

int ScriptedDialogs::chooseItem(const QString&, const QString&, const QStringList& items) {
    itemRequests << items;
    return itemChoices.isEmpty() ? -1 : itemChoices.dequeue();
}

PrintDialogReply ScriptedDialogs::choosePrinter(const PrintDialogRequest& request) {
    printRequests << request;
    if (printReplies.isEmpty()) return {};
    PrintDialogReply reply = printReplies.dequeue();
    // A refused reply leaves the printer untouched and does not run onPrinter.
    if (!reply.accepted) return reply;
    QPrinter& printer = *request.printer;
    if (!request.pageSetUp) {
        // With lastPage 9 and a reply of pages 2 to 3 the printer gets PageRange 2-3; with
        // lastPage 0 it gets AllPages whatever the reply says.
        if (reply.allPages || request.lastPage <= 0) {
            printer.setPrintRange(QPrinter::AllPages);
            printer.setFromTo(0, 0);
        } else {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(reply.fromPage, reply.toPage);
        }
    }
    // Runs last, so its changes win over the range set above; it stays set for later dialogs until
    // clear().
    if (onPrinter) onPrinter(printer);
    return reply;
}

QString ScriptedDialogs::chooseFolder(const QString&, const QString&) {
    return folders.isEmpty() ? QString() : folders.dequeue();
}

}  // namespace quib::test
