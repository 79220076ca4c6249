/*
 * Shows a PrintSettingsForm as a tabbed dialog, takes the user's edits back into it and starts the
 * print or the preview. The constructor builds the pages in one of two basic shapes chosen by
 * cmet(), lets adaptToRecap() or adaptToBook() rename, hide and move controls, and only then loads
 * the values. After that form_ is the shared state: act() and printOrPreview() first read the
 * controls into it, run their step, and show it again if the window stays open. While showForm()
 * loads, showing_ holds back the handlers that would react to half-loaded controls. Colours and
 * fonts take a shorter way and are stored as soon as they are picked.
 */
#include "prints/ui/print_settings_window.h"

#include "prints/ui/certificate_settings_window.h"

#include "prints/accounting_print.h"

#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/settings.h"
#include "core/ui/date_calculator_window.h"
#include "documents/cover_models.h"
#include "documents/document_editor.h"
#include "documents/merge_keys.h"
#include "documents/ui/cover_models_window.h"
#include "documents/ui/document_editor_window.h"
#include "estimating/book_rows.h"
#include "printing/page_surface.h"
#include "printing/print_kinds.h"
#include "printing/ui/program_printer.h"
#include "prints/ui/bill_preview_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace quib {

namespace {

const QString kPrintNotYetAvailable = QStringLiteral("Non ancora disponibile");

// The range also limits what showForm() can show: QSpinBox pulls a value outside it to the nearest
// end, and readForm() then stores that end. A column width of 120 in a field of 0 to 100 comes
// back as 100.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    return s;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The id given here is the number stored in the form, because readForm() takes checkedId() and
// showForm() passes the same number to CheckId().
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption, QButtonGroup* group, int id) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    group->addButton(r, id);
    return r;
}

// Editable with NoInsert means that the user may type a text that is not in the list without
// adding it there. The value is therefore read as currentText(), not as an index.
QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& hint = QString()) {
    auto* b = new QPushButton(caption, parent);
    // Otherwise Enter in an edit field could press whichever button Qt picks as the default, for
    // instance the one that prints.
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

// Ticks the button of an id; an id without a button (-1) leaves none ticked.
void CheckId(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to untick its checked button, so the exclusivity is lifted for
    // the loop and restored after it.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// Rows and ticks are matched by position. A tick list shorter than the items leaves the remaining
// rows unticked: with five items and three ticks, rows 3 and 4 start unchecked.
void FillCheckList(QListWidget* list, const QStringList& items, const QList<bool>& ticks) {
    list->clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i], list);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(i < ticks.size() && ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
}

// The result has one entry for each row, so a tick list that was too short for its items comes
// back at full length after one round through the dialog.
QList<bool> ListTicks(const QListWidget* list) {
    QList<bool> ticks;
    for (int i = 0; i < list->count(); ++i) ticks << (list->item(i)->checkState() == Qt::Checked);
    return ticks;
}

}  // namespace

// These three functions give other settings windows the same controls as the helpers above, which
// the unnamed namespace keeps local.
QSpinBox* PrintSettingsSpin(QWidget* parent, const char* name, int low, int high) { return Spin(parent, name, low, high); }
QCheckBox* PrintSettingsCheck(QWidget* parent, const char* name, const QString& caption) {
    return Check(parent, name, caption);
}
QPushButton* PrintSettingsButton(QWidget* parent, const QString& caption, const QString& hint) {
    return Button(parent, caption, hint);
}

// The first button of the pair saves and the second loads. Callers unpack the pair by position,
// and both buttons still have to be put into a layout.
std::pair<QPushButton*, QPushButton*> NamedConfigurationButtons(QWidget* panel) {
    QPushButton* save =
        Button(panel, QStringLiteral("M"), QStringLiteral("Memorizza la configurazione dei parametri utilizzati nella finestra"));
    QPushButton* load = Button(panel, QStringLiteral("C"), QStringLiteral("Carica una configurazione precedentemente memorizzata"));
    save->setFixedWidth(28);
    load->setFixedWidth(28);
    return {save, load};
}

// Each button that touches the form hands its step to act, so the window can read its controls
// before the step and show the result after it. The printer button needs no such round, as
// ChoosePrinter() gets only the window. The form is kept by pointer and must outlive the window's
// connections, while act is copied into each lambda because the parameter may be gone once this
// call returns.
void ConnectConfigurationButtons(QDialog* window, PrintSettingsForm& form, const ConfigurationButtons& buttons,
                                 const std::function<void(const std::function<void()>&)>& act) {
    PrintSettingsForm* f = &form;
    QObject::connect(buttons.printer, &QPushButton::clicked, window, [window] { ChoosePrinter(window); });
    QObject::connect(buttons.saveDefaults, &QPushButton::clicked, window, [f, act] { act([f] { SavePrintConfiguration(*f); }); });
    QObject::connect(buttons.restore, &QPushButton::clicked, window, [f, act] { act([f] { RestoreInitialConfiguration(*f); }); });
    QObject::connect(buttons.saveNamed, &QPushButton::clicked, window, [f, act] { act([f] { SaveNamedConfiguration(*f); }); });
    QObject::connect(buttons.loadNamed, &QPushButton::clicked, window, [f, act] { act([f] { LoadNamedConfiguration(*f); }); });
}

bool ChoosePrintColour(int& colour) {
    // The dialog works on a local copy, so a cancelled choice leaves the caller's colour as it
    // was.
    qint32 chosen = colour;
    if (!ChooseColour(chosen)) return false;
    colour = chosen;
    return true;
}

// The font dialog on a print font: its own family name, size and style; the name comes back
// as it was unless another family was chosen.
bool ChoosePrintFont(FontDialogValues& v) {
    QFont font(v.family);
    font.setBold(v.bold);
    font.setItalic(v.italic);
    font.setUnderline(v.underline);
    font.setPointSize(v.size);
    // An empty result means that the dialog was cancelled; v has not been touched up to this
    // point.
    const std::optional<QFont> chosen = ChooseFont(font);
    if (!chosen) return false;
    v.family = chosen->family();
    v.bold = chosen->bold();
    v.italic = chosen->italic();
    v.underline = chosen->underline();
    // QFont reports -1 as its point size when the size was set in pixels. In that case the former
    // size is kept, so v never receives a size of 0 or less from the dialog.
    v.size = chosen->pointSize() > 0 ? chosen->pointSize() : v.size;
    return true;
}

// A dialog kind other than Cmet, Riep and Lmis gets the name "FormDtStLcat", in line with the last
// branch of InstallPrintSettingsWindows().
PrintSettingsWindow::PrintSettingsWindow(PrintSettingsForm& form, QWidget* parent)
    : QuibDialog(form.Dialog == PrintSettingsDialog::Cmet   ? QStringLiteral("FormDtStCmet")
                 : form.Dialog == PrintSettingsDialog::Riep ? QStringLiteral("FormDtStRiep")
                 : form.Dialog == PrintSettingsDialog::Lmis ? QStringLiteral("FormDtStLmis")
                                                            : QStringLiteral("FormDtStLcat"),
                 parent),
      form_(form) {
    setHelpPage(QString::fromLatin1(PrintSettingsHelpPage));
    // pickFont() and pickColour() work through these two callables and treat an empty one like a
    // cancelled dialog.
    fontPicker = ChoosePrintFont;
    colourPicker = ChoosePrintColour;
    // The order matters. The adapting methods need the finished controls, and they must run before
    // showForm() because adaptToBook() refills combo boxes, which would wipe texts already loaded,
    // and adaptToRecap() moves a colour panel to another slot, which showColours() then paints.
    build();
    if (riep()) adaptToRecap();
    if (lmis()) adaptToBook();
    showForm();
    PageControl1->setCurrentIndex(riep() ? 4 : 1);  // "Data/Firme" or "Dati"
}

