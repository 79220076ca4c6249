#pragma once
// The manual's viewer: the index tree on the left, the page on the right, and the small
// window that gives an index entry another caption and link for the current showing.
#include "core/ui/quib_dialog.h"

#include <QTextBrowser>

class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace quib {

// The page control: local pages only, names matched to the disk without regard to case,
// a page of its own for one that is missing.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class TFormHelpHtml : public QuibDialog {
    Q_OBJECT
public:
    TFormHelpHtml(const QString& caption, const QString& indexFileName, QWidget* parent = nullptr);

    // Shows the page (a path inside the manual's folder).
    void navigate(const QString& page);
    // A click on an index entry.
    void openEntry(QTreeWidgetItem* item);
    // "Modifica Link" on the selected entry.
    void editSelectedLink();
    // "Esplora": the page in the user's own browser.
    void explore();
    // "Stampa": the print dialog, then the page.
    void print();
    void printTo(QPrinter& printer);
    // The relative path shown in the button panel.
    QString shownPage() const;

    QTreeWidget* TreeView1 = nullptr;
    HelpBrowser* WebBrowser1 = nullptr;
    QMenu* TreeMenu = nullptr;
    QAction* ExpandItem = nullptr;
    QAction* EditLinkItem = nullptr;
    QLabel* PageLabel = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* ForwardButton = nullptr;
    QPushButton* ExploreButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QSplitter* Splitter = nullptr;

protected:
    void applyColours() override;

private:
    void loadIndex(const QString& path);
    void pageShown(const QUrl& url);
};

// TFormLeggiNomeLink: the caption and link of an index entry.
class TFormLeggiNomeLink : public QuibDialog {
    Q_OBJECT
public:
    TFormLeggiNomeLink(const QString& name, const QString& link, QWidget* parent = nullptr);
    // The browse button: a page of the manual chosen in the open dialog.
    void browse();

    QLineEdit* NameEdit = nullptr;
    QLineEdit* LinkEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* BrowseButton = nullptr;
};

// The two texts edited; true on OK.
bool AskHelpLinkName(QString& name, QString& link, QWidget* parent = nullptr);

// The viewer, modal, on the page, with the index of the manual's folder.
void OpenHelpViewer(const QString& caption, const QString& indexFileName, const QString& page,
                    QWidget* parent = nullptr);
// The viewer on the introduction.
void ShowHelpIntroduction(QWidget* parent = nullptr);
// Makes the viewer the one every help button opens.
void InstallHelpViewer();

}  // namespace quib
