/*
 * Checks which library names db::otherIcuVersion refuses, given the names already loaded, and that
 * the embedded engine can still compare text by a Unicode collation. The first test is a table of
 * names and opens no database; the second runs a real query and then reads the count of refused
 * probes.
 */
#include "platform/db/IcuLibraries.h"
#include "platform/db/Attachment.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace testsupport;

namespace {

struct Caso {
    std::string_view requested;
    std::vector<std::string_view> loaded;
    bool refused;
};

TEST(IcuLibraries, OnlyAnotherVersionOfALoadedLibraryIsRefused) {
    const std::vector<std::string_view> installed{"libicuuc.so.72", "libicui18n.so.72", "libicudata.so.72"};
    // A bare prefix test would not do: "libicuuc.so.7" begins "libicuuc.so.72" yet is refused,
    // while "libicuuc.so.72" passes against a loaded "libicuuc.so.72.1" because the match ends at
    // a dot.
    const std::vector<Caso> casos{
        {"libicuuc.so.63", installed, true},
        {"libicuuc.so.7", installed, true},
        {"libicuuc.so.7_2", installed, true},
        {"libicuuc.so.721", installed, true},
        {"/opt/firebird/lib/libicui18n.so.79", installed, true},
        {"libicuuc.so.72", installed, false},
        {"/usr/lib/libicui18n.so.72", installed, false},
        {"libicuuc.so.72", {"libicuuc.so.72.1"}, false},
        {"libicuuc.so.72.1", {"libicuuc.so.72.1"}, false},
        {"libicuuc.so.7", {"libicuuc.so.72.1"}, true},
        // Nothing of that library loaded: the C library looks for it as always.
        {"libicuuc.so.63", {}, false},
        {"libicuio.so.63", installed, false},
        {"libEngine12.so", installed, false},
        {"libicu.so", installed, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(db::otherIcuVersion(c.requested, c.loaded), c.refused) << c.requested;
}

// The engine's own search meets the answers and still finds the library the program holds: a
// comparison that needs it gives the right result.
TEST(IcuLibraries, TheEngineFindsTheLoadedLibraryAfterItsSearchIsAnswered) {
    ASSERT_TRUE(db::icuProbesAnswered());
    // Declared before base, so it is destroyed after it and outlives the attachment.
    TempFolder folder;
    auto base = createDatabase(Engine::Embedded, folder.file(QStringLiteral("unicode.fdb")));
    // The two words differ in case and accents, so they are equal only if UNICODE_CI_AI is really
    // applied; a plain comparison would give 0.
    const QVariant iguales =
        base->scalar(QStringLiteral("SELECT CASE WHEN CAST(? AS VARCHAR(20) CHARACTER SET UTF8) = "
                                    "CAST(? AS VARCHAR(20) CHARACTER SET UTF8) COLLATE UNICODE_CI_AI "
                                    "THEN 1 ELSE 0 END FROM RDB$DATABASE"),
                     {QStringLiteral("ÑANDÚ"), QStringLiteral("nandu")});
    EXPECT_EQ(iguales.toInt(), 1);
    EXPECT_GT(db::icuProbesRefused(), 0);
}

} // namespace
