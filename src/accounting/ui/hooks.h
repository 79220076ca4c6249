#pragma once
// The routines of later layers that the accounting windows call: the covers of the
// time-and-materials list, which are the documents layer's. Installed when the program (or a
// test) starts; until then "Copertine" does nothing and the list prints without a cover.
#include "accounting/ui/time_materials_print_ui.h"

#include <QString>

#include <functional>

class QWidget;

namespace quib {

// "Copertine" of the list (print kind 46): its cover models, or its text cover when covers
// are not allowed.
void SetEconomyListCoverEditor(std::function<void(QWidget* parent)> editor);
void EditEconomyListCovers(QWidget* parent);

// The cover in front of the list's print: the cover model of its print kind, when one is
// ready, with the list's title, total and half month as its merge values. No cover (no draw)
// otherwise.
struct EconomyListCoverData {
    QString title;
    QString total;
    QString from;
    QString to;
};
void SetEconomyListCoverMaker(std::function<PrintoutCover(const EconomyListCoverData&)> maker);
PrintoutCover EconomyListCover(const EconomyListCoverData& data);

}  // namespace quib
