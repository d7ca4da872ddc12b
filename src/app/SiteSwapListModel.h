#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/ListEntry.h"
#include "base/Result.h"

class SiteSwap;

// The siteswap list: its entries in row order (each row shows the entry's title and the
// text it came as), which of them the program can show, and why for each one it cannot
// (such entries stay, in their place, shown grey). An entry is read (cheap) when it enters
// the list; its pattern is laid out (the cost, a quarter of a millisecond) once, when first
// asked for, so that a list of hundreds of thousands opens at once. One column; rows move
// within the table (an internal move, through moveRows), and nothing is edited in place. No
// entry is listed twice: callers ask contains() first.
//
// A plain string (`key`) stands for the plain entry of that siteswap: untitled, in the
// default style, as typed.
class SiteSwapListModel : public QAbstractTableModel {
  public:
    explicit SiteSwapListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    const QList<ListEntry>& entries() const { return rows_; }
    // The siteswaps of the rows, in order.
    QStringList keys() const;
    bool contains(const ListEntry::Key& key) const { return states_.contains(key); }
    bool contains(const QString& key) const { return contains(ListEntry::plain(key).key()); }
    // The row of an entry; -1 when not listed.
    int rowOf(const ListEntry::Key& key) const;
    // The row whose pattern this is (a view showing it); -1 for a pattern of no row.
    int rowShowing(const SiteSwap* pattern) const;
    // The same entry without looking for its row.
    const ListEntry::Key* entryShowing(const SiteSwap* pattern) const;

    // The row's pattern, laid out in its style on the first call; none for an entry the
    // program cannot show.
    std::shared_ptr<SiteSwap> patternFor(int row) const;
    std::shared_ptr<SiteSwap> patternForKey(const QString& key) const;
    // Empty for an entry the program can show.
    QString refusalFor(int row) const;
    // Why a listed siteswap cannot be shown, however it is listed.
    QString refusalForKey(const QString& key) const;

    // Appends an entry with the pattern built for it.
    void appendPattern(const ListEntry& entry, std::shared_ptr<SiteSwap> pattern);
    // Appends a plain entry whatever it holds; false when it is no siteswap the program can
    // show.
    bool appendKey(const QString& key);
    // Appends, as one insertion, the entries not listed yet, each once, in order.
    // `progress` hears how many entries have been looked at now and then; when it answers
    // false nothing is appended (nullopt). Otherwise how many of those appended are no
    // siteswap the program can show. An entry listed already keeps how its row shows.
    std::optional<int> appendEntries(const QList<ListEntry>& entries,
                                     const std::function<bool(int)>& progress = {});
    void removeKey(int row);
    // Gives a row another title; false when that would list the same entry twice.
    bool setTitle(int row, const QString& title);
    // Gives a row another hand style (its text): the row becomes another entry, laid out
    // anew. Refused when that entry is listed already, or when a siteswap the program can
    // show cannot be laid out in that style.
    Result<> setStyle(int row, const QString& style);
    // Puts in a whole list at once (undo and redo). An entry listed before keeps the pattern
    // built for it, as does one whose title alone changed in its row: a view may be showing
    // it.
    void setEntries(const QList<ListEntry>& entries);
    void setKeys(const QStringList& keys);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;

  private:
    struct State {
        QString refusal;                    // empty for an entry the program can show
        std::shared_ptr<SiteSwap> pattern;  // once built
        quint64 listed = 0;                 // the latest setEntries() that listed it
    };
    // Reads an entry not listed yet, without placing it in a row: false when it is no
    // siteswap the program can show.
    bool addState(const ListEntry& entry);
    std::shared_ptr<SiteSwap> patternOf(const ListEntry::Key& key) const;
    // The entry's siteswap laid out in its hand style, or why not.
    static Result<std::shared_ptr<SiteSwap>> layOut(const ListEntry::Key& key);
    void forget(const ListEntry::Key& key);
    // Moves what was read and built for an entry to the same entry under another title.
    void retitle(const ListEntry::Key& from, const ListEntry::Key& to);

    QList<ListEntry> rows_;
    // One lookup an entry: hundreds of thousands are read at start.
    mutable QHash<ListEntry::Key, State> states_;
    // The entries whose pattern has been built, by pattern: few, those chosen.
    mutable QHash<const SiteSwap*, ListEntry::Key> built_;
    quint64 setEntriesCount_ = 0;
};
