#pragma once
// TFormDefCop "Modelli Copertina": the page model of each of the 19 cover slots, one page for
// the estimating documents (slots 1-10) and one for the accounting documents (11-19); and the
// preview of a model with the way to choose one for a slot.
#include "core/ui/quib_dialog.h"
#include "documents/cover_models.h"

#include <QVector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quib {

class TFormDefCop : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormDefCop(bool estimatingSide, QWidget* parent = nullptr);

    struct CoverPage {
        QWidget* page = nullptr;
        QLabel* heading = nullptr;      // "Definire il modello copertina di default per ogni elaborato"
        QVector<QLabel*> captions;      // one per slot of the page
        QVector<QLineEdit*> edits;
        QCheckBox* usePreviewBox = nullptr;  // "In Sfoglia... utilizza anteprima"
        QPushButton* browseButton = nullptr;   // "Sfoglia ..."
        QPushButton* editButton = nullptr;     // "Modifica"
        QPushButton* previewButton = nullptr;  // "Anteprima"
        QPushButton* dataButton = nullptr;     // "Dati ..."
        QPushButton* resetButton = nullptr;    // "Inizializza"
        int firstSlot = 1;
        int activeRow = 1;  // 1-based row of the page
    };

    QTabWidget* PageControl1 = nullptr;
    CoverPage Pages[2];  // 0 estimating, 1 accounting
    QPushButton* OkButton = nullptr;
    QPushButton* CloseButton = nullptr;

    bool estimatingSide() const { return estimating_; }
    CoverPage& shownPage() { return Pages[estimating_ ? 0 : 1]; }
    // The edit of a slot (1..19).
    QLineEdit* slotEdit(int slot) const;

    void fillEdits();
    void setActiveRow(int page, int row);
    void browse(int page);
    void previewActive(int page);
    void editActive(int page);
    void editWorksData(int page);
    void resetDefaults(int page);
    // "OK": every edit back into CoverModelNames.
    void storeNames();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage(int index, const QString& caption, int firstSlot, int lastSlot);

    bool estimating_ = true;
};

// The cover models window on the page of the side, when the user's rights allow its module (2
// on the estimating side, 3 on the accounting side); otherwise nothing is shown. The works
// data of the page's own job (the bill's, or the book's) are read first so previews show
// them. The last-use file is written when the names changed.
void ShowCoverModels(bool estimatingSide);
// Draws the model and shows it in the page preview, offering "Modifica Modulo".
void PreviewPageModel(const QString& title, const QString& modelName);
// The model chosen for a slot: from the model list (useList) or the open dialog in the data
// folder; the current name when nothing is chosen.
QString ChooseModelForSlot(bool useList, bool estimatingSide, const QString& currentName, const QString& slotText);

}  // namespace quib