// Turns the list shape of the dialog into that of the recaps. The controls that are not wanted are
// hidden, not deleted, since showForm() and readForm() go on using them without asking for the
// dialog kind.
void PrintSettingsWindow::adaptToRecap() {
    const auto rename = [](QObject* o, const char* name) { o->setObjectName(QString::fromLatin1(name)); };
    // What the recaps have no use for: hidden, nameless so no name is taken twice.
    for (QWidget* w : {ShortButton->parentWidget(), static_cast<QWidget*>(CodeGroup->parent())}) {
        w->hide();
        // The search covers all descendants, so the names they held become free. "CheckBox1", for
        // example, belonged to the line limit and goes to NotesOnNewPageBox below.
        for (QObject* child : w->findChildren<QObject*>()) child->setObjectName(QString());
        w->setObjectName(QString());
    }
    // Hiding a tab does not renumber the others, so index 4 is still "Data/Firme" when the
    // constructor selects it.
    PageControl1->setTabVisible(5, false);  // "Preferenze"
    rename(BlankLinesEdit, "");
    rename(SummaryOnNewPageBox, "");
    rename(HighlightLumpSumBox, "");
    rename(LumpSumOnNewPageBox, "");
    FontButtons[1]->hide();  // no work descriptions

    // buildArticlesPage() gave this name to the code box, which lost it in the loop above.
    // Renaming first would leave two objects with one name.
    rename(SortBox, "RadioGroup1");
    // The parent is known here only as a QWidget; setting the title as a property avoids a cast to
    // QGroupBox.
    AllItemsButton->parentWidget()->setProperty("title", QStringLiteral(" Voci da analizzare "));
    // The two boxes trade names: AscendingBox was built as "CheckBox4" and NewProgressiveBox as
    // "CheckBox3".
    rename(AscendingBox, "CheckBox3");
    AscendingBox->setText(QStringLiteral("Ordine crescente"));
    rename(NewProgressiveBox, "CheckBox4");
    rename(JustifiedBox, "CheckBox10");
    static const char* const notes[] = {"RadioButton1", "RadioButton2", "RadioButton8", "RadioButton9"};
    for (int i = 0; i < 4; ++i) rename(NotesGroup->button(i), notes[i]);
    rename(NotesOnNewPageBox, "CheckBox1");
    rename(FitColumnsBox, "CheckBox5");
    FitColumnsBox->setText(QStringLiteral("Adegua alla dimensione dei caratteri "));
    rename(PrintEndBox, "CheckBox6");
    rename(PrintPageBox, "CheckBox7");
    rename(PrintTitleBox, "CheckBox8");
    rename(PrintPlaceDateBox, "CheckBox9");

    // The third panel shows the shares' colour, the layout's negative colour.
    QPushButton* share = ColourPanels[3];
    // buildDataPage() connected this button to pickColour(3). If that connection stayed, one click
    // would open the picker twice, first for the highlight colour and then for the share colour.
    share->disconnect(this);
    share->setText(QStringLiteral("Percentuale"));
    connect(share, &QPushButton::clicked, this, [this] { pickColour(2); });
    // The slot decides which colour is painted and stored. Slot 2 has no button in the list shape,
    // so the panel can move there, and emptying slot 3 keeps showColours() from painting the same
    // button again with the highlight colour.
    ColourPanels[2] = share;
    ColourPanels[3] = nullptr;

    // The cast relies on buildDataPage() using a QGridLayout, and the index on "Dati" being the
    // second tab.
    auto* data = static_cast<QGridLayout*>(PageControl1->widget(1)->layout());
    rename(TotalInLireBox, "CheckBox11");
    TotalInLireBox->setText(QStringLiteral("Stampa Totale in Lire"));
    TotalInLireBox->disconnect(this);  // no width labels follow it here
    rename(PrintWorkNotesBox, "CheckBox12");
    // Adding the two boxes to this layout also makes the data page their parent, which takes them
    // off the hidden "Preferenze" tab. Rows 3 and 4 are free because the lists end at row 2.
    data->addWidget(TotalInLireBox, 3, 0);
    data->addWidget(PrintWorkNotesBox, 4, 0);
}

// Gives the controls the names, captions and choice lists of the measurement dialog. It relies on
// what the cmet() shape creates, so a control dropped from that shape has to be dropped here too.
void PrintSettingsWindow::adaptToBook() {
    const auto rename = [](QObject* o, const char* name) { o->setObjectName(QString::fromLatin1(name)); };
    ShortButton->parentWidget()->setProperty("title", form_.DescriptionTitle);
    // Only a list of exactly two texts replaces the captions; with any other number "Ridotta" and
    // "Intera" stay.
    if (form_.DescriptionChoices.size() == 2) {
        ShortButton->setText(form_.DescriptionChoices[0]);
        WholeButton->setText(form_.DescriptionChoices[1]);
    }
    rename(ShortButton, "RadioButton1");
    rename(WholeButton, "RadioButton2");
    rename(MaxLinesEdit, "SpinEdit1");
    if (form_.DiameterRangeShown) {
        // The rebar schedule: the diameter range in place of the line limit and the code.
        rename(DiameterFromEdit, "SpinEdit19");
        rename(DiameterToEdit, "SpinEdit20");
        // The label between the two fields is held by no member, so it is found by its text. The
        // text must equal the one set in buildArticlesPage() to the character, including the blank
        // at the end.
        for (QWidget* w : ShortButton->parentWidget()->findChildren<QWidget*>()) {
            const bool range = w == DiameterFromEdit || w == DiameterToEdit ||
                               (qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->text() == QLatin1String("al "));
            if (range) w->show();
        }
        // A hidden control still takes part in showForm() and readForm(), so the form's line limit
        // and code choice survive although the user cannot see them.
        LimitLinesBox->hide();
        MaxLinesEdit->hide();
        static_cast<QWidget*>(CodeGroup->parent())->hide();
    }
    rename(AllItemsButton, "RadioButton3");
    rename(ItemRangeButton, "RadioButton4");
    rename(ItemFromEdit, "SpinEdit2");
    rename(ItemToEdit, "SpinEdit3");
    SortBox->setTitle(QStringLiteral(" Ordinamento stampa "));
    rename(JustifiedBox, "CheckBox11");
    rename(NotesOnNewPageBox, "CheckBox2");
    rename(ColourPrintBox, "CheckBox5");
    static const char* const notes[] = {"RadioButton5", "RadioButton6", "RadioButton7", "RadioButton8"};
    for (int i = 0; i < 4; ++i) rename(NotesGroup->button(i), notes[i]);
    // The notes buttons were built as "RadioButton8" to "RadioButton11" and have just moved to 5
    // to 8. The page number buttons now take 9 to 11, and the names are unique again only once
    // both loops have run.
    static const char* const pages[] = {"RadioButton9", "RadioButton10", "RadioButton11"};
    for (int i = 0; i < 3; ++i) rename(PageNumberGroup->button(i), pages[i]);
    rename(FirstPageEdit, "SpinEdit4");
    static const char* const widths[] = {"SpinEdit5",  "SpinEdit6",  "SpinEdit7",  "SpinEdit8", "SpinEdit9",
                                         "SpinEdit10", "SpinEdit11", "SpinEdit12", "SpinEdit13"};
    // The loop uses nine fields without a null check, so it counts on buildSizesPage() having made
    // all nine and not just the six of the plain list.
    for (int i = 0; i < 9; ++i) rename(WidthEdits[static_cast<std::size_t>(i)], widths[i]);
    rename(FitColumnsBox, "CheckBox6");
    rename(ThicknessEdit, "SpinEdit18");
    rename(LineSpacingBox, "ComboBox1");
    rename(TopEdit, "SpinEdit14");
    rename(BottomEdit, "SpinEdit15");
    rename(LeftEdit, "SpinEdit16");
    rename(RightEdit, "SpinEdit17");
    static const char* const ends[] = {"ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7"};
    for (int i = 0; i < 6; ++i) {
        QComboBox* box = EndSignatureBoxes[static_cast<std::size_t>(i)];
        rename(box, ends[i]);
        // build() filled the boxes with the default signatures. They are emptied first because
        // addItems() appends, and the entries of this dialog kind would otherwise follow the
        // default ones.
        box->clear();
        box->addItems(PrintSignatureItems(form_.Dialog));
    }
    rename(PrintEndBox, "CheckBox7");
    for (QComboBox* box : PageSignatureBoxes) {
        box->clear();
        box->addItems(PrintSignatureItems(form_.Dialog));
    }
    rename(PrintPageBox, "CheckBox8");
    TitleBox->clear();
    TitleBox->addItems(PrintTitleItems(form_.Dialog));
    rename(PrintTitleBox, "CheckBox9");
    rename(PrintPlaceDateBox, "CheckBox10");
    PrintPlaceDateBox->setText(QStringLiteral("Stampare luogo e data"));
    // No summary flag in this dialog; the book has no lire total.
    SummaryOnNewPageBox->hide();
    rename(SummaryOnNewPageBox, "");
    rename(TotalInLireBox, "CheckBox12");
    TotalInLireBox->setText(QStringLiteral("Totale in Lire"));
    TotalInLireBox->setVisible(form_.Kind != 30);
    rename(LumpSumOnNewPageBox, "CheckBox13");
    rename(HighlightLumpSumBox, "CheckBox14");
    rename(PrintWorkNotesBox, "CheckBox15");
}

