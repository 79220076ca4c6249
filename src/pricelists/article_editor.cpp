/*
 * Takes one article of a price-list slot through inserting, modifying, viewing, choosing or
 * deleting. Data passes from the list and files into the working article ArticleData, then into
 * the texts of Form, which the window edits; a save reads the form back into ArticleData before
 * writing it. An entry operation first sets slot and mode, then loads and shows an article and
 * runs the window, whose commands call back into the editor. Shown and CurrentArticle[Slot] must
 * name the article held in ArticleData, so moving to another node sets both before loading it. A
 * save and the deletion loop open the price-list files themselves and close them again.
 */
#include "pricelists/article_editor.h"

#include "core/access_control.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/memo_reflow.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/description_tools.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"
#include "pricelists/units.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace quib {

ArticleEditor TheArticleEditor;

namespace {

// The price-list module of the access control.
constexpr int PriceListModule = 1;

bool ValidSlot(PriceListSlot slot) { return slot >= 0 && slot < PriceListSlotCount; }

bool ValidNode(PriceListSlot slot, int node) {
    // The slot test comes first because the slot indexes ArticleList; a bad slot must never reach
    // the size look-up.
    return ValidSlot(slot) && node >= 0 && std::size_t(node) < ArticleList[slot].size();
}

// A typed number by its rounding code, formulas included; false when it does not read.
bool ReadNumber(const QString& text, int code, double& value) {
    if (!TryTextToFloat(text, code, value)) return false;
    // The finite test follows the rounding, so it also catches a rounding that overflows. By then
    // value has been overwritten, so callers may use it only when the result is true.
    value = RoundByCode(code, value);
    return std::isfinite(value);
}

bool ReadPercent(const QString& text, float& value) {
    double v = 0;
    // The range is tested before the narrowing, since converting a double beyond the float range
    // is undefined. On false, value keeps what it held, which lets ReadForm pass a field of
    // ArticleData directly.
    if (!ReadNumber(text, Settings.RoundPercentages, v) || std::fabs(v) > double(FLT_MAX)) return false;
    value = float(v);
    return true;
}

// The packed category of the three boxes (the number in the first three characters of
// each); false when a level is no number or out of 0-999.
bool ReadCategory(const std::array<QString, 3>& boxes, std::int32_t& code) {
    std::array<int, 3> levels{};
    for (std::size_t i = 0; i < 3; ++i) {
        bool error = false;
        // Only the first three characters count, so a label starting with "012" gives 12 whatever
        // name follows it.
        levels[i] = TextToInt(TrimBlanks(boxes[i].left(3)), error);
        if (error) return false;
    }
    return TryPackCategory(levels[0], levels[1], levels[2], code);
}

QStringList BoxLinesUnwrapped(const QStringList& lines) { return UnwrapLines(lines); }

}  // namespace

void ArticleForm::clearModified() {
    // The unit, the category boxes and the two flags have no mark here; FormChanged finds changes
    // in them by comparing values with record_.
    CodeModified = AlphaCodeModified = ShortModified = FullModified = false;
    PriceModified = {};
    LabourModified = SafetyModified = false;
}

// --- What the window shows -----------------------------------------------------------------

QString ArticleEditor::Caption() const {
    static const char* const names[] = {"Inserisci", "Modifica", "Visualizza", "Cancella", "Ricerca"};
    // The names stand in the order of ArticleEditorMode; a mode outside the enum falls back to the
    // first name instead of reading past the array.
    const QString name = QString::fromLatin1(names[Mode >= 0 && Mode <= ChooseMode ? Mode : 0]);
    return name + QStringLiteral(" - ") + DisplayFileName(ValidSlot(Slot) ? PriceListFile[Slot] : QString());
}

QString ArticleEditor::SaveCaption() const {
    return Mode == ChooseMode ? QStringLiteral("&Ok") : QStringLiteral("&Salva");
}

bool ArticleEditor::SaveVisible() const { return Mode != ViewMode && Mode != DeleteMode; }

