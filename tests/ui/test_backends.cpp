// The platform backends behind their interfaces on the offscreen platform:
// the sound output over its first output and fallback, the silent output a
// build without sound libraries gets, the display timing chosen where the
// platform tells no times, and the About box's timing paths.

#include "app/AboutDialog.h"
#include "app/PlatformBackends.h"
#include "common/PlainDisplayTiming.h"
#ifdef MILTOA_WITH_PULSE
#include "common/PulseSoundOutput.h"
#endif
#ifdef MILTOA_WITH_SDL
#include "common/SdlSoundOutput.h"
#endif
#include "common/SilentSoundOutput.h"
#include "common/SoundOutput.h"
#include "results/ResultsTableWindow.h"
#include "rules/Session.h"
#include "trials/SoundTrialWindow.h"

#include "FakeRunRecorder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An output that plays what the test says and remembers what it was asked.
class FakeBackend : public SoundBackend
{
public:
    explicit FakeBackend(bool onsets)
        : onsets(onsets)
    {
    }
    void start(std::function<void()> unreachable) override
    {
        ++starts;
        giveUp = std::move(unreachable);
    }
    CueStart play(const std::vector<float> *) override
    {
        ++plays;
        CueStart cue;
        cue.played = true;
        if (onsets)
            cue.onsetNs = 1;
        return cue;
    }
    bool heard(const CueStart &) override
    {
        ++asked;
        return true;
    }
    SoundStatus status() override { return soundStatus; }
    bool knowsOnsets() const override { return onsets; }
    QString description() const override { return {}; }

    bool onsets;
    int starts = 0;
    int plays = 0;
    int asked = 0;
    std::function<void()> giveUp;
    SoundStatus soundStatus{SoundStatus::State::Starting, QStringLiteral("server"), QString()};
};

TEST(SoundOutput, TheFallbackStartsAndPlaysOnlyWhenTheFirstFindsNothing)
{
    auto first = std::make_unique<FakeBackend>(true);
    auto fallback = std::make_unique<FakeBackend>(false);
    FakeBackend &server = *first;
    FakeBackend &sdl = *fallback;
    SoundOutput output(std::move(first), std::move(fallback));
    output.open();
    EXPECT_EQ(server.starts, 1);
    EXPECT_EQ(sdl.starts, 0);
    EXPECT_EQ(output.status().state, SoundStatus::State::Starting);

    server.soundStatus.state = SoundStatus::State::Unavailable;
    server.soundStatus.reason = QStringLiteral("Connection refused");
    server.giveUp();
    EXPECT_EQ(sdl.starts, 1);
    EXPECT_EQ(output.status().state, SoundStatus::State::Starting);
    EXPECT_FALSE(output.playCue(QStringLiteral("bird")).played);

    sdl.soundStatus = {SoundStatus::State::Unavailable, QStringLiteral("SDL"), QStringLiteral("no device")};
    EXPECT_EQ(output.status().state, SoundStatus::State::Unavailable);
    EXPECT_EQ(output.status().reason, QStringLiteral("Connection refused / SDL: no device"));

    sdl.soundStatus.state = SoundStatus::State::Ready;
    const CueStart withoutOnset = output.playCue(QStringLiteral("bird"));
    EXPECT_EQ(sdl.plays, 1);
    EXPECT_EQ(output.status().output, QStringLiteral("SDL"));
    server.soundStatus.state = SoundStatus::State::Ready;
    const CueStart withOnset = output.playCue(QStringLiteral("bird"));
    EXPECT_EQ(server.plays, 1);
    EXPECT_EQ(output.status().output, QStringLiteral("server"));

    // Each cue is asked of the output that played it.
    EXPECT_TRUE(output.cueHeard(withOnset));
    EXPECT_EQ(server.asked, 1);
    EXPECT_TRUE(output.cueHeard(withoutOnset));
    EXPECT_EQ(sdl.asked, 1);
}

#if defined(MILTOA_WITH_PULSE) && defined(MILTOA_WITH_SDL)
// The sound libraries are opened only when the sound starts: where neither
// is installed, the fallback is still started and both say which is missing.
TEST(SoundOutput, MissingSoundLibrariesAreSaidAndTheFallbackTried)
{
    SoundOutput output(std::make_unique<PulseSoundOutput>(QStringLiteral("libmiltoa-no-pulse.so.0")),
                       std::make_unique<SdlSoundOutput>(QStringLiteral("libmiltoa-no-sdl.so.0")));
    output.open();
    QTRY_COMPARE(output.status().state, SoundStatus::State::Unavailable);
    const QString reason = output.status().reason;
    EXPECT_TRUE(reason.contains(QStringLiteral("libmiltoa-no-pulse.so.0"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("SDL: "))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("libmiltoa-no-sdl.so.0"))) << reason.toStdString();
    EXPECT_FALSE(output.playCue(QStringLiteral("bird")).played);
}
#endif

TEST(SoundOutput, ASilentBuildsSoundTrialSaysWhyItCannotMeasure)
{
    SoundOutput output(std::make_unique<SilentSoundOutput>(QStringLiteral("built without sound")));
    output.open();
    EXPECT_FALSE(output.playCue(QStringLiteral("bird")).played);
    Session session;
    session.run.currentRow = 1;
    ResultsTableWindow table{session};
    FakeRunRecorder recorder;
    PlainDisplayTiming display{QStringLiteral("the offscreen platform")};
    QPointer<SoundTrialWindow> w = new SoundTrialWindow(session, table, output, display, recorder);
    w->showTrialWindow();
    EXPECT_TRUE(w->instructions->text().contains(QStringLiteral("音の刺激は測定できません")));
    EXPECT_TRUE(w->instructions->text().contains(QStringLiteral("built without sound")));
    w->close();
    QTRY_VERIFY(w.isNull());
}

TEST(DisplayTiming, APlatformThatTellsNoTimesGetsTheProgramsClock)
{
    const std::unique_ptr<DisplayTiming> chosen = ChooseDisplayTiming();
    EXPECT_EQ(chosen->name(), QStringLiteral("the program's clock (the platform offscreen tells no times)"));
}

TEST(AboutBox, ShowsWhereTheLightsAndTheSoundsTimesComeFrom)
{
    // The offscreen platform tells no times: the program's own clock.
    const std::unique_ptr<DisplayTiming> chosen = ChooseDisplayTiming();
    AboutDialog box(*chosen);
    const QString light = PlainDisplayTiming(QString()).description();
    EXPECT_EQ(box.timingPaths->text(),
              QStringLiteral("光の時刻：%1\n音の時刻：%2").arg(light, SoundPathDescription()));
    // The box grows under its panel by the lines, so nothing is cut or
    // covered and the panel and OK button stay where they were.
    const QRect paths = box.timingPaths->geometry();
    EXPECT_GE(paths.height(), box.timingPaths->heightForWidth(paths.width()));
    EXPECT_GT(paths.top(), box.panel->geometry().bottom());
    EXPECT_LE(paths.bottom(), box.height() - 8);
    EXPECT_EQ(box.panel->geometry(), QRect(8, 8, 313, 169));
    EXPECT_EQ(box.okButton->geometry(), QRect(111, 144, 105, 25));
}

} // namespace
