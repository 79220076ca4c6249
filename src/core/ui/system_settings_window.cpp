/*
 * Edits the system settings in a tabbed window with a help pane beside the tabs. The data makes a
 * round trip: fillControls spreads a SystemSettingsForm over the controls and a few members,
 * formFromControls gathers it again on top of the form it was filled with, and confirm stores it.
 * Rounding codes, the grid font and the last backup days live in members, since no control holds
 * them in full. Visibility is worked out by the update methods, called after filling and on
 * clicks. GridFontDialog, at the end, picks the font, size and colour for the document grids.
 */
#include "core/ui/system_settings_window.h"

#include "core/dates.h"
#include "core/dialogs.h"
#include "core/file_choice.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/rounding_editor.h"
#include "core/text.h"
#include "core/ui/field_help_pane.h"
#include "core/ui/rounding_code_editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quib {

namespace {

// Help numbers of the pages and controls (files "FormDatSys" + number + ".rtf").
constexpr int kHelpPrezzi = 102;
constexpr int kHelpAltri = 201;
constexpr int kHelpVari = 302;
constexpr int kHelpIntestatario = 402;
constexpr int kHelpPreferenze = 608;
constexpr int kHelpSalvataggi = 501;
constexpr int kHelpMenu = 905;
// One help number for each rounding code, in the same order as RoundingTitles and codes_: index 0
// has 104, index 1 has 103. Indexes 0 to 5 are shown on the first page, 6 to 12 on the second.
constexpr std::array<int, kSettingsRoundingCodes> kRoundingHelp = {104, 103, 105, 106, 107, 108, 202,
                                                                   203, 204, 205, 206, 207, 208};

// The editor's title of each rounding code.
const std::array<QString, kSettingsRoundingCodes>& RoundingTitles() {
    // Built at the first call and then shared by reference. From index 6 on the titles also serve
    // as row captions of the second page; a title moved here must move in kRoundingHelp too.
    static const std::array<QString, kSettingsRoundingCodes> titles = {
        QStringLiteral("Computo prezzi unitari"),
        QStringLiteral("Computo importi"),
        QStringLiteral("Libretto prezzi unitari"),
        QStringLiteral("Libretto importi"),
        QStringLiteral("Totale in Lire"),
        QStringLiteral("Cronoprogramma"),
        QStringLiteral("Quantità computo"),
        QStringLiteral("Quantità libretto"),
        QStringLiteral("Numeri L. dei ferri"),
        QStringLiteral("Lungh. L. dei ferri"),
        QStringLiteral("Pesi L. dei ferri"),
        QStringLiteral("Percentuali"),
        QStringLiteral("Ore"),
    };
    return titles;
}

// Takes a colour kept as 0xRRGGBB and drops anything above the low 24 bits: 0x12FF8000 gives red
// 255, green 128, blue 0, opaque.
QColor ColourOf(int colour) { return QColor(QRgb(colour & 0xFFFFFF)); }

// The valid range comes from the array itself: index 3 is a button among the four placement
// choices but lies outside the three choices for the article code.
template <std::size_t N>
void CheckIndex(const std::array<QRadioButton*, N>& buttons, int index) {
    if (index < 0 || index >= int(N)) {
        // A value no button stands for: none is chosen.
        for (QRadioButton* b : buttons) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
        return;
    }
    buttons[std::size_t(index)]->setChecked(true);
}

// Gives none back when no button is checked. formFromControls mostly passes the present setting as
// none, so a stored value without a button survives being opened and saved.
template <std::size_t N>
int IndexOfChecked(const std::array<QRadioButton*, N>& buttons, int none) {
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked()) return int(i);
    return none;
}

// Hidden controls keep their room, so the rows below them never move.
void KeepRoom(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// Turns a packed day into the QDate a date field takes; formFromControls packs it again with
// PackDate.
QDate DateOfPacked(qint32 packed) {
    const DateParts d = UnpackDate(packed);
    return DateToDateTime(d.day, d.month, d.year);
}

}  // namespace

// PageControl and HelpPane come first because the page builders add tabs to the one and register
// their controls with the other. fillControls runs before connectControls, so the first filling
// triggers no handler and calls the update methods itself.
TFormDatSys::TFormDatSys(bool menuPage, QWidget* parent) : QuibDialog(QStringLiteral("FormDatSys"), parent) {
    // Its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    setWindowTitle(QStringLiteral("Parametri di sistema"));
    setHelpPage(QStringLiteral("utilita/parametri_sistema.html"));
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    PageControl = new QTabWidget(this);
    HelpPane = new FieldHelpPane(this);
    HelpPane->setFixedWidth(210);
    body->addWidget(PageControl, 1);
    body->addWidget(HelpPane);
    outer->addLayout(body, 1);
    // The build order is the tab order, and connectControls picks the help number by tab index; a
    // page inserted here needs its entry at the same place there.
    buildRoundingPages();
    buildVariousPage();
    buildFirmPage();
    buildPreferencesPage();
    buildBackupPage();
    buildMenuPage();
    buildButtons();
    outer->addLayout([this] {
        auto* row = new QHBoxLayout;
        row->addWidget(DefaultButton);
        row->addStretch();
        row->addWidget(OkButton);
        row->addWidget(CancelButton);
        row->addWidget(HelpButton);
        return row;
    }());
    fillControls(CurrentSettingsForm());
    connectControls();
    resize(sizeHint().expandedTo(QSize(860, 500)));
    // With menuPage the window opens on the menu page and "Default" is hidden; the other tabs stay
    // within reach.
    DefaultButton->setVisible(!menuPage);
    PageControl->setCurrentWidget(menuPage ? PageMenu : PagePrezzi);
    // Needed on its own: the first page is already current, so selecting it emits no
    // currentChanged and the pane would stay without its help.
    ShowSettingHelp(menuPage ? kHelpMenu : kHelpPrezzi);
}

TFormDatSys::~TFormDatSys() {
    // Events of the dying children must not reach a half-destroyed window.
    for (QLineEdit* edit : RoundingEdits) edit->removeEventFilter(this);
}

