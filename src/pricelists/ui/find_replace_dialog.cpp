/*
 * Asks for a word and its replacement in a modal window and offers that question to the
 * description code as a callback. InstallFindReplaceDialog registers RunFindReplaceDialog, which
 * builds a fresh window for each question, fills it with the caller's words and copies the edited
 * texts back only on acceptance.
 */
#include "pricelists/ui/find_replace_dialog.h"

#include "pricelists/description_tools.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

TFormLegSos::TFormLegSos(const QString& findWord, const QString& replaceWord, QWidget* parent)
    : QuibDialog(QStringLiteral("FormLegSos"), parent) {
    setWindowTitle(QStringLiteral("Sostituisci"));
    setPlacement(Placement::StoredOnly);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FindBox = new QLineEdit(findWord, this);
    ReplaceBox = new QLineEdit(replaceWord, this);
    form->addRow(QStringLiteral("Trova"), FindBox);
    form->addRow(QStringLiteral("Sostituisci con"), ReplaceBox);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ReplaceButton = new QPushButton(QStringLiteral("&Sostituisci"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    // As the default button it also answers Enter pressed in either text box.
    ReplaceButton->setDefault(true);
    buttons->addWidget(ReplaceButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(ReplaceButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 120);
    FindBox->setFocus();
}

bool RunFindReplaceDialog(QString& findWord, QString& replaceWord) {
    TFormLegSos window(findWord, replaceWord, QApplication::activeWindow());
    // On cancel both strings keep the values they came in with, since they are written only after
    // this test.
    if (window.exec() != QDialog::Accepted) return false;
    findWord = window.FindBox->text();
    replaceWord = window.ReplaceBox->text();
    return true;
}

void InstallFindReplaceDialog() { SetFindReplaceDialog(RunFindReplaceDialog); }

}  // namespace quib
