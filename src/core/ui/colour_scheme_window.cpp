/*
 * Runs the window in which a colour scheme is chosen, tried, edited and saved. Each field keeps
 * its stored colour in values_ and shows the resolved one in a box; loadFields() copies the shared
 * Colours into the fields and takeFields() copies them back. Edits stay inside the window until
 * "Prova", "Salva" or a confirmed close takes them into Colours. ShowColourSchemeWindow() wraps
 * the modal run and ends by applying the scheme of ColourSchemeNumber, so colours that were only
 * tried do not outlast the window.
 */
#include "core/ui/colour_scheme_window.h"

#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/ui/gradient_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace quib {

namespace {

constexpr int kRows = 11;
constexpr int kRowStep = 28;
// Left column: fields 1 to 6 and 8 to 12; right column: 7 and 13 to 22 (0-based here).
constexpr int kLeftColumn[kRows] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11};
// Together the two tables must name each index from 0 to 21 once: an index left out would leave
// null pointers in Fields, DefaultSamples and FieldLabels, which the loops over FieldCount
// dereference.
constexpr int kRightColumn[kRows] = {6, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

}  // namespace

QString ColourFieldLabel(int i) {
    static const char* labels[ColourScheme::FieldCount] = {
        "Sfondo finestre",     "Gradiente chiaro",     "Gradiente scuro",      "Sfondo pannello",
        "Tabella 1",           "Tabella 2",            "Sfondo note",          "Righe evidenziate 1",
        "Righe evidenziate 2", "Righe evidenziate 3",  "Righe selezionate",    "Scritte",
        "Progressivo barra",   "Scritta \"quib\"",     "Scritta versione",     "Sfondo barra menu",
        "Scritta \"Fine\"",    "Tasti menu - chiaro",  "Tasti menu - scuro",   "Sfondo menu - chiaro",
        "Sfondo menu - scuro", "Disegno Iniziale",
    };
    return QString::fromUtf8(labels[std::clamp(i, 0, ColourScheme::FieldCount - 1)]);
}

// The twelve fixed names take the indices 0 to 11, and the loop then adds entries until the last
// index equals LastColourSchemeFile. With a value of 14 it would add three, numbered 1 to 3, at
// the indices 12 to 14. Reordering the fixed names would change which scheme number each one
// selects.
QStringList ColourSchemeNames() {
    QStringList names{QStringLiteral("D e f a u l t"), QStringLiteral("A f r i c a"), QStringLiteral("R o m a"),
                      QStringLiteral("S m e r a l d o"), QStringLiteral("S o l e"), QStringLiteral("M a r e"),
                      QStringLiteral("Inverno"), QStringLiteral("Primavera"), QStringLiteral("Estate"),
                      QStringLiteral("Autunno"), QStringLiteral("Viola"), QStringLiteral("Vinaccia")};
    // Only numbers with a scheme file: a free slot past them could be chosen but never kept.
    for (int k = 1; names.size() <= LastColourSchemeFile; ++k)
        names << QStringLiteral("da personalizzare %1").arg(k);
    return names;
}

