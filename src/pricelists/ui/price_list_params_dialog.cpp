/*
 * Edits the parameters of one price-list slot, which live in global variables while they are in
 * force. Opening reads them from the slot into the globals and copies them to the controls; "&OK"
 * copies the controls back to the globals and then writes them out with the notes. Two things take
 * another way: the rounding codes are edited in the private copy codes_, since their boxes show
 * only a text form, and the notes travel as a list of lines. Cancelling leaves the globals as the
 * opening read set them, unless an earlier confirmation had already changed them.
 */
#include "pricelists/ui/price_list_params_dialog.h"

#include "core/access_control.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rounding_editor.h"
#include "core/text.h"
#include "core/ui/field_help_pane.h"
#include "core/ui/rounding_code_editor.h"
#include "pricelists/price_list_params.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quib {

namespace {

// QSpinBox stops at 99 by default, so the range is widened for longer descriptions. Values are
// clamped to it: a length of 12000 would be shown as 9999.
QSpinBox* LengthSpin(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, 9999);
    return spin;
}

}  // namespace

// The order of the steps matters. HelpPane must exist before the pages are built, because they tag
// their controls on it; buildButtonPanel creates the buttons that are connected next; openOnSlot
// comes last, as it fills controls from all three pages.
TForm2::TForm2(PriceListSlot slot, QWidget* parent)
    : QuibDialog(QStringLiteral("Form2"), parent), slot_(slot) {
    // A small dialog keeps its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    setHelpPage(QStringLiteral("elencoP\\parametri_ep.html"));
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    PagePrezzi = new QWidget;
    PageVari = new QWidget;
    PageNote = new QWidget;
    PageControl->addTab(PagePrezzi, QStringLiteral("Prezzi"));
    PageControl->addTab(PageVari, QStringLiteral("Vari"));
    PageControl->addTab(PageNote, QStringLiteral("Note"));
    layout->addWidget(PageControl);
    // The pages tag their controls with the pane's help numbers.
    HelpPane = new FieldHelpPane(this);
    HelpPane->setMaximumHeight(70);
    buildPricesPage();
    buildOptionsPage();
    buildNotesPage();
    layout->addLayout(buildButtonPanel());
    connect(OkButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    openOnSlot();
}

// Page "Prezzi": the rounding and the currency of the three price columns.
void TForm2::buildPricesPage() {
    auto* prezzi = new QHBoxLayout(PagePrezzi);
    auto* roundingGroup = new QGroupBox(QStringLiteral(" Arrotondamento Prezzi ... "), PagePrezzi);
    auto* roundingForm = new QFormLayout(roundingGroup);
    auto* currencyGroup = new QGroupBox(QStringLiteral(" Moneta utilizzata ... "), PagePrezzi);
    auto* currencyForm = new QFormLayout(currencyGroup);
    for (int i = 0; i < 3; ++i) {
        const QString label = QString::number(i + 1) + QLatin1Char(' ');
        auto* row = new QHBoxLayout;
        RoundingEdits[std::size_t(i)] = new QLineEdit(roundingGroup);
        RoundingEdits[std::size_t(i)]->setReadOnly(true);
        FitRoundingCodeBox(RoundingEdits[std::size_t(i)]);
        // The box is read-only, so a click in it is caught by eventFilter and opens the same
        // editor as the "..." button beside it.
        RoundingEdits[std::size_t(i)]->installEventFilter(this);
        RoundingButtons[std::size_t(i)] = new QPushButton(QStringLiteral("..."), roundingGroup);
        RoundingButtons[std::size_t(i)]->setToolTip(
            QStringLiteral("Consente la modifica del tipo di arrotondamento"));
        row->addWidget(RoundingEdits[std::size_t(i)]);
        row->addWidget(RoundingButtons[std::size_t(i)]);
        roundingForm->addRow(label, row);
        CurrencyEdits[std::size_t(i)] = new QLineEdit(currencyGroup);
        currencyForm->addRow(label, CurrencyEdits[std::size_t(i)]);
        tagHelp(RoundingEdits[std::size_t(i)], 101);
        tagHelp(RoundingButtons[std::size_t(i)], 101);
        tagHelp(CurrencyEdits[std::size_t(i)], 301);
        connect(RoundingButtons[std::size_t(i)], &QPushButton::clicked, this, [this, i] { editRounding(i); });
    }
    prezzi->addWidget(roundingGroup);
    prezzi->addWidget(currencyGroup);
}

// Page "Vari": the article editor's options and the description lengths.
void TForm2::buildOptionsPage() {
    auto* vari = new QVBoxLayout(PageVari);
    CarryLastBox = new QCheckBox(QStringLiteral("Riportare i dati dell’ultimo articolo inserito"), PageVari);
    AutoNumberBox = new QCheckBox(QStringLiteral("Inizializzare i codici articolo"), PageVari);
    JustifyBox = new QCheckBox(QStringLiteral("Giustificare le descrizioni (ridotta e intera)"), PageVari);
    vari->addWidget(CarryLastBox);
    vari->addWidget(AutoNumberBox);
    vari->addWidget(JustifyBox);
    tagHelp(CarryLastBox, 309);
    tagHelp(AutoNumberBox, 310);
    tagHelp(JustifyBox, 311);
    // Builds one pair of length boxes. The spin boxes are passed as references to the member
    // pointers, so the call sets ShortHeadSpin or GroupHeadSpin directly. The group and both boxes
    // get the same tag and so share one help text.
    auto lengthGroup = [&](const QString& caption, QSpinBox*& head, QSpinBox*& tail, int tag) {
        auto* group = new QGroupBox(caption, PageVari);
        auto* form = new QFormLayout(group);
        head = LengthSpin(group);
        tail = LengthSpin(group);
        form->addRow(QStringLiteral("Iniziali"), head);
        form->addRow(QStringLiteral("Finali"), tail);
        tagHelp(group, tag);
        tagHelp(head, tag);
        tagHelp(tail, tag);
        vari->addWidget(group);
    };
    lengthGroup(QStringLiteral(" Caratteri descrizione ridotta "), ShortHeadSpin, ShortTailSpin, 312);
    lengthGroup(QStringLiteral(" Caratteri descrizione gruppi di ricerca "), GroupHeadSpin, GroupTailSpin,
                313);
}

void TForm2::buildNotesPage() {
    auto* note = new QVBoxLayout(PageNote);
    NotesEdit = new QPlainTextEdit(PageNote);
    note->addWidget(NotesEdit);
    tagHelp(NotesEdit, 314);
}

// The context help beside the buttons.
QLayout* TForm2::buildButtonPanel() {
    // The layout has no parent yet; the constructor's addLayout gives it one. The stretch of 1 on
    // the help pane gives it the spare width, and the buttons keep their own.
    auto* panel = new QHBoxLayout;
    panel->addWidget(HelpPane, 1);
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    CancelButton = new QPushButton(QStringLiteral("&Annulla"), this);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("&Help"));
    // Captioned, not the narrow "?": its width follows the text.
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    panel->addWidget(OkButton);
    panel->addWidget(CancelButton);
    panel->addWidget(HelpButton);
    return panel;
}

