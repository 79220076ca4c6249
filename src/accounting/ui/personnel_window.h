#pragma once
// TFormElencoPers "Elenco nominativi Personale": the personnel list of the job, opened to choose
// a person for a work order; "Modifica" lets the list be edited in the same window.
#include "core/ui/quib_dialog.h"

class QPushButton;
class QTableView;

namespace quib {

class TextGridModel;

class TFormElencoPers : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormElencoPers(QWidget* parent = nullptr);

    QTableView* Grid = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* PrintButton = nullptr;   // "Stampa"
    QPushButton* EditButton = nullptr;    // "Modifica"
    QPushButton* DeleteButton = nullptr;  // "Cancella"
    QPushButton* SaveButton = nullptr;    // "Salva"
    QPushButton* ClearButton = nullptr;   // "Azzera"
    QPushButton* ImportButton = nullptr;  // "Importa"

    // The read-only look, or the editing look ("Modifica").
    void applyLook(bool editing);
    // The grid shown again after it changed behind the view.
    void reload();
    // The grid row of the view's current cell (0 when none).
    int currentRow() const;

private:
    void importList();
    TextGridModel* model_ = nullptr;
};

// Opens the list sorted by name, read-only; true, with the chosen row's code and name, when the
// window was closed by a choice ("OK" or a double click) on a row.
bool ChoosePersonnel(QString& code, QString& name, QWidget* parent = nullptr);

}  // namespace quib
