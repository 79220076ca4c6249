#pragma once
// A dialog handler for tests: records every window the logic opens and answers from queues.
#include "core/dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

namespace quib::test {

struct ShownWindow {
    QuestionRequest request;
    int answer = 0;
};

class ScriptedDialogs : public DialogHandler {
public:
    ScriptedDialogs();            // installs itself
    ~ScriptedDialogs() override;  // puts the previous handler back

    // Queued answers; an unscripted question answers 0 (Annulla), an unscripted file dialog "".
    QQueue<int> answers;
    QQueue<AskTextReply> textReplies;
    QQueue<QString> openFiles;
    QQueue<QString> saveFiles;
    QQueue<QString> folders;
    // Password window replies: {name, password}; an empty queue cancels.
    QQueue<QPair<QString, QString>> passwords;
    QStringList proposedNames;  // names the password window proposed
    // Colour dialog replies: a colour (0x00BBGGRR) confirms it; an empty queue cancels.
    QQueue<qint32> colourReplies;
    QList<qint32> colourRequests;  // the colour each colour dialog opened on
    // List choices: the index to choose; an empty queue cancels.
    QQueue<int> itemChoices;
    QList<QStringList> itemRequests;  // the items each list choice offered
    QStringList colourTitles;
    // Font dialog replies: each edits the font the dialog opened on and confirms it (true);
    // an empty queue cancels.
    QQueue<std::function<bool(QFont&)>> fontChoices;
    QList<QFont> fontRequests;  // the font each font dialog opened on
    // Print dialog replies: an accepted reply sets its range on the printer, as Qt's dialog
    // does, and then runs onPrinter (a choice of paper, orientation, copies...); an empty
    // queue cancels.
    QQueue<PrintDialogReply> printReplies;
    QList<PrintDialogRequest> printRequests;
    std::function<void(QPrinter&)> onPrinter;

    QList<ShownWindow> shown;  // every question and message box, in order
    QList<AskTextRequest> textRequests;
    QList<FileDialogRequest> fileRequests;
    int beeps = 0;

    QStringList messages() const;  // the texts of every window shown
    void clear();

    int question(const QuestionRequest& request) override;
    void beep() override { ++beeps; }
    AskTextReply askText(const AskTextRequest& request) override;
    QString chooseOpenFile(const FileDialogRequest& request) override;
    QString chooseSaveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    bool askPassword(QString& name, QString& password) override;
    bool chooseColour(qint32& colour, const QString& title) override;
    bool chooseFont(QFont& font, const QString& title) override;
    PrintDialogReply choosePrinter(const PrintDialogRequest& request) override;
    int chooseItem(const QString& title, const QString& label, const QStringList& items) override;

    // Runs while a window is "on screen" (to test what happens in between).
    std::function<void()> whileShown;

private:
    DialogHandler* previous_ = nullptr;
};

// An error message as the message window shows it.
inline QString ErrorText(const QString& message) { return QStringLiteral("Errore: ") + message; }

}  // namespace quib::test
