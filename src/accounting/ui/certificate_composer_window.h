#pragma once
// TForm28 "Stampa Certificato": the payment certificate composed from the job's data, every
// text and amount editable before "&OK" writes the certificate file.
#include "accounting/payment_certificate.h"
#include "core/ui/quib_dialog.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace quib {

class BandedGridModel;

class TForm28 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm28(CertificateComposition& certificate, QWidget* parent = nullptr);
    ~TForm28() override;

    QPlainTextEdit* Memo1 = nullptr;  // heading
    QLineEdit* Edit1 = nullptr;       // "Certif. N. "
    QLineEdit* Edit2 = nullptr;       // "del"
    QLineEdit* Edit3 = nullptr;       // "per il pagamento del"
    QLabel* SalLabel = nullptr;       // "al SAL n. ..."
    QLineEdit* Edit6 = nullptr;       // "Totale certificato"
    QPushButton* TodayButton = nullptr;  // "Inserisce la data odierna"
    QPlainTextEdit* Memo2 = nullptr;  // recitals
    QTableView* StringGrid1 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;  // certifying sentence
    QPlainTextEdit* Memo4 = nullptr;  // insurance
    QGroupBox* SignerGroup = nullptr;  // " Certifica "
    QButtonGroup* Signers = nullptr;
    QPushButton* OkButton = nullptr;      // "&OK"
    QPushButton* CancelButton = nullptr;  // "&Annulla"
    QPushButton* HelpButton = nullptr;    // "&Help"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void push();
    void pull();
    void layOutColumns();
    void confirm();
    QPlainTextEdit* memo(const QString& name);

    CertificateComposition& cert_;
    BandedGridModel* model_ = nullptr;
};

// Installs the window as the composer's.
void InstallCertificateComposerWindow(QWidget* parent);

}  // namespace quib
