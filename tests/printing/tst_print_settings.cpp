// The print-settings dialogs of the bill's documents without their window: what a layout
// shows and how it is stored back, the D and L files of each mode and button, the named
// configurations with their golden file, the notes page and the pickers' mappings.
#include "core/config_sets.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "prints/accounting_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The layout the golden configuration was written from (tests/data/golden_print_config.py).
void ScenarioLayout() {
    // The kind goes first because the title set further down is held per kind. A caller that wants
    // another kind changes it after this function returns and sets the title again, as the two
    // other golden tests do.
    PrintDocumentKind = 0;
    SetDefaultPrintLayout();
    PrintLayoutRecord& l = PrintLayout;
    // The values are picked so that mixed-up fields show in the golden files: the widths run from
    // 21 to 29, the margins from 11 to 14, and no two bytes of the four colours are alike.
    // Changing a value here means writing the golden files anew.
    l.ShortDescription = false;
    l.LimitDescriptionLines = true;
    l.DescriptionMaxLines = 43;
    Settings.PrintArticleCodeInUse = 2;
    l.ItemRangeOn = true;
    l.ItemFrom = 41;
    l.ItemTo = 42;
    l.SortOrder = 3;
    l.NewProgressiveNumber = true;
    l.SortAscending = false;
    l.Justified = false;
    l.ColumnPrintFlags = {false, true, true, false, true, true, false, true, true};
    // Even items are on and odd ones off, so a shift by one item shows. configurationAcrossKinds
    // counts on the first four being on, off, on, off.
    for (std::size_t i = 0; i < 13; ++i) l.OptionFlags[i] = i % 2 == 0;  // the items of kind 0
    l.PageNumberPosition = 2;
    l.FirstPageNumber = 31;
    l.ColourPrint = false;
    l.LabelColour = 0x010203;
    l.RuleColour = 0x040506;
    l.NegativeColour = 0x070809;
    l.HighlightColour = 0x0A0B0C;
    l.NotesPosition = 1;
    l.NotesOnNewPage = false;
    l.ColumnPercents = {21, 22, 23, 24, 25, 26, 27, 28, 29};
    l.FitColumnsToFont = false;
    l.RuleThickness = 4;
    l.LineSpacingFactor = 1.5;
    l.LeftMarginPercent = 11;
    l.RightMarginPercent = 12;
    l.TopMarginPercent = 13;
    l.BottomMarginPercent = 14;
    l.EndSignatures = {"F1", "F2", "F3", "F4", "F5", "F6"};
    l.PrintEndSignatures = true;
    l.PageSignatures = {"P1", "P2", "P3"};
    l.PrintPageSignatures = true;
    // The euro sign here and the accented letter in the place are not ASCII, so the byte
    // comparisons also cover how text is encoded in the file.
    SetPrintTitle(QStringLiteral("Perizia € 2024"));
    l.PrintTitle = false;
    l.PrintPlace = QStringLiteral("Forlì");
    l.PrintDate = QStringLiteral("01/02/2024");
    l.PrintPlaceDate = true;
    l.CategoryLevel = 3;
    l.SummaryOnNewPage = false;
    l.TotalInLire = true;
    l.HighlightLumpSum = true;
    l.LumpSumOnNewPage = true;
    l.PrintWorkNotes = false;
}

// Adapts the form to PrintDocumentKind first, then fills it from PrintLayout, so both globals must
// be set before the call. Showing is not read-only: an empty date in the layout becomes today's,
// and some values out of range are reduced in the layout itself, as reductions checks.
PrintSettingsForm ShownForm(PrintSettingsDialog dialog) {
    PrintSettingsForm form;
    form.Dialog = dialog;
    AdaptDialogToKind(form);
    ShowLayoutInDialog(form);
    return form;
}

QStringList FileLines(const QString& path) {
    QStringList lines;
    if (!ReadLineFile(path, lines)) return {QStringLiteral("<none>")};
    return lines;
}

// Records what the engine was asked to do.
struct EngineCalls {
    // One entry for each call of the estimate engine, true for a preview and false for a print.
    // Comparing the whole list therefore checks the number of calls as well as their kind.
    QList<bool> previews;
    QStringList layoutAtStart;  // the L layout file's lines when the engine started
    QStringList notesAtStart;
    QList<bool> accountingPreviews;  // the same, from the accounting engine
    // The runner captures this object's address, so the object must stay where it was built and
    // live until the runner is taken down. The accounting engine is left alone until
    // watchAccounting is called.
    EngineCalls() {
        SetEstimatePrintRunner([this](bool preview) {
            previews << preview;
            // The files are read during the call and not after it, because what matters is that
            // the L layout and notes are already on disk when the engine starts.
            layoutAtStart = FileLines(PrintLayoutFilePath(LayoutTarget::L));
            notesAtStart = FileLines(PrintNotesFilePath(LayoutTarget::L));
        });
    }
    // Records the accounting engine's calls too.
    void watchAccounting() {
        // The calls go to a list of their own, so a test can tell which engine ran, but the file
        // lines share the same two fields as the estimate engine. Those fields hold the state at
        // the latest call of either engine.
        SetAccountingPrintRunner([this](bool preview) {
            accountingPreviews << preview;
            layoutAtStart = FileLines(PrintLayoutFilePath(LayoutTarget::L));
            notesAtStart = FileLines(PrintNotesFilePath(LayoutTarget::L));
        });
    }
    // Both runners are removed, since each may hold a pointer to this object. This also runs when
    // a failed check leaves the test early.
    ~EngineCalls() {
        SetEstimatePrintRunner(nullptr);
        SetAccountingPrintRunner(nullptr);
    }
};

