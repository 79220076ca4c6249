/*
 * Two small modal pickers, each turning an integer code into radio buttons and back. The Choose
 * functions build the form from the caller's code, run it over the active window and write the new
 * code only on "OK", so cancelling leaves the variable untouched. Codes outside the known range
 * are clamped to the nearest button.
 */
#include "documents/ui/model_pickers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

namespace {

// Hands both buttons back through the references so that each form can keep and connect them;
// nothing is connected here. "OK" is the default button, so Enter confirms.
QHBoxLayout* PickerOkCancelRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), parent);
    cancel = new QPushButton(QStringLiteral("Annulla"), parent);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace

TFormScAllineam::TFormScAllineam(int alignment, bool offerCaption, QWidget* parent)
    : QuibDialog(QStringLiteral("FormScAllineam"), parent) {
    SetCaption(this, QStringLiteral("Scelta Allineamento"));
    setPlacement(Placement::None);
    auto* layout = new QVBoxLayout(this);
    CaptionBox = new QCheckBox(QStringLiteral("Stampare ache il nome del campo"), this);
    // The code holds two things: 100 for the caption, plus the alignment from 0 to 3. So 102 ticks
    // the box and, as 102 % 100 = 2, selects "centrato".
    CaptionBox->setChecked(alignment >= 100);
    // A hidden box keeps its tick, so a code of 101 keeps its 100 even when the caption isn't
    // offered.
    CaptionBox->setVisible(offerCaption);
    layout->addWidget(CaptionBox);
    auto* group = new QGroupBox(QStringLiteral(" Allinemanto "), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(this);
    const char* const captions[] = {"default", "a sinistra", "centrato", "a destra"};
    for (int i = 0; i < 4; ++i) {
        AlignButtons[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        buttons->addButton(AlignButtons[i], i);
        groupLayout->addWidget(AlignButtons[i]);
    }
    // A negative code counts as the default.
    AlignButtons[std::clamp(alignment % 100, 0, 3)]->setChecked(true);
    layout->addWidget(group);
    layout->addLayout(PickerOkCancelRow(this, OkButton, CancelButton));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormScAllineam::selectedItem() const {
    for (int i = 0; i < 4; ++i)
        if (AlignButtons[i]->isChecked()) return i;
    return 0;
}

// Inverse of the split made in the constructor: a ticked box and "a destra" give 103.
int TFormScAllineam::alignment() const { return (CaptionBox->isChecked() ? 100 : 0) + selectedItem(); }

TFormScTipo::TFormScTipo(int kind, QWidget* parent) : QuibDialog(QStringLiteral("FormScTipo"), parent) {
    SetCaption(this, QStringLiteral("Tipo di disegno"));
    setPlacement(Placement::None);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    auto* buttons = new QButtonGroup(this);
    const char* const captions[] = {"Rettangolo",       "Linea",           "Rettangolo arrotondato",
                                    "Ellisse",          "Rettangolo pieno", "Rettangolo arrotondato pieno"};
    for (int i = 0; i < 6; ++i) {
        KindButtons[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        buttons->addButton(KindButtons[i], i);
        // Fills downwards, three to a column: button 4 goes to row 1, column 1.
        grid->addWidget(KindButtons[i], i % 3, i / 3);  // two columns
    }
    // Kinds count from 1 and buttons from 0: kind 2 checks "Linea", and 0 falls back to the first
    // button.
    KindButtons[std::clamp(kind - 1, 0, 5)]->setChecked(true);
    layout->addWidget(group);
    layout->addLayout(PickerOkCancelRow(this, OkButton, CancelButton));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormScTipo::selectedItem() const {
    for (int i = 0; i < 6; ++i)
        if (KindButtons[i]->isChecked()) return i;
    return 0;
}

bool ChooseModelAlignment(int& alignment, bool offerCaption) {
    TFormScAllineam form(alignment, offerCaption, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted) return false;
    alignment = form.alignment();
    return true;
}

bool ChooseShapeKind(int& kind) {
    TFormScTipo form(kind, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted) return false;
    // Adds back the 1 taken off in the constructor, so the result lies between 1 and 6.
    kind = form.selectedItem() + 1;
    return true;
}

}  // namespace quib
