// The merge keys in the document editor: the key menus in key mode and data mode, "Sostituisci
// Chiavi" on the text (formats, line breaks, questions), the cover texts of kind 0 and their
// models, the question dialog and "Modelli Copertina"; from the main window and from a print
// dialog's "Copertine".
#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "estimating/book_rows.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/settings.h"
#include "documents/document_editor.h"
#include "documents/merge_keys.h"
#include "documents/page_model.h"
#include "documents/page_model_editor.h"
#include "documents/ui/document_editor_window.h"
#include "documents/ui/editor_dialogs.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"
#include "prints/ui/print_settings_window.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// The key item of a code in the editor's key menus.
QAction* KeyItem(TEditorMainForm& w, int code) {
    for (QAction* sub : w.KeyMenu->actions())
        if (sub->menu())
            for (QAction* a : sub->menu()->actions())
                if (a->data().toInt() == code) return a;
    return nullptr;
}

// The job of a document: its works data file written beside it, the memory then cleared, so
// the values can only come from that file.
void WriteJob(const QString& document) {
    ResetWorksData();
    WorksPage.value(u"02") = QStringLiteral("45/2024");
    WorksPage.value(u"01") = QStringLiteral("Comune di Roccaverde\nUfficio tecnico");
    QVERIFY(SaveWorksDataFile(document));
    ResetWorksData();
}

// A book's job with two dated SALs, written beside it; the memory then cleared.
void WriteTwoSalJob(const QString& book) {
    ResetWorksData();
    SalTable[1].SGG = 28, SalTable[1].SMM = 2, SalTable[1].SAA = 2025;
    SalTable[1].TotSAL2 = 11111.11;
    SalTable[1].EGG = 3, SalTable[1].EMM = 3, SalTable[1].EAA = 2025;
    SalTable[1].TOTCPG = 10000.01;
    SalTable[2].SGG = 30, SalTable[2].SMM = 6, SalTable[2].SAA = 2025;
    SalTable[2].TotSAL2 = 22222.22;
    SalTable[2].EGG = 4, SalTable[2].EMM = 7, SalTable[2].EAA = 2025;
    SalTable[2].TOTCPG = 20000.02;
    QVERIFY(SaveWorksDataFile(book));
    ResetWorksData();
}

// "Sostituisci chiavi su file .rtf" of the attachments on a model: the output's bytes.
QByteArray MergedFile(const QString& model, const QString& output) {
    test::ScriptedDialogs dialogs;
    dialogs.openFiles << model;
    dialogs.saveFiles << output;
    if (QFile::exists(output)) dialogs.answers << AnswerYes;  // the run before's output replaced
    dialogs.answers << AnswerNo;                                // not opened
    ReplaceKeysInRtfFile(2);
    return test::ReadFileBytes(output);
}

QString ShippedCover(const QString& name) {
    return QStringLiteral(QUIB_SHIPPED_DATA) + QStringLiteral("/Lavori/") + name;
}

}  // namespace

class TestMergeKeysEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        ClearDocumentQuestions();
        ClearDocumentAnswers();
    }
    void cleanup() {
        SetDocumentQuestionsWindow({});
        if (EditorMainForm) EditorMainForm->Editor->document()->setModified(false);
        delete EditorMainForm;
        EditorMainForm = nullptr;
        folder_.reset();
    }

    // From the main window, "Capitolati" on a model ".mca": a key, a question key, "Sostituisci
    // Chiavi" with the question answered, then "&Salva" asks for a name: the saved bytes hold
    // the job's values and the model stays as it was.
    void specificationModelFromTheMainWindow() {
        const QString book = folder_->path(QStringLiteral("strada.L6d"));
        WriteJob(book);
        const QString model = folder_->path(QStringLiteral("contratto.mca"));
        const QByteArray modelBytes = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\pard{\\f0\\fs16 Ente: }\\par\r\n}\r\n";
        QVERIFY(WriteFileBytes(model, modelBytes));
        ScriptedDialogs dialogs;
        dialogs.textReplies.enqueue(AskTextReply{true, QStringLiteral("Impresa esecutrice"), false});
        const QString saved = folder_->path(QStringLiteral("contratto"));
        dialogs.saveFiles << saved;
        SetDocumentQuestionsWindow([] {
            DocumentAnswers[1] = QStringLiteral("Edil Sud");
            return true;
        });
        auto main = std::make_unique<TForm1>(folder_->path(), QStringList());
        BookFile = book;  // the job the "Capitolato" belongs to
        dialogs.openFiles << model;
        bool ran = false;
        QString keyTitle, captionOf102, questionCaption, keyed, replaced, nameAfter;
        QTimer::singleShot(0, [&] {
            TEditorMainForm* w = EditorMainForm;
            if (!w || QApplication::activeModalWidget() != w) return;
            ran = true;
            w->action(QStringLiteral("&Apri..."))->trigger();
            captionOf102 = KeyItem(*w, 102)->text();
            w->InsDati->click();
            keyTitle = w->KeyMenu->title();
            QTextCursor end(w->Editor->document());
            end.movePosition(QTextCursor::End);
            w->Editor->setTextCursor(end);
            KeyItem(*w, 102)->trigger();
            w->Editor->insertPlainText(QStringLiteral(" - "));
            KeyItem(*w, 301)->trigger();
            questionCaption = KeyItem(*w, 301)->text();
            keyed = w->Editor->toPlainText();
            w->action(QStringLiteral("Sostituisci Chiavi"))->trigger();
            replaced = w->Editor->toPlainText();
            nameAfter = EditorState.fileName;
            w->action(QStringLiteral("&Salva"))->trigger();
            w->close();
        });
        main->MenuAction(Action::Specifications)->trigger();
        QVERIFY(ran);
        QCOMPARE(captionOf102, QStringLiteral("Operatore"));
        QCOMPARE(keyTitle, QStringLiteral("&Chiavi"));
        QCOMPARE(keyed, QStringLiteral("Ente: [[102Operatore]] - [[301Impresa_esecutrice]]"));
        QCOMPARE(questionCaption, QStringLiteral("Impresa esecutrice"));  // the menu shows blanks
        QCOMPARE(replaced, QStringLiteral("Ente: 45/2024 - Edil Sud"));
        QCOMPARE(nameAfter, QStringLiteral("SenzaNome"));
        QCOMPARE(EditorState.fileName, saved + QStringLiteral(".cap"));
        const QByteArray bytes = ReadFileBytes(saved + QStringLiteral(".cap"));
        QVERIFY2(bytes.contains("Ente: 45/2024 - Edil Sud"), bytes.constData());
        QCOMPARE(ReadFileBytes(model), modelBytes);
        // The job's data in memory are what they were before.
        QCOMPARE(WorksPage.value(u"02"), QString());
        main.reset();
    }

    // Data mode inserts the value; the key mode's captions follow the mode.
    void dataModeInsertsValues() {
        BookFile = folder_->path(QStringLiteral("strada.L6d"));
        WriteJob(BookFile);
        Settings.NewDocInEditor = true;
        EditorMainForm = new TEditorMainForm;
        TEditorMainForm& w = *EditorMainForm;
        w.prepare(QString(), 2);
        QCOMPARE(w.KeyMenu->title(), QStringLiteral("&Dati"));
        QCOMPARE(w.KeyModeItem->text(), QStringLiteral("I&nserisci Chiavi"));
        KeyItem(w, 101)->trigger();
        // Its lines become paragraphs.
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("Comune di Roccaverde\nUfficio tecnico"));
        QCOMPARE(w.Editor->document()->blockCount(), 2);
        w.Editor->clear();
        KeyItem(w, 102)->trigger();
        KeyItem(w, 404)->trigger();
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("45/2024......"));
        w.action(QStringLiteral("I&nserisci Chiavi"))->trigger();
        QCOMPARE(w.KeyMenu->title(), QStringLiteral("&Chiavi"));
        QCOMPARE(w.KeyModeItem->text(), QStringLiteral("I&nserisci Dati"));
        QVERIFY(w.InsDati->isChecked());
        // A cancelled question inserts nothing.
        ScriptedDialogs dialogs;
        dialogs.textReplies.enqueue(AskTextReply{false, QStringLiteral("x"), false});
        KeyItem(w, 305)->trigger();
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("45/2024......"));
    }

    // The SAL keys give the job's last dated SAL whatever window was opened before: the
    // document editor and the page model editor read their captions with no job in memory,
    // and that chooses no SAL for the merges after them.
    void salKeysAfterTheEditors() {
        BookFile = folder_->path(QStringLiteral("strada.L6d"));
        WriteTwoSalJob(BookFile);
        CurrentSalNumber = 0;
        const QString model = folder_->path(QStringLiteral("sal.rtf"));
        QVERIFY(WriteFileBytes(model, "{\\rtf1 [[601]] [[602]] [[603]] [[604]] [[605]]}"));
        const QString output = folder_->path(QStringLiteral("uscita.rtf"));
        const QByteArray before = MergedFile(model, output);
        QCOMPARE(before, QByteArray("{\\rtf1 2 30/06/2025 22 222,22 04/07/2025 20 000,02}"));

        // "Allegati > Documenti" opened and closed at once; its key menus read in data mode.
        Settings.NewDocInEditor = true;
        EditorMainForm = new TEditorMainForm;
        EditorMainForm->prepare(QString(), 2);
        KeyItem(*EditorMainForm, 603)->trigger();
        QCOMPARE(EditorMainForm->Editor->toPlainText(), QStringLiteral("22 222,22"));
        // The page model editor fills its captions from the job in memory: none.
        PageModelEditor pages;
        pages.fill(PageModel{});
        QCOMPARE(CurrentSalNumber, 0);

        QCOMPARE(MergedFile(model, output), before);
        EditorMainForm->Editor->clear();
        KeyItem(*EditorMainForm, 605)->trigger();
        QCOMPARE(EditorMainForm->Editor->toPlainText(), QStringLiteral("20 000,02"));
        // A SAL chosen for the document in hand is the one shown.
        CurrentSalNumber = 1;
        QCOMPARE(MergedFile(model, output), QByteArray("{\\rtf1 1 28/02/2025 11 111,11 03/03/2025 10 000,01}"));
    }

    // In the text: a value takes the format of its "[[", its line breaks become paragraphs, a
    // key split over two paragraphs is replaced at its "[[", a stray "]]" stops nothing.
    void replacementInTheText() {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("A "));
        c.insertText(QStringLiteral("[[101]]"), bold);
        c.insertText(QStringLiteral(" B ]] [[102]] [[102Ope"));
        c.insertBlock();
        c.insertText(QStringLiteral("ratore]] fine"));
        ResetWorksData();
        WorksPage.value(u"02") = QStringLiteral("45/2024");
        WorksPage.value(u"01") = QStringLiteral("Comune\nUfficio");
        QVERIFY(ReplaceKeysInEditor(doc));
        QCOMPARE(doc.blockCount(), 3);
        QCOMPARE(doc.findBlockByNumber(0).text(), QStringLiteral("A Comune"));
        QCOMPARE(doc.findBlockByNumber(1).text(), QStringLiteral("Ufficio B ]] 45/2024 45/2024"));
        QCOMPARE(doc.findBlockByNumber(2).text(), QStringLiteral(" fine"));
        QTextCursor at(doc.findBlockByNumber(1));
        at.setPosition(at.position() + 3);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
        // One undo step puts the keys back.
        doc.undo();
        QCOMPARE(doc.toPlainText(), QStringLiteral("A [[101]] B ]] [[102]] [[102Ope\nratore]] fine"));
        // "Annulla" in the questions changes nothing.
        QTextDocument asked;
        asked.setPlainText(QStringLiteral("[[301Nome]]"));
        SetDocumentQuestionsWindow([] { return false; });
        QVERIFY(!ReplaceKeysInEditor(asked));
        QCOMPARE(asked.toPlainText(), QStringLiteral("[[301Nome]]"));
    }

    // From a print dialog without page-model covers: BillFile + "Cmet.cop", filled from the
    // shipped model of the printed kind; "&Salva" writes the job's cover and leaves the model.
    void coverFromThePrintDialog() {
        Settings.AllowCovers = false;
        BillFile = folder_->path(QStringLiteral("strada.c6d"));
        WriteJob(BillFile);
        QDir().mkpath(folder_->path(QStringLiteral("Lavori")));
        const QString shipped = folder_->path(QStringLiteral("Lavori/Copertina Computo Estimativo.mco"));
        QVERIFY(QFile::copy(ShippedCover(QStringLiteral("Copertina Computo Estimativo.mco")), shipped));
        const QByteArray modelBytes = ReadFileBytes(shipped);
        PrintDocumentKind = 0;
        PrintSettingsForm form;
        form.Dialog = PrintSettingsDialogOf(0);
        LoadPrintLayout(LayoutTarget::D);
        AdaptDialogToKind(form);
        ShowLayoutInDialog(form);
        TFormDtStCmet dialog(form);
        dialog.show();
        QVERIFY(dialog.CoversButton->isEnabled());
        TextCoverKind = 33;  // the last chosen does not decide
        QString name, text;
        QTimer::singleShot(0, [&] {
            TEditorMainForm* w = EditorMainForm;
            if (!w) return;
            name = EditorState.fileName;
            text = w->Editor->toPlainText();
            w->action(QStringLiteral("Sostituisci Chiavi"))->trigger();
            w->action(QStringLiteral("&Salva"))->trigger();
            w->close();
        });
        dialog.CoversButton->click();
        QCOMPARE(name, BillFile + QStringLiteral("Cmet.cop"));
        QVERIFY(text.contains(QStringLiteral("[[101Intestazione")));
        QCOMPARE(TextCoverKind, 0);
        const QByteArray cover = ReadFileBytes(BillFile + QStringLiteral("Cmet.cop"));
        QVERIFY2(cover.contains("Comune di Roccaverde") && cover.contains("COMPUTO METRICO ESTIMATIVO"), cover.constData());
        QVERIFY(!cover.contains("[["));
        QCOMPARE(ReadFileBytes(shipped), modelBytes);
        // With neither a cover nor a model: an empty text under the cover name.
        QFile::remove(shipped);
        const QString other = folder_->path(QStringLiteral("altra.c6d"));
        EditorMainForm->Editor->setPlainText(QStringLiteral("testo di prima"));
        EditorMainForm->Editor->document()->setModified(false);
        EditorMainForm->prepare(other + QStringLiteral("Cmet"), 0);
        QCOMPARE(EditorState.fileName, other + QStringLiteral("Cmet.cop"));
        QCOMPARE(EditorMainForm->Editor->toPlainText(), QString());
    }

    void coverKindWindow_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accounting");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::newRow("45") << 45 << true << 8 << "Lavoro in Economia";
        QTest::newRow("-3") << -3 << false << 0 << "Computo metrico estimativo";
        QTest::newRow("4") << 4 << false << 4 << "Riepilogo x categorie";
        QTest::newRow("31") << 31 << true << 1 << QString::fromUtf8("Registro di contabilità");
    }
    void coverKindWindow() {
        QFETCH(int, kind);
        QFETCH(bool, accounting);
        QFETCH(int, selected);
        QFETCH(QString, text);
        TForm36 w(kind);
        QCOMPARE(w.AccountingBox->isChecked(), accounting);
        QCOMPARE(w.Kinds->checkedId(), selected);
        QCOMPARE(w.Kinds->checkedButton()->text(), text);
        // Ticking or clearing refills the list on its first item.
        w.AccountingBox->click();
        QCOMPARE(w.Kinds->buttons().size(), accounting ? 10 : 9);
        QCOMPARE(w.kind(), accounting ? 0 : 30);
    }

    // Rows 1, 2 and 7 hold questions: tall enough for seven rows; "Svuota" then "Annulla"
    // keeps the answers; "OK" stores what the grid holds.
    void questionDialog() {
        QCOMPARE(TFormWriDomande::windowHeight(300, 220, 7, 1000), 300 + 7 * 22 - 220 + 26);
        QCOMPARE(TFormWriDomande::windowHeight(100, 220, 1, 1000), 132);
        QCOMPARE(TFormWriDomande::windowHeight(300, 220, 20, 500), 440);
        QCOMPARE(TFormWriDomande::windowHeight(300, 220, 20, 150), 132);
        DocumentQuestions[1] = QStringLiteral("Impresa");
        DocumentQuestions[2] = QStringLiteral("Data inizio");
        DocumentQuestions[7] = QStringLiteral("Luogo");
        DocumentAnswers[1] = QStringLiteral("Edil Sud");
        {
            TFormWriDomande w;
            QCOMPARE(w.windowTitle(), QStringLiteral("Richieste aggiuntive per la compilazione dei documenti"));
            QCOMPARE(w.Grid->item(6, 0)->text(), QStringLiteral("Luogo"));
            w.ClearButton->click();
            QCOMPARE(w.Grid->item(0, 1)->text(), QString());
            w.CancelButton->click();
        }
        QCOMPARE(DocumentAnswers[1], QStringLiteral("Edil Sud"));
        {
            TFormWriDomande w;
            w.Grid->item(1, 1)->setText(QStringLiteral("01/03/2025"));
            w.Grid->item(2, 0)->setText(QStringLiteral("Nuova"));
            // "Dati" on a row without a question does nothing.
            w.Grid->setCurrentCell(3, 1);
            w.DataButton->click();
            w.OkButton->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QCOMPARE(DocumentAnswers[2], QStringLiteral("01/03/2025"));
        QCOMPARE(DocumentQuestions[3], QStringLiteral("Nuova"));
    }

    // From the first showing column 0 takes 0.4 of the grid's client width and column 1 the
    // rest, and again after a resize: a question is shown whole, not cut to "…".
    void questionColumnsFromTheFirstShowing() {
        DocumentQuestions[1] = QStringLiteral("Nome del tecnico");
        TFormWriDomande w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        for (int round = 0; round < 2; ++round) {
            const int client = w.Grid->viewport()->width();
            QVERIFY(client > 300);
            QCOMPARE(w.Grid->columnWidth(0), int(client * 0.4));
            QCOMPARE(w.Grid->columnWidth(1), client - int(client * 0.4));
            QVERIFY(w.Grid->columnWidth(0) > w.Grid->fontMetrics().horizontalAdvance(QStringLiteral("Nome del tecnico?")));
            w.resize(w.width() + 120, w.height());
            QCoreApplication::processEvents();
        }
    }
};

QUIB_TEST_MAIN(TestMergeKeysEditor)
#include "tst_merge_keys_editor.moc"
