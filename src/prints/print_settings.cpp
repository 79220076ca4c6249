/*
 * Carries print settings between the global PrintLayout, an editable PrintSettingsForm and files.
 * The entries at the end load the default layout, then either save it as the print in hand and
 * start, or fit the form to the document kind, fill it and give it to the installed window.
 * AdaptDialogToKind must run before ShowLayoutInDialog, since its lists decide how many ticks and
 * sort orders exist. On a button press the form goes back into the layout and is saved before a
 * print starts. Named configurations use tables that bind control names to form fields, and the
 * sorted names fix the line order of the file.
 */
#include "prints/print_settings.h"

#include "prints/accounting_print.h"

#include "core/config_sets.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/grid_utils.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_state.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quib {

namespace {

// Both stay empty until their setters are called. The callers test them first, so without a window
// or runner the request does nothing.
PrintSettingsWindowFn g_window;
EstimatePrintRunnerFn g_estimateRunner;

// A value reduced into 0..n-1 (a count of 0 or less leaves it).
int Modulo(int value, int n) {
    // Without this test a count of 0 would divide by zero. It happens for the certificate, whose
    // sort list is empty: its stored sort order then passes through unchanged.
    if (n <= 0) return value;
    const int r = value % n;
    // The remainder takes the sign of the value in C++, so a negative one is lifted back into
    // range: -1 with n = 3 gives -1, then 2.
    return r < 0 ? r + n : r;
}

QStringList Texts(std::initializer_list<const char*> items) {
    QStringList out;
    // The literals hold accented letters, hence the UTF-8 conversion.
    for (const char* item : items) out << QString::fromUtf8(item);
    return out;
}

const QStringList& BaseSortItems() {
    // The position in this list is what gets stored as the sort order. Kinds that offer more
    // orders append theirs, so 0 to 3 keep their meaning and the additions start at 4.
    static const QStringList items = Texts({"Nessuno", "Codice Numerico", "Codice Alfanumerico", "Categoria"});
    return items;
}

bool IsCmet(const PrintSettingsForm& form) { return form.Dialog == PrintSettingsDialog::Cmet; }
bool IsLcat(const PrintSettingsForm& form) { return form.Dialog == PrintSettingsDialog::Lcat; }
bool IsLmis(const PrintSettingsForm& form) { return form.Dialog == PrintSettingsDialog::Lmis; }
bool IsCert(const PrintSettingsForm& form) { return form.Dialog == PrintSettingsDialog::Cert; }

// TFormDtStCert's five widths: "Numero", "Data", "Importo" of the certificates' list, then
// "Parziali" and "Totali".
constexpr std::array<int, 5> CertWidthIndex = {0, 1, 2, 4, 5};

// The recap dialog's four widths: order number, category code, share, amount.
int RiepWidthIndex(int i) {
    // Slots of the shared width array, not neighbours: the recap leaves 2 to 6 alone. RiepControls
    // and the width test in StoreDialogInLayout name the same four slots and must change together
    // with this list. The index has to be 0 to 3.
    static const int at[] = {0, 1, 7, 8};
    return at[i];
}

// --- Controls of the named configurations ------------------------------------------------------

enum class ControlType { Flag, Radio, CheckList, Text, Number, Group };

// Ties one named control to the form field that holds its value. Only the accessors that belong to
// the type are filled; calling another one would throw, because an empty std::function cannot be
// called. The accessors return pointers into the form passed to them, so they are valid only as
// long as that form.
struct ControlBinding {
    const char* name = "";
    ControlType type = ControlType::Flag;
    // Flag: the value; Radio: the set and the button's index in it; CheckList: the ticks;
    // Text: the text; Number and Group: the number (a group's count in groupCount).
    std::function<bool*(PrintSettingsForm&)> flag;
    // Shared by three types: for a Radio it is the number of the whole set, for Number and Group
    // the value itself.
    std::function<int*(PrintSettingsForm&)> number;
    int radioIndex = 0;
    std::function<QString*(PrintSettingsForm&)> text;
    std::function<QList<bool>*(PrintSettingsForm&)> list;
    // A function rather than a number, because the length of the sort list depends on the document
    // kind and is known only when a file is read.
    std::function<int(const PrintSettingsForm&)> groupCount;
};

using F = PrintSettingsForm;

// Sets the name and type only; the builders below add the accessor that goes with the type.
ControlBinding Make(const char* name, ControlType type) {
    ControlBinding b;
    b.name = name;
    b.type = type;
    return b;
}

ControlBinding Flag(const char* name, bool F::*member) {
    ControlBinding b = Make(name, ControlType::Flag);
    // The lambda keeps the member pointer and not a form, so one static table serves every form
    // that is passed in.
    b.flag = [member](F& f) { return &(f.*member); };
    return b;
}
ControlBinding Radio(const char* name, int F::*member, int index) {
    ControlBinding b = Make(name, ControlType::Radio);
    b.number = [member](F& f) { return &(f.*member); };
    // The buttons of a set share one number and differ only here. With PageNumberChoice at 1, the
    // binding with index 1 counts as ticked and those with 0 and 2 do not.
    b.radioIndex = index;
    return b;
}
ControlBinding Number(const char* name, int F::*member) {
    ControlBinding b = Make(name, ControlType::Number);
    b.number = [member](F& f) { return &(f.*member); };
    return b;
}
ControlBinding Width(const char* name, int index) {
    ControlBinding b = Make(name, ControlType::Number);
    // The index is a slot of the width array and is not checked, so the tables must pass valid
    // slots.
    b.number = [index](F& f) { return &f.Widths[static_cast<std::size_t>(index)]; };
    return b;
}
ControlBinding Group(const char* name, int F::*member, std::function<int(const F&)> count) {
    ControlBinding b = Make(name, ControlType::Group);
    b.number = [member](F& f) { return &(f.*member); };
    // Asked again at each reading, so the limit follows the form in hand.
    b.groupCount = std::move(count);
    return b;
}
ControlBinding Text(const char* name, QString F::*member) {
    ControlBinding b = Make(name, ControlType::Text);
    b.text = [member](F& f) { return &(f.*member); };
    return b;
}
template <std::size_t N>
ControlBinding TextAt(const char* name, std::array<QString, N> F::*member, int index) {
    ControlBinding b = Make(name, ControlType::Text);
    // One element of a fixed array of texts; the index is not checked.
    b.text = [member, index](F& f) { return &(f.*member)[static_cast<std::size_t>(index)]; };
    return b;
}
ControlBinding List(const char* name, QList<bool> F::*member) {
    ControlBinding b = Make(name, ControlType::CheckList);
    b.list = [member](F& f) { return &(f.*member); };
    return b;
}

int CountOf3(const F&) { return 3; }
int CountOf4(const F&) { return 4; }
// Follows the list that AdaptDialogToKind has set: 4 orders for a price list, 6 for the comparison
// table.
int SortCount(const F& f) { return static_cast<int>(f.SortItems.size()); }

// The page signatures, title, place, date and the first two colour panels: the same names in
// every dialog.
void AddPageTextControls(std::vector<ControlBinding>& c) {
    c.push_back(TextAt("ComboBox8", &F::PageSignatures, 0));
    c.push_back(TextAt("ComboBox9", &F::PageSignatures, 1));
    c.push_back(TextAt("ComboBox10", &F::PageSignatures, 2));
    c.push_back(Text("ComboBox11", &F::Title));
    c.push_back(Text("Edit1", &F::Place));
    c.push_back(Text("Edit2", &F::Date));
    c.push_back(Number("Panel2", &F::LabelColour));
    c.push_back(Number("Panel3", &F::RuleColour));
}

// The lists, edits and the first two colour panels of the bill's dialogs.
void AddTextControls(std::vector<ControlBinding>& c) {
    c.push_back(TextAt("ComboBox1", &F::EndSignatures, 0));
    // The line spacing sits between the first end signature and the other five, which is why the
    // loop below fills slots 1 to 5 from ComboBox3 onwards.
    c.push_back(Text("ComboBox2", &F::LineSpacingText));
    for (int i = 0; i < 5; ++i) {
        static const char* const names[] = {"ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7"};
        c.push_back(TextAt(names[i], &F::EndSignatures, i + 1));
    }
    AddPageTextControls(c);
}

// The controls shared by the bill and list dialogs under the same names.
void AddCommonControls(std::vector<ControlBinding>& c) {
    AddTextControls(c);
    c.push_back(Flag("CheckBox1", &F::LimitLines));
    c.push_back(Flag("CheckBox2", &F::ColourPrint));
    c.push_back(Flag("CheckBox3", &F::NewProgressive));
    c.push_back(Flag("CheckBox4", &F::Ascending));
    c.push_back(Group("RadioGroup1", &F::CodeChoice, CountOf3));
    // The upper limit comes from the sort list of the form, so a configuration saved for a kind
    // with more orders is cut back when it is read for one with fewer.
    c.push_back(Group("RadioGroup2", &F::SortOrder, SortCount));
}

std::vector<ControlBinding> CmetControls() {
    // The order of these calls does not matter, since SortedControls sorts by name. The names do
    // matter: adding, removing or renaming one moves the lines of all controls sorted after it,
    // and files saved earlier would then be read into the wrong fields.
    std::vector<ControlBinding> c;
    AddCommonControls(c);
    c.push_back(Flag("CheckBox5", &F::SummaryOnNewPage));
    c.push_back(Flag("CheckBox6", &F::NotesOnNewPage));
    c.push_back(Flag("CheckBox7", &F::FitColumns));
    c.push_back(Flag("CheckBox8", &F::PrintEnd));
    c.push_back(Flag("CheckBox9", &F::PrintPage));
    c.push_back(Flag("CheckBox10", &F::PrintTitle));
    c.push_back(Flag("CheckBox11", &F::PrintPlaceDate));
    c.push_back(Flag("CheckBox12", &F::Justified));
    c.push_back(Flag("CheckBox13", &F::TotalInLire));
    c.push_back(Flag("CheckBox14", &F::LumpSumOnNewPage));
    c.push_back(Flag("CheckBox15", &F::HighlightLumpSum));
    c.push_back(Flag("CheckBox16", &F::PrintWorkNotes));
    c.push_back(List("CheckListBox1", &F::ColumnTicks));
    c.push_back(List("CheckListBox2", &F::OptionTicks));
    c.push_back(Number("Panel4", &F::NegativeColour));
    c.push_back(Number("Panel6", &F::HighlightColour));
    c.push_back(Radio("RadioButton1", &F::ItemRangeChoice, 0));
    c.push_back(Radio("RadioButton2", &F::ItemRangeChoice, 1));
    // The button numbers do not follow the sets: 3 and 5 are the description pair, while 4 belongs
    // to the page number together with 6 and 7.
    c.push_back(Radio("RadioButton3", &F::DescriptionChoice, 0));
    c.push_back(Radio("RadioButton5", &F::DescriptionChoice, 1));
    c.push_back(Radio("RadioButton4", &F::PageNumberChoice, 0));
    c.push_back(Radio("RadioButton6", &F::PageNumberChoice, 1));
    c.push_back(Radio("RadioButton7", &F::PageNumberChoice, 2));
    c.push_back(Radio("RadioButton8", &F::NotesChoice, 0));
    c.push_back(Radio("RadioButton9", &F::NotesChoice, 1));
    c.push_back(Radio("RadioButton10", &F::NotesChoice, 2));
    c.push_back(Radio("RadioButton11", &F::NotesChoice, 3));
    c.push_back(Group("RadioGroup3", &F::CategoryLevel, CountOf4));
    c.push_back(Number("SpinEdit1", &F::ItemFrom));
    c.push_back(Number("SpinEdit2", &F::ItemTo));
    c.push_back(Number("SpinEdit3", &F::MaxLines));
    c.push_back(Number("SpinEdit5", &F::TopMargin));
    c.push_back(Number("SpinEdit6", &F::BottomMargin));
    c.push_back(Number("SpinEdit7", &F::LeftMargin));
    c.push_back(Number("SpinEdit8", &F::RightMargin));
    c.push_back(Number("SpinEdit9", &F::FirstPage));
    static const char* const widths[] = {"SpinEdit10", "SpinEdit11", "SpinEdit12", "SpinEdit13", "SpinEdit14",
                                         "SpinEdit15", "SpinEdit16", "SpinEdit17", "SpinEdit18"};
    // All nine slots are bound in order, so SpinEdit10 is slot 0 and SpinEdit18 is slot 8.
    for (int i = 0; i < 9; ++i) c.push_back(Width(widths[i], i));
    c.push_back(Number("SpinEdit19", &F::Thickness));
    return c;
}

// The item range, first page, margins and thickness, named alike in the list dialog and the
// recaps' dialog (the lists are sorted by name where they are used).
void AddRangeAndMarginControls(std::vector<ControlBinding>& c) {
    c.push_back(Number("SpinEdit2", &F::ItemFrom));
    c.push_back(Number("SpinEdit3", &F::ItemTo));
    c.push_back(Number("SpinEdit4", &F::FirstPage));
    c.push_back(Number("SpinEdit8", &F::TopMargin));
    c.push_back(Number("SpinEdit9", &F::BottomMargin));
    c.push_back(Number("SpinEdit10", &F::LeftMargin));
    c.push_back(Number("SpinEdit11", &F::RightMargin));
    c.push_back(Number("SpinEdit12", &F::Thickness));
}

std::vector<ControlBinding> LcatControls() {
    std::vector<ControlBinding> c;
    AddCommonControls(c);
    // From here on the same names stand for other fields than in the bill dialog: CheckBox5 is
    // NotesOnNewPage here and SummaryOnNewPage there. A configuration therefore makes sense only
    // to the dialog that wrote it.
    c.push_back(Flag("CheckBox5", &F::NotesOnNewPage));
    c.push_back(Flag("CheckBox6", &F::FitColumns));
    c.push_back(Flag("CheckBox7", &F::PrintEnd));
    c.push_back(Flag("CheckBox8", &F::PrintPage));
    c.push_back(Flag("CheckBox9", &F::PrintTitle));
    c.push_back(Flag("CheckBox10", &F::PrintPlaceDate));
    c.push_back(Flag("CheckBox11", &F::Justified));
    c.push_back(Flag("CheckBox12", &F::LumpSumOnNewPage));
    c.push_back(Flag("CheckBox13", &F::SummaryOnNewPage));
    c.push_back(Flag("CheckBox14", &F::HighlightLumpSum));
    c.push_back(Flag("CheckBox15", &F::PrintWorkNotes));
    // In this dialog the flag also selects which width labels are shown; see
    // UpdateListWidthLabels.
    c.push_back(Flag("CheckBox16", &F::TotalInLire));
    c.push_back(List("CheckListBox1", &F::OptionTicks));
    c.push_back(Number("Panel5", &F::HighlightColour));
    c.push_back(Radio("RadioButton1", &F::DescriptionChoice, 0));
    c.push_back(Radio("RadioButton2", &F::DescriptionChoice, 1));
    c.push_back(Radio("RadioButton3", &F::ItemRangeChoice, 0));
    c.push_back(Radio("RadioButton4", &F::ItemRangeChoice, 1));
    c.push_back(Radio("RadioButton5", &F::PageNumberChoice, 0));
    c.push_back(Radio("RadioButton6", &F::PageNumberChoice, 1));
    c.push_back(Radio("RadioButton7", &F::PageNumberChoice, 2));
    c.push_back(Radio("RadioButton8", &F::NotesChoice, 0));
    c.push_back(Radio("RadioButton9", &F::NotesChoice, 1));
    c.push_back(Radio("RadioButton10", &F::NotesChoice, 2));
    c.push_back(Radio("RadioButton11", &F::NotesChoice, 3));
    // These six names differ from SpinEdit1 to SpinEdit6 only by the underscore. ControlNameLess
    // puts them before all the plain SpinEdit names, so the widths come first among the spin edits
    // in the file.
    static const char* const widths[] = {"SpinEdit_1", "SpinEdit_2", "SpinEdit_3",
                                         "SpinEdit_4", "SpinEdit_5", "SpinEdit_6"};
    for (int i = 0; i < 6; ++i) c.push_back(Width(widths[i], i));
    c.push_back(Number("SpinEdit1", &F::MaxLines));
    AddRangeAndMarginControls(c);
    c.push_back(Number("SpinEdit13", &F::BlankLines));
    return c;
}

std::vector<ControlBinding> RiepControls() {
    std::vector<ControlBinding> c;
    // No code choice and no line limit are bound here, so reading a recap configuration leaves
    // those fields of the form as they were.
    AddTextControls(c);
    c.push_back(Flag("CheckBox1", &F::NotesOnNewPage));
    c.push_back(Flag("CheckBox2", &F::ColourPrint));
    c.push_back(Flag("CheckBox3", &F::Ascending));
    c.push_back(Flag("CheckBox4", &F::NewProgressive));
    c.push_back(Flag("CheckBox5", &F::FitColumns));
    c.push_back(Flag("CheckBox6", &F::PrintEnd));
    c.push_back(Flag("CheckBox7", &F::PrintPage));
    c.push_back(Flag("CheckBox8", &F::PrintTitle));
    c.push_back(Flag("CheckBox9", &F::PrintPlaceDate));
    c.push_back(Flag("CheckBox10", &F::Justified));
    c.push_back(Flag("CheckBox11", &F::TotalInLire));
    c.push_back(Flag("CheckBox12", &F::PrintWorkNotes));
    c.push_back(List("CheckListBox1", &F::OptionTicks));
    c.push_back(Number("Panel5", &F::NegativeColour));
    c.push_back(Radio("RadioButton1", &F::NotesChoice, 0));
    c.push_back(Radio("RadioButton2", &F::NotesChoice, 1));
    c.push_back(Radio("RadioButton8", &F::NotesChoice, 2));
    c.push_back(Radio("RadioButton9", &F::NotesChoice, 3));
    c.push_back(Radio("RadioButton3", &F::ItemRangeChoice, 0));
    c.push_back(Radio("RadioButton4", &F::ItemRangeChoice, 1));
    c.push_back(Radio("RadioButton5", &F::PageNumberChoice, 0));
    c.push_back(Radio("RadioButton6", &F::PageNumberChoice, 1));
    c.push_back(Radio("RadioButton7", &F::PageNumberChoice, 2));
    // RadioGroup1 is the sort order here, while in the bill and list dialogs it is the code
    // choice.
    c.push_back(Group("RadioGroup1", &F::SortOrder, SortCount));
    // The four widths go to slots 0, 1, 7 and 8, as in RiepWidthIndex. SpinEdit1 holds the last of
    // them yet is written before the others, because the file follows the names.
    c.push_back(Width("SpinEdit5", 0));
    c.push_back(Width("SpinEdit6", 1));
    c.push_back(Width("SpinEdit7", 7));
    c.push_back(Width("SpinEdit1", 8));
    AddRangeAndMarginControls(c);
    return c;
}

std::vector<ControlBinding> LmisControls() {
    std::vector<ControlBinding> c;
    // The lists take other names here: "Interlinea" is ComboBox1, the end signatures 2 to 7.
    c.push_back(Text("ComboBox1", &F::LineSpacingText));
    static const char* const ends[] = {"ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7"};
    // All six signatures are in one run here, so the loop index is the slot itself, without the
    // shift by one that AddTextControls needs.
    for (int i = 0; i < 6; ++i) c.push_back(TextAt(ends[i], &F::EndSignatures, i));
    AddPageTextControls(c);
    c.push_back(Number("Panel4", &F::NegativeColour));
    c.push_back(Number("Panel6", &F::HighlightColour));
    c.push_back(Flag("CheckBox1", &F::LimitLines));
    c.push_back(Flag("CheckBox2", &F::NotesOnNewPage));
    c.push_back(Flag("CheckBox3", &F::NewProgressive));
    c.push_back(Flag("CheckBox4", &F::Ascending));
    c.push_back(Flag("CheckBox5", &F::ColourPrint));
    c.push_back(Flag("CheckBox6", &F::FitColumns));
    c.push_back(Flag("CheckBox7", &F::PrintEnd));
    c.push_back(Flag("CheckBox8", &F::PrintPage));
    c.push_back(Flag("CheckBox9", &F::PrintTitle));
    c.push_back(Flag("CheckBox10", &F::PrintPlaceDate));
    c.push_back(Flag("CheckBox11", &F::Justified));
    c.push_back(Flag("CheckBox12", &F::TotalInLire));
    c.push_back(Flag("CheckBox13", &F::LumpSumOnNewPage));
    c.push_back(Flag("CheckBox14", &F::HighlightLumpSum));
    c.push_back(Flag("CheckBox15", &F::PrintWorkNotes));
    c.push_back(List("CheckListBox1", &F::ColumnTicks));
    c.push_back(List("CheckListBox2", &F::OptionTicks));
    c.push_back(Radio("RadioButton1", &F::DescriptionChoice, 0));
    c.push_back(Radio("RadioButton2", &F::DescriptionChoice, 1));
    c.push_back(Radio("RadioButton3", &F::ItemRangeChoice, 0));
    c.push_back(Radio("RadioButton4", &F::ItemRangeChoice, 1));
    c.push_back(Radio("RadioButton5", &F::NotesChoice, 0));
    c.push_back(Radio("RadioButton6", &F::NotesChoice, 1));
    c.push_back(Radio("RadioButton7", &F::NotesChoice, 2));
    c.push_back(Radio("RadioButton8", &F::NotesChoice, 3));
    c.push_back(Radio("RadioButton9", &F::PageNumberChoice, 0));
    c.push_back(Radio("RadioButton10", &F::PageNumberChoice, 1));
    c.push_back(Radio("RadioButton11", &F::PageNumberChoice, 2));
    c.push_back(Group("RadioGroup1", &F::CodeChoice, CountOf3));
    c.push_back(Group("RadioGroup2", &F::SortOrder, SortCount));
    c.push_back(Group("RadioGroup3", &F::CategoryLevel, CountOf4));
    c.push_back(Number("SpinEdit1", &F::MaxLines));
    c.push_back(Number("SpinEdit2", &F::ItemFrom));
    c.push_back(Number("SpinEdit3", &F::ItemTo));
    c.push_back(Number("SpinEdit4", &F::FirstPage));
    static const char* const widths[] = {"SpinEdit5",  "SpinEdit6",  "SpinEdit7",  "SpinEdit8", "SpinEdit9",
                                         "SpinEdit10", "SpinEdit11", "SpinEdit12", "SpinEdit13"};
    // Every slot is bound, including those the kind hides. A hidden width is thus still written
    // and read, but StoreDialogInLayout does not take it over.
    for (int i = 0; i < 9; ++i) c.push_back(Width(widths[i], i));
    c.push_back(Number("SpinEdit14", &F::TopMargin));
    c.push_back(Number("SpinEdit15", &F::BottomMargin));
    c.push_back(Number("SpinEdit16", &F::LeftMargin));
    c.push_back(Number("SpinEdit17", &F::RightMargin));
    c.push_back(Number("SpinEdit18", &F::Thickness));
    // Only this dialog binds the diameter limits, and StoreDialogInLayout likewise stores them for
    // this dialog alone.
    c.push_back(Number("SpinEdit19", &F::DiameterFrom));
    c.push_back(Number("SpinEdit20", &F::DiameterTo));
    return c;
}

// TFormDtStCert: its two options are the first two option flags.
ControlBinding OptionFlag(const char* name, int index) {
    ControlBinding b = Make(name, ControlType::Flag);
    // The list may be shorter than the index when the form was never filled. It is padded with
    // false first, so that the pointer returned below refers to an existing element; for index 1
    // an empty list grows to two entries.
    b.flag = [index](F& f) {
        while (f.OptionTicks.size() <= index) f.OptionTicks << false;
        return &f.OptionTicks[index];
    };
    return b;
}

std::vector<ControlBinding> CertControls() {
    // There are no signatures, title, date or notes in this table. The reader and writer of
    // configurations also skip the notes part for this dialog.
    std::vector<ControlBinding> c;
    c.push_back(Flag("CheckBox1", &F::ColourPrint));
    c.push_back(OptionFlag("CheckBox2", 0));  // "Certificati precedenti"
    c.push_back(Flag("CheckBox3", &F::FitColumns));
    c.push_back(OptionFlag("CheckBox4", 1));  // "Dichiarazione Polizza Infortuni"
    c.push_back(Flag("CheckBox5", &F::Justified));
    c.push_back(Text("ComboBox1", &F::LineSpacingText));
    c.push_back(Number("Panel2", &F::LabelColour));
    c.push_back(Number("Panel3", &F::RuleColour));
    c.push_back(Number("SpinEdit1", &F::Thickness));
    c.push_back(Number("SpinEdit2", &F::TopMargin));
    c.push_back(Number("SpinEdit3", &F::BottomMargin));
    c.push_back(Number("SpinEdit4", &F::LeftMargin));
    c.push_back(Number("SpinEdit5", &F::RightMargin));
    static const char* const widths[] = {"SpinEdit6", "SpinEdit7", "SpinEdit8", "SpinEdit9", "SpinEdit10"};
    // Names run on while slots do not: SpinEdit8 is slot 2 and SpinEdit9 is slot 4, because slot 3
    // is not used by the certificate.
    for (std::size_t i = 0; i < CertWidthIndex.size(); ++i) c.push_back(Width(widths[i], CertWidthIndex[i]));
    return c;
}

// Control names compared as text with "_" before the digits (and every other character).
bool ControlNameLess(const char* a, const char* b) {
    // The underscore is given a value below every digit and letter. "SpinEdit_6" therefore comes
    // before "SpinEdit1", while a plain character comparison would put it after "SpinEdit9".
    const auto key = [](char ch) { return ch == '_' ? '\x01' : ch; };
    for (; *a && *b; ++a, ++b) {
        // The first difference decides, so digits are compared as text and not as numbers:
        // "SpinEdit10" comes before "SpinEdit2".
        if (key(*a) != key(*b)) return key(*a) < key(*b);
    }
    // Reached when one name has ended. The shorter one is less, so "SpinEdit1" precedes
    // "SpinEdit10"; equal names give false, as a sorting order requires.
    return *a == 0 && *b != 0;
}

const std::vector<ControlBinding>& SortedControls(PrintSettingsDialog dialog) {
    // Sorting here gives writer and reader the same sequence. They exchange values by position
    // alone, with no names in the file, so both must go through this table.
    static const auto sorted = [](std::vector<ControlBinding> c) {
        std::stable_sort(c.begin(), c.end(),
                         [](const ControlBinding& x, const ControlBinding& y) { return ControlNameLess(x.name, y.name); });
        return c;
    };
    // The tables are built at the first call and kept for the run, which is why a reference to
    // them can be returned.
    static const std::vector<ControlBinding> cmet = sorted(CmetControls());
    static const std::vector<ControlBinding> lcat = sorted(LcatControls());
    static const std::vector<ControlBinding> riep = sorted(RiepControls());
    static const std::vector<ControlBinding> lmis = sorted(LmisControls());
    static const std::vector<ControlBinding> cert = sorted(CertControls());
    switch (dialog) {
    case PrintSettingsDialog::Cmet: return cmet;
    case PrintSettingsDialog::Lcat: return lcat;
    case PrintSettingsDialog::Lmis: return lmis;
    case PrintSettingsDialog::Cert: return cert;
    // The recap leaves the switch and is served by the return below, which also gives the function
    // a result on every path.
    case PrintSettingsDialog::Riep: break;
    }
    return riep;
}

// A text line of the fixed part must never read as the closing line.
QString ConfigText(const QString& text) {
    QString line = CleanText(text);
    // A text equal to the closing line loses its first character, so it no longer matches and
    // cannot end its part early.
    if (line == QLatin1String(ConfigClosingLine)) line.remove(0, 1);
    return line;
}

}  // namespace