PrintSettingsWindow::~PrintSettingsWindow() = default;

// The order of the addTab() calls fixes the tab numbers used elsewhere: 0 "Articoli", 1 "Dati", 2
// "Note", 3 "Dimensioni", 4 "Data/Firme", 5 "Preferenze". A page inserted in between would break
// the start tab in the constructor as well as the hiding and the lookup by index in
// adaptToRecap(). The button panel sits below the tabs, so it stays in view on each page.
void PrintSettingsWindow::build() {
    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildArticlesPage(), QStringLiteral("Articoli"));
    PageControl1->addTab(buildDataPage(), form_.Dialog == PrintSettingsDialog::Cmet ? QStringLiteral("Dati ") : QStringLiteral("Dati"));
    PageControl1->addTab(buildNotesPage(), QStringLiteral("Note"));
    PageControl1->addTab(buildSizesPage(), QStringLiteral("Dimensioni"));
    PageControl1->addTab(buildSignaturesPage(), QStringLiteral("Data/Firme"));
    PageControl1->addTab(buildPreferencesPage(), QStringLiteral("Preferenze"));
    top->addWidget(PageControl1, 1);
    auto* panel = new QWidget(this);
    buildButtons(panel);
    top->addWidget(panel);
}

// The flag c selects the object names as well as some captions, so one control can carry different
// names in the two shapes. Code should reach controls through the members and not through a fixed
// name.
QWidget* PrintSettingsWindow::buildArticlesPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const bool c = cmet();

    auto* description = new QGroupBox(QStringLiteral(" Descrizione "), page);
    auto* dl = new QGridLayout(description);
    // The group is held by no member; showForm() and readForm() get it back through
    // ShortButton->group(). The same goes for the item range and AllItemsButton.
    auto* descriptionGroup = new QButtonGroup(description);
    ShortButton = Radio(description, c ? "RadioButton3" : "RadioButton1", QStringLiteral("Ridotta"), descriptionGroup, 0);
    WholeButton = Radio(description, c ? "RadioButton5" : "RadioButton2", QStringLiteral("Intera"), descriptionGroup, 1);
    LimitLinesBox = Check(description, "CheckBox1", QStringLiteral("massimo numero di righe"));
    MaxLinesEdit = Spin(description, c ? "SpinEdit3" : "SpinEdit1", 0, 9999);
    dl->addWidget(ShortButton, 0, 0);
    dl->addWidget(WholeButton, 1, 0);
    dl->addWidget(LimitLinesBox, 2, 0);
    dl->addWidget(MaxLinesEdit, 2, 1);
    // The rebar schedule's diameter range, shown by TFormDtStLmis for it only.
    DiameterFromEdit = Spin(description, "", 0, 999);
    DiameterToEdit = Spin(description, "", 0, 999);
    auto* diameterTo = new QLabel(QStringLiteral("al "), description);
    dl->addWidget(DiameterFromEdit, 0, 1);
    dl->addWidget(diameterTo, 0, 2);
    dl->addWidget(DiameterToEdit, 0, 3);
    // An explicit hide() lasts when the window is shown, whereas children that were merely never
    // shown would appear with it. adaptToBook() shows these three again when the form asks for the
    // diameter range.
    for (QWidget* w : {static_cast<QWidget*>(DiameterFromEdit), static_cast<QWidget*>(DiameterToEdit),
                       static_cast<QWidget*>(diameterTo)})
        w->hide();
    // updateStates() also uses controls of later pages, such as HighlightLumpSumBox. Nothing may
    // toggle this box or the item range before build() has made all the pages.
    connect(LimitLinesBox, &QCheckBox::toggled, this, [this] { updateStates(); });
    grid->addWidget(description, 0, 0);

    auto* code = new QGroupBox(QStringLiteral(" Codice "), page);
    code->setObjectName(QStringLiteral("RadioGroup1"));
    auto* cl = new QVBoxLayout(code);
    CodeGroup = new QButtonGroup(code);
    const QStringList codes = {QStringLiteral("numerico"), QStringLiteral("alfanumerico"), QStringLiteral("entrambi")};
    // The position becomes the id and so the form's CodeChoice: 0 for numeric, 1 for alphanumeric,
    // 2 for both.
    for (int i = 0; i < codes.size(); ++i) {
        auto* r = new QRadioButton(codes[i], code);
        CodeGroup->addButton(r, i);
        cl->addWidget(r);
    }
    grid->addWidget(code, 0, 1);

    auto* items = new QGroupBox(QStringLiteral(" Voci "), page);
    auto* il = new QGridLayout(items);
    auto* itemGroup = new QButtonGroup(items);
    AllItemsButton = Radio(items, c ? "RadioButton1" : "RadioButton3", QStringLiteral("Tutte"), itemGroup, 0);
    ItemRangeButton = Radio(items, c ? "RadioButton2" : "RadioButton4", QStringLiteral("da N°"), itemGroup, 1);
    ItemFromEdit = Spin(items, c ? "SpinEdit1" : "SpinEdit2", 0, 999999999);
    ItemToEdit = Spin(items, c ? "SpinEdit2" : "SpinEdit3", 0, 999999999);
    il->addWidget(AllItemsButton, 0, 0);
    il->addWidget(ItemRangeButton, 1, 0);
    il->addWidget(ItemFromEdit, 1, 1);
    il->addWidget(new QLabel(QStringLiteral("a N°"), items), 1, 2);
    il->addWidget(ItemToEdit, 1, 3);
    // One change of choice emits idToggled twice, for the button going off and for the one going
    // on. updateStates() only recomputes the dependent controls, so the second run adds nothing.
    connect(itemGroup, &QButtonGroup::idToggled, this, [this] { updateStates(); });
    grid->addWidget(items, 1, 0);

    SortBox = new QGroupBox(c ? QStringLiteral(" Ordinamento in stampa ") : QStringLiteral(" Ordinamento stampa "), page);
    SortBox->setObjectName(QStringLiteral("RadioGroup2"));
    // The layout installs itself on SortBox and stays empty for now. showForm() fetches it with
    // SortBox->layout(), casts it to a grid and fills it with the form's SortItems.
    new QGridLayout(SortBox);
    SortGroup = new QButtonGroup(SortBox);
    grid->addWidget(SortBox, 1, 1);

    auto* flags = new QVBoxLayout;
    NewProgressiveBox = Check(page, "CheckBox3", QStringLiteral("Nuovo N° progressivo"));
    AscendingBox = Check(page, "CheckBox4", QStringLiteral("Ordine crescente"));
    JustifiedBox = Check(page, c ? "CheckBox12" : "CheckBox11", QStringLiteral("Giustifica"));
    flags->addWidget(NewProgressiveBox);
    flags->addWidget(AscendingBox);
    flags->addWidget(JustifiedBox);
    grid->addLayout(flags, 2, 0);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* PrintSettingsWindow::buildDataPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const bool c = cmet();

    auto* lists = new QGroupBox(c ? QStringLiteral(" Stampa ... ") : QStringLiteral(" Stampare ... "), page);
    auto* ll = new QHBoxLayout(lists);
    // The column list exists only in this shape. Elsewhere ColumnList stays null, and showForm()
    // and readForm() test it before use.
    if (c) {
        ColumnList = new QListWidget(lists);
        ColumnList->setObjectName(QStringLiteral("CheckListBox1"));
        ll->addWidget(ColumnList);
    }
    OptionList = new QListWidget(lists);
    OptionList->setObjectName(c ? QStringLiteral("CheckListBox2") : QStringLiteral("CheckListBox1"));
    ll->addWidget(OptionList);
    // The lists cover rows 0 to 2 of the first column; adaptToRecap() places two check boxes in
    // rows 3 and 4 below them.
    grid->addWidget(lists, 0, 0, 3, 1);

    auto* pageNumber = new QGroupBox(QStringLiteral(" Stampa N° pagina "), page);
    auto* pl = new QGridLayout(pageNumber);
    PageNumberGroup = new QButtonGroup(pageNumber);
    pl->addWidget(Radio(pageNumber, c ? "RadioButton4" : "RadioButton5", QStringLiteral("No"), PageNumberGroup, 0), 0, 0);
    pl->addWidget(Radio(pageNumber, "RadioButton6", QStringLiteral("Sopra"), PageNumberGroup, 1), 0, 1);
    pl->addWidget(Radio(pageNumber, "RadioButton7", QStringLiteral("Sotto"), PageNumberGroup, 2), 0, 2);
    pl->addWidget(new QLabel(QStringLiteral("iniziando da"), pageNumber), 1, 0, 1, 2);
    FirstPageEdit = Spin(pageNumber, c ? "SpinEdit9" : "SpinEdit4", -99999, 99999);
    pl->addWidget(FirstPageEdit, 1, 2);
    connect(PageNumberGroup, &QButtonGroup::idToggled, this, [this] { updateStates(); });
    grid->addWidget(pageNumber, 0, 1);

    auto* colours = new QGroupBox(QStringLiteral(" Colori "), page);
    auto* cl = new QGridLayout(colours);
    ColourPrintBox = Check(colours, "CheckBox2", QStringLiteral("stampa a colori"));
    cl->addWidget(ColourPrintBox, 0, 0, 1, 2);
    // The four places stand for label, rule, negative and highlight colour, in the order used by
    // showColours() and pickColour(). A null name means no button for that colour: its slot stays
    // null and the index of the next one does not shift.
    const char* const panelNames[] = {"Panel2", "Panel3", c ? "Panel4" : nullptr, c ? "Panel6" : "Panel5"};
    const QString panelCaptions[] = {QStringLiteral("Etichette"), QStringLiteral("Linee"), QStringLiteral("val.Neg."),
                                     QStringLiteral("val.Evid.")};
    int row = 1;
    for (int i = 0; i < 4; ++i) {
        if (!panelNames[i]) continue;
        auto* b = Button(colours, panelCaptions[i]);
        b->setObjectName(QString::fromLatin1(panelNames[i]));
        ColourPanels[static_cast<std::size_t>(i)] = b;
        // Row 0 of the grid holds the check box. Since row starts at 1, four panels land at (1,1),
        // (1,2), (2,0) and (2,1), leaving the first cell of the second line empty.
        cl->addWidget(b, row / 3 + 1, row % 3);
        ++row;
        // The captured i is the colour's slot, not the button's position on the screen, which can
        // differ when a slot is skipped.
        connect(b, &QPushButton::clicked, this, [this, i] { pickColour(i); });
    }
    grid->addWidget(colours, 1, 1);

    auto* notes = new QGroupBox(c ? QStringLiteral(" Stampa note ") : QStringLiteral(" St. Note "), page);
    auto* nl = new QGridLayout(notes);
    // The ids 0 to 3 run from no notes through start and middle to end, and they are what the form
    // keeps as NotesChoice.
    NotesGroup = new QButtonGroup(notes);
    nl->addWidget(Radio(notes, "RadioButton8", QStringLiteral("No"), NotesGroup, 0), 0, 0);
    nl->addWidget(Radio(notes, "RadioButton9", QStringLiteral("all'Inizio"), NotesGroup, 1), 0, 1);
    nl->addWidget(Radio(notes, "RadioButton10", QStringLiteral("in Mezzo"), NotesGroup, 2), 1, 0);
    nl->addWidget(Radio(notes, "RadioButton11", QStringLiteral("alla Fine"), NotesGroup, 3), 1, 1);
    NotesOnNewPageBox = Check(notes, c ? "CheckBox6" : "CheckBox5", QStringLiteral("su nuova pag."));
    nl->addWidget(NotesOnNewPageBox, 2, 0, 1, 2);
    grid->addWidget(notes, 2, 1);
    return page;
}

