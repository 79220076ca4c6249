// The model list: which models of the data folder it shows, in what order and form, what a
// choice returns and loads, deleting a model; and the choice of a slot's model without it.
#include "documents/model_list.h"
#include "documents/page_model_renderer.h"
#include "documents/ui/model_list_window.h"
#include "core/paths.h"
#include "printing/page_preview.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The data folder of the list's cases: models named in every case, a "_PDF" variant, an
// upper-case extension, a name with "-" and three blanks, and a file that is no model.
void WriteListModels(const TempProgramFolder& folder) {
    const QDir shipped(QStringLiteral(QUIB_SHIPPED_DATA));
    const QString estimating = shipped.filePath(QStringLiteral("Preventivazione-01B.pcp"));
    const QString accounting = shipped.filePath(QStringLiteral("C_Sal-01.pcp"));
    QVERIFY(QFile::copy(estimating, folder.path(QStringLiteral("preventivazione-03b.pcp"))));
    QVERIFY(QFile::copy(accounting, folder.path(QStringLiteral("C_Sal-01.pcp"))));
    QVERIFY(QFile::copy(estimating, folder.path(QStringLiteral("Preventivazione-01B_PDF.pcp"))));
    QVERIFY(QFile::copy(estimating, folder.path(QStringLiteral("Vecchio.PCP"))));
    QVERIFY(QFile::copy(estimating, folder.path(QStringLiteral("Preventivazione-04   vecchio.pcp"))));
    QVERIFY(QFile::copy(estimating, folder.path(QStringLiteral("nota.txt"))));
}

QStringList Shown(const QVector<ModelListEntry>& entries) {
    QStringList out;
    for (const ModelListEntry& e : entries) out << e.shown;
    return out;
}

QStringList Files(const QVector<ModelListEntry>& entries) {
    QStringList out;
    for (const ModelListEntry& e : entries) out << e.file;
    return out;
}