// --- Fixed texts ------------------------------------------------------------------------------

QString PrintSettingsCaption(PrintSettingsDialog dialog) {
    // These are the general captions. AdaptDialogToKind replaces them where the kind has one of
    // its own; the recap and the certificate keep them.
    switch (dialog) {
    case PrintSettingsDialog::Cmet: return QStringLiteral("Dati Stampa Computo");
    case PrintSettingsDialog::Lcat: return QStringLiteral("Dati Stampa Lista Categorie ...");
    case PrintSettingsDialog::Lmis: return QStringLiteral("Stampa Libretto");
    case PrintSettingsDialog::Cert: return QStringLiteral("Stampa Certificato");
    case PrintSettingsDialog::Riep: break;
    }
    return QStringLiteral("Stampa Riepilogo x Categorie");
}

QString PrintSettingsConfigExtension(PrintSettingsDialog dialog) {
    // One extension per dialog keeps the configurations apart. The files hold values by position,
    // so the lines of one dialog would mean something else in another.
    switch (dialog) {
    case PrintSettingsDialog::Cmet: return QStringLiteral("~04");
    case PrintSettingsDialog::Lcat: return QStringLiteral("~05");
    case PrintSettingsDialog::Lmis: return QStringLiteral("~07");
    case PrintSettingsDialog::Cert: return QStringLiteral("~08");
    case PrintSettingsDialog::Riep: break;
    }
    return QStringLiteral("~06");
}

