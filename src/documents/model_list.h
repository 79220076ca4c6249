#pragma once
// The page models of the data folder as the model list shows them, and the choice of the
// model of a cover slot without the list.
#include <QString>
#include <QVector>

namespace quib {

// Which models the list shows: the radio group " Visualizza le copertine relative ... ".
enum ModelListFilter {
    ModelListEstimating = 0,  // "alla Preventivazione ": names beginning with "P"
    ModelListAccounting = 1,  // "alla Contabilità": names beginning with "C"
    ModelListBoth = 2,        // "a entrambi"
};

// The model list's enlarged view, remembered until the program ends.
extern bool ModelListEnlarged;

struct ModelListEntry {
    QString name;   // the name in sentence case, the order of the list
    QString shown;  // what the list shows
    QString file;   // the file's own bare name: what a choice returns and what is loaded
};

// The "*.pcp" files of the data folder (any case of the extension), in sentence case, blank
// names dropped, filtered by first letter and sorted. A name holding "-" and three blanks in
// a row shows only up to its first blank.
QVector<ModelListEntry> ModelListEntries(int filter);
// The form a name shows in the list.
QString ModelListShownName(const QString& name);

// The model file of a bare name in the data folder ("" when there is none).
QString ModelFilePath(const QString& bareName);

inline constexpr char ModelOutsideDataFolderError[] = "Il modello deve trovarsi nella cartella dei dati del programma";

// The slot's model chosen with the open dialog in the data folder: the chosen file's bare name
// with ".pcp"; the current name when cancelled, or when the file lies outside the data folder
// (refused with a message: a name only means a model of the data folder).
QString ChooseModelByDialog(const QString& currentName, const QString& slotText);

}  // namespace quib
