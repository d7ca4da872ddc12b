#pragma once

#include <QHashFunctions>
#include <QString>

#include <string>

// One entry of the siteswap list: a siteswap in a hand style, maybe with a title, and the
// text it was read from. Two entries are the same entry when their siteswap, style and
// title are equal (their Key); the text only says how a row shows.
struct ListEntry {
    QString siteswap;  // the stored form: what is read and laid out
    QString title;     // empty for none
    QString style;     // the hand style's text; empty for the default style
    QString text;      // the text it was read from, where it differs from `siteswap`
    // What the list file's object held besides, unknown to this version: kept to write back.
    std::string otherMembers = {};

    struct Key {
        QString siteswap;
        QString style;
        QString title;
        bool operator==(const Key&) const = default;
    };
    Key key() const { return {siteswap, style, title}; }

    // A plain entry: untitled, in the default style, as typed.
    static ListEntry plain(const QString& siteswap) { return {siteswap, {}, {}, {}, {}}; }
    bool isPlain() const { return title.isEmpty() && style.isEmpty(); }

    // What its row shows: "Mills Mess: 3", else the text it was read from, else the siteswap.
    QString label() const {
        const QString written = text.isEmpty() ? siteswap : text;
        return title.isEmpty() ? written : QStringLiteral("%1: %2").arg(title, written);
    }
    // What names it in a window's title: its title, else its siteswap.
    QString name() const { return title.isEmpty() ? siteswap : title; }

    bool operator==(const ListEntry&) const = default;
};

inline size_t qHash(const ListEntry::Key& key, size_t seed = 0) {
    return qHashMulti(seed, key.siteswap, key.style, key.title);
}
