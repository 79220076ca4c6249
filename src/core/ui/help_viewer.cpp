/*
 * Shows the HTML manual in a modal window and lets an index entry be renamed or relinked. A click
 * in the tree turns the entry's number into a link, navigate() makes it a full path, HelpBrowser
 * reads the file, and pageShown() records the page for the panel and the Esplora button. Links
 * clicked inside a page take their own route through the anchorClicked handler. The page, the
 * index path and the links live in shared variables (CurrentHelpPage, HelpIndexPath, HelpLinks),
 * so they outlast the window. InstallHelpViewer() must run before help requests elsewhere can
 * reach this viewer.
 */
#include "core/ui/help_viewer.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/help_index.h"
#include "core/help_topic.h"
#include "core/paths.h"
#include "core/shell_open.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/print_run.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace quib {

namespace {

// Holds the entry's number in the index, kept apart from the caption so that renaming an entry
// does not lose its link.
constexpr int kNumberRole = Qt::UserRole + 1;

QString HelpFolderPath() { return DataFilePath(QLatin1String(HelpFolderName)); }

// The path of a page relative to the manual's folder, with "/".
QString RelativeHelpPage(const QString& full) {
    // Both paths are cleaned before comparing, and the folder is resolved on disk first, as the
    // page paths are. With the folder /opt/manual, /opt/manual/a/b.html gives a/b.html.
    const QString folder = QDir::cleanPath(ResolveExistingPath(HelpFolderPath()));
    const QString path = QDir::cleanPath(full);
    // The slash belongs to the test: without it a page in /opt/manual2 would pass as one in
    // /opt/manual. A path outside the folder comes back whole.
    if (path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive)) return path.mid(folder.size() + 1);
    return path;
}

QString NotFoundPage(const QString& page) {
    // The name is escaped because it becomes part of an HTML page; a "<" or "&" in it would
    // otherwise be read as markup.
    return QStringLiteral("<html><body><p>Pagina non trovata: ") + page.toHtmlEscaped() +
           QStringLiteral("</p></body></html>");
}

bool IsOutsideLink(const QUrl& url) {
    // Any other scheme, and a relative link with no scheme, is treated as a page to show in the
    // viewer.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

}  // namespace

// --- HelpBrowser ------------------------------------------------------------------------------

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // QTextBrowser asks here for the page and also for its pictures and style sheets. A local name
    // is resolved on disk and read whole; a folder or a file that cannot be opened counts as
    // missing.
    if (name.isLocalFile()) {
        const QString path = ResolveExistingPath(name.toLocalFile());
        if (QFileInfo(path).isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) return file.readAll();
        }
        // Only a missing page gets the substitute text. For a missing picture or style sheet an
        // invalid value is returned, since HTML would be the wrong kind of data there.
        if (type == QTextDocument::HtmlResource) return NotFoundPage(RelativeHelpPage(name.toLocalFile()));
        return QVariant();
    }
    return QTextBrowser::loadResource(type, name);
}

// --- TFormHelpHtml ----------------------------------------------------------------------------