QStringList PrintSignatureItems(PrintSettingsDialog dialog) {
    // Only the book dialog has its own list; the other four share the one below.
    if (dialog == PrintSettingsDialog::Lmis)
        return Texts({"il Direttore dei Lavori", "l'Ing. Capo", "l'Impresa", "il Tecnico", "il Committente",
                      "l'Amministrazione Appaltante", "l'Appaltatore"});
    return Texts({"il Direttore dei Lavori", "l'Ing. Capo", "l'Impresa", "il Tecnico", "il Committente",
                  "Il Sindaco"});
}

QStringList PrintTitleItems(PrintSettingsDialog dialog) {
    if (dialog == PrintSettingsDialog::Lmis)
        return Texts({"Libretto delle Misure", "Registro di Contabilità", "Sommario del Registro di Contabilità",
                      "DEFAULT (lo crea il programma)", "Certificato di Pagamento", "Fogli da vidimare",
                      "Libretto dei Ferri"});
    return Texts({"Computo Metrico Estimativo", "Computo Metrico", "Sommario del Computo Metrico", "Stima dei Lavori",
                  "Riepilogo per Categorie", "Elenco Prezzi", "Elenco Descrittivo", "Lista Categorie di Lavoro",
                  "Offerta Lavori", "Quadro Comparativo"});
}

