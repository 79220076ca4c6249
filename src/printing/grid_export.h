#pragma once
// Rows of a report grid written to a text file: the chosen fields, delimited (each field
// between the text separators and followed by the delimiter) or with fixed-width fields
// (padded with blanks to the longest text of the field, still followed by the delimiter).
// Text in the code page, lines ending with CR LF. The window that asks the choices is
// TFormExpTot (ui/grid_export_window.h); its choices are remembered in the last-use file
// (ExportFixedWidth ... ExportFileName of core/last_session.h).
#include "core/text_grid.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quib {

// Set when the last export window wrote a file.
extern bool GridExportDone;

inline constexpr int GridExportDelimiterCount = 12;
// The delimiter item that ends a line after every field: one field per line.
inline constexpr int GridExportLineEndDelimiter = 11;
// At most this many fields (columns 0 to 100) are written.
inline constexpr int GridExportMaxFields = 101;
// The ticks of a first use.
inline constexpr char GridExportDefaultFields[] = "SSSSSSSSSSS";

// The caption of a delimiter item ("niente", ", virgola" ... "invio").
QString GridExportDelimiterCaption(int item);
// What a delimiter item writes after each field (item 11: CR LF); nothing for an unknown item.
QString GridExportDelimiterText(int item);
// The text separator of an item: 0 none, 1 "'", 2 '"'.
QString GridExportSeparatorText(int item);

struct GridExportOptions {
    QList<bool> fields;  // ticked fields by column; columns past the list are not written
    bool fixedWidth = false;
    int separator = 0;
    int delimiter = 2;
    bool fieldNames = false;  // row 0 (the field names) written too
};

// The file name proposed for a report title: its blanks, "-", digits, letters and "_", and
// ".txt" ("Lavori / Opere" gives "Lavori  Opere.txt").
QString GridExportFileNameFor(const QString& title);
// The file of the folder and name boxes: ".txt" added when the name has no extension.
QString GridExportFilePath(const QString& folder, const QString& name);
// The file's bytes for rows 0 (with the field names) or 1 to the last of the grid.
QByteArray GridExportBytes(const TextGrid& grid, const GridExportOptions& options);
// Writes them whole or not at all; a file that can't be written is reported by name.
bool WriteGridExport(const QString& path, const QByteArray& bytes);

}  // namespace quib