QWidget* PrintSettingsWindow::buildNotesPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    NotesMemo = new QPlainTextEdit(page);
    NotesMemo->setObjectName(QStringLiteral("Memo1"));
    // Without wrapping, each line on the screen is one entry of the form's Notes, because
    // readForm() splits the text at line breaks only.
    NotesMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(NotesMemo, 1);
    auto* row = new QHBoxLayout;
    ClearNotesButton = Button(page, QStringLiteral("Cancella"));
    SaveNotesButton = Button(page, QStringLiteral("Salva con nome"));
    CopyNotesButton = Button(page, QStringLiteral("Copia da ..."));
    row->addWidget(ClearNotesButton);
    row->addWidget(SaveNotesButton);
    row->addWidget(CopyNotesButton);
    row->addStretch();
    layout->addLayout(row);
    // The three steps work on form_ and not on the memo. act() therefore first saves the typed
    // text and all other edits into the form, and shows the form again afterwards; a direct call
    // would miss what was just typed.
    connect(ClearNotesButton, &QPushButton::clicked, this, [this] { act([this] { ClearDialogNotes(form_); }); });
    connect(SaveNotesButton, &QPushButton::clicked, this, [this] { act([this] { SaveNotesAs(form_); }); });
    connect(CopyNotesButton, &QPushButton::clicked, this, [this] { act([this] { CopyNotesFrom(form_); }); });
    return page;
}