void TFormDatSys::buildRoundingPages() {
    // Makes the field and the "..." button for one rounding code and files them under its index.
    // Later code walks both arrays from end to end without null checks, so each index up to
    // kSettingsRoundingCodes - 1 needs a row: 0 to 5 are laid out by hand, the rest by the loop
    // below.
    auto roundingRow = [this](QWidget* page, int index) {
        auto* row = new QHBoxLayout;
        auto* edit = new QLineEdit(page);
        // The field shows a caption, not the code. Being read-only, it changes just where codes_
        // changes, so the two stay in step.
        edit->setReadOnly(true);
        FitRoundingCodeBox(edit);
        // A mouse press on the field opens the same editor as the button, by way of eventFilter.
        edit->installEventFilter(this);
        auto* button = new QPushButton(QStringLiteral("..."), page);
        button->setToolTip(QStringLiteral("Consente la modifica del tipo di arrotondamento"));
        button->setFixedWidth(30);
        row->addWidget(edit);
        row->addWidget(button);
        RoundingEdits[std::size_t(index)] = edit;
        RoundingButtons[std::size_t(index)] = button;
        HelpPane->tag(edit, kRoundingHelp[std::size_t(index)]);
        HelpPane->tag(button, kRoundingHelp[std::size_t(index)]);
        connect(button, &QPushButton::clicked, this, [this, index] { editRounding(index); });
        return row;
    };

    PagePrezzi = new QWidget;
    auto* prezzi = new QGridLayout(PagePrezzi);
    prezzi->addWidget(new QLabel(QStringLiteral("prezzi unitari"), PagePrezzi), 0, 1);
    prezzi->addWidget(new QLabel(QStringLiteral("importi"), PagePrezzi), 0, 2);
    prezzi->addWidget(new QLabel(QStringLiteral("Computo"), PagePrezzi), 1, 0);
    prezzi->addLayout(roundingRow(PagePrezzi, 0), 1, 1);
    prezzi->addLayout(roundingRow(PagePrezzi, 1), 1, 2);
    prezzi->addWidget(new QLabel(QStringLiteral("Libretto"), PagePrezzi), 2, 0);
    prezzi->addLayout(roundingRow(PagePrezzi, 2), 2, 1);
    prezzi->addLayout(roundingRow(PagePrezzi, 3), 2, 2);
    prezzi->addWidget(new QLabel(QStringLiteral("Totale in Lire"), PagePrezzi), 3, 0);
    prezzi->addLayout(roundingRow(PagePrezzi, 4), 3, 1);
    prezzi->addWidget(new QLabel(QStringLiteral("Cronoprogramma"), PagePrezzi), 4, 0);
    prezzi->addLayout(roundingRow(PagePrezzi, 5), 4, 1);
    prezzi->setRowStretch(5, 1);
    PageControl->addTab(PagePrezzi, QStringLiteral("Arrotondamento prezzi"));

    PageAltri = new QWidget;
    auto* altri = new QGridLayout(PageAltri);
    // Grid rows start at 0 again: code 6 sits in row 0 and code 12 in row 6. Row 7 is empty and
    // takes the spare height.
    for (int i = 6; i < kSettingsRoundingCodes; ++i) {
        altri->addWidget(new QLabel(RoundingTitles()[std::size_t(i)], PageAltri), i - 6, 0);
        altri->addLayout(roundingRow(PageAltri, i), i - 6, 1);
    }
    altri->setRowStretch(kSettingsRoundingCodes - 6, 1);
    altri->setColumnStretch(2, 1);
    PageControl->addTab(PageAltri, QStringLiteral("Altri Arrotondamenti"));
}

void TFormDatSys::buildVariousPage() {
    PageVari = new QWidget;
    auto* vari = new QHBoxLayout(PageVari);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    vari->addLayout(left, 1);
    vari->addLayout(right, 1);

    auto* resolution = new QGroupBox(QStringLiteral("Risoluzione anteprima di stampa"), PageVari);
    auto* rl = new QHBoxLayout(resolution);
    ResolutionBar = new QSlider(Qt::Horizontal, resolution);
    // The 21 positions are not the resolution itself: PreviewResolutionPosition and
    // PreviewResolutionFromPosition convert on filling and on reading.
    ResolutionBar->setRange(0, 20);
    ResolutionBar->setPageStep(1);
    ResolutionBar->setTickPosition(QSlider::TicksBelow);
    rl->addWidget(new QLabel(QStringLiteral("min"), resolution));
    rl->addWidget(ResolutionBar, 1);
    rl->addWidget(new QLabel(QStringLiteral("max"), resolution));
    left->addWidget(resolution);
    HelpPane->tag(resolution, 305);
    HelpPane->tag(ResolutionBar, 305);

    auto* numbers = new QGridLayout;
    // spin is a reference to the member pointer, so the lambda sets the member itself. The range
    // also acts on stored values: a printer font change of 8 is shown as 5 and is saved as 5 on
    // "OK".
    auto spinRow = [&](int row, const QString& label, QSpinBox*& spin, int low, int high, int help) {
        auto* l = new QLabel(label, PageVari);
        spin = new QSpinBox(PageVari);
        spin->setRange(low, high);
        numbers->addWidget(l, row, 0);
        numbers->addWidget(spin, row, 1);
        HelpPane->tag(l, help);
        HelpPane->tag(spin, help);
    };
    spinRow(0, QStringLiteral("Aumento/riduzione caratteri sulla stampante"), PrinterFontSpin, -5, 5, 303);
    spinRow(1, QStringLiteral("Margine sinistro celle tabelle"), CellMarginSpin, -100, 100, 304);
    spinRow(2, QStringLiteral("Max caratteri descrizione nell’elaborato"), MaxDescriptionSpin, 0, 9999, 306);
    left->addLayout(numbers);

    FontButton = new QPushButton(QStringLiteral("Caratteri foglio elettronico elaborati"), PageVari);
    FontButton->setToolTip(QStringLiteral("Caratteri da utilizzare nel foglio elettronico degli elaborati"));
    left->addWidget(FontButton);
    HelpPane->tag(FontButton, 307);

    auto* pdf = new QHBoxLayout;
    PdfScaleBox = new QCheckBox(QStringLiteral("Fattore di scala per i PDF"), PageVari);
    PdfScaleEdit = new QLineEdit(PageVari);
    PdfScaleEdit->setMaximumWidth(90);
    // Its visibility follows PdfScaleBox, and keeping the room stops the row from jumping.
    KeepRoom(PdfScaleEdit);
    pdf->addWidget(PdfScaleBox);
    pdf->addWidget(PdfScaleEdit);
    pdf->addStretch();
    left->addLayout(pdf);
    left->addStretch();
    HelpPane->tag(PdfScaleBox, 316);
    HelpPane->tag(PdfScaleEdit, 316);

    // Works for arrays of different length, with the size taken from buttons. texts must hold at
    // least as many entries, and the position of a text is the value stored in the setting.
    auto choiceGroup = [&](const QString& caption, const QStringList& texts, auto& buttons, int help) {
        auto* group = new QGroupBox(caption, PageVari);
        auto* gl = new QVBoxLayout(group);
        gl->setSpacing(1);
        auto* exclusive = new QButtonGroup(group);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i] = new QRadioButton(texts[qsizetype(i)], group);
            exclusive->addButton(buttons[i], int(i));
            gl->addWidget(buttons[i]);
            HelpPane->tag(buttons[i], help);
        }
        HelpPane->tag(group, help);
        right->addWidget(group);
    };
    // Shared by the two groups on article codes, so 0, 1 and 2 mean the same in both.
    const QStringList codeChoices = {QStringLiteral("numerico"), QStringLiteral("alfanumerico"),
                                     QStringLiteral("entrambi")};
    choiceGroup(QStringLiteral(" Dare priorità al codice articolo "), codeChoices, PriorityButtons, 308);
    choiceGroup(QStringLiteral(" Stampa codice articolo "), codeChoices, PrintCodeButtons, 315);
    choiceGroup(QStringLiteral("Apertura delle finestre"),
                {QStringLiteral(" nello schermo principale "), QStringLiteral(" nella finestra principale"),
                 QStringLiteral(" libera"), QStringLiteral(" nel 2° schermo")},
                PlacementButtons, 317);
    right->addStretch();
    PageControl->addTab(PageVari, QStringLiteral(" Vari "));
}

