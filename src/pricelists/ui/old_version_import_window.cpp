/*
 * Collects the choices for importing data of version 6 or 7 and runs the import with progress and
 * a log. setVersion fills in the usual source folder and listOldPriceLists reads the price lists
 * found there into lists_ and the tick list; runImport turns the state of the controls into one
 * OldImportRequest. The tick list has an extra first row for all lists, so lists_[i] belongs to
 * row i + 1.
 */
#include "pricelists/ui/old_version_import_window.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rtf_reader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quib {

namespace {

const char* const AllLists = "< Tutti >";

QString SourceCaption(int version) {
    return QStringLiteral(" Cartella dove leggere i dati della versione %1  ").arg(version);
}

}  // namespace

TForm_ImpVers6::TForm_ImpVers6(QWidget* parent) : QuibDialog(QStringLiteral("Form_ImpVers6"), parent) {
    // A tool window of a few controls: it opens at its own size, with no stored placement.
    setPlacement(Placement::None);
    SetCaption(this, QStringLiteral("Importazione dati dalle Versioni precedenti di quib"));
    setHelpPage(QStringLiteral("utilita/importa_6_7.html"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    auto* versionGroup = new QGroupBox(QStringLiteral(" Importa dati dalla "), this);
    auto* versionRow = new QHBoxLayout(versionGroup);
    Version6 = new QRadioButton(QStringLiteral("Versione 6"), versionGroup);
    Version7 = new QRadioButton(QStringLiteral("Versione 7"), versionGroup);
    // The button ids are the version numbers themselves, so idClicked can hand its id straight to
    // setVersion. It fires only on a user's click, so the setChecked call in setVersion does not
    // start it again.
    auto* versions = new QButtonGroup(this);
    versions->addButton(Version6, 6);
    versions->addButton(Version7, 7);
    versionRow->addWidget(Version6);
    versionRow->addWidget(Version7);
    left->addWidget(versionGroup);

    SourceGroup = new QGroupBox(SourceCaption(7), this);
    auto* sourceRow = new QHBoxLayout(SourceGroup);
    Edit_Orig = new QLineEdit(SourceGroup);
    SourceButton = new QPushButton(QStringLiteral("Seleziona ..."), SourceGroup);
    sourceRow->addWidget(Edit_Orig, 1);
    sourceRow->addWidget(SourceButton);
    left->addWidget(SourceGroup);

    auto* destinationGroup =
        new QGroupBox(QStringLiteral(" Cartella dove salvare i dati trasformati per la versione 8  "), this);
    auto* destinationRow = new QHBoxLayout(destinationGroup);
    Edit_Dest = new QLineEdit(destinationGroup);
    DestinationButton = new QPushButton(QStringLiteral("Seleziona ..."), destinationGroup);
    destinationRow->addWidget(Edit_Dest, 1);
    destinationRow->addWidget(DestinationButton);
    left->addWidget(destinationGroup);

    auto* listsGroup = new QGroupBox(QStringLiteral(" E.P. da importare "), this);
    auto* listsBox = new QVBoxLayout(listsGroup);
    CheckListBox1 = new QListWidget(listsGroup);
    listsBox->addWidget(CheckListBox1);
    left->addWidget(listsGroup, 1);

    CheckBox_cmet = new QCheckBox(QStringLiteral("Computi"), this);
    CheckBox_lmis = new QCheckBox(QStringLiteral("Contabilità"), this);
    CheckBox_dati = new QCheckBox(QStringLiteral("Altri dati (costi, cronoprogramma, ecc.)"), this);
    for (QCheckBox* box : {CheckBox_cmet, CheckBox_lmis, CheckBox_dati}) {
        box->setChecked(true);
        left->addWidget(box);
    }
    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    Progress->hide();
    left->addWidget(Progress);

    auto* buttons = new QHBoxLayout;
    ImportButton = new QPushButton(QStringLiteral("Importa"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    buttons->addWidget(ImportButton);
    buttons->addWidget(help);
    buttons->addWidget(close);
    left->addLayout(buttons);
    top->addLayout(left, 1);

    auto* infoGroup = new QGroupBox(QStringLiteral(" Info "), this);
    auto* infoBox = new QVBoxLayout(infoGroup);
    RichEdit1 = new QTextEdit(infoGroup);
    RichEdit1->setReadOnly(true);
    RichEdit1->setMinimumWidth(260);
    infoBox->addWidget(RichEdit1);
    top->addWidget(infoGroup, 1);

    connect(versions, &QButtonGroup::idClicked, this, [this](int id) { setVersion(id); });
    // The folder is read only when editing ends, by Enter or loss of focus; each keystroke merely
    // updates the import button.
    connect(Edit_Orig, &QLineEdit::editingFinished, this, [this] { listOldPriceLists(); });
    connect(Edit_Orig, &QLineEdit::textChanged, this, [this] { updateImportButton(); });
    connect(Edit_Dest, &QLineEdit::textChanged, this, [this] { updateImportButton(); });
    connect(SourceButton, &QPushButton::clicked, this, [this] {
        const QString folder = ChooseFolder(QStringLiteral("Cartella che contiene i dati da importare"), Edit_Orig->text());
        // An empty answer keeps the present folder. setText does not raise editingFinished, so the
        // lists have to be read explicitly afterwards.
        if (folder.isEmpty()) return;
        Edit_Orig->setText(folder);
        listOldPriceLists();
    });
    connect(DestinationButton, &QPushButton::clicked, this, [this] {
        const QString folder = ChooseFolder(QStringLiteral("Cartella dove salvare i dati importati"), Edit_Dest->text());
        if (!folder.isEmpty()) Edit_Dest->setText(folder);
    });
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Only ticking row 0 has an effect: it clears the single ticks. ticking_ mutes the handler
        // for changes made by the code, both in this loop and while listOldPriceLists fills the
        // rows.
        if (ticking_ || CheckListBox1->row(item) != 0 || item->checkState() != Qt::Checked) return;
        ticking_ = true;
        for (int i = 1; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
        ticking_ = false;
    });
    connect(ImportButton, &QPushButton::clicked, this, [this] { runImport(); });
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    QString destination = DefaultDocFolder();
    // Without a default document folder, the folder of the price list in slot 1 is proposed.
    if (destination.trimmed().isEmpty()) destination = FolderOfFile(PriceListFile[1]);
    Edit_Dest->setText(destination);
    // Comes after all controls and connections are made, because it uses the source group, the
    // list and the import button.
    setVersion(7);

    const QString info = HelpFilePath(QStringLiteral("ImpEpVers6.rtf"));
    RtfDocument document;
    // The introduction is optional: if the file is absent or cannot be read, the pane just stays
    // empty.
    if (QFileInfo::exists(info) && ReadRtfFile(info, document)) {
        FillTextDocument(document, *RichEdit1->document());
        RichEdit1->moveCursor(QTextCursor::Start);
    }
}

int TForm_ImpVers6::version() const { return Version6->isChecked() ? 6 : 7; }

// Any value other than 6 selects the button of version 7. The button is set first because
// listOldPriceLists asks version() which format to look for. The source folder is replaced by the
// usual one for that version, even if the user had typed another.
void TForm_ImpVers6::setVersion(int version) {
    (version == 6 ? Version6 : Version7)->setChecked(true);
    Edit_Orig->setText(version == 6 ? QStringLiteral("C:\\Programmi\\ROSK\\quib win 6") : QStringLiteral("C:\\ROSK\\quib7"));
    SourceGroup->setTitle(SourceCaption(version));
    listOldPriceLists();
}

// Starts again with row 0 ticked and the found lists unticked, so the default is to import them
// all. ticking_ stays set during the filling because setFlags and setCheckState raise itemChanged
// too.
void TForm_ImpVers6::listOldPriceLists() {
    ticking_ = true;
    CheckListBox1->clear();
    auto* all = new QListWidgetItem(QString::fromUtf8(AllLists), CheckListBox1);
    all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
    all->setCheckState(Qt::Checked);
    lists_ = ListOldPriceLists(ToSlashes(Edit_Orig->text()), version());
    for (const OldPriceList& list : lists_) {
        auto* item = new QListWidgetItem(list.shown, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ticking_ = false;
    updateImportButton();
}

void TForm_ImpVers6::updateImportButton() {
    // Folders made only of blanks count as missing, in line with the trimming in runImport.
    ImportButton->setEnabled(!Edit_Orig->text().trimmed().isEmpty() && !Edit_Dest->text().trimmed().isEmpty());
}

void TForm_ImpVers6::runImport() {
    OldImportRequest request;
    request.version = version();
    request.sourceFolder = ToSlashes(Edit_Orig->text().trimmed());
    request.destinationFolder = ToSlashes(Edit_Dest->text().trimmed());
    // A tick on row 0 outweighs the single ones: all of lists_ is then requested. Otherwise
    // lists_[0] is taken if row 1 is ticked, lists_[1] if row 2 is, and so on.
    const bool all = CheckListBox1->count() > 0 && CheckListBox1->item(0)->checkState() == Qt::Checked;
    for (std::size_t i = 0; i < lists_.size(); ++i)
        if (all || CheckListBox1->item(int(i) + 1)->checkState() == Qt::Checked) request.lists.push_back(lists_[i]);
    request.bills = CheckBox_cmet->isChecked();
    request.books = CheckBox_lmis->isChecked();
    request.others = CheckBox_dati->isChecked();
    // If the destination folder cannot be provided, nothing starts and the window stays open with
    // its choices.
    if (!EnsureFolder(request.destinationFolder)) return;

    Progress->setValue(0);
    Progress->show();
    // The introduction, or the log of an earlier run, makes room for the lines of this import.
    RichEdit1->clear();
    RunOldVersionImport(
        request, [this](const QString& line) { RichEdit1->append(line); },
        [this](int done, int steps) {
            // The bar moves only for a gain of more than 3 points or at the last step: with 200
            // steps, step 7 gives 3 and is skipped, step 8 gives 4 and is shown. No steps at all
            // count as 100, which avoids dividing by zero.
            const int value = steps > 0 ? done * 100 / steps : 100;
            if (value > Progress->value() + 3 || done == steps) Progress->setValue(value);
        });
    Progress->hide();
}

// The window lives only for this call, so each opening starts from the defaults. The result of
// exec() is not needed, since the import runs from within the window.
void ImportOldVersionData(QWidget* parent) {
    TForm_ImpVers6 window(parent);
    window.exec();
}

}  // namespace quib
