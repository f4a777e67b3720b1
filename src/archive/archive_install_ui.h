#pragma once
// Install… on the Characters and Stages pages, and archives or folders
// dropped on their tables or on the window: the archive or folder is read off
// the window's thread, the plan is shown,
// and what the player chose is installed off the window's thread too (with a
// progress dialog and Cancel for larger archives). Each installed item is
// added to the roster the way Add adds a file: an unsaved edit.

#include "app/page_context.h"

#include <QObject>
#include <QString>
#include <memory>

class QAbstractButton;
class QAbstractItemView;

namespace taviro {

struct PlanState;

class ArchiveInstaller : public QObject {
    Q_OBJECT
public:
    explicit ArchiveInstaller(const PageContext& context, QObject* parent = nullptr);

    // Install…: asks for the archive, then installs it.
    void choose();
    // Reads the archive (or the folder), shows the plan and installs what
    // is chosen.
    void install(const QString& source);
    // An install is under way (in any page: one at a time).
    static bool busy() { return busy_; }
    // Archives larger than this show the progress dialog.
    static inline qint64 progress_threshold = qint64(4) << 20;

signals:
    // The install ended: installed, cancelled, refused or failed.
    void finished();

private:
    void show_plan(const QString& source, std::shared_ptr<PlanState> state);
    void run_install(const QString& source, std::shared_ptr<PlanState> state);
    void end();
    QString title(bool folder) const;

    PageContext context_;
    static inline bool busy_ = false;
};

// The archive types Install opens, as file name patterns.
QStringList archive_patterns();
bool looks_like_archive(const QString& path);

// Wires Install… and dropping archives and folders on the table.
ArchiveInstaller* attach_archive_install(const PageContext& context, QAbstractButton* button, QAbstractItemView* table);
// Archives and folders dropped anywhere else on the window.
ArchiveInstaller* attach_window_drop(const PageContext& context, QWidget* window);

} // namespace taviro