void TFormDatSys::buildFirmPage() {
    PageIntestatario = new QWidget;
    auto* layout = new QVBoxLayout(PageIntestatario);
    auto* group =
        new QGroupBox(QStringLiteral(" Dati Utente (questi dati possono essere utilizzati nelle stampe) "),
                      PageIntestatario);
    auto* gl = new QVBoxLayout(group);
    // The number of lines follows the size of HeaderEdits. fillControls reads UserHeaderLines with
    // the same index, so the two arrays must match in length.
    for (std::size_t i = 0; i < HeaderEdits.size(); ++i) {
        HeaderEdits[i] = new QLineEdit(group);
        gl->addWidget(HeaderEdits[i]);
        HelpPane->tag(HeaderEdits[i], 401);
    }
    layout->addWidget(group);
    FirstLineBox = new QCheckBox(QStringLiteral("Riportare la prima riga nelle stampe degli elaborati"),
                                 PageIntestatario);
    layout->addWidget(FirstLineBox);
    layout->addStretch();
    HelpPane->tag(FirstLineBox, 403);
    PageControl->addTab(PageIntestatario, QStringLiteral("Intestatario"));
}

void TFormDatSys::buildPreferencesPage() {
    PagePreferenze = new QWidget;
    auto* layout = new QHBoxLayout(PagePreferenze);
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(2);
    // Creates a box, adds it below the previous one and ties it to its help number; the order of
    // the calls below is the order on the page.
    auto box = [&](const QString& caption, int help) {
        auto* b = new QCheckBox(caption, PagePreferenze);
        boxes->addWidget(b);
        HelpPane->tag(b, help);
        return b;
    };
    ShowFilePathBox =
        box(QStringLiteral("Visualizzare percorso file (elaborati, elenchi prezzi, ecc) "), 601);
    FourDigitYearsBox = box(QStringLiteral("Anni espressi a quattro cifre"), 602);
    AlwaysShowFoundBox = box(QStringLiteral("Visualizzare sempre la voce ricercata negli elaborati"), 603);
    OpenSameJobBox = box(QStringLiteral("Aprire lo stesso lavoro nel computo e in contabilità"), 604);
    NewDocInEditorBox = box(QStringLiteral("Aprire inizialmente un Nuovo documento nel word interno"), 605);
    InitAccountingBox = box(QStringLiteral("Inizializzare i dati contabili per gli Enti"), 606);
    AutoFindPriceListBox =
        box(QStringLiteral("Ricerca automatica dell'Elenco Prezzi associato all'elaborato"), 607);
    LocalRoundingBox = box(QStringLiteral("Utilizzare gli arrotondamenti locali degli elaborati"), 609);
    BlankThousandsBox = box(QStringLiteral("utilizzare lo spazio per separare le migliaia"), 610);
    AutoShrinkBox = box(QStringLiteral("Ridurre i caratteri in modo automatico"), 611);
    FileDialogBox = box(QStringLiteral("Gestire le finestre di dialogo per i file"), 612);
    AllowCoversBox =
        box(QStringLiteral("Consentire la visualizzazione e la stampa delle copertine elaborati"), 613);
    boxes->addStretch();
    layout->addLayout(boxes, 3);

    auto* side = new QVBoxLayout;
    auto* folder = new QGroupBox(QStringLiteral(" Cartella di lavoro "), PagePreferenze);
    auto* fl = new QVBoxLayout(folder);
    fl->setSpacing(2);
    // Captions and hints run in parallel, and the position is the value of WorkingFolderMode. The
    // first caption is the program folder itself, read when the page is built.
    const QStringList captions = {ToSlashes(ProgramFolder), QStringLiteral("No"), QStringLiteral("Default"),
                                  QStringLiteral("Si")};
    const QStringList hints = {QStringLiteral("Cartella dove si trova il programma"), QString(),
                               QStringLiteral("Cartella relativa all'ultimo elaborato aperto"),
                               QStringLiteral("Cartella definita dall'utente")};
    auto* exclusive = new QButtonGroup(folder);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(captions[i], folder);
        b->setToolTip(hints[i]);
        exclusive->addButton(b, i);
        fl->addWidget(b);
        HelpPane->tag(b, 614);
        WorkingFolderButtons[std::size_t(i)] = b;
    }
    // This field, its two buttons and AllJobsBox are shown with the last choice alone;
    // updateWorkingFolderControls decides that.
    WorkingFolderEdit = new QLineEdit(folder);
    fl->addWidget(WorkingFolderEdit);
    auto* buttons = new QHBoxLayout;
    WorkingDefaultButton = new QPushButton(QStringLiteral("Predefinita"), folder);
    WorkingDefaultButton->setToolTip(QStringLiteral("Assegna la cartella di default"));
    WorkingSelectButton = new QPushButton(QStringLiteral("Seleziona"), folder);
    buttons->addWidget(WorkingDefaultButton);
    buttons->addWidget(WorkingSelectButton);
    fl->addLayout(buttons);
    AllJobsBox = new QCheckBox(QStringLiteral("Memorizzare tutti i lavori in questa cartella"), folder);
    fl->addWidget(AllJobsBox);
    for (QWidget* w : {static_cast<QWidget*>(WorkingFolderEdit), static_cast<QWidget*>(WorkingDefaultButton),
                       static_cast<QWidget*>(WorkingSelectButton)}) {
        KeepRoom(w);
        HelpPane->tag(w, 614);
    }
    KeepRoom(AllJobsBox);
    HelpPane->tag(AllJobsBox, 615);
    HelpPane->tag(folder, 614);
    side->addWidget(folder);

    auto* decimals =
        new QGroupBox(QStringLiteral(" Trasformazione dei decimali in lettere (Es. 1,10) "), PagePreferenze);
    auto* dl = new QVBoxLayout(decimals);
    dl->setSpacing(1);
    auto* decimalGroup = new QButtonGroup(decimals);
    const QStringList decimalTexts = {QStringLiteral("uno/10"), QStringLiteral("uno,dieci"),
                                      QStringLiteral("uno,10"), QStringLiteral("uno/dieci")};
    // The position of the text is the value of DecimalsInWords, as fillControls and
    // formFromControls use the same index.
    for (int i = 0; i < 4; ++i) {
        DecimalsButtons[std::size_t(i)] = new QRadioButton(decimalTexts[i], decimals);
        decimalGroup->addButton(DecimalsButtons[std::size_t(i)], i);
        dl->addWidget(DecimalsButtons[std::size_t(i)]);
        HelpPane->tag(DecimalsButtons[std::size_t(i)], 616);
    }
    HelpPane->tag(decimals, 616);
    connect(decimalGroup, &QButtonGroup::idClicked, this, [this](int) { ShowSettingHelp(616); });
    side->addWidget(decimals);
    side->addStretch();
    layout->addLayout(side, 2);
    PageControl->addTab(PagePreferenze, QStringLiteral(" Preferenze "));
}

