#include "WasapiSoundOutput.h"

#include "common/LogCategories.h"
#include "rules/AudioClockReading.h"
#include "rules/CueMixer.h"
#include "rules/CueStream.h"
#include "rules/MixFormat.h"
#include "rules/ResponseClock.h"
#include "rules/WaveFile.h"

#include <windows.h>

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <propsys.h>
#include <wrl/client.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

using Microsoft::WRL::ComPtr;

namespace {

// The engine's buffer: long enough that a busy computer keeps it filled,
// as the PulseAudio stream's 50 ms. A cue waits behind it, but its onset is
// known all the same.
constexpr REFERENCE_TIME BufferHns = 500'000;
// The engine signals every period, about 10 ms: this long without a
// signal, it has stopped answering.
constexpr DWORD EventLimitMs = 2'000;
// An attempt that has opened no stream by then counts as no answer.
constexpr auto OpenLimit = std::chrono::seconds(5);
constexpr DWORD RetryMs = 1'000;
// The program's end waits this long for the render thread; one stuck in a
// call of the audio service is left to the end of the process.
constexpr auto StopLimit = std::chrono::seconds(2);

constexpr HRESULT NotFound = HRESULT(0x80070490); // HRESULT_FROM_WIN32(ERROR_NOT_FOUND)
constexpr HRESULT TimedOut = HRESULT(0x800705B4); // HRESULT_FROM_WIN32(ERROR_TIMEOUT)

// PKEY_Device_FriendlyName, whose definition no import library holds.
constexpr PROPERTYKEY FriendlyName
    = {{0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}}, 14};

static_assert(ExtensibleSize == sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX));

// The fields of the engine's mix format that say how to write the cues.
MixFormat FieldsOf(const WAVEFORMATEX &format)
{
    MixFormat fields;
    fields.formatTag = format.wFormatTag;
    fields.channels = format.nChannels;
    fields.blockAlign = format.nBlockAlign;
    fields.bitsPerSample = format.wBitsPerSample;
    fields.extraSize = format.cbSize;
    if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE && format.cbSize >= ExtensibleSize) {
        const auto &extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE &>(format);
        fields.validBitsPerSample = extensible.Samples.wValidBitsPerSample;
        fields.subData1 = extensible.SubFormat.Data1;
        fields.subData2 = extensible.SubFormat.Data2;
        fields.subData3 = extensible.SubFormat.Data3;
        std::memcpy(fields.subData4.data(), extensible.SubFormat.Data4, fields.subData4.size());
    }
    return fields;
}

QString CodeOf(HRESULT hr)
{
    return QStringLiteral("0x%1").arg(quint32(hr), 8, 16, QLatin1Char('0'));
}

// Why a call failed, for a teacher: the cases a school meets in words of
// ours, others in the system's words with the code.
QString ReasonOf(HRESULT hr)
{
    if (hr == NotFound)
        return QCoreApplication::translate("SoundOutput", "音の出力装置がありません");
    if (hr == AUDCLNT_E_SERVICE_NOT_RUNNING)
        return QCoreApplication::translate("SoundOutput", "Windows オーディオ サービスが動いていません");
    if (hr == AUDCLNT_E_DEVICE_INVALIDATED)
        return QCoreApplication::translate("SoundOutput", "音の出力装置が外されたか、使えなくなりました");
    if (hr == AUDCLNT_E_UNSUPPORTED_FORMAT)
        return QCoreApplication::translate("SoundOutput", "音の出力装置の形式に対応していません");
    if (hr == TimedOut)
        return NoAnswer();
    const QString code = CodeOf(hr);
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        DWORD(hr), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    if (length == 0 || !text)
        return code;
    const QString words = QString::fromWCharArray(text, int(length)).trimmed();
    LocalFree(text);
    return words + QStringLiteral(" (") + code + u')';
}