QStringList LineSpacingItems() {
    return Texts({" 1.00", " 1,10", " 1,20", " 1,50", " 1,80", " 2,00", " 2,20", " 2,50", " 3,00", " 3,50"});
}

PrintSettingsDialog PrintSettingsDialogOf(int kind) {
    // The kinds are tested by range, and whatever is not listed ends as the bill dialog. For
    // example 10 and 37 give Riep, 5 gives Lcat, and 8, the comparison table, falls through to
    // Cmet.
    if ((kind >= 9 && kind <= 11) || (kind >= 36 && kind <= 38)) return PrintSettingsDialog::Riep;
    if (kind == 32) return PrintSettingsDialog::Cert;
    if (kind == 30 || kind == 31 || kind == 33 || kind == 34 || kind == 45) return PrintSettingsDialog::Lmis;
    return kind >= 4 && kind <= 7 ? PrintSettingsDialog::Lcat : PrintSettingsDialog::Cmet;
}

// --- The dialog's steps -----------------------------------------------------------------------

namespace {

// TFormDtStLmis for the rebar schedule: the description group is its diameter range.
void AdaptRebarDialog(PrintSettingsForm& form) {
    // The description choice is reused: its first button means "from the diameter" and its second
    // "all". The value is still stored as ShortDescription, true for the first button.
    form.DescriptionTitle = QStringLiteral("Stampa Ferri");
    form.DescriptionChoices = Texts({"dal Diametro", "Tutti"});
    form.DiameterRangeShown = true;
    // This list replaces the base one, so a stored order of 2 means the diameter here and the
    // alphanumeric code in other dialogs.
    form.SortItems = Texts({"Nessuno", "Struttura", "Diametro", "Lunghezza", "Prodotto", "Figura"});
    form.ColumnItems = Texts({"Numero d'ordine", "Diametro", "Parti Simili", "Lunghezza", "N. Ferri Uguali",
                              "Lunghezze d", "Peso", "Figura"});
    form.OptionItems = Texts({"P.Simili + N.Ferri Ug.", "Evidenzia valori negativi", "Riporta Peso Totale"});
    // Nine entries for eight columns: the empty one at the end lets the loop read a label for each
    // slot, and the slot is then hidden.
    const QStringList labels = Texts({"N° d'ordine", "Diametro", "P.Simili", "Lunghezza", "N.Feri Ug", "Lunghezze d",
                                      "Peso", "Figura", ""});
    for (int i = 0; i < 9; ++i) {
        form.WidthLabels[static_cast<std::size_t>(i)] = labels[i];
        form.WidthShown[static_cast<std::size_t>(i)] = i < 8;
    }
    form.Caption = QStringLiteral("Libretto dei Ferri - ") + RebarFile;
}

// TFormDtStLmis: the lists and the nine width labels of the book, the SAL, the register or
// its summary (any other kind is taken as the book).
void AdaptBookDialogToKind(PrintSettingsForm& form) {
    const int kind = form.Kind;
    // Cleared first, since only the rebar branch sets it and the form may have been adapted to
    // that kind before.
    form.DiameterRangeShown = false;
    if (kind == 45) {
        AdaptRebarDialog(form);
        return;
    }
    form.DescriptionTitle = QStringLiteral("Stampa Descrizione");
    form.DescriptionChoices = Texts({"Ridotta", "Intera"});
    form.SortItems = BaseSortItems();
    form.SortItems << QStringLiteral("data Misura") << QStringLiteral("data Registro");
    // These six stand first for each kind handled below, so option flags 0 to 5 have one meaning.
    // What follows depends on the kind: flag 6 is "Riporto" for 34 and "Somme negative" for the
    // others.
    const QStringList common = Texts({"solo Somme", "Formule", "Commenti", "Codice in Lav.", "Codici Categorie",
                                      "Descriz. Categorie"});
    // Appended last, so their flags move with the length of the middle part: 6 + 3 puts them at 9
    // to 11, while for kind 33 it is 6 + 4 and they sit at 10 to 12.
    const QStringList lumpSum = QStringList{QStringLiteral("Importi a corpo"), QStringLiteral("Percentuali a corpo"),
                                            QStringLiteral("\"sommano\" a corpo")};
    // Each branch must supply nine labels, with empty ones for unused slots, because the loop
    // after the switch reads entries 0 to 8 unconditionally.
    QStringList labels;
    const char* caption = "Stampa Libretto delle Misure - ";
    switch (kind) {
    case 31:
        // Five ticks against nine width slots: the ticks are numbered without gaps, the widths are
        // not. "Quantità" is tick 2 but width 3, as slot 2 is hidden for this kind.
        form.ColumnItems = Texts({"Numero d'ordine", "Codice articolo", "Quantità", "Prezzo Unitario", "Importo"});
        form.OptionItems = common + Texts({"Somme negative", "Riporto", "% Manodopera"}) + lumpSum;
        labels = Texts({"N° d'ordine", "Codice aticolo", "", "Quantità", "Prezzo Un.", "Importo", "", "", ""});
        caption = "Stampa S.A.L. - ";
        break;
    case 33:
        form.ColumnItems = Texts({"Numero d'ordine", "Codice articolo", "Data", "Num. Libretto", "Pag. Libretto",
                                  "Quantità", "Prezzo", "Imp.Liquidato", "Imp.Pagato"});
        form.OptionItems =
            common + Texts({"Somme negative", "Riporto", "Totale Precedente", "% Manodopera"}) + lumpSum;
        labels = Texts({"N° d'ordine", "Codice aticolo", "Data", "Lib.Num", "Lib.Pag", "Quantità", "Prezzo",
                        "Imp.Liquid", "Imp.Pagato"});
        caption = "Stampa Registro di Contabilità - ";
        break;
    case 34:
        form.ColumnItems =
            Texts({"Numero d'ordine", "Codice articolo", "Reg.Cont.", "Quantità", "Prezzo Unitario", "Importo"});
        form.OptionItems = common + Texts({"Riporto", "S.A.L. precedenti", "% Manodopera"}) + lumpSum;
        labels = Texts({"N° d'ordine", "Codice aticolo", "", "Reg.Cont.", "Quantità", "Prezzo Un.", "Importo", "", ""});
        caption = "Stampa Sommario del Registro di Cont. - ";
        break;
    // Every other kind is handled as the measurement book, including its caption, which was preset
    // above.
    default:
        form.ColumnItems = Texts({"Numero d'ordine", "Codice articolo", "Data", "Numero", "Lunghezza", "Larghezza",
                                  "H/peso", "Quantità", "Figura"});
        form.OptionItems =
            common + Texts({"Somme negative", "% Manodopera", "Senza Importi"}) + lumpSum;
        labels = Texts({"N° d'ordine", "Codice aticolo", "Data", "Numero", "Lunghezza", "Larghezza", "H/Peso",
                        "Quantità", "Fig/Importo"});
        break;
    }
    for (int i = 0; i < 9; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        form.WidthLabels[at] = labels[i];
        // Kind 31 keeps slots 0, 1, 3, 4 and 5; kind 34 keeps those and 6. Kinds 33 and the book
        // show all nine. StoreDialogInLayout relies on these marks, so a hidden width is left as
        // it was in the layout.
        const bool hidden = ((kind == 31 || kind == 34) && (i == 2 || i == 7 || i == 8)) || (kind == 31 && i == 6);
        form.WidthShown[at] = !hidden;
    }
    form.Caption = QString::fromUtf8(caption) + DisplayFileName(BookFile);
}

}  // namespace

