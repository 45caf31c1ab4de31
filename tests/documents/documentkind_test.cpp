/*
 * Checks that a chosen path's extension picks the document kind and the path that is written, and
 * that only three root element names give a kind when read.
 */
#include <gtest/gtest.h>

#include "documents/documentkind.h"

namespace
{

TEST(DocumentKind, TheExtensionChoosesKindAndWrittenFile)
{
    const struct
    {
        const char* chosen;
        DocumentKind kind;
        const char* written;
    } cases[] = {
        {"/data/run1.txml", DocumentKind::Tabs, "/data/run1.xml"},
        {"/data/run1.TXML", DocumentKind::Archive, "/data/run1.xml"},
        {"/data/run1.xml", DocumentKind::Archive, "/data/run1.xml"},
        {"/data/plan.sxml", DocumentKind::Scripts, "/data/plan.xml"},
        {"/data/x.exml", DocumentKind::Excel, "/data/x.xml"},
        {"/data/plan.tsk", DocumentKind::Task, "/data/plan.tsk"},
        {"/data/notes.dat", DocumentKind::Archive, "/data/notes.xml"},
        {"/data/notes", DocumentKind::Archive, "/data/notes.xml"},
        {"/data.d/notes", DocumentKind::Archive, "/data.d/notes.xml"},
        {"/x.txml", DocumentKind::Tabs, "/x.xml"},
        {"run1.txml", DocumentKind::Tabs, "run1.xml"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(KindOfPath(c.chosen), c.kind) << c.chosen;
        EXPECT_EQ(WrittenPath(c.chosen, KindOfPath(c.chosen)), c.written) << c.chosen;
    }
}

TEST(DocumentKind, OnlyArchiveScriptsAndTabsRootsAreRead)
{
    EXPECT_EQ(KindOfRoot("archive"), DocumentKind::Archive);
    EXPECT_EQ(KindOfRoot("scripts"), DocumentKind::Scripts);
    EXPECT_EQ(KindOfRoot("tabs"), DocumentKind::Tabs);
    // Root names match exactly and case-sensitively. excel, a capitalised name, a shortened name
    // and the empty name all give nullopt.
    for (const char* refused : {"excel", "Archive", "tab", ""})
        EXPECT_EQ(KindOfRoot(refused), std::nullopt) << refused;
}

} // namespace
