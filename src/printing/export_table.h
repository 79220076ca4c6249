#pragma once
// Export of report tables: a table of texts (a composed document, one row per print line)
// written to a text file, delimited or with fixed-width fields, with the settings of the
// export window "Esporta dati" and their ".fpe" file.
//
// Export settings file (".fpe", in the data folder unless its name holds a folder): text in
// the code page with CR LF, one value a line, five sections, each followed by 30 filler lines
// "0" and the line "#Fine#":
//   1  output file name; the "Altro" delimiter text
//   2  the alignment texts of fields 1 to 10 ("sinistra", "centrato", "destra")
//   3  the lengths of fields 1 to 10
//   4  flags "1"/"0": field names in the first row, remove empty rows, remove double blanks,
//      fields 1 to 10 included, save automatically, any length ("qualsiasi"), all ("tutti")
//   5  layout (0 delimited, 1 fixed width), delimiter item (0 to 11), qualifier item (0 to 2)
// The reader takes the values of a section in order, then skips to the line after its
// "#Fine#"; a "#Fine#" met where a value is expected ends the section there (the values it
// lacks keep what they had). The file keeps ten field slots: columns past the tenth take the
// settings of the tenth.
//
// Export file: every included column of every row, in the code page with CR LF. Delimited
// fields are each followed by the delimiter (the last one too). A field holding the
// qualifier has it doubled; with no qualifier chosen a field holding the delimiter, a double
// quote or a line break is put between double quotes (inner ones doubled), and so is a field
// holding ";" with the csv item, so a csv reader gets every field back.
#include "core/text_grid.h"
#include "printing/print_lines.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace quib {

// The table the export window shows and writes (row 0 the heads; fixedRows head rows).
extern TextGrid ExportTable;

// columns = max(1, columns), fixed rows = max(1, fixed rows), rows = max(fixed rows + 1,
// rows); every cell emptied.
void SetExportGridSize(int columns, int rows, int fixedRows);
// Cells outside the table are ignored.
void SetExportCell(int column, int row, const QString& text);

// Alignment codes of a field.
enum ExportAlignment { ExportLeft = 0, ExportRight = 1, ExportCentre = 2 };
inline constexpr char ExportLeftText[] = "sinistra";
inline constexpr char ExportCentreText[] = "centrato";
inline constexpr char ExportRightText[] = "destra";
// The code of an alignment text by its first letter: "D" right, "C" centre, else left.
int ExportAlignmentCode(const QString& text);
QString ExportAlignmentText(int code);

// The slots of the settings file.
inline constexpr int ExportSettingsSlots = 10;
inline constexpr int ExportDelimiterItems = 12;  // 0 "niente" ... 11 "Altro"
inline constexpr int ExportOtherDelimiter = 11;
inline constexpr int ExportCsvDelimiter = 5;
inline constexpr char ExportSettingsExt[] = "fpe";
inline constexpr char DefaultExportSettingsName[] = "EsportaDati";
inline constexpr char ExportSectionEnd[] = "#Fine#";
inline constexpr int ExportFillerLines = 30;
inline constexpr char ExportDoneMessage[] = "Esportazione dati terminata";

struct ExportField {
    bool Included = true;
    int Length = 1;
    QString Alignment = QString::fromLatin1(ExportLeftText);
    bool operator==(const ExportField&) const = default;
};

struct ExportSettings {
    QString OutputFile;
    QString OtherDelimiter;  // the text of "Altro"
    // One per column of the table, at least the ten slots of the file.
    std::vector<ExportField> Fields = std::vector<ExportField>(ExportSettingsSlots);
    bool FieldNames = true;  // "Nomi di campo nella prima riga"
    bool RemoveEmptyRows = false;
    bool RemoveDoubleBlanks = false;
    bool SaveAutomatically = false;
    bool AnyLength = false;  // "qualsiasi"
    bool AllFields = true;   // "tutti"
    int Layout = 0;          // 0 delimited, 1 fixed width
    int Delimiter = 3;       // item of " Delimitatore di campo "
    int Qualifier = 0;       // 0 none, 1 single quote, 2 double quote

    bool operator==(const ExportSettings&) const = default;
    // The settings of column c (from 0); columns past the list take the last slot's.
    const ExportField& field(int column) const;
    // At least n fields; new ones copy the last.
    void ensureFields(int n);
};

// The delimiter text of an item (item 11: OtherDelimiter).
QString ExportDelimiterText(int item, const QString& other);
// The qualifier character of an item; empty for none.
QString ExportQualifierText(int item);

// Field lengths from the table: for each column the longest cell text, at least 1.
std::vector<int> ExportColumnLengths(const TextGrid& table);
// Settings fitted to a table: one field per column, lengths from the table, alignments left.
void FitExportSettings(ExportSettings& settings, const TextGrid& table);

// The settings file of a name: "EsportaDati" when blank, extension "fpe", in the data folder
// unless the name holds a folder.
QString ExportSettingsPath(const QString& name);
QStringList ExportSettingsLines(const ExportSettings& settings);
// Reads the lines over settings; firstBadLine (1-based) the first number that did not read.
void ReadExportSettingsLines(const QStringList& lines, ExportSettings& settings, int& firstBadLine);
// False when the file does not exist or can't be read (the settings stay as they were); a
// number that does not read is reported ("Dati numerici errati").
bool LoadExportSettings(const QString& name, ExportSettings& settings);
// Through a temporary file; a failure is reported by name and gives false.
bool SaveExportSettings(const QString& name, const ExportSettings& settings);

// The output file of a name: ".txt" added when it has no extension; in the data folder unless
// the name is absolute.
QString ExportOutputPath(const QString& name);
// The file's bytes for the table and settings; progress(row) after each row.
QByteArray ExportFileBytes(const TextGrid& table, const ExportSettings& settings,
                           const std::function<void(int)>& progress = {});
// Writes the export file named by the settings; a file that can't be written is reported and
// gives false; at the end "Esportazione dati terminata".
bool WriteExportFile(const TextGrid& table, const ExportSettings& settings,
                     const std::function<void(int)>& progress = {});

// The composed lines of a table document as the export table: one head row, one row per line
// in composition order; a column per printed optional column and one for the description,
// which stands after the optional columns left of it (descriptionAfter: 2, or 1 for the
// comparison table). heads: [0] the description, [1..9] the columns. Blank texts stay empty.
void FillExportFromBillLines(const PrintLineList<RigaStCmet>& lines, const std::array<bool, 9>& printed,
                             int descriptionAfter, const std::array<QString, 10>& heads);
// The category list or offer: two head rows, seven columns (wide) or four.
void FillExportFromCategoryLines(const PrintLineList<RigaStLcat>& lines, bool wide);

}  // namespace quib