TFormHelpHtml::TFormHelpHtml(const QString& caption, const QString& indexFileName, QWidget* parent)
    : QuibDialog(QStringLiteral("FormHelpHtml"), parent) {
    SetCaption(this, caption);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(5);
    TreeView1 = new QTreeWidget(Splitter);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    WebBrowser1 = new HelpBrowser(Splitter);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Links are followed here, so that pages of other sites go to the user's browser.
    WebBrowser1->setOpenLinks(false);
    Splitter->addWidget(TreeView1);
    Splitter->addWidget(WebBrowser1);
    Splitter->setStretchFactor(0, 0);
    // Extra width goes to the page when the window grows; the tree keeps its own.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({260, 640});
    layout->addWidget(Splitter, 1);

    TreeMenu = new QMenu(this);
    ExpandItem = TreeMenu->addAction(QStringLiteral("Espandi"));
    EditLinkItem = TreeMenu->addAction(QStringLiteral("Modifica Link"));
    connect(ExpandItem, &QAction::triggered, TreeView1, &QTreeWidget::expandAll);
    connect(EditLinkItem, &QAction::triggered, this, &TFormHelpHtml::editSelectedLink);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The entry under the pointer is made current first, because editSelectedLink() works on
        // the current item. A click on empty space leaves the earlier choice in force, and the
        // edit command is disabled only when there is none.
        if (QTreeWidgetItem* item = TreeView1->itemAt(at)) TreeView1->setCurrentItem(item);
        EditLinkItem->setEnabled(TreeView1->currentItem() != nullptr);
        TreeMenu->popup(TreeView1->viewport()->mapToGlobal(at));
    });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { openEntry(item); });
    // Activation covers the keyboard. A double click can reach openEntry() through both signals,
    // which only asks for the same page again.
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { openEntry(item); });

    QWidget* panel = nullptr;
    // NewButtonBar sets panel, which the label and buttons below need as their parent, so it has
    // to run before they are made.
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    PageLabel = new QLabel(panel);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    PageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BackButton = new QPushButton(QStringLiteral("Indietro"), panel);
    ForwardButton = new QPushButton(QStringLiteral("Avanti"), panel);
    ExploreButton = new QPushButton(QStringLiteral("Esplora"), panel);
    ExploreButton->setToolTip(QStringLiteral("Apre la pagina nel browser"));
    PrintButton = new QPushButton(QStringLiteral("Stampa"), panel);
    // Without this, Enter in the dialog could press one of these buttons.
    for (QPushButton* b : {BackButton, ForwardButton, ExploreButton, PrintButton}) b->setAutoDefault(false);
    // Nothing has been shown yet: the history signals enable the first two later, and pageShown()
    // the third.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    ExploreButton->setEnabled(false);
    buttons->addWidget(PageLabel, 1);
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addWidget(ExploreButton);
    buttons->addWidget(PrintButton);
    layout->addWidget(panel);

    connect(BackButton, &QPushButton::clicked, WebBrowser1, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, WebBrowser1, &QTextBrowser::forward);
    connect(WebBrowser1, &QTextBrowser::backwardAvailable, BackButton, &QWidget::setEnabled);
    connect(WebBrowser1, &QTextBrowser::forwardAvailable, ForwardButton, &QWidget::setEnabled);
    connect(WebBrowser1, &QTextBrowser::sourceChanged, this, &TFormHelpHtml::pageShown);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (IsOutsideLink(link)) {
            OpenWithShell(link.toString());
            return;
        }
        // A relative link counts from the page shown: on /m/a/b.html the link ../c.html#x becomes
        // /m/c.html#x.
        QUrl target = WebBrowser1->source().resolved(link);
        if (target.isLocalFile()) {
            // The conversion to a file path drops the fragment, so it is saved and put back on the
            // resolved address.
            const QString fragment = target.fragment();
            target = QUrl::fromLocalFile(ResolveExistingPath(target.toLocalFile()));
            if (!fragment.isEmpty()) target.setFragment(fragment);
        }
        // A link to another place on the same page only scrolls. The addresses are compared
        // without their fragments, and setSource() is not called, so the page is not loaded again
        // and no history step is added.
        if (target.isLocalFile() && !target.fragment().isEmpty() &&
            target.adjusted(QUrl::RemoveFragment) == WebBrowser1->source().adjusted(QUrl::RemoveFragment)) {
            WebBrowser1->scrollToAnchor(target.fragment());
            return;
        }
        WebBrowser1->setSource(target);
    });
    connect(ExploreButton, &QPushButton::clicked, this, &TFormHelpHtml::explore);
    connect(PrintButton, &QPushButton::clicked, this, &TFormHelpHtml::print);

    HelpIndexChanged = false;
    HelpIndexPath = DataFilePath(QLatin1String(HelpFolderName) + QLatin1Char('/') + indexFileName);
    // The shared path keeps the name as built; only the reading uses the one found on disk. The
    // tree must already exist, as loadIndex() fills it.
    loadIndex(ResolveExistingPath(HelpIndexPath));
}

