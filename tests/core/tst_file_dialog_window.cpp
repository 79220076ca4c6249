#include "core/ui/question_dialog.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace quib;

class TestFileDialogWindow : public QObject {
    Q_OBJECT
private slots:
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
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        SetUpOpenDialog(dialog, request);
        QCOMPARE(dialog.fileMode(), allowNewFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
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
        request.startFolder = QDir::tempPath();
        request.fileName = QStringLiteral("Strada");
        request.confirmsOverwrite = callerConfirms;
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        SetUpSaveDialog(dialog, request);
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog.testOption(QFileDialog::DontConfirmOverwrite), callerConfirms);
        QCOMPARE(dialog.selectedFiles(), QStringList{QDir(QDir::tempPath()).filePath(QStringLiteral("Strada"))});
    }
};

QUIB_TEST_MAIN(TestFileDialogWindow)
#include "tst_file_dialog_window.moc"
