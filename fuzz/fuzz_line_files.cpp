// The line files: each read by the program's own reader from the data folder, then written
// back by its writer where the program would (the values read are what it saves later).
//
// Input: a selector byte, then the bytes of the file. The low four bits choose the file, the
// next ones a variant (placement mode, editor number ...), the top bit the answer to
// questions.
#include "fuzz_support.h"

#include "core/access_control.h"
#include "core/config_sets.h"
#include "core/last_session.h"
#include "core/scratch_notes.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/text_grid.h"
#include "core/value_table.h"
#include "core/window_placement.h"
#include "core/documents.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/row_clipboard.h"
#include "pricelists/categories.h"
#include "pricelists/units.h"
#include "pricelists/work_body_amounts.h"

#include <QRect>

namespace quib::fuzz {

namespace {

// The order gives each kind its number, and the low four bits of the selector pick a file by that
// number. A kind inserted in the middle makes stored inputs feed another reader, so new ones
// belong just before KindCount. Four bits reach sixteen kinds at most; KindCount is now 13.
enum Kind {
    KindSettings,
    KindLastSession,
    KindColumnWidths,
    KindWindowPlacement,
    KindConfiguration,
    KindValueTable,
    KindNotes,
    KindUserFile,
    KindRowClipboard,
    KindCategoryClipboard,
    KindBillSummary,
    KindWorkBodyAmounts,
    KindUnits,
    KindCount
};

// A base name without extension. FileOf adds ".c6t" or ".TbC" to it, while the bill summary and
// work body functions work from the bare path.
const QString kDocument = QStringLiteral("Lavoro");
const QString kWindow = QStringLiteral("Form1");

// The files the readers look for.
QString FileOf(int kind) {
    // The path must be the one the program's own functions open, because several of them, such as
    // LoadSystemSettings, take no path. With another name here the input bytes would not reach the
    // reader, and WrittenFile would not find what the writer saved.
    switch (kind) {
    case KindSettings: return DataPath(QString::fromLatin1(SystemSettingsFileName));
    case KindLastSession: return DataPath(QString::fromLatin1(LastSessionFileName));
    case KindColumnWidths: return DataPath(ColumnWidthsFileName(1));
    case KindWindowPlacement: return DataPath(kWindow + QStringLiteral(".pos"));
    case KindConfiguration: return DataPath(QStringLiteral("Prova.~03"));
    case KindValueTable: return DataPath(QStringLiteral("Valori.tab"));
    case KindNotes: return DataPath(QString::fromLatin1(ScratchNotesFileName));
    case KindUserFile: return DataPath(QStringLiteral("quibPkey.dat"));
    case KindRowClipboard: return DataPath(QString::fromLatin1(RowClipboardFileName));
    case KindCategoryClipboard: return DataPath(QString::fromLatin1(CategoryClipboardFileName));
    case KindBillSummary: return DataPath(kDocument + QStringLiteral(".c6t"));
    case KindWorkBodyAmounts: return DataPath(kDocument + QStringLiteral(".TbC"));
    case KindUnits: return DataPath(QString::fromLatin1(UnitsFileName));
    }
    // Reached only for a value without a case, such as KindCount; both callers keep kind below it.
    return {};
}

// A fixed layout of two monitors, so placement does not depend on the machine. The desktop starts
// at x = -1280, left of the main screen, and ends with it at 1920, which makes negative
// coordinates valid positions.
ScreenGeometry Screen() {
    ScreenGeometry s;
    s.mainScreen = QRect(0, 0, 1920, 1080);
    s.desktop = QRect(-1280, 0, 3200, 1080);
    s.mainWindow = WindowBounds{1200, 800, 40, 100};
    return s;
}

// Seven units a character, without asking for a font, so widths are the same on every machine:
// "CLS" gives 21.
int TextWidth(const QString& text) { return 7 * static_cast<int>(text.size()); }

// Results are mostly discarded: a reader may refuse the bytes, and the calls after it still run on
// whatever state it left. The variant runs from 0 to 7.
void ReadFile(int kind, int variant) {
    switch (kind) {
    case KindSettings:
        LoadSystemSettings();
        (void)SaveSystemSettings();
        break;
    case KindLastSession:
        LoadLastSession();
        (void)SaveLastSession();
        break;
    case KindColumnWidths:
        (void)LoadColumnWidths(1);
        (void)SaveColumnWidths(1);
        break;
    case KindWindowPlacement: {
        // The eight variants cover each mode both with and without the forced main screen: 0 to 3
        // give modes 0, 1, 2, 0 unforced, and 4 to 7 give 1, 2, 0, 1 forced.
        WindowPlacementMode = variant % 3;
        ForceMainScreenPlacement = variant >= 4;
        WindowBounds bounds;
        (void)ReadPosFile(kWindow, bounds);
        (void)RestoreWindowPlacement(kWindow, bounds, Screen());
        (void)SaveWindowPlacement(kWindow, WindowBounds{640, 480, 10, 10}, bounds);
        (void)RestoreMainWindowBounds(Screen());
        break;
    }
    case KindConfiguration: {
        ConfigSetReader reader;
        if (!reader.open(FileOf(kind))) break;
        // Reads 12 to 33 values, though the seed adds only five before its fixed part ends, so the
        // reader is also asked for more than was put there.
        for (int i = 0; i < 4 + variant; ++i) {
            (void)reader.readFlag();
            (void)reader.readInt();
            (void)reader.readText();
        }
        // The parts come after the fixed part, so the reader has to be moved there first, however
        // many values the loop took. Four parts are then asked for, where the seed holds two.
        reader.skipToEndOfFixedPart();
        for (int i = 0; i < 4; ++i) (void)reader.readPart();
        reader.reportIfFaulty(FileOf(kind));
        break;
    }
    case KindValueTable: {
        TextGrid grid;
        (void)LoadValueTable(grid, FileOf(kind), (variant & 1) != 0, TextWidth);
        (void)SearchValueTable(grid, QStringLiteral("A"), variant & 1, 1);
        (void)SaveValueTable(grid, FileOf(kind));
        break;
    }
    case KindNotes: {
        const QStringList lines = ReadNotesFile(FileOf(kind));
        (void)WriteNotesFile(FileOf(kind), lines);
        break;
    }
    case KindUserFile:
        // The name and password checked below are those just loaded into the first slot, so they
        // come from the input too. The module number runs from 1 to 6; variants 6 and 7 repeat 1
        // and 2.
        LoadUserFile();
        (void)CheckUserPassword(UserTable[0].UserName, UserTable[0].Password, true);
        (void)UserAccessString(UserTable[0].UserName);
        (void)CheckModuleAccess(1 + variant % 6, true, true);
        (void)SaveUserFile();
        break;
    case KindRowClipboard: {
        QList<RowClipboardRecord> records;
        (void)ReadRowClipboard(records);
        TextGrid grid(12, 20);
        RowPasteOptions options;
        // Bits 0 and 1 of the variant are independent, so variants 0 to 3 try the four
        // combinations of column set and skipped lines.
        options.columns = BillClipboardColumns((variant & 1) != 0);
        options.confirmColumns = {1, 2};
        options.skipBookOnlyLines = (variant & 2) != 0;
        (void)PasteRowClipboard(grid, 1, options);
        break;
    }
    case KindCategoryClipboard: {
        QStringList lines;
        if (ReadCategoryClipboard(lines)) (void)CopyCategoryColumn(RemoveBlankCategoryRows(lines));
        break;
    }
    case KindBillSummary:
        // LoadBillSummary and SaveBillSummary take no path, so the document must be set before
        // them.
        BillFile = DataPath(kDocument);
        (void)LoadBillSummary();
        (void)SaveBillSummary();
        break;
    case KindWorkBodyAmounts:
        (void)LoadWorkBodyAmounts(DataPath(kDocument));
        (void)SumWorkBodyAmounts();
        (void)SaveWorkBodyAmounts(DataPath(kDocument));
        break;
    case KindUnits: {
        TextGrid grid;
        LoadUnitsGrid(grid, (variant & 1) != 0);
        (void)FindUnit(QStringLiteral("m.q."));
        // The row, 1 to 8, does not depend on how many units the file gave, so it can lie beyond
        // the last row of a short list.
        ConfirmUnitCell(grid, 1 + variant);
        (void)SortUnitsGrid(grid);
        (void)SaveUnitsGrid(grid);
        (void)AppendUnit(QStringLiteral("cad"));
        (void)FindUnit(QStringLiteral("CAD"));
        break;
    }
    }
}

// The bytes the program writes for its files, from values that are not all defaults.
QByteArray WrittenFile(int kind) {
    // WriteSeeds calls this for one kind after another, and the cases set globals such as BillFile
    // and AccessControlOn. Clearing first keeps one kind's values out of the next seed.
    ClearDataFolder();
    ResetState();
    switch (kind) {
    case KindSettings:
        Settings.RoundBillAmounts = 13;
        Settings.GridCellLeftMargin = 2;
        Settings.UserHeaderLines[0] = QStringLiteral("Impresa Edile Rossi S.r.l.");
        (void)SaveSystemSettings();
        break;
    case KindLastSession:
        BillFile = DataPath(QStringLiteral("Lavori/Scuola"));
        WindowPlacementMode = 1;
        (void)SaveLastSession();
        break;
    case KindColumnWidths:
        for (int i = 0; i < kColumnWidthCount; ++i) ColumnWidths[std::size_t(i)] = 40 + 5 * i;
        (void)SaveColumnWidths(1);
        break;
    case KindWindowPlacement: WritePosFile(kWindow, WindowBounds{800, 600, 50, 120}); break;
    case KindConfiguration: {
        ConfigSetWriter writer;
        writer.addFlag(true);
        writer.addInt(12);
        writer.addText(QStringLiteral("Intestazione"));
        writer.addFlag(false);
        writer.addInt(-3);
        // Closes the values and must come before the first addPart, matching skipToEndOfFixedPart
        // on the reading side. The "~03" agrees with the extension FileOf gives this kind.
        writer.endFixedPart(ConfigReservedLines(QStringLiteral("~03")));
        writer.addPart({QStringLiteral("uno"), QStringLiteral("due")});
        writer.addPart({});
        (void)writer.save(FileOf(kind));
        break;
    }
    case KindValueTable: {
        // Rows 0 and 3 stay empty, so the saved table has blank cells around the two filled rows.
        TextGrid grid(4, 2);
        grid.setCell(1, 0, QStringLiteral("2,50"));
        grid.setCell(1, 1, QStringLiteral("altezza piano"));
        grid.setCell(2, 0, QStringLiteral("CLS"));
        grid.setCell(2, 1, QStringLiteral("calcestruzzo"));
        (void)SaveValueTable(grid, FileOf(kind));
        break;
    }
    case KindNotes:
        (void)WriteNotesFile(FileOf(kind), {QStringLiteral("Telefonare al direttore lavori"), QString(),
                                            QStringLiteral("Verificare € 1.234,56")});
        break;
    case KindUserFile:
        UserTable[0] = UserSlot{QStringLiteral("SSNNSS"), QStringLiteral("Mario Rossi"), QStringLiteral("MARIO"),
                                QStringLiteral("SEGRETA"), true};
        AccessControlOn = true;
        (void)SaveUserFile();
        break;
    case KindRowClipboard: {
        // The figures agree with each other: 2 times 3,50 makes the quantity 7,00. A second,
        // default record follows it in the file.
        RowClipboardRecord record;
        record[ClipCode] = QStringLiteral("12");
        record[ClipComment] = QStringLiteral("Scavo di sbancamento");
        record[ClipNumber] = QStringLiteral("2");
        record[ClipLength] = QStringLiteral("3,50");
        record[ClipQuantity] = QStringLiteral("7,00");
        record[ClipPrice] = QStringLiteral("12,30");
        record[ClipAlphaCode] = QStringLiteral("A.01.002");
        (void)WriteRowClipboard({record, RowClipboardRecord{}}, true);
        break;
    }
    // The blank middle entry gives RemoveBlankCategoryRows something to work on when the seed is
    // read.
    case KindCategoryClipboard:
        (void)CopyCategoryColumn({QStringLiteral("OPERE EDILI"), QString(), QStringLiteral("IMPIANTI")});
        break;
    case KindBillSummary:
        BillFile = DataPath(kDocument);
        BillVariationPercent = -12.5;
        BillWorksTotal = 123456.78;
        BillSums[0] = RRiepSomme{QStringLiteral("Imprevisti"), 5, 0};
        (void)SaveBillSummary();
        break;
    case KindWorkBodyAmounts:
        WorkBodyAmounts[0] = WorkBodyAmount{1500.25, 1};
        WorkBodyAmounts[1] = WorkBodyAmount{-20, 3};
        (void)SaveWorkBodyAmounts(DataPath(kDocument));
        break;
    case KindUnits:
        (void)WriteUnitsFile({QStringLiteral("mq"), QStringLiteral("m³"), QStringLiteral("a corpo"), QString()});
        break;
    }
    return ReadBytes(FileOf(kind));
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    // The remainder folds the spare values 13, 14 and 15 onto kinds 0, 1 and 2, so each selector
    // names a file. Selector 0x95, for example, gives kind 5 (the value table), variant 1 and the
    // answer yes.
    const int kind = (in.selector & 15) % KindCount;
    const int variant = (in.selector >> 4) & 7;
    SetDialogAnswerYes((in.selector & 128) != 0);
    // The folder is emptied before the input is written, so the reader meets this file alone and
    // not what an earlier run saved.
    ClearDataFolder();
    WriteBytes(FileOf(kind), in.rest);
    ReadFile(kind, variant);
}

// The selector is the bare kind, so each seed starts with variant 0 and the answer no; other
// variants come from changes to the selector byte.
QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    for (int kind = 0; kind < KindCount; ++kind) seeds << WithSelector(std::uint8_t(kind), WrittenFile(kind));
    return seeds;
}

}  // namespace quib::fuzz
