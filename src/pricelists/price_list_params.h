#pragma once
// The list's parameters file (".d7t"): the list loaded last into either slot sets the
// program-wide price-list parameters (core/price_list_values.h).
#include "core/price_list_values.h"
#include "pricelists/article.h"  // PriceListSlot

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

// Closes the data lines of the ".d7t" and its notes.
inline constexpr char ParametersEndMarker[] = "##FineDatiArch##";
// Lines of the ten values, then the reserved lines before the first marker.
inline constexpr int ParametersValueLines = 10;
inline constexpr int ParametersReservedLines = 50;

// The lines of a ".d7t" from the values in force and the notes. A line break inside a
// currency name becomes a blank; a notes line holding line breaks becomes several lines.
QStringList PriceListParameterLines(const QStringList& notes);
// Takes the values of ".d7t" lines into the program-wide values (with the fallbacks of short
// lengths); a value whose line is missing gets the fixed default of
// ApplyDefaultPriceListParameters. The notes when asked. faulty is set when a number line did
// not parse or holds a character outside ASCII.
void ApplyPriceListParameterLines(const QStringList& lines, QStringList* notes, bool& faulty);

// Reads the slot's ".d7t" into the program-wide values, and its notes when notes is given.
// A missing or unreadable file gives the fixed values above, silently, and false. An empty or
// cut file (fewer than the ten value lines) gives them for what it lacks and is reported
// ("File danneggiato [file]"). A number that does not parse reads 0 and is reported
// ("Dati numerici errati: LoadParametriArch").
bool ReadPriceListParameters(PriceListSlot slot, QStringList* notes = nullptr);

// A notes line equal to the end marker would cut the notes when read back (a line holding
// line breaks counts as its lines).
bool NotesHaveEndMarker(const QStringList& notes);
// The message shown when they do.
QString EndMarkerInNotesMessage();

// Why a price of column 0-2 past LargestFigure is refused, in every tool that writes one:
// "Prezzo 1 supera 999 999 999,99, il numero più grande accettato".
QString PriceBeyondMessage(int column);

// Writes the slot's ".d7t" from the program-wide values and the notes, through a temporary
// file. False, with an error box, when the notes hold the end marker or the file can't be
// written (the old file then stays as it was).
bool WritePriceListParameters(PriceListSlot slot, const QStringList& notes);

}  // namespace quib