void AdaptDialogToKind(PrintSettingsForm& form) {
    // The kind comes from the global, which has to be set before the dialog is opened. The copy in
    // the form is what UpdateListWidthLabels uses later.
    const int kind = PrintDocumentKind;
    form.Kind = kind;
    form.SortItems = BaseSortItems();
    // Labels and visibility are cleared first, so nothing remains of a kind the form was fitted to
    // earlier; each branch below then marks only its own slots.
    form.WidthShown.fill(false);
    form.WidthLabels.fill(QString());
    const QString file = DisplayFileName(BillFile);
    if (form.Dialog == PrintSettingsDialog::Riep) {
        // One layout for every recap: the caption stays, four widths show.
        form.Caption = PrintSettingsCaption(form.Dialog);
        form.SortItems = Texts({"Nessuno", "Codice ", "Descrizione", "Importo"});
        form.ColumnItems.clear();
        form.OptionItems = Texts({"Numero d'ordine", "Codice categoria", "Percentuale", "Importo"});
        const QStringList labels = Texts({"N. d'ordine", "Codice categoria", "Percentuale", "Importo"});
        for (int i = 0; i < 4; ++i) {
            // The label at i goes to a slot further on for the last two: share to 7 and amount to
            // 8.
            const std::size_t at = static_cast<std::size_t>(RiepWidthIndex(i));
            form.WidthLabels[at] = labels[i];
            form.WidthShown[at] = true;
        }
        return;
    }
    if (IsLmis(form)) {
        AdaptBookDialogToKind(form);
        return;
    }
    if (IsCert(form)) {
        // One layout, whatever the job: the caption stays.
        form.Caption = PrintSettingsCaption(form.Dialog);
        // With an empty list the stored sort order is neither shown nor reduced, since Modulo
        // leaves a value alone when the count is 0.
        form.SortItems.clear();
        form.ColumnItems.clear();
        form.OptionItems = Texts({"Certificati precedenti", "Dichiarazione Polizza Infortuni"});
        const QStringList labels = Texts({"Numero", "Data", "Importo", "Parziali", "Totali"});
        for (std::size_t i = 0; i < CertWidthIndex.size(); ++i) {
            // The fourth label goes to slot 4 and the fifth to 5. Slot 3 stays hidden, so its
            // stored width survives a print of the certificate.
            form.WidthLabels[std::size_t(CertWidthIndex[i])] = labels[int(i)];
            form.WidthShown[std::size_t(CertWidthIndex[i])] = true;
        }
        return;
    }
    if (IsCmet(form)) {
        if (kind == 8) {
            // The comparison table has its own columns and only four options. The option flags
            // after the first four are not shown and therefore not changed by this dialog.
            form.ColumnItems = Texts({"Numero d'ordine", "Qta progetto", "Qta perizia", "Qta dif. neg.", "Qta dif. pos.",
                                      "Imp. progetto", "Imp. perizia", "Imp. dif. neg.", "Imp. dif. pos."});
            form.OptionItems = Texts({"Codice articolo", "Prezzi in lettere", "Confronto su 2 righe", "Riepilogo somme"});
            const QStringList labels = Texts({"N° d'ordine", "Qta progetto", "Qta perizia", "Qta dif. neg", "Qta dif. pos",
                                              "Imp progetto", "Imp perizia", "Imp dif. neg", "Imp dif. pos"});
            for (int i = 0; i < 9; ++i) form.WidthLabels[static_cast<std::size_t>(i)] = labels[i];
            // These become orders 4 and 5, after the four base ones.
            form.SortItems << QStringLiteral("Diff. Quantità") << QStringLiteral("Diff. Importi");
            form.Caption = QStringLiteral("Dati Stampa Quadro comparativo - ") + file + QStringLiteral(" - ") +
                           CompareBillFile;
        } else {
            form.ColumnItems = Texts({"Numero d'ordine", "Codice articolo", "Numero", "Lunghezza", "Larghezza", "H/peso",
                                      "Quantità", "Prezzo", "Importo"});
            form.OptionItems = Texts({"solo Somme", "Totali x categorie", "Riporto", "Prezzi in lettere", "Formule",
                                      "Commenti", "Codici in Lav.", "Codici Categorie", "Descriz. Categorie",
                                      "Prezzi e importi", "Somme negative", "Riepilogo somme", "% manodopera"});
            const QStringList labels = Texts({"N° d'ordine", "Codice Articolo", "Numero", "Lunghezza", "Larghezza",
                                              "H/Peso", "Quantità", "Prezzo", "Importo"});
            for (int i = 0; i < 9; ++i) form.WidthLabels[static_cast<std::size_t>(i)] = labels[i];
            static const char* const captions[] = {"Stampa Computo Metrico - ", "Stampa Computo con le sole quantità - ",
                                                   "Stampa Sommario del Computo - ", "Stampa Stima Lavori - "};
            // The array has four captions, so the test protects the index; any other kind that
            // reaches this dialog gets its general caption.
            form.Caption = kind >= 0 && kind <= 3 ? QString::fromUtf8(captions[kind]) + file
                                                  : PrintSettingsCaption(form.Dialog);
        }
        form.WidthShown.fill(true);
        return;
    }
    form.ColumnItems.clear();
    // The two category lists offer quantities and amounts, the two price lists do not. The option
    // positions therefore differ: flag 2 is the unit of measure here and the price in figures
    // there.
    const bool categories = kind == 6 || kind == 7;
    if (categories) {
        form.SortItems << QStringLiteral("Quantità") << QStringLiteral("Prezzo") << QStringLiteral("Importo");
        form.OptionItems = Texts({"Numero d'ordine", "Codice articolo", "Unità di misura", "Quantità", "Prezzi in cifre",
                                  "Prezzi in lettere", "Importo", "Riporto"});
    } else {
        form.OptionItems = Texts({"Numero d'ordine", "Codice articolo", "Prezzo in cifre", "Prezzo in lettere",
                                  "Codici in Lav.", "Codici Categorie", "Descriz. Categorie", "% Manodopera",
                                  "Prezzi in Lire"});
    }
    static const char* const captions[] = {"Stampa Elenco Prezzi - ", "Stampa Elenco Descrittivo - ",
                                           "Stampa Lista Categorie - ", "Stampa Stima Categorie - "};
    // Kinds 4 to 7 are shifted to 0 to 3 to index the captions; the test keeps other kinds away
    // from the array.
    form.Caption = kind >= 4 && kind <= 7 ? QString::fromUtf8(captions[kind - 4]) + file
                                          : PrintSettingsCaption(form.Dialog);
    // The flag that selects the labels may not have been read from the layout yet.
    // ShowLayoutInDialog calls this again once it has.
    UpdateListWidthLabels(form);
}

