#pragma once
// TFormLeggiPdp " Elenco Modelli documento": the page models of the data folder with a
// rendered preview, from which the model of a cover slot is chosen or a model deleted.
#include "core/ui/quib_dialog.h"
#include "documents/model_list.h"

#include <QVector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace quib {

class TFormLeggiPdp : public QuibDialog {
    Q_OBJECT
public:
    TFormLeggiPdp(const QString& currentName, bool estimatingSide, QWidget* parent = nullptr);

    QGroupBox* RadioGroup1 = nullptr;      // " Visualizza le copertine relative ... "
    QRadioButton* SideButtons[3] = {};     // "alla Preventivazione ", "alla Contabilità", "a entrambi"
    QGroupBox* ListFrame = nullptr;        // " Modelli "
    QListWidget* ListBox1 = nullptr;
    QPushButton* EditButton = nullptr;     // "Consente la modifica del modulo selezionato"
    QPushButton* DeleteButton = nullptr;   // "Consente la cancellazione del modulo selezionato"
    QGroupBox* PreviewFrame = nullptr;     // " Anteprima "
    QLabel* Image1 = nullptr;              // the picture, stretched in the normal view
    QScrollArea* ScrollBox1 = nullptr;     // the picture at its natural size, enlarged view
    QLabel* Image2 = nullptr;
    QWidget* NavPanel = nullptr;           // previous, next, OK: enlarged view only
    QPushButton* PreviousButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* NavOkButton = nullptr;
    QPushButton* EnlargeButton = nullptr;  // "Ingrandisce l’Anteprima"
    QPushButton* ReduceButton = nullptr;   // "Riduci Anteprima"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    const QVector<ModelListEntry>& entries() const { return entries_; }
    // The model previewed last: the file's own bare name.
    const QString& currentModel() const { return current_; }
    int filter() const { return filter_; }

    void setFilter(int filter);
    void fillList();
    // Previews the model and makes it the current one.
    void preview(const QString& fileName, const QString& shown);
    void previewRow(int row);
    void setEnlarged(bool enlarged);
    void step(int by);
    void editCurrent();
    void deleteCurrent();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();
    void updateNavigation();

    QVector<ModelListEntry> entries_;
    QString current_;
    QString currentShown_;
    int filter_ = ModelListEstimating;
    bool placed_ = false;
};

// The model list on the models of the side: the chosen model's bare name when the user
// confirms, else the current name. The preview is drawn with normal lines afterwards.
QString ChooseModelFile(const QString& currentName, bool estimatingSide);

}  // namespace quib