// The D files of kind 0 with a margin and notes of their own.
void WriteDefaults() {
    // Leaves kind 0 and the changed layout in the globals as well as in the files, so a test that
    // needs another kind must set it after this call.
    PrintDocumentKind = 0;
    SetDefaultPrintLayout();
    PrintLayout.LeftMarginPercent = 17;
    PrintLayout.PrintDate = QStringLiteral("03/04/2023");
    // A failed QVERIFY returns from this helper and not from the test that called it. The test is
    // marked as failed but carries on with whatever files were written.
    QVERIFY(SavePrintLayout(LayoutTarget::D));
    QVERIFY(SaveDialogNotes(LayoutTarget::D, {QStringLiteral("Nota D")}));
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending. The init and cleanup slots run around every
// row, so rows don't see each other's globals.
class TestPrintSettings : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        // The window and dialog callbacks set by the tests capture local variables by reference.
        // They are dropped here, even after a failed check, so that no later test calls into
        // variables that are gone.
        SetPrintSettingsWindow(nullptr);
        SetEstimatePrintRunner(nullptr);
        SetConfigurationDialog(nullptr);
    }

    // The order matters because a configuration file stores its control values by position:
    // configurationFaults uses a name's index in this list as its line in the file. A control
    // added or renamed shifts the lines after it, and configurations already saved would be read
    // into the wrong controls.
    void controlOrder() {
        // Sorted as text with "_" before the digits.
        QStringList cmet = {"CheckBox1"};
        // Text order puts 10 to 16 between 1 and 2, because "1" sorts before "2" whatever follows
        // it. That is why each numbered group is built from two loops.
        for (int i = 10; i <= 16; ++i) cmet << QStringLiteral("CheckBox%1").arg(i);
        for (int i = 2; i <= 9; ++i) cmet << QStringLiteral("CheckBox%1").arg(i);
        cmet << "CheckListBox1" << "CheckListBox2" << "ComboBox1" << "ComboBox10" << "ComboBox11";
        for (int i = 2; i <= 9; ++i) cmet << QStringLiteral("ComboBox%1").arg(i);
        cmet << "Edit1" << "Edit2" << "Panel2" << "Panel3" << "Panel4" << "Panel6" << "RadioButton1"
             << "RadioButton10" << "RadioButton11";
        for (int i = 2; i <= 9; ++i) cmet << QStringLiteral("RadioButton%1").arg(i);
        cmet << "RadioGroup1" << "RadioGroup2" << "RadioGroup3" << "SpinEdit1";
        for (int i = 10; i <= 19; ++i) cmet << QStringLiteral("SpinEdit%1").arg(i);
        cmet << "SpinEdit2" << "SpinEdit3";
        // There is no SpinEdit4 in this dialog, so the loop starts at 5. The list below has
        // SpinEdit4 but lacks 5, 6 and 7.
        for (int i = 5; i <= 9; ++i) cmet << QStringLiteral("SpinEdit%1").arg(i);
        QCOMPARE(PrintSettingsControlNames(PrintSettingsDialog::Cmet), cmet);
        // 16 check boxes, 2 check lists, 11 combo boxes, 2 edits, 4 panels, 11 radio buttons, 3
        // radio groups and 18 spin edits make 67.
        QCOMPARE(cmet.size(), 67);

        QStringList lcat = {"CheckBox1"};
        for (int i = 10; i <= 16; ++i) lcat << QStringLiteral("CheckBox%1").arg(i);
        for (int i = 2; i <= 9; ++i) lcat << QStringLiteral("CheckBox%1").arg(i);
        lcat << "CheckListBox1" << "ComboBox1" << "ComboBox10" << "ComboBox11";
        for (int i = 2; i <= 9; ++i) lcat << QStringLiteral("ComboBox%1").arg(i);
        lcat << "Edit1" << "Edit2" << "Panel2" << "Panel3" << "Panel5" << "RadioButton1" << "RadioButton10"
             << "RadioButton11";
        for (int i = 2; i <= 9; ++i) lcat << QStringLiteral("RadioButton%1").arg(i);
        lcat << "RadioGroup1" << "RadioGroup2";
        // These six have the underscore, which sorts before the digits, so SpinEdit_1 comes ahead
        // of SpinEdit1.
        for (int i = 1; i <= 6; ++i) lcat << QStringLiteral("SpinEdit_%1").arg(i);
        lcat << "SpinEdit1" << "SpinEdit10" << "SpinEdit11" << "SpinEdit12" << "SpinEdit13" << "SpinEdit2"
             << "SpinEdit3" << "SpinEdit4" << "SpinEdit8" << "SpinEdit9";
        QCOMPARE(PrintSettingsControlNames(PrintSettingsDialog::Lcat), lcat);
    }

    // The "~04" file of a shown layout, byte for byte, and read back into the controls.
    void goldenConfiguration() {
        TempProgramFolder folder;
        ScenarioLayout();
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        // The middle line holds nothing but blanks. It is read back as an empty line and not
        // dropped, so the notes keep their three lines.
        form.Notes = {QStringLiteral("Prima riga"), QStringLiteral("  "), QStringLiteral("Ultima è qui")};
        const QString path = folder.path(QStringLiteral("Prova.~04"));
        QVERIFY(SaveNamedPrintSettings(form, path));
        // Bytes are compared rather than lines, so line ends and encoding count too.
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("golden_print_config.~04"))));

        // Read into a dialog showing the defaults: the controls take the file's values, the
        // layout is untouched until stored.
        const PrintLayoutRecord scenario = PrintLayout;
        // The article code lives in Settings and not in the layout record, so copying PrintLayout
        // doesn't cover it. It is kept, changed and checked on its own.
        const int scenarioCode = Settings.PrintArticleCodeInUse;
        SetDefaultPrintLayout();
        Settings.PrintArticleCodeInUse = 1;
        PrintSettingsForm other = ShownForm(PrintSettingsDialog::Cmet);
        // Copied after the form is shown, because showing can change the layout by itself, for
        // instance by filling in an empty date. Copied earlier, it would blame the loading for
        // that change.
        const PrintLayoutRecord before = PrintLayout;
        QVERIFY(LoadNamedPrintSettings(other, FixturePath(QStringLiteral("golden_print_config.~04"))));
        QVERIFY(PrintLayout == before);
        QCOMPARE(other.Notes, QStringList({"Prima riga", "", "Ultima è qui"}));
        StoreDialogInLayout(other);
        // PrintLayoutLines works on the global layout. The lines of the loaded values are taken
        // first, then the scenario is put back and its lines are taken for comparison, so a
        // difference is reported as a line of the layout file.
        const QStringList stored = PrintLayoutLines();
        PrintLayout = scenario;
        QCOMPARE(stored, PrintLayoutLines());
        QCOMPARE(Settings.PrintArticleCodeInUse, scenarioCode);
    }

    // The recaps' "~06" file: its own control names over the same layout, the thickness
    // shown reduced.
    void goldenSummaryConfiguration() {
        TempProgramFolder folder;
        ScenarioLayout();
        // Must follow ScenarioLayout, which sets kind 0. The rest of the scenario stays in
        // PrintLayout, so the recap file is written from the same values as the bill's.
        PrintDocumentKind = 9;
        SetPrintTitle(QStringLiteral("Perizia € 2024"));  // the title is the kind's
        PrintLayout.RuleThickness = 25;
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Riep);
        QCOMPARE(form.Caption, QStringLiteral("Stampa Riepilogo x Categorie"));
        form.Notes = {QStringLiteral("Prima riga"), QStringLiteral("  "), QStringLiteral("Ultima è qui")};
        const QString path = folder.path(QStringLiteral("Prova.~06"));
        QVERIFY(SaveNamedPrintSettings(form, path));
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("golden_print_config.~06"))));

        // Read back over the defaults and stored: the four widths shown come back, the five
        // hidden keep the defaults' values.
        SetDefaultPrintLayout();
        const PrintLayoutRecord defaults = PrintLayout;
        PrintSettingsForm other = ShownForm(PrintSettingsDialog::Riep);
        QVERIFY(LoadNamedPrintSettings(other, path));
        StoreDialogInLayout(other);
        // Only widths 0, 1, 7 and 8 are shown for this kind, so they take 21, 22, 28 and 29 from
        // the file. Widths 2 to 6 stay as SetDefaultPrintLayout left them.
        const std::array<int, 9> expected = {21, 22, defaults.ColumnPercents[2], defaults.ColumnPercents[3],
                                             defaults.ColumnPercents[4], defaults.ColumnPercents[5],
                                             defaults.ColumnPercents[6], 28, 29};
        QCOMPARE(PrintLayout.ColumnPercents, expected);
        QCOMPARE(PrintLayout.NegativeColour, 0x070809);
        QCOMPARE(PrintLayout.SortOrder, 3);
        // This dialog doesn't hand the highlight colour back, so the default survives although the
        // scenario had a colour of its own. The negative colour above does make the trip.
        QCOMPARE(PrintLayout.HighlightColour, defaults.HighlightColour);
        QCOMPARE(other.Notes, QStringList({"Prima riga", "", "Ultima è qui"}));
    }

    // The accounting dialog's "~07" file: its own control names, the thickness shown reduced;
    // read back and stored, the thickness goes in reduced and the hidden widths keep theirs.
    void goldenBookConfiguration() {
        TempProgramFolder folder;
        ScenarioLayout();
        PrintDocumentKind = 33;
        SetPrintTitle(QStringLiteral("Perizia € 2024"));
        PrintLayout.RuleThickness = 25;
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Lmis);
        QCOMPARE(form.Caption, QStringLiteral("Stampa Registro di Contabilità - ") + DisplayFileName(BookFile));
        form.Notes = {QStringLiteral("Prima riga"), QStringLiteral("  "), QStringLiteral("Ultima è qui")};
        const QString path = folder.path(QStringLiteral("Prova.~07"));
        QVERIFY(SaveNamedPrintSettings(form, path));
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("golden_print_config.~07"))));

        SetDefaultPrintLayout();
        PrintSettingsForm other = ShownForm(PrintSettingsDialog::Lmis);
        QVERIFY(LoadNamedPrintSettings(other, path));
        // 46 is stored as 4, the same result as for 25, which lies 21 below it. A value held to an
        // upper limit would not come out this low.
        other.Thickness = 46;  // as typed: stored reduced
        StoreDialogInLayout(other);
        QCOMPARE(PrintLayout.RuleThickness, 4);
        // Kind 33 shows all nine widths, so every one comes from the file and none is left at its
        // default.
        QCOMPARE(PrintLayout.ColumnPercents, (std::array<int, 9>{21, 22, 23, 24, 25, 26, 27, 28, 29}));
        QCOMPARE(PrintLayout.CategoryLevel, 3);
        QCOMPARE(PrintLayout.NegativeColour, 0x070809);
        QCOMPARE(other.Notes, QStringList({"Prima riga", "", "Ultima è qui"}));

        // The SAL hides widths 2, 6, 7 and 8: they keep what the layout held.
        PrintDocumentKind = 31;
        SetDefaultPrintLayout();
        const PrintLayoutRecord defaults = PrintLayout;
        PrintSettingsForm sal = ShownForm(PrintSettingsDialog::Lmis);
        // All nine widths of the form are filled, the hidden ones too, so the check proves that
        // storing skips the hidden widths rather than finding them unchanged.
        sal.Widths = {21, 22, 23, 24, 25, 26, 27, 28, 29};
        StoreDialogInLayout(sal);
        QCOMPARE(PrintLayout.ColumnPercents,
                 (std::array<int, 9>{21, 22, defaults.ColumnPercents[2], 24, 25, 26, defaults.ColumnPercents[6],
                                     defaults.ColumnPercents[7], defaults.ColumnPercents[8]}));
    }

    // What each accounting kind shows: caption, lists and widths.
    void bookDialogKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("shown");  // the width numbers shown, "1" or "0" each
        QTest::newRow("book") << 30 << QStringLiteral("Stampa Libretto delle Misure - ") << 9 << 12 << "111111111";
        // In each of these rows the number of ones equals the number of column ticks: "110111000"
        // has five for the SAL and "110111100" six for the summary. Character i stands for width
        // i, counted from 0. The register is the one kind here with 13 options.
        QTest::newRow("SAL") << 31 << QStringLiteral("Stampa S.A.L. - ") << 5 << 12 << "110111000";
        QTest::newRow("register") << 33 << QStringLiteral("Stampa Registro di Contabilità - ") << 9 << 13
                                  << "111111111";
        QTest::newRow("summary") << 34 << QStringLiteral("Stampa Sommario del Registro di Cont. - ") << 6 << 12
                                 << "110111100";
    }
    void bookDialogKinds() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, columns);
        QFETCH(int, options);
        QFETCH(QString, shown);
        TempProgramFolder folder;
        PrintDocumentKind = kind;
        QCOMPARE(PrintSettingsDialogOf(kind), PrintSettingsDialog::Lmis);
        SetDefaultPrintLayout();
        const PrintSettingsForm form = ShownForm(PrintSettingsDialog::Lmis);
        QCOMPARE(form.Caption, caption + DisplayFileName(BookFile));
        QCOMPARE(form.ColumnItems.size(), columns);
        QCOMPARE(form.OptionItems.size(), options);
        QCOMPARE(form.OptionItems.last(), QStringLiteral("\"sommano\" a corpo"));
        QCOMPARE(form.SortItems.last(), QStringLiteral("data Registro"));
        // The flags are joined into one string so that a failure prints the whole pattern at once
        // and not just the first width that differs.
        QString widths;
        for (bool w : form.WidthShown) widths += w ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(widths, shown);
    }

    // ShowSummaryPrintSettings: the engine argument picks the engine of every mode.
    void summaryEngines_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("engine");
        QTest::addColumn<int>("kind");
        // The kinds vary along with the engine, but the boolean argument is what decides: true
        // must reach the bill engine and false the accounting one. Both edit rows matter because
        // there the engine starts from a button and not from the mode.
        QTest::newRow("bill engine, preview") << int(PrintSettingsPreview) << true << 10;
        QTest::newRow("accounting engine, print") << int(PrintSettingsPrint) << false << 37;
        QTest::newRow("bill engine, edit") << int(PrintSettingsEdit) << true << 11;
        QTest::newRow("accounting engine, edit") << int(PrintSettingsEdit) << false << 36;
    }
    void summaryEngines() {
        QFETCH(int, mode);
        QFETCH(bool, engine);
        QFETCH(int, kind);
        TempProgramFolder folder;
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        // Gives the preview and print modes, which skip the dialog, a D layout to copy into the L
        // files.
        QVERIFY(SavePrintLayout(LayoutTarget::D));
        QString shownCaption;
        int shownPage = -1;
        // Plays the user: it notes what was shown and presses the preview button. The preview and
        // print rows never open the window.
        SetPrintSettingsWindow([&](PrintSettingsForm& form) {
            shownCaption = form.Caption;
            shownPage = form.Dialog == PrintSettingsDialog::Riep ? 1 : 0;
            QVERIFY(PressPrintButton(form, true));
        });
        EngineCalls bill;
        QList<bool> accounting;
        // A runner of its own is used here in place of watchAccounting. It writes to a local list,
        // which is destroyed before the EngineCalls object above takes the runners down, so the
        // runner is removed by hand right after the call.
        SetAccountingPrintRunner([&](bool preview) { accounting << preview; });
        ShowSummaryPrintSettings(mode, engine);
        SetAccountingPrintRunner(nullptr);
        // True for the preview mode and also for edit, since the window above presses Anteprima.
        // Only the print mode asks for a real print.
        const QList<bool> expected{mode != PrintSettingsPrint};
        QCOMPARE(engine ? bill.previews : accounting, expected);
        QVERIFY((engine ? accounting : bill.previews).isEmpty());
        if (mode == PrintSettingsEdit) {
            QCOMPARE(shownCaption, QStringLiteral("Stampa Riepilogo x Categorie"));
            QCOMPARE(shownPage, 1);
        }
    }

    // A configuration is the controls' and not the kind's: one saved for kind 0 fills the
    // same controls with kind 8 in hand; a short list of ticks leaves the rest ticked.
    void configurationAcrossKinds() {
        TempProgramFolder folder;
        PrintDocumentKind = 8;
        SetDefaultPrintLayout();
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        QCOMPARE(form.OptionItems.size(), 4);
        QCOMPARE(form.SortItems.size(), 6);
        QVERIFY(LoadNamedPrintSettings(form, FixturePath(QStringLiteral("golden_print_config.~04"))));
        // The file was saved with 13 ticks and kind 8 has four options. The first four ticks are
        // used, on, off, on, off, and the rest are ignored.
        QCOMPARE(form.OptionTicks, QList<bool>({true, false, true, false}));
        QCOMPARE(form.Widths[0], 21);
        QCOMPARE(form.SortOrder, 3);
    }

    void configurationFaults_data() {
        QTest::addColumn<QStringList>("replace");  // control name, line
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pageChoice");
        // A number that can't be read gives one message naming the file, yet loading still
        // succeeds and the page choice is still read.
        QTest::newRow("bad number") << QStringList{"SpinEdit9", "3x"} << "Errore: Dati numerici errati: Guasta.~04" << 2;
        // RadioButton7 is the page-number button ticked in the golden file. With its line set to 0
        // no button is left on, which the form holds as -1.
        QTest::newRow("ticked button unticked") << QStringList{"RadioButton7", "0"} << QString() << -1;
        // RadioButton4 is ticked in addition to RadioButton7. The lines are taken in control
        // order, so button 7 comes later and the choice stays 2.
        QTest::newRow("two buttons ticked: the later wins")
            << QStringList{"RadioButton4", "1"} << QString() << 2;
        // 9 is past the end of the group. It falls back to the last item, index 2, without a
        // message.
        QTest::newRow("group past its items") << QStringList{"RadioGroup1", "9"} << QString() << 2;
    }
    void configurationFaults() {
        QFETCH(QStringList, replace);
        QFETCH(QString, message);
        QFETCH(int, pageChoice);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = SplitLines(ReadFileBytes(FixturePath(QStringLiteral("golden_print_config.~04"))));
        // The control's index in the name list is also its line in the file, so one line of a good
        // file can be spoilt by name. The name must be in the list: indexOf gives -1 otherwise,
        // and that is no valid index for the next line.
        const int at = PrintSettingsControlNames(PrintSettingsDialog::Cmet).indexOf(replace[0]);
        lines[at] = replace[1];
        const QString path = folder.path(QStringLiteral("Guasta.~04"));
        QVERIFY(WriteLineFile(path, lines));
        PrintDocumentKind = 0;
        SetDefaultPrintLayout();
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        QVERIFY(LoadNamedPrintSettings(form, path));
        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(form.PageNumberChoice, pageChoice);
        if (replace[0] == QLatin1String("RadioGroup1")) QCOMPARE(form.CodeChoice, 2);  // the last item
        QCOMPARE(form.Widths[8], 29);  // values after the faulty one are read all the same
        // Stored with no button ticked, the page number goes below ("Sotto").
        StoreDialogInLayout(form);
        // Holds for all four rows: three arrive here with choice 2, and the one with -1 is stored
        // as 2 as well, so "no button" never reaches the layout.
        QCOMPARE(PrintLayout.PageNumberPosition, 2);
    }

    void truncatedConfiguration() {
        TempProgramFolder folder;
        const QString path = folder.path(QStringLiteral("Corta.~04"));
        // Two control lines and nothing else. A short file is not an error: loading returns true,
        // and the old notes are cleared although the file has no notes part. Only a file that
        // isn't there, tried further down, gives false.
        QVERIFY(WriteLineFile(path, {"0", "1"}));
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        form.Notes = {QStringLiteral("vecchia")};
        QVERIFY(LoadNamedPrintSettings(form, path));
        QVERIFY(!form.LimitLines && form.PrintTitle);
        QVERIFY(form.Notes.isEmpty());
        QVERIFY(!LoadNamedPrintSettings(form, folder.path(QStringLiteral("Manca.~04"))));
        // A notes part cut before its closing line keeps its last line.
        QVERIFY(WriteLineFile(path, {"0", "ScNfilVx9Ukj", "prima", "ultima"}));
        // The notes part is found by its opening line and not by a fixed position, since here it
        // follows a single control line.
        QVERIFY(LoadNamedPrintSettings(form, path));
        QCOMPARE(form.Notes, QStringList({"prima", "ultima"}));
    }

    // What the dialog shows of stored values, and what stays in the layout.
    void reductions_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("layoutAfterShow");
        // The last two columns tell two behaviours apart. Page number, notes position and width
        // are reduced in the layout as soon as they are shown; order and thickness are reduced in
        // the form only, and the layout keeps the old value until the form is stored.
        QTest::addColumn<int>("layoutAfterStore");
        QTest::newRow("page number 4 shows Sopra") << "page" << 4 << 1 << 1 << 1;
        QTest::newRow("notes 6 show in Mezzo") << "notes" << 6 << 2 << 2 << 2;
        QTest::newRow("categories 3 stay Tutte") << "categories" << 3 << 3 << 3 << 3;
        // The numbers fit a remainder and not a limit: 6 over four orders leaves 2, where a limit
        // would give 3, the last one. In the same way 25 shows as 4 for the thickness, 21 lower,
        // and 150 as 49 for the width, 101 lower.
        QTest::newRow("order 6 of four orders") << "order" << 6 << 2 << 6 << 2;
        QTest::newRow("width 150") << "width" << 150 << 49 << 49 << 49;
        QTest::newRow("thickness 25 in the bill dialog") << "thickness" << 25 << 4 << 25 << 4;
    }
    void reductions() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, layoutAfterShow);
        QFETCH(int, layoutAfterStore);
        PrintLayoutRecord& l = PrintLayout;
        // Points into the global layout, so the same field can be read again after showing and
        // after storing. Any name not listed falls through to the thickness, so a new row needs a
        // branch here and in the matching chain for the form below.
        std::int32_t* value = field == "page"         ? &l.PageNumberPosition
                              : field == "notes"      ? &l.NotesPosition
                              : field == "categories" ? &l.CategoryLevel
                              : field == "order"      ? &l.SortOrder
                              : field == "width"      ? &l.ColumnPercents[4]
                                                      : &l.RuleThickness;
        *value = stored;
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        const int formValue = field == "page"         ? form.PageNumberChoice
                              : field == "notes"      ? form.NotesChoice
                              : field == "categories" ? form.CategoryLevel
                              : field == "order"      ? form.SortOrder
                              : field == "width"      ? form.Widths[4]
                                                      : form.Thickness;
        QCOMPARE(formValue, shown);
        QCOMPARE(*value, layoutAfterShow);
        StoreDialogInLayout(form);
        QCOMPARE(*value, layoutAfterStore);
    }

    // The list and recap dialogs store the thickness as typed and show it reduced.
    void listThicknessAsTyped_data() {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("kind");
        QTest::newRow("list") << int(PrintSettingsDialog::Lcat) << 6;
        QTest::newRow("recap") << int(PrintSettingsDialog::Riep) << 9;
    }
    void listThicknessAsTyped() {
        QFETCH(int, dialog);
        QFETCH(int, kind);
        TempProgramFolder folder;
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        PrintSettingsForm form = ShownForm(PrintSettingsDialog(dialog));
        form.Thickness = 25;
        QVERIFY(CommitPrintSettings(form, LayoutTarget::L));
        // Index 47 counts from zero, so the thickness is the 48th line of the layout file. It
        // stays 25 here, whereas storing from the bill or accounting dialog would have written 4.
        QCOMPARE(FileLines(PrintLayoutFilePath(LayoutTarget::L)).at(47), QStringLiteral("25"));
        // The reduction happens on display alone: the file gives 25 back, and the form made from
        // it shows 4.
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
        QCOMPARE(ShownForm(PrintSettingsDialog(dialog)).Thickness, 4);
    }

    void emptyDateBecomesToday() {
        TempProgramFolder folder;
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        QCOMPARE(form.Date, TodayDateText());
        // Showing the form writes the date into the layout at once, before anything is stored. The
        // print date is therefore fixed when the dialog opens.
        QCOMPARE(PrintLayout.PrintDate, TodayDateText());
        QVERIFY(CommitPrintSettings(form, LayoutTarget::L));
        QCOMPARE(FileLines(PrintLayoutFilePath(LayoutTarget::L)).at(64), TodayDateText());
    }

    void badLineSpacing() {
        ScriptedDialogs dialogs;
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        QCOMPARE(form.LineSpacingText, QStringLiteral("1,10"));
        // Text that isn't a number gives a message and leaves the factor at 1.1, but storing goes
        // on: the left margin set on the next line still reaches the layout.
        form.LineSpacingText = QStringLiteral("uno");
        form.LeftMargin = 9;
        StoreDialogInLayout(form);
        QCOMPARE(dialogs.messages(), QStringList{"Errore: interlinea errata"});
        QCOMPARE(PrintLayout.LineSpacingFactor, 1.1);
        QCOMPARE(PrintLayout.LeftMarginPercent, 9);
        // Every item of the list reads as what it shows (the first one with a point).
        for (const QString& item : LineSpacingItems()) {
            form.LineSpacingText = item;
            StoreDialogInLayout(form);
            QVERIFY2(PrintLayout.LineSpacingFactor >= 1 && PrintLayout.LineSpacingFactor <= 3.5, qPrintable(item));
        }
        // Still the one message from "uno", so no item of the list was refused. Without this check
        // an item that failed to parse would go unnoticed, because the old factor stays within the
        // range tested above.
        QCOMPARE(dialogs.messages().size(), 1);
    }

    void adaptBillDialog_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("orders");
        QTest::newRow("0") << 0 << "Stampa Computo Metrico - Strada" << 13 << 4;
        QTest::newRow("1") << 1 << "Stampa Computo con le sole quantità - Strada" << 13 << 4;
        QTest::newRow("2") << 2 << "Stampa Sommario del Computo - Strada" << 13 << 4;
        QTest::newRow("3") << 3 << "Stampa Stima Lavori - Strada" << 13 << 4;
        // The comparison puts the compared bill in the caption with its whole path, while the bill
        // in hand appears under its display name. This kind also has 4 options instead of 13 and
        // six orders instead of four.
        QTest::newRow("8") << 8 << "Dati Stampa Quadro comparativo - Strada - /lavori/Variante.c6d" << 4 << 6;
    }
    void adaptBillDialog() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, options);
        QFETCH(int, orders);
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        CompareBillFile = QStringLiteral("/lavori/Variante.c6d");
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        const PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        // "Strada" in the rows is a placeholder for whatever DisplayFileName makes of the bill's
        // path, so the rows don't depend on how that name is built.
        QCOMPARE(form.Caption, caption.replace(QStringLiteral("Strada"), DisplayFileName(BillFile)));
        QCOMPARE(form.OptionItems.size(), options);
        QCOMPARE(form.OptionTicks.size(), options);
        QCOMPARE(form.SortItems.size(), orders);
        QCOMPARE(form.ColumnTicks.size(), 9);
        QCOMPARE(form.WidthLabels[8], kind == 8 ? QStringLiteral("Imp dif. pos") : QStringLiteral("Importo"));
        QCOMPARE(form.Title, PrintKindTitleOf(kind));
    }

    void adaptListDialog_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("thirdLabel");
        QTest::addColumn<int>("orders");
        QTest::newRow("4") << 4 << "Stampa Elenco Prezzi - Strada" << "Prezzo" << 4;
        QTest::newRow("5") << 5 << "Stampa Elenco Descrittivo - Strada" << "Prezzo" << 4;
        QTest::newRow("6") << 6 << "Stampa Lista Categorie - Strada" << "Importo" << 7;
        QTest::newRow("7") << 7 << "Stampa Stima Categorie - Strada" << "Importo" << 7;
    }
    void adaptListDialog() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, thirdLabel);
        QFETCH(int, orders);
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Lcat);
        QCOMPARE(form.Caption, caption.replace(QStringLiteral("Strada"), DisplayFileName(BillFile)));
        QCOMPARE(form.SortItems.size(), orders);
        QVERIFY(form.ColumnItems.isEmpty());
        // Kinds 4 and 5 have nine options, kinds 6 and 7 have eight.
        QCOMPARE(form.OptionTicks.size(), kind < 6 ? 9 : 8);
        QCOMPARE(form.WidthLabels[2], thirdLabel);
        QVERIFY(form.WidthShown[2] && !form.WidthShown[3]);
        // The wide list relabels at once, six widths.
        form.TotalInLire = true;
        // Setting the field changes nothing by itself; the labels and the shown widths follow when
        // this is called. In this dialog TotalInLire turns on the wide list, which goes from three
        // widths to six.
        UpdateListWidthLabels(form);
        QCOMPARE(form.WidthLabels[1], QStringLiteral("Unità di misura"));
        QVERIFY(form.WidthShown[5] && !form.WidthShown[6]);
        // The widths it does not show and the fields it lacks keep their values.
        PrintLayout.ColumnPercents[7] = 77;
        // Values no shown control could have given, so if storing touched these fields the change
        // would be seen. The same goes for width 7, where the form holds 1 and the layout 77.
        PrintLayout.CategoryLevel = 9;
        PrintLayout.NegativeColour = 5;
        form.Widths[7] = 1;
        StoreDialogInLayout(form);
        QCOMPARE(PrintLayout.ColumnPercents[7], 77);
        QCOMPARE(PrintLayout.CategoryLevel, 9);
        QCOMPARE(PrintLayout.NegativeColour, 5);
        QVERIFY(PrintLayout.TotalInLire);
    }

    void restoreInitial() {
        TempProgramFolder folder;
        PrintDocumentKind = 8;
        SetDefaultPrintLayout();
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        form.Widths.fill(50);
        form.Notes = {QStringLiteral("resta")};
        // Stored first so that the layout holds the 50s as well. The widths that come back must
        // then be the initial ones of kind 8 and not a fresh copy of the layout.
        StoreDialogInLayout(form);
        RestoreInitialConfiguration(form);
        QCOMPARE(form.Widths, (std::array<int, 9>{3, 9, 9, 9, 9, 12, 12, 12, 12}));
        QCOMPARE(form.Notes, QStringList{"resta"});
        // Restoring changes the form but writes no D file, so the defaults on disk change only
        // when the user saves the configuration.
        QVERIFY(!QFileInfo::exists(PrintLayoutFilePath(LayoutTarget::D)));
    }

    void dependentStates() {
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Cmet);
        // The states are worked out from the form at each call and are not kept, so they must be
        // asked for again after a field changes, as below.
        PrintSettingsStates s = DependentStates(form);
        QVERIFY(!s.maxLinesEnabled && !s.itemRangeEnabled && s.firstPageEnabled && !s.lumpSumPageShown);
        form.LimitLines = true;
        form.ItemRangeChoice = 1;
        // Choice 0 turns the first page number off. The form as first shown has another choice,
        // which is why the field was enabled above.
        form.PageNumberChoice = 0;
        form.HighlightLumpSum = true;
        s = DependentStates(form);
        QVERIFY(s.maxLinesEnabled && s.itemRangeEnabled && !s.firstPageEnabled && s.lumpSumPageShown);
    }

    // Modes 2 and 3 never show the dialog: the D files become the L files, then the engine.
    void directModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("notes");  // D notes to carry over; none erases the old L notes
        QTest::newRow("preview") << int(PrintSettingsPreview) << 0 << true;
        QTest::newRow("print") << int(PrintSettingsPrint) << 3 << true;
        QTest::newRow("list preview") << int(PrintSettingsPreview) << 6 << true;
        QTest::newRow("book preview") << int(PrintSettingsPreview) << 30 << true;
        // With no D notes, the L notes of an earlier print must go, or they would be printed with
        // this document.
        QTest::newRow("book print, no D notes") << int(PrintSettingsPrint) << 30 << false;
        QTest::newRow("SAL preview") << int(PrintSettingsPreview) << 31 << true;
        QTest::newRow("SAL print") << int(PrintSettingsPrint) << 31 << true;
        QTest::newRow("register preview") << int(PrintSettingsPreview) << 33 << true;
        QTest::newRow("register print") << int(PrintSettingsPrint) << 33 << true;
        QTest::newRow("register summary preview") << int(PrintSettingsPreview) << 34 << true;
        QTest::newRow("register summary print, no D notes") << int(PrintSettingsPrint) << 34 << false;
    }
    void directModes() {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(bool, notes);
        TempProgramFolder folder;
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        PrintLayout.LeftMarginPercent = 17;
        QVERIFY(SavePrintLayout(LayoutTarget::D));
        if (notes) QVERIFY(SaveDialogNotes(LayoutTarget::D, {QStringLiteral("Nota D")}));
        // An older print in hand, replaced whole.
        QVERIFY(WriteLineFile(PrintLayoutFilePath(LayoutTarget::L), {"old"}));
        // Two lines against the one line of the D notes, so a file that was overwritten in part
        // would leave "second" behind.
        QVERIFY(WriteLineFile(PrintNotesFilePath(LayoutTarget::L), {"old notes", "second"}));
        bool shown = false;
        SetPrintSettingsWindow([&](PrintSettingsForm&) { shown = true; });
        EngineCalls engine;
        engine.watchAccounting();
        // The rows are routed by kind: 0 to 3 go to the bill's dialog, 4 to 29 to the list dialog
        // and 30 upwards to the accounting one. A recap kind such as 9 would land in the list
        // branch, so recaps are tested in summaryEngines instead.
        if (kind < 4)
            ShowEstimatePrintSettings(mode);
        else if (kind < 30)
            ShowListPrintSettings(mode);
        else
            ShowAccountingPrintSettings(mode);
        QVERIFY(!shown);
        QCOMPARE(kind < 30 ? engine.previews : engine.accountingPreviews, QList<bool>{mode == PrintSettingsPreview});
        QVERIFY((kind < 30 ? engine.accountingPreviews : engine.previews).isEmpty());
        QCOMPARE(engine.layoutAtStart, FileLines(PrintLayoutFilePath(LayoutTarget::D)));
        QCOMPARE(engine.layoutAtStart.at(0), QStringLiteral("17"));
        QCOMPARE(engine.notesAtStart, notes ? QStringList{"Nota D"} : QStringList{"<none>"});
        QCOMPARE(ReadFileBytes(PrintLayoutFilePath(LayoutTarget::L)), ReadFileBytes(PrintLayoutFilePath(LayoutTarget::D)));
        QCOMPARE(QFileInfo::exists(PrintNotesFilePath(LayoutTarget::L)), notes);
        if (notes)
            QCOMPARE(ReadFileBytes(PrintNotesFilePath(LayoutTarget::L)), ReadFileBytes(PrintNotesFilePath(LayoutTarget::D)));
    }

    // Edit mode: what each way of closing the dialog leaves in the files.
    void editMode_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("Anteprima") << "preview";
        QTest::newRow("Stampa") << "print";
        QTest::newRow("Annulla") << "cancel";
        QTest::newRow("Salva configurazione then Annulla") << "save";
        QTest::newRow("Cancella then Stampa") << "clear";
    }
    void editMode() {
        QFETCH(QString, action);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteDefaults();
        // An older print in hand.
        QVERIFY(WriteLineFile(PrintLayoutFilePath(LayoutTarget::L), {"old"}));
        QVERIFY(WriteLineFile(PrintNotesFilePath(LayoutTarget::L), {"old notes"}));
        const QByteArray defaultsBefore = ReadFileBytes(PrintLayoutFilePath(LayoutTarget::D));
        PrintDocumentKind = 0;
        QString caption;
        // A check that fails in here ends the callback and not the test. No button is then
        // pressed, and the test goes on as if the user had cancelled.
        SetPrintSettingsWindow([&](PrintSettingsForm& form) {
            caption = form.Caption;
            QCOMPARE(form.LeftMargin, 17);
            QCOMPARE(form.Notes, QStringList{"Nota D"});
            // One number and one text are changed, so each outcome below can be told by the right
            // margin: 3 if the form was stored, 5 if the default stayed.
            form.RightMargin = 3;
            form.Title = QStringLiteral("Lavori di via Roma");
            if (action == "preview") QVERIFY(PressPrintButton(form, true));
            if (action == "print") QVERIFY(PressPrintButton(form, false));
            if (action == "save") QVERIFY(SavePrintConfiguration(form));
            if (action == "clear") {
                // Clears the notes of the form alone. Printing then erases the L notes file, so
                // the engine finds none.
                ClearDialogNotes(form);
                QVERIFY(PressPrintButton(form, false));
            }
        });
        EngineCalls engine;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        ShowEstimatePrintSettings(PrintSettingsEdit);
        QCOMPARE(caption, QStringLiteral("Stampa Computo Metrico - ") + DisplayFileName(BillFile));
        const QStringList layoutL = FileLines(PrintLayoutFilePath(LayoutTarget::L));
        const QStringList notesL = FileLines(PrintNotesFilePath(LayoutTarget::L));
        if (action == "preview" || action == "print" || action == "clear") {
            QCOMPARE(engine.previews, QList<bool>{action == "preview"});
            QCOMPARE(layoutL.at(1), QStringLiteral("3"));
            QCOMPARE(layoutL.at(75), QStringLiteral("Lavori di via Roma"));
            QCOMPARE(engine.layoutAtStart, layoutL);
            QCOMPARE(notesL, action == "clear" ? QStringList{"<none>"} : QStringList{"Nota D"});
            // Printing stores the form in the L files and must leave the defaults as they were.
            // Saving the configuration is the one action here that changes D.
            QCOMPARE(ReadFileBytes(PrintLayoutFilePath(LayoutTarget::D)), defaultsBefore);
        } else {
            QVERIFY(engine.previews.isEmpty());
            QCOMPARE(layoutL, QStringList{"old"});
            QCOMPARE(notesL, QStringList{"old notes"});
            const QStringList layoutD = FileLines(PrintLayoutFilePath(LayoutTarget::D));
            QCOMPARE(layoutD.at(1), action == "save" ? QStringLiteral("3") : QStringLiteral("5"));
        }
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A print in hand that can't be written starts nothing and keeps the dialog.
    void unwritableLayout() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A folder at the file's path makes opening it for writing fail, with no need to change
        // permissions.
        QVERIFY(QDir().mkpath(PrintLayoutFilePath(LayoutTarget::L)));  // a folder in its place
        // Starts as true so that the check below passes only if the window was opened and the
        // button itself answered false.
        bool closes = true;
        SetPrintSettingsWindow([&](PrintSettingsForm& form) {
            closes = PressPrintButton(form, true);
            QVERIFY(!form.PrintRequested);
        });
        EngineCalls engine;
        ShowEstimatePrintSettings(PrintSettingsEdit);
        QVERIFY(!closes);
        QVERIFY(engine.previews.isEmpty());
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().at(0).contains(QStringLiteral("Impossibile salvare il file")));
        dialogs.clear();
        // The print mode has no dialog to keep open, but the same rule holds: the L layout can't
        // be written, so the engine isn't started and the user gets one message. The earlier
        // message was cleared so that the count belongs to this call.
        ShowEstimatePrintSettings(PrintSettingsPrint);
        QVERIFY(engine.previews.isEmpty());
        QCOMPARE(dialogs.messages().size(), 1);
    }

    void namedConfigurationButtons() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QList<ConfigDialogRequest> requests;
        // The dialog callback captures this variable by reference, so a later change alters its
        // answer. Cleared further down, it stands for the user cancelling, and loading then
        // returns false.
        QString chosen = folder.path(QStringLiteral("Mia.~05"));
        SetConfigurationDialog([&](const ConfigDialogRequest& r) {
            requests << r;
            return chosen;
        });
        PrintDocumentKind = 4;
        SetDefaultPrintLayout();
        PrintSettingsForm form = ShownForm(PrintSettingsDialog::Lcat);
        form.BlankLines = 7;
        form.Notes = {QStringLiteral("nota")};
        QVERIFY(SaveNamedConfiguration(form));
        PrintSettingsForm other = ShownForm(PrintSettingsDialog::Lcat);
        QVERIFY(LoadNamedConfiguration(other));
        QCOMPARE(other.BlankLines, 7);
        QCOMPARE(other.Notes, QStringList{"nota"});
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].extension, QStringLiteral("~05"));
        QVERIFY(requests[0].save && !requests[1].save);
        // 62 is the number of controls the list dialog has in controlOrder. The total depends on
        // the notes being a single line.
        QCOMPARE(FileLines(chosen).size(), 62 + 120 + 1 + 1 + 1);
        chosen.clear();
        QVERIFY(!LoadNamedConfiguration(other));
    }

    void notesFiles() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BillFile = folder.path(QStringLiteral("Strada.c6d"));
        PrintSettingsForm form;
        // The tab is dropped on saving and nothing takes its place, so "riga", tab, "due" is
        // written as "rigadue".
        form.Notes = {QStringLiteral("riga uno"), QStringLiteral("riga\tdue")};
        // The name is given without an ending and the file is written as note.txt. Opening does
        // the same further down, so both find the same file.
        dialogs.saveFiles << folder.path(QStringLiteral("note"));
        QVERIFY(SaveNotesAs(form));
        QCOMPARE(dialogs.fileRequests.at(0).filter, QStringLiteral("Note|*.txt"));
        QCOMPARE(FileLines(folder.path(QStringLiteral("note.txt"))), QStringList({"riga uno", "rigadue"}));
        // An existing file is overwritten only when the user agrees.
        dialogs.saveFiles << folder.path(QStringLiteral("note.txt"));
        dialogs.answers << AnswerNo;
        form.Notes = {QStringLiteral("altro")};
        // Refusing to overwrite returns false and leaves the file alone. Copying the notes back
        // afterwards proves it: the form gets the two old lines and loses "altro".
        QVERIFY(!SaveNotesAs(form));
        dialogs.openFiles << folder.path(QStringLiteral("note"));
        QVERIFY(CopyNotesFrom(form));
        QCOMPARE(form.Notes, QStringList({"riga uno", "rigadue"}));
        // Blank notes erase the file.
        QVERIFY(SaveNotesFile(folder.path(QStringLiteral("note.txt")), {QStringLiteral("  "), QString()}));
        QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("note.txt"))));
    }

    void fontMapping_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<int>("sizeShown");
        QTest::addColumn<int>("colourShown");
        QTest::addColumn<int>("styleBack");
        QTest::newRow("plain") << 0 << 10 << 0 << false << false << false << 10 << 0 << 0;
        // Sizes are held between 3 and 72: 1 shows as 3 and 200 as 72. A negative colour shows as
        // 0 and one above 0xFFFFFF as 0xFFFFFF.
        QTest::newRow("bold, tiny") << 1 << 1 << 5 << true << false << false << 3 << 5 << 1;
        QTest::newRow("italic, huge") << 2 << 200 << -4 << false << true << false << 72 << 0 << 2;
        QTest::newRow("bold italic") << 3 << 14 << 0x1FFFFFF << true << true << false << 14 << 0xFFFFFF << 3;
        QTest::newRow("underline") << 4 << 12 << 0 << false << false << true << 12 << 0 << 4;
        // A style outside 0 to 4 shows as plain and goes back as 0, so the unknown number is lost
        // once the dialog's values are taken.
        QTest::newRow("unknown style") << 9 << 12 << 0 << false << false << false << 12 << 0 << 0;
    }
    void fontMapping() {
        QFETCH(int, style);
        QFETCH(int, size);
        QFETCH(int, colour);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(int, sizeShown);
        QFETCH(int, colourShown);
        QFETCH(int, styleBack);
        const FontDialogValues v = FontDialogStart(RecFontPrSt{QStringLiteral("Courier New"), style, size, colour});
        QCOMPARE(v.family, QStringLiteral("Courier New"));
        QCOMPARE(v.bold, bold);
        QCOMPARE(v.italic, italic);
        QCOMPARE(v.underline, underline);
        QCOMPARE(v.size, sizeShown);
        QCOMPARE(v.colour, colourShown);
        QCOMPARE(FontFromDialog(v).Styl, styleBack);
        // Underline wins over bold and italic.
        FontDialogValues all = v;
        // The stored style is a single number with no value for underline together with bold or
        // italic. With all three ticked it becomes 4, and the other two are lost.
        all.bold = all.italic = all.underline = true;
        QCOMPARE(FontFromDialog(all).Styl, 4);
        // A family of blanks counts as none given and opens the dialog on Arial.
        QCOMPARE(FontDialogStart(RecFontPrSt{QStringLiteral("  "), 0, 10, 0}).family, QStringLiteral("Arial"));
    }
};

QUIB_TEST_GUILESS_MAIN(TestPrintSettings)
#include "tst_print_settings.moc"
