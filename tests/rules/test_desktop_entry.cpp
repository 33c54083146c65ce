// Desktop entries of the program registered for web pages: reading the
// entry and forming the command that opens one address, without a shell.

#include "rules/DesktopEntry.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, ReadsTheMainGroupWithItsEscapes)
{
    const auto entry = ParseDesktopEntry("[Desktop Entry]\n"
                                         "Name=Web Browser\n"
                                         "Name[ja]=ウェブブラウザー\n"
                                         "Icon=browser\n"
                                         "Exec=\"/opt/My Browser/browser\" --title=a\\sb %U\n"
                                         "[Desktop Action new-window]\n"
                                         "Exec=browser --new-window\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->exec, QStringLiteral("\"/opt/My Browser/browser\" --title=a b %U"));
    EXPECT_EQ(entry->name, QStringLiteral("Web Browser"));
    EXPECT_EQ(entry->icon, QStringLiteral("browser"));
    EXPECT_FALSE(ParseDesktopEntry("[Desktop Entry]\nName=No program\n"));
}

struct ExecCase {
    const char *exec;
    QStringList arguments;
};

class ExecTable : public ::testing::TestWithParam<ExecCase>
{};

TEST_P(ExecTable, FormsTheProgramAndItsArguments)
{
    const DesktopEntry entry{QString::fromUtf8(GetParam().exec), QStringLiteral("Browser"),
                             QStringLiteral("web")};
    EXPECT_EQ(DesktopExecArguments(entry, QStringLiteral("/usr/share/applications/b.desktop"),
                                   QStringLiteral("https://miltoa.example.org/")),
              GetParam().arguments);
}

const QString Url = QStringLiteral("https://miltoa.example.org/");

INSTANTIATE_TEST_SUITE_P(
    Examples, ExecTable,
    ::testing::Values(
        // A quoted program path with a blank stays one word.
        ExecCase{"\"/opt/My Browser/browser\" %u", {QStringLiteral("/opt/My Browser/browser"), Url}},
        // A comma is an ordinary character.
        ExecCase{"browser --flags=a,b %U", {QStringLiteral("browser"), QStringLiteral("--flags=a,b"), Url}},
        // No field code: the address goes last.
        ExecCase{"browser --new-tab", {QStringLiteral("browser"), QStringLiteral("--new-tab"), Url}},
        ExecCase{"browser %f", {QStringLiteral("browser"), Url}},
        ExecCase{"browser %F", {QStringLiteral("browser"), Url}},
        // %i is the icon option, %c the name, %k the entry, %% a percent sign.
        ExecCase{"browser %i --class=%c %u",
                 {QStringLiteral("browser"), QStringLiteral("--icon"), QStringLiteral("web"),
                  QStringLiteral("--class=Browser"), Url}},
        ExecCase{"browser --from %k --zoom=100%% %u",
                 {QStringLiteral("browser"), QStringLiteral("--from"),
                  QStringLiteral("/usr/share/applications/b.desktop"), QStringLiteral("--zoom=100%"), Url}},
        // Deprecated codes stand for nothing.
        ExecCase{"browser %d %m %u", {QStringLiteral("browser"), Url}},
        // Inside quotes a backslash keeps the special characters literal.
        ExecCase{"\"/opt/a \\\"b\\\" \\$HOME\" %u", {QStringLiteral("/opt/a \"b\" $HOME"), Url}},
        // Blanks of any number separate words; shell syntax means nothing.
        ExecCase{"  browser   ;rm  %u ", {QStringLiteral("browser"), QStringLiteral(";rm"), Url}},
        // Malformed: an open quote, or no program.
        ExecCase{"\"browser %u", {}}, ExecCase{"", {}}, ExecCase{"%u", {}}));

} // namespace
