/*
 * Tests the works data window without a screen: the window is a plain WorksFormState whose texts,
 * captions, flags and grids are read and changed directly. Data go from the globals (SalTable,
 * MainContract, WorksPage, SubmissionActs and Settings) into the form through ShowWorksDataInForm,
 * and back through StoreWorksDataFromForm, which returns the values it could not read. Tests of
 * opening, "OK" and "Annulla" put a function in place of the window and let ShowWorksDataForm run
 * it. Questions, file choices and text requests are answered from queues that have to be filled
 * before the call that asks. Since the form is a copy, a global has to be set before the form is
 * filled if the form is to show it.
 */
#include "accounting/accounting_state.h"
#include "estimating/book_choice.h"
#include "accounting/sal_dates_pages.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/config_sets.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Gives the position of a field in Values, Captions and Visible. The key is text because some
// numbers carry a letter, such as "42b" and "43b", so a position cannot be worked out from the
// digits.
int F(const char* number) { return WorksFieldIndex(QString::fromLatin1(number)); }
// Returns a reference into the form, so a test can type into the field by assigning to it. The
// reference lasts no longer than the form it came from.
QString& Value(WorksFormState& form, const char* number) { return form.Values[std::size_t(F(number))]; }
QString& Caption(WorksFormState& form, const char* number) { return form.Captions[std::size_t(F(number))]; }
bool Visible(const WorksFormState& form, const char* number) { return form.Visible[std::size_t(F(number))]; }

// Formats with the current Settings.RoundBookAmounts, the rounding the SAL amounts are compared
// under, so expected texts follow the setting and not one fixed number of decimals.
QString Amount(double v) { return FormatNumber(Settings.RoundBookAmounts, true, v); }

// The window as the data of the job in memory show it.
WorksFormState Filled() {
    // Visibility is worked out after the fill because it depends on the captions the fill puts in
    // the form. The form reflects the globals at this moment; a later change to SalTable or
    // MainContract does not show in it.
    WorksFormState form;
    ShowWorksDataInForm(form);
    UpdateFieldVisibility(form);
    return form;
}

// Runs ShowWorksDataForm with act in place of the window; act returns what the window would.
bool RunWindow(int mode, const std::function<bool(WorksFormState&)>& act) {
    // The function has to be in place before ShowWorksDataForm runs and is taken out afterwards,
    // as it usually holds references to the caller's locals. QCOMPARE and QVERIFY leave with a
    // plain return when they fail, which a function returning bool cannot do, so act hands values
    // out through its captures and the test compares them after the call.
    SetWorksDataWindow(act);
    const bool result = ShowWorksDataForm(mode);
    SetWorksDataWindow({});
    return result;
}

}  // namespace

