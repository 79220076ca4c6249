#include "core/documents.h"

namespace quib {

QString BillFile;
QString BookFile;
QString RebarFile;
std::array<QString, 2> PriceListFile;
QString CostSiteFile;
QString ScheduleFile;
int PriceColumn = 0;

void ResetDocumentPaths() {
    BillFile.clear();
    BookFile.clear();
    RebarFile.clear();
    PriceListFile = {};
    CostSiteFile.clear();
    ScheduleFile.clear();
    PriceColumn = 0;
}

}  // namespace quib