bool ArticleEditor::SaveEnabled() const {
    if (Mode != InsertMode && Mode != ModifyMode) return true;
    // The description lines are joined first, so a single line with text in it is enough and blank
    // lines around it do not matter. PressSave tests this again, so blank mandatory boxes never
    // reach a save from there.
    return NotBlank(Form.Code) && NotBlank(Form.AlphaCode) && NotBlank(Form.FullLines.join(QString()));
}

bool ArticleEditor::FineVisible() const { return Mode != DeleteMode; }

bool ArticleEditor::ReadOnly() const { return Mode == ViewMode || Mode == DeleteMode || Mode == ChooseMode; }

bool ArticleEditor::EditToolsEnabled() const { return Mode == InsertMode || Mode == ModifyMode; }

bool ArticleEditor::DuplicateEnabled() const { return Mode == InsertMode; }

bool ArticleEditor::NavigationVisible() const {
    // With a single selected article there is nowhere to move, so the navigation appears from two
    // on.
    return (Mode == ModifyMode || Mode == ViewMode || Mode == ChooseMode) && NavigationCount > 1;
}

QString ArticleEditor::NavigationText() const {
    return QString::number(NavigationPosition) + QLatin1Char('/') + QString::number(NavigationCount);
}

QString ArticleEditor::SizeText() const { return DescriptionSizeText(Form.FullLines); }

// Both "continue" commands change the description and save it: they belong to the modes
// that save.
bool ArticleEditor::ContinueReplaceEnabled() const {
    // The two words are tested joined, so one of them is enough: a word to find with an empty
    // replacement still enables the command.
    return EditToolsEnabled() && NotBlank(FindWord + ReplaceWord);
}

bool ArticleEditor::AppendFinalLineEnabled() const {
    return EditToolsEnabled() && NotBlank(FinalDescriptionLine);
}

// --- Showing -------------------------------------------------------------------------------

void ArticleEditor::StartNewArticle(bool keepContent) {
    Mode = InsertMode;
    // No node stands behind a new article. Dropping the old one here keeps a later save from
    // writing over the article shown before.
    Shown = NoArticle;
    if (ValidSlot(Slot)) CurrentArticle[Slot] = NoArticle;
    ResetArticleData(keepContent);
    // The code is set after the reset, so both branches replace the numeric code even when the
    // last article's content is kept. Without automatic numbering the alphanumeric code stays as
    // the reset left it.
    if (AutoNumberArticleCodes) {
        ArticleData.Code = NextArticleCode(Slot);
        ArticleData.AlphaCode = FormatNumber(1, true, ArticleData.Code).left(AlphaCodeChars);
    } else {
        ArticleData.Code = 0;
    }
}

void ArticleEditor::ShowArticle() {
    // PressSave sets Closing before it moves on to another article; clearing it here makes a later
    // close ask about changes again.
    Closing = false;
    RefreshCategories();
    // The units file is read on the first show and again only after UnitsChanged was raised.
    // RefreshUnits shares both flags, so whichever runs first does the reading.
    if (UnitsChanged || !unitsLoaded_) {
        UnitChoices = ReadUnitsFile();
        UnitsChanged = false;
        unitsLoaded_ = true;
    }

    Form.Code = CodeToText(ArticleData.Code);
    Form.AlphaCode = ArticleData.AlphaCode;
    Form.ShortLines = ChainToBoxLines(ArticleData.ShortText);
    Form.FullLines = ChainToBoxLines(ArticleData.FullText);
    for (std::size_t i = 0; i < 3; ++i)
        Form.Prices[i] = RoundAndFormat(ArticleData.Prices[i], PriceColumnRounding[i], false);
    Form.Unit = ArticleData.Unit;
    Form.LumpSum = ArticleData.LumpSum != 0;
    Form.Labour = FormatNumber(Settings.RoundPercentages, false, ArticleData.LabourPercent);
    Form.Safety = FormatNumber(Settings.RoundPercentages, false, ArticleData.SafetyPercent);
    for (int level = 0; level < 3; ++level)
        Form.Categories[std::size_t(level)] =
            FormatCategoryLabel(level, CatLevel(level, ArticleData.CategoryCode), 0);
    Form.NotPrinted = ArticleData.NotPrinted != 0;
    // Unwrapping alters the boxes without counting as an edit, since the marks are cleared below:
    // closing asks nothing because of it, but a save stores the unwrapped lines.
    if (Mode != InsertMode && JustifyDescriptions) {
        Form.ShortLines = BoxLinesUnwrapped(Form.ShortLines);
        Form.FullLines = BoxLinesUnwrapped(Form.FullLines);
    }
    // This copy is the baseline for FormChanged and the starting point of a save. It must be taken
    // while ArticleData still holds exactly the article on show.
    record_ = ArticleData;
    Form.clearModified();
    UpdateNavigation();
    Show();
}

