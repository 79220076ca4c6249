/*
 * Holds one print callback for the whole process: installing another replaces it, an empty one
 * turns printing off.
 */
#include "core/table_print.h"

namespace quib {

namespace {
TableGridPrinter g_printer;
}  // namespace

void InstallTableGridPrinter(TableGridPrinter printer) { g_printer = std::move(printer); }

void PrintTableGrid(const TextGrid& grid, int reportNumber, const QString& title) {
    if (g_printer) g_printer(grid, reportNumber, title);
}

}  // namespace quib
