/*
 * Lets the user pick the project bill and the variant bill of a comparison, then tells the caller
 * whether the choice was confirmed. The window works on a single ComparisonChoice, begun in the
 * constructor: the browse calls change it and refresh() shows its two paths. It ends either
 * through ConfirmComparisonChoice(), which must succeed before Confirmed is set and the dialog
 * accepted, or through reject(), which cancels the choice first. InstallComparisonChooserWindow()
 * registers a modal run of the window that returns Confirmed.
 */
#include "prints/ui/comparison_chooser_window.h"

#include "core/paths.h"
#include "core/ui/gradient_bar.h"
#include "estimating/comparison_sums.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

TForm20::TForm20(QWidget* parent) : QuibDialog(QStringLiteral("Form20"), parent) {
    SetCaption(this, QStringLiteral("Quadro comparativo"));
    setPlacement(Placement::StoredOnly);
    choice_ = BeginComparisonChoice();
    auto* top = new QVBoxLayout(this);
    const auto frame = [this, top](const QString& caption, QLabel*& name, QPushButton*& browse) {
        auto* box = new QGroupBox(caption, this);
        auto* row = new QHBoxLayout(box);
        name = new QLabel(box);
        name->setMinimumWidth(260);
        browse = new QPushButton(QStringLiteral("Sfoglia"), box);
        // Push buttons in a Qt dialog are auto-default, so without this Enter could open the
        // browse dialog.
        browse->setAutoDefault(false);
        row->addWidget(name, 1);
        row->addWidget(browse);
        top->addWidget(box);
        // A click on the frame or on the name browses as "Sfoglia" does.
        box->installEventFilter(this);
        name->installEventFilter(this);
        return box;
    };
    ProjectFrame = frame(QStringLiteral(" Computo di progetto "), ProjectName, ProjectBrowse);
    VariantFrame = frame(QStringLiteral(" Computo di perizia "), VariantName, VariantBrowse);

    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    SumsButton = new QPushButton(QStringLiteral("&Somme a disposizione"), this);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    for (QPushButton* b : {SumsButton, PrintButton, CancelButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addWidget(panel);

    connect(ProjectBrowse, &QPushButton::clicked, this, [this] {
        if (BrowseComparisonProject(choice_)) refresh();
    });
    connect(VariantBrowse, &QPushButton::clicked, this, [this] {
        if (BrowseComparisonVariant(choice_)) refresh();
    });
    connect(SumsButton, &QPushButton::clicked, this, [this] {
        // With no project chosen the click does nothing; otherwise the sums open under the
        // project's path less its extension.
        if (!choice_.ProjectPath.isEmpty()) ShowComparisonSums(StripExt(choice_.ProjectPath));
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        // A refused confirmation leaves the window open and Confirmed false.
        if (!ConfirmComparisonChoice(choice_)) return;
        Confirmed = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &TForm20::reject);
    refresh();
}

bool TForm20::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts. The press goes on to the base class, and returning true
    // ends the handling of the release here.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ProjectFrame || watched == ProjectName) {
            ProjectBrowse->click();
            return true;
        }
        if (watched == VariantFrame || watched == VariantName) {
            VariantBrowse->click();
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

void TForm20::refresh() {
    ProjectName->setText(ComparisonFrameText(choice_.ProjectPath));
    VariantName->setText(ComparisonFrameText(choice_.VariantPath));
}

// Qt also routes Escape here, so leaving by the keyboard cancels the choice just as "Annulla"
// does.
void TForm20::reject() {
    CancelComparisonChoice(choice_);
    QuibDialog::reject();
}

void InstallComparisonChooserWindow(QWidget* parent) {
    SetComparisonChooserWindow([parent] {
        TForm20 chooser(parent);
        chooser.exec();
        return chooser.Confirmed;
    });
}

}  // namespace quib
