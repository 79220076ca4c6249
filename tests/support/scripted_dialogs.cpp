#include "support/scripted_dialogs.h"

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
    shown.clear();
    textRequests.clear();
    fileRequests.clear();
    beeps = 0;
}

int ScriptedDialogs::question(const QuestionRequest& request) {
    const int answer = request.messageBox ? 0 : (answers.isEmpty() ? 0 : answers.dequeue());
    shown.append({request, answer});
    if (whileShown) {
        auto f = whileShown;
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
    proposedNames << name;
    if (passwords.isEmpty()) return false;
    const auto reply = passwords.dequeue();
    name = reply.first;
    password = reply.second;
    return true;
}

bool ScriptedDialogs::chooseColour(qint32& colour) {
    colourRequests << colour;
    if (colourReplies.isEmpty()) return false;
    colour = colourReplies.dequeue();
    return true;
}

QString ScriptedDialogs::chooseFolder(const QString&, const QString&) {
    return folders.isEmpty() ? QString() : folders.dequeue();
}

}  // namespace quib::test
