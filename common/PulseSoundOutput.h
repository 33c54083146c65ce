#pragma once
// PulseAudio's client library, with PulseAudio or PipeWire's PulseAudio
// service, run on a thread of its own. Everything it does is asynchronous:
// connecting, and connecting again a second after the server went away.
//
// The server's reports of the stream's timing say which frame it has taken
// and how much sound the device still holds before that frame is heard, so
// a cue placed at a later frame has a known onset. The program asks for a
// report every 10 to 20 ms, at moments spread at random (PipeWire's reports
// run ahead by up to a graph cycle: see StreamClock), and a cue is placed
// only while the reports are fresh. The client library is opened when the
// output starts; where it is missing, the output says so and the next one is
// started.

#include "common/SoundBackend.h"

#include <memory>

class PulseSoundOutput final : public SoundBackend
{
public:
    // The client library is opened when the output starts, from libraryFile.
    explicit PulseSoundOutput(QString libraryFile = QStringLiteral("libpulse.so.0"));
    ~PulseSoundOutput() override;

    // unreachable is called once, on the output's thread, when no server
    // answered the first attempt.
    void start(std::function<void()> unreachable) override;
    CueStart play(const std::vector<float> *samples) override;
    bool heard(const CueStart &cue) override;
    SoundStatus status() override;
    bool knowsOnsets() const override { return true; }
    QString description() const override;

private:
    class Connection;
    QString m_libraryFile;
    std::unique_ptr<Connection> m_connection; // made when it starts
};