void ArticleEditor::RefreshCategories() {
    if (!ValidSlot(Slot)) return;
    LoadPriceListCategories(Slot);
    for (int level = 0; level < 3; ++level) {
        QStringList& labels = CategoryChoices[std::size_t(level)];
        labels.clear();
        // Numbers without a name are left out, so a position in the list is not the category
        // number: with names for 1 and 3 only, the second label belongs to 3. The number has to be
        // read from the label.
        for (int n = 1; n <= CategoryCount; ++n)
            if (NotBlank(GetCategoryName(level, n))) labels << FormatCategoryLabel(level, n, 0);
    }
}

void ArticleEditor::CategoriesSaved() {
    RefreshCategories();
    for (int level = 0; level < 3; ++level) {
        QString& box = Form.Categories[std::size_t(level)];
        bool error = false;
        // The number in the box is kept and its label is built anew, which picks up a changed
        // name. A box without a readable number stays as it is.
        const int n = TextToInt(TrimBlanks(box.left(3)), error);
        if (!error) box = FormatCategoryLabel(level, n, 0);
    }
    Show();
}

void ArticleEditor::RefreshUnits() {
    if (!UnitsChanged && unitsLoaded_) return;
    UnitChoices = ReadUnitsFile();
    UnitsChanged = false;
    unitsLoaded_ = true;
    Show();
}

void ArticleEditor::UpdateNavigation() {
    NavigationCount = ValidSlot(Slot) ? CountSelectedArticles(Slot, 0) : 0;
    NavigationPosition = 1;
    // Counting from Shown onwards includes Shown itself. With five selected articles and the third
    // on show, three remain from there, so the position is 5 - 3 + 1 = 3.
    if (ValidNode(Slot, Shown))
        NavigationPosition = std::max(1, NavigationCount - CountSelectedArticles(Slot, Shown) + 1);
}

void ArticleEditor::Show() {
    // Without an installed view the commands still change the editor's state; only the display is
    // skipped.
    if (view_) view_->showEditor();
}

// --- Commands ------------------------------------------------------------------------------

bool ArticleEditor::ConfirmDuplicateCodes() {
    double value = TextToFloatMsg(Form.Code, 0);
    // Written as a negated range so that a NaN, which fails every comparison, also becomes 0. The
    // cast below needs a value that fits 32 bits; ReadForm judges the typed code itself later and
    // reports a bad one.
    if (!(value >= 0 && value <= NoRecord)) value = 0;
    const auto code = static_cast<std::int32_t>(value);
    // The look-ups move the current article; a new article has none.
    const int current = CurrentArticle[Slot];
    // In both tests the question stands before "&& go", so the second one is asked even after a No
    // to the first. A single No is enough to stop the save.
    bool go = true;
    if (FindArticle(Form.AlphaCode, code, LookupNumeric, Slot))
        go = AskYesNo(QStringLiteral("Codice numerico duplicato (") + TrimBlanks(Form.Code) +
                      QStringLiteral("). Confermi salvataggio")) &&
             go;
    if (FindArticle(Form.AlphaCode, code, LookupAlphanumeric, Slot))
        go = AskYesNo(QStringLiteral("Codice alfanumerico duplicato (") + TrimBlanks(Form.AlphaCode) +
                      QStringLiteral("). Confermi salvataggio")) &&
             go;
    CurrentArticle[Slot] = current;
    return go;
}

