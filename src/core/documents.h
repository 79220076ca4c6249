#pragma once
// The current documents: paths without extension, to which each subsystem adds its own.
#include <QString>

#include <array>

namespace quib {

extern QString BillFile;                      // bill of quantities (".c6d")
extern QString BookFile;                      // measurement book (".L6d")
extern QString RebarFile;                     // rebar schedule (".LdF")
extern std::array<QString, 2> PriceListFile;  // slot 0 local list, slot 1 reference list
extern QString CostSiteFile;                  // site cost book (".csc")
extern QString ScheduleFile;                  // work schedule: the full path, extension included
extern int PriceColumn;  // which of an article's three prices the open document uses (0-2)

void ResetDocumentPaths();

// The name a print job carries to the print system: the document's title and its file's name
// ("Computo Metrico Estimativo - Lavori.c6d"), either of them alone when the other is blank.
QString PrintJobTitle(const QString& title, const QString& documentFile);

}  // namespace quib