QWidget* PrintSettingsWindow::buildSizesPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const bool c = cmet();

    auto* widths = new QGroupBox(QStringLiteral(" Colonne in % "), page);
    auto* wl = new QGridLayout(widths);
    static const char* const cmetNames[] = {"SpinEdit10", "SpinEdit11", "SpinEdit12", "SpinEdit13", "SpinEdit14",
                                            "SpinEdit15", "SpinEdit16", "SpinEdit17", "SpinEdit18"};
    static const char* const lcatNames[] = {"SpinEdit_1", "SpinEdit_2", "SpinEdit_3", "SpinEdit_4", "SpinEdit_5",
                                            "SpinEdit_6"};
    // The recaps show four of the nine: order number, category code, share, amount.
    static const char* const riepNames[] = {"SpinEdit5", "SpinEdit6", "", "", "", "", "", "SpinEdit7", "SpinEdit1"};
    // The condition groups as (c || riep()) ? 9 : 6. With six fields, slots 6 to 8 of WidthLabels
    // and WidthEdits stay null.
    const int count = c || riep() ? 9 : 6;
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(widths);
        // The recaps get all nine fields, five of them without a name, so that index i still means
        // the same entry of Widths. showForm() hides the columns that WidthShown turns off.
        auto* edit = Spin(widths, c ? cmetNames[i] : riep() ? riepNames[i] : lcatNames[i], 0, 100);
        WidthLabels[static_cast<std::size_t>(i)] = label;
        WidthEdits[static_cast<std::size_t>(i)] = edit;
        wl->addWidget(label, i, 0);
        wl->addWidget(edit, i, 1);
    }
    grid->addWidget(widths, 0, 0, 3, 1);

    auto* other = new QGridLayout;
    FitColumnsBox = Check(page, c ? "CheckBox7" : "CheckBox6",
                          c ? QStringLiteral("Adegua alla dimensione dei caratteri ")
                            : QStringLiteral("Adegua alla dimens. dei caratteri "));
    other->addWidget(FitColumnsBox, 0, 0, 1, 2);
    other->addWidget(new QLabel(QStringLiteral("Spessore Linee "), page), 1, 0);
    // The list dialog keeps the thickness as typed.
    ThicknessEdit = Spin(page, c ? "SpinEdit19" : "SpinEdit12", 0, c ? 20 : 999);
    other->addWidget(ThicknessEdit, 1, 1);
    other->addWidget(new QLabel(QStringLiteral("Interlinea"), page), 2, 0);
    LineSpacingBox = Combo(page, QStringLiteral("ComboBox2"), LineSpacingItems());
    other->addWidget(LineSpacingBox, 2, 1);
    grid->addLayout(other, 0, 1);

    auto* margins = new QGroupBox(QStringLiteral(" Margini di stampa in %  "), page);
    auto* ml = new QGridLayout(margins);
    TopEdit = Spin(margins, c ? "SpinEdit5" : "SpinEdit8", -99, 99);
    BottomEdit = Spin(margins, c ? "SpinEdit6" : "SpinEdit9", -99, 99);
    LeftEdit = Spin(margins, c ? "SpinEdit7" : "SpinEdit10", -99, 99);
    RightEdit = Spin(margins, c ? "SpinEdit8" : "SpinEdit11", -99, 99);
    ml->addWidget(new QLabel(QStringLiteral("Superiore "), margins), 0, 0);
    ml->addWidget(TopEdit, 0, 1);
    ml->addWidget(new QLabel(QStringLiteral("Inferiore"), margins), 1, 0);
    ml->addWidget(BottomEdit, 1, 1);
    ml->addWidget(new QLabel(QStringLiteral("Sinistro"), margins), 2, 0);
    ml->addWidget(LeftEdit, 2, 1);
    ml->addWidget(new QLabel(QStringLiteral("Destro"), margins), 3, 0);
    ml->addWidget(RightEdit, 3, 1);
    grid->addWidget(margins, 1, 1);

    auto* fonts = new QVBoxLayout;
    // The position is passed to pickFont() and must match the order of its font list: default,
    // work descriptions, title. adaptToRecap() also relies on it when it hides button 1.
    const QString fontCaptions[] = {QStringLiteral("Caratteri di default"), QStringLiteral("Caratteri descriz. lavori"),
                                    QStringLiteral("Carattere titolo")};
    for (int i = 0; i < 3; ++i) {
        FontButtons[static_cast<std::size_t>(i)] = Button(page, fontCaptions[i]);
        fonts->addWidget(FontButtons[static_cast<std::size_t>(i)]);
        connect(FontButtons[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { pickFont(i); });
    }
    grid->addLayout(fonts, 2, 1);
    return page;
}