void ArticleEditor::PressSave() {
    if (!ValidSlot(Slot) || !SaveVisible() || !SaveEnabled()) return;
    if (Mode == InsertMode && !ConfirmDuplicateCodes()) return;
    // Kept so that a failed save does not wipe out an earlier success: ModifyArticle must still
    // return true when the first article was saved and the second was not.
    const bool wasSaved = Saved;
    Saved = true;
    Closing = true;
    // This runs before the form is read, so the short description is made from the full text as it
    // stands now and replaces whatever the short box held.
    if ((Mode == InsertMode || Mode == ModifyMode) && AutoShortBox) MakeShortDescription();
    // A save that did not happen leaves the window on the article, with what was typed.
    auto notSaved = [&] {
        Saved = wasSaved;
        Closing = false;
        Show();
    };
    switch (Mode) {
    case InsertMode:
        CurrentArticle[Slot] = NoArticle;
        if (!SaveEditedArticle()) return notSaved();
        // Inserting goes on with another new article instead of closing the window.
        // CarryLastArticleData decides whether it starts from the content just saved.
        StartNewArticle(CarryLastArticleData);
        ShowArticle();
        return;
    case ChooseMode:
        // Choosing stores nothing; it only leaves the confirmed node in CurrentArticle for the
        // caller of ConfirmChosenArticle.
        CurrentArticle[Slot] = NthSelectedArticle(NavigationPosition, Slot);
        Close();
        return;
    default: {
        // SaveVisible has already turned away the view and delete modes, so of the five modes only
        // modify gets here.
        if (Mode == ModifyMode) {
            CurrentArticle[Slot] = Shown;
            if (!SaveEditedArticle()) return notSaved();
        }
        // After a save the next selected node follows. With nodes 2, 5 and 7 selected, saving 5
        // brings up 7, and saving 7 closes the window.
        const int next = NextSelectedArticle(Slot, Shown);
        CurrentArticle[Slot] = next;
        if (next == NoArticle) {
            Close();
            return;
        }
        Shown = next;
        LoadCurrentArticle(Slot);
        ShowArticle();
    }
    }
}

bool ArticleEditor::FormChanged() const {
    // The descriptions are judged by their marks alone, since record_ holds no box lines to
    // compare with. Text typed back to its old wording therefore still counts as a change.
    if (Form.FullModified || Form.ShortModified || Form.CodeModified || Form.AlphaCodeModified ||
        Form.LabourModified)
        return true;
    for (bool modified : Form.PriceModified)
        if (modified) return true;
    if (Form.Unit != record_.Unit) return true;
    std::int32_t category = 0;
    // A field that does not read counts as changed, here and for the numbers below, so unreadable
    // input leads to the close question instead of vanishing silently.
    if (!ReadCategory(Form.Categories, category) || category != record_.CategoryCode) return true;
    for (std::size_t i = 0; i < 3; ++i) {
        double price = 0;
        if (!ReadNumber(Form.Prices[i], PriceColumnRounding[i], price) ||
            FloatsDiffer(price, record_.Prices[i]))
            return true;
    }
    float labour = 0, safety = 0;
    if (!ReadPercent(Form.Labour, labour) || FloatsDiffer(labour, record_.LabourPercent)) return true;
    if (!ReadPercent(Form.Safety, safety) || FloatsDiffer(safety, record_.SafetyPercent)) return true;
    return Form.LumpSum != (record_.LumpSum != 0) || Form.NotPrinted != (record_.NotPrinted != 0);
}

bool ArticleEditor::AskToClose() {
    // The question is asked only while Run has the window open in a mode that edits, and not when
    // a save is itself closing it.
    if (Closing || !Active || (Mode != InsertMode && Mode != ModifyMode) || !FormChanged()) return true;
    switch (AskQuestion(QString(), QStringLiteral("Salvare le modifiche"), false, true)) {
    case AnswerYes:
        // SaveEditedArticle writes to the node in CurrentArticle, so that is first pointed back at
        // the article on show; NoArticle makes the save add a new one.
        CurrentArticle[Slot] = Mode == ModifyMode ? Shown : NoArticle;
        if (!SaveEditedArticle()) return false;
        // The caller learns that the list changed, however the article was saved.
        Saved = true;
        return true;
    case AnswerNo: return true;
    // Any other answer keeps the window open with the typed data untouched.
    default: return false;
    }
}

void ArticleEditor::RequestClose() {
    if (AskToClose()) Close();
}