// The values of this list are in force from now on, also after "&Annulla".
void TForm2::openOnSlot() {
    QStringList notes;
    // Must run before the lines below, which copy from the globals it fills. The notes have no
    // global and come back through the list.
    ReadPriceListParameters(slot_, &notes);
    codes_ = PriceColumnRounding;
    for (int i = 0; i < 3; ++i) {
        RoundingEdits[std::size_t(i)]->setText(RoundingCodeText(codes_[std::size_t(i)]));
        CurrencyEdits[std::size_t(i)]->setText(PriceColumnCurrency[std::size_t(i)]);
    }
    CarryLastBox->setChecked(CarryLastArticleData);
    AutoNumberBox->setChecked(AutoNumberArticleCodes);
    JustifyBox->setChecked(JustifyDescriptions);
    ShortHeadSpin->setValue(ShortDescHeadChars);
    ShortTailSpin->setValue(ShortDescTailChars);
    GroupHeadSpin->setValue(GroupDescHeadChars);
    GroupTailSpin->setValue(GroupDescTailChars);
    NotesEdit->setPlainText(notes.join(QLatin1Char('\n')));
    // Slot 0 takes its name from the first entry of PriceListFile, any other slot from the second.
    setWindowTitle(QStringLiteral("Parametri: ") +
                   DisplayFileName(PriceListFile[std::size_t(slot_ == 0 ? 0 : 1)]));
    // A list that has notes opens on them, so they are seen first; otherwise the options page is
    // in front.
    PageControl->setCurrentWidget(notes.isEmpty() ? PageVari : PageNote);
}

