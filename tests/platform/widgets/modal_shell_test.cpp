/*
 * Checks three parts of the platform layer without a real window. The first is turning a
 * "name|pattern|name|pattern" filter string into Qt name filters. The second is the modal seam,
 * which routes calls to whichever host is installed. The third is ShellOpen, which passes links to
 * a replaceable handler. A FakeModalHost is the host only while it lives. ShellOpenTest clears the
 * handler after each test so that no later test calls a lambda whose captured vector is gone.
 */
#include "platform/modal.h"
#include "platform/shell.h"

#include "fake_modal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(QtNameFiltersTest, ConvertsEachTypeToQtForm) {
    // Each description and pattern pair becomes "description (pattern)", in the order given.
    EXPECT_EQ(platform::QtNameFilters(QStringLiteral("Arquivo HTML|*.html|Arquivo Texto|*.txt")),
              QStringList({QStringLiteral("Arquivo HTML (*.html)"), QStringLiteral("Arquivo Texto (*.txt)")}));
    // Patterns joined by semicolons are listed inside the parentheses with blanks between them.
    EXPECT_EQ(platform::QtNameFilters(QStringLiteral("Paginas|*.htm;*.html")),
              QStringList({QStringLiteral("Paginas (*.htm *.html)")}));
    // An empty string, or a description with no pattern after it, gives no filter at all.
    EXPECT_TRUE(platform::QtNameFilters(QString()).isEmpty());
    EXPECT_TRUE(platform::QtNameFilters(QStringLiteral("Sem padrao")).isEmpty());
}

// Constructing the fake makes it the host Modal() returns, and its message list records the call;
// once the fake is destroyed, Modal() hands back a host that is not a fake.
TEST(ModalSeamTest, InstalledHostIsUsedUntilRemoved) {
    {
        FakeModalHost fake;
        EXPECT_EQ(&platform::Modal(), &fake);
        platform::Modal().MessageBox(nullptr, QStringLiteral("t"), QStringLiteral("c"),
                                     platform::MessageIcon::Information);
        EXPECT_EQ(fake.messages.size(), 1U);
    }
    EXPECT_EQ(dynamic_cast<FakeModalHost*>(&platform::Modal()), nullptr);
}

class ShellOpenTest : public ::testing::Test {
  protected:
    // An empty function resets the handler, so later ShellOpen calls take the desktop path again.
    void TearDown() override { platform::SetShellOpenHandler({}); }
};

TEST_F(ShellOpenTest, InstalledHandlerGetsTheLinkUnchanged) {
    std::vector<std::string> seen;
    // The handler's return value becomes ShellOpen's result: true for the "http:" link, false for
    // the "https:" one.
    platform::SetShellOpenHandler([&](const std::string& link) {
        seen.push_back(link);
        return link.starts_with("http:");
    });
    EXPECT_TRUE(platform::ShellOpen("http://x/;rm -rf ~"));
    EXPECT_FALSE(platform::ShellOpen("https://x/a"));
    // Both links reach the handler byte for byte, including everything after the semicolon.
    EXPECT_EQ(seen, (std::vector<std::string>{"http://x/;rm -rf ~", "https://x/a"}));
}

struct SchemeCase {
    const char* name;
    const char* link;
    bool handedOver;
};

// Deriving from ShellOpenTest gives each parameter the same TearDown that clears the handler.
class ShellSchemeTest : public ShellOpenTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(ShellSchemeTest, OnlyWebAndMailAddressesReachTheHandler) {
    std::vector<std::string> seen;
    // Because this handler always returns true, ShellOpen's result shows only whether the link was
    // passed on, and the size of seen confirms one call or none.
    platform::SetShellOpenHandler([&](const std::string& link) {
        seen.push_back(link);
        return true;
    });
    EXPECT_EQ(platform::ShellOpen(GetParam().link), GetParam().handedOver);
    EXPECT_EQ(seen.size(), GetParam().handedOver ? 1u : 0u);
}

// Only web and mail schemes are passed on, whatever their letter case. File links, other schemes,
// paths, names that merely start like a scheme and the empty link all stop before the handler.
// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(Links, ShellSchemeTest,
                         ::testing::Values(SchemeCase{"http", "http://example.com/a?b=1&c", true},
                                           SchemeCase{"httpsUpperCase", "HTTPS://example.com/", true},
                                           SchemeCase{"ftp", "ftp://ftp.example.com/pub/x.zip", true},
                                           SchemeCase{"mailto", "mailto:leitor@example.com", true},
                                           SchemeCase{"localFile", "file:///etc/passwd", false},
                                           SchemeCase{"customScheme", "x-some-app://run?cmd=1", false},
                                           SchemeCase{"javascript", "javascript:alert(1)", false},
                                           SchemeCase{"schemeLookalike", "http.evil:x", false},
                                           SchemeCase{"relativeName", "a\\b.htm", false},
                                           SchemeCase{"absolutePath", "/etc/passwd", false},
                                           SchemeCase{"empty", "", false}, SchemeCase{"leadingColon", ":http", false}),
                         [](const ::testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.name); });

TEST_F(ShellOpenTest, DesktopHandOffFailsForLinksNoHandlerTakes) {
    // A relative name has no scheme; an invented scheme has no handler. Neither launches anything.
    EXPECT_FALSE(platform::ShellOpen("foo.htm"));
    EXPECT_FALSE(platform::ShellOpen("..\\foo.htm"));
    EXPECT_FALSE(platform::ShellOpen(""));
    EXPECT_FALSE(platform::ShellOpen("x-no-such-scheme-reader:abc"));
}

} // namespace