// The settings on this page hang together in levels: BackupEnabledBox shows or hides both groups,
// AtTimeBox the time fields, and each folder box its own row. Building only lays them out;
// updateBackupControls sets what is visible.
void TFormDatSys::buildBackupPage() {
    PageSalvataggi = new QWidget;
    auto* layout = new QVBoxLayout(PageSalvataggi);
    auto* title = new QLabel(
        QStringLiteral(
            "Parametri per le copie periodiche di salvataggio (backup) degli archivi del programma"),
        PageSalvataggi);
    title->setWordWrap(true);
    layout->addWidget(title);
    BackupEnabledBox = new QCheckBox(QStringLiteral("Effettuare il salvataggio dei dati"), PageSalvataggi);
    layout->addWidget(BackupEnabledBox);
    HelpPane->tag(BackupEnabledBox, 502);

    SaveGroup = new QGroupBox(QStringLiteral(" Salvare "), PageSalvataggi);
    auto* sl = new QGridLayout(SaveGroup);
    sl->setVerticalSpacing(1);
    ConfirmBox =
        new QCheckBox(QStringLiteral("Chiedere conferma prima di effettuare il salvataggio "), SaveGroup);
    ByDateBox = new QCheckBox(QStringLiteral("Ottimizzare controllando la data di archiviazione"), SaveGroup);
    AtStartBox = new QCheckBox(QStringLiteral("All'avvio del programma"), SaveGroup);
    AtExitBox = new QCheckBox(QStringLiteral("All'uscita del programma"), SaveGroup);
    AtTimeBox = new QCheckBox(QStringLiteral("Ad una determinata ora della giornata"), SaveGroup);
    sl->addWidget(ConfirmBox, 0, 0);
    sl->addWidget(ByDateBox, 1, 0);
    sl->addWidget(AtStartBox, 0, 1);
    sl->addWidget(AtExitBox, 1, 1);
    sl->addWidget(AtTimeBox, 2, 1);
    auto* time = new QHBoxLayout;
    HourLabel = new QLabel(QStringLiteral("Alle:   ore"), SaveGroup);
    HourSpin = new QSpinBox(SaveGroup);
    HourSpin->setRange(0, 23);
    MinuteLabel = new QLabel(QStringLiteral("minuti"), SaveGroup);
    MinuteSpin = new QSpinBox(SaveGroup);
    MinuteSpin->setRange(0, 59);
    for (QWidget* w : {static_cast<QWidget*>(HourLabel), static_cast<QWidget*>(HourSpin),
                       static_cast<QWidget*>(MinuteLabel), static_cast<QWidget*>(MinuteSpin)}) {
        KeepRoom(w);
        time->addWidget(w);
        HelpPane->tag(w, 504);
    }
    time->addStretch();
    sl->addLayout(time, 3, 1);
    HelpPane->tag(ConfirmBox, 503);
    HelpPane->tag(ByDateBox, 505);
    HelpPane->tag(AtStartBox, 506);
    HelpPane->tag(AtExitBox, 507);
    HelpPane->tag(AtTimeBox, 504);
    layout->addWidget(SaveGroup);

    FoldersGroup =
        new QGroupBox(QStringLiteral(" Attiva / Disattiva cartelle di salvataggio "), PageSalvataggi);
    auto* fg = new QGridLayout(FoldersGroup);
    fg->setVerticalSpacing(2);
    // Heading for column 4, where each folder has its number of days. It belongs to all three rows
    // and stays while one folder is on.
    DaysLabel = new QLabel(QStringLiteral("ogni quanti giorni salvare"), FoldersGroup);
    KeepRoom(DaysLabel);
    fg->addWidget(DaysLabel, 0, 4);
    HelpPane->tag(DaysLabel, 509);
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = std::size_t(k);
        FolderBoxes[i] = new QCheckBox(QStringLiteral("Cartella ") + QString::number(k + 1), FoldersGroup);
        FolderEdits[i] = new QLineEdit(FoldersGroup);
        FolderSelectButtons[i] = new QPushButton(QStringLiteral("Seleziona"), FoldersGroup);
        FolderDefaultButtons[i] = new QPushButton(QStringLiteral("Predefinita"), FoldersGroup);
        FolderDefaultButtons[i]->setToolTip(QStringLiteral("Riporta il percorso di Default"));
        DaysSpins[i] = new QSpinBox(FoldersGroup);
        DaysSpins[i]->setRange(0, 9999);
        DaysSpins[i]->setMaximumWidth(80);
        LastLabels[i] = new QLabel(QStringLiteral("Ultimo salvataggio"), FoldersGroup);
        LastDateEdits[i] = new DateField(FoldersGroup);
        // Each folder takes two grid rows, the second for its last backup: folders 1, 2 and 3
        // start in rows 1, 3 and 5, and row 7 is free for Folder3MonthlyBox.
        const int row = 1 + 2 * k;
        fg->addWidget(FolderBoxes[i], row, 0);
        fg->addWidget(FolderEdits[i], row, 1);
        fg->addWidget(FolderSelectButtons[i], row, 2);
        fg->addWidget(FolderDefaultButtons[i], row, 3);
        fg->addWidget(DaysSpins[i], row, 4);
        auto* last = new QHBoxLayout;
        last->addStretch();
        last->addWidget(LastLabels[i]);
        last->addWidget(LastDateEdits[i]);
        // Spans columns 1 to 4, so the date lines up with the right edge of the row above.
        fg->addLayout(last, row + 1, 1, 1, 4);
        for (QWidget* w :
             {static_cast<QWidget*>(FolderEdits[i]), static_cast<QWidget*>(FolderSelectButtons[i]),
              static_cast<QWidget*>(FolderDefaultButtons[i]), static_cast<QWidget*>(DaysSpins[i]),
              static_cast<QWidget*>(LastLabels[i]), static_cast<QWidget*>(LastDateEdits[i])})
            KeepRoom(w);
        HelpPane->tag(FolderBoxes[i], 508);
        HelpPane->tag(FolderEdits[i], 508);
        HelpPane->tag(FolderSelectButtons[i], 508);
        HelpPane->tag(FolderDefaultButtons[i], 508);
        HelpPane->tag(DaysSpins[i], 509);
        HelpPane->tag(LastLabels[i], 510);
        HelpPane->tag(LastDateEdits[i], 510);
    }
    fg->setColumnStretch(1, 1);
    Folder3MonthlyBox = new QCheckBox(QStringLiteral("Cartella 3 mensile"), FoldersGroup);
    Folder3MonthlyBox->setToolTip(QStringLiteral("Viene creata una cartella differente per ogni mese"));
    fg->addWidget(Folder3MonthlyBox, 7, 0, 1, 2);
    HelpPane->tag(Folder3MonthlyBox, 511);
    layout->addWidget(FoldersGroup);
    layout->addStretch();
    PageControl->addTab(PageSalvataggi, QStringLiteral("Salvataggi"));
}