void UpdateListWidthLabels(PrintSettingsForm& form) {
    // The other dialogs set their labels by kind, and clearing them here would hide their widths.
    // Callers can therefore call this for any dialog.
    if (!IsLcat(form)) return;
    form.WidthShown.fill(false);
    form.WidthLabels.fill(QString());
    QStringList labels;
    // The flag is tested before the kind, so with it set six widths show for every list. Without
    // it there are three, named after quantity and price for kinds 6 and 7 and after number and
    // code for the rest. It must be called again when the flag changes.
    if (form.TotalInLire)
        labels = Texts({"Codice", "Unità di misura", "Quantità", "Prezzo in cifre", "Prezzo in lettere", "Importo"});
    else if (form.Kind == 6 || form.Kind == 7)
        labels = Texts({"Quantità", "Prezzo", "Importo"});
    else
        labels = Texts({"N° d'ordine", "Codice Articolo", "Prezzo"});
    for (int i = 0; i < labels.size(); ++i) {
        form.WidthLabels[static_cast<std::size_t>(i)] = labels[i];
        form.WidthShown[static_cast<std::size_t>(i)] = true;
    }
}

void ShowLayoutInDialog(PrintSettingsForm& form) {
    // A reference and not a copy, because showing also corrects the layout: the two positions and
    // the blank date below are written back to it.
    PrintLayoutRecord& l = PrintLayout;
    // The reductions that stay in the layout.
    UnpackColumnWidths();
    // Brings a stored number back to an existing button: a position of 4 becomes 1. The form
    // copies the reduced value further down.
    l.PageNumberPosition = Modulo(l.PageNumberPosition, 3);
    l.NotesPosition = Modulo(l.NotesPosition, 4);
    // A blank date becomes today's in the layout itself, so it is kept by the next save. A date
    // already present is left alone, even an old one.
    if (IsBlank(l.PrintDate)) l.PrintDate = TodayDateText();

    // The flag and the button run opposite ways: a short description is button 0.
    // StoreDialogInLayout turns it round again.
    form.DescriptionChoice = l.ShortDescription ? 0 : 1;
    form.LimitLines = l.LimitDescriptionLines;
    form.MaxLines = l.DescriptionMaxLines;
    // The code choice is kept in the general settings and not in the layout, so it is shared by
    // the dialogs that use it.
    form.CodeChoice = Modulo(Settings.PrintArticleCodeInUse, 3);
    form.DiameterFrom = l.DiameterFrom;
    form.DiameterTo = l.DiameterTo;
    form.ItemRangeChoice = l.ItemRangeOn ? 1 : 0;
    form.ItemFrom = l.ItemFrom;
    form.ItemTo = l.ItemTo;
    // Reduced for display only. An order of 5, saved where six exist, shows as 1 in a dialog with
    // four. Needs the sort list of the current kind to be in place.
    form.SortOrder = Modulo(l.SortOrder, static_cast<int>(form.SortItems.size()));
    form.NewProgressive = l.NewProgressiveNumber;
    form.Ascending = l.SortAscending;
    form.Justified = l.Justified;

    // One tick for each item offered, so the list from AdaptDialogToKind sets the length. The
    // limits of 9 here and 20 below keep the index within the stored flags.
    form.ColumnTicks.clear();
    for (int i = 0; i < std::min<int>(9, static_cast<int>(form.ColumnItems.size())); ++i)
        form.ColumnTicks << l.ColumnPrintFlags[static_cast<std::size_t>(i)];
    form.OptionTicks.clear();
    for (int i = 0; i < std::min<int>(20, static_cast<int>(form.OptionItems.size())); ++i)
        form.OptionTicks << l.OptionFlags[static_cast<std::size_t>(i)];
    form.PageNumberChoice = l.PageNumberPosition;
    form.FirstPage = l.FirstPageNumber;
    form.ColourPrint = l.ColourPrint;
    form.LabelColour = l.LabelColour;
    form.RuleColour = l.RuleColour;
    form.NegativeColour = l.NegativeColour;
    form.HighlightColour = l.HighlightColour;
    form.NotesChoice = l.NotesPosition;
    form.NotesOnNewPage = l.NotesOnNewPage;

    // All slots are copied, also those the dialog does not show, so the form always holds a
    // complete set.
    form.Widths = l.ColumnPercents;
    form.FitColumns = l.FitColumnsToFont;
    // Keeps the thickness within 0 to 20: 25 shows as 4.
    form.Thickness = Modulo(l.RuleThickness, 21);
    // The spacing is held as text, since the user may type it freely; it is parsed only when the
    // form is stored.
    form.LineSpacingText = FormatNumber(12, false, l.LineSpacingFactor);
    form.TopMargin = l.TopMarginPercent;
    form.BottomMargin = l.BottomMarginPercent;
    form.LeftMargin = l.LeftMarginPercent;
    form.RightMargin = l.RightMarginPercent;

    form.EndSignatures = l.EndSignatures;
    form.PrintEnd = l.PrintEndSignatures;
    form.PageSignatures = l.PageSignatures;
    form.PrintPage = l.PrintPageSignatures;
    form.Title = GetPrintTitle();
    form.PrintTitle = l.PrintTitle;
    form.Place = l.PrintPlace;
    form.Date = l.PrintDate;
    form.PrintPlaceDate = l.PrintPlaceDate;

    form.CategoryLevel = l.CategoryLevel;
    form.SummaryOnNewPage = l.SummaryOnNewPage;
    form.BlankLines = l.BlankLinesAfterLumpSum;
    form.TotalInLire = l.TotalInLire;
    form.HighlightLumpSum = l.HighlightLumpSum;
    form.LumpSumOnNewPage = l.LumpSumOnNewPage;
    form.PrintWorkNotes = l.PrintWorkNotes;
    UpdateListWidthLabels(form);
}

void StoreDialogInLayout(const PrintSettingsForm& form) {
    PrintLayoutRecord& l = PrintLayout;
    const bool cmet = IsCmet(form);
    // Button 0 is the short description. When no button is ticked (-1, possible after reading a
    // configuration), the full description results.
    l.ShortDescription = form.DescriptionChoice == 0;
    l.LimitDescriptionLines = form.LimitLines;
    l.DescriptionMaxLines = form.MaxLines;
    // A group without a selection is -1 and leaves the setting as it is; Modulo alone would turn
    // it into 2.
    if (form.CodeChoice >= 0) Settings.PrintArticleCodeInUse = Modulo(form.CodeChoice, 3);
    // The other dialogs do not show the diameters, so the stored range is not touched by them.
    if (IsLmis(form)) {
        l.DiameterFrom = form.DiameterFrom;
        l.DiameterTo = form.DiameterTo;
    }
    l.ItemRangeOn = form.ItemRangeChoice == 1;
    l.ItemFrom = form.ItemFrom;
    l.ItemTo = form.ItemTo;
    // An order of -1 means nothing is selected and keeps the stored one. The value is not reduced
    // here, as the form already limits it to its own list.
    if (form.SortOrder >= 0) l.SortOrder = form.SortOrder;
    l.NewProgressiveNumber = form.NewProgressive;
    l.SortAscending = form.Ascending;
    l.Justified = form.Justified;

    // Only the ticks the dialog has are stored, and flags beyond them keep their values. The
    // comparison table with four options changes flags 0 to 3 and leaves 4 to 19 to the other
    // kinds.
    for (int i = 0; i < std::min<int>(9, static_cast<int>(form.ColumnTicks.size())); ++i)
        l.ColumnPrintFlags[static_cast<std::size_t>(i)] = form.ColumnTicks[i];
    for (int i = 0; i < std::min<int>(20, static_cast<int>(form.OptionTicks.size())); ++i)
        l.OptionFlags[static_cast<std::size_t>(i)] = form.OptionTicks[i];
    // Whatever is neither 0 nor 1 is stored as 2, also the -1 of a set with no button ticked.
    l.PageNumberPosition = form.PageNumberChoice == 0 ? 0 : form.PageNumberChoice == 1 ? 1 : 2;
    l.FirstPageNumber = form.FirstPage;
    l.ColourPrint = form.ColourPrint;
    l.LabelColour = form.LabelColour;
    l.RuleColour = form.RuleColour;
    // The list dialog has no control for this colour, so the stored one is kept.
    if (!IsLcat(form)) l.NegativeColour = form.NegativeColour;
    l.HighlightColour = form.HighlightColour;
    // Here 3 takes up everything outside 0 to 2, including -1 when no button is ticked.
    l.NotesPosition = form.NotesChoice >= 0 && form.NotesChoice <= 2 ? form.NotesChoice : 3;
    l.NotesOnNewPage = form.NotesOnNewPage;

    // TFormDtStLcat shows six widths, TFormDtStRiep four: the others keep what they hold.
    for (int i = 0; i < 9; ++i) {
        // The bill stores all nine. The book and the certificate go by WidthShown, so they need
        // AdaptDialogToKind to have run, or no width would be stored. The last two tests give
        // slots 0 to 5 for the lists and 0, 1, 7 and 8 for the recaps.
        const bool shown = cmet || (IsLmis(form) || IsCert(form) ? form.WidthShown[static_cast<std::size_t>(i)]
                                    : IsLcat(form) ? i < 6
                                                   : i < 2 || i > 6);
        if (shown) l.ColumnPercents[static_cast<std::size_t>(i)] = form.Widths[static_cast<std::size_t>(i)];
    }
    UnpackColumnWidths();
    l.FitColumnsToFont = form.FitColumns;
    // The bill, book and certificate wrap the value at 21, so 21 becomes 0. The list and recap
    // store it as entered, and it is reduced when next shown.
    l.RuleThickness = cmet || IsLmis(form) || IsCert(form) ? Modulo(form.Thickness, 21) : form.Thickness;
    l.TopMarginPercent = form.TopMargin;
    l.BottomMarginPercent = form.BottomMargin;
    l.LeftMarginPercent = form.LeftMargin;
    l.RightMarginPercent = form.RightMargin;

    l.EndSignatures = form.EndSignatures;
    l.PrintEndSignatures = form.PrintEnd;
    l.PageSignatures = form.PageSignatures;
    l.PrintPageSignatures = form.PrintPage;
    SetPrintTitle(form.Title);
    l.PrintTitle = form.PrintTitle;
    l.PrintPlace = form.Place;
    l.PrintDate = form.Date;
    l.PrintPlaceDate = form.PrintPlaceDate;

    // Only these two dialogs have the group. A selection of -1 fails the range test and leaves the
    // stored level alone.
    if ((cmet || IsLmis(form)) && form.CategoryLevel >= 0 && form.CategoryLevel <= 3) l.CategoryLevel = form.CategoryLevel;
    l.SummaryOnNewPage = form.SummaryOnNewPage;
    // Only the list dialog edits this number.
    if (IsLcat(form)) l.BlankLinesAfterLumpSum = form.BlankLines;
    l.TotalInLire = form.TotalInLire;
    l.HighlightLumpSum = form.HighlightLumpSum;
    l.LumpSumOnNewPage = form.LumpSumOnNewPage;
    l.PrintWorkNotes = form.PrintWorkNotes;

    // Last, so the message comes after everything else was stored.
    double spacing = 0;
    // The number goes through a local variable, so a text that cannot be parsed leaves the
    // previous spacing in the layout. The function reports it and returns normally; the caller
    // goes on with saving.
    if (ParseNumber(form.LineSpacingText, 12, spacing))
        l.LineSpacingFactor = spacing;
    else
        ErrorBox(QStringLiteral("interlinea errata"));
}