// Qt Test calls the private slots by itself: a slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row. init and cleanup go around each of those runs, so
// rows do not share a folder or a dialog queue.
class TestWorksDataForm : public QObject {
    Q_OBJECT

private:
    // The temporary folder that test files are written to; path() gives names inside it.
    std::unique_ptr<TempProgramFolder> folder_;
    // Holds the queued answers and also records what was asked, so tests can check both the result
    // and the wording of a question.
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        // Qt Test runs cleanup after a failed test too. The hooks are emptied here because a test
        // may leave one in place: configurationRoundTrip's dialog function refers to its local
        // path, which is gone once the test returns.
        SetWorksDataWindow({});
        SetConfigurationDialog({});
        // Released in the reverse order of init, so the folder outlasts the dialogs.
        dialogs_.reset();
        folder_.reset();
    }

    // "Default" gives set A or set B; set B hides its six fields, set A none. A caption
    // renamed to nothing, or with the hide box ticked, hides its field too.
    void captionsAndVisibility_data() {
        QTest::addColumn<bool>("publicBodies");
        // Field numbers in the order of the WorksFields table, since the test collects them by
        // index and the comparison of lists depends on order.
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("set A") << true << QStringList();
        QTest::newRow("set B") << false << QStringList{"05", "10", "83", "84", "93", "95"};
    }
    void captionsAndVisibility() {
        QFETCH(bool, publicBodies);
        QFETCH(QStringList, hidden);
        // The form is first filled under the opposite setting and the setting is switched
        // afterwards. What the test then finds has to come from RestoreDefaultCaptions reading the
        // current setting, not from something left by the fill.
        Settings.InitAccountingForPublicBodies = !publicBodies;
        WorksFormState form = Filled();
        Settings.InitAccountingForPublicBodies = publicBodies;
        // The restore asks for confirmation inside the call, so the answer has to be queued first.
        dialogs_->answers.enqueue(AnswerYes);
        RestoreDefaultCaptions(form);
        QCOMPARE(dialogs_->shown.at(0).request.message,
                 QStringLiteral("Confermi ripristino valori di default nei nomi dei campi"));
        QStringList seen;
        // UpdateFieldVisibility is not called between the restore and this loop:
        // RestoreDefaultCaptions has to leave Visible in step with the new captions by itself.
        for (int i = 0; i < WorksFieldCount; ++i)
            if (!form.Visible[std::size_t(i)]) seen << QLatin1String(WorksFields[std::size_t(i)].Number);
        QCOMPARE(seen, hidden);
        QCOMPARE(Caption(form, "02"), publicBodies ? QStringLiteral("Comunicazione di aggiudicazione n.")
                                                   : QStringLiteral("Operatore"));

        // Renamed: to a name, to nothing, with the hide box; cancelled.
        const struct {
            // The cases run in order on one form. The first trims " Impresa " to "Impresa"; the
            // second and third, an empty name and a ticked hide box, both give "[...]". The last
            // is cancelled, so it expects what the third left, "[...]" and hidden, and not
            // "Altro".
            AskTextReply reply;
            QString caption;
            bool shown;
        } cases[] = {{{true, QStringLiteral(" Impresa "), false}, QStringLiteral("Impresa"), true},
                     {{true, QString(), false}, QStringLiteral("[...]"), false},
                     {{true, QStringLiteral("Impresa"), true}, QStringLiteral("[...]"), false},
                     {{false, QStringLiteral("Altro"), false}, QStringLiteral("[...]"), false}};
        for (const auto& c : cases) {
            // One reply is queued per call, so each rename takes the reply of its own case.
            dialogs_->textReplies.enqueue(c.reply);
            RenameWorksField(form, F("11"));
            QCOMPARE(Caption(form, "11"), c.caption);
            QCOMPARE(Visible(form, "11"), c.shown);
        }
        const AskTextRequest& asked = dialogs_->textRequests.at(0);
        QCOMPARE(asked.caption, QStringLiteral("Definizione Nome Campo"));
        QCOMPARE(asked.label, QStringLiteral("Nome da dare al campo"));
        QVERIFY(asked.showHideBox);
    }

    // The controls that go with a field follow it.
    void dependentControlsFollowTheirFields() {
        WorksFormState form = Filled();
        // "[...]" is the caption that marks a field as hidden, the same one a rename to nothing
        // leaves. Writing it straight into the captions has no effect on the controls until
        // UpdateFieldVisibility runs.
        for (const char* n : {"38", "39", "63", "66", "67"}) Caption(form, n) = QStringLiteral("[...]");
        UpdateFieldVisibility(form);
        QVERIFY(!form.SignButtonsVisible);
        QVERIFY(!form.VatBoxVisible);
        // Hiding one end of a span is enough to hide the span: d63 is hidden here while d61, the
        // other end of the first span, keeps its caption. The other two spans are not touched.
        QCOMPARE(form.SpanVisible, (std::array<bool, 3>{false, true, true}));
        QVERIFY(!form.CalculateVisible);
        // Opening again computes the spans: d66 and d67 take the unit's captions back.
        ComputeDateSpans(form);
        UpdateFieldVisibility(form);
        QVERIFY(form.CalculateVisible);
        // The unit is days here, so the caption taken back is the one for days; the hidden mark
        // set above is overwritten.
        QCOMPARE(Caption(form, "66"), QStringLiteral("Giorni di proroga"));
    }

    // Roles run from 0 to 2. GetSignerTitle clamps the global SignerRole in place, so "stored" is
    // what the global holds after the call: 7 becomes 2 and -3 becomes 0. Without the article "IL
    // DIRETTORE DEI LAVORI" loses its "IL ".
    void signerTitle_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("article");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("stored");
        QTest::newRow("engineer") << 0 << true << "L'INGEGNERE CAPO" << 0;
        QTest::newRow("director") << 1 << true << "IL DIRETTORE DEI LAVORI" << 1;
        QTest::newRow("no article") << 1 << false << "DIRETTORE DEI LAVORI" << 1;
        QTest::newRow("7 clamped") << 7 << true << "IL RESPONSABILE DEL PROCEDIMENTO" << 2;
        QTest::newRow("-3 clamped") << -3 << true << "L'INGEGNERE CAPO" << 0;
    }
    void signerTitle() {
        QFETCH(int, role);
        QFETCH(bool, article);
        QFETCH(QString, title);
        QFETCH(int, stored);
        SignerRole = role;
        QCOMPARE(GetSignerTitle(article), title);
        QCOMPARE(SignerRole, stored);
    }

    // The size typed takes the sign of the buttons.
    void variationTakesTheButtonsSign_data() {
        // The sign typed is dropped and the button decides: "-5" with Aumento is stored as 5, "5"
        // with Ribasso as -5. A blank field counts as 0 and is not reported as unreadable.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<double>("stored");
        QTest::newRow("minus 5, Aumento") << "-5" << true << 5.0;
        QTest::newRow("5, Ribasso") << "5" << false << -5.0;
        QTest::newRow("minus 5, Ribasso") << "-5" << false << -5.0;
        QTest::newRow("blank") << "" << true << 0.0;
    }
    void variationTakesTheButtonsSign() {
        QFETCH(QString, typed);
        QFETCH(bool, increase);
        QFETCH(double, stored);
        WorksFormState form = Filled();
        Value(form, "38") = typed;
        // Goes through the same steps as a user: the field is left first, then the sign button is
        // clicked, and the sign is applied to whatever the field holds by then.
        WorksFieldLeft(form, F("38"), true);
        VariationSignClicked(form, increase);
        // The list returned names the values that could not be read; an empty one means that
        // everything in the form was accepted.
        QCOMPARE(StoreWorksDataFromForm(form, true), QStringList());
        QCOMPARE(TenderVariationPercent, stored);
        // Shown again: the size, the sign on the buttons.
        WorksFormState again = Filled();
        // The field shows the size without its sign, so -5 comes back as 5 with Increase false.
        // Zero counts as an increase, which is what the blank row expects.
        QCOMPARE(Value(again, "38"), FormatNumber(Settings.RoundPercentages, true, std::fabs(stored)));
        QCOMPARE(again.Increase, stored >= 0);
    }

    // "Netto SAL" is the gross after the variation on the share it applies to; it is shown,
    // never stored.
    void netSalIsShownOnly_data() {
        // With a gross of 1000 and 100 of it safety, -10 % on everything gives 1000 - 100 = 900.
        // With safety spared the variation falls on 900, so the net is 1000 - 90 = 910.
        QTest::addColumn<double>("variation");
        QTest::addColumn<bool>("noDiscountOnSafety");
        QTest::addColumn<QString>("net");
        QTest::newRow("-10 %, all discounted") << -10.0 << false << Amount(900);
        QTest::newRow("-10 %, safety spared") << -10.0 << true << Amount(910);
        QTest::newRow("no variation") << 0.0 << false << Amount(1000);
    }
    void netSalIsShownOnly() {
        QFETCH(double, variation);
        QFETCH(bool, noDiscountOnSafety);
        QFETCH(QString, net);
        Settings.BookNoDiscountOnSafety = noDiscountOnSafety;
        // Labour is switched off as an exception so that safety is the one share that can be left
        // out of the variation; otherwise the expected figures would not hold.
        Settings.BookNoDiscountOnLabour = false;
        TenderVariationPercent = variation;
        SalTable[4].TotSAL2 = 1000;
        SalTable[4].TotSicr = 100;
        WorksFormState form = Filled();
        QCOMPARE(form.Sal.cell(4, SalNetColumn), net);
        // A text typed over the net must not reach the data: the store reports no problem, the
        // gross stays 1000, and a newly filled form shows the calculated net again and not 123.
        form.Sal.setCell(4, SalNetColumn, QStringLiteral("123"));
        QCOMPARE(StoreWorksDataFromForm(form, true), QStringList());
        QCOMPARE(SalTable[4].TotSAL2, 1000.0);
        QCOMPARE(Filled().Sal.cell(4, SalNetColumn), net);
        // A new gross is followed at once.
        form.Sal.setCell(4, SalGrossColumn, QStringLiteral("2000"));
        // Enter in the gross column does two things: it rewrites "2000" in the amount format and
        // works out the net of that row again from the new gross.
        SalGridEnter(form, 4, SalGrossColumn);
        QCOMPARE(form.Sal.cell(4, SalGrossColumn), Amount(2000));
        // The safety share is still the 100 set above. At -10 % the net is 2000 - 200 = 1800 with
        // everything discounted, and 2000 - 190 = 1810 with safety spared.
        QCOMPARE(form.Sal.cell(4, SalNetColumn),
                 FormatNumber(Settings.RoundBookAmounts, true,
                              2000 + (2000 - (noDiscountOnSafety ? 100 : 0)) * variation / 100));
    }

    // The kind of a "Somme e Ritenute" row is "S" only for "S" or "s".
    void sumKinds_data() {
        // "Si" is the telling row: it begins with "S" but is not the single letter, so it does not
        // count as added. Anything other than the letter is stored as false and is not reported as
        // a bad value.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::newRow("S") << "S" << true;
        QTest::newRow("s") << "s" << true;
        QTest::newRow("Si") << "Si" << false;
        QTest::newRow("blank") << "" << false;
        QTest::newRow("R") << "R" << false;
    }
    void sumKinds() {
        QFETCH(QString, typed);
        QFETCH(bool, added);
        WorksFormState form = Filled();
        // No SAL row has been entered, so the sums on show are those of SAL 1; that is why row 7
        // is looked for in SalTable[1].
        form.Sums.setCell(7, SumKindColumn, typed);
        QCOMPARE(StoreWorksDataFromForm(form, true), QStringList());
        QCOMPARE(SalTable[1].SommeOk[7], added);
    }

    // What is typed in the "Somme e Ritenute" and the printed flags of a SAL goes with it when
    // the row changes, and reaches the table on "OK" even without leaving the row.
    void sumsFollowTheirSal() {
        WorksFormState form = Filled();
        // Entering row 2 of the SAL grid makes SAL 2 the one shown, so the sums and printed flags
        // typed next belong to it.
        SalCellChanged(form, 2, SalDateColumn);
        form.Sums.setCell(6, SumDescriptionColumn, QStringLiteral("Revisione prezzi"));
        form.Sums.setCell(6, SumAmountColumn, QStringLiteral("812,40"));
        form.Sums.setCell(6, SumKindColumn, QStringLiteral("s"));
        // Enter in the kind column turns "s" into "S" in the cell itself, so the user sees the
        // form that counts.
        SalSumsGridEnter(form, 6, SumKindColumn);
        QCOMPARE(form.Sums.cell(6, SumKindColumn), QStringLiteral("S"));
        // The printed flags are unlocked before one is changed, as the user would have to do.
        SetPrintedFlagsEditable(form, true);
        form.Printed[PrintedSalBox] = true;
        // Moving to row 3 is the moment SAL 2's sums and flags are taken from the shared grid and
        // boxes. These are then filled for SAL 3, so nothing of SAL 2 may still be visible: row 6
        // is blank and the box is off.
        SalCellChanged(form, 3, SalDateColumn);
        QCOMPARE(form.ShownSal, 3);
        QCOMPARE(form.Sums.cell(6, SumDescriptionColumn), QString());
        QCOMPARE(form.Sums.cell(3, SumDescriptionColumn), QStringLiteral("Ritenuta cauzionale del 5%"));
        QVERIFY(!form.Printed[PrintedSalBox]);
        // From here on no row is changed. These two entries exist in the grid and the boxes alone,
        // so the store has to pick up the SAL on show by itself, or they would be lost.
        form.Sums.setCell(1, SumAmountColumn, QStringLiteral("50"));
        form.Printed[PrintedCertificateBox] = true;

        QCOMPARE(StoreWorksDataFromForm(form, true), QStringList());
        QCOMPARE(SalTable[2].DescSommeRit[6], QStringLiteral("Revisione prezzi"));
        // The comma is the decimal sign of the text typed: "812,40" is stored as 812.4.
        QCOMPARE(SalTable[2].SommeRit[6], 812.4);
        QVERIFY(SalTable[2].SommeOk[6]);
        QVERIFY(SalTable[2].StampatoDsal);
        // Checks that the two SALs do not mix: SAL 2 had the SAL box ticked and SAL 3 the
        // certificate box, and neither may take over the other's flag.
        QVERIFY(!SalTable[2].StampatoCpag);
        QCOMPARE(SalTable[3].SommeRit[1], 50.0);
        QVERIFY(SalTable[3].StampatoCpag);
        QVERIFY(!SalTable[3].StampatoDsal);
    }

    // Each date of a row reads on its own; what does not read is listed and keeps its value,
    // never stored as 0.
    void badValuesKeepTheirValues() {
        // Values that have to survive the store. They differ from 0 so that a bad text stored as
        // zero would be noticed.
        SalTable[5].SGG = 1, SalTable[5].SMM = 2, SalTable[5].SAA = 2024;
        SalTable[5].RITGAR = 77;
        MainContract.Importo = 1000;
        WorksFormState form = Filled();
        // Row 5 mixes bad and good on purpose: the SAL date and the guarantee do not read, while
        // the certificate and policy dates do. One bad cell must not hold back the rest of its
        // row.
        form.Sal.setCell(5, SalDateColumn, QStringLiteral("31/02/2024"));
        form.Sal.setCell(5, SalCertificateDateColumn, QStringLiteral("10/03/2024"));
        form.Sal.setCell(5, SalGuaranteeColumn, QStringLiteral("12a"));
        form.Sal.setCell(5, SalPolicyDateColumn, QStringLiteral("11/03/2024"));
        Value(form, "33") = QStringLiteral("mille");
        // Two commas make this no number, so it is reported and not read as 1,2 or 1.
        form.Acts.setCell(2, ActAmountColumn, QStringLiteral("1,2,3"));
        // Dates that are no dates, in fields and grids, keep what they held.
        MainContract.Data = DateToText(1, 2, 2024);
        // These values are set after the form was filled, so the form does not know them. What a
        // bad date keeps is therefore what the data in memory hold at the time of the store.
        WorksPage.Values[std::size_t(F("64"))] = DateToText(30, 4, 2025);
        SubmissionActs[1].Data = DateToText(2, 2, 2024);
        WorksPage.OtherDates[2].Date = DateToText(3, 2, 2024);
        Value(form, "32") = QStringLiteral("30/02/2024");
        Value(form, "64") = QStringLiteral("31/04/2025");
        form.Acts.setCell(1, ActDateColumn, QStringLiteral("0/2/2024"));
        // Row 3 of this grid belongs to OtherDates[2]: the grid counts its rows from 1, the list
        // from 0. The acts differ, since row 1 there is SubmissionActs[1].
        form.OtherDates.setCell(3, OtherDateDateColumn, QStringLiteral("ieri"));

        // The comparison also fixes the order: the single fields first, then the acts, the other
        // dates and the SALs. Dates carry "(Data errata)" after the text typed, numbers just the
        // text. The two good dates of SAL 5 do not appear.
        const QStringList problems = StoreWorksDataFromForm(form, true);
        QCOMPARE(problems,
                 (QStringList{"Data contratto: \"30/02/2024\" (Data errata)", "Importo contratto: \"mille\"",
                              "Ultimazione lavori: \"31/04/2025\" (Data errata)",
                              "Atto di sottomissione 1, Data: \"0/2/2024\" (Data errata)",
                              "Atto di sottomissione 2, Importo: \"1,2,3\"",
                              "Altre date, riga 3: \"ieri\" (Data errata)",
                              "SAL 5, data SAL: \"31/02/2024\" (Data errata)",
                              "SAL 5, Ritenuta Garanzia: \"12a\""}));
        QCOMPARE(MainContract.Data, DateToText(1, 2, 2024));
        QCOMPARE(WorksPage.value(u"64"), DateToText(30, 4, 2025));
        QCOMPARE(SubmissionActs[1].Data, DateToText(2, 2, 2024));
        QCOMPARE(WorksPage.OtherDates[2].Date, DateToText(3, 2, 2024));
        QCOMPARE((std::array<int, 3>{SalTable[5].SGG, SalTable[5].SMM, SalTable[5].SAA}),
                 (std::array<int, 3>{1, 2, 2024}));
        // The certificate date, 10/3/2024, was stored although the SAL date in the same row was
        // refused.
        QCOMPARE((std::array<int, 3>{SalTable[5].EGG, SalTable[5].EMM, SalTable[5].EAA}),
                 (std::array<int, 3>{10, 3, 2024}));
        QCOMPARE((std::array<int, 3>{SalTable[5].PGG, SalTable[5].PMM, SalTable[5].PAA}),
                 (std::array<int, 3>{11, 3, 2024}));
        QCOMPARE(SalTable[5].RITGAR, 77.0);
        QCOMPARE(MainContract.Importo, 1000.0);
    }

    // "OK" with bad values: "Si" goes back with nothing stored or saved; "No" stores the rest
    // and saves, the bad ones keeping their values.
    void confirmWithBadValues_data() {
        // The question offers to go back to the window, so "Si" is the answer that saves nothing
        // and "No" the one that goes on. Closing the question counts as "Si", so no data are
        // written without a clear choice.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("back to the window") << int(AnswerYes) << false;
        QTest::newRow("closed: back too") << int(AnswerCancel) << false;
        QTest::newRow("save the rest") << int(AnswerNo) << true;
    }
    void confirmWithBadValues() {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        BookFile = folder_->path(QStringLiteral("lavoro"));
        MainContract.Importo = 1000;
        // A first save gives a file to compare with. Without it, a confirm that wrote nothing
        // could not be told from one that wrote the same data.
        QVERIFY(SaveWorksData());
        const QByteArray before = ReadFileBytes(WorksDataPath(BookFile));
        dialogs_->answers.enqueue(answer);
        const bool result = RunWindow(WorksDataAccountingSide, [](WorksFormState& form) {
            // One bad value and one good one: after "No" the file has to change because of d11,
            // while the contract amount in it stays 1000.
            Value(form, "33") = QStringLiteral("12a");
            Value(form, "11") = QStringLiteral("Edilstrade s.r.l.");
            return ConfirmWorksDataForm(form);
        });
        QCOMPARE(result, saved);
        QCOMPARE(dialogs_->shown.size(), 1);
        QVERIFY(dialogs_->shown.at(0).request.message.contains(QStringLiteral("Importo contratto: \"12a\"")));
        QCOMPARE(ReadFileBytes(WorksDataPath(BookFile)) != before, saved);
        // Reads the data back from the file, so the checks below tell what was saved and not what
        // is still in memory.
        QVERIFY(LoadWorksData());
        QCOMPARE(MainContract.Importo, 1000.0);
        QCOMPARE(WorksPage.value(u"11"), saved ? QStringLiteral("Edilstrade s.r.l.") : QString());
    }

    // Another copy of the program saved the works data while this window showed them: "OK"
    // asks, and "No" keeps the window open and the file as the other saved it.
    void confirmOverWorksDataAnotherCopyChanged() {
        BookFile = folder_->path(QStringLiteral("lavoro"));
        MainContract.Importo = 1000;
        QVERIFY(SaveWorksData());
        const QString file = WorksDataPath(BookFile);
        QByteArray others;
        dialogs_->answers.enqueue(AnswerNo);
        const bool result = RunWindow(WorksDataAccountingSide, [&](WorksFormState& form) {
            // The file is changed from inside the window function, that is, after the window
            // opened. A change made before would simply be part of what was opened, and no
            // question would follow.
            others = ReadFileBytes(file) + "altro\r\n";
            // QVERIFY cannot be used in here. If the write fails the function ends early, no
            // question is asked, and the comparison of messages below fails.
            if (!WriteFileBytes(file, others)) return false;
            Value(form, "11") = QStringLiteral("Edilstrade s.r.l.");
            return ConfirmWorksDataForm(form);
        });
        QVERIFY(!result);
        QCOMPARE(
            dialogs_->messages(),
            QStringList{QStringLiteral("I dati del lavoro «%1» sono stati modificati da un altro programma "
                                       "dopo l'apertura. Sovrascriverli?")
                            .arg(QFileInfo(file).fileName())});
        // Compares the bytes, the added line included: after "No" the other program's file must
        // not have been written again, not even with equal data.
        QCOMPARE(ReadFileBytes(file), others);
    }

    void spans_data() {
        // From 1 to 15 March 2024 are 14 days, or 14 / 7 = 2,00 weeks. The 0,45 months agree with
        // 14 / 31, March having 31 days; 14 / 30 would give 0,47.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("span1");
        QTest::addColumn<QString>("captionProroga");
        QTest::newRow("days") << int(SpanInDays) << "Giorni: 14"
                              << "Giorni di proroga";
        QTest::newRow("weeks") << int(SpanInWeeks) << "Settimane: 2,00"
                               << "Settimane di proroga";
        QTest::newRow("months") << int(SpanInMonths) << "Mesi: 0,45"
                                << "Mesi di proroga";
    }
    void spans() {
        QFETCH(int, unit);
        QFETCH(QString, span1);
        QFETCH(QString, captionProroga);
        // Row 1 of the span column counts from SAL 1 to SAL 2, here 1 March to 1 April, 31 days.
        // Row 0 is the heading and shows the name of the unit.
        SalTable[1].SGG = 1, SalTable[1].SMM = 3, SalTable[1].SAA = 2024;
        SalTable[2].SGG = 1, SalTable[2].SMM = 4, SalTable[2].SAA = 2024;
        WorksFormState form = Filled();
        QCOMPARE(form.Sal.cell(0, SalSpanColumn), QStringLiteral("Giorni"));
        QCOMPARE(form.Sal.cell(1, SalSpanColumn), QStringLiteral("31"));
        // A short form with a year of two digits, to check that leaving the field rewrites it as a
        // full date.
        Value(form, "61") = QStringLiteral("1/3/24");
        Value(form, "63") = QStringLiteral("15/3/2024");
        WorksFieldLeft(form, F("61"), false);
        WorksFieldLeft(form, F("63"), false);
        QCOMPARE(Value(form, "61"), DateToText(1, 3, 2024));
        QCOMPARE(form.SpanTexts[0], QStringLiteral("Giorni: 14"));
        QCOMPARE(form.SpanTexts[1], QString());  // d62 and d64 are blank

        // A caption of the user's own does not survive a change of unit: d67 gets the unit's name
        // with " di sospensione" again, so that caption and count cannot disagree.
        Caption(form, "67") = QStringLiteral("Giorni fermi");
        SetDateSpanUnit(form, unit);
        QCOMPARE(form.SpanTexts[0], span1);
        QCOMPARE(Caption(form, "66"), captionProroga);
        QCOMPARE(Caption(form, "67"), PeriodUnitName(unit) + QStringLiteral(" di sospensione"));
        // Changing the unit also works out the SAL grid again, both the heading and the rows, with
        // no need to enter a cell.
        QCOMPARE(form.Sal.cell(0, SalSpanColumn), PeriodUnitName(unit));
        QCOMPARE(form.Sal.cell(1, SalSpanColumn),
                 DateDifferenceText(DateToText(1, 3, 2024), DateToText(1, 4, 2024), unit));
        // SAL 2 has a date but SAL 3 has none, so its span has no end and stays blank.
        QCOMPARE(form.Sal.cell(2, SalSpanColumn), QString());
        QCOMPARE(StoreWorksDataFromForm(form, true), QStringList());
        QCOMPARE(WorksPage.DateSpanUnit, unit);
    }

    // A span with a date that is no date ("31/04/2024", which would read as 1 May) is not
    // worked out, on "Date" and in the SAL grid.
    void noSpanFromADateThatIsNone() {
        WorksFormState form = Filled();
        Value(form, "61") = QStringLiteral("1/3/2024");
        Value(form, "63") = QStringLiteral("31/04/2024");
        WorksFieldLeft(form, F("61"), false);
        WorksFieldLeft(form, F("63"), false);
        // One message for two fields left: d61 is good, and d63 is reported once, with the text as
        // typed.
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Data \"31/04/2024\" errata")});
        QCOMPARE(form.SpanTexts[0], QString());
        Value(form, "63") = QStringLiteral("30/4/2024");
        WorksFieldLeft(form, F("63"), false);
        QCOMPARE(form.SpanTexts[0], QStringLiteral("Giorni: 60"));  // 31 days of March, 29 of April
        // The dates go into the grid cells and not into SalTable, since SalSpanText works on what
        // the form shows. Row 1 needs the dates of rows 1 and 2, so a bad date in row 2 leaves row
        // 1 without a span.
        form.Sal.setCell(1, SalDateColumn, DateToText(1, 3, 2024));
        form.Sal.setCell(2, SalDateColumn, QStringLiteral("31/04/2024"));
        QCOMPARE(SalSpanText(form, 1), QString());
        form.Sal.setCell(2, SalDateColumn, DateToText(30, 4, 2024));
        QCOMPARE(SalSpanText(form, 1), QStringLiteral("60"));
    }

    // "Calcola" counts the extension and the suspension in the unit the captions name.
    void completionDate_data() {
        // The unit is 0 for days, 1 for weeks and 2 for months. "result" is the text expected in
        // d68 and "error" the message; a row that expects an error expects an empty d68 as well.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("proroga");
        QTest::addColumn<QString>("sospensione");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("error");
        // Both counts are added to the end date: 15 days from 20 December are 11 to the 31st and 4
        // more, hence 4 January.
        QTest::newRow("10 + 5 days") << 0 << "20/12/2024"
                                     << "10"
                                     << "5"
                                     << "04/01/2025"
                                     << "";
        // 2 + 1 weeks are 21 days: 11 up to 31 December and 10 into January.
        QTest::newRow("2 + 1 weeks") << 1 << "20/12/2024"
                                     << "2"
                                     << "1"
                                     << "10/01/2025"
                                     << "";
        // Two months after 31 December would be 31 February. February 2025 has 28 days, so the 3
        // left over run into March and give 03/03/2025; the date is not cut back to the end of the
        // month.
        QTest::newRow("1 + 1 months") << 2 << "31/12/2024"
                                      << "1"
                                      << "1"
                                      << "03/03/2025"
                                      << "";
        // 1,4 is rounded to 1 whole day, and a blank suspension counts as 0 and is no error.
        QTest::newRow("counts rounded") << 0 << "20/12/2024"
                                        << "1,4"
                                        << ""
                                        << "21/12/2024"
                                        << "";
        QTest::newRow("no end date") << 0 << ""
                                     << "10"
                                     << "5"
                                     << ""
                                     << "Errore: Data Ultimazione errata";
        QTest::newRow("bad end date") << 0 << "31/02/2024"
                                      << "10"
                                      << "5"
                                      << ""
                                      << "Errore: Data Ultimazione errata";
        // The message uses the caption of the field that does not read, in the unit chosen, so
        // with weeks it speaks of "Settimane di proroga".
        QTest::newRow("bad proroga") << 1 << "20/12/2024"
                                     << "dieci"
                                     << "5"
                                     << ""
                                     << "Errore: Settimane di proroga errato";
        QTest::newRow("bad sospensione") << 0 << "20/12/2024"
                                         << "10"
                                         << "x"
                                         << ""
                                         << "Errore: Giorni di sospensione errato";
    }
    void completionDate() {
        QFETCH(int, unit);
        QFETCH(QString, end);
        QFETCH(QString, proroga);
        QFETCH(QString, sospensione);
        QFETCH(QString, result);
        QFETCH(QString, error);
        WorksFormState form = Filled();
        // Sets the captions too, which the error messages expected below are built from.
        SetDateSpanUnit(form, unit);
        Value(form, "64") = end;
        Value(form, "66") = proroga;
        Value(form, "67") = sospensione;
        // One worked out before, from other figures: replaced, or gone when none can be now.
        const QString before = DateToText(1, 1, 2025);
        Value(form, "68") = before;
        // Enter in d67 computes as the button does; leaving it with the mouse does not.
        WorksFieldLeft(form, F("67"), false);
        QCOMPARE(Value(form, "68"), before);
        // The last argument true stands for leaving with Enter. A result replaces the old date in
        // d68; an error blanks it, so that a date from other figures is not left standing beside
        // the new ones.
        WorksFieldLeft(form, F("67"), true);
        QCOMPARE(Value(form, "68"), result);
        QCOMPARE(dialogs_->messages(), error.isEmpty() ? QStringList() : QStringList{error});
    }

    // "Cancella" clears the page in front, as each page defines it.
    void clearPage() {
        // An advance and a SAL amount are set before the fill so that there is something on the
        // contract and SAL pages that could be cleared.
        ContractAdvance = 5000;
        SalTable[1].TotSAL2 = 10;
        WorksFormState form = Filled();
        // Fills every field, whatever its page, so that a field cleared by mistake shows up as
        // well as one left behind.
        for (int i = 0; i < WorksFieldCount; ++i) form.Values[std::size_t(i)] = QStringLiteral("x");
        form.Signer = SignerChiefEngineer;
        form.Page = VariousPage;
        // The first answer is "No" and must leave the page untouched; the second clears it. This
        // is why the message is read from the second entry in the list of dialogs.
        dialogs_->answers.enqueue(AnswerNo);
        ClearCurrentWorksPage(form);
        QCOMPARE(Value(form, "80"), QStringLiteral("x"));
        dialogs_->answers.enqueue(AnswerYes);
        ClearCurrentWorksPage(form);
        QCOMPARE(dialogs_->shown.at(1).request.message,
                 QStringLiteral("Confermi cancellazione valori dei campi"));
        for (const char* n : {"80", "89", "94", "95"}) QCOMPARE(Value(form, n), QString());
        // The signer has no empty state, so clearing this page sets it back to the works director.
        QCOMPARE(form.Signer, int(SignerWorksDirector));
        // d33 is on another page and keeps its text, which shows that just the page in front was
        // cleared.
        QCOMPARE(Value(form, "33"), QStringLiteral("x"));

        // The page is passed in here, so form.Page can stay on VariousPage, and no answer is
        // queued for the call.
        ClearWorksFormPage(form, ContractsPage);
        QCOMPARE(Value(form, "31"), QString());
        QCOMPARE(Value(form, "43b"), QString());
        QCOMPARE(Value(form, "42b"), QStringLiteral("x"));  // the advance stays

        form.Sal.setCell(1, SalDateColumn, QStringLiteral("01/01/2024"));
        ClearWorksFormPage(form, SalPage);
        // Clearing the SAL page keeps what holds the grids together, the SAL numbers and the
        // heading row, and empties the entries. The gross had come from the 10 set at the start.
        QCOMPARE(form.Sal.cell(1, SalNumberColumn), QStringLiteral("1"));
        QCOMPARE(form.Sal.cell(1, SalDateColumn), QString());
        QCOMPARE(form.Sal.cell(1, SalGrossColumn), QString());
        QCOMPARE(form.Sums.cell(1, SumDescriptionColumn), QString());
        QCOMPARE(form.Sums.cell(0, SumDescriptionColumn), QStringLiteral("Somme e Ritenute"));
    }

    // A configuration holds captions, values, boxes and memos, not the grids; loading it
    // leaves the visibility until the next update.
    void configurationRoundTrip() {
        WorksFormState form = Filled();
        // The values are chosen to differ from a newly filled form, so that the comparison after
        // loading cannot pass on defaults. The line break in d01 and the accented letter check
        // that both survive the trip.
        Value(form, "11") = QStringLiteral("Edilstrade s.r.l.");
        Value(form, "38") = QStringLiteral("12,50");
        Value(form, "01") = QStringLiteral("Comune di Forlì\nUfficio tecnico");
        Caption(form, "06") = QStringLiteral("[...]");
        Caption(form, "12") = QStringLiteral("Partita IVA");
        form.JobNote = QStringLiteral("Lotto 2");
        form.RoundingStepText = QStringLiteral("5,00");
        form.Increase = false;
        form.ShowRounding = true;
        form.Signer = SignerChiefEngineer;
        form.DateSpanUnit = SpanInMonths;
        form.Notes = QStringLiteral("nota 1\nnota 2");
        // Typed into a grid to prove that it does not travel: the loaded form has to show this
        // cell blank.
        form.Acts.setCell(1, ActNumRepColumn, QStringLiteral("77"));
        const QStringList lines = WorksConfigurationLines(form);
        QCOMPARE(lines.at(0), QStringLiteral("0"));                       // "Riporta IVA"
        QCOMPARE(lines.at(1), QStringLiteral("1"));                       // "Riporta nel certificato"
        QCOMPARE(lines.at(3 + 10), QStringLiteral("Edilstrade s.r.l."));  // after d02 ... d10
        QCOMPARE(lines.count(QStringLiteral("ScNfilVx9Ukj")), 4);

        WorksFormState loaded = Filled();
        UpdateFieldVisibility(loaded);
        // The reader takes the lines one after another, so the order in which they were written is
        // part of the format; faulty() tells whether one of them did not read.
        ConfigSetReader reader(lines);
        ReadWorksConfiguration(loaded, reader);
        QVERIFY(!reader.faulty());
        QCOMPARE(loaded.Values, form.Values);
        QCOMPARE(loaded.Captions, form.Captions);
        QCOMPARE(loaded.JobNote, form.JobNote);
        QCOMPARE(loaded.RoundingStepText, form.RoundingStepText);
        QCOMPARE(loaded.Increase, false);
        QCOMPARE(loaded.ShowRounding, true);
        QCOMPARE(loaded.Signer, int(SignerChiefEngineer));
        QCOMPARE(loaded.DateSpanUnit, int(SpanInMonths));
        QCOMPARE(loaded.Notes, form.Notes);
        QCOMPARE(loaded.Acts.cell(1, ActNumRepColumn), QString());
        // d06 already carries the "[...]" caption here but still counts as visible, because
        // loading does not work out the visibility. It goes once UpdateFieldVisibility has run.
        QVERIFY(Visible(loaded, "06"));
        UpdateFieldVisibility(loaded);
        QVERIFY(!Visible(loaded, "06"));

        // A bad index is reported with the file's name.
        QStringList bad = lines;
        // The parts of the sum are the blocks of lines that come before; together they give 130,
        // the line with the unit of the date spans. If the number of lines in a block changes, the
        // sum has to change with it, or the bad word lands on another value.
        bad[3 + 44 + 1 + 15 + 1 + 3 + 61 + 2] = QStringLiteral("due");
        const QString path = folder_->path(QStringLiteral("Prova.~09"));
        // Written as UTF-8 with CRLF line ends; the values hold an accented letter, so the
        // encoding matters.
        QVERIFY(WriteFileBytes(path, bad.join(QStringLiteral("\r\n")).toUtf8()));
        // The path is given just for a request to load with this extension. A request to save, or
        // one for another extension, gets an empty path.
        SetConfigurationDialog([&](const ConfigDialogRequest& r) {
            return r.extension == QLatin1String("~09") && !r.save ? path : QString();
        });
        QVERIFY(LoadWorksDataConfiguration(loaded));
        // The form held months from the load above. The unreadable unit falls back to days and
        // does not keep that value, while the load as a whole still succeeds and one message names
        // the file.
        QCOMPARE(loaded.DateSpanUnit, int(SpanInDays));
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Dati numerici errati: Prova.~09"});
    }

    // The estimating side: the bill's data, three pages, BookFile back afterwards; "OK"
    // writes the bill's file only.
    void estimatingSideWorksOnTheBill() {
        // Both files are set, so a mix-up between them would show: the book must be neither
        // written nor left replaced.
        BookFile = folder_->path(QStringLiteral("libretto"));
        BillFile = folder_->path(QStringLiteral("computo"));
        QStringList pages;
        QString caption;
        QString bookWhileShown;
        const bool result = RunWindow(WorksDataEstimatingSide, [&](WorksFormState& form) {
            // Goes through the pages from first to last and asks about each in the form's own
            // mode, so the list shows both which pages this side has and their order.
            for (int p = GeneralPage; p <= NotesPage; ++p)
                if (WorksDataPageShown(p, form.Mode)) pages << WorksDataPageCaption(p);
            caption = form.Caption;
            bookWhileShown = BookFile;
            Value(form, "18") = QStringLiteral("Lavori di manutenzione\nstrada comunale");
            // The rows of this grid match the list directly: row 0 is CustomFields[0], unlike the
            // SAL grid, where row 0 is the heading.
            form.Custom.setCell(0, CustomValueColumn, QStringLiteral("valore"));
            return ConfirmWorksDataForm(form);
        });
        QVERIFY(result);
        QCOMPARE(pages, (QStringList{"Generali", "Personalizzabili", "Appunti"}));
        QCOMPARE(caption, QStringLiteral("Dati ") + DisplayFileName(BillFile));
        // While the window is open BookFile points at the bill, so code that works on BookFile
        // reads and saves the bill's data. It has to be put back afterwards, which the next check
        // confirms.
        QCOMPARE(bookWhileShown, BillFile);
        QCOMPARE(BookFile, folder_->path(QStringLiteral("libretto")));
        QVERIFY(QFileInfo::exists(WorksDataPath(BillFile)));
        QVERIFY(!QFileInfo::exists(WorksDataPath(BookFile)));
        // Loads by name from the bill's file, because BookFile is the book again by now.
        QVERIFY(LoadWorksDataFile(BillFile));
        QCOMPARE(WorksPage.value(u"18"), QStringLiteral("Lavori di manutenzione\nstrada comunale"));
        QCOMPARE(WorksPage.CustomFields[0].Value, QStringLiteral("valore"));
    }

    // "Annulla" leaves the data in memory as they were before the window opened, and "Copia
    // da" takes the other job only on "OK".
    void cancelAndCopy() {
        // The other job is saved to disk and the memory is then reset, so anything of it seen
        // later must have been read from its file.
        const QString other = folder_->path(QStringLiteral("altro"));
        BookFile = other;
        SalTable[7].TotSAL2 = 700;
        WorksPage.value(u"11") = QStringLiteral("Altra impresa");
        QVERIFY(SaveWorksData());
        ResetWorksData();

        BookFile = folder_->path(QStringLiteral("lavoro"));
        SalTable[1].TotSAL2 = 100;  // in memory only
        // Taken with a value that no file holds. If cancelling restored the data by reading a
        // file, the 100 would be lost and the comparison would fail.
        const WorksDataSnapshot before = TakeWorksData();
        // The cancelled run comes first, because the confirmed one replaces the data in memory and
        // the snapshot would no longer match. It also shows that cancelling leaves nothing behind
        // that could disturb a second opening.
        for (bool confirm : {false, true}) {
            // The dialog gives the name with its extension, while BookFile is kept without one.
            dialogs_->openFiles.enqueue(other + QStringLiteral(".L6d"));
            QStringList seen;
            const bool result = RunWindow(WorksDataAccountingSide, [&](WorksFormState& form) {
                // The four texts gathered after the copy are its result, two values from the form
                // and the amount in memory. The form shows the other job's 700 while SalTable
                // still holds 0.
                const bool copied = CopyWorksDataFromBook(form);
                // Copied into the window only.
                seen << QString::number(copied) << Value(form, "11") << form.Sal.cell(7, SalGrossColumn)
                     << QString::number(SalTable[7].TotSAL2);
                // With confirm false the right-hand side is not run, so the function returns false
                // as "Annulla" would.
                return confirm && ConfirmWorksDataForm(form);
            });
            QCOMPARE(seen, (QStringList{"1", "Altra impresa", Amount(700), "0"}));
            QCOMPARE(result, confirm);
            if (!confirm) QVERIFY(TakeWorksData() == before);
        }
        QCOMPARE(dialogs_->fileRequests.at(0).filter, QStringLiteral("Libretto delle Misure|*.L6d"));
        // BookFile is "lavoro" here, so this reads what "OK" saved under the current job: the
        // copied data, in its own file.
        QVERIFY(LoadWorksData());
        QCOMPARE(SalTable[7].TotSAL2, 700.0);
        QCOMPARE(WorksPage.value(u"11"), QStringLiteral("Altra impresa"));

        // A book without works data: nothing to copy, the window unchanged.
        WorksFormState form = Filled();
        Value(form, "11") = QStringLiteral("mia");
        // No files were written under this name, so the copy has nothing to read and returns
        // false; the text typed in d11 stays.
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("nessuno.L6d")));
        QVERIFY(!CopyWorksDataFromBook(form));
        QCOMPARE(Value(form, "11"), QStringLiteral("mia"));
    }

    // "Riporta intestazione" shows only with a header line, and copies them up to the last
    // one filled.
    void userHeaderLines() {
        BookFile = folder_->path(QStringLiteral("lavoro"));
        // Starts as true so that the false expected below has to come from the window function
        // having run.
        bool shown = true;
        RunWindow(WorksDataAccountingSide, [&](WorksFormState& form) {
            shown = form.HeaderButtonShown;
            return false;
        });
        QVERIFY(!shown);
        // The lines include an empty one in the middle and a last one made of a blank. The middle
        // one is kept, as a filled line follows it; the last counts as not filled and is dropped,
        // which gives two line breaks in a row and none at the end.
        Settings.UserHeaderLines = {QStringLiteral("Studio Tecnico Bianchi"), QString(),
                                    QStringLiteral("Cesena"), QStringLiteral(" ")};
        QString copied;
        RunWindow(WorksDataAccountingSide, [&](WorksFormState& form) {
            shown = form.HeaderButtonShown;
            // Called inside the window function, and the result is copied out before the form is
            // gone; returning false closes the window without saving.
            CopyUserHeaderLines(form);
            copied = Value(form, "01");
            return false;
        });
        QVERIFY(shown);
        QCOMPARE(copied, QStringLiteral("Studio Tecnico Bianchi\n\nCesena"));
    }

    // A current book is taken as it is, even without its files; without one the user is asked.
    void ensureMeasurementBookOpen() {
        // No file exists under this name, yet the book is accepted and no file dialog opens: what
        // counts is that BookFile is not empty.
        BookFile = folder_->path(QStringLiteral("manca"));
        QVERIFY(EnsureMeasurementBookOpen());
        QCOMPARE(dialogs_->fileRequests.size(), 0);
        BookFile.clear();
        // No file is queued, so the dialog opens and gives no choice, and the call returns false.
        // The request is still recorded, which makes its title available below.
        QVERIFY(!EnsureMeasurementBookOpen());
        QCOMPARE(dialogs_->fileRequests.size(), 1);
        QCOMPARE(dialogs_->fileRequests.at(0).title, QStringLiteral("Libretto da aprire"));
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("nuovo.L6d")));
        QVERIFY(EnsureMeasurementBookOpen());
        // The extension is taken off the chosen file before it becomes the current book.
        QCOMPARE(BookFile, folder_->path(QStringLiteral("nuovo")));
        // Without a book nothing opens.
        BookFile.clear();
        // No function was set in place of the window, so the refusal has to come before the window
        // would open; all the user gets is the message.
        QVERIFY(!ShowWorksDataForm(WorksDataAccountingSide));
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Nessun libretto delle misure aperto"});
    }
};

QUIB_TEST_MAIN(TestWorksDataForm)
#include "tst_works_data_form.moc"
