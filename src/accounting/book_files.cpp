#include "accounting/book_files.h"

#include "accounting/book_editing.h"
#include "accounting/works_data_file.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/rounding_editor.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/book_choice.h"
#include "estimating/book_rows.h"
#include "estimating/document_dialogs.h"
#include "estimating/row_grid_editing.h"
#include "pricelists/price_list.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quib {

namespace {

const QString kBookFilter = QStringLiteral("Libretto delle Misure|*.L6d");
constexpr char kCoverExt[] = "cop";
constexpr char kListExt[] = "L6e";

std::function<void()> EditorRunner;

QString RowFileOf(const QString& book) { return ChangeExt(book, QString::fromLatin1(BookRowFileExt)); }

// The save dialog on the current book's name; the chosen path without extension, or empty
// when cancelled or when the user would not replace an existing book.
QString AskBookSaveName(const QString& title) {
    FileDialogRequest request;
    request.title = title;
    request.filter = kBookFilter;
    request.fileName = SafeDialogFileName(BookFile);
    request.confirmsOverwrite = true;
    const QString chosen = ChooseSaveFileIn(request, CurrentDocFolder(false));
    if (chosen.isEmpty()) return QString();
    const QString file = DefaultExt(chosen, QString::fromLatin1(BookRowFileExt));
    if (!ConfirmOverwrite(ResolveExistingPath(file))) return QString();
    return StripExt(file);
}

// What a save under another name changes, put back when it fails.
struct BookNames {
    QString file = BookFile;
    QString reference = BookPriceListPath;
    bool blocked = BookSaveBlocked;
    void restore() const {
        BookFile = file;
        BookPriceListPath = reference;
        BookSaveBlocked = blocked;
        SetBookModified(true, true);
    }
};

// The book as it stands under target: its rows, its works data when it had some, a copy of
// its own price list and of its fortnight lists. ownList: the saved book names that copy as
// its reference list.
bool SaveBookUnder(const QString& target, bool ownList) {
    const BookNames kept;
    // What did not read whole is never written over the file it came from.
    if (kept.blocked && SameFile(target, kept.file)) {
        ErrorBox(QStringLiteral("Il file ") + RowFileOf(target) +
                 QStringLiteral(" non è stato letto per intero: salvataggio annullato"));
        return false;
    }
    const bool hadWorksData = !IsBlank(kept.file) && LoadWorksData();
    const QString localList = PriceListFile[0];
    // Every file of the target is staged and put in place at the end, all or nothing: a
    // step that fails leaves whatever had the name (another book, a price list) as it was.
    FileSetReplacement files(target);
    const auto fail = [&] {
        kept.restore();
        return false;
    };
    // The price list first: an archive names it, and a book saved without it would lose the
    // articles it took from the reference list.
    if (!IsBlank(kept.file) && !IsBlank(localList) && !CopyPriceListFiles(localList, target)) {
        ErrorBox(QStringLiteral("Impossibile copiare l'elenco prezzi del libretto in ") + target);
        return fail();
    }
    BookFile = target;
    // The file read damaged stays as it is; a new file may be written.
    BookSaveBlocked = false;
    if (ownList) BookPriceListPath = target;
    SetBookModified(BookEditor.Modified, true);
    if (!SaveBook()) return fail();
    if (hadWorksData && !SaveWorksData()) return fail();
    if (!IsBlank(kept.file) && !CopyBookListFiles(kept.file, target)) return fail();
    QString error;
    QString failed;
    if (!files.commit(&error, &failed)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + failed + QLatin1Char('\n') + error);
        return fail();
    }
    // From now on the articles the book takes from the reference list go into its own copy.
    LoadBookOwnPriceList();
    return true;
}

}  // namespace

QString AskSaveMeasurementBookName(const QString& title) {
    FileDialogRequest request;
    request.title = title;
    request.filter = kBookFilter;
    // The callers ask their own question about an existing book (the deletion picks one).
    request.confirmsOverwrite = true;
    const QString chosen = ChooseSaveFileIn(request, CurrentDocFolder(false));
    return chosen.isEmpty() ? QString() : StripExt(chosen);
}

void DeleteMeasurementBook() {
    const QString path = AskSaveMeasurementBookName(QStringLiteral("Libretto delle Misure da *** CANCELLARE ***"));
    if (path.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("Cancellazione Libretto delle Misure \"") + path.left(50) +
                  QStringLiteral("\". Confermi cancellazione?")))
        return;
    const QString rows = RowFileOf(path);
    const QString works = ChangeExt(path, QString::fromLatin1(WorksDataExt));
    for (const QString& file :
         {rows, works, ChangeExt(path, QString::fromLatin1(kCoverExt)), BackupName(rows), BackupName(works)}) {
        const QString real = ResolveExistingPath(file);
        if (!QFileInfo::exists(real)) continue;
        if (!QFile::remove(real)) ErrorBox(QStringLiteral("Impossibile cancellare il file ") + real);
    }
}

