#pragma once
// The seam for every message box and file dialog of the program. Production
// shows Qt's boxes and dialogs; tests substitute a scripted fake.

#include <QString>
#include <QStringList>

class QUrl;
class QWidget;

namespace taviro {

// The answer to "save the unsaved changes first?".
enum class SaveChoice { Save, Discard, Cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void info(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    // A Yes/No question; true for Yes. Seams that never ask answer No.
    virtual bool question(QWidget* /*parent*/, const QString& /*title*/, const QString& /*text*/) { return false; }
    // A question answered with `action` (the button's text, e.g. "Browse…")
    // or Cancel; true for the action. Seams answer it as question().
    virtual bool offer(QWidget* parent, const QString& title, const QString& text, const QString& /*action*/)
    {
        return question(parent, title, text);
    }
    // Save / Discard / Cancel before unsaved changes would be lost. Seams
    // that never ask answer Cancel, which loses nothing.
    virtual SaveChoice ask_save(QWidget* /*parent*/, const QString& /*title*/, const QString& /*text*/) { return SaveChoice::Cancel; }
    // Each returns an empty result when the user cancels. `filter` uses Qt's
    // "Name (*.a *.b);;Other (*)" form.
    virtual QString open_file(QWidget* parent, const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QStringList open_files(QWidget* parent, const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString save_file(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                              const QString& default_suffix) = 0;
    // Hands a file or folder to the system (its editor, its file manager);
    // false when the system could not open it. Seams that never open answer false.
    virtual bool open_url(const QUrl& /*url*/) { return false; }
};

// Qt's modal message boxes and file dialogs.
class QtDialogs : public Dialogs {
public:
    void info(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool offer(QWidget* parent, const QString& title, const QString& text, const QString& action) override;
    SaveChoice ask_save(QWidget* parent, const QString& title, const QString& text) override;
    QString open_file(QWidget* parent, const QString& title, const QString& dir, const QString& filter) override;
    QStringList open_files(QWidget* parent, const QString& title, const QString& dir, const QString& filter) override;
    QString save_file(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                      const QString& default_suffix) override;
    bool open_url(const QUrl& url) override;
};

} // namespace taviro