QWidget* PrintSettingsWindow::buildSignaturesPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const bool c = cmet();

    auto* end = new QGroupBox(QStringLiteral(" Firme alla fine "), page);
    auto* el = new QGridLayout(end);
    // "ComboBox2" is left out because buildSizesPage() gives that name to the line spacing box.
    static const char* const endNames[] = {"ComboBox1", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7"};
    for (int i = 0; i < 6; ++i) {
        EndSignatureBoxes[static_cast<std::size_t>(i)] =
            Combo(end, QString::fromLatin1(endNames[i]), PrintSignatureItems());
        el->addWidget(EndSignatureBoxes[static_cast<std::size_t>(i)], i / 3, i % 3);
    }
    PrintEndBox = Check(end, c ? "CheckBox8" : "CheckBox7", QStringLiteral("Stampare"));
    el->addWidget(PrintEndBox, 2, 0);
    grid->addWidget(end, 0, 0, 1, 2);

    auto* pages = new QGroupBox(QStringLiteral(" Firme su ogni pagina "), page);
    auto* pl = new QGridLayout(pages);
    static const char* const pageNames[] = {"ComboBox8", "ComboBox9", "ComboBox10"};
    for (int i = 0; i < 3; ++i) {
        PageSignatureBoxes[static_cast<std::size_t>(i)] =
            Combo(pages, QString::fromLatin1(pageNames[i]), PrintSignatureItems());
        pl->addWidget(PageSignatureBoxes[static_cast<std::size_t>(i)], 0, i);
    }
    PrintPageBox = Check(pages, c ? "CheckBox9" : "CheckBox8", QStringLiteral("Stampare"));
    pl->addWidget(PrintPageBox, 1, 0);
    grid->addWidget(pages, 1, 0, 1, 2);

    auto* title = new QGroupBox(QStringLiteral(" Titolo "), page);
    auto* tl = new QHBoxLayout(title);
    TitleBox = Combo(title, QStringLiteral("ComboBox11"), PrintTitleItems());
    TitleBox->setMinimumWidth(300);
    PrintTitleBox = Check(title, c ? "CheckBox10" : "CheckBox9", QStringLiteral("Stampare"));
    tl->addWidget(TitleBox, 1);
    tl->addWidget(PrintTitleBox);
    grid->addWidget(title, 2, 0, 1, 2);

    auto* place = new QGridLayout;
    PlaceEdit = new QLineEdit(page);
    PlaceEdit->setObjectName(QStringLiteral("Edit1"));
    DateEdit = new QLineEdit(page);
    DateEdit->setObjectName(QStringLiteral("Edit2"));
    CalendarButton = Button(page, QStringLiteral("Calendario"));
    PrintPlaceDateBox = Check(page, c ? "CheckBox11" : "CheckBox10",
                              c ? QStringLiteral("Stampare") : QStringLiteral("Stampare Luogo e data"));
    place->addWidget(new QLabel(QStringLiteral("Luogo"), page), 0, 0);
    place->addWidget(PlaceEdit, 0, 1);
    place->addWidget(new QLabel(QStringLiteral("data"), page), 0, 2);
    place->addWidget(DateEdit, 0, 3);
    place->addWidget(CalendarButton, 0, 4);
    place->addWidget(PrintPlaceDateBox, 1, 0, 1, 2);
    // editingFinished comes when the field loses the focus or Enter is pressed, so a half-typed
    // date is not rewritten under the user's hands. setText() does not emit it, which means that
    // this handler does not call itself.
    connect(DateEdit, &QLineEdit::editingFinished, this, [this] {
        if (showing_) return;
        const QString normal = NormalizeDateText(DateEdit->text());
        if (normal != DateEdit->text()) DateEdit->setText(normal);
    });
    // setText() does not emit editingFinished, so the date goes in exactly as ShowDateCalculator()
    // returns it.
    connect(CalendarButton, &QPushButton::clicked, this,
            [this] { DateEdit->setText(ShowDateCalculator(DateEdit->text(), true, this)); });
    grid->addLayout(place, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return page;
}

// The two shapes share members but not always their meaning. SummaryOnNewPageBox is the summary on
// a new page in the first branch and the blank lines after lump-sum works in the second;
// TotalInLireBox is the lire total in the first and the wide category list in the second. The code
// that uses the form values has to read them by dialog kind.
QWidget* PrintSettingsWindow::buildPreferencesPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    if (cmet()) {
        auto* categories = new QGroupBox(QStringLiteral(" Categorie da utilizzare nelle stampe "), page);
        categories->setObjectName(QStringLiteral("RadioGroup3"));
        auto* cl = new QVBoxLayout(categories);
        // Made in this branch only, so other dialogs leave CategoryGroup null and the form's
        // CategoryLevel untouched. The ids 0 to 3 follow the order of the captions below.
        CategoryGroup = new QButtonGroup(categories);
        const QStringList levels = {QStringLiteral("Corpi d'opera"), QStringLiteral("Categorie"),
                                    QStringLiteral("Sub-categorie"), QStringLiteral("Tutte")};
        for (int i = 0; i < levels.size(); ++i) {
            auto* r = new QRadioButton(levels[i], categories);
            CategoryGroup->addButton(r, i);
            cl->addWidget(r);
        }
        layout->addWidget(categories, 0, 0, 4, 1);
        SummaryOnNewPageBox = Check(page, "CheckBox5", QStringLiteral("Riepilogo su nuova pagina"));
        TotalInLireBox = Check(page, "CheckBox13", QStringLiteral("Stampa totale in Lire"));
        HighlightLumpSumBox = Check(page, "CheckBox15", QStringLiteral("Evidenziare voci a corpo/misura"));
        LumpSumOnNewPageBox = Check(page, "CheckBox14", QStringLiteral("Lavori a corpo su nuova pagina"));
        PrintWorkNotesBox = Check(page, "CheckBox16", QStringLiteral("Stampa note lavoro"));
        layout->addWidget(SummaryOnNewPageBox, 0, 1);
        layout->addWidget(TotalInLireBox, 1, 1);
        layout->addWidget(HighlightLumpSumBox, 2, 1);
        layout->addWidget(LumpSumOnNewPageBox, 3, 1);
        layout->addWidget(PrintWorkNotesBox, 4, 1);
    } else {
        SummaryOnNewPageBox = Check(page, "CheckBox13", QStringLiteral("Righe vuote dopo i lavori a corpo"));
        // The counterpart of CategoryGroup: this field exists only here, and showForm() and
        // readForm() skip it when it is null.
        BlankLinesEdit = Spin(page, "SpinEdit13", 0, 9999);
        HighlightLumpSumBox = Check(page, "CheckBox14", QStringLiteral("Evidenziare voci a corpo/misura"));
        LumpSumOnNewPageBox = Check(page, "CheckBox12", QStringLiteral("Lavori a corpo su nuova pagina"));
        PrintWorkNotesBox = Check(page, "CheckBox15", QStringLiteral("Stampa note lavoro"));
        TotalInLireBox = Check(page, "CheckBox16", QStringLiteral("Stampa Lista Categorie allargata (su 7 colonne)"));
        layout->addWidget(SummaryOnNewPageBox, 0, 0);
        layout->addWidget(BlankLinesEdit, 0, 1);
        layout->addWidget(HighlightLumpSumBox, 1, 0);
        layout->addWidget(LumpSumOnNewPageBox, 2, 0);
        layout->addWidget(PrintWorkNotesBox, 3, 0);
        layout->addWidget(TotalInLireBox, 4, 0);
        // The width labels follow the box at once.
        connect(TotalInLireBox, &QCheckBox::toggled, this, [this] {
            // showForm() sets this box while it loads. Without the test, act() would read
            // half-loaded controls back into the form, overwrite values not yet shown and start
            // showForm() again from within itself.
            if (showing_) return;
            act([this] { UpdateListWidthLabels(form_); });
        });
    }
    // The tick decides through updateStates() whether LumpSumOnNewPageBox is visible.
    connect(HighlightLumpSumBox, &QCheckBox::toggled, this, [this] { updateStates(); });
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(2, 1);
    return page;
}

void PrintSettingsWindow::buildButtons(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    PrintButton = Button(panel, QStringLiteral("&Stampa"));
    PreviewButton = Button(panel, QStringLiteral("&Anteprima"), QStringLiteral("Anteprima su video "));
    CoversButton = Button(panel, QStringLiteral("Copertine"));
    CancelButton = Button(panel, QStringLiteral("Annulla"));
    HelpButton = Button(panel, QStringLiteral("&Help"));
    PrinterButton = Button(panel, QStringLiteral("Scelta stampante"));
    SaveDefaultsButton = Button(panel, QStringLiteral("Salva configurazione"));
    RestoreButton = Button(panel, QStringLiteral("Ripristina conf. iniziale"));
    // The order must be save, then load, as NamedConfigurationButtons() returns them; swapped, "M"
    // would load and "C" would save.
    std::tie(SaveNamedButton, LoadNamedButton) = NamedConfigurationButtons(panel);
    for (QPushButton* b : {PrintButton, PreviewButton, CoversButton, CancelButton, HelpButton, PrinterButton,
                           SaveDefaultsButton, RestoreButton, SaveNamedButton, LoadNamedButton})
        row->addWidget(b);
    connect(PrintButton, &QPushButton::clicked, this, [this] { printOrPreview(false); });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { printOrPreview(true); });
    // Closing this way calls no readForm(), so edits made since the last step do not reach form_.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // With the cover models on, "Copertine" assigns them; otherwise it opens the text cover.
    connect(CoversButton, &QPushButton::clicked, this, [this] {
        if (Settings.AllowCovers)
            ShowCoverModels(PrintDocumentKind < 30);
        else
            openTextCover();
    });
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    // The lambda passes the configuration steps through act(), so a save stores what is on the
    // screen and a load or a restore is shown at once.
    ConnectConfigurationButtons(this, form_, {PrinterButton, SaveDefaultsButton, RestoreButton, SaveNamedButton, LoadNamedButton},
                                [this](const std::function<void()>& step) { act(step); });
}