void TFormDatSys::buildMenuPage() {
    PageMenu = new QWidget;
    auto* layout = new QHBoxLayout(PageMenu);
    auto* group = new QGroupBox(QStringLiteral(" Attivare il menu ... "), PageMenu);
    auto* gl = new QVBoxLayout(group);
    HorizontalBox = new QCheckBox(QStringLiteral("Orizzontale"), group);
    VerticalBox = new QCheckBox(QStringLiteral("Verticale"), group);
    gl->addWidget(HorizontalBox);
    gl->addWidget(VerticalBox);
    gl->addStretch();
    HelpPane->tag(HorizontalBox, 901);
    HelpPane->tag(VerticalBox, 902);
    group->setMaximumWidth(200);
    layout->addWidget(group, 0, Qt::AlignTop);
    MenuPreview = new QLabel(PageMenu);
    MenuPreview->setAlignment(Qt::AlignCenter);
    // This minimum is also the frame updateMenuPreview scales the picture into, so changing it
    // changes the size of the picture.
    MenuPreview->setMinimumSize(400, 280);
    HelpPane->tag(MenuPreview, 903);
    layout->addWidget(MenuPreview, 1);
    PageControl->addTab(PageMenu, QStringLiteral(" Menu "));
}

void TFormDatSys::buildButtons() {
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    // The button belongs to QuibDialog; it is recaptioned here and placed in the bottom row by the
    // constructor.
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("&Help"));
    // Captioned, not the narrow "?": its width follows the text.
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    DefaultButton = new QPushButton(QStringLiteral("&Default"), this);
    DefaultButton->setToolTip(
        QStringLiteral("Ripristina i parametri di default relativi all'installazione del programma"));
}

// Must run once, after fillControls: a second run would double the connections and, for instance,
// open each folder dialog twice.
void TFormDatSys::connectControls() {
    connect(OkButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(DefaultButton, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    connect(FontButton, &QPushButton::clicked, this, [this] { chooseGridFont(); });
    connect(PdfScaleBox, &QCheckBox::toggled, PdfScaleEdit, &QWidget::setVisible);
    // One click emits toggled twice, from the button left and from the one chosen. The update
    // method just reads the present state, so running twice does no harm.
    for (QRadioButton* b : WorkingFolderButtons)
        connect(b, &QRadioButton::toggled, this, [this] { updateWorkingFolderControls(); });
    // The text is put in with its leading dot; chooseWorkingFolder passes it through
    // ExpandDotFolder before using it as a start folder.
    connect(WorkingDefaultButton, &QPushButton::clicked, this,
            [this] { WorkingFolderEdit->setText(QStringLiteral(".Lavori")); });
    connect(WorkingSelectButton, &QPushButton::clicked, this, [this] { chooseWorkingFolder(); });
    // These five boxes are the ones updateBackupControls reads; another box that governs
    // visibility has to be added in both places.
    for (QCheckBox* b : {BackupEnabledBox, AtTimeBox, FolderBoxes[0], FolderBoxes[1], FolderBoxes[2]})
        connect(b, &QCheckBox::toggled, this, [this] { updateBackupControls(); });
    for (int k = 0; k < 3; ++k) {
        connect(FolderSelectButtons[std::size_t(k)], &QPushButton::clicked, this,
                [this, k] { chooseBackupFolder(k); });
        // The default name carries the folder's number counted from 1: index 0 gives ".Salva1",
        // index 2 gives ".Salva3".
        connect(FolderDefaultButtons[std::size_t(k)], &QPushButton::clicked, this, [this, k] {
            FolderEdits[std::size_t(k)]->setText(QStringLiteral(".Salva") + QString::number(k + 1));
        });
    }
    for (QCheckBox* b : {HorizontalBox, VerticalBox})
        connect(b, &QCheckBox::toggled, this, [this] { updateMenuPreview(); });
    // textEdited comes from typing and not from setText, so filling the lines again does not mark
    // them as changed.
    for (QLineEdit* e : HeaderEdits)
        connect(e, &QLineEdit::textEdited, this, [this] { headerLinesChanged_ = true; });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        // In tab order, one entry for each page. The index test below also covers -1, which
        // QTabWidget reports when no page is current.
        static const int pageHelp[] = {kHelpPrezzi,     kHelpAltri,      kHelpVari, kHelpIntestatario,
                                       kHelpPreferenze, kHelpSalvataggi, kHelpMenu};
        if (index >= 0 && index < int(std::size(pageHelp))) ShowSettingHelp(pageHelp[index]);
    });
}

