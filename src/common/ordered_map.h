#pragma once
// A text-to-text map that remembers insertion order (the order in which the
// settings file lists display-name overrides). Replacing a value keeps the
// entry's place; removing an entry is O(n) and rare.

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace taviro {

class OrderedStringMap {
public:
    bool contains(const QString& key) const { return index_.contains(key); }
    QString value(const QString& key, const QString& fallback = {}) const
    {
        auto it = index_.constFind(key);
        return it == index_.constEnd() ? fallback : entries_[*it].second;
    }
    void set(const QString& key, const QString& value)
    {
        auto it = index_.constFind(key);
        if (it != index_.constEnd()) {
            entries_[*it].second = value;
            return;
        }
        index_.insert(key, entries_.size());
        entries_.emplace_back(key, value);
    }
    void remove(const QString& key)
    {
        auto it = index_.find(key);
        if (it == index_.end())
            return;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*it));
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i)
            index_.insert(entries_[i].first, i);
    }
    void reserve(size_t n)
    {
        entries_.reserve(n);
        index_.reserve(static_cast<qsizetype>(n));
    }
    void clear()
    {
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<std::pair<QString, QString>>& entries() const { return entries_; }

private:
    std::vector<std::pair<QString, QString>> entries_;
    QHash<QString, size_t> index_;
};

} // namespace taviro
