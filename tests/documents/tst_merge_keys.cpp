// Merge keys: the code table over a small job, the replacement of the keys of a line (keys
// split over two lines, stray "]]", many keys, keys brought in by values), the questions read
// from a text or an RTF model, and the file mode that changes nothing but the keys.
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/economy_list.h"
#include "accounting/works_data.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/settings.h"
#include "documents/document_editor.h"
#include "documents/merge_keys.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The job every value below is worked from.
void FixtureJob() {
    // Amounts are expected as "1 234 567,89" and "30 000,00" further down, so the blank thousands
    // separator has to be on.
    Settings.BlankThousandsSep = true;
    ResetWorksData();
    // Key 102 reads field "02" and key 101 reads field "01". The memo in "01" is stored with a
    // bare "\n", but its value comes out with "\r\n" between the two lines.
    WorksPage.value(u"02") = QStringLiteral("45/2024");
    WorksPage.value(u"01") = QStringLiteral("Comune di Roccaverde\nUfficio tecnico comunale");
    // The third decimal of the amount is there to be rounded: 1234567.891 must read "1 234
    // 567,89". The contract's number, dates, registration number, series and place all come back
    // in the sentence of key 201.
    MainContract = RContratti{QStringLiteral("125"), QStringLiteral("10/01/2024"), QStringLiteral("3456"),
                              QStringLiteral("15/01/2024"), QStringLiteral("1T"), 1234567.891, QStringLiteral("Roma")};
    TenderVariationPercent = -12.25;
    WorksPage.OtherDates[0] = OtherDate{QStringLiteral("Verbale di consegna"), QStringLiteral("05/02/2024")};
    // SALs 1 to 3 get a date and an amount (10/01, 20/02 and 30/03/2024; 10 000, 20 000 and 30
    // 000). With none chosen, key 601 must give 3 and key 603 must give "30 000,00".
    for (int n = 1; n <= 3; ++n) {
        SalTable[n].SGG = 10 * n, SalTable[n].SMM = n, SalTable[n].SAA = 2024;
        SalTable[n].TotSAL2 = 10000.0 * n;
    }
    CurrentSalNumber = 0;
    SignerRole = SignerWorksDirector;
    WorksPage.CustomFields[0] = CustomField{QStringLiteral("CIG"), QStringLiteral("ZA12345678")};
    Settings.UserHeaderLines[0] = QStringLiteral("Studio Tecnico Rossi");
    TimeMaterialsTotal = QStringLiteral("1 500,00");
    // Questions and answers are program-wide tables. A question left from elsewhere would replace
    // the default caption "Domanda 1" that the table of codes expects for 301.
    ClearDocumentQuestions();
    ClearDocumentAnswers();
}

}  // namespace

// Each test starts from the same small job held in the program's global state, and changes only
// the fields it needs. Tests on text and bytes call the replacement directly; those on the file
// mode work in a temporary folder, with scripted dialogs standing in for the user.
class TestMergeKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;

