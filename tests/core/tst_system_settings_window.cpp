/*
 * Drives the system settings window and the data backup window through their own controls, then
 * compares three places: the widgets, the values in force in memory, and the lines of
 * "quibpsys.dat". Both windows are modal and hold up the call that opens them, so a test hands
 * over its handler first and opens the window afterwards; the handler has to close it. Message
 * boxes and folder pickers are answered by a ScriptedDialogs object, which also records what was
 * shown. Settings, backup dates and clocks are globals, so they are reset before each test and the
 * files live in a temporary program folder.
 */
#include "core/access_control.h"
#include "core/dates.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding_editor.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/ui/backup_window.h"
#include "core/ui/field_help_pane.h"
#include "app/main_window.h"
#include "core/ui/rounding_code_editor.h"
#include "core/ui/system_settings_window.h"
#include "support/date_field_driving.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace quib;
using quib::test::DateFieldEntry;
using quib::test::DateFieldEntryName;
using quib::test::OnModal;
using quib::test::ReadFileBytes;
using quib::test::ScriptedDialogs;
using quib::test::TempProgramFolder;
using quib::test::TypeDateOver;
using quib::test::WhenModal;
using quib::test::WriteFileBytes;

namespace {

// Expected texts further down depend on this day: "12/03/2024" is three days before it, and the
// month folder "Salva3-Mar" takes its ending from March.
const QDate kSettingsDay(2024, 3, 15);

// Gives a date the form held in BackupLastDay, where 0 stands for a folder not yet backed up.
// PackDate takes day, month, year in that order.
qint32 PackedDay(const QDate& d) { return PackDate(d.day(), d.month(), d.year()); }

// The lines of "quibpsys.dat", numbered from 1 as the file's table numbers them.
QString SettingsLine(const TempProgramFolder& folder, int number) {
    QStringList lines;
    if (!ReadLineFile(folder.path("quibpsys.dat"), lines) || number > lines.size()) return "<missing>";
    return lines[number - 1];
}

// Number 102 becomes "Help/FormDatSys102.rtf". The title and "testo" are two paragraphs, so the
// pane's plain text is the title, a line break and "testo". A failed QVERIFY leaves only this
// helper; the calling test is marked failed but runs on.
void WriteHelp(const TempProgramFolder& folder, int number, const QByteArray& title) {
    QVERIFY(WriteFileBytes(folder.path("Help/FormDatSys" + QString::number(number) + ".rtf"),
                           "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b " + title + "}\\par testo\\par}"));
}

// The main window of a run in its own data folder, on 15 March 2024.
struct SettingsRun {
    // Declared before the window, so the folder exists when the window is built on its path and is
    // removed after the window is gone.
    TempProgramFolder folder;
    std::unique_ptr<TForm1> window;
    // The clocks are fixed before anything else, so both the hook and the main window's
    // constructor already see 15 March 2024. The hook is the place for state that must exist
    // before the window is built.
    explicit SettingsRun(std::function<void()> beforeStart = {}) {
        SetDateClock([] { return kSettingsDay; });
        SetSessionClock([] { return QDateTime(kSettingsDay, QTime(11, 0)); });
        if (beforeStart) beforeStart();
        window = std::make_unique<TForm1>(folder.path(), QStringList{});
    }
    // The window is destroyed by hand while the clocks are still fixed. Left to the member's own
    // destruction, it would go after this body, with the clocks already restored.
    ~SettingsRun() {
        window.reset();
        SetSessionClock({});
        ResetDateState();
    }
};

}  // namespace

class TestSystemSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // inherits settings, users or dates from the one before.
    void init() { quib::test::ResetProgramState(); }

    // F12 opens the window on its first page; a control of every page changed and "OK" put
    // the values in force and into "quibpsys.dat".
    void f12ChangesEveryPage() {
        ScriptedDialogs dialogs;
        SettingsRun run;
        // Written before F12, because the help of the first page is expected in the pane as soon
        // as the window is open.
        WriteHelp(run.folder, 102, "Pagina dei prezzi");
        BackupLastDay = {PackedDay(kSettingsDay), PackedDay(kSettingsDay), 0};
        // The checks in the handler count only if it runs. Without this flag a window that did not
        // open would let them pass unnoticed.
        bool seen = false;
        WhenModal<TFormDatSys>([&](TFormDatSys* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QString("Parametri di sistema"));
            QCOMPARE(w->PageControl->currentWidget(), w->PagePrezzi);
            QVERIFY(!w->DefaultButton->isHidden());
            QCOMPARE(w->HelpPane->shownNumber(), 102);
            QVERIFY(w->HelpPane->toPlainText().startsWith("Pagina dei prezzi"));
            // Rounding codes: the editor on the working copy, without "Altro".
            OnModal<TForm43>([](TForm43* editor) {
                QCOMPARE(editor->windowTitle(), QString("Arrotondamento: Computo importi"));
                QVERIFY(editor->IntegerButtons[RoundingChoiceOther]->isHidden());
                // Code 15 is turned into the editor's state, and the editor's "OK" must turn that
                // state back into 15: a round trip through both conversions.
                editor->setState(RoundingEditorStateFor(15));
                editor->OkButton->click();
            });
            // This click opens the editor and returns once it is closed, so its handler has to be
            // in place already and the field can be compared on the next line.
            w->RoundingButtons[1]->click();
            QCOMPARE(w->RoundingEdits[1]->text(), RoundingCodeText(15));
            QCOMPARE(Settings.RoundBillAmounts, 12);  // taken over only by "OK"
            w->PageControl->setCurrentWidget(w->PageAltri);
            OnModal<TForm43>([](TForm43* editor) {
                QCOMPARE(editor->windowTitle(), QString("Arrotondamento: Ore"));
                editor->PageControl->setCurrentIndex(0);
                // Integer choice 3 on the first page gives code 3, found later as "62=3".
                editor->IntegerButtons[3]->click();
                editor->OkButton->click();
            });
            // Here the editor is opened by a click on the code field itself, not by the button
            // beside it. The page is brought forward first, since a simulated mouse event needs a
            // widget that is on show.
            QTest::mouseClick(w->RoundingEdits[12], Qt::LeftButton);
            // " Vari "
            w->ResolutionBar->setValue(3);
            w->MaxDescriptionSpin->setValue(0);
            w->PrintCodeButtons[2]->click();
            w->PlacementButtons[2]->click();
            // The scale field is hidden until this box is ticked. The comma in "1,5" is the
            // decimal sign, and it is kept in the file.
            w->PdfScaleBox->click();
            QVERIFY(!w->PdfScaleEdit->isHidden());
            w->PdfScaleEdit->setText("1,5");
            // "Intestatario"
            w->PageControl->setCurrentWidget(w->PageIntestatario);
            QTest::keyClicks(w->HeaderEdits[0], "Studio Rossi");
            QTest::keyClicks(w->HeaderEdits[7], "P.IVA 123");
            w->FirstLineBox->setChecked(true);
            // " Preferenze "
            w->ShowFilePathBox->click();
            w->FileDialogBox->click();
            w->WorkingFolderButtons[1]->click();
            QVERIFY(w->WorkingFolderEdit->isHidden());
            w->DecimalsButtons[3]->click();
            // "Salvataggi"
            w->AtTimeBox->click();
            w->HourSpin->setValue(18);
            // The click switches folder 1 off, and the file stores the opposite of the box: off is
            // written as 1.
            w->FolderBoxes[0]->click();
            w->DaysSpins[2]->setValue(5);
            w->FolderEdits[1]->setText("  /mnt/copie  ");
            // " Menu "
            w->PageControl->setCurrentWidget(w->PageMenu);
            w->HorizontalBox->click();
            // Must come last: it closes the window, and that lets the F12 key press below return.
            w->OkButton->click();
        });
        run.window->show();
        run.window->activateWindow();
        // A shortcut such as F12 reaches only the active window, so the test waits for activation
        // before sending the key.
        QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
        QTest::keyClick(run.window.get(), Qt::Key_F12);
        QVERIFY(seen);
        // Each entry is "line number=expected text". The number picks the line to read and is put
        // in front of the text found, so a mismatch reads like "62=5" against "62=3" and names its
        // line.
        const QStringList expected = {
            "5=15",    // bill amounts
            "62=3",    // hours
            "20=800",  // preview resolution
            "64=30",   // 0 characters: 30
            "13=2",    // code in prints
            "68=1,5",  // PDF scale
            "69=Studio Rossi",
            "76=P.IVA 123",
            "18=1",  // first line printed
            "22=1",  // file paths shown
            "40=1",  // working folder "No"
            "34=3",  // decimals "uno/dieci"
            "51=1",
            "52=18",  // at a set time, 18
            "46=1",   // folder 1 off (inverted)
            "56=5",   // folder 3 every 5 days
            "58=/mnt/copie",
        };
        for (const QString& e : expected) {
            const int number = e.section('=', 0, 0).toInt();
            QCOMPARE(QString::number(number) + "=" + SettingsLine(run.folder, number), e);
        }
        // The same "OK" is now checked in memory, as a right file alone would not show that the
        // running program uses the new values. The description limit entered as 0 is 30 here too.
        QCOMPARE(Settings.RoundBillAmounts, 15);
        QCOMPARE(Settings.PrintArticleCodeInUse, 2);
        QCOMPARE(Settings.MaxDescriptionChars, 30);
        QCOMPARE(Settings.UserHeaderLines[0], QString("Studio Rossi"));
        QVERIFY(FileDialogMode);
        QCOMPARE(WindowPlacementMode, 2);
        // The main window took the menu layout.
        QVERIFY(ShowHorizontalMenu);
        QVERIFY(run.window->MenuAction(Action::ToggleHorizontalMenu)->isChecked());
        // Nothing was asked and no error was shown, so "1,5" passed as a valid number.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // "Annulla" leaves the file's bytes and the values in force; "&Default" changes only the
    // controls. Opening reads the file again, so a value changed in memory is discarded.
    void cancelAndDefaults() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        Settings.RoundBillQuantities = 13;
        Settings.UserHeaderLines[0] = "Studio Bianchi";
        Settings.BackupDays = {3, 4, 5};
        QVERIFY(SaveSystemSettings());
        // Taken after the save and before the window opens, so that any write made by "Annulla"
        // shows up as a difference.
        const QByteArray bytes = ReadFileBytes(folder.path("quibpsys.dat"));
        // The file still holds false. Opening must bring that back: the box is unticked, and the
        // value is false again even after "Annulla".
        Settings.ShowFilePath = true;  // changed in memory only
        OnModal<TFormDatSys>([](TFormDatSys* w) {
            QVERIFY(!w->ShowFilePathBox->isChecked());
            QCOMPARE(w->roundingCode(6), 13);
            w->DefaultButton->click();
            QCOMPARE(w->roundingCode(6), 10);
            QCOMPARE(w->DaysSpins[0]->value(), 7);
            QCOMPARE(w->HeaderEdits[0]->text(), QString("Studio Bianchi"));  // firm data are no default
            QCOMPARE(Settings.RoundBillQuantities, 13);
            w->CancelButton->click();
        });
        // The result tells how the window was closed: false after "Annulla", true after "OK".
        QVERIFY(!ShowSystemSettings(false));
        QCOMPARE(ReadFileBytes(folder.path("quibpsys.dat")), bytes);
        QCOMPARE(Settings.RoundBillQuantities, 13);
        QCOMPARE(Settings.BackupDays[0], 3);
        QVERIFY(!Settings.ShowFilePath);
        // "&Default" then "OK" writes the defaults, the firm data kept.
        OnModal<TFormDatSys>([](TFormDatSys* w) {
            w->DefaultButton->click();
            w->OkButton->click();
        });
        QVERIFY(ShowSystemSettings(false));
        QCOMPARE(Settings.RoundBillQuantities, 10);
        QCOMPARE(Settings.BackupDays[0], 7);
        QCOMPARE(SettingsLine(folder, 69), QString("Studio Bianchi"));
    }

    // The rules "OK" follows for the firm data, the backup dates and the PDF scale.
    void okRules() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        Settings.UserHeaderLines[0] = "Studio Bianchi";
        // The option to print the first header line depends on that line having text. The test
        // saves both, empties the line in the window, and expects "OK" to switch the option off.
        Settings.PrintFirstHeaderLine = true;
        QVERIFY(SaveSystemSettings());
        BackupLastDay = {PackedDay(kSettingsDay), PackedDay(kSettingsDay), 0};
        OnModal<TFormDatSys>([](TFormDatSys* w) {
            QVERIFY(w->FirstLineBox->isChecked());
            w->HeaderEdits[0]->selectAll();
            QTest::keyClick(w->HeaderEdits[0], Qt::Key_Delete);
            QVERIFY(!w->LastDateEdits[0]->isHidden());
            // Three cases in one "OK": folder 1's date is on show and is taken over; folder 2's is
            // edited but then hidden, so 15 March stays; folder 3 has 0, shows no date and stays
            // 0.
            w->LastDateEdits[0]->setDate(QDate(2024, 1, 2));
            // Folder 2's date hidden with its folder; folder 3 was never backed up.
            w->LastDateEdits[1]->setDate(QDate(2024, 1, 3));
            w->FolderBoxes[1]->click();
            QVERIFY(w->LastDateEdits[1]->isHidden());
            QVERIFY(w->LastDateEdits[2]->isHidden());
            // The scale field is hidden here, yet its text is still read. "abc" gives one error
            // message but does not hold up "OK": the window closes, the other values are taken and
            // the factor in force is 1.332.
            w->PdfScaleEdit->setText("abc");
            w->OkButton->click();
        });
        QVERIFY(ShowSystemSettings(false));
        QVERIFY(!Settings.PrintFirstHeaderLine);
        QCOMPARE(Settings.UserHeaderLines[0], QString());
        QCOMPARE(BackupLastDay[0], PackedDay(QDate(2024, 1, 2)));
        QCOMPARE(BackupLastDay[1], PackedDay(kSettingsDay));
        QCOMPARE(BackupLastDay[2], 0);
        QCOMPARE(dialogs.messages(), QStringList{"Errore: Valore numerico errato"});
        QCOMPARE(Settings.PdfScaleFactor, 1.332);
    }

    // The window is built but not shown, so the checks use isHidden(), which tells whether a
    // control was itself hidden. isVisible() would be false for every control here.
    void showAndHide() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        Settings.BackupFolderOn = {true, false, true};
        QVERIFY(SaveSystemSettings());
        BackupLastDay = {PackedDay(kSettingsDay), PackedDay(kSettingsDay), PackedDay(kSettingsDay)};
        TFormDatSys w(false);
        QVERIFY(!w.SaveGroup->isHidden() && !w.FoldersGroup->isHidden());
        QVERIFY(w.HourSpin->isHidden());
        QVERIFY(w.FolderEdits[1]->isHidden() && w.LastDateEdits[1]->isHidden());
        QVERIFY(!w.FolderEdits[2]->isHidden() && !w.LastDateEdits[2]->isHidden());
        QCOMPARE(w.LastDateEdits[2]->date(), kSettingsDay);
        w.AtTimeBox->click();
        QVERIFY(!w.HourSpin->isHidden() && !w.MinuteSpin->isHidden());
        // Folders 1 and 3 were on and folder 2 off. Switching off the first two leaves no folder
        // on, which hides the shared days label; switching on folder 2 brings back the label and
        // that folder's own field.
        w.FolderBoxes[0]->click();
        w.FolderBoxes[2]->click();
        QVERIFY(w.DaysLabel->isHidden());
        w.FolderBoxes[1]->click();
        QVERIFY(!w.DaysLabel->isHidden() && !w.FolderEdits[1]->isHidden());
        // The main backup box hides both groups at once, whatever the state of the folders inside
        // them.
        w.BackupEnabledBox->click();
        QVERIFY(w.SaveGroup->isHidden() && w.FoldersGroup->isHidden());
        QVERIFY(!w.WorkingFolderEdit->isHidden());  // "Si" is the default
        // Button 0 stands for the program folder, so its caption is that path with forward
        // slashes, and the controls for a separate working folder go away.
        w.WorkingFolderButtons[0]->click();
        QVERIFY(w.WorkingFolderEdit->isHidden() && w.AllJobsBox->isHidden());
        QCOMPARE(w.WorkingFolderButtons[0]->text(), ToSlashes(ProgramFolder));
        QVERIFY(w.PdfScaleEdit->isHidden());
    }

    // "Ultimo salvataggio" of each backup folder, showing 14/12/2026: a date typed over it
    // replaces it whole, however the field is entered.
    void lastBackupDateTakesADateTypedWhole_data() {
        // Three folders by three ways of entering the field make nine rows. The entry travels as
        // an int, a type QFETCH handles without registering the enum, and is cast back in the
        // test.
        QTest::addColumn<int>("folder");
        QTest::addColumn<int>("entry");
        for (int k = 0; k < 3; ++k)
            for (DateFieldEntry entry : {DateFieldEntry::SelectAll, DateFieldEntry::Click, DateFieldEntry::TabIn})
                QTest::addRow("folder %d, %s", k + 1, DateFieldEntryName(entry)) << k << int(entry);
    }
    void lastBackupDateTakesADateTypedWhole() {
        QFETCH(int, folder);
        QFETCH(int, entry);
        ScriptedDialogs dialogs;
        TempProgramFolder programFolder;
        Settings.BackupFolderOn = {true, true, true};
        QVERIFY(SaveSystemSettings());
        const qint32 day = PackDate(14, 12, 2026);
        BackupLastDay = {day, day, day};
        TFormDatSys w(false);
        QDateEdit* field = w.LastDateEdits[std::size_t(folder)];
        // Climbs from the field to the ancestor that is a page of the tab widget and brings it
        // forward, since typing and clicking need the field's page in front. indexOf gives -1 for
        // the widgets in between.
        for (QWidget* page = field; page; page = page->parentWidget())
            if (w.PageControl->indexOf(page) >= 0) w.PageControl->setCurrentWidget(page);
        // Day, month and year all differ from 14/12/2026, so any part left over from the old date
        // would show. The second date starts from a field already edited, and 03/02 must read as 3
        // February, not 2 March.
        TypeDateOver(field, DateFieldEntry(entry), QStringLiteral("11/01/2027"));
        QCOMPARE(field->date(), QDate(2027, 1, 11));
        TypeDateOver(field, DateFieldEntry(entry), QStringLiteral("03/02/2027"));
        QCOMPARE(field->date(), QDate(2027, 2, 3));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // Opened from the first start: the " Menu " page without "&Default", its picture shown
    // when the help folder has it.
    void menuPage() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // QImage::save does not create folders, so "Help" has to exist before the picture is
        // saved.
        QVERIFY(QDir().mkpath(folder.path("Help")));
        QVERIFY(picture.save(folder.path("Help/menu-v.png")));
        // The argument true opens the window as on the first start; the other tests that build it
        // directly pass false.
        TFormDatSys w(true);
        QCOMPARE(w.PageControl->currentWidget(), w.PageMenu);
        QVERIFY(w.DefaultButton->isHidden());
        QCOMPARE(w.HelpPane->shownNumber(), 905);
        QVERIFY(!w.MenuPreview->isHidden());
        // Ticking the box changes the picture's name. With no file under the new name the preview
        // is hidden rather than left on the old picture, and unticking returns to "menu-v.png".
        w.HorizontalBox->click();  // "menu-o-v.png" is not there
        QVERIFY(w.MenuPreview->isHidden());
        w.HorizontalBox->click();
        QVERIFY(!w.MenuPreview->isHidden());
    }

    // The help of the control under the mouse, of the page shown, and of a decimals choice.
    void contextHelp() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        // Help exists for the slider (305), the page (302) and the decimals choice (616). Number
        // 303 is left out on purpose for the case of a missing file.
        WriteHelp(folder, 305, "Risoluzione");
        WriteHelp(folder, 302, "Vari");
        WriteHelp(folder, 616, "Decimali");
        TFormDatSys w(false);
        w.PageControl->setCurrentWidget(w.PageVari);
        QVERIFY(w.HelpPane->toPlainText().startsWith("Vari"));
        // Sending the enter event directly stands in for moving the mouse, so the result does not
        // depend on where the real pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w.ResolutionBar, &enter);
        QCOMPARE(w.HelpPane->toPlainText(), QString("Risoluzione\ntesto"));
        // The pane must take the new number and clear its text; keeping "Risoluzione" would show
        // help for the wrong control.
        QApplication::sendEvent(w.PrinterFontSpin, &enter);  // no file: empty pane
        QCOMPARE(w.HelpPane->shownNumber(), 303);
        QVERIFY(w.HelpPane->toPlainText().isEmpty());
        w.DecimalsButtons[1]->click();
        QVERIFY(w.HelpPane->toPlainText().startsWith("Decimali"));
        QCOMPARE(FieldHelpPane::helpNumber(w.HourSpin), 504);
        QCOMPARE(FieldHelpPane::helpNumber(w.RoundingEdits[1]), 103);
        // Must exist before the click on "&Help", because it records the pages asked for from then
        // on.
        quib::test::RecordedHelpPages pages;
        QCOMPARE(w.HelpButton->text(), QString("&Help"));
        w.HelpButton->click();
        QCOMPARE(pages.pages, QStringList{"utilita/parametri_sistema.html"});
    }

    // Folders are asked with the folder dialog; a cancel keeps the field.
    void foldersPicked() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        TFormDatSys w(false);
        // Each entry answers one folder dialog. The second click finds the list empty, which
        // counts as a cancel.
        dialogs.folders << "/srv/lavori";
        w.WorkingSelectButton->click();
        QCOMPARE(w.WorkingFolderEdit->text(), QString("/srv/lavori/"));
        w.WorkingSelectButton->click();  // cancelled
        QCOMPARE(w.WorkingFolderEdit->text(), QString("/srv/lavori/"));
        w.WorkingFolderEdit->clear();
        w.WorkingDefaultButton->click();
        QCOMPARE(w.WorkingFolderEdit->text(), QString(".Lavori"));
        // This path already ends in a slash and must not gain another, while "/srv/lavori" above
        // gets one added.
        dialogs.folders << "/media/chiavetta/";
        w.FolderSelectButtons[2]->click();
        QCOMPARE(w.FolderEdits[2]->text(), QString("/media/chiavetta/"));
        w.FolderDefaultButtons[2]->click();
        QCOMPARE(w.FolderEdits[2]->text(), QString(".Salva3"));
    }

    // The font dialog's choice waits for "OK" like every other control.
    void gridFontTakenByOk() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        // Registers the font dialog's handler and then opens the dialog from inside the settings
        // window's own handler. The flag chooses which of its buttons closes it.
        auto chooseFont = [](TFormDatSys* w, bool ok) {
            OnModal<GridFontDialog>([ok](GridFontDialog* d) {
                d->SizeSpin->setValue(12);
                d->setFontColour(0x0000FF);
                (ok ? d->OkButton : d->CancelButton)->click();
            });
            w->FontButton->click();
        };
        // Three rounds: font accepted but window cancelled, font cancelled but window accepted,
        // both accepted. Only the last may change the size from 0 to 12, so the font needs both
        // confirmations.
        OnModal<TFormDatSys>([&](TFormDatSys* w) {
            chooseFont(w, true);
            QCOMPARE(Settings.GridFontSize, 0);
            w->CancelButton->click();
        });
        ShowSystemSettings(false);
        QCOMPARE(Settings.GridFontSize, 0);
        OnModal<TFormDatSys>([&](TFormDatSys* w) {
            chooseFont(w, false);
            w->OkButton->click();
        });
        ShowSystemSettings(false);
        QCOMPARE(Settings.GridFontSize, 0);
        OnModal<TFormDatSys>([&](TFormDatSys* w) {
            chooseFont(w, true);
            w->OkButton->click();
        });
        ShowSystemSettings(false);
        QCOMPARE(Settings.GridFontSize, 12);
        QCOMPARE(Settings.GridFontColour, 0x0000FF);
        QCOMPARE(SettingsLine(folder, 35), QString("12"));
    }

    // The first start: "DatiUtente.txt" opens the window on " Menu ", then goes.
    void firstStartOpensTheMenuPage() {
        ScriptedDialogs dialogs;
        SettingsRun run([] {});
        // Written after the main window is built but before it is shown: the file is looked for
        // once the program is up, not in the constructor.
        QVERIFY(WriteFileBytes(run.folder.path("DatiUtente.txt"), "primo avvio"));
        bool seen = false;
        WhenModal<TFormDatSys>([&](TFormDatSys* w) {
            seen = true;
            QCOMPARE(w->PageControl->currentWidget(), w->PageMenu);
            QVERIFY(w->DefaultButton->isHidden());
            // Cancelling is enough to use up the first start: the file must go even though no
            // setting was confirmed.
            w->CancelButton->click();
        });
        // The spy is attached before show(), so the signal cannot be emitted before anyone
        // listens.
        QSignalSpy done(run.window.get(), &TForm1::startCompleted);
        run.window->show();
        QVERIFY(done.wait(5000));
        run.window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(seen, 5000);
        // Polled rather than checked once, because the file is removed only after the handler has
        // closed the window and control has returned to the program.
        QTRY_VERIFY(!QFileInfo::exists(run.folder.path("DatiUtente.txt")));
        // A later activation does not look again.
        QVERIFY(WriteFileBytes(run.folder.path("DatiUtente.txt"), "di nuovo"));
        run.window->activateWindow();
        // Gives the event loop time to open a window by mistake; checked at once, the test would
        // pass before anything could happen.
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(QFileInfo::exists(run.folder.path("DatiUtente.txt")));
    }

    // "Salvataggio Dati": a folder picked, "Salva": the copies and the stamp there, the
    // settings untouched.
    void backupWindow() {
        ScriptedDialogs dialogs;
        SettingsRun run;
        QTemporaryDir chosen;
        // Two files in the working folder: the job must be copied, the picture must not, as the
        // folder listing at the end shows.
        QVERIFY(WriteFileBytes(run.folder.path("Lavori/Strada.c6d"), "computo"));
        QVERIFY(WriteFileBytes(run.folder.path("Lavori/foto.jpg"), "foto"));
        const QByteArray settingsBefore = ReadFileBytes(run.folder.path("quibpsys.dat"));
        const auto foldersBefore = Settings.BackupFolders;
        // Folder 2 was last saved three days earlier, shown as "12/03/2024"; folder 1 has 0 and
        // must show an empty label, not a date.
        BackupLastDay = {0, PackedDay(kSettingsDay.addDays(-3)), 0};
        bool seen = false;
        OnModal<TFormSavPer>([&](TFormSavPer* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QString("Salvataggi Dati"));
            QCOMPARE(w->LastLabels[1]->text(), QString("12/03/2024"));
            QCOMPARE(w->LastLabels[0]->text(), QString());
            QVERIFY(!w->SaveButton->isEnabled());
            quib::test::RecordedHelpPages pages;
            w->HelpButton->click();
            QCOMPARE(pages.pages, QStringList{"utilita\\salvataggio_dati.html"});
            // Picking a folder enables "Salva", which is disabled while none is picked.
            w->FolderButtons[1]->click();
            QVERIFY(w->SaveButton->isEnabled());
            dialogs.folders << chosen.path();
            w->SelectButtons[1]->click();
            QCOMPARE(w->FolderEdits[1]->text(), chosen.path() + "/");
            w->SaveButton->click();
        });
        run.window->MenuAction(Action::DataBackup)->trigger();
        QVERIFY(seen);
        QVERIFY(!QApplication::activeModalWidget());  // closed after the backup
        QCOMPARE(dialogs.messages(), QStringList{"Salvataggio Dati terminato"});
        // entryList sorts by name, so the order is fixed. The inner parentheses are needed because
        // the preprocessor would otherwise split the braced list at its comma.
        QCOMPARE(QDir(chosen.path()).entryList(QDir::Files), (QStringList{"0-Data.txt", "Strada.c6d"}));
        QCOMPARE(BackupLastDay[1], PackedDay(kSettingsDay));
        // The folder picked in this window serves one backup only: the date of folder 2 moves on
        // to today, but the stored folders and the settings file stay as they were.
        QCOMPARE(Settings.BackupFolders, foldersBefore);
        QCOMPARE(Settings.BackupDays[1], 19);
        QVERIFY(Settings.BackupConfirm);
        QCOMPARE(ReadFileBytes(run.folder.path("quibpsys.dat")), settingsBefore);
    }

    // A new installation has backed up nothing: no "Ultimo salvataggio" date in either window,
    // and the first close of the program backs up (folder 3's month folder first).
    void firstStartShowsNoBackupDateAndBacksUpAtExit() {
        ScriptedDialogs dialogs;
        SettingsRun run;
        // Three zeros mean nothing was backed up yet; the empty dates and the backup at closing
        // both follow from this.
        QCOMPARE(BackupLastDay, (std::array<qint32, 3>{0, 0, 0}));
        {
            TFormDatSys w(false);
            for (QDateEdit* date : w.LastDateEdits) QVERIFY(date->isHidden());
        }
        bool seen = false;
        OnModal<TFormSavPer>([&](TFormSavPer* w) {
            seen = true;
            for (QLabel* label : w->LastLabels) QCOMPARE(label->text(), QString());
            w->CloseButton->click();
        });
        ShowBackupWindow();
        QVERIFY(seen);

        // Gives the backup at closing a job to copy; its arrival in the month folder proves that
        // the copy was made.
        QVERIFY(WriteFileBytes(run.folder.path("Lavori/Strada.c6d"), "computo"));
        dialogs.answers << 1;  // "Si" to the question
        // Closing asks one question, answered from the list above, and makes the copy before it
        // returns. Only folder 3 is used, so only its date is set.
        run.window->close();
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().at(0).contains("Salva3-Mar"));
        QVERIFY(QFileInfo::exists(run.folder.path("Salva3-Mar/Strada.c6d")));
        QCOMPARE(BackupLastDay, (std::array<qint32, 3>{0, 0, PackedDay(kSettingsDay)}));
    }

    // Reading is enough: the letter "N" of the utilities opens the window, no letter does not.
    void backupWindowChecksAccess_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<bool>("opens");
        // The two rows differ in the sixth letter alone, so that letter decides the outcome.
        QTest::newRow("N") << "LLLLLN" << true;
        QTest::newRow("none") << "LLLLLX" << false;
    }
    void backupWindowChecksAccess() {
        QFETCH(QString, letters);
        QFETCH(bool, opens);
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        AccessControlOn = true;
        UserTable[0].UserName = "ROSSI";
        UserTable[0].AccessLetters = letters;
        // Must equal a name in the user table, since the letters to check are those of the
        // matching entry.
        CurrentUser = "ROSSI";
        bool opened = false;
        // Started before ShowBackupWindow, which blocks while the window is open; the timer then
        // fires inside the window's own event loop and closes it so that the call returns.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = qobject_cast<TFormSavPer*>(QApplication::activeModalWidget())) {
                opened = true;
                w->close();
            }
        });
        ShowBackupWindow();
        QCOMPARE(opened, opens);
        // Exactly one of two things may happen: the window opens without a message, or a message
        // appears and no window opens.
        QCOMPARE(dialogs.messages().isEmpty(), opens);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// here, and the name in that include must follow this file's name.
QUIB_TEST_MAIN(TestSystemSettingsWindow)
#include "tst_system_settings_window.moc"
