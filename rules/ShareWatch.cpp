/*
 * Each question gets the next ticket number, and an answer or a failed asking counts only when it
 * carries the newest one. The caller passes the time in.
 */
#include "ShareWatch.h"

#include <algorithm>

ShareWatch::ShareWatch(std::int64_t limitMs)
    : m_limitMs(limitMs)
{
}

std::uint64_t ShareWatch::ask(const QString &folder, std::int64_t nowMs)
{
    m_waiting = true;
    m_asked = true;
    m_askedAt = nowMs;
    m_folder = folder;
    return ++m_ticket;
}

void ShareWatch::notAsked(std::uint64_t ticket)
{
    if (ticket == m_ticket)
        m_asked = false;
}

void ShareWatch::forget()
{
    m_waiting = false;
    m_told.clear();
}

bool ShareWatch::answered(std::uint64_t ticket)
{
    if (!m_waiting || ticket != m_ticket)
        return false;
    m_waiting = false;
    // Another folder's answer leaves the told mark standing.
    if (m_told == m_folder)
        m_told.clear();
    return true;
}

bool ShareWatch::pastLimit(std::int64_t nowMs) const
{
    // With a limit of 3000, a question asked at 1000 is past it from 4000 on.
    return !m_asked || nowMs - m_askedAt >= m_limitMs;
}

bool ShareWatch::looking(std::int64_t nowMs) const
{
    return m_waiting && !pastLimit(nowMs) && m_told != m_folder;
}

std::optional<QString> ShareWatch::overdue(std::int64_t nowMs)
{
    if (!m_waiting || !pastLimit(nowMs) || m_told == m_folder)
        return std::nullopt;
    // The wait itself goes on, so a late answer is still accepted.
    m_told = m_folder;
    return m_folder;
}

std::int64_t ShareWatch::msLeft(std::int64_t nowMs) const
{
    return pastLimit(nowMs) ? 0 : std::max<std::int64_t>(0, m_limitMs - (nowMs - m_askedAt));
}