void TFormHelpHtml::loadIndex(const QString& path) {
    TreeView1->clear();
    const QList<HelpIndexEntry> entries = LoadHelpIndex(path);
    // Holds the chain of items from the top level down to the last entry read. It is cut to the
    // new entry's depth, and what is then last is the parent. For depths 0, 1, 2, 1 the fourth
    // entry cuts the chain from three items to one and becomes a second child of the first. An
    // entry that skips a level hangs under the one before it.
    QList<QTreeWidgetItem*> parents;
    for (const HelpIndexEntry& e : entries) {
        while (parents.size() > e.depth) parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.last());
        item->setText(0, e.caption);
        item->setData(0, kNumberRole, e.number);
        parents << item;
    }
}

void TFormHelpHtml::navigate(const QString& page) {
    const QString full = HelpPageFullPath(page);
    // Loading runs through HelpBrowser::loadResource(), so a missing page still opens, with the
    // substitute text.
    WebBrowser1->setSource(QUrl::fromLocalFile(full));
    // A page shown again keeps its place in the history, and the panel still names it.
    pageShown(WebBrowser1->source());
}

void TFormHelpHtml::pageShown(const QUrl& url) {
    // A local page is kept as a file path, the form explore() hands to the desktop and
    // RelativeHelpPage() can shorten.
    CurrentHelpPage = url.isLocalFile() ? url.toLocalFile() : url.toString();
    ExploreButton->setEnabled(!CurrentHelpPage.trimmed().isEmpty());
    // Named in the panel only: the clipboard stays the user's.
    PageLabel->setText(RelativeHelpPage(CurrentHelpPage));
}

QString TFormHelpHtml::shownPage() const { return PageLabel->text(); }

void TFormHelpHtml::openEntry(QTreeWidgetItem* item) {
    if (!item) return;
    // An entry whose link HelpLinkOpens() refuses, such as a plain heading may have, leaves the
    // page as it is.
    const QString link = HelpLinkOf(item->data(0, kNumberRole).toInt());
    if (HelpLinkOpens(link)) navigate(link);
}

void TFormHelpHtml::editSelectedLink() {
    QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item) return;
    const int number = item->data(0, kNumberRole).toInt();
    QString name = item->text(0);
    // Links are numbered from 1 to HelpLinkCount. An item with a number outside that range starts
    // with an empty link, and only its caption is changed below.
    QString link = number >= 1 && number <= HelpLinkCount ? HelpLinks[number] : QString();
    if (!AskHelpLinkName(name, link, this)) return;
    link = TrimBlanks(link);
    // A link or caption left blank is replaced by the placeholder, so neither is stored empty.
    if (link.isEmpty()) link = QLatin1String(HelpLinkPlaceholder);
    if (number >= 1 && number <= HelpLinkCount) HelpLinks[number] = link;
    name = TrimBlanks(name);
    item->setText(0, name.isEmpty() ? QString::fromLatin1(HelpLinkPlaceholder) : name);
    // Only memory has changed at this point: the link table, the tree item and this flag. Nothing
    // is written to the index file here.
    HelpIndexChanged = true;
}

void TFormHelpHtml::explore() {
    // Checked again although the button is disabled without a page, because the method is public
    // and can be called directly.
    if (CurrentHelpPage.trimmed().isEmpty()) return;
    if (!OpenWithShell(CurrentHelpPage))
        WarningBox(QStringLiteral("Impossibile aprire la pagina ") + ToSlashes(CurrentHelpPage) +
                   QStringLiteral(": nessun browser disponibile"));
}

void TFormHelpHtml::printTo(QPrinter& printer) {
    // The title is set on a clone, so printing leaves the document on screen untouched.
    std::unique_ptr<QTextDocument> copy(WebBrowser1->document()->clone());
    copy->setMetaInformation(QTextDocument::DocumentTitle, shownPage());
    // The job carries the page's name to the print system.
    printer.setDocName(windowTitle().isEmpty() ? shownPage() : windowTitle() + QStringLiteral(" - ") + shownPage());
    copy->print(&printer);
}

void TFormHelpHtml::print() {
    if (!RunProgramPrint(windowTitle(), [this](QPrinter& printer) {
            // An unusable printer is refused before printTo() draws on it; a false result from
            // RunProgramPrint leads to the error box.
            if (!printer.isValid()) return false;
            printTo(printer);
            return true;
        }))
        ErrorBox(QStringLiteral("Impossibile stampare: stampante non disponibile"));
}