void ArticleEditor::MoveTo(int position) {
    if (Mode != ModifyMode && Mode != ViewMode && Mode != ChooseMode) return;
    if (NavigationCount < 1) return;
    // Stepping back from the first article asks for position 0, which is clamped to 1 and then
    // equals the current position, so nothing is asked or reloaded.
    position = std::clamp(position, 1, NavigationCount);
    if (position == NavigationPosition) return;
    // Only modify mode can hold unsaved input. After a No the move goes on, and ShowArticle
    // overwrites what was typed.
    if (Mode == ModifyMode && !AskToClose()) {
        Show();  // the navigation goes back to the article on show
        return;
    }
    const int node = NthSelectedArticle(position, Slot);
    CurrentArticle[Slot] = node;
    if (node == NoArticle) {
        Close();
        return;
    }
    Shown = node;
    LoadCurrentArticle(Slot);
    ShowArticle();
}

void ArticleEditor::MakeShortDescription() {
    Form.ShortLines = MakeShortDescriptionLines(Form.FullLines, ShortDescHeadChars, ShortDescTailChars);
    // FormChanged does not compare description texts, so a command that rewrites a box must set
    // its mark; otherwise closing would drop the new text without asking.
    Form.ShortModified = true;
    Show();
}

void ArticleEditor::UnwrapFullDescription() {
    Form.FullLines = UnwrapLines(Form.FullLines);
    Form.FullModified = true;
    Show();
}

void ArticleEditor::UnwrapShortDescription() {
    Form.ShortLines = UnwrapLines(Form.ShortLines);
    Form.ShortModified = true;
    Show();
}

void ArticleEditor::ResetData() {
    if (!EditToolsEnabled()) return;
    // The code comes from record_, the article as last shown or saved, so a code typed since then
    // is not kept.
    const std::int32_t code = record_.Code;
    ResetArticleData(false);
    ArticleData.Code = code;
    ShowArticle();
}

void ArticleEditor::DuplicateArticle() {
    if (!DuplicateEnabled()) return;
    if (!PickArticles(true, Slot)) return;
    CurrentArticle[Slot] = FirstSelectedArticle(Slot, 0);
    // The source must be loaded before StartNewArticle, which keeps the loaded content but
    // detaches it from its node. The save then adds an article instead of overwriting the source.
    if (!LoadCurrentArticle(Slot)) return;
    StartNewArticle(true);
    ShowArticle();
}

void ArticleEditor::FindAndReplace() {
    if (!EditToolsEnabled() || !AskFindReplaceWords()) return;
    if (ReplaceInDescriptionBox(Form.FullLines, FindWord, ReplaceWord)) Form.FullModified = true;
    Show();
}

void ArticleEditor::ContinueReplaceAndSave() {
    if (!ContinueReplaceEnabled()) return;
    if (ReplaceInDescriptionBox(Form.FullLines, FindWord, ReplaceWord)) Form.FullModified = true;
    Show();
    // The save follows even when no word was replaced. In modify mode a successful save brings up
    // the next selected article, so repeating the command works through the selection.
    PressSave();
}

void ArticleEditor::AskFinalLine() {
    if (!EditToolsEnabled()) return;
    if (AskFinalDescriptionLine(Form.FullLines)) Form.FullModified = true;
    Show();
}

void ArticleEditor::AppendFinalLineAndSave() {
    if (!AppendFinalLineEnabled()) return;
    Form.FullLines << FinalDescriptionLine;
    Form.FullModified = true;
    Show();
    PressSave();
}

void ArticleEditor::SubCategoryEntered() {
    bool error = false;
    const int n = TextToInt(TrimBlanks(Form.Categories[2].left(3)), error);
    // The range is that of a three-digit category number. On an error the box keeps the typed
    // text, and ReadCategory decides again when the article is saved.
    if (error || n < 0 || n > 999) {
        ErrorBox(QStringLiteral("Categoria errata"));
        return;
    }
    // Only the sub-category is typed: the work body and the category stay as chosen.
    Form.Categories[2] = FormatCategoryLabel(SubCategoryLevel, n, 0);
    Show();
}

void ArticleEditor::NormalizeCode() {
    Form.Code = NormalizeNumberText(Form.Code, 1, true);
    Show();
}

