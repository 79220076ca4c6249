#pragma once
// The rich-text document editor's state for the run: the kind of document in hand, the name of
// the text in the window, and the kinds' extensions, dialog filters and start folder.
#include <QString>

namespace quib {

// 0 cover texts, 1 specifications ("Capitolati"), 2 attachments ("Documenti").
extern int EditorDocumentKind;
// The cover kind last chosen in the editor; 0 until one is chosen.
extern int TextCoverKind;

// The name a new document carries until it is saved.
inline constexpr char EditorUntitled[] = "SenzaNome";

struct EditorSession {
    QString baseName;                               // the caller's job document, or empty
    QString fileName = QString::fromLatin1(EditorUntitled);  // the text in the window
    QString defaultExt;                             // added to a name without one
    bool keyMode = false;                           // the key menus insert keys
    bool modelSave = false;                         // "Salva come Modello" is running
};
extern EditorSession EditorState;

// "cop", "cap", "all" and the models' "mco", "mca", "mal".
QString EditorDocumentExt(int kind);
QString EditorModelExt(int kind);
// The kind's filter, documents first or models first, followed for the open dialog by rich
// text and plain text files, for the save dialog by rich text files.
QString EditorFilter(int kind, bool modelsFirst, bool forOpen);
// A model's extension, of any kind, in any case.
bool IsModelExtension(const QString& path);
// The extension of a job's own document ("cop", "cap", "all"), in any case.
bool IsJobDocumentExtension(const QString& path);
// The folder the editor's dialogs start in: the measurement book's, for kinds 1 and 2 and the
// cover kinds from 30 on, else the bill's (the default documents folder when blank).
QString EditorDocumentFolder();
// Puts the state as each opening leaves it: kind and base name of the caller, the kind's
// default extension, key mode and model save off; the file name stays.
void ResetEditorState(const QString& baseName, int kind);

}  // namespace quib