QString DeviceName(IMMDevice &device)
{
    ComPtr<IPropertyStore> properties;
    if (FAILED(device.OpenPropertyStore(STGM_READ, properties.GetAddressOf())))
        return {};
    PROPVARIANT value;
    PropVariantInit(&value);
    QString name;
    if (SUCCEEDED(properties->GetValue(FriendlyName, &value)) && value.vt == VT_LPWSTR && value.pwszVal)
        name = QString::fromWCharArray(value.pwszVal);
    PropVariantClear(&value);
    return name;
}

} // namespace

class WasapiSoundOutput::Stream
{
public:
    explicit Stream(std::function<void()> unreachable)
        : m_unreachable(std::move(unreachable))
        , m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
        , m_bufferEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr))
        , m_since(std::chrono::steady_clock::now())
    {
    }

    ~Stream()
    {
        for (HANDLE event : {m_stopEvent, m_bufferEvent})
            if (event)
                CloseHandle(event);
    }

    // The thread holds the stream as long as it runs.
    static void start(const std::shared_ptr<Stream> &stream)
    {
        if (!stream->m_stopEvent || !stream->m_bufferEvent) {
            stream->lost(HRESULT_FROM_WIN32(GetLastError()));
            return;
        }
        stream->m_thread = std::thread([stream] { stream->run(); });
    }

    void stop()
    {
        std::unique_lock lock(m_mutex);
        m_unreachable = nullptr;
        if (!m_thread.joinable())
            return;
        SetEvent(m_stopEvent);
        if (m_finishedChanged.wait_for(lock, StopLimit, [this] { return m_finished; })) {
            lock.unlock();
            m_thread.join();
        } else {
            lock.unlock();
            m_thread.detach();
        }
    }

    CueStart play(const std::vector<float> *samples)
    {
        std::lock_guard lock(m_mutex);
        if (!m_ready)
            return {};
        // The first frame not yet written: the earliest the cue can start.
        const std::int64_t start = m_framesWritten;
        const CueStart cue = m_cues.place(start, MonotonicNs());
        if (cue.played)
            m_mixer.schedule(atStreamRate(samples), start);
        return cue;
    }

    bool heard(const CueStart &cue)
    {
        std::lock_guard lock(m_mutex);
        return m_cues.heard(cue, MonotonicNs());
    }

    SoundStatus status()
    {
        std::lock_guard lock(m_mutex);
        SoundStatus status;
        status.output = m_deviceName.isEmpty() ? QStringLiteral("WASAPI")
                                               : QStringLiteral("WASAPI (") + m_deviceName + u')';
        status.reason = m_reason;
        if (m_ready) {
            status.state = SoundStatus::State::Ready;
        } else if (m_firstAttemptDone) {
            status.state = SoundStatus::State::Unavailable;
        } else if (std::chrono::steady_clock::now() - m_since < OpenLimit) {
            status.state = SoundStatus::State::Starting;
        } else {
            status.state = SoundStatus::State::Unavailable;
            status.reason = NoAnswer();
        }
        return status;
    }