void ArticleEditor::NormalizePrice(int column) {
    if (column < 0 || column > 2) return;
    const auto i = std::size_t(column);
    // A price the program cannot hold to the cent stays as typed, for mending.
    double price = 0;
    // Only a price that reads but is too large stops here. One that does not read goes on to
    // NormalizeNumberText, and ReadForm reports it at the save if it still does not read.
    if (ReadNumber(Form.Prices[i], PriceColumnRounding[i], price) && !FigureHeldToTheCent(price)) {
        ErrorBox(PriceBeyondMessage(column));
        return;
    }
    Form.Prices[i] = NormalizeNumberText(Form.Prices[i], PriceColumnRounding[i], false);
    Show();
}

void ArticleEditor::NormalizeLabour() {
    Form.Labour = NormalizeNumberText(Form.Labour, Settings.RoundPercentages, false);
    Show();
}

void ArticleEditor::NormalizeSafety() {
    Form.Safety = NormalizeNumberText(Form.Safety, Settings.RoundPercentages, false);
    Show();
}

void ArticleEditor::SetAutoShort(bool on) {
    // Enter fills the box from AutoShortDescription, so both are set together; otherwise the next
    // entry operation would bring back the old choice.
    AutoShortBox = on;
    AutoShortDescription = on;
}

// --- Saving and deleting -------------------------------------------------------------------

bool ArticleEditor::ReadForm(QStringList& errors) {
    double code = 0;
    // Reading does not stop at the first bad field, so the user gets all the messages at once.
    // ArticleData may then be partly filled, with bad fields keeping their values from record_;
    // the result must not be stored when this returns false. The bounds are tested before the cast
    // to 32 bits.
    if (!ReadNumber(Form.Code, 0, code) || code < 0 || code > NoRecord)
        errors << QStringLiteral("Codice articolo numerico errato");
    else
        ArticleData.Code = static_cast<std::int32_t>(code);

    QStringList badPrices;
    for (std::size_t i = 0; i < 3; ++i) {
        double price = 0;
        if (!ReadNumber(Form.Prices[i], PriceColumnRounding[i], price))
            badPrices << QStringLiteral("Prezzo %1").arg(i + 1);
        else if (!FigureHeldToTheCent(price))
            errors << PriceBeyondMessage(int(i));
        else
            ArticleData.Prices[i] = price;
    }
    // Unreadable prices share one message: if the first and third do not read, it says "Prezzo
    // errato (Prezzo 1, Prezzo 3)". Prices that are too large each get a message of their own.
    if (!badPrices.isEmpty())
        errors << QStringLiteral("Prezzo errato (") + badPrices.join(QStringLiteral(", ")) + QLatin1Char(')');

    if (!ReadPercent(Form.Labour, ArticleData.LabourPercent)) errors << QStringLiteral("% Manodopera errata");
    if (!ReadPercent(Form.Safety, ArticleData.SafetyPercent)) errors << QStringLiteral("% Sicurezza errata");

    ArticleData.LumpSum = Form.LumpSum ? 1 : 0;
    ArticleData.NotPrinted = Form.NotPrinted ? 1 : 0;
    ArticleData.Unit = Form.Unit.left(UnitChars);
    // Blanks are trimmed before the cut, so leading ones do not use up the allowed length.
    ArticleData.AlphaCode = UpperText(TrimBlanks(Form.AlphaCode)).left(AlphaCodeChars);

    std::int32_t category = 0;
    if (ReadCategory(Form.Categories, category))
        ArticleData.CategoryCode = category;
    else
        errors << QStringLiteral("Categoria errata");
    return errors.isEmpty();
}

