/*
 * Keeps one reason from construction on and gives it out both as an unavailable status and inside
 * a translated description.
 */
#include "SilentSoundOutput.h"

SilentSoundOutput::SilentSoundOutput(QString reason)
    : m_reason(std::move(reason))
{
}

SoundStatus SilentSoundOutput::status()
{
    SoundStatus status;
    status.state = SoundStatus::State::Unavailable;
    status.reason = m_reason;
    return status;
}

QString SilentSoundOutput::description() const
{
    return QCoreApplication::translate("SoundOutput", "音は出せません（%1）").arg(m_reason);
}