// Runs at opening and again for "Default", when the signals are already connected. It therefore
// sets every control whatever its earlier value, and replaces base_, the form that
// formFromControls starts from.
void TFormDatSys::fillControls(const SystemSettingsForm& form) {
    base_ = form;
    const SystemSettings& s = form.settings;
    // SettingsRoundingCode gives a reference that formFromControls also assigns through, so it
    // wants a settings object that may be changed; form is const, hence the copy.
    SystemSettings copy = s;
    for (int i = 0; i < kSettingsRoundingCodes; ++i) {
        codes_[std::size_t(i)] = SettingsRoundingCode(copy, i);
        RoundingEdits[std::size_t(i)]->setText(RoundingCodeText(codes_[std::size_t(i)]));
    }
    ResolutionBar->setValue(PreviewResolutionPosition(s.PreviewResolution));
    PrinterFontSpin->setValue(s.PrinterFontDelta);
    CellMarginSpin->setValue(s.GridCellLeftMargin);
    MaxDescriptionSpin->setValue(s.MaxDescriptionChars);
    // The font has no control on the page: name, size and colour wait in members, where
    // chooseGridFont may replace them.
    fontName_ = s.GridFontName;
    fontSize_ = s.GridFontSize;
    fontColour_ = s.GridFontColour;
    CheckIndex(PriorityButtons, s.ArticleCodePriority);
    CheckIndex(PrintCodeButtons, s.PrintArticleCode);
    // The box is not a setting: it starts unticked and merely uncovers the scale field. The field
    // is filled even while hidden because confirm reads its text in any case.
    PdfScaleBox->setChecked(false);
    PdfScaleEdit->setText(FormatNumber(17, false, s.PdfScaleFactor));
    PdfScaleEdit->setVisible(false);
    CheckIndex(PlacementButtons, form.windowPlacementMode);

    for (std::size_t i = 0; i < HeaderEdits.size(); ++i) HeaderEdits[i]->setText(s.UserHeaderLines[i]);
    // Shown as ticked only if there is a first line to print; with that line blank the box starts
    // off even when the setting is on.
    FirstLineBox->setChecked(s.PrintFirstHeaderLine && NotBlank(s.UserHeaderLines[0]));
    headerLinesChanged_ = form.headerLinesChanged;

    ShowFilePathBox->setChecked(s.ShowFilePath);
    FourDigitYearsBox->setChecked(s.FourDigitYears);
    AlwaysShowFoundBox->setChecked(s.AlwaysShowFoundItem);
    OpenSameJobBox->setChecked(s.OpenSameJobInBoth);
    NewDocInEditorBox->setChecked(s.NewDocInEditor);
    InitAccountingBox->setChecked(s.InitAccountingForPublicBodies);
    AutoFindPriceListBox->setChecked(s.AutoFindPriceList);
    LocalRoundingBox->setChecked(s.UseLocalRounding);
    BlankThousandsBox->setChecked(s.BlankThousandsSep);
    AutoShrinkBox->setChecked(s.AutoShrinkFonts);
    FileDialogBox->setChecked(form.fileDialogMode);
    AllowCoversBox->setChecked(s.AllowCovers);
    // A mode out of range is moved to the nearest choice, so a button is checked here at all
    // events: 7 becomes 3, -2 becomes 0.
    CheckIndex(WorkingFolderButtons, std::clamp(s.WorkingFolderMode, 0, 3));
    WorkingFolderEdit->setText(s.WorkingFolder);
    AllJobsBox->setChecked(s.AllJobsInWorkingFolder);
    CheckIndex(DecimalsButtons, s.DecimalsInWords);

    BackupEnabledBox->setChecked(s.BackupEnabled);
    ConfirmBox->setChecked(s.BackupConfirm);
    ByDateBox->setChecked(s.BackupByDate);
    AtStartBox->setChecked(s.BackupAtStart);
    AtExitBox->setChecked(s.BackupAtExit);
    AtTimeBox->setChecked(s.BackupAtTime);
    HourSpin->setValue(s.BackupHour);
    MinuteSpin->setValue(s.BackupMinute);
    // Has to be set before updateBackupControls below, which decides from lastDay_ whether a date
    // is shown.
    lastDay_ = form.backupLastDay;
    for (std::size_t k = 0; k < 3; ++k) {
        FolderBoxes[k]->setChecked(s.BackupFolderOn[k]);
        FolderEdits[k]->setText(s.BackupFolders[k]);
        DaysSpins[k]->setValue(s.BackupDays[k]);
        LastDateEdits[k]->setDate(DateOfPacked(lastDay_[k]));
    }
    Folder3MonthlyBox->setChecked(s.BackupFolder3Monthly);

    HorizontalBox->setChecked(form.showHorizontalMenu);
    VerticalBox->setChecked(form.showVerticalMenu);
    // Needed even with the signals connected: a box that already had the value emits no toggled,
    // yet lastDay_ may have changed.
    updateWorkingFolderControls();
    updateBackupControls();
    updateMenuPreview();
}

// Leaves PdfScaleFactor as it was in base_, because its text may be unreadable; confirm adds it.
// The method changes nothing in the window, so restoreDefaults can use it as well.
SystemSettingsForm TFormDatSys::formFromControls() const {
    // What the window does not show comes from the values it was filled with.
    SystemSettingsForm form = base_;
    SystemSettings& s = form.settings;
    // Assigns through the reference SettingsRoundingCode returns, in the same index order in which
    // fillControls read the codes.
    for (int i = 0; i < kSettingsRoundingCodes; ++i) SettingsRoundingCode(s, i) = codes_[std::size_t(i)];
    s.PreviewResolution = PreviewResolutionFromPosition(ResolutionBar->value());
    s.PrinterFontDelta = PrinterFontSpin->value();
    s.GridCellLeftMargin = CellMarginSpin->value();
    s.MaxDescriptionChars = MaxDescriptionSpin->value();
    // Taken from the members, where chooseGridFont leaves an accepted choice.
    s.GridFontName = fontName_;
    s.GridFontSize = fontSize_;
    s.GridFontColour = fontColour_;
    s.ArticleCodePriority = IndexOfChecked(PriorityButtons, s.ArticleCodePriority);
    s.PrintArticleCode = IndexOfChecked(PrintCodeButtons, s.PrintArticleCode);
    form.windowPlacementMode = IndexOfChecked(PlacementButtons, form.windowPlacementMode);

    for (std::size_t i = 0; i < HeaderEdits.size(); ++i) s.UserHeaderLines[i] = HeaderEdits[i]->text();
    form.headerLinesChanged = headerLinesChanged_;
    s.PrintFirstHeaderLine = FirstLineBox->isChecked();

    s.ShowFilePath = ShowFilePathBox->isChecked();
    s.FourDigitYears = FourDigitYearsBox->isChecked();
    s.AlwaysShowFoundItem = AlwaysShowFoundBox->isChecked();
    s.OpenSameJobInBoth = OpenSameJobBox->isChecked();
    s.NewDocInEditor = NewDocInEditorBox->isChecked();
    s.InitAccountingForPublicBodies = InitAccountingBox->isChecked();
    s.AutoFindPriceList = AutoFindPriceListBox->isChecked();
    s.UseLocalRounding = LocalRoundingBox->isChecked();
    s.BlankThousandsSep = BlankThousandsBox->isChecked();
    s.AutoShrinkFonts = AutoShrinkBox->isChecked();
    form.fileDialogMode = FileDialogBox->isChecked();
    s.AllowCovers = AllowCoversBox->isChecked();
    s.WorkingFolderMode = IndexOfChecked(WorkingFolderButtons, 0);
    s.WorkingFolder = WorkingFolderEdit->text();
    s.AllJobsInWorkingFolder = AllJobsBox->isChecked();
    s.DecimalsInWords = IndexOfChecked(DecimalsButtons, s.DecimalsInWords);

    s.BackupEnabled = BackupEnabledBox->isChecked();
    s.BackupConfirm = ConfirmBox->isChecked();
    s.BackupByDate = ByDateBox->isChecked();
    s.BackupAtStart = AtStartBox->isChecked();
    s.BackupAtExit = AtExitBox->isChecked();
    s.BackupAtTime = AtTimeBox->isChecked();
    s.BackupHour = HourSpin->value();
    s.BackupMinute = MinuteSpin->value();
    for (std::size_t k = 0; k < 3; ++k) {
        s.BackupFolderOn[k] = FolderBoxes[k]->isChecked();
        // Blanks around a backup folder are dropped here; the working folder above is kept as
        // typed.
        s.BackupFolders[k] = FolderEdits[k]->text().trimmed();
        s.BackupDays[k] = DaysSpins[k]->value();
        // isHidden() and not !isVisible(): a field on a tab that is not in front is invisible
        // without being hidden. Testing visibility would treat the dates as not shown whenever
        // "OK" is pressed from another page.
        form.lastDayShown[k] = !LastDateEdits[k]->isHidden();
        const QDate d = LastDateEdits[k]->date();
        // A hidden date field is not trusted as a source: the day the window was filled with goes
        // back unchanged.
        form.backupLastDay[k] = form.lastDayShown[k] ? PackDate(d.day(), d.month(), d.year()) : lastDay_[k];
    }
    s.BackupFolder3Monthly = Folder3MonthlyBox->isChecked();

    form.showHorizontalMenu = HorizontalBox->isChecked();
    form.showVerticalMenu = VerticalBox->isChecked();
    return form;
}