void PrintSettingsWindow::openTextCover() {
    // The job's text cover of the document in hand, filled from its cover kind's model.
    const bool accounting = PrintDocumentKind >= 30;
    // The document in hand depends on the print kind: from 30 on it is the accounting book, below
    // that the bill. Without this choice the cover would be filed under the wrong job.
    const QString job = accounting ? BookFile : BillFile;
    if (job.trimmed().isEmpty()) {
        WarningBox(QStringLiteral("Nessun documento aperto: la copertina appartiene al documento da stampare"));
        return;
    }
    // The kind is set before the editor opens, since the call below passes only a file name and no
    // kind.
    TextCoverKind = TextCoverKindOfPrintKind(PrintDocumentKind, FinalSal);
    // The name is the job's path with the code of the current print kind appended, so it follows
    // both the job and the kind.
    OpenDocumentEditor(job + GetPrintKindCode(), 0, this);
}

// Loads the whole form into the controls, first the lists that depend on the kind and then the
// values. It runs at the start and again after each step, so it must be able to replace what an
// earlier run left. A new control needs a line here and one in readForm(), or its value is lost at
// the next step.
void PrintSettingsWindow::showForm() {
    // The setters below emit the same signals as the user's clicks; this flag tells the handlers
    // to ignore them.
    showing_ = true;
    CoversButton->setEnabled(true);
    CoversButton->setToolTip(Settings.AllowCovers
                                 ? QStringLiteral("Visualizza i modelli relativi alle Copertine degli elaborati")
                                 : QString());
    const PrintSettingsForm& f = form_;
    SetCaption(this, f.Caption);

    // Lists of the kind.
    QLayout* sortLayout = SortBox->layout();
    // buttons() returns a list of its own, so deleting during the loop does not disturb it.
    // Deleting a button also takes it out of the grid.
    for (QAbstractButton* b : SortGroup->buttons()) {
        SortGroup->removeButton(b);
        delete b;
    }
    auto* sortGrid = static_cast<QGridLayout*>(sortLayout);
    // Half the number of items, rounded up, is the number of lines, and the grid fills column by
    // column. Five items give 3 lines: items 0 to 2 go in the first column, items 3 and 4 in the
    // second.
    const int half = static_cast<int>((f.SortItems.size() + 1) / 2);
    for (int i = 0; i < f.SortItems.size(); ++i) {
        auto* r = new QRadioButton(f.SortItems[i], SortBox);
        // The index becomes the id that SortOrder refers to. The buttons therefore have to exist
        // before CheckId() is called for this group further down.
        SortGroup->addButton(r, i);
        sortGrid->addWidget(r, i % std::max(half, 1), i / std::max(half, 1));
    }
    if (ColumnList) FillCheckList(ColumnList, f.ColumnItems, f.ColumnTicks);
    FillCheckList(OptionList, f.OptionItems, f.OptionTicks);
    for (std::size_t i = 0; i < 9; ++i) {
        // Slots without a field are null in the six-column shape; label and field are created
        // together, so one test covers both.
        if (!WidthEdits[i]) continue;
        WidthLabels[i]->setText(f.WidthLabels[i]);
        WidthLabels[i]->setVisible(f.WidthShown[i]);
        WidthEdits[i]->setVisible(f.WidthShown[i]);
    }

    // Values.
    CheckId(ShortButton->group(), f.DescriptionChoice);
    LimitLinesBox->setChecked(f.LimitLines);
    MaxLinesEdit->setValue(f.MaxLines);
    DiameterFromEdit->setValue(f.DiameterFrom);
    DiameterToEdit->setValue(f.DiameterTo);
    CheckId(CodeGroup, f.CodeChoice);
    CheckId(AllItemsButton->group(), f.ItemRangeChoice);
    ItemFromEdit->setValue(f.ItemFrom);
    ItemToEdit->setValue(f.ItemTo);
    CheckId(SortGroup, f.SortOrder);
    NewProgressiveBox->setChecked(f.NewProgressive);
    AscendingBox->setChecked(f.Ascending);
    JustifiedBox->setChecked(f.Justified);
    CheckId(PageNumberGroup, f.PageNumberChoice);
    FirstPageEdit->setValue(f.FirstPage);
    ColourPrintBox->setChecked(f.ColourPrint);
    showColours();
    CheckId(NotesGroup, f.NotesChoice);
    NotesOnNewPageBox->setChecked(f.NotesOnNewPage);
    // One entry makes one line; readForm() splits the text again at the same character.
    NotesMemo->setPlainText(f.Notes.join(QLatin1Char('\n')));
    for (std::size_t i = 0; i < 9; ++i)
        if (WidthEdits[i]) WidthEdits[i]->setValue(f.Widths[i]);
    FitColumnsBox->setChecked(f.FitColumns);
    ThicknessEdit->setValue(f.Thickness);
    // setEditText() also shows a text that is not among the entries, so a value typed earlier is
    // kept. The signature and title boxes are loaded in the same way.
    LineSpacingBox->setEditText(f.LineSpacingText);
    TopEdit->setValue(f.TopMargin);
    BottomEdit->setValue(f.BottomMargin);
    LeftEdit->setValue(f.LeftMargin);
    RightEdit->setValue(f.RightMargin);
    for (std::size_t i = 0; i < 6; ++i) EndSignatureBoxes[i]->setEditText(f.EndSignatures[i]);
    PrintEndBox->setChecked(f.PrintEnd);
    for (std::size_t i = 0; i < 3; ++i) PageSignatureBoxes[i]->setEditText(f.PageSignatures[i]);
    PrintPageBox->setChecked(f.PrintPage);
    TitleBox->setEditText(f.Title);
    PrintTitleBox->setChecked(f.PrintTitle);
    PlaceEdit->setText(f.Place);
    DateEdit->setText(f.Date);
    PrintPlaceDateBox->setChecked(f.PrintPlaceDate);
    if (CategoryGroup) CheckId(CategoryGroup, f.CategoryLevel);
    SummaryOnNewPageBox->setChecked(f.SummaryOnNewPage);
    if (BlankLinesEdit) BlankLinesEdit->setValue(f.BlankLines);
    TotalInLireBox->setChecked(f.TotalInLire);
    HighlightLumpSumBox->setChecked(f.HighlightLumpSum);
    LumpSumOnNewPageBox->setChecked(f.LumpSumOnNewPage);
    PrintWorkNotesBox->setChecked(f.PrintWorkNotes);
    // The flag must fall before updateStates(), which returns at once while it is set. The enabled
    // and visible states would otherwise not follow the values just loaded.
    showing_ = false;
    updateStates();
}