QStringList BookListFiles(const QString& bookPath) {
    QStringList files;
    if (IsBlank(bookPath)) return files;
    const QString real = ResolveExistingPath(bookPath);
    const QString folder = FolderOfFile(real);
    const QString name = FileNameOf(real);
    // Exactly the book's name: a job whose name begins with it ("Lavori2" beside "Lavori")
    // keeps its own lists.
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(name) +
                                         QStringLiteral("[01](0[1-9]|1[0-2])[0-9]{4}\\.") + QLatin1String(kListExt) +
                                         QStringLiteral("$"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& entry : dir.entryList(QDir::Files, QDir::Name))
        if (pattern.match(entry).hasMatch()) files << dir.filePath(entry);
    return files;
}

bool CopyBookListFiles(const QString& oldBook, const QString& newBook) {
    bool ok = true;
    const QString target = ResolveExistingPath(newBook);
    const QString folder = FolderOfFile(target);
    const QString name = FileNameOf(target);
    for (const QString& list : BookListFiles(oldBook)) {
        // The fortnight digit, the month and the year stay.
        const QString suffix = FileNameOf(StripExt(list)).right(7);
        const QString copy = MakeFilePath(folder, name + suffix + QLatin1Char('.') + QLatin1String(kListExt));
        if (SameFile(copy, list)) continue;
        if (!CopyTextFile(list, copy)) {
            ErrorBox(QStringLiteral("Impossibile copiare la lista ") + list + QStringLiteral(" in ") + copy);
            ok = false;
        }
    }
    return ok;
}

bool SaveBookAs() {
    BookRowEditor().endCopyDataMode();
    if (!ConfirmBookReadPartly()) return false;
    const QString target = AskBookSaveName(QStringLiteral("Libretto delle Misure"));
    if (target.isEmpty()) return false;
    return SaveBookUnder(target, false);
}

bool ArchiveBook() {
    BookRowEditor().endCopyDataMode();
    if (!ConfirmBookReadPartly()) return false;
    const QString target = AskBookSaveName(QStringLiteral("Archiviazione Contabilità in ..."));
    if (target.isEmpty()) return false;
    if (!SaveBookUnder(target, true)) return false;
    SetBookModified(false, true);
    return true;
}

bool RebuildBookGrid(int extraRows) { return BookRowEditor().rebuildGrid(extraRows); }

bool InsertOtherBook() {
    RowEditor& editor = BookRowEditor();
    editor.endCopyDataMode();
    const BookNames kept;
    const QString reference = PriceListFile[1];
    const QString local = PriceListFile[0];

    FileDialogRequest request;
    request.title = QStringLiteral("Libretto da inserire");
    request.filter = kBookFilter;
    const QString chosen = ChooseOpenFileIn(request, CurrentDocFolder(false));
    if (chosen.isEmpty()) return false;

    // The current grid becomes the book's rows, so nothing typed is lost; a bad cell stops.
    if (!GridToBookRows(true, QStringLiteral("nessun libretto è stato inserito"))) return false;
    RowList current;
    const RowList::iterator currentNode = editor.currentRowNode();
    const bool atEnd = currentNode == BookRows.end();
    current.splice(current.end(), BookRows);

    // The other book's rows, with quantities computed.
    BookFile = StripExt(DefaultExt(chosen, QString::fromLatin1(BookRowFileExt)));
    const RowFileStatus status = LoadBookRows(false);
    RowList other;
    if (status != RowFileStatus::Unreadable) other.splice(other.end(), BookRows);
    FreeBookRows();
    const bool differentBook = DifferentFile(BookFile, kept.file);
    if (differentBook && !other.empty()) {
        // Each of its articles missing from this book's own list is copied into it.
        LoadPriceList(BookFile, 1);
        editor.forgetArticle();
        for (const RowNode& node : other) LookupBookArticle(node.Code, node.AlphaCode);
    }
    BookFile = kept.file;
    BookPriceListPath = kept.reference;
    BookSaveBlocked = kept.blocked;
    if (differentBook) {
        LoadPriceList(reference, 1);
        LoadPriceList(local, 0);
    }

    // Before the current row (or after the last one), then as a save and a reload give them.
    current.splice(atEnd ? current.end() : currentNode, other);
    BookRows.splice(BookRows.end(), current);
    RowsAsReloaded(BookRows, false);
    editor.forgetArticle();
    FillBookGrid(0);
    SetBookModified(true, true);
    ShowCurrentRowArticle(false);
    RefreshBookDescriptions();
    return true;
}