bool ArticleEditor::SaveEditedArticle() {
    if (!ValidSlot(Slot)) return false;
    // Assigning through the base class replaces only the record part; the description chains of
    // ArticleData are not touched here and are filled from the boxes below.
    static_cast<ArticleRecord&>(ArticleData) = record_;
    QStringList errors;
    // All fields are checked before the texts are stored and the files opened, so a typing error
    // leaves the files untouched.
    if (!ReadForm(errors)) {
        for (const QString& error : std::as_const(errors)) ErrorBox(error);
        return false;
    }
    StoreBoxInChain(Form.ShortLines, ArticleData.ShortText);
    StoreBoxInChain(Form.FullLines, ArticleData.FullText);
    if (!OpenPriceListFiles(Slot)) return false;
    // A new article that fails leaves no node behind: SaveArticle takes it back.
    const bool ok = SaveArticle(CurrentArticle[Slot], Slot);
    // The files are closed before the result is tested, so a failed save does not leave them open.
    ClosePriceListFiles();
    if (!ok) return false;
    // The saved data becomes the new baseline, so closing right after a save finds nothing
    // changed.
    record_ = ArticleData;
    Form.clearModified();
    return true;
}

bool ArticleEditor::DeleteArticle(std::size_t index) {
    // The caller must have opened the files. The node is copied because its numbers are needed for
    // both writes, while the list entry is cleared only at the end.
    const ArticleNode node = std::as_const(ArticleList[Slot])[index];
    // The working article is emptied before WriteArticleRecord, which is given a record number but
    // no data.
    ResetArticleData(false);
    ArticleNode cleared = node;
    ClearArticle(cleared);
    // The entry leaves the index first: should the article record then fail, nothing points
    // at it any more.
    std::int32_t indexNo = node.IndexNo;
    if (!IsLiveArticleNo(indexNo) || indexNo >= IndexFileSize()) {
        // The index lost the entry's record since it was read: writing would append one.
        ReportDamagedFile(PriceListFileName(QStringLiteral("k7y"), Slot));
        return false;
    }
    if (!WriteIndexRecord(indexNo, cleared)) return false;
    std::int32_t articleNo = node.ArticleNo;
    // An article number that is not live or lies beyond the file is passed over without failing:
    // the index entry is already gone, and writing there could extend the file.
    if (IsLiveArticleNo(articleNo) && articleNo < ArticleFileSize() && !WriteArticleRecord(articleNo))
        return false;
    // The entry is blanked in place and not erased, so the indexes used by RunDeletionLoop stay
    // valid while it runs.
    ClearArticle(ArticleList[Slot][index]);
    return true;
}

void ArticleEditor::RunDeletionLoop() {
    if (!ValidSlot(Slot) || ArticleList[Slot].empty()) return;
    if (!OpenPriceListFiles(Slot)) return;
    // Once set, the remaining selected articles are deleted without being read, shown or asked
    // about.
    bool all = false;
    int deleted = 0;
    for (std::size_t i = 0; i < ArticleList[Slot].size(); ++i) {
        const ArticleNode& node = std::as_const(ArticleList[Slot])[i];
        if (!node.Selected) continue;
        if (!all) {
            // A damaged article is named before the question, its form showing what is left.
            ReadWholeArticle(node.ArticleNo, Slot);
            Shown = int(i);
            CurrentArticle[Slot] = int(i);
            ShowArticle();
            const int answer = AskQuestion(QStringLiteral("Attenzione!"),
                                           QStringLiteral("Cancellare questo articolo"), true, true);
            // No skips only this article, while an answer that is neither No, All nor Yes ends the
            // loop. With three articles answered Yes, No and cancel, the first is deleted, the
            // other two stay, and the list is still reloaded.
            if (answer == AnswerNo) continue;
            if (answer == AnswerAll)
                all = true;
            else if (answer != AnswerYes)
                break;
        }
        if (!DeleteArticle(i)) break;
        ++deleted;
    }
    ClosePriceListFiles();
    // The reload below can renumber the nodes, so no index from before it may be kept.
    Shown = NoArticle;
    CurrentArticle[Slot] = NoArticle;
    if (deleted > 0) ReloadPriceList(Slot);
}

void ArticleEditor::Run() {
    const bool formulas = FormulasInNumbers;
    // Formulas are allowed only while an article is being edited; the former setting is put back
    // after the window closes, so number fields elsewhere behave as before.
    if (Mode == InsertMode || Mode == ModifyMode) FormulasInNumbers = true;
    // AskToClose asks only while this is set, so it has to cover the whole modal run.
    Active = true;
    Closing = false;
    if (view_) view_->runModal();
    Active = false;
    FormulasInNumbers = formulas;
}

void ArticleEditor::Close() {
    if (view_) view_->closeEditor();
}