void TFormHelpHtml::applyColours() {
    QuibDialog::applyColours();
    // The colours are read at each call, so calling this again after a change of scheme repaints
    // the handle, light at the top and dark at the bottom.
    const QString light = Colours.Table1.name();
    const QString dark = Colours.GradientDark.name();
    Splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: qlineargradient(x1:0, y1:0, x2:0, "
                                           "y2:1, stop:0 %1, stop:1 %2); }")
                                .arg(light, dark));
}

// --- TFormLeggiNomeLink -----------------------------------------------------------------------

TFormLeggiNomeLink::TFormLeggiNomeLink(const QString& name, const QString& link, QWidget* parent)
    : QuibDialog(QStringLiteral("FormLeggiNomeLink"), parent) {
    SetCaption(this, QStringLiteral("Leggi"));
    setPlacement(Placement::None);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    NameEdit = new QLineEdit(name, this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    LinkEdit = new QLineEdit(link, this);
    LinkEdit->setObjectName(QStringLiteral("LinkEdit"));
    BrowseButton = new QPushButton(QStringLiteral("..."), this);
    BrowseButton->setToolTip(QStringLiteral("Sceglie la pagina"));
    BrowseButton->setAutoDefault(false);
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(LinkEdit, 1);
    linkRow->addWidget(BrowseButton);
    form->addRow(QStringLiteral("Nome"), NameEdit);
    form->addRow(QStringLiteral("link"), linkRow);
    layout->addLayout(form);
    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    OkButton = new QPushButton(QStringLiteral("OK"), panel);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), panel);
    // Enter in either field confirms; the browse button gave up its auto-default so that it does
    // not take the key.
    OkButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addWidget(panel);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(BrowseButton, &QPushButton::clicked, this, &TFormLeggiNomeLink::browse);
    // The height comes from the size hint, so this has to follow the filling of the layout.
    resize(460, sizeHint().height());
    NameEdit->setFocus();
}

void TFormLeggiNomeLink::browse() {
    FileDialogRequest request;
    request.title = QStringLiteral("File Help");
    request.filter = QStringLiteral("File Help |*.html");
    // The dialog opens on the page the link field names at that moment, even if it was typed and
    // not yet confirmed.
    const QString current = HelpPageFullPath(LinkEdit->text());
    request.startFolder = QFileInfo(current).absolutePath();
    request.fileName = QFileInfo(current).fileName();
    const QString chosen = ChooseOpenFile(request);
    // No choice leaves both fields as they were.
    if (chosen.isEmpty()) return;
    LinkEdit->setText(FileNameOf(chosen));
    // A name already typed is kept; only a blank one is filled from the chosen file.
    if (NameEdit->text().trimmed().isEmpty()) NameEdit->setText(BareFileName(chosen));
}

bool AskHelpLinkName(QString& name, QString& link, QWidget* parent) {
    TFormLeggiNomeLink form(name, link, parent);
    // On any way out other than OK the caller's two texts stay unchanged. The fields are read
    // while the form still exists.
    if (form.exec() != QDialog::Accepted) return false;
    name = form.NameEdit->text();
    link = form.LinkEdit->text();
    return true;
}

// --- Opening ----------------------------------------------------------------------------------

void OpenHelpViewer(const QString& caption, const QString& indexFileName, const QString& page, QWidget* parent) {
    if (!parent) parent = QApplication::activeWindow();
    TFormHelpHtml form(caption, indexFileName, parent);
    // The page is loaded before exec(), which returns only when the window is closed.
    form.navigate(page);
    form.exec();
}

void ShowHelpIntroduction(QWidget* parent) {
    OpenHelpViewer(QStringLiteral("Help"), QLatin1String(HelpIndexFileName), QLatin1String(HelpIntroductionPage),
                   parent);
}

void InstallHelpViewer() {
    // No parent is passed, so the window active when help is asked for becomes the parent, not the
    // one active at installation.
    SetHelpTopicHandler([](const QString& page) {
        OpenHelpViewer(QStringLiteral("Help"), QLatin1String(HelpIndexFileName), page);
    });
}

}  // namespace quib