QStringList ListItems(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

class TestModelList : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Names in sentence case, sorted, filtered by first letter; each choice returns the file's
    // own name (worked by hand from the folder above).
    void entries_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("alla Preventivazione")
            << int(ModelListEstimating)
            << QStringList{"Preventivazione-01b_pdf", "Preventivazione-03b", "Preventivazione-04"}
            << QStringList{"Preventivazione-01B_PDF", "preventivazione-03b", "Preventivazione-04   vecchio"};
        QTest::newRow("alla Contabilità") << int(ModelListAccounting) << QStringList{"C_sal-01"}
                                          << QStringList{"C_Sal-01"};
        QTest::newRow("a entrambi")
            << int(ModelListBoth)
            << QStringList{"C_sal-01", "Preventivazione-01b_pdf", "Preventivazione-03b", "Preventivazione-04",
                           "Vecchio"}
            << QStringList{"C_Sal-01", "Preventivazione-01B_PDF", "preventivazione-03b",
                           "Preventivazione-04   vecchio", "Vecchio"};
    }
    void entries() {
        QFETCH(int, filter);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, files);
        TempProgramFolder folder;
        WriteListModels(folder);
        const QVector<ModelListEntry> entries = ModelListEntries(filter);
        QCOMPARE(Shown(entries), shown);
        QCOMPARE(Files(entries), files);
        // Every name returned names a file of the folder, on a case-sensitive file system too.
        for (const QString& file : files) QVERIFY2(!ModelFilePath(file).isEmpty(), qPrintable(file));

        // The window shows the same, and a click then "OK" returns the file's own name, which
        // the preview loaded.
        for (int row = 0; row < files.size(); ++row) {
            QStringList items;
            QString previewed;
            OnModal<TFormLeggiPdp>([&](TFormLeggiPdp* w) {
                w->setFilter(filter);
                items = ListItems(w->ListBox1);
                QTest::mouseClick(w->ListBox1->viewport(), Qt::LeftButton, {},
                                  w->ListBox1->visualItemRect(w->ListBox1->item(row)).center());
                previewed = w->PreviewFrame->title();
                w->OkButton->click();
            });
            const QString chosen = ChooseModelFile(QStringLiteral("Nessuno"), filter != ModelListAccounting);
            QCOMPARE(items, shown);
            QCOMPARE(chosen, files.at(row));
            QCOMPARE(previewed, QStringLiteral(" Anteprima: ") + shown.at(row) + QLatin1Char(' '));
            QVERIFY(!ModelThickLines);
        }
    }

    void shownForm_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Preventivazione-03b" << "Preventivazione-03b";
        QTest::newRow("dash and three blanks") << "Preventivazione-04   vecchio" << "Preventivazione-04";
        QTest::newRow("dash, blanks apart") << "Prev-04 a b c" << "Prev-04 a b c";
        QTest::newRow("three blanks, no dash") << "Preventivo   vecchio" << "Preventivo   vecchio";
        QTest::newRow("first blank before the three") << "A-b c   d" << "A-b";
    }
    void shownForm() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(ModelListShownName(name), shown);
    }

    // The side picks the radio item; the group refills the list; confirming without a click
    // returns the current name bare; "Annulla" the current name as it was.
    void sideConfirmAndCancel() {
        TempProgramFolder folder;
        WriteListModels(folder);
        bool estimatingChecked = false, accountingChecked = false;
        int afterBoth = 0;
        OnModal<TFormLeggiPdp>([&](TFormLeggiPdp* w) {
            accountingChecked = w->SideButtons[1]->isChecked();
            w->SideButtons[2]->click();
            afterBoth = w->ListBox1->count();
            w->OkButton->click();
        });
        QCOMPARE(ChooseModelFile(QStringLiteral("C_Sal-01.pcp"), false), QStringLiteral("C_Sal-01"));
        QVERIFY(accountingChecked);
        QCOMPARE(afterBoth, 5);

        OnModal<TFormLeggiPdp>([&](TFormLeggiPdp* w) {
            estimatingChecked = w->SideButtons[0]->isChecked();
            w->ListBox1->setCurrentRow(0);
            w->previewRow(0);
            w->CancelButton->click();
        });
        QCOMPARE(ChooseModelFile(QStringLiteral("Preventivazione-03B.pcp"), true),
                 QStringLiteral("Preventivazione-03B.pcp"));
        QVERIFY(estimatingChecked);
    }

    // The enlarged view: no list, previous and next move through it; the mode stays for the
    // next showing; the normal view is stored on closing, the enlarged one is not.
    void enlargedView() {
        TempProgramFolder folder;
        WriteListModels(folder);
        QString chosen;
        bool listHidden = false, previousOff = false, nextOff = false;
        OnModal<TFormLeggiPdp>([&](TFormLeggiPdp* w) {
            w->previewRow(0);
            w->EnlargeButton->click();
            listHidden = !w->ListFrame->isVisible() && w->NavPanel->isVisible();
            previousOff = !w->PreviousButton->isEnabled();
            w->NextButton->click();
            w->NextButton->click();
            nextOff = !w->NextButton->isEnabled();
            w->PreviousButton->click();
            w->NavOkButton->click();
        });
        chosen = ChooseModelFile(QString(), true);
        QVERIFY(listHidden);
        QVERIFY(previousOff);
        QVERIFY(nextOff);
        QCOMPARE(chosen, QStringLiteral("preventivazione-03b"));
        QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("FormLeggiPdp.pos"))));

        bool stillEnlarged = false;
        OnModal<TFormLeggiPdp>([&](TFormLeggiPdp* w) {
            stillEnlarged = !w->ListFrame->isVisible();
            w->ReduceButton->click();
            w->CancelButton->click();
        });
        ChooseModelFile(QString(), true);
        QVERIFY(stillEnlarged);
        QVERIFY(QFileInfo::exists(folder.path(QStringLiteral("FormLeggiPdp.pos"))));
    }

    // Deleting asks first; the model previewed stays in the preview until another is clicked.
    void deleteModel() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteListModels(folder);
        dialogs.answers << AnswerNo << AnswerYes;
        QStringList before, after;
        QString title;
        OnModal<TFormLeggiPdp>([&](TFormLeggiPdp* w) {
            w->previewRow(0);
            w->DeleteButton->click();  // no
            before = ListItems(w->ListBox1);
            w->DeleteButton->click();  // yes
            after = ListItems(w->ListBox1);
            title = w->PreviewFrame->title();
            w->CancelButton->click();
        });
        ChooseModelFile(QString(), false);
        QCOMPARE(dialogs.messages(), QStringList(2, QStringLiteral("Confermi cancellazione modello \"C_Sal-01\"")));
        QCOMPARE(before, QStringList{"C_sal-01"});
        QVERIFY(after.isEmpty());
        QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("C_Sal-01.pcp"))));
        QCOMPARE(title, QStringLiteral(" Anteprima: C_sal-01 "));
    }

    // Without the list: a file of the data folder gives its name with ".pcp"; one elsewhere is
    // refused and the name kept; cancelling keeps it.
    void chooseByDialog() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteListModels(folder);
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("Altro.pcp"));
        QVERIFY(QFile::copy(folder.path(QStringLiteral("C_Sal-01.pcp")), outside));
        dialogs.openFiles << folder.path(QStringLiteral("C_Sal-01.pcp")) << outside << QString();
        QCOMPARE(ChooseModelByDialog(QStringLiteral("C_Sal_finale-01"), QStringLiteral("3")),
                 QStringLiteral("C_Sal-01.pcp"));
        QCOMPARE(ChooseModelByDialog(QStringLiteral("C_Sal_finale-01"), QStringLiteral("3")),
                 QStringLiteral("C_Sal_finale-01"));
        QCOMPARE(ChooseModelByDialog(QStringLiteral("C_Sal_finale-01"), QStringLiteral("3")),
                 QStringLiteral("C_Sal_finale-01"));
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Il modello deve trovarsi nella cartella dei dati del programma"))});
        QCOMPARE(dialogs.fileRequests.size(), 3);
        QCOMPARE(dialogs.fileRequests.first().title,
                 QStringLiteral("Parametri per la stampa su modulo prestampato 3"));
        QCOMPARE(dialogs.fileRequests.first().filter, QStringLiteral("File Parametri |*.pcp"));
        QCOMPARE(QDir(dialogs.fileRequests.first().startFolder).canonicalPath(), QDir(folder.path()).canonicalPath());
    }
};

QUIB_TEST_MAIN(TestModelList)
#include "tst_model_list.moc"