// The mirror of showForm(): it copies the controls into form_, hidden ones included. A group with
// nothing ticked gives -1, which CheckId() later shows again as no tick.
void PrintSettingsWindow::readForm() {
    PrintSettingsForm& f = form_;
    f.DescriptionChoice = ShortButton->group()->checkedId();
    f.LimitLines = LimitLinesBox->isChecked();
    f.MaxLines = MaxLinesEdit->value();
    f.DiameterFrom = DiameterFromEdit->value();
    f.DiameterTo = DiameterToEdit->value();
    f.CodeChoice = CodeGroup->checkedId();
    f.ItemRangeChoice = AllItemsButton->group()->checkedId();
    f.ItemFrom = ItemFromEdit->value();
    f.ItemTo = ItemToEdit->value();
    f.SortOrder = SortGroup->checkedId();
    f.NewProgressive = NewProgressiveBox->isChecked();
    f.Ascending = AscendingBox->isChecked();
    f.Justified = JustifiedBox->isChecked();
    // Where the control was not made, the form keeps the value it came with. The same rule holds
    // for the missing width fields, the category level and the blank lines.
    if (ColumnList) f.ColumnTicks = ListTicks(ColumnList);
    f.OptionTicks = ListTicks(OptionList);
    f.PageNumberChoice = PageNumberGroup->checkedId();
    f.FirstPage = FirstPageEdit->value();
    f.ColourPrint = ColourPrintBox->isChecked();
    f.NotesChoice = NotesGroup->checkedId();
    f.NotesOnNewPage = NotesOnNewPageBox->isChecked();
    const QString memo = NotesMemo->toPlainText();
    // Splitting an empty text would give a list with one empty line, so an empty memo is stored as
    // an empty list. A text ending in a line break does keep its last empty entry: "a" plus a
    // break gives "a" and "".
    f.Notes = memo.isEmpty() ? QStringList() : memo.split(QLatin1Char('\n'));
    for (std::size_t i = 0; i < 9; ++i)
        if (WidthEdits[i]) f.Widths[i] = WidthEdits[i]->value();
    f.FitColumns = FitColumnsBox->isChecked();
    f.Thickness = ThicknessEdit->value();
    f.LineSpacingText = LineSpacingBox->currentText();
    f.TopMargin = TopEdit->value();
    f.BottomMargin = BottomEdit->value();
    f.LeftMargin = LeftEdit->value();
    f.RightMargin = RightEdit->value();
    for (std::size_t i = 0; i < 6; ++i) f.EndSignatures[i] = EndSignatureBoxes[i]->currentText();
    f.PrintEnd = PrintEndBox->isChecked();
    for (std::size_t i = 0; i < 3; ++i) f.PageSignatures[i] = PageSignatureBoxes[i]->currentText();
    f.PrintPage = PrintPageBox->isChecked();
    f.Title = TitleBox->currentText();
    f.PrintTitle = PrintTitleBox->isChecked();
    f.Place = PlaceEdit->text();
    f.Date = DateEdit->text();
    f.PrintPlaceDate = PrintPlaceDateBox->isChecked();
    if (CategoryGroup) f.CategoryLevel = CategoryGroup->checkedId();
    f.SummaryOnNewPage = SummaryOnNewPageBox->isChecked();
    if (BlankLinesEdit) f.BlankLines = BlankLinesEdit->value();
    f.TotalInLire = TotalInLireBox->isChecked();
    f.HighlightLumpSum = HighlightLumpSumBox->isChecked();
    f.LumpSumOnNewPage = LumpSumOnNewPageBox->isChecked();
    f.PrintWorkNotes = PrintWorkNotesBox->isChecked();
    // The colours live in the form already (the panels only show them).
}

// Greys out or hides the controls that depend on others. DependentStates() holds the rules; this
// method only supplies the current ticks and applies the answer.
void PrintSettingsWindow::updateStates() {
    if (showing_) return;
    // The ticks go into a copy, so a mere click does not change form_; that is left to readForm().
    // Only these four values are fresh, so a rule that looks at another control needs it copied
    // here as well.
    PrintSettingsForm probe = form_;
    probe.LimitLines = LimitLinesBox->isChecked();
    probe.ItemRangeChoice = AllItemsButton->group()->checkedId();
    probe.PageNumberChoice = PageNumberGroup->checkedId();
    probe.HighlightLumpSum = HighlightLumpSumBox->isChecked();
    const PrintSettingsStates s = DependentStates(probe);
    MaxLinesEdit->setEnabled(s.maxLinesEnabled);
    ItemFromEdit->setEnabled(s.itemRangeEnabled);
    ItemToEdit->setEnabled(s.itemRangeEnabled);
    FirstPageEdit->setEnabled(s.firstPageEnabled);
    // This box is hidden rather than greyed out. Its tick is kept meanwhile and still read by
    // readForm().
    LumpSumOnNewPageBox->setVisible(s.lumpSumPageShown);
}

void PrintSettingsWindow::showColours() {
    // The order must match the slots of ColourPanels and the list in pickColour(). In the recaps
    // slot 2 is the share panel, which therefore shows NegativeColour.
    const int values[] = {form_.LabelColour, form_.RuleColour, form_.NegativeColour, form_.HighlightColour};
    for (std::size_t i = 0; i < 4; ++i) {
        QPushButton* panel = ColourPanels[i];
        if (!panel) continue;
        // Lightness runs from 0 to 255. A dark blue of (0, 0, 128) has about 64 and gets white
        // text, while a pale yellow of (255, 255, 200) has about 227 and gets black.
        const QColor c = WindowsColour(values[i]);
        // The caption stays readable on dark colours.
        const QString text = c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black");
        panel->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(c.name(), text));
    }
}

// Writes the choice straight into form_ and repaints only the panels. Calling showForm() here
// without reading the controls first would throw away what the user has typed since the last step.
void PrintSettingsWindow::pickColour(int panel) {
    int* field[] = {&form_.LabelColour, &form_.RuleColour, &form_.NegativeColour, &form_.HighlightColour};
    int colour = ColourDialogStart(*field[panel]);
    // A cancelled dialog returns before the assignment, so the adjusted start colour from
    // ColourDialogStart() is not stored either.
    if (!colourPicker || !colourPicker(colour)) return;
    *field[panel] = colour;
    showColours();
}

void PrintSettingsWindow::pickFont(int which) {
    // The fonts are no control of the dialog: the layout takes the choice at once.
    RecFontPrSt* fonts[] = {&PrintLayout.DefaultFont, &PrintLayout.DescriptionFont, &PrintLayout.TitleFont};
    FontDialogValues v = FontDialogStart(*fonts[which]);
    // The choice goes into PrintLayout and not into form_, so neither readForm() nor showForm()
    // deals with it, and a cancelled dialog leaves the font as it was.
    if (!fontPicker || !fontPicker(v)) return;
    *fonts[which] = FontFromDialog(v);
}

// PressPrintButton() works on form_, so the controls have to be read first. When it returns true
// the window closes; otherwise it stays open and is loaded again, which shows any value the call
// has changed in the form.
void PrintSettingsWindow::printOrPreview(bool preview) {
    readForm();
    if (PressPrintButton(form_, preview)) accept();
    else showForm();
}

// The frame for anything that changes form_ while the window is open. A step must make its changes
// in the form, because a value set only in a control is overwritten by the showForm() that
// follows.
void PrintSettingsWindow::act(const std::function<void()>& step) {
    readForm();
    step();
    showForm();
}

// Connects this dialog family with the printing code: it registers the two print runners and the
// function that opens a settings window for a form. The parent pointer is kept in that function
// and must stay valid as long as settings can be opened.
void InstallPrintSettingsWindows(QWidget* parent) {
    // The pages are laid out on the sheet of the printer "Scelta stampante" sets up.
    InstallProgramPrinter();
    SetEstimatePrintRunner(RunEstimatePrint);
    SetAccountingPrintRunner(RunAccountingPrint);
    SetPrintSettingsWindow([parent](PrintSettingsForm& form) {
        // Each window lives on the stack for one modal run and is gone when the call returns, so
        // the caller has to take the outcome from the form. A kind not named in the conditions
        // opens as the category list dialog.
        if (form.Dialog == PrintSettingsDialog::Cmet) {
            TFormDtStCmet window(form, parent);
            window.exec();
        } else if (form.Dialog == PrintSettingsDialog::Riep) {
            TFormDtStRiep window(form, parent);
            window.exec();
        } else if (form.Dialog == PrintSettingsDialog::Lmis) {
            TFormDtStLmis window(form, parent);
            window.exec();
        } else if (form.Dialog == PrintSettingsDialog::Cert) {
            TFormDtStCert window(form, parent);
            window.exec();
        } else {
            TFormDtStLcat window(form, parent);
            window.exec();
        }
    });
}

}  // namespace quib
