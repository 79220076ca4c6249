#pragma once
// The tools of the article editor's two description boxes, on the boxes' lines (one line per
// paragraph): box to chain and back, the short description built from the full one, word
// replacement, the remembered final line, and the rewrite services through which bulk edit
// and the delimited-text import change the descriptions of the working article.
#include "pricelists/article.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// The words of the last confirmed "Sostituisci" and the last final line typed; kept until the
// program ends.
extern QString FindWord;
extern QString ReplaceWord;
extern QString FinalDescriptionLine;

// The lines of a box showing the chain: one per paragraph, as stored (a paragraph keeps the
// blank its last line ends with).
QStringList ChainToBoxLines(const DescriptionChain& chain);
// The chain := the box's lines without the blank lines at the end, each line cut into pieces
// of 41 characters with the paragraph end on its last piece (an empty line: one empty
// paragraph).
void StoreBoxInChain(const QStringList& lines, DescriptionChain& chain);

// The short-description box built from the full-description box: whole lines while they fit
// headChars, then the head of the first one that doesn't, " [...] " and about tailChars of
// the end of the text, starting on a whole word. A description of at most headChars +
// tailChars characters is copied line for line. The result is unwrapped into paragraphs.
QStringList MakeShortDescriptionLines(const QStringList& fullLines, int headChars, int tailChars);

// Joins the lines and replaces every occurrence of word (case-sensitive) by replacement,
// left to right, never searching the text just inserted. When anything was replaced the
// lines become that one line, and the result is true. An empty word replaces nothing.
bool ReplaceInDescriptionBox(QStringList& lines, const QString& word, const QString& replacement);

// The size label of a full description: lines + " rig", two blanks, characters + " car",
// numbers with thousands separators; a part whose number is 0 is left out.
QString DescriptionSizeText(const QStringList& lines);

// "Sostituisci": asks the two words, preset with FindWord and ReplaceWord; when confirmed
// they become FindWord and ReplaceWord and the result is true. The window installs itself;
// without it nothing is asked.
using FindReplaceDialogFn = std::function<bool(QString& findWord, QString& replaceWord)>;
void SetFindReplaceDialog(FindReplaceDialogFn dialog);
bool AskFindReplaceWords();

// Asks the final line ("Aggiungi riga nella descrizione dell'articolo"), which becomes
// FinalDescriptionLine; when confirmed and not blank it is added as the last line. True when
// a line was added.
bool AskFinalDescriptionLine(QStringList& fullLines);

// Rewrite the full or the short description of the working article: with replace, every
// occurrence of text becomes replacement; without it, the text is added after the
// description (a paragraph of its own after a paragraph ending in ! . : ; ?, else joined to
// the last one). The description is then unwrapped into paragraphs. The caller saves.
void RewriteFullDescription(const QString& text, const QString& replacement, bool replace);
void RewriteShortDescription(const QString& text, const QString& replacement, bool replace);

// The remembered words and line back to empty (start of a run, tests).
void ResetDescriptionTools();

}  // namespace quib
