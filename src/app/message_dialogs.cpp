/*
 * Shows Qt's message boxes and file dialogs modally and reduces each outcome to a bool, a
 * SaveChoice or a path. Each call builds its own box on the stack and blocks until the user
 * answers. Button texts are replaced with translated ones while the buttons keep their standard
 * roles and codes, so the answers don't depend on the language.
 */
#include "message_dialogs.h"

#include "i18n/translations.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace taviro {

namespace {

// The box's one button speaks the program's language, not the system's.
void show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(t(QStringLiteral("box_ok")));
    box.exec();
}

} // namespace

void QtDialogs::info(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Information, title, text);
}

void QtDialogs::warning(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Warning, title, text);
}

void QtDialogs::error(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Critical, title, text);
}

bool QtDialogs::question(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Enter on an untouched box answers No. Escape does too, as No is the only button with a
    // rejecting role.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(t(QStringLiteral("box_yes")));
    box.button(QMessageBox::No)->setText(t(QStringLiteral("box_no")));
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::offer(QWidget* parent, const QString& title, const QString& text, const QString& action)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Cancel, parent);
    // The action has no standard code, so the answer is read by comparing the clicked button's
    // pointer, not from exec()'s result. The box owns the button, so the pointer is good until the
    // box goes out of scope.
    QPushButton* accept = box.addButton(action, QMessageBox::AcceptRole);
    box.setDefaultButton(accept);
    // Closing the box or pressing Escape counts as Cancel, so the result is false.
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Cancel)->setText(t(QStringLiteral("box_cancel")));
    box.exec();
    return box.clickedButton() == accept;
}

SaveChoice QtDialogs::ask_save(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Save)->setText(t(QStringLiteral("box_save")));
    box.button(QMessageBox::Discard)->setText(t(QStringLiteral("box_discard")));
    box.button(QMessageBox::Cancel)->setText(t(QStringLiteral("box_cancel")));
    // Only an explicit click on Discard gives up the changes; Escape and the window's close button
    // arrive as Cancel through the default branch.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

QString QtDialogs::open_file(QWidget* parent, const QString& title, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QStringList QtDialogs::open_files(QWidget* parent, const QString& title, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, dir, filter);
}

QString QtDialogs::save_file(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                             const QString& default_suffix)
{
    // A dialog object is used because the static getSaveFileName() takes no default suffix. With
    // "txt" as suffix, a typed "notes" comes back as "notes.txt", while a name that already has a
    // suffix is kept.
    QFileDialog dialog(parent, title, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(default_suffix);
    // A cancelled dialog may still hold a selected name, so the result of exec() is tested first.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool QtDialogs::open_url(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace taviro