bool CommitPrintSettings(const PrintSettingsForm& form, LayoutTarget target) {
    // The form goes into the global layout first, because saving writes the layout and knows
    // nothing of the form.
    StoreDialogInLayout(form);
    if (!SavePrintLayout(target)) return false;
    // The certificate's notes file of the print in hand is the composed certificate.
    if (IsCert(form)) return true;
    // Reached only when the layout was written, so after a failure there the notes file is not
    // touched. The result is true only if both succeeded.
    return SaveDialogNotes(target, form.Notes);
}

PrintSettingsStates DependentStates(const PrintSettingsForm& form) {
    // Computes which controls are usable from the form alone and changes nothing, so it can be
    // called after every change of a control.
    PrintSettingsStates s;
    s.maxLinesEnabled = form.LimitLines;
    s.itemRangeEnabled = form.ItemRangeChoice == 1;
    // Position 0 needs no starting number; 1, 2 and an empty selection keep the field enabled.
    s.firstPageEnabled = form.PageNumberChoice != 0;
    s.lumpSumPageShown = form.HighlightLumpSum;
    return s;
}

// --- Buttons ----------------------------------------------------------------------------------

bool PressPrintButton(PrintSettingsForm& form, bool preview) {
    // The button does not start the print. It leaves a request in the form, and RunPrintSettings
    // starts it once the window function has returned.
    form.PrintRequested = true;
    form.Preview = preview;
    if (CommitPrintSettings(form, LayoutTarget::L)) return true;
    // The print in hand could not be written: nothing is started, the dialog stays.
    form.PrintRequested = false;
    return false;
}

// Writes to the defaults, where PressPrintButton writes to the print in hand. No print is
// requested.
bool SavePrintConfiguration(const PrintSettingsForm& form) { return CommitPrintSettings(form, LayoutTarget::D); }

void RestoreInitialConfiguration(PrintSettingsForm& form) {
    // The defaults go into the global layout and are then shown as usual. The notes in the form
    // are not part of the layout and stay.
    SetDefaultPrintLayout();
    ShowLayoutInDialog(form);
}

// Empties the form only. The notes file follows at the next commit, when SaveNotesFile is given no
// text or SaveDialogNotes runs.
void ClearDialogNotes(PrintSettingsForm& form) { form.Notes.clear(); }

namespace {
FileDialogRequest NotesRequest() {
    FileDialogRequest r;
    r.filter = QStringLiteral("Note|*.txt");
    r.startFolder = CurrentDocFolder(true);
    return r;
}
}  // namespace

bool SaveNotesAs(const PrintSettingsForm& form) {
    FileDialogRequest request = NotesRequest();
    request.confirmsOverwrite = true;
    QString path = ChooseSaveFileIn(request, CurrentDocFolder(true));
    if (IsBlank(path)) return false;
    // The extension is completed before the question, so that the user is asked about the name
    // that will really be written.
    path = DefaultExt(path, QStringLiteral("txt"));
    if (!ConfirmOverwrite(path)) return false;
    return SaveNotesFile(path, form.Notes);
}

bool CopyNotesFrom(PrintSettingsForm& form) {
    QString path = ChooseOpenFileIn(NotesRequest(), CurrentDocFolder(true));
    if (IsBlank(path)) return false;
    path = DefaultExt(path, QStringLiteral("txt"));
    // The notes read replace those in the form; they are not appended.
    form.Notes = LoadNotesFile(path);
    return true;
}

bool SaveNamedConfiguration(const PrintSettingsForm& form) {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), PrintSettingsConfigExtension(form.Dialog),
                                             QString(), QString(), true, true);
    // A blank path means no configuration was chosen. Nothing is written and the result is false.
    if (IsBlank(path)) return false;
    return SaveNamedPrintSettings(form, path);
}

bool LoadNamedConfiguration(PrintSettingsForm& form) {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), PrintSettingsConfigExtension(form.Dialog),
                                             QString(), QString(), false, true);
    if (IsBlank(path)) return false;
    // The form is changed but not the layout: the values reach it only when the user saves or
    // prints.
    return LoadNamedPrintSettings(form, path);
}

// --- Notes and named configuration files --------------------------------------------------------

QStringList LoadNotesFile(const QString& path) {
    const QString name = ResolveExistingPath(path);
    QStringList lines;
    // A missing file, a folder or a failed read all give an empty list, so a caller sees them as
    // "no notes".
    if (!QFileInfo(name).isFile() || !ReadLineFile(name, lines)) return {};
    return lines;
}

bool SaveNotesFile(const QString& path, const QStringList& lines) {
    const QString name = ResolveExistingPath(path);
    QStringList cleaned;
    cleaned.reserve(lines.size());
    // Lines are cleaned before the test below, so it judges what would be written.
    for (const QString& line : lines) cleaned << CleanText(line);
    // Notes without any text are represented by having no file. An empty list passes this test
    // too, since all_of is true when there is nothing to check.
    if (std::all_of(cleaned.begin(), cleaned.end(), [](const QString& l) { return l.isEmpty(); })) {
        // A file that does not exist is already the wanted state and counts as success. Only an
        // existing one that cannot be removed gives the message and false.
        if (!QFileInfo::exists(name) || QFile::remove(name)) return true;
        ErrorBox(QStringLiteral("Impossibile cancellare il file ") + name);
        return false;
    }
    QString error;
    if (WriteLineFile(name, cleaned, &error)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + name + QStringLiteral("\n") + error);
    return false;
}

QStringList PrintSettingsControlNames(PrintSettingsDialog dialog) {
    QStringList names;
    // The names come out in the order of the lines in a configuration file, one name for each
    // value.
    for (const ControlBinding& c : SortedControls(dialog)) names << QString::fromLatin1(c.name);
    return names;
}

