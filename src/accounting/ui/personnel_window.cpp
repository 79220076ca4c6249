/*
 * Shows the shared PersonnelGrid in a modal dialog, to pick one person or to edit the list in
 * place. ChoosePersonnel prepares and sorts the grid, clears two shared flags and runs the window;
 * the window's handlers set PersonnelChosen and PersonnelEditing, and the chosen row is read back
 * once exec() returns. The grid is worked on directly, not on a copy, so deletions, clearing and
 * imports change it at once, while writing the list out is a separate step behind its own button.
 */
#include "accounting/ui/personnel_window.h"

#include "accounting/personnel_list.h"
#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/text_grid_model.h"
#include "printing/grid_print_service.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

namespace {

QPushButton* MakePersonnelButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    // In a QDialog push buttons are auto-default, so Enter could click one of them; turning that
    // off keeps Enter for the grid.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFormElencoPers::TFormElencoPers(QWidget* parent) : QuibDialog(QStringLiteral("FormElencoPers"), parent) {
    setWindowTitle(QStringLiteral("Elenco nominativi Personale"));
    resize(680, 460);
    auto* layout = new QVBoxLayout(this);
    // The model is given a pointer to this grid, so its shape has to be right first: a grid with 1
    // row, or with too few columns, is reset.
    if (PersonnelGrid.rowCount() < 2 || PersonnelGrid.columnCount() < PersonnelColumnCount) ResetPersonnelGrid();
    model_ = new TextGridModel(&PersonnelGrid, this);
    Grid = new QTableView(this);
    Grid->setModel(model_);
    Grid->verticalHeader()->setVisible(false);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setColumnWidth(PersonnelCodeColumn, 90);
    Grid->setColumnWidth(PersonnelNameColumn, 532);
    layout->addWidget(Grid, 1);

    QWidget* panel = nullptr;
    QHBoxLayout* bar = NewButtonBar(this, panel);
    OkButton = MakePersonnelButton(QStringLiteral("OK"), QString(), panel);
    CancelButton = MakePersonnelButton(QStringLiteral("Annulla"), QString(), panel);
    PrintButton = MakePersonnelButton(QStringLiteral("Stampa"), QStringLiteral("Stampa Tabella"), panel);
    EditButton = MakePersonnelButton(QStringLiteral("Modifica"), QStringLiteral("Consente la modifica dei dati in tabella"), panel);
    DeleteButton = MakePersonnelButton(QStringLiteral("Cancella"), QStringLiteral("Cancella la riga attiva"), panel);
    SaveButton = MakePersonnelButton(QStringLiteral("Salva"), QStringLiteral("Consente il salvataggio della tabella del Personale"), panel);
    ClearButton = MakePersonnelButton(QStringLiteral("Azzera"), QStringLiteral("Cancella tutto l’elenco del Personale"), panel);
    ImportButton = MakePersonnelButton(
        QStringLiteral("Importa"),
        QStringLiteral("Consente di importare ed aggiungere l’elenco del Personale di un’altra contabilità"), panel);
    for (QPushButton* b : {OkButton, CancelButton, PrintButton, EditButton, DeleteButton, SaveButton, ClearButton, ImportButton})
        bar->addWidget(b);
    bar->addStretch();
    layout->addWidget(panel);

