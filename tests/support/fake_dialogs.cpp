/*
 * Answers dialogs from a script without opening a window. Message boxes are appended to boxes and
 * file dialogs to file_dialogs before an answer is looked up, so a cancelled one is recorded too.
 * Answers are taken from the front of one queue per kind of dialog, so a test fills the queues
 * before the action that asks, in the order of the questions.
 */
#include "fake_dialogs.h"

#include <QUrl>

namespace taviro_test {

void FakeDialogs::info(QWidget*, const QString& title, const QString& text) { boxes.push_back({QStringLiteral("info"), title, text}); }
void FakeDialogs::warning(QWidget*, const QString& title, const QString& text) { boxes.push_back({QStringLiteral("warning"), title, text}); }
void FakeDialogs::error(QWidget*, const QString& title, const QString& text) { boxes.push_back({QStringLiteral("error"), title, text}); }

bool FakeDialogs::question(QWidget*, const QString& title, const QString& text)
{
    boxes.push_back({QStringLiteral("question"), title, text});
    // The check comes first because front() on an empty deque is undefined.
    if (question_answers.empty())
        return false;
    const bool a = question_answers.front();
    question_answers.pop_front();
    return a;
}

taviro::SaveChoice FakeDialogs::ask_save(QWidget*, const QString& title, const QString& text)
{
    boxes.push_back({QStringLiteral("ask_save"), title, text});
    if (save_choices.empty())
        return taviro::SaveChoice::Cancel;
    const taviro::SaveChoice a = save_choices.front();
    save_choices.pop_front();
    return a;
}

QString FakeDialogs::open_file(QWidget*, const QString& title, const QString& dir, const QString& filter)
{
    last_file_dialog = {title, dir, filter};
    file_dialogs.push_back(last_file_dialog);
    if (open_file_answers.empty())
        return {};
    QString a = open_file_answers.front();
    open_file_answers.pop_front();
    return a;
}

QStringList FakeDialogs::open_files(QWidget*, const QString& title, const QString& dir, const QString& filter)
{
    last_file_dialog = {title, dir, filter};
    file_dialogs.push_back(last_file_dialog);
    if (open_files_answers.empty())
        return {};
    QStringList a = open_files_answers.front();
    open_files_answers.pop_front();
    return a;
}

QString FakeDialogs::save_file(QWidget*, const QString& title, const QString& dir, const QString& filter,
                               const QString& default_suffix)
{
    // The suffix makes a fourth entry here, while the records of open_file() and open_files() have
    // three, so index 3 exists just for save dialogs.
    last_file_dialog = {title, dir, filter, default_suffix};
    file_dialogs.push_back(last_file_dialog);
    if (save_file_answers.empty())
        return {};
    QString a = save_file_answers.front();
    save_file_answers.pop_front();
    return a;
}

Box FakeDialogs::single() const
{
    // With two boxes the result has kind "many" and empty texts, so a test that compares the kind
    // fails with a readable reason.
    if (boxes.size() == 1)
        return boxes.front();
    return {boxes.empty() ? QStringLiteral("none") : QStringLiteral("many"), {}, {}};
}

bool FakeDialogs::open_url(const QUrl& url)
{
    opened_urls << url.toString();
    return open_url_answer;
}

} // namespace taviro_test