void TFormDatSys::ShowSettingHelp(int number) { HelpPane->showHelp(number); }

// index must be below kSettingsRoundingCodes. code refers to the slot in codes_, so the result is
// kept at once; on "Annulla" the editor returns the same code and the caption is rewritten as it
// was. The last argument hides the typed multiple, unless the code is one already. Nothing reaches
// the settings before confirm.
void TFormDatSys::editRounding(int index) {
    int& code = codes_[std::size_t(index)];
    code = EditRoundingCode(RoundingTitles()[std::size_t(index)], code, this, false);
    RoundingEdits[std::size_t(index)]->setText(RoundingCodeText(code));
}

void TFormDatSys::chooseGridFont() {
    // The size tells whether a font has been chosen: outside 4 to 35, the range of the dialog's
    // spin box, the stored name and colour are ignored too. A size of 0 therefore opens the dialog
    // with no name, no size and black.
    const bool preset = fontSize_ >= 4 && fontSize_ <= 35;
    GridFontDialog dialog(preset ? fontName_ : QString(), preset ? fontSize_ : 0, preset ? fontColour_ : 0,
                          this);
    if (dialog.exec() != QDialog::Accepted) return;
    fontName_ = dialog.fontName();
    fontSize_ = dialog.fontSize();
    fontColour_ = dialog.fontColour();
}

// The text may start with a dot or be surrounded by blanks, so it is trimmed and expanded for the
// start folder only; the field keeps its text until a folder is chosen.
void TFormDatSys::chooseWorkingFolder() {
    FileDialogRequest request;
    request.startFolder = ExpandDotFolder(TrimBlanks(WorkingFolderEdit->text()));
    request.fileName = QStringLiteral("Elenco-Prezzi");
    PrepareOpenDialog(request);
    // The start folder is read from the request after PrepareOpenDialog has worked on it, not from
    // the field again.
    QString folder = ChooseFolder(QStringLiteral("Cartella di lavoro"), request.startFolder);
    // An empty answer leaves the field alone, and it must be ruled out before back() below, which
    // needs at least one character.
    if (folder.isEmpty()) return;
    // The working folder is written with a closing separator: "C:/Dati" becomes "C:/Dati/", while
    // "C:/" stays as it is.
    if (!IsPathSeparator(folder.back())) folder += QLatin1Char('/');
    WorkingFolderEdit->setText(folder);
}

// index is 0 to 2 and selects both title and field. Whatever PickFolder returns is written to the
// field without a test.
void TFormDatSys::chooseBackupFolder(int index) {
    static const char* const titles[3] = {"Prima directory di salvataggio",
                                          "Seconda directory di salvataggio",
                                          "Terza directory di salvataggio"};
    QLineEdit* edit = FolderEdits[std::size_t(index)];
    edit->setText(PickFolder(edit->text(), QString::fromLatin1(titles[index])));
}

// The values on screen go into DefaultSettingsForm, and what it returns fills the window. Nothing
// is stored yet: "OK" saves the defaults, "Annulla" drops them.
void TFormDatSys::restoreDefaults() {
    SystemSettingsForm current = formFromControls();
    fillControls(DefaultSettingsForm(current));
}

// Collects the form, adds the PDF scale, stores it and closes, in that order; accept() must come
// last because ShowSystemSettings reports it as saved.
void TFormDatSys::confirm() {
    SystemSettingsForm form = formFromControls();
    bool error = false;
    // Read with the same code 17 that fillControls used to write it, and read even if the field is
    // hidden. An unreadable text brings the message, after which saving goes on with 0.
    const double scale = TextToFloat(PdfScaleEdit->text(), 17, error);
    if (error) {
        ErrorBox(QStringLiteral("Valore numerico errato"));
        form.settings.PdfScaleFactor = 0;  // becomes the default below
    } else {
        form.settings.PdfScaleFactor = scale;
    }
    // A failed write has been reported; the window stays open so nothing typed is lost.
    if (!StoreSettingsForm(form)) return;
    accept();
}