bool ChangeBookPriceList() {
    QString path = BookPriceListPath;
    if (!ChooseBillPriceListFile(QStringLiteral("Nuovo elenco prezzi"), path)) return false;
    LoadPriceList(path, 1);
    BookPriceListPath = PriceListFile[1];
    SetBookModified(true, false);
    if (RowEditorView* view = CurrentBookEditorView()) view->activePriceListChanged();
    return true;
}

bool EditBookDocumentParameters() {
    BookRowEditor().endCopyDataMode();
    int priceColumn = PriceColumn;
    int prices = Settings.RoundBookPrices;
    int amounts = Settings.RoundBookAmounts;
    int quantities = Settings.RoundBookQuantities;
    bool noLabour = Settings.BookNoDiscountOnLabour;
    bool noSafety = Settings.BookNoDiscountOnSafety;
    if (!EditDocumentParameters(priceColumn, prices, amounts, false, noLabour, noSafety, quantities)) return false;
    // The options are stored in the document's header: a change is a change of the document.
    const bool changed = priceColumn != PriceColumn || prices != Settings.RoundBookPrices ||
                         amounts != Settings.RoundBookAmounts || quantities != Settings.RoundBookQuantities ||
                         noLabour != Settings.BookNoDiscountOnLabour ||
                         noSafety != Settings.BookNoDiscountOnSafety;
    PriceColumn = priceColumn;
    Settings.RoundBookPrices = prices;
    Settings.RoundBookAmounts = amounts;
    Settings.RoundBookQuantities = quantities;
    Settings.BookNoDiscountOnLabour = noLabour;
    Settings.BookNoDiscountOnSafety = noSafety;
    // Program-wide codes belong to the system settings; local ones go into the book's header.
    if (!Settings.UseLocalRounding) SaveSystemSettings();
    RebuildBookGrid(0);
    if (changed) SetBookModified(true, false);
    ShowBookOptions();
    return true;
}

bool AskSaveBookChanges() {
    if (!BookEditor.Modified) return true;
    const int answer =
        AskQuestion(QStringLiteral("Libretto delle Misure"), QStringLiteral("Salvare le modifiche"), false, true);
    if (answer == AnswerNo) return true;
    if (answer != AnswerYes) return false;  // Annulla, or closed
    return SaveBookOrAsk([] { return SaveBookAs(); }) == BookSaveOutcome::Saved;
}

bool OpenBookInEditor() {
    BookRowEditor().endCopyDataMode();
    if (!AskOpenMeasurementBook(QString(), true)) return false;
    LoadBookIntoEditor(true, 0);
    ShowCurrentRowArticle(false);
    return true;
}

DocumentOptionsShown CurrentBookOptions() {
    return DocumentOptionsFor(RowDocument::Book, Settings.BookNoDiscountOnSafety, Settings.BookNoDiscountOnLabour);
}

void ShowBookOptions() {
    if (RowEditorView* view = CurrentBookEditorView()) view->documentOptionsChanged();
}

ActivePriceListShown CurrentBookActivePriceList() { return ActivePriceListFor(BookPriceListPath); }

void SetBookNoDiscountOnSafety(bool on) {
    Settings.BookNoDiscountOnSafety = on;
    ShowCurrentRowArticle(false);
}

void SetBookNoDiscountOnLabour(bool on) {
    Settings.BookNoDiscountOnLabour = on;
    ShowCurrentRowArticle(false);
}

void SetBookShowFilePath(bool on) {
    Settings.ShowFilePath = on;
    SetBookModified(BookEditor.Modified, true);
    if (RowEditorView* view = CurrentBookEditorView()) view->activePriceListChanged();
}

bool OpenBookFromMenu(bool newDocument, bool showEditor) {
    // A new book is named, not opened: the dialog says so.
    if (!AskOpenMeasurementBook(newDocument ? QStringLiteral("Nuovo Libretto delle Misure") : QString(), false))
        return false;
    const bool exists = QFileInfo::exists(ResolveExistingPath(RowFileOf(BookFile)));
    if (newDocument && exists)
        OkMessageBox(QString(), QStringLiteral("Attenzione! Libretto delle misure esistente"));
    else if (!newDocument && !exists)
        OkMessageBox(QString(), QStringLiteral("Attenzione! Libretto delle misure non trovato"));
    if (showEditor) ShowMeasurementBookEditor();
    return true;
}

void SetMeasurementBookEditorRunner(std::function<void()> runner) { EditorRunner = std::move(runner); }

void ShowMeasurementBookEditor() {
    if (EditorRunner) EditorRunner();
}

}  // namespace quib
