/*
 * Checks how open and save dialogs are prepared from a FileDialogRequest, without executing a
 * dialog. The tests fill a request, pass it with a fresh QFileDialog to SetUpOpenDialog or
 * SetUpSaveDialog, then read the mode, options and selected files back from the dialog. The filter
 * text links the parts: it supplies the types offered and the suffix that completes a bare name.
 * Dialogs are switched to Qt's own widgets before the set-up, so the outcome does not hang on the
 * platform's native window.
 */
#include "core/ui/question_dialog.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace quib;

// Qt Test runs the private slots; one ending in _data fills the rows for the slot of the same
// name, and each QFETCH must repeat a column's name and type.
class TestFileDialogWindow : public QObject {
    Q_OBJECT
private slots:
    // The suffix is taken from the first pattern, without the dot and with its case kept:
    // "*.e7p;*.E7P" gives "e7p". A catch-all pattern or an empty filter gives no suffix, so
    // nothing would be appended.
    void defaultSuffix_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("book") << "Libretto delle Misure|*.L6d" << "L6d";
        QTest::newRow("two patterns") << "Elenco prezzi|*.e7p;*.E7P" << "e7p";
        QTest::newRow("any file") << "Tutti i file|*.*" << "";
        QTest::newRow("no filter") << "" << "";
    }
    void defaultSuffix() {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QCOMPARE(FilterDefaultSuffix(filter), suffix);
    }

    // The name of an existing book typed without its extension picks that book.
    void openDialogTakesNameWithoutExtension_data() {
        QTest::addColumn<bool>("allowNewFile");
        QTest::newRow("existing file") << false;
        QTest::newRow("new name allowed") << true;
    }
    void openDialogTakesNameWithoutExtension() {
        QFETCH(bool, allowNewFile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The file has to exist on disk, because the ExistingFile row selects a real file. The
        // temporary folder removes it at the end of the test.
        QFile book(dir.filePath(QStringLiteral("Ponte.L6d")));
        QVERIFY(book.open(QIODevice::WriteOnly));
        book.close();
        FileDialogRequest request;
        request.title = QStringLiteral("Libretto da inserire");
        request.filter = QStringLiteral("Libretto delle Misure|*.L6d");
        request.startFolder = dir.path();
        request.fileName = QStringLiteral("Ponte");
        request.allowNewFile = allowNewFile;
        QFileDialog dialog;
        // Qt wants this option set before other properties of the dialog are changed, hence before
        // the set-up call.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        SetUpOpenDialog(dialog, request);
        QCOMPARE(dialog.fileMode(), allowNewFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // "Ponte" must come back as the full path of Ponte.L6d in both modes, so allowing new
        // names does not switch the completion off.
        QCOMPARE(dialog.selectedFiles(), QStringList{book.fileName()});
    }

    // A caller that asks "Confermi riscrittura" itself is not preceded by Qt's own question.
    void saveDialogAsksOverwriteOnce_data() {
        QTest::addColumn<bool>("callerConfirms");
        QTest::newRow("caller asks") << true;
        QTest::newRow("dialog asks") << false;
    }
    void saveDialogAsksOverwriteOnce() {
        QFETCH(bool, callerConfirms);
        FileDialogRequest request;
        request.title = QStringLiteral("Libretto delle Misure");
        request.filter = QStringLiteral("Libretto delle Misure|*.L6d");
        // Nothing is written here; the folder only has to exist so that the expected path can be
        // built.
        request.startFolder = QDir::tempPath();
        request.fileName = QStringLiteral("Strada");
        request.confirmsOverwrite = callerConfirms;
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        SetUpSaveDialog(dialog, request);
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        // The flag is a negative one: true means Qt stays silent about overwriting, which is right
        // only when the caller asks.
        QCOMPARE(dialog.testOption(QFileDialog::DontConfirmOverwrite), callerConfirms);
        // A name without extension gets the type's.
        QCOMPARE(dialog.selectedFiles(),
                 QStringList{QDir(QDir::tempPath()).filePath(QStringLiteral("Strada.L6d"))});
    }

    // The document editor's "Salva con Nome" with "Rich Text Files" chosen: a name typed
    // without extension becomes an ".RTF"; with the first type it stays an ".all", and a name
    // typed with its own extension keeps it.
    void saveDialogTakesTheChosenTypesExtension_data() {
        QTest::addColumn<int>("downs");  // the type combo moved down this many times
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("first type") << 0 << "Lettera"
                                    << "Lettera.all";
        QTest::newRow("RTF chosen") << 2 << "Lettera"
                                    << "Lettera.RTF";
        QTest::newRow("RTF chosen, own extension") << 2 << "Lettera.txt"
                                                   << "Lettera.txt";
        QTest::newRow("models") << 1 << "Lettera"
                                << "Lettera.mal";
    }
    void saveDialogTakesTheChosenTypesExtension() {
        QFETCH(int, downs);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        FileDialogRequest request;
        request.title = QStringLiteral("Salva con Nome");
        // Labels and patterns alternate between the bars, so these six fields make three types:
        // index 0 is .all, 1 is .mal and 2 is .RTF.
        request.filter = QStringLiteral(
            "Allegati (*.ALL)|*.all|Modelli Allegati (*.MAL)|*.mal|Rich Text Files (*.RTF)|*.RTF");
        request.startFolder = dir.path();
        request.confirmsOverwrite = true;
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        SetUpSaveDialog(dialog, request);
        // The combo is found by the object name Qt gives it in the widget dialog; a native dialog
        // would not have it.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(types->count(), 3);
        // Key presses make the combo emit activated as a user's choice does, whereas
        // setCurrentIndex would not, and the dialog could miss the change of type.
        for (int i = 0; i < downs; ++i) QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentIndex(), downs);
        // The name is given after the type is chosen, as in real use. With two steps down
        // "Lettera" becomes Lettera.RTF, while "Lettera.txt" is left as typed.
        dialog.selectFile(typed);
        QCOMPARE(dialog.selectedFiles(), QStringList{QDir(dir.path()).filePath(chosen)});
    }
};

QUIB_TEST_MAIN(TestFileDialogWindow)
#include "tst_file_dialog_window.moc"
