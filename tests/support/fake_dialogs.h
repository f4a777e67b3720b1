#pragma once
// A scripted stand-in for the message boxes and file dialogs: records every
// box and answers file dialogs from queues (an empty queue means Cancel).

#include "app/message_dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace taviro_test {

struct Box {
    QString kind; // "info", "warning", "error", "question" or "ask_save"
    QString title;
    QString text;
};

class FakeDialogs : public taviro::Dialogs {
public:
    void info(QWidget*, const QString& title, const QString& text) override;
    void warning(QWidget*, const QString& title, const QString& text) override;
    void error(QWidget*, const QString& title, const QString& text) override;
    // Recorded as a box of kind "question"; answered from question_answers
    // (an empty queue answers No).
    bool question(QWidget*, const QString& title, const QString& text) override;
    // Recorded as a box of kind "ask_save"; answered from save_choices (an
    // empty queue answers Cancel).
    taviro::SaveChoice ask_save(QWidget*, const QString& title, const QString& text) override;
    QString open_file(QWidget*, const QString& title, const QString& dir, const QString& filter) override;
    QStringList open_files(QWidget*, const QString& title, const QString& dir, const QString& filter) override;
    QString save_file(QWidget*, const QString& title, const QString& dir, const QString& filter,
                      const QString& default_suffix) override;

    // Recorded; answered from open_url_answer.
    bool open_url(const QUrl& url) override;

    std::vector<Box> boxes;
    QStringList opened_urls;
    bool open_url_answer = true;
    std::deque<bool> question_answers;
    std::deque<taviro::SaveChoice> save_choices;
    std::deque<QString> open_file_answers;
    std::deque<QStringList> open_files_answers;
    std::deque<QString> save_file_answers;
    // Arguments of the last file dialog: title, dir, filter, default suffix.
    QStringList last_file_dialog;
    // The same for every file dialog, oldest first.
    std::vector<QStringList> file_dialogs;

    // The only box shown since the last clear(), or a Box with kind "none"/"many".
    Box single() const;
    void clear() { boxes.clear(); }
};

} // namespace taviro_test
