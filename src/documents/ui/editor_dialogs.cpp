#include "documents/ui/editor_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace quib {

TParagraphFormatForm::TParagraphFormatForm(const ParagraphValues& v, QWidget* parent)
    : QuibDialog(QStringLiteral("ParagraphFormatForm"), parent) {
    setWindowTitle(QStringLiteral("Paragrafo"));
    setPlacement(Placement::None);
    auto* layout = new QVBoxLayout(this);
    auto spin = [](int min, int max, int value, int step = 1) {
        auto* box = new QSpinBox;
        box->setRange(min, max);
        box->setSingleStep(step);
        box->setValue(std::clamp(value, min, max));
        return box;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    auto* indents = new QGroupBox(QStringLiteral(" Rientri "));
    auto* indentForm = new QFormLayout(indents);
    // No bounds of their own: a negative first line hangs out of the paragraph.
    LeftEdit = spin(-kMax, kMax, v.leftIndent);
    RightEdit = spin(-kMax, kMax, v.rightIndent);
    FirstEdit = spin(-kMax, kMax, v.firstIndent);
    indentForm->addRow(QStringLiteral("&Sinistra: "), LeftEdit);
    indentForm->addRow(QStringLiteral("&Destra: "), RightEdit);
    indentForm->addRow(QStringLiteral("Spazio &Iniziale: "), FirstEdit);

    auto* alignment = new QGroupBox(QStringLiteral(" Alineamento "));
    auto* alignLayout = new QVBoxLayout(alignment);
    AlignmentGroup = new QButtonGroup(this);
    const char* names[4] = {"a sinistra", "a destra", "centrale", "giustificato"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(names[i]));
        AlignmentGroup->addButton(radio, i);
        alignLayout->addWidget(radio);
    }
    if (QAbstractButton* b = AlignmentGroup->button(std::clamp(v.alignment, 0, 3))) b->setChecked(true);

    SpacingBox = new QGroupBox(QStringLiteral(" Spaziatura  "));
    auto* spacingForm = new QFormLayout(SpacingBox);
    BeforeEdit = spin(0, kMax, v.spaceBefore);
    AfterEdit = spin(0, kMax, v.spaceAfter);
    LineEdit = spin(0, kMax, v.lineSpacing, 5);
    spacingForm->addRow(QStringLiteral("&Prima: "), BeforeEdit);
    spacingForm->addRow(QStringLiteral("D&opo: "), AfterEdit);
    spacingForm->addRow(QStringLiteral("&Riga: "), LineEdit);

    auto* groups = new QHBoxLayout;
    groups->addWidget(indents);
    groups->addWidget(alignment);
    groups->addWidget(SpacingBox);
    layout->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Annulla"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ParagraphValues TParagraphFormatForm::values() const {
    ParagraphValues v;
    v.leftIndent = LeftEdit->value();
    v.rightIndent = RightEdit->value();
    v.firstIndent = FirstEdit->value();
    v.alignment = std::max(0, AlignmentGroup->checkedId());
    v.spaceBefore = BeforeEdit->value();
    v.spaceAfter = AfterEdit->value();
    v.lineSpacing = LineEdit->value();
    return v;
}

bool ShowParagraphDialog(ParagraphValues& values, QWidget* parent) {
    TParagraphFormatForm form(values, parent);
    if (form.exec() != QDialog::Accepted) return false;
    values = form.values();
    return true;
}

QIcon TJvXPColorMenuItemPainter::swatch(const QColor& colour) {
    // 12 by 13 pixels, as the swatch sits 5 pixels in from the item's left edge.
    QPixmap pixmap(17, 19);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRect frame(5, 6, 12, 13);
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.fillRect(frame.adjusted(1, 1, -1, -1), colour);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace quib
