#pragma once
// Importing a price list published as XML ("Importa Articoli"): what the import window works
// on, without the window. The file, the four tables of a Six file, the category grid, the
// preview rows, the error list and its file "Err_Imp.txt", and the import of the previewed
// rows as articles of a slot with their category names. The two dialects that fill the tables
// and the preview are in xml_import_six and xml_import_regional.
#include "core/text_grid.h"
#include "pricelists/article.h"
#include "pricelists/xml_source.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace quib {

// "Tipo XSD": 0 "Six", 1 "Liguria".
enum XmlDialect { DialectSix = 0, DialectLiguria = 1 };
// " Come gestire le Categorie e le Sub-categorie ".
enum XmlCategoryChoice {
    CategoriesNotManaged = 0,    // "Non gestire"
    CategoriesFromTest = 1,      // "Importare solo le categorie da Test"
    CategoriesFromTable = 2,     // "Importare le categorie da Tabella e le sub da Test"
};
// " Tipo di codice alfanumerico da associare alle categorie ".
enum XmlCodeType { CodeWithoutPoints = 0, CodeWithOnePoint = 1 };

// The options of the page "Parametri".
struct XmlImportOptions {
    QString fileName;                             // Edit2_nf
    int categories = CategoriesFromTable;         // RadioGroup_Cat
    bool languages = false;                       // CheckBox_GestLingue
    QString languagesFound;                       // Edit_ElLing: " it  en "
    QString language = QStringLiteral("it");      // Edit_LingImp
    int codeType = CodeWithOnePoint;              // RadioGroup1
    int maxSubRows = 150;                         // SpinEdit_MaxRighe
    bool progressiveCode = true;                  // CheckBox_AggCodNum
    bool dialectChosen = false;                   // CheckBox_TpXsd
    int dialect = DialectSix;                     // RadioGroup_xsd
    bool safetyInEuro = true;                     // CheckBox_Sic
    std::array<QString, 3> priceLists;            // Edit_Prz1 to Edit_Prz3

    // The dialect in force: Six unless "Tipo XSD" is ticked.
    int effectiveDialect() const { return dialectChosen ? dialect : int(DialectSix); }
};

// Columns of the preview grid.
enum PreviewColumn {
    PreviewRowNo = 0,   // "N."
    PreviewCode,        // "Cod. Num."
    PreviewAlpha,       // "Cod. Alfan."
    PreviewShort,       // "Descr. Ridotta"
    PreviewFull,        // "Descr. Intera"
    PreviewUnit,        // "UM"
    PreviewPrice1,      // "Prezzo 1" (2 and 3 follow)
    PreviewPrice2,
    PreviewPrice3,
    PreviewWorkBody,    // "Corpo"
    PreviewCategory,    // "Categoria"
    PreviewSubCategory, // "Sottocat."
    PreviewLabour,      // "% Man"
    PreviewSafety,      // "% Sic"
    PreviewSpare,
    PreviewLine,        // "No st"
    PreviewColumnCount
};
// The headings of the preview columns.
QString PreviewColumnTitle(int column);

// The rows of the preview, kept in the code page as one text each (the list stores them in
// it, and a preview of tens of thousands of articles stays small). Characters the code page
// lacks become "?" on the way in.
class XmlPreviewRows {
public:
    int rowCount() const { return int(rows_.size()); }
    // Row index 0 is preview row 1. Column 0 is the row's number.
    QString cell(int row, int column) const;
    // Replaces a cell (control characters become blanks); the number of characters that
    // became "?".
    int setCell(int row, int column, const QString& text);
    // Appends a row of columns 1 to 15 (column 0 is ignored); the number of characters that
    // became "?".
    int append(const std::array<QString, PreviewColumnCount>& cells);
    // Every cell of a row at once.
    std::array<QString, PreviewColumnCount> cells(int row) const;
    void clear();

private:
    QByteArrayView field(int row, int column) const;
    QByteArray joinCells(const std::array<QString, PreviewColumnCount>& cells);
    std::vector<QByteArray> rows_;
    int lastMissing_ = 0;
};

// The text as the code page stores it: control characters become blanks, and each character
// the code page lacks (a pair of surrogates counts once) "?"; count grows by the number of
// those.
QByteArray EncodeCountingMissing(const QString& text, int& count);
void AppendEncoded(QByteArray& out, const QString& text, int& count);

// The four tables of a Six file (rows after the heading row 0; column 0 the row number) and
// the category grid of the page "Test".
struct XmlTables {
    TextGrid units;       // StringGrid_UM: "unitaDiMisuraId", "udmId - simbolo", "U.M. riportata in quib"
    TextGrid categories;  // StringGrid_Cat: "Id", "Categoria", "Descrizione"
    TextGrid groups;      // StringGrid_Grp: "grpValoreId", "vlrId", "Descrizione"
    TextGrid quotations;  // StringGrid_Qtz: "listaQuotazioneId", "lqtId", "Descrizione"
    TextGrid categoryGrid;  // StringGrid_Aus: "Categorie"; row n is sub-category n
};
// Appends a row to a table (its number in column 0); the row.
int AppendTableRow(TextGrid& grid, const QString& c1, const QString& c2, const QString& c3);
// The used rows of a table (below the heading).
inline int TableRows(const TextGrid& grid) { return grid.rowCount() - 1; }

// Values collected for the article being read.
struct XmlArticleValues {
    QString code;       // numeric code (Six: prodottoId)
    QString alphaCode;
    QString shortText;
    QString fullText;
    QString unit;       // Six: the unit id, looked up in the units table
    std::array<QString, 3> prices;
    QString labour;
    QString safety;
    int workBody = 0;
    int category = 0;
    int subCategory = 0;
    // Clears everything but the three category numbers.
    void clearTexts();
};