private:
    // Everything below runs on the render thread.

    void run()
    {
        // The audio interfaces are free-threaded: the render thread joins
        // the multithreaded apartment, whatever the window thread's is.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (FAILED(com)) {
            lost(com);
        } else {
            for (;;) {
                const HRESULT hr = playUntilLost();
                if (hr == S_OK)
                    break;
                lost(hr);
                if (WaitForSingleObject(m_stopEvent, RetryMs) == WAIT_OBJECT_0)
                    break;
            }
            CoUninitialize();
        }
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_finishedChanged.notify_all();
    }

    // Opens the default device's stream and plays until it is lost (its
    // error) or asked to stop (S_OK).
    HRESULT playUntilLost()
    {
        ComPtr<IMMDeviceEnumerator> devices;
        HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                      IID_PPV_ARGS(devices.GetAddressOf()));
        if (FAILED(hr))
            return hr;
        ComPtr<IMMDevice> device;
        if (FAILED(hr = devices->GetDefaultAudioEndpoint(eRender, eConsole, device.GetAddressOf())))
            return hr;
        ComPtr<IAudioClient> client;
        if (FAILED(hr = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                         reinterpret_cast<void **>(client.GetAddressOf()))))
            return hr;
        WAVEFORMATEX *mixFormat = nullptr;
        if (FAILED(hr = client->GetMixFormat(&mixFormat)))
            return hr;
        const std::unique_ptr<WAVEFORMATEX, decltype(&CoTaskMemFree)> format(mixFormat, &CoTaskMemFree);
        const MixSamples kind = SamplesOf(FieldsOf(*format));
        if (kind == MixSamples::Unsupported)
            return AUDCLNT_E_UNSUPPORTED_FORMAT;
        if (FAILED(hr = client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
                                           BufferHns, 0, format.get(), nullptr)))
            return hr;
        ResetEvent(m_bufferEvent);
        if (FAILED(hr = client->SetEventHandle(m_bufferEvent)))
            return hr;
        UINT32 bufferFrames = 0;
        if (FAILED(hr = client->GetBufferSize(&bufferFrames)))
            return hr;
        ComPtr<IAudioRenderClient> render;
        if (FAILED(hr = client->GetService(IID_PPV_ARGS(render.GetAddressOf()))))
            return hr;
        ComPtr<IAudioClock> clock;
        if (FAILED(hr = client->GetService(IID_PPV_ARGS(clock.GetAddressOf()))))
            return hr;
        UINT64 frequency = 0;
        if (FAILED(hr = clock->GetFrequency(&frequency)))
            return hr;
        const int rate = int(format->nSamplesPerSec);
        const int channels = format->nChannels;
        {
            std::lock_guard lock(m_mutex);
            if (rate != m_rate)
                m_converted.clear();
            m_rate = rate;
            m_framesWritten = 0;
        }
        // Filled whole before it starts, so that it plays at once.
        if (FAILED(hr = fill(*render.Get(), bufferFrames, kind, channels)))
            return hr;
        if (FAILED(hr = client->Start()))
            return hr;
        const QString name = DeviceName(*device.Get());
        {
            std::lock_guard lock(m_mutex);
            m_ready = true;
            m_firstAttemptDone = true;
            m_reason.clear();
            m_deviceName = name;
            m_cues.setRate(rate);
            m_cues.started(StreamClock::Reports::Exact);
        }
        qCInfo(soundLog).nospace().noquote()
            << "playing through WASAPI " << name << " (" << rate << " Hz, " << channels << " channels of "
            << (kind == MixSamples::Float32 ? "floats" : "16-bit samples") << ", " << bufferFrames
            << " frames of buffer, clock at " << frequency << " Hz)";
        LARGE_INTEGER qpcRate;
        QueryPerformanceFrequency(&qpcRate);
        const HANDLE events[] = {m_stopEvent, m_bufferEvent};
        for (;;) {
            const DWORD woke = WaitForMultipleObjects(2, events, FALSE, EventLimitMs);
            if (woke == WAIT_OBJECT_0) {
                client->Stop();
                std::lock_guard lock(m_mutex);
                m_ready = false;
                m_cues.stopped();
                return S_OK;
            }
            if (woke == WAIT_TIMEOUT)
                return TimedOut;
            if (woke != WAIT_OBJECT_0 + 1)
                return HRESULT_FROM_WIN32(GetLastError());
            UINT32 padding = 0;
            if (FAILED(hr = client->GetCurrentPadding(&padding)))
                return hr;
            if (padding == 0) {
                // Played out: what is written now goes out later than the
                // clock's time line says.
                qCInfo(soundLog) << "the cue stream ran dry";
                std::lock_guard lock(m_mutex);
                m_cues.interrupted();
            }
            if (FAILED(hr = fill(*render.Get(), bufferFrames - padding, kind, channels)))
                return hr;
            AudioClockReading reading;
            if (FAILED(hr = clock->GetPosition(&reading.position, &reading.qpcPosition)))
                return hr;
            // The counter, then the program's clock: the reading's age on the
            // one is taken off the other.
            LARGE_INTEGER qpcNow;
            QueryPerformanceCounter(&qpcNow);
            const std::int64_t nowNs = MonotonicNs();
            const auto report
                = HeardAtReading(reading, frequency, rate, qpcNow.QuadPart, qpcRate.QuadPart, nowNs);
            if (report) {
                std::lock_guard lock(m_mutex);
                m_cues.report(report->atNs, report->frame);
            }
        }
    }

    // Mixes the next frames into the engine's buffer in its format.
    HRESULT fill(IAudioRenderClient &render, UINT32 frames, MixSamples kind, int channels)
    {
        if (frames == 0)
            return S_OK;
        BYTE *data = nullptr;
        const HRESULT hr = render.GetBuffer(frames, &data);
        if (FAILED(hr))
            return hr;
        {
            std::lock_guard lock(m_mutex);
            if (kind == MixSamples::Float32) {
                m_mixer.mix(reinterpret_cast<float *>(data), m_framesWritten, frames, channels);
            } else {
                m_mixed.resize(std::size_t(frames) * std::size_t(channels));
                m_mixer.mix(m_mixed.data(), m_framesWritten, frames, channels);
            }
            m_framesWritten += frames;
        }
        if (kind == MixSamples::Pcm16)
            ToPcm16(m_mixed.data(), reinterpret_cast<std::int16_t *>(data), m_mixed.size());
        return render.ReleaseBuffer(frames, 0);
    }

    // The stream is gone or was never opened: say why (once for a reason
    // that every retry meets again), let go of its cues, and say once when
    // the first attempt found nothing.
    void lost(HRESULT hr)
    {
        const QString reason = ReasonOf(hr);
        std::lock_guard lock(m_mutex);
        if (m_ready || reason != m_reason)
            qCInfo(soundLog).noquote() << "sound device lost or not reached:" << CodeOf(hr) << reason;
        m_reason = reason;
        m_ready = false;
        m_cues.stopped();
        m_mixer = CueMixer();
        if (!m_firstAttemptDone) {
            m_firstAttemptDone = true;
            if (m_unreachable)
                m_unreachable();
        }
    }

    // The cue at the stream's rate: the cues are made at Rate, a device may
    // mix at another. Kept until a stream of another rate opens.
    const std::vector<float> *atStreamRate(const std::vector<float> *samples)
    {
        if (m_rate == Rate)
            return samples;
        const auto [converted, made] = m_converted.try_emplace(samples);
        if (made)
            converted->second = Resampled(*samples, Rate, m_rate);
        return &converted->second;
    }

    std::function<void()> m_unreachable;
    HANDLE m_stopEvent;
    HANDLE m_bufferEvent;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
    bool m_finished = false;
    std::chrono::steady_clock::time_point m_since;
    bool m_firstAttemptDone = false;
    bool m_ready = false;
    QString m_reason;
    QString m_deviceName;
    int m_rate = Rate;
    std::map<const std::vector<float> *, std::vector<float>> m_converted;
    CueMixer m_mixer;
    CueStream m_cues{Rate};
    std::int64_t m_framesWritten = 0;
    std::vector<float> m_mixed; // the render thread's, for 16-bit output
};

WasapiSoundOutput::WasapiSoundOutput() = default;

WasapiSoundOutput::~WasapiSoundOutput()
{
    if (m_stream)
        m_stream->stop();
}

void WasapiSoundOutput::start(std::function<void()> unreachable)
{
    if (m_stream)
        return;
    m_stream = std::make_shared<Stream>(std::move(unreachable));
    Stream::start(m_stream);
}

CueStart WasapiSoundOutput::play(const std::vector<float> *samples)
{
    return m_stream ? m_stream->play(samples) : CueStart{};
}

bool WasapiSoundOutput::heard(const CueStart &cue)
{
    return m_stream && m_stream->heard(cue);
}

SoundStatus WasapiSoundOutput::status()
{
    return m_stream ? m_stream->status() : SoundStatus{};
}

QString WasapiSoundOutput::description() const
{
    return QCoreApplication::translate("SoundOutput",
                                       "WASAPI（聞こえた時刻をオーディオ クロックが知らせます）");
}
