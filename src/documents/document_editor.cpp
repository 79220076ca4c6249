/*
 * Keeps the document editor's shared state and answers what depends on the kind of document:
 * extensions, dialog filters and start folder. The texts come from one table read through Kind,
 * while the folder follows the global kind and cover kind. ResetEditorState sets the kind and the
 * default extension together, so the two agree when the editor opens.
 */
#include "documents/document_editor.h"

#include "core/documents.h"
#include "core/paths.h"

namespace quib {

int EditorDocumentKind = 0;
int TextCoverKind = 0;
EditorSession EditorState;

namespace {

struct KindTexts {
    const char* documentExt;
    const char* modelExt;
    const char* documents;  // "Capitolati (*.CAP)|*.cap"
    const char* models;
};

const KindTexts& Kind(int kind) {
    static const KindTexts kinds[3] = {
        {"cop", "mco", "Copertine Elaborati (*.COP)|*.cop", "Modelli Copertine (*.MCO)|*.mco"},
        {"cap", "mca", "Capitolati (*.CAP)|*.cap", "Modelli Capitol. (*.MCA)|*.mca"},
        {"all", "mal", "Allegati (*.ALL)|*.all", "Modelli Allegati (*.MAL)|*.mal"},
    };
    // A kind outside 0 to 2 reads the cover row, so the table is not indexed out of bounds.
    return kinds[kind >= 0 && kind <= 2 ? kind : 0];
}

}  // namespace

QString EditorDocumentExt(int kind) { return QString::fromLatin1(Kind(kind).documentExt); }
QString EditorModelExt(int kind) { return QString::fromLatin1(Kind(kind).modelExt); }

QString EditorFilter(int kind, bool modelsFirst, bool forOpen) {
    const KindTexts& k = Kind(kind);
    // Captions and patterns alternate, separated by "|", and every addition below must keep those
    // pairs whole.
    QString filter = modelsFirst ? QString::fromUtf8(k.models) + "|" + k.documents
                                 : QString::fromUtf8(k.documents) + "|" + k.models;
    filter += QStringLiteral("|Rich Text Files (*.RTF)|*.RTF");
    if (forOpen) filter += QStringLiteral("|Files di Testo (*.TXT)|*.TXT");
    return filter;
}

bool IsModelExtension(const QString& path) {
    const QString ext = ExtOf(path).toLower();
    return ext == QLatin1String("mco") || ext == QLatin1String("mca") || ext == QLatin1String("mal");
}

bool IsJobDocumentExtension(const QString& path) {
    const QString ext = ExtOf(path).toLower();
    return ext == QLatin1String("cop") || ext == QLatin1String("cap") || ext == QLatin1String("all");
}

QString EditorDocumentFolder() {
    // Kind 0 alone does not decide: with cover kind 33 the folder is the measurement book's, with
    // cover kind 3 the bill's.
    const bool book = EditorDocumentKind != 0 || TextCoverKind >= 30;
    const QString& path = book ? BookFile : BillFile;
    return path.trimmed().isEmpty() ? DefaultDocFolder() : FolderOfFile(path);
}

void ResetEditorState(const QString& baseName, int kind) {
    EditorDocumentKind = kind;
    EditorState.baseName = baseName;
    EditorState.defaultExt = EditorDocumentExt(kind);
    EditorState.keyMode = false;
    EditorState.modelSave = false;
}

}  // namespace quib