QStringList NamedPrintSettingsLines(const PrintSettingsForm& form) {
    // The accessors need a form they may change. Working on a copy keeps the caller's const, and
    // any padding of the option list by OptionFlag stays in it.
    PrintSettingsForm f = form;  // the bindings hand out references
    ConfigSetWriter out;
    for (const ControlBinding& c : SortedControls(form.Dialog)) {
        switch (c.type) {
        case ControlType::Flag: out.addFlag(*c.flag(f)); break;
        // Each button of a set has its own line, true for the selected one. PageNumberChoice = 1
        // writes false for RadioButton4, true for RadioButton6 and false for RadioButton7.
        case ControlType::Radio: out.addFlag(*c.number(f) == c.radioIndex); break;
        case ControlType::CheckList: out.addText(CheckListToFlags(*c.list(f))); break;
        // Texts pass through ConfigText, as a user could type the closing line itself; numbers and
        // flags do not need it.
        case ControlType::Text: out.addText(ConfigText(*c.text(f))); break;
        case ControlType::Number:
        case ControlType::Group: out.addInt(*c.number(f)); break;
        }
    }
    // Ends the values before the notes begin, so the reader can find the notes without counting
    // lines.
    out.endFixedPart(ConfigReservedLines(PrintSettingsConfigExtension(form.Dialog)));
    if (IsCert(form)) return out.lines();  // no notes part
    QStringList notes;
    for (const QString& line : form.Notes) notes << ConfigText(line);
    out.addPart(notes);
    return out.lines();
}

void ReadNamedPrintSettings(PrintSettingsForm& form, const QStringList& lines, const QString& fileName) {
    ConfigSetReader in(lines);
    // The values have no names in the file, so this loop must follow the table and the types
    // exactly as NamedPrintSettingsLines does. One line too many or too few would shift everything
    // after it.
    for (const ControlBinding& c : SortedControls(form.Dialog)) {
        switch (c.type) {
        case ControlType::Flag: *c.flag(form) = in.readFlag(); break;
        case ControlType::Radio: {
            // Ticking a button unticks the others of its set; unticking the ticked one
            // leaves none.
            int& set = *c.number(form);
            // With the set at 0 and the second button saved as ticked, the first line is false and
            // makes it -1, the second is true and makes it 1, and a third false line changes
            // nothing because 1 is not its index.
            if (in.readFlag())
                set = c.radioIndex;
            else if (set == c.radioIndex)
                set = -1;
            break;
        }
        case ControlType::CheckList: {
            QList<bool>& ticks = *c.list(form);
            // The present length is passed on, so the list keeps matching the items of the current
            // kind. The form must therefore have been filled before a configuration is read.
            ticks = FlagsToCheckList(in.readText(), static_cast<int>(ticks.size()));
            break;
        }
        case ControlType::Text: *c.text(form) = in.readText(); break;
        case ControlType::Number: *c.number(form) = in.readInt(); break;
        // Limits the number to the buttons the group has now, with -1 for none. An order of 5 read
        // into a list of four becomes 3.
        case ControlType::Group: *c.number(form) = std::clamp(in.readInt(), -1, c.groupCount(form) - 1); break;
        }
    }
    if (!IsCert(form)) {
        // The notes start after the closing line, so the rest of the fixed part is passed over
        // before they are read.
        in.skipToEndOfFixedPart();
        form.Notes = in.readPart();
    }
    // Reading may have changed TotalInLire, which decides the labels of the list dialog.
    UpdateListWidthLabels(form);
    // Comes after the whole file has been applied, so faulty numbers are reported once and do not
    // stop the reading.
    ReportBadNumber(in.faulty(), fileName);
}

bool SaveNamedPrintSettings(const PrintSettingsForm& form, const QString& path) {
    QString error;
    if (WriteLineFile(path, NamedPrintSettingsLines(form), &error)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QStringLiteral("\n") + error);
    return false;
}

bool LoadNamedPrintSettings(PrintSettingsForm& form, const QString& path) {
    QStringList lines;
    // Tested before the form is touched, so a missing or unreadable file leaves all its values as
    // they were and gives false.
    if (!QFileInfo(path).isFile() || !ReadLineFile(path, lines)) return false;
    ReadNamedPrintSettings(form, lines, FileNameOf(path));
    return true;
}

// --- Font and colour pickers ----------------------------------------------------------------

FontDialogValues FontDialogStart(const RecFontPrSt& font) {
    // The style is one number: 0 plain, 1 bold, 2 italic, 3 bold and italic, 4 underlined. Size
    // and colour are limited so that the dialog opens on values it can show: a size of 0 becomes
    // 3, and 100 becomes 72.
    FontDialogValues v;
    v.family = IsBlank(font.Cart) ? QStringLiteral("Arial") : font.Cart;
    v.bold = font.Styl == 1 || font.Styl == 3;
    v.italic = font.Styl == 2 || font.Styl == 3;
    v.underline = font.Styl == 4;
    v.size = std::clamp(font.Size, 3, 72);
    v.colour = std::clamp(font.Colr, 0, 0xFFFFFF);
    return v;
}

RecFontPrSt FontFromDialog(const FontDialogValues& v) {
    RecFontPrSt font;
    font.Cart = v.family;
    // Bold adds 1 and italic adds 2, so both give 3. Underline has the single code 4 and cannot be
    // combined, so bold or italic chosen with it is dropped.
    font.Styl = v.underline ? 4 : (v.bold ? 1 : 0) + (v.italic ? 2 : 0);
    font.Size = v.size;
    font.Colr = v.colour;
    return font;
}

// Negative values open the dialog on black; unlike FontDialogStart there is no upper limit.
int ColourDialogStart(int colour) { return colour <= 0 ? 0 : colour; }

// --- Entries ----------------------------------------------------------------------------------

void SetPrintSettingsWindow(PrintSettingsWindowFn window) { g_window = std::move(window); }
void SetEstimatePrintRunner(EstimatePrintRunnerFn runner) { g_estimateRunner = std::move(runner); }

void StartEstimatePrint(bool preview) {
    // Without an installed runner the call ends quietly.
    if (g_estimateRunner) g_estimateRunner(preview);
}

namespace {

void RunPrintSettings(PrintSettingsDialog dialog, int mode, const std::function<void(bool)>& start = StartEstimatePrint) {
    PrintSettingsForm form;
    form.Dialog = dialog;
    form.Caption = PrintSettingsCaption(dialog);
    // The defaults are loaded into the global layout first, because everything after it, in either
    // mode, works from there.
    LoadPrintLayout(LayoutTarget::D);
    form.Notes = LoadDialogNotes(LayoutTarget::D);
    if (mode == PrintSettingsEdit) {
        AdaptDialogToKind(form);
        ShowLayoutInDialog(form);
        // The form is a local variable and its request is read on the next line, so the window
        // function must return only once the dialog is closed.
        if (g_window) g_window(form);
        // Starting here, after the window has returned, means the settings are already saved:
        // PressPrintButton leaves the request set only when its commit succeeded.
        if (form.PrintRequested) start(form.Preview);
        return;
    }
    // Straight to the engine with the defaults of the kind as the print in hand.
    if (!SavePrintLayout(LayoutTarget::L)) return;
    // The layout and notes must both be on disk as the print in hand before the start. If either
    // write fails, nothing is printed.
    if (!SaveDialogNotes(LayoutTarget::L, form.Notes)) return;
    // Any mode other than edit and preview prints directly.
    start(mode == PrintSettingsPreview);
}

}  // namespace

void ShowEstimatePrintSettings(int mode) { RunPrintSettings(PrintSettingsDialog::Cmet, mode); }
void ShowListPrintSettings(int mode) { RunPrintSettings(PrintSettingsDialog::Lcat, mode); }

void ShowSummaryPrintSettings(int mode, bool engine) {
    // The recap dialog serves both sides: with engine true the print goes to the estimate runner,
    // otherwise to the accounting print.
    RunPrintSettings(PrintSettingsDialog::Riep, mode, engine ? StartEstimatePrint : StartAccountingPrint);
}

void ShowAccountingPrintSettings(int mode) { RunPrintSettings(PrintSettingsDialog::Lmis, mode, StartAccountingPrint); }

bool StartCertificatePrint(PrintSettingsForm& form, bool preview) {
    // Unlike PressPrintButton, this starts the print itself, while the window may still be open.
    // The request is withdrawn when saving fails, so the form does not claim a print that never
    // began.
    form.PrintRequested = true;
    form.Preview = preview;
    if (!CommitPrintSettings(form, LayoutTarget::L)) {
        form.PrintRequested = false;
        return false;
    }
    StartAccountingPrint(preview);
    return true;
}

void ShowCertificatePrintSettings(int mode) {
    PrintSettingsForm form;
    form.Dialog = PrintSettingsDialog::Cert;
    // Written out instead of using RunPrintSettings, because the certificate neither loads nor
    // saves dialog notes and its window starts its own prints.
    form.Caption = PrintSettingsCaption(form.Dialog);
    LoadPrintLayout(LayoutTarget::D);
    if (mode == PrintSettingsEdit) {
        // The window starts the print from its button: nothing is left to do here.
        AdaptDialogToKind(form);
        ShowLayoutInDialog(form);
        if (g_window) g_window(form);
        return;
    }
    if (!SavePrintLayout(LayoutTarget::L)) return;
    // Only the layout was saved before this. The notes are left alone, since for the print in hand
    // that file holds the composed certificate.
    StartAccountingPrint(mode == PrintSettingsPreview);
}

}  // namespace quib
