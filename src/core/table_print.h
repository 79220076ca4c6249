#pragma once
// The print of a table shown by a window of the foundation (the value tables). The grid print
// belongs to the printing subsystem, above the foundation: the application installs it here at
// start-up. With none installed a print does nothing.
#include "core/text_grid.h"

#include <QString>

#include <functional>

namespace quib {

// Prints the grid, its rows up to the last one holding text, as report reportNumber with the
// report's own columns and the title given.
using TableGridPrinter = std::function<void(const TextGrid& grid, int reportNumber, const QString& title)>;
void InstallTableGridPrinter(TableGridPrinter printer);
void PrintTableGrid(const TextGrid& grid, int reportNumber, const QString& title);

}  // namespace quib
