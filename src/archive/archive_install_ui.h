#pragma once
// Install… on the Characters and Stages pages, and archives dropped on their
// tables: the archive is read off the window's thread, the plan is shown,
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
    // Reads the archive, shows the plan and installs what is chosen.
    void install(const QString& archive);
    // An install is under way (in any page: one at a time).
    static bool busy() { return busy_; }
    // Archives larger than this show the progress dialog.
    static inline qint64 progress_threshold = qint64(4) << 20;

signals:
    // The install ended: installed, cancelled, refused or failed.
    void finished();

private:
    void show_plan(const QString& archive, std::shared_ptr<PlanState> state);
    void run_install(const QString& archive, std::shared_ptr<PlanState> state);
    void end();

    PageContext context_;
    static inline bool busy_ = false;
};

// The archive types Install opens, as file name patterns.
QStringList archive_patterns();
bool looks_like_archive(const QString& path);

// Wires Install… and dropping archives on the table.
ArchiveInstaller* attach_archive_install(const PageContext& context, QAbstractButton* button, QAbstractItemView* table);

} // namespace taviro
