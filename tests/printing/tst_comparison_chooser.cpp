// TForm20 "Quadro comparativo": the two bills of the comparison, what "Stampa" and "Annulla"
// leave behind, and the bill chooser's item that opens it before the print settings.
#include "core/documents.h"
#include "core/paths.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/comparison_sums.h"
#include "prints/comparison_chooser.h"
#include "prints/print_chooser.h"
#include "printing/print_kinds.h"
#include "prints/print_settings.h"
#include "prints/ui/comparison_chooser_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quib;
using namespace quib::test;

class TestComparisonChooser : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        ResetBillEditorState();
    }

    // No variant chosen before: an empty frame, and "Stampa" stays on its message.
    void noVariant() {
        ScriptedDialogs dialogs;
        BillFile = QStringLiteral("/lavori/Strada");
        TForm20 w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Quadro comparativo"));
        QCOMPARE(w.ProjectFrame->title(), QStringLiteral(" Computo di progetto "));
        QCOMPARE(w.ProjectName->text(), QStringLiteral("Strada"));
        QCOMPARE(w.VariantName->text(), QString());
        w.PrintButton->click();
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Computi metrici non definiti")});
        QVERIFY(w.isVisible());
        QVERIFY(!w.Confirmed);
    }

    // Another project chosen, then "Annulla": BillFile as before the window.
    void cancelKeepsBill() {
        ScriptedDialogs dialogs;
        BillFile = QStringLiteral("/lavori/Strada");
        dialogs.openFiles << QStringLiteral("/lavori/Ponte.c6d");
        TForm20 w;
        w.show();
        w.ProjectBrowse->click();
        QCOMPARE(w.ProjectName->text(), QStringLiteral("Ponte"));
        QCOMPARE(BillFile, QStringLiteral("/lavori/Ponte"));
        QCOMPARE(dialogs.fileRequests.first().filter, QStringLiteral("Computo Metrico|*.c6d"));
        w.CancelButton->click();
        QCOMPARE(BillFile, QStringLiteral("/lavori/Strada"));
        QVERIFY(!w.Confirmed);
    }

    // Both chosen: "Stampa" makes the project the current bill and the variant CompareBillFile.
    void confirm() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada");
        dialogs.openFiles << QStringLiteral("/lavori/Strada_perizia.c6d");
        TForm20 w;
        w.show();
        w.VariantBrowse->click();
        w.PrintButton->click();
        QVERIFY(w.Confirmed);
        QVERIFY(!w.isVisible());
        QCOMPARE(StripExt(BillFile), QStringLiteral("/lavori/Strada"));
        QCOMPARE(CompareBillFile, QStringLiteral("/lavori/Strada_perizia"));
    }

    // A click on a frame's name or on the frame itself browses as its "Sfoglia" does.
    void clickOnNameOrFrameBrowses() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada");
        dialogs.openFiles << QStringLiteral("/lavori/Strada_perizia.c6d") << QStringLiteral("/lavori/Ponte.c6d");
        TForm20 w;
        w.show();
        QTest::mouseClick(w.VariantName, Qt::LeftButton);
        QCOMPARE(w.VariantName->text(), QStringLiteral("Strada_perizia"));
        QTest::mouseClick(w.ProjectFrame, Qt::LeftButton, {}, QPoint(4, w.ProjectFrame->height() - 4));
        QCOMPARE(w.ProjectName->text(), QStringLiteral("Ponte"));
        QCOMPARE(BillFile, QStringLiteral("/lavori/Ponte"));
    }

    // "&Somme a disposizione" opens the sums of the project shown, even before "Stampa".
    void sumsOfTheProjectShown() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada");
        dialogs.openFiles << QStringLiteral("/lavori/Ponte.c6d");
        QString label;
        SetComparisonSumsWindow([&](ComparisonSumsForm& form) {
            label = form.Label;
            return false;
        });
        TForm20 w;
        w.show();
        w.ProjectBrowse->click();
        w.SumsButton->click();
        SetComparisonSumsWindow({});
        QVERIFY2(label.startsWith(QStringLiteral("Dati relativi al computo: ")) && label.endsWith(QStringLiteral("Ponte")),
                 qPrintable(label));
        QVERIFY(!w.Confirmed);
    }

    // The chooser's item 8 goes on to the settings only when the bills are confirmed.
    void dispatch() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada");
        QList<int> dialogs;
        SetPrintSettingsWindow([&](PrintSettingsForm& form) { dialogs << form.Kind; });
        bool answer = false;
        int asked = 0;
        SetComparisonChooserWindow([&] {
            ++asked;
            return answer;
        });
        DispatchEstimatePrint(8, PrintSettingsEdit);
        QCOMPARE(asked, 1);
        QVERIFY(dialogs.isEmpty());
        answer = true;
        DispatchEstimatePrint(8, PrintSettingsEdit);
        QCOMPARE(dialogs, QList<int>{8});
        QCOMPARE(LastEstimatePrintItem, 8);
        SetComparisonChooserWindow({});
        SetPrintSettingsWindow({});
    }
};

QUIB_TEST_MAIN(TestComparisonChooser)
#include "tst_comparison_chooser.moc"