TFormPerCol::TFormPerCol(QWidget* parent) : QuibDialog(QStringLiteral("FormPerCol"), parent) {
    setWindowTitle(QStringLiteral("Personalizza colori interfaccia programma"));
    setPlacement(Placement::None);

    auto placeColumn = [this](const int (&fields)[kRows], int left) {
        for (int row = 0; row < kRows; ++row) {
            const int i = fields[row];
            const int top = 8 + row * kRowStep;
            FieldLabels[i] = new QLabel(ColourFieldLabel(i), this);
            FieldLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            FieldLabels[i]->setGeometry(left, top, 128, 21);
            DefaultSamples[i] = new QFrame(this);
            DefaultSamples[i]->setFrameShape(QFrame::Box);
            DefaultSamples[i]->setAutoFillBackground(true);
            DefaultSamples[i]->setGeometry(left + 134, top + 2, 16, 17);
            Fields[i] = new ColourField(this);
            Fields[i]->setObjectName(QStringLiteral("Field%1").arg(i + 1));
            Fields[i]->setToolTip(QStringLiteral("Colore impostato"));
            Fields[i]->setGeometry(left + 156, top, 80, 21);
            Fields[i]->clicked = [this, i] { fieldClicked(i); };
        }
    };
    placeColumn(kLeftColumn, 2);
    placeColumn(kRightColumn, 252);
    DefaultSamples[0]->setToolTip(QStringLiteral("Colore di default"));

    auto* group = new QGroupBox(QStringLiteral(" Personalizzazione interfaccia quib "), this);
    auto* motivo = new QLabel(QStringLiteral("Motivo"), group);
    motivo->setGeometry(10, 16, 150, 16);
    SchemeList = new QComboBox(group);
    SchemeList->setObjectName(QStringLiteral("SchemeList"));
    SchemeList->setMaxVisibleItems(16);
    SchemeList->addItems(ColourSchemeNames());
    SchemeList->setGeometry(10, 34, 150, 26);
    EditCheck = new QCheckBox(QStringLiteral("Modifica"), group);
    EditCheck->setGeometry(168, 36, 80, 22);
    auto makeButton = [group](const char* text, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(text), group);
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoDefault(false);
        return b;
    };
    SaveButton = makeButton("Salva", "Salva le modifiche");
    ReadButton = makeButton("Leggi", "Legge il motivo selezionato");
    DefaultButton = makeButton("Default", "Imposta i colori di default");
    RandomButton = makeButton("Casuale", "Modifica i colori  in modo casuale");
    FilterButton = makeButton("Filtro", "Applica un filtro ai colori");
    // Each button as wide as its caption needs; the window grows when the font leaves no room.
    int right = 250;
    // At the minimum width of 46 the five buttons advance right from 250 by 47 each, to 485, which
    // makes the group 490 and the window 502 wide; longer captions push both further.
    for (QPushButton* b : {SaveButton, ReadButton, DefaultButton, RandomButton, FilterButton}) {
        const int w = std::max(46, b->fontMetrics().horizontalAdvance(b->text()) + 12);
        b->setGeometry(right, 34, w, 26);
        right += w + 1;
    }
    const int groupWidth = std::max(486, right + 5);
    const int windowWidth = groupWidth + 12;
    setFixedSize(windowWidth, 428);
    group->setGeometry(6, 314, groupWidth, 72);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ButtonPanel"));
    panel->setGeometry(0, 390, windowWidth, 38);
    auto* frame = new QVBoxLayout(panel);
    frame->setContentsMargins(2, 2, 2, 2);
    auto* bar = new GradientBar(panel);
    frame->addWidget(bar);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 3, 6, 3);
    OkButton = new QPushButton(QStringLiteral("OK"), bar);
    TryButton = new QPushButton(QStringLiteral("Prova"), bar);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), bar);
    buttons->addStretch();
    for (QPushButton* b : {OkButton, TryButton, CancelButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    connect(EditCheck, &QCheckBox::toggled, this, [this] { updateButtons(); });
    // Connected after the list was filled: adding the first entry to an empty QComboBox makes it
    // current and emits this signal, which would apply scheme 0 while the window is still being
    // built.
    connect(SchemeList, &QComboBox::currentIndexChanged, this, &TFormPerCol::schemeChosen);
    connect(ReadButton, &QPushButton::clicked, this, &TFormPerCol::readScheme);
    connect(DefaultButton, &QPushButton::clicked, this, &TFormPerCol::defaultClicked);
    connect(RandomButton, &QPushButton::clicked, this, &TFormPerCol::randomClicked);
    connect(FilterButton, &QPushButton::clicked, this, &TFormPerCol::filterClicked);
    connect(SaveButton, &QPushButton::clicked, this, &TFormPerCol::saveClicked);
    connect(TryButton, &QPushButton::clicked, this, &TFormPerCol::tryClicked);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        confirmed_ = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
}

qint32 TFormPerCol::fieldColour(int i) const { return values_[std::clamp(i, 0, ColourScheme::FieldCount - 1)]; }

// Keeps the stored value beside the shown one, since a negative system colour would be lost if it
// were read back from the box as RGB. The index is not checked here; callers pass 0 to 21.
void TFormPerCol::setField(int i, qint32 colour) {
    values_[i] = colour;
    Fields[i]->setColour(ResolveSchemeColour(colour));
}

void TFormPerCol::setDefaultSamples(const ColourScheme& scheme) {
    for (int i = 0; i < ColourScheme::FieldCount; ++i) {
        QPalette p = DefaultSamples[i]->palette();
        p.setColor(QPalette::Window, scheme.field(i));
        DefaultSamples[i]->setPalette(p);
    }
}

void TFormPerCol::loadFields() {
    for (int i = 0; i < ColourScheme::FieldCount; ++i) setField(i, Colours.field(i).stored());
    ColourSchemeChanged = false;
    ColourFilterMode = 0;
}

void TFormPerCol::takeFields() {
    for (int i = 0; i < ColourScheme::FieldCount; ++i) Colours.field(i) = SchemeColour(values_[i]);
}

void TFormPerCol::updateButtons() {
    const bool editing = EditCheck->isChecked();
    for (QPushButton* b : {SaveButton, RandomButton, DefaultButton, FilterButton, ReadButton})
        b->setVisible(editing);
    // The built-in scheme has no file to keep edits in.
    SaveButton->setEnabled(SchemeList->currentIndex() > 0);
}

void TFormPerCol::selectScheme(int number) {
    // setCurrentIndex() emits its signal at once, so selecting_ has to be true around it or
    // schemeChosen() would load the entry. A number outside the list falls back to entry 0.
    // updateButtons() is called here because the muted slot does not reach it.
    selecting_ = true;
    SchemeList->setCurrentIndex(number >= 0 && number < SchemeList->count() ? number : 0);
    selecting_ = false;
    updateButtons();
}

void TFormPerCol::fieldClicked(int i) {
    if (!EditCheck->isChecked()) return;
    // A system colour has no RGB of its own to offer: the dialog opens on black.
    qint32 colour = values_[i] < 0 ? 0 : values_[i];
    // When ChooseColour() gives false the field keeps its old value, system colour included; the
    // black start value is then dropped.
    if (!ChooseColour(colour)) return;
    setField(i, colour);
    ColourSchemeChanged = true;
}

void TFormPerCol::schemeChosen(int index) {
    if (selecting_) return;
    // While editing, another entry only names where the edited colours will be saved.
    if (!EditCheck->isChecked()) {
        ApplyColourScheme(index);
        loadFields();
    }
    updateButtons();
}

// Unlike a choice in the list, this loads the selected scheme even while editing, replacing the
// edits in the fields and clearing the change flag.
void TFormPerCol::readScheme() {
    ApplyColourScheme(SchemeList->currentIndex());
    loadFields();
    updateButtons();
}

void TFormPerCol::defaultClicked() {
    SetDefaultColours();
    loadFields();
}

void TFormPerCol::randomClicked() {
    for (int i = 0; i < ColourScheme::FieldCount; ++i) setField(i, JitterColour(values_[i]));
    ColourSchemeChanged = true;
}

void TFormPerCol::filterClicked() {
    // The mode runs 1, 2, 3, 4, 5, 0 and round again. The permutation reads Colours, not values_,
    // so successive clicks do not stack on each other; edits not yet taken into Colours do not
    // enter the result.
    ColourFilterMode = (ColourFilterMode + 1) % 6;
    for (int i = 0; i < ColourScheme::FieldCount; ++i)
        setField(i, PermuteChannels(Colours.field(i).stored(), ColourFilterMode));
    ColourSchemeChanged = true;
}

void TFormPerCol::tryClicked() {
    // The fields go into Colours first, so that the repaint and onTry work with the tried values.
    // Nothing is saved here.
    takeFields();
    applyColours();
    update();
    if (onTry) onTry();
}

void TFormPerCol::saveClicked() {
    takeFields();
    SaveColourScheme(SchemeList->currentIndex());
}

void TFormPerCol::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; centring again then would undo a move by the user.
    if (event->spontaneous()) return;
    const WindowBounds m = PlacementGeometry().mainWindow;
    move(m.left + (m.width - width()) / 2, m.top + (m.height - height()) / 2);
}

bool ShowColourSchemeWindow(QWidget* parent, std::function<void()> onTry) {
    TFormPerCol window(parent);
    window.onTry = std::move(onTry);
    // The defaults pass through Colours just long enough to colour the samples. The scheme in use
    // must be applied again before loadFields(), or the fields would open on the defaults.
    SetDefaultColours();
    window.setDefaultSamples(Colours);
    ApplyColourScheme(ColourSchemeNumber);
    window.loadFields();
    window.selectScheme(ColourSchemeNumber);
    window.exec();
    const bool confirmed = window.confirmed();
    if (confirmed) {
        // The list entry becomes the scheme in use on "OK" alone. The fields are saved under it
        // only when editing is on and something changed, so picking a scheme without editing does
        // not rewrite its file.
        ColourSchemeNumber = window.SchemeList->currentIndex();
        if (window.EditCheck->isChecked() && window.ColourSchemeChanged) {
            window.takeFields();
            SaveColourScheme(ColourSchemeNumber);
        }
    }
    // Runs on both ways out: after "Annulla" it replaces colours left by "Prova" or by browsing
    // the list, and after "OK" it loads the scheme just chosen.
    ApplyColourScheme(ColourSchemeNumber);
    return confirmed;
}

}  // namespace quib