private slots:
    // Qt Test runs this before each test function and again before each data row, so changes one
    // row makes to the globals don't reach the next. The job is filled in last, on top of the
    // reset state.
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        FixtureJob();
    }
    void cleanup() { folder_.reset(); }

    // Codes with no value give "......". Unknown codes, 0 and 999 here, also give that value, and
    // "***" as their caption.
    void codeTable_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::newRow("101 two memo lines") << 101 << false << "Intestazione dei documenti (nome Ente)"
                                            << "Comune di Roccaverde\r\nUfficio tecnico comunale";
        QTest::newRow("102") << 102 << false << "Operatore" << "45/2024";
        QTest::newRow("201 contract") << 201 << false << "Contratto"
                                      << "Contratto N. 125 del 10/01/2024 registrato a Roma il 15/01/2024 N. 3456 serie 1T";
        QTest::newRow("204 amount") << 204 << false << "Importo contratto" << "1 234 567,89";
        QTest::newRow("301 asked") << 301 << true << "Impresa_esecutrice" << "Edil Sud srl";
        // The same code as the row before, but with no question set: the caption falls back to
        // "Domanda 1", and the value to the dots.
        QTest::newRow("301 no question") << 301 << false << "Domanda 1" << "......";
        QTest::newRow("404 empty") << 404 << false << "Somme a disposizione" << "......";
        QTest::newRow("407 discount") << 407 << false << "Variazione d'Asta %" << "-12,25";
        // "today" is only a marker: the test function puts the current date in its place.
        QTest::newRow("507 today") << 507 << false << "Data Odierna" << "today";
        QTest::newRow("601 last SAL") << 601 << false << "SAL Numero" << "3";
        QTest::newRow("603 its amount") << 603 << false << "SAL Importo" << "30 000,00";
        QTest::newRow("626 signer") << 626 << false << "La Firma" << "IL DIRETTORE DEI LAVORI";
        QTest::newRow("701 other date") << 701 << false << "Altra data 1" << "Verbale di consegna il 05/02/2024";
        QTest::newRow("801 firm") << 801 << false << "Studio Nome" << "Studio Tecnico Rossi";
        QTest::newRow("805 firm blank") << 805 << false << "Studio riga 5" << "......";
        QTest::newRow("831 time and materials") << 831 << false << "Totale Lavoro in Economia"
                                                << "1 500,00";
        QTest::newRow("901 custom") << 901 << false << "CIG" << "ZA12345678";
        QTest::newRow("999 unknown") << 999 << false << "***" << "......";
        QTest::newRow("0 unknown") << 0 << false << "***" << "......";
    }
    void codeTable() {
        QFETCH(int, code);
        QFETCH(bool, question);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        // The slot in both tables is the code less 300, so 301 uses slot 1. Slot 0 belongs to no
        // question key.
        if (question) {
            DocumentQuestions[1] = QStringLiteral("Impresa_esecutrice");
            DocumentAnswers[1] = QStringLiteral("Edil Sud srl");
        }
        if (value == QLatin1String("today")) value = TodayText();
        // The second argument selects what is returned: true gives the caption, false the value.
        QCOMPARE(GetMergeKeyValue(code, true, false), caption);
        QCOMPARE(GetMergeKeyValue(code, false, false), value);
        // Every request refers to the last SAL in use when none is chosen, and chooses none.
        QCOMPARE(CurrentSalNumber, 0);
    }

    // A key is "[[", the code, the caption with "_" for blanks, then "]]". Signs are dropped and
    // leave no "_" at the end: "Variazione d'Asta %" becomes "Variazione_dAsta".
    void formatKey_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("question");
        QTest::newRow("field") << 102 << "" << true << "[[102Operatore]]" << "";
        QTest::newRow("accents and signs") << 407 << "" << true << "[[407Variazione_dAsta]]" << "";
        QTest::newRow("two words") << 301 << "Impresa esecutrice" << true << "[[301Impresa_esecutrice]]"
                                   << "Impresa esecutrice";
        // Confirming an empty text still makes a key, with the code alone, and the question is
        // stored as "[...]".
        QTest::newRow("emptied") << 301 << "" << true << "[[301]]" << "[...]";
        QTest::newRow("time and materials total, in full")
            << 831 << "" << true << "[[831Totale_Lavoro_in_Economia]]"
            << "";
        QTest::newRow("time and materials from") << 832 << "" << true << "[[832Lavoro_in_Economia_Dal]]"
                                                 << "";
        // After a cancel the typed "x" is ignored: the key carries the default caption "Domanda 2"
        // and the stored question stays empty.
        QTest::newRow("cancelled") << 302 << "x" << false << "[[302Domanda_2]]" << "";
    }
    void formatKey() {
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(bool, confirmed);
        QFETCH(QString, key);
        QFETCH(QString, question);
        ScriptedDialogs dialogs;
        // A reply is queued for every row, though only the question codes may use it. The other
        // codes must ask for nothing, which the last branch checks.
        dialogs.textReplies.enqueue(AskTextReply{confirmed, typed, false});
        QCOMPARE(FormatMergeKey(code), key);
        // A key is returned even after a cancel, so a caller can tell the two cases apart only by
        // this flag.
        QCOMPARE(InputConfirmed, confirmed);
        // Codes 301 to 320 are the question keys, and map to slots 1 to 20. Each asks for its text
        // exactly once.
        if (code > 300 && code <= 320) {
            QCOMPARE(dialogs.textRequests.size(), 1);
            QCOMPARE(DocumentQuestions[std::size_t(code - 300)], question);
        } else {
            QVERIFY(dialogs.textRequests.isEmpty());
        }
    }

    // Keys in a line and over the end of a line; "next" is the following line after the
    // replacement.
    void replaceLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("nextAfter");
        QTest::newRow("one key") << "Op. [[102Operatore]] fine" << "" << "Op. 45/2024 fine" << "";
        QTest::newRow("two keys") << "[[102A]]-[[601B]]" << "" << "45/2024-3" << "";
        // A key without a usable code is not left in the text: it is replaced by the dots, like
        // any unknown code.
        QTest::newRow("abc") << "x [[abc]] y" << "" << "x ...... y" << "";
        QTest::newRow("short code") << "[[1]]" << "" << "......" << "";
        // The value goes where the "[[" stood, and the rest of the key, up to and including "]]",
        // is taken off the next line: "ratore]] seguito" keeps only " seguito".
        QTest::newRow("split key") << "Lavori [[102Ope" << "ratore]] seguito" << "Lavori 45/2024" << " seguito";
        // The next line opens a key of its own before its first "]]", so that "]]" cannot close
        // the key above. The open key ends with its line, and the next line is left untouched.
        QTest::newRow("split, next opens first") << "A [[102" << "[[601]] e ]]" << "A 45/2024" << "[[601]] e ]]";
        QTest::newRow("split, no close") << "A [[102" << "niente" << "A 45/2024" << "niente";
        // A "]]" with no "[[" before it is plain text. It stays, and the search goes on to the
        // keys after it.
        QTest::newRow("stray close first") << "]] poi [[102Operatore]]" << "" << "]] poi 45/2024" << "";
        QTest::newRow("close before open") << "a]] [[601]] b ]]" << "" << "a]] 3 b ]]" << "";
        QTest::newRow("no keys") << "testo {\\b semplice}" << "" << "testo {\\b semplice}" << "";
    }
    void replaceLine() {
        QFETCH(QString, line);
        QFETCH(QString, next);
        QFETCH(QString, result);
        QFETCH(QString, nextAfter);
        // The next line is passed by address because the replacement may shorten it, so its
        // content is compared only after this call.
        QCOMPARE(ReplaceKeysInText(line, &next), result);
        QCOMPARE(next, nextAfter);
    }

    // Every key of a long line is replaced, and a value holding its own key ends.
    void manyKeysAndSelfReference() {
        // Passing nullptr as the next line means there is none to complete a split key from.
        QString line;
        for (int k = 0; k < 400; ++k) line += QStringLiteral("[[601]];");
        QCOMPARE(ReplaceKeysInText(line, nullptr), QStringLiteral("3;").repeated(400));
        // Custom field n has code 901 + n, so slot 1 is key 902. Its value contains its own key,
        // which would expand forever without a depth limit.
        WorksPage.CustomFields[1] = CustomField{QStringLiteral("Ciclo"), QStringLiteral("<[[902Ciclo]]>")};
        // Each expansion adds one pair of "<" and ">". The first replacement plus MergeKeyMaxDepth
        // nested ones make MergeKeyMaxDepth + 1 pairs, with the innermost key left as text. A
        // limit of 2 would give "<<<[[902Ciclo]]>>>".
        const QString depth = QStringLiteral("<").repeated(MergeKeyMaxDepth + 1) + QStringLiteral("[[902Ciclo]]") +
                              QStringLiteral(">").repeated(MergeKeyMaxDepth + 1);
        QCOMPARE(ReplaceKeysInText(QStringLiteral("[[902]]"), nullptr), depth);
        // A value naming another key gets that key's value.
        WorksPage.CustomFields[2] = CustomField{QStringLiteral("Rif"), QStringLiteral("n. [[102]]")};
        QCOMPARE(ReplaceKeysInText(QStringLiteral("[[903]]"), nullptr), QStringLiteral("n. 45/2024"));
    }

    void readQuestions() {
        // Key 307 is open at the end of its line and the next line starts with "[[", so its
        // question is what was read so far. Key 320 has no text and gives an empty question. The
        // codes 102, 399 and 3 are no question keys and must be passed over.
        const QStringList lines = {QStringLiteral("a [[301Impresa_esecutrice]] b [[307Data_inizio"),
                                   QStringLiteral("[[102Operatore]] [[320]] [[399x]] [[3]]"),
                                   QStringLiteral("{\\rtf [[302Citt\\'e0_\\u8364?_fine]]}")};
        QVERIFY(ReadQuestionsFromLines(lines, true));
        // A key's "_" are the blanks the question was typed with: the user reads blanks.
        QCOMPARE(DocumentQuestions[1], QStringLiteral("Impresa esecutrice"));
        QCOMPARE(DocumentQuestions[7], QStringLiteral("Data inizio"));
        QCOMPARE(DocumentQuestions[20], QString());
        QCOMPARE(DocumentQuestions[2], QStringLiteral("Città € fine"));
        // In the editor's own text the escapes are text.
        QVERIFY(ReadQuestionsFromLines({QStringLiteral("[[302a\\'e0]]")}, false));
        QCOMPARE(DocumentQuestions[2], QStringLiteral("a\\'e0"));
        // Each reading starts from empty questions: the one found for 301 by the previous call is
        // gone.
        QCOMPARE(DocumentQuestions[1], QString());
        // The result is false when the text holds no question key, even if it has other keys.
        QVERIFY(!ReadQuestionsFromLines({QStringLiteral("[[102]]")}, false));
    }

    void escapeRtf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rtf");
        QTest::newRow("plain") << "Via Roma 1" << "Via Roma 1";
        QTest::newRow("reserved") << "a{b}\\c" << "a\\{b\\}\\\\c";
        // Characters of the Windows code page become a hex byte: "à" is e0 and "€" is 80.
        QTest::newRow("code page") << "città €" << "citt\\'e0 \\'80";
        // Any other character is written as its decimal code, here U+03A9 = 937, followed by the
        // "?" that older readers show instead.
        QTest::newRow("outside code page") << QString::fromUtf8("Ω") << "\\u937?";
        // "\r\n" and a lone "\n" each give a single "\line". The blank after it ends the control
        // word and is not part of the text; without it "due" would be read as part of the word.
        QTest::newRow("line breaks") << "uno\r\ndue\nfine" << "uno\\line due\\line fine";
    }
    void escapeRtf() {
        QFETCH(QString, text);
        QFETCH(QString, rtf);
        QCOMPARE(EscapeRtfText(text), rtf);
    }

    // The model's bytes come out as they were but for the keys: a table, a picture, CR LF and
    // LF lines, a key split over two lines, a value with reserved characters and line breaks.
    void fileModeKeepsTheModel() {
        WorksPage.CustomFields[0] = CustomField{QStringLiteral("Nota"), QStringLiteral("a{b}\\c\nriga 2")};
        const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
                                "\\trowd\\cellx2000\\cellx4000 \\intbl Cella\\cell [[102Operatore]]\\cell\\row\r\n"
                                "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0000000d49484452}\r\n";
        // The split key spans a bare LF, and the byte e0 stands alone, which is not valid UTF-8.
        // The last line has no line end. Decoding and encoding the whole file, or unifying its
        // line ends, would alter these bytes.
        const QByteArray model = head + "\\par Nota: [[901Nota]] e [[102Ope\n"
                                        "ratore]] resto \xe0\r\n"
                                        "[[601]]}";
        // The value of the split key lands before the LF, which stays where it was, and only the
        // key's tail leaves the following line. The braces, backslash and line break of the custom
        // field arrive escaped, so they cannot upset the model's groups.
        const QByteArray expected = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
                                    "\\trowd\\cellx2000\\cellx4000 \\intbl Cella\\cell 45/2024\\cell\\row\r\n"
                                    "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0000000d49484452}\r\n"
                                    "\\par Nota: a\\{b\\}\\\\c\\line riga 2 e 45/2024\n"
                                    " resto \xe0\r\n"
                                    "3}";
        QCOMPARE(ReplaceKeysInRtfBytes(model), expected);

        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("modello.rtf"));
        const QString out = dir.filePath(QStringLiteral("uscita.rtf"));
        // The same replacement through files must give the same bytes and leave the model
        // unchanged on disk.
        QVERIFY(WriteFileBytes(in, model));
        QVERIFY(ReplaceKeysInRtfPath(in, out));
        QCOMPARE(ReadFileBytes(out), expected);
        QCOMPARE(ReadFileBytes(in), model);
    }

    void fileModeFaults() {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("modello.rtf"));
        const QByteArray model = "{\\rtf1 [[102]]}";
        QVERIFY(WriteFileBytes(in, model));
        // Collects the error messages, so that each of the three refusals below can be matched to
        // its own text.
        ScriptedDialogs dialogs;
        // The model as its own output is refused and stays as it was.
        QVERIFY(!ReplaceKeysInRtfPath(in, in));
        QCOMPARE(ReadFileBytes(in), model);
        QVERIFY(!ReplaceKeysInRtfPath(dir.filePath(QStringLiteral("nessuno.rtf")), dir.filePath(QStringLiteral("u.rtf"))));
        // A model that cannot be read must not leave an empty output behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("u.rtf"))));
        QVERIFY(!ReplaceKeysInRtfPath(in, dir.filePath(QStringLiteral("manca/u.rtf"))));
        // One message per failure, in the order of the calls, each naming the file concerned: the
        // model, the missing model, the output in a folder that does not exist.
        QCOMPARE(dialogs.shown.size(), 3);
        QVERIFY(dialogs.messages().at(0).contains(in));
        QVERIFY(dialogs.messages().at(1).contains(QStringLiteral("nessuno.rtf")));
        QVERIFY(dialogs.messages().at(2).contains(QStringLiteral("manca/u.rtf")));
    }

    // From the main menu: model and output chosen, questions answered, the job's values from
    // the bill's works data file, then the offer to open it.
    void fileModeFromTheMenu() {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("modello.rtf"));
        QVERIFY(WriteFileBytes(in, "{\\rtf1 [[301Impresa]] [[102]]}"));
        ScriptedDialogs dialogs;
        // The dialogs take their replies from these queues. The output name is given without an
        // extension, and the result is then looked for under "uscita.rtf".
        dialogs.openFiles.enqueue(in);
        dialogs.saveFiles.enqueue(dir.filePath(QStringLiteral("uscita")));
        dialogs.answers.enqueue(0);  // "No": not opened
        bool asked = false;
        // Stands in for the questions window: it fills in the answer and returns true, as "OK"
        // would. The braces in the answer show that answers are escaped as well.
        SetDocumentQuestionsWindow([&] {
            asked = true;
            DocumentAnswers[1] = QStringLiteral("Edil {Sud}");
            return true;
        });
        ReplaceKeysInRtfFile(0);
        // The callback holds references to local variables, so it must be removed before the
        // function ends. This is done ahead of the checks, since a failed QVERIFY or QCOMPARE
        // returns at once.
        SetDocumentQuestionsWindow({});
        QVERIFY(asked);
        QCOMPARE(DocumentQuestions[1], QStringLiteral("Impresa"));
        // The bill has no works data file here: its job's values are blank.
        QCOMPARE(ReadFileBytes(dir.filePath(QStringLiteral("uscita.rtf"))), QByteArray("{\\rtf1 Edil \\{Sud\\} ......}"));
        QCOMPARE(dialogs.fileRequests.at(0).title, QStringLiteral("Modello su cui sostituire le chiavi"));
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("vuoi aprirlo")));
        // ... and the data in memory are the ones before.
        QCOMPARE(WorksPage.value(u"02"), QStringLiteral("45/2024"));
    }

    // From the main menu with the model chosen as the output: refused at once, before the
    // questions; the model stays as it was.
    void fileModeRefusesTheModelAsOutput() {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("modello.rtf"));
        const QByteArray model = "{\\rtf1 [[301Impresa]] [[102]]}";
        QVERIFY(WriteFileBytes(in, model));
        ScriptedDialogs dialogs;
        dialogs.openFiles.enqueue(in);
        dialogs.saveFiles.enqueue(dir.filePath(QStringLiteral("modello")));  // ".rtf" added
        bool asked = false;
        SetDocumentQuestionsWindow([&] {
            asked = true;
            return true;
        });
        ReplaceKeysInRtfFile(0);
        SetDocumentQuestionsWindow({});
        QVERIFY(!asked);
        // The save dialog leaves the question to the program: nothing asks to replace the
        // model before it is refused.
        QVERIFY(dialogs.fileRequests.at(1).confirmsOverwrite);
        // Comparing the whole list shows that the refusal is the only message: no request to
        // overwrite and no offer to open the file.
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Il file su cui salvare non può essere il modello: ") + in)});
        QCOMPARE(ReadFileBytes(in), model);
    }

    // An output that exists and is not the model: asked once, by the program; "No" keeps it
    // and asks nothing more, "Sì" writes it.
    void fileModeAsksBeforeReplacing_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Sì") << int(AnswerYes);
        QTest::newRow("No") << int(AnswerNo);
    }
    void fileModeAsksBeforeReplacing() {
        QFETCH(int, answer);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("modello.rtf"));
        const QString out = dir.filePath(QStringLiteral("uscita.rtf"));
        QVERIFY(WriteFileBytes(in, "{\\rtf1 [[102]]}"));
        QVERIFY(WriteFileBytes(out, "vecchio"));
        ScriptedDialogs dialogs;
        dialogs.openFiles.enqueue(in);
        dialogs.saveFiles.enqueue(out);
        dialogs.answers.enqueue(answer);
        // Used only after "Sì", when the output has been written. After "No" the run stops at the
        // first question, so this reply stays in the queue.
        dialogs.answers.enqueue(AnswerNo);  // "vuoi aprirlo": no
        SetDocumentQuestionsWindow([] { return true; });
        ReplaceKeysInRtfFile(0);
        SetDocumentQuestionsWindow({});
        QVERIFY(dialogs.fileRequests.at(1).confirmsOverwrite);
        QCOMPARE(dialogs.messages().value(0), QStringLiteral("Confermi riscrittura ") + out);
        if (answer == AnswerNo) {
            QCOMPARE(dialogs.messages().size(), 1);
            QCOMPARE(ReadFileBytes(out), QByteArray("vecchio"));
        } else {
            // The old content is replaced entirely. Key 102 gives the dots because this bill has
            // no works data file to take the value from.
            QCOMPARE(ReadFileBytes(out), QByteArray("{\\rtf1 ......}"));
        }
    }

    // Kinds 30 and above are looked for beside the book, the lower ones beside the bill. Kinds 10
    // and 39 get the standard cover of their own folder.
    void coverModelPaths_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("book");
        QTest::newRow("0") << 0 << "Copertina Computo Estimativo.mco" << false;
        QTest::newRow("9") << 9 << "Copertina Quadro Comparativo.mco" << false;
        QTest::newRow("10") << 10 << "Copertina Standard.mco" << false;
        QTest::newRow("30") << 30 << "Copertina Libretto delle Misure.mco" << true;
        QTest::newRow("31") << 31 << QString::fromUtf8("Copertina Registro di Contabilità.mco") << true;
        QTest::newRow("38") << 38 << "Copertina Lavoro in Economia.mco" << true;
        QTest::newRow("39") << 39 << "Copertina Standard.mco" << true;
    }
    void coverModelPaths() {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(bool, book);
        // The bill and the book lie in different folders, so a path built from the wrong one fails
        // the comparison.
        BillFile = QStringLiteral("/lavori/computo/strada.cmp");
        BookFile = QStringLiteral("/lavori/libretto/strada.lib");
        QCOMPARE(GetTextCoverModelPath(kind),
                 (book ? QStringLiteral("/lavori/libretto/") : QStringLiteral("/lavori/computo/")) + name);
    }
};

QUIB_TEST_MAIN(TestMergeKeys)
#include "tst_merge_keys.moc"