// "Importa Articoli": the state of one import window.
struct XmlImportSession {
    PriceListSlot slot = 1;
    int XmlImportState = 0;  // 0 opened, 1 tables read, 2 preview built, 3 articles imported
    XmlImportOptions options;
    XmlTextFile file;
    XmlTables tables;
    XmlPreviewRows preview;
    QStringList errorLines;  // the error list of the page "Test"
    int errorCount = 0;
    qint64 firstProductLine = 0;
    QString statusText;        // the line-count label: "Linee n"
    QString initialPartText;   // "  Parte iniziale fino a linea n"
    QString warningText;       // "Attenzione! E.P. con n art."
    // Set by a step that wants the window to show "Parametri" (languages found).
    bool showParameters = false;
    // Followed by every run over the file (bytes done, total, line reached) and over the
    // preview rows (rows done, total, -1); the window moves its bar and lets messages run.
    XmlProgress progress;
};

// Reset at opening and by "Azzera".
void ResetXmlImport(XmlImportSession& session);
// Empties the error list, the four tables, the category grid and the preview; reads the
// language to import (trimmed, upper case; "IT" when blank).
void ResetXmlTables(XmlImportSession& session);
void ResetXmlPreview(XmlImportSession& session);
// The language to import as the readers compare it.
QString ImportLanguage(const XmlImportOptions& options);

// Scans the file (encoding, lines); "Linee n" in the status text. False when the name is
// blank (nothing said), the file is missing or can't be read (both reported).
bool LoadXmlFile(XmlImportSession& session, const QString& name);

// A count of lines as the window shows it, with thousands separators (64 bits: a file of a few
// gigabytes has more than 2^31 lines).
QString XmlLineCountText(qint64 lines);
// The status text of a file read: "Linee n", and how many rows the view shows of a file that has
// more than it holds.
QString XmlLinesStatusText(const XmlTextFile& file);

// Adds an error to the list: the heading lines before the first one, then "Er=" ...
void ReportXmlError(XmlImportSession& session, qint64 line, const QString& message, const QString& tag = QString(),
                    const QString& text = QString());
// What a run over the file met besides its elements: the bytes that were not UTF-8 in a UTF-8
// file (replaced, counted once), and why it stopped early (malformed, a NUL, unreadable).
void ReportXmlStreamEnd(XmlImportSession& session, const XmlStream& stream);
// An entity reference the parser left unexpanded (an external entity): its text is missing
// from the article of the code given, listed under the element it stands in.
void ReportXmlEntity(XmlImportSession& session, XmlStream& stream, const QString& code);
// The external entities the document type the reader stands on declares: the parser reads
// none, so every text that uses one comes out without it.
void ReportXmlExternalEntities(XmlImportSession& session, XmlStream& stream);
// A reading step's end: with errors, "Err_Imp.txt" in the data folder and the error box.
void FinishXmlReading(XmlImportSession& session);
// "Err_Imp.txt" of the data folder.
QString XmlErrorFilePath();

// Description texts of the files: control characters (a CR LF pair once) become blanks, the
// UTF-8 letters that a double encoding garbled are mended, then the text is trimmed.
QString CleanXmlText(const QString& text);
// A number written as XML writes it ("12.345", "-0.5", "1.5E3"), in the program's own way of
// writing numbers, so the import reads it as meant whatever the thousands setting says. Any
// other text is kept (trimmed) for the import to judge.
QString XmlNumberText(const QString& text);
// Reads a number of a preview cell with the rounding code: an empty text is 0; an invalid one
// is listed as label + " [" + text + "] errato" and gives 0.
double ParseXmlNumber(XmlImportSession& session, const QString& text, int roundingCode, const QString& label,
                      qint64 line);

// Adds the article to the preview; false (nothing added) when both descriptions are empty.
// values.unit is the unit the article gets. Characters the code page lacks are listed under
// the tag.
bool AddPreviewRow(XmlImportSession& session, XmlArticleValues& values, qint64 line, const QString& tag);
// The text as the files will store it; characters the code page lacks are listed under the
// tag and become "?".
QString StorableText(XmlImportSession& session, const QString& text, qint64 line, const QString& tag);

// The steps of the window. Each returns false when it did nothing.
// "Leggi Tabelle": the file loaded, then the tables of the dialect; state 1.
bool RunReadTables(XmlImportSession& session);
// "Controlla": the articles of the dialect into the preview; state 2. The categories choice
// 2 becomes 1 when the groups table is empty.
bool RunXmlCheck(XmlImportSession& session);
// "Importa": the preview rows appended to the slot's list through its open record files,
// then (categories choice above 0, and only when the files could be opened and the run did
// not stop at a failed write before its first article) its category names replaced. State 3
// when an article was imported. The number imported; -1 when the files could not be opened.
// A failed write is said in one error box: the article not written, how far the run got, the
// write's error.
int RunXmlImport(XmlImportSession& session);

// The previewed rows with a description: the articles an import would store.
int PreviewedArticleCount(const XmlImportSession& session);
// The previewed rows (those with a description) as new articles of the slot, whose record
// files are open; importedRows gets the preview row of each. Stops at a failed write (failed
// is then set; which articles reached the disk is known once the list is read again); the
// write's error texts then go to writeErrors instead of a box of their own (shown when it is
// null). The number of articles stored.
int ImportPreviewedArticles(XmlImportSession& session, std::vector<int>* importedRows = nullptr,
                            bool* failed = nullptr, QStringList* writeErrors = nullptr);
// The category names of the slot from the groups table and the category grid, rows 1 to
// CategoryCount. Rows past it are counted in the error list; the note said (empty when none).
QString FillImportedCategoryNames(XmlImportSession& session);

}  // namespace quib
