/*
 * Edits the scratch notes in a modal plain-text window. ShowNotesWindow loads the notes file into
 * the memo and runs the window; the buttons then work on the memo's text, which OK writes back to
 * the scratch file. The outcome is kept twice, in the window's confirmed_ and in the global
 * NotesConfirmed, and both are set to true here only after a successful write.
 */
#include "core/ui/notes_window.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/scratch_notes.h"
#include "core/ui/scheme_colours.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

namespace {
void ReportUnwritable(const QString& path) { ErrorBox(QStringLiteral("Scrittura file ") + FileNameOf(path)); }
}  // namespace

TForm33::TForm33(QWidget* parent) : QuibDialog(QStringLiteral("Form33"), parent) {
    setWindowTitle(QStringLiteral("Modifica Dati"));
    setPlacement(Placement::StoredOnly);
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    MarkSchemePart(Panel1, SchemePart::ButtonPanel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(Panel1);
    BitBtnAnnulla = new QPushButton(QStringLiteral("Annulla"), Panel1);
    BitBtnOk = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtnCancella = new QPushButton(QStringLiteral("Cancella"), Panel1);
    BitBtnSalva = new QPushButton(QStringLiteral("Salva ..."), Panel1);
    BitBtnCopia = new QPushButton(QStringLiteral("Copia da"), Panel1);
    for (QPushButton* b : {BitBtnAnnulla, BitBtnOk, BitBtnCancella, BitBtnSalva, BitBtnCopia}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    Memo1 = new QPlainTextEdit(this);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    connect(BitBtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnOk, &QPushButton::clicked, this, &TForm33::okClicked);
    connect(BitBtnCancella, &QPushButton::clicked, this, &TForm33::clearClicked);
    connect(BitBtnSalva, &QPushButton::clicked, this, &TForm33::saveAsClicked);
    connect(BitBtnCopia, &QPushButton::clicked, this, &TForm33::copyFromClicked);
}


QStringList TForm33::memoLines() const {
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give one blank line, so an empty memo is made an empty list. A
    // text "a" with a line end after it still gives two lines, "a" and a blank one.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Replaces all the text in the memo, unsaved changes included; both the opening of the window and
// "Copia da" come through here.
void TForm33::loadNotes(const QString& path) {
    Memo1->clear();
    Memo1->setPlainText(ReadNotesFile(path).join(QLatin1Char('\n')));
}

void TForm33::okClicked() {
    // A note that could not be written stays on screen rather than being lost.
    if (!WriteNotesFile(ScratchNotesPath(), memoLines())) {
        ReportUnwritable(ScratchNotesPath());
        return;
    }
    confirmed_ = true;
    NotesConfirmed = true;
    accept();
}

void TForm33::clearClicked() {
    // Empties the memo only: the file keeps its notes until OK, and "Annulla" leaves them as they
    // were.
    if (AskYesNo(QStringLiteral("Confermi cancellazione"))) Memo1->clear();
}

void TForm33::saveAsClicked() {
    FileDialogRequest request;
    request.filter = QStringLiteral("Note|*.txt");
    request.startFolder = ProgramFolder;
    request.confirmsOverwrite = true;
    const QString chosen = ChooseSaveFileIn(request, ProgramFolder);
    if (chosen.isEmpty()) return;
    // The extension is settled before the overwrite question, so that the question is about the
    // file really written.
    const QString path = DefaultExt(chosen, QStringLiteral("txt"));
    if (!ConfirmOverwrite(path)) return;
    if (!WriteNotesFile(path, memoLines())) ReportUnwritable(path);
}

void TForm33::copyFromClicked() {
    FileDialogRequest request;
    request.filter = QStringLiteral("Note|*.txt");
    request.startFolder = ProgramFolder;
    const QString chosen = ChooseOpenFileIn(request, ProgramFolder);
    if (chosen.isEmpty()) return;
    loadNotes(DefaultExt(chosen, QStringLiteral("txt")));
}

bool ShowNotesWindow(QWidget* parent) {
    NotesConfirmed = false;
    TForm33 window(parent);
    window.loadNotes(ScratchNotesPath());
    window.exec();
    // A cancelled window must leave false, so the flag is taken from the window itself once it has
    // closed.
    NotesConfirmed = window.confirmed();
    return NotesConfirmed;
}

}  // namespace quib
