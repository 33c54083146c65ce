// The program in English: the language chosen from the desktop's languages,
// and the compiled translation installed. This test runs in the English test
// main (tests/CMakeLists.txt), which prepares the windows as main() does on an
// English desktop.

#include "app/MiltoaApplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

struct LanguageCase {
    QStringList uiLanguages;
    bool english;
};

class ChosenLanguage : public ::testing::TestWithParam<LanguageCase>
{};

TEST_P(ChosenLanguage, EnglishOnlyWhenTheDesktopWantsItFirst)
{
    EXPECT_EQ(PrefersEnglish(GetParam().uiLanguages), GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ChosenLanguage,
    ::testing::Values(LanguageCase{{QStringLiteral("en-US"), QStringLiteral("en")}, true},
                      LanguageCase{{QStringLiteral("en-GB")}, true},
                      LanguageCase{{QStringLiteral("en")}, true},
                      LanguageCase{{QStringLiteral("ja-JP"), QStringLiteral("en-US")}, false},
                      LanguageCase{{QStringLiteral("de-DE"), QStringLiteral("en-US")}, false},
                      LanguageCase{{QStringLiteral("ja")}, false}, LanguageCase{{QStringLiteral("C")}, false},
                      LanguageCase{{}, false}));

TEST(English, TheCLocaleChoosesNoLanguage)
{
    EXPECT_EQ(DesktopLanguages(QLocale::c()), QStringList());
    EXPECT_TRUE(PrefersEnglish(DesktopLanguages(QLocale(QLocale::English, QLocale::UnitedStates))));
    EXPECT_FALSE(PrefersEnglish(DesktopLanguages(QLocale(QLocale::Japanese, QLocale::Japan))));
}

TEST(English, TheCompiledTranslationIsInstalled)
{
    EXPECT_EQ(QCoreApplication::translate("TitleWindow", "送っています"), QStringLiteral("sending"));
}

} // namespace