// Works out the whole page from the boxes at each call, so it does not matter which of them
// changed or how often it runs.
void TFormDatSys::updateBackupControls() {
    const bool enabled = BackupEnabledBox->isChecked();
    SaveGroup->setVisible(enabled);
    FoldersGroup->setVisible(enabled);
    const bool atTime = AtTimeBox->isChecked();
    // The hour and minutes keep their values while hidden and are still saved.
    for (QWidget* w : {static_cast<QWidget*>(HourLabel), static_cast<QWidget*>(HourSpin),
                       static_cast<QWidget*>(MinuteLabel), static_cast<QWidget*>(MinuteSpin)})
        w->setVisible(atTime);
    // The heading over the days is shared, so one folder switched on is enough to show it: with
    // only folder 2 on, any becomes true on the second pass.
    bool any = false;
    for (std::size_t k = 0; k < 3; ++k) {
        const bool on = FolderBoxes[k]->isChecked();
        any = any || on;
        for (QWidget* w :
             {static_cast<QWidget*>(FolderEdits[k]), static_cast<QWidget*>(FolderSelectButtons[k]),
              static_cast<QWidget*>(FolderDefaultButtons[k]), static_cast<QWidget*>(DaysSpins[k])})
            w->setVisible(on);
        // Decided from the day the window was filled with, not from the date field, so editing the
        // date does not make the field disappear while the user is in it.
        const bool last = LastBackupShown(on, lastDay_[k]);
        LastLabels[k]->setVisible(last);
        LastDateEdits[k]->setVisible(last);
    }
    DaysLabel->setVisible(any);
}

// Button 3 is the folder chosen by the user; with the other three there is nothing to type, so its
// controls disappear. Their contents stay and are saved all the same.
void TFormDatSys::updateWorkingFolderControls() {
    const bool own = WorkingFolderButtons[3]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(WorkingFolderEdit), static_cast<QWidget*>(WorkingDefaultButton),
                       static_cast<QWidget*>(WorkingSelectButton), static_cast<QWidget*>(AllJobsBox)})
        w->setVisible(own);
}

// The two boxes give four combinations, and MenuPreviewFileName names the picture for each. A
// picture that is missing or does not load leaves the page usable, just without a preview.
void TFormDatSys::updateMenuPreview() {
    const QString picture =
        HelpFilePath(MenuPreviewFileName(HorizontalBox->isChecked(), VerticalBox->isChecked()));
    QPixmap pixmap;
    if (QFileInfo::exists(picture) && pixmap.load(picture)) {
        // Fitted into 400 by 280 with its proportions kept: a picture of 800 by 280 is drawn as
        // 400 by 140.
        MenuPreview->setPixmap(
            pixmap.scaled(MenuPreview->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        MenuPreview->setVisible(true);
    } else {
        // Clears the old picture as well, so that of the previous combination is not kept.
        MenuPreview->clear();
        MenuPreview->setVisible(false);
    }
}

// A press of any mouse button on a rounding field opens its editor. Returning true keeps the press
// from the field itself, which would otherwise handle it after the modal editor has closed.
bool TFormDatSys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kSettingsRoundingCodes; ++i)
            if (watched == RoundingEdits[std::size_t(i)]) {
                editRounding(i);
                return true;
            }
    }
    return QuibDialog::eventFilter(watched, event);
}

// --- The font of the document grids --------------------------------------------------------

GridFontDialog::GridFontDialog(const QString& name, int size, int colour, QWidget* parent)
    : QuibDialog(QStringLiteral("FormCaratteri"), parent) {
    // The range is set before the value because a QSpinBox limits setValue to the range it has at
    // that moment.
    setPlacement(Placement::StoredOnly);
    setWindowTitle(QStringLiteral("Caratteri"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    NameBox = new QFontComboBox(this);
    // Without a name the box keeps the font it starts with.
    if (!name.isEmpty()) NameBox->setCurrentFont(QFont(name));
    SizeSpin = new QSpinBox(this);
    SizeSpin->setRange(4, 35);
    // A size out of range, such as the 0 passed when no font is stored, is replaced by the
    // dialog's own. pointSize() is -1 for a font measured in pixels, and the range then makes it
    // 4.
    SizeSpin->setValue(size >= 4 && size <= 35 ? size : font().pointSize());
    ColourButton = new QPushButton(QStringLiteral("Colore ..."), this);
    form->addWidget(new QLabel(QStringLiteral("Carattere"), this), 0, 0);
    form->addWidget(NameBox, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Dimensione"), this), 1, 0);
    form->addWidget(SizeSpin, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Colore"), this), 2, 0);
    form->addWidget(ColourButton, 2, 1);
    layout->addLayout(form);
    Sample = new QLabel(QStringLiteral("AaBbCc 1.234,56"), this);
    Sample->setFrameShape(QFrame::StyledPanel);
    Sample->setMinimumHeight(50);
    Sample->setAlignment(Qt::AlignCenter);
    layout->addWidget(Sample);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    // Called once NameBox, SizeSpin and Sample exist, as it redraws the sample from all three.
    setFontColour(colour);
    connect(NameBox, &QFontComboBox::currentFontChanged, this, [this] { updateSample(); });
    connect(SizeSpin, &QSpinBox::valueChanged, this, [this] { updateSample(); });
    connect(ColourButton, &QPushButton::clicked, this, [this] {
        // This font's colour is kept as 0xRRGGBB; the seam speaks 0x00BBGGRR.
        const QColor shown = ColourOf(colour_);
        // Red and blue change places for the dialog: 0xFF8000, red 255 and green 128, is passed as
        // 0x0080FF.
        qint32 colour = shown.red() | (shown.green() << 8) | (shown.blue() << 16);
        if (!ChooseColour(colour, QStringLiteral("Colore"))) return;
        // The way back: the lowest byte is red again, and the mask drops the alpha byte that rgb()
        // adds, so 0x0080FF returns as 0xFF8000.
        setFontColour(int(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF).rgb() & 0xFFFFFF));
    });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    updateSample();
}

QString GridFontDialog::fontName() const { return NameBox->currentFont().family(); }

int GridFontDialog::fontSize() const { return SizeSpin->value(); }

// Keeps the low 24 bits, so colour_ is plain 0xRRGGBB however it was passed, and redraws the
// sample.
void GridFontDialog::setFontColour(int colour) {
    colour_ = colour & 0xFFFFFF;
    updateSample();
}

// Starts from the font in the box and overrides its size, then sets only the text colour in the
// sample's palette; the background stays that of the window.
void GridFontDialog::updateSample() {
    if (!Sample) return;
    QFont f = NameBox->currentFont();
    f.setPointSize(SizeSpin->value());
    Sample->setFont(f);
    QPalette p = Sample->palette();
    p.setColor(QPalette::WindowText, ColourOf(colour_));
    Sample->setPalette(p);
}

// True only when confirm has stored the form. The stored settings are loaded again before the
// window opens, and "Annulla" does not undo that.
bool ShowSystemSettings(bool menuPage, QWidget* parent) {
    // The stored values, not those changed in memory since the file was written.
    LoadSystemSettings();
    // Codes no rounding knows would stay in force until the next start.
    SanitiseRoundingCodes();
    // Constructed after both calls above, because the constructor fills the controls from the
    // current settings straight away.
    TFormDatSys window(menuPage, parent);
    return window.exec() == QDialog::Accepted;
}

}  // namespace quib