void ArticleEditor::Reset() {
    ArticleEditorView* view = view_;
    *this = ArticleEditor();
    // The assignment above replaces every member, the view pointer included, so the pointer is put
    // back. The units count as not loaded again, and the next ShowArticle rereads their file.
    view_ = view;
}

// --- Entry operations ----------------------------------------------------------------------

namespace {

ArticleEditor& CurrentArticleEditor() { return TheArticleEditor; }

// The first selected node of the slot becomes current and is loaded; false when none.
bool LoadFirstSelected(PriceListSlot slot) {
    const int node = FirstSelectedArticle(slot, 0);
    if (node == NoArticle) return false;
    // LoadCurrentArticle is given only the slot, so the node must be current before the call.
    CurrentArticle[slot] = node;
    CurrentArticleEditor().Shown = node;
    LoadCurrentArticle(slot);
    return true;
}

void Enter(PriceListSlot slot, int mode, const char* helpPage) {
    // This has to come before the article is shown, since ShowArticle works on Slot and Mode.
    // Shown is not set here; each entry operation sets it through its own path.
    ArticleEditor& e = CurrentArticleEditor();
    e.Slot = slot;
    e.Mode = mode;
    e.Saved = false;
    e.HelpPage = QString::fromLatin1(helpPage);
    e.AutoShortBox = AutoShortDescription;
}

}  // namespace

void InsertArticle(PriceListSlot slot) {
    if (!ValidSlot(slot) || !CheckModuleAccess(PriceListModule, true, true)) return;
    ArticleEditor& e = CurrentArticleEditor();
    Enter(slot, InsertMode, "elencoP\\ins_articolo.html");
    e.StartNewArticle(false);
    e.ShowArticle();
    e.Run();
}

bool ModifyArticle(PriceListSlot slot) {
    if (!ValidSlot(slot) || !CheckModuleAccess(PriceListModule, true, true)) return false;
    ArticleEditor& e = CurrentArticleEditor();
    Enter(slot, ModifyMode, "elencoP\\modifica_articolo.html");
    // Tested before the parameters are read, so an empty selection ends without loading anything
    // or opening the window.
    if (FirstSelectedArticle(slot, 0) == NoArticle) return false;
    ReadPriceListParameters(slot);
    // Ticking "crea descr. ridotta" here holds for this run only.
    const bool autoShort = AutoShortDescription;
    LoadFirstSelected(slot);
    e.ShowArticle();
    e.Run();
    AutoShortDescription = autoShort;
    return e.Saved;
}

void ViewArticle(PriceListSlot slot) {
    if (!ValidSlot(slot)) return;
    ArticleEditor& e = CurrentArticleEditor();
    Enter(slot, ViewMode, "elencoP\\visualizza_articolo.html");
    if (!LoadFirstSelected(slot)) return;
    e.ShowArticle();
    e.Run();
}

bool ConfirmChosenArticle(PriceListSlot slot) {
    if (!ValidSlot(slot)) return false;
    ArticleEditor& e = CurrentArticleEditor();
    Enter(slot, ChooseMode, "elencoP\\visualizza_articolo.html");
    if (!LoadFirstSelected(slot)) {
        CurrentArticle[slot] = NoArticle;
        return false;
    }
    e.ShowArticle();
    e.Run();
    // Browsing moves CurrentArticle along with the navigation, so leaving without "&Ok" must clear
    // it or the caller would find an unconfirmed article there.
    if (!e.Saved) CurrentArticle[slot] = NoArticle;
    return e.Saved;
}

void DeleteArticles(PriceListSlot slot) {
    if (!ValidSlot(slot)) return;
    ArticleEditor& e = CurrentArticleEditor();
    Enter(slot, DeleteMode, "elencoP\\cancella_articolo.html");
    // The window opens on an empty article, because the loop shows a real one only when it is
    // about to ask about it.
    ResetArticleData(false);
    CurrentArticle[slot] = NoArticle;
    e.Shown = NoArticle;
    e.ShowArticle();
    if (e.View()) e.View()->showModeless();
    e.RunDeletionLoop();
    e.Close();
}

void ResetArticleEditorState() { TheArticleEditor.Reset(); }

}  // namespace quib
