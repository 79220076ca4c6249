#pragma once
// A measurement book made from a bill of quantities, or a bill from a book: the rows of the
// source's row file written unchanged into the target's, and the source's local price list
// copied under the target's name. Works on the stored files, never on an open editor.
#include <QString>

#include <functional>

namespace quib {

enum ConversionDirection { ConvertBillToBook = 0, ConvertBookToBill = 1 };

// The window's texts for a direction.
struct ConversionTexts {
    QString Caption;      // "Crea Libretto delle Misure" / "Crea Computo Metrico"
    QString SourceFrame;  // " Computo Metrico Origine " / " Libretto delle Misure Origine "
    QString TargetFrame;  // " Libretto delle Misure da creare " / " Computo Metrico da creare "
    QString HelpPage;
};
ConversionTexts DocumentConversionTexts(int direction);

// What the window holds: both paths without extension.
struct ConversionChoice {
    int Direction = ConvertBillToBook;
    QString Source;
    QString Target;
};

// Source := the current bill (or book); the target proposed with the source's name.
ConversionChoice BeginDocumentConversion(int direction);
// Source "Sfoglia": the open dialog of the source's kind (no save question); the chosen
// document becomes current and the source. False when cancelled.
bool BrowseConversionSource(ConversionChoice& choice);
// Target "Sfoglia": the save dialog of the target's kind. False when cancelled.
bool BrowseConversionTarget(ConversionChoice& choice);

// Called with the share done, 0 to 100.
using ConversionProgressFn = std::function<void(int percent)>;

// The conversion. Nothing is written when a path is blank, the source's row file is missing
// or cannot be read whole (both reported by name), or the overwrite of an existing target is
// refused (the question opens on "No", and names the SALs and the rows printed in the register
// of a book it would replace). Otherwise the source becomes the current document of its kind and its rows are
// read with its header; the target, made the current document of the other kind, gets them
// under its own rounding codes and no-discount flags with the shared PriceColumn and the
// source's reference list; then the source's local list is copied under the target's name
// (a copy that fails is reported). True when the rows and the list were written.
bool ConvertDocument(const ConversionChoice& choice, const ConversionProgressFn& progress = {});

// The window (installed by it): shows it modally for the direction, once the user's rights on
// the area the conversion writes are checked (refused: told, nothing shown). The command has
// checked the source's area: a user protected in both areas is not asked the password again.
// Without a window nothing happens.
void ShowDocumentConversion(int direction);
void SetDocumentConversionWindow(std::function<void(int direction)> window);

}  // namespace quib