    // The choice is passed on through the flag, since ChoosePersonnel does not look at the result
    // of exec().
    connect(OkButton, &QPushButton::clicked, this, [this] {
        PersonnelChosen = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QTableView::doubleClicked, this, [this] {
        // While editing a double click opens the cell instead.
        if (PersonnelEditing) return;
        PersonnelChosen = true;
        accept();
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        // The last row with something in the code or name column ends the printout, so trailing
        // blank rows are left out.
        const int last = FindLastFilledGridRow(PersonnelGrid, PersonnelCodeColumn, PersonnelNameColumn);
        PrintGrid(PersonnelGrid, 11, 0, PersonnelNameColumn, 0, last, 0, ReportLeftAlignedColumns(11),
                  ReportColumnFlags(11), windowTitle(), QString(), QString());
    });
    connect(EditButton, &QPushButton::clicked, this, [this] {
        // The flag and the look go together: the flag blocks choosing by double click and permits
        // deleting, while applyLook opens the cells.
        PersonnelEditing = true;
        applyLook(true);
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        const int row = currentRow();
        // Row 0 is what currentRow gives when no cell is current, so it must not be blanked.
        if (!PersonnelEditing || row < 1) return;
        // Only the two cells are emptied; the row stays, and the rows below keep their numbers.
        PersonnelGrid.setCell(row, PersonnelCodeColumn, QString());
        PersonnelGrid.setCell(row, PersonnelNameColumn, QString());
        reload();
    });
    connect(SaveButton, &QPushButton::clicked, this, [] { SavePersonnelList(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        if (!AskYesNo(QStringLiteral("Confermi azzeramento tabella elenco del Personale"))) return;
        ClearPersonnelGrid();
        reload();
    });
    connect(ImportButton, &QPushButton::clicked, this, &TFormElencoPers::importList);
    // Runs last because it shows and hides buttons that must already exist.
    applyLook(false);
}

// Switches the model, the edit triggers, the background and the visible buttons together. It
// leaves PersonnelEditing alone, so the caller sets that flag.
void TFormElencoPers::applyLook(bool editing) {
    model_->setEditable(editing);
    Grid->setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    QPalette p = Grid->palette();
    p.setColor(QPalette::Base, editing ? QColor(255, 255, 222) : QColor(248, 248, 231));
    Grid->setPalette(p);
    EditButton->setVisible(!editing);
    for (QPushButton* b : {DeleteButton, SaveButton, ClearButton, ImportButton}) b->setVisible(editing);
}

// Needed after each change written straight to PersonnelGrid, which bypasses the model.
void TFormElencoPers::reload() { model_->reload(); }

int TFormElencoPers::currentRow() const {
    const QModelIndex i = Grid->currentIndex();
    // Converts the view's row to the grid's own numbering, which the setCell and GetPersonnelRow
    // calls expect.
    return i.isValid() ? model_->gridRow(i) : 0;
}

void TFormElencoPers::importList() {
    FileDialogRequest request;
    request.title = QStringLiteral("Contabilità di cui importare l’elenco del Personale");
    request.filter = QStringLiteral("Contabilità|*.TbP");
    request.startFolder = QFileInfo(BookFile).absolutePath();
    // Proposes the name of this job's own list file, in the folder of the open book.
    request.fileName = QFileInfo(PersonnelFile()).fileName();
    QString path = ChooseOpenFile(request);
    if (path.isEmpty()) return;
    // A name typed without an extension gets the personnel one before the existence check, so
    // "list" is looked up as "list." plus PersonnelExt.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + QLatin1String(PersonnelExt);
    if (!QFileInfo(ResolveExistingPath(path)).isFile()) {
        ErrorBox(QStringLiteral("File inesistente: ") + path);
        return;
    }
    // After the last person: people already there are not merged.
    LoadPersonnelList(path, LastPersonnelRow() + 1);
    reload();
}

// Both outputs are emptied first, so they stay empty on cancel. A confirmed window with no current
// row returns true with both still empty, so callers should check the code and name too.
bool ChoosePersonnel(QString& code, QString& name, QWidget* parent) {
    code.clear();
    name.clear();
    PersonnelChosen = false;
    // A flag left true by an earlier editing session would make double clicks stop choosing,
    // although the window opens read-only.
    PersonnelEditing = false;
    if (PersonnelGrid.rowCount() < 2 || PersonnelGrid.columnCount() < PersonnelColumnCount) ResetPersonnelGrid();
    WritePersonnelHeadings();
    {
        // Sorting comes before the window exists, so no view has rows moving under it, and the
        // block ends the BusyCursor before the modal loop starts.
        BusyCursor busy;
        SortPersonnelByName();
    }
    TFormElencoPers w(parent);
    w.Grid->setFocus();
    // Makes the first row current, so OK pressed at once takes the first person in name order.
    w.Grid->setCurrentIndex(w.Grid->model()->index(0, PersonnelNameColumn));
    w.exec();
    w.Grid->setFocus();  // an open cell editor gives its text to the grid
    if (!PersonnelChosen) return false;
    // The dialog is a local object, closed but still alive here, so its current cell can still be
    // read.
    const int row = w.currentRow();
    if (row > 0) GetPersonnelRow(row, code, name);
    return true;
}

}  // namespace quib
