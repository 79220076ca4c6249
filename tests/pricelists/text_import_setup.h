#pragma once
// A change made to the import options before a run: the column type of the data-driven
// import tests, declared once for every file that uses it.
#include "pricelists/text_import_options.h"

#include <QMetaType>

#include <functional>

using TextImportSetup = std::function<void(quib::TextImportOptions&)>;
Q_DECLARE_METATYPE(TextImportSetup)
