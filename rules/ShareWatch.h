#pragma once
// A window's wait for a folder's answer: which answer is the one waited
// for, whether the wait is still short enough to say "looking", and when to
// tell the teacher that the folder does not answer. Told once: not again for
// the same folder until it has answered. Times are milliseconds on any
// steady clock.

#include <QString>

#include <cstdint>
#include <optional>

class ShareWatch
{
public:
    explicit ShareWatch(std::int64_t limitMs);

    // A new question about folder: an answer to an earlier one is no longer
    // wanted. The ticket names its answer.
    std::uint64_t ask(const QString &folder, std::int64_t nowMs);
    // The question could not even be asked (too many calls hang): the wait
    // is over at once.
    void notAsked(std::uint64_t ticket);
    // No answer is wanted any more; a folder told of is told of again when
    // it is next asked and does not answer.
    void forget();
    // An answer came: true when it is the one waited for, also after the
    // limit. Its folder answers again.
    bool answered(std::uint64_t ticket);

    // An answer is wanted, within the limit or past it.
    bool waiting() const { return m_waiting; }
    // Waiting within the limit, for a folder not told of.
    bool looking(std::int64_t nowMs) const;
    // The folder to name as not answering: when the current question has
    // waited past the limit, once per folder until it answers.
    std::optional<QString> overdue(std::int64_t nowMs);
    // How long until the current wait reaches the limit (0 when it has).
    std::int64_t msLeft(std::int64_t nowMs) const;

private:
    bool pastLimit(std::int64_t nowMs) const;

    std::int64_t m_limitMs;
    std::uint64_t m_ticket = 0;
    bool m_waiting = false;
    bool m_asked = true;
    std::int64_t m_askedAt = 0;
    QString m_folder;
    // The folder the teacher was told of; not told again until it answers.
    QString m_told;
};