void TForm2::tagHelp(QWidget* widget, int tag) { HelpPane->tag(widget, tag); }

// The boxes are still alive here: Qt deletes child widgets in the base class destructor, which
// runs after this body.
TForm2::~TForm2() {
    // Events of the dying children must not reach a half-destroyed window.
    for (QLineEdit* edit : RoundingEdits) edit->removeEventFilter(this);
}

void TForm2::ShowFieldHelp(int tag) { HelpPane->showHelp(tag); }

// The column must be 0 to 2, as it indexes codes_, the names and the boxes without a check. The
// new code goes only into codes_ and the box; PriceColumnRounding keeps the old one until
// confirm().
void TForm2::editRounding(int column) {
    static const std::array<QString, 3> names = {QStringLiteral("Primo prezzo Elenco"),
                                                 QStringLiteral("Secondo prezzo Elenco"),
                                                 QStringLiteral("Terzo prezzo Elenco")};
    int& code = codes_[std::size_t(column)];
    code = EditRoundingCode(names[std::size_t(column)], code, this);
    RoundingEdits[std::size_t(column)]->setText(RoundingCodeText(code));
}

// Reverses the join in openOnSlot. The empty text is handled apart because split would turn it
// into a list with one empty line, and a list without notes would gain one. Blank lines inside the
// text are kept: "a", an empty line and "b" give three entries.
QStringList TForm2::notes() const {
    const QString text = NotesEdit->toPlainText();
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

void TForm2::confirm() {
    const QStringList lines = notes();
    // Checked before anything is stored, so the user can mend the notes and confirm again.
    if (NotesHaveEndMarker(lines)) {
        ErrorBox(EndMarkerInNotesMessage());
        PageControl->setCurrentWidget(PageNote);
        return;
    }
    // From here the new values are in force, even if the write below fails. That call is handed
    // just the slot and the notes, so the other values are placed in the globals first.
    PriceColumnRounding = codes_;
    CarryLastArticleData = CarryLastBox->isChecked();
    AutoNumberArticleCodes = AutoNumberBox->isChecked();
    JustifyDescriptions = JustifyBox->isChecked();
    for (int i = 0; i < 3; ++i)
        PriceColumnCurrency[std::size_t(i)] = TrimBlanks(CurrencyEdits[std::size_t(i)]->text());
    ShortDescHeadChars = ShortHeadSpin->value();
    ShortDescTailChars = ShortTailSpin->value();
    GroupDescHeadChars = GroupHeadSpin->value();
    GroupDescTailChars = GroupTailSpin->value();
    // A failed write has been reported; the window stays open so nothing typed is lost.
    if (!WritePriceListParameters(slot_, lines)) return;
    accept();
}

// Returning true swallows the press, so the line edit does not also react to it by moving its
// cursor. Any mouse button counts. Events of other kinds, or from other objects, go on to the base
// class.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i)
            if (watched == RoundingEdits[std::size_t(i)]) {
                editRounding(i);
                return true;
            }
    }
    return QuibDialog::eventFilter(watched, event);
}

// The access check comes before the window is built, so a refused user does not cause the slot's
// parameters to be read into the globals. A cancelled window and a refused access both give false.
bool EditPriceListParameters(PriceListSlot slot, QWidget* parent) {
    if (!CheckModuleAccess(ModulePriceLists, true, true)) return false;
    TForm2 form(slot, parent);
    return form.exec() == QDialog::Accepted;
}

}  // namespace quib
