#include "platform/db/Attachment.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

using namespace testsupport;

namespace {

// Once the engine has started, a block as large as a report's rows is taken from the process's heap
// and, freed, stays there for the next work instead of going back to the system.
TEST(ProcessMemory, ALargeBlockFreedAfterTheEngineStartsStaysWithTheProcess) {
    TempFolder folder;
    auto base = createDatabase(Engine::Embedded, folder.file(QStringLiteral("memoria.fdb")));
    ASSERT_EQ(base->scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).toInt(), 1);

    constexpr std::size_t kBloque = 16 * 1024 * 1024;
    const struct mallinfo2 antes = mallinfo2();
    void* bloque = std::malloc(kBloque);
    ASSERT_NE(bloque, nullptr);
    std::memset(bloque, 1, kBloque);
    EXPECT_EQ(mallinfo2().hblks, antes.hblks) << "the block was mapped by itself";
    std::free(bloque);
    EXPECT_GE(mallinfo2().fordblks, kBloque) << "the freed block went back to the system";
}

} // namespace
